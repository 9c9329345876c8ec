/*
 * Claims the user's row of ESTACOES. claimWorkstation replaces the dataset's query with one bound
 * to the folded user name, checks the first row, and marks it in use with a last-activity text.
 * The two text builders supply the caption and the failure message. The result holds either the
 * claimed fields or that message, plus any errors the server reported while storing.
 */
#include "core/rules/WorkstationClaim.h"

#include "core/data/TDM.h"
#include "core/suite/SharedLoginFiles.h"
#include "core/text/LoginEncoding.h"

namespace cadv {

QString workstationCaption(const QString &currentUser, const QString &workstation)
{
    return QStringLiteral("  CAD. DE VEÍCULOS / BASES  -  Usuário: \"") + currentUser + QStringLiteral("\"   Estação: ")
        + workstation;
}

QString noWorkstationMessage(const QString &currentUser)
{
    // A bare CR separates the message's lines, and two in a row leave a blank line.
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("Não foi possível selecionar uma área de trabalho para o usuário \"") + currentUser
        + QStringLiteral("\". ") + cr + cr + QStringLiteral("Causas prováveis: ") + cr + cr
        + QStringLiteral("  1) Na tabela \"Estacoes.db\" não foi incluída uma estação para o usuário \"") + currentUser
        + QStringLiteral("\".") + cr
        + QStringLiteral("     Obs: Criar também a área de trabalho física (pasta C:\\Mirovant\\InterfacXX) para este "
                         "usuário.")
        + cr + QStringLiteral("  --> Favor contactar o suporte técnico da ORQ SISTEMAS <--");
}

WorkstationClaimResult claimWorkstation(CachedDataset &workstations, const QString &currentUser, const QDateTime &now)
{
    WorkstationClaimResult result;
    CachedDataset &ds = workstations;
    ds.close();
    const QString user = upperAsciiOnly(currentUser);
    // Bound, not spliced into the text: a name with a quote is still a name.
    ds.setSql(QStringLiteral("Select ") + TDM::EstacoesColumns + QStringLiteral(" from ESTACOES where upper(USUARIO) = ?"),
              {Value(user)});
    ds.open();

    // Closes the dataset on every way out, a thrown database error included, so this function
    // never leaves it open.
    struct CloseAtEnd {
        CachedDataset &d;
        ~CloseAtEnd() { d.close(); }
    } closer{ds};

    const QString found = ds.isEmpty() ? QString() : upperAsciiOnly(ds.text(QStringLiteral("USUARIO")));
    // Only the first row is compared, folded the same way as the argument. An empty result gives
    // an empty text, which differs from any non-empty user name.
    if (found != user) {
        result.message = noWorkstationMessage(currentUser);
        return result;
    }

    // left(2) keeps at most two characters, and a shorter ESTACAO is kept whole.
    result.workstation = ds.text(QStringLiteral("ESTACAO")).left(2);
    result.databaseName = ds.text(QStringLiteral("DATBASNAM"));
    result.caption = workstationCaption(currentUser, result.workstation);

    ds.edit();
    ds.setValue(QStringLiteral("EMUSO"), Value(QStringLiteral("S")));
    ds.setValue(QStringLiteral("ATCAIXA"), Value(QStringLiteral("Ultima atividade: ") + suiteDateText(now.date())
                                                 + QLatin1Char(' ') + suiteTimeText(now.time())));
    ds.post(); // the dataset's save rule sends it to the server at once
    result.saveErrors = ds.lastApplyErrors();
    return result;
}

} // namespace cadv
