/*
 * Searches vehicles in two steps. run normalizes the typed text and refuses any character outside
 * Windows-1252. It then reopens the description list and, only when that finds no row, the synonym
 * list, each with the text bound to a prefix query. A single hit is made current in the vehicles
 * dataset, while several are left open in their list. m_text keeps the normalized text for
 * noHitMessage.
 */
#include "core/rules/VehicleSearch.h"

#include "core/base/Error.h"
#include "core/text/DescriptionNormalization.h"
#include "core/text/Win1252.h"

namespace cadv {

const QString VehicleSearch::DescriptionsSql = QStringLiteral(
    "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where COMPONENTE starting with cast(? as varchar(70)) "
    "and GRUPO = 'VEI' order by COMPONENTE");
const QString VehicleSearch::SynonymsSql = QStringLiteral(
    "select CODIGO, APELIDO, GRUPO from SINONIMO where APELIDO starting with cast(? as varchar(40)) "
    "and GRUPO = 'VEI' order by APELIDO");

int VehicleSearch::reopen(CachedDataset &list, const QString &sql, const QString &text, int width)
{
    list.close();
    // The list is closed first, so a text wider than the column leaves it closed and counts as no
    // hit. A 45-character text still queries descriptions (width 70) but never synonyms (width
    // 40).
    if (text.size() > width)
        return 0;
    list.setSql(sql, {text});
    list.open();
    return list.recordCount();
}

VehicleSearch::Outcome VehicleSearch::run(const QString &typed)
{
    m_text = normalizeDescription(typed);
    // No stored description can hold such a character: told as a search,
    // before any statement would refuse it as something to store.
    if (qsizetype bad = 0; !win1252::tryEncode(m_text, &bad)) {
        // mid(bad) then toUcs4 takes the whole code point at the reported position, a surrogate
        // pair included. It is shown as at least four upper-case hex digits: code point 0x3A9
        // reads U+03A9.
        const char32_t c = QStringView(m_text).mid(bad).toUcs4().value(0);
        throw BadTextError(QStringLiteral("O texto pesquisado contém o caractere \"%1\" (U+%2), que não pode ser "
                                          "pesquisado: use somente caracteres do padrão Windows-1252.")
                               .arg(QString::fromUcs4(&c, 1),
                                    QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper()));
    }
    const int descriptions = reopen(m_data.descriptions, DescriptionsSql, m_text, DescriptionWidth);
    if (descriptions == 1) {
        makeCurrent(m_data.vehicles, m_data.descriptions.text(QStringLiteral("CODIGO")));
        return Outcome::OneHit;
    }
    // With several descriptions the run stops here, and the synonym list is neither queried nor
    // closed.
    if (descriptions > 1)
        return Outcome::DescriptionList;
    const int synonyms = reopen(m_data.synonyms, SynonymsSql, m_text, SynonymWidth);
    if (synonyms == 1) {
        makeCurrent(m_data.vehicles, m_data.synonyms.text(QStringLiteral("CODIGO")));
        return Outcome::OneHit;
    }
    if (synonyms > 1)
        return Outcome::SynonymList;
    m_data.synonyms.close();
    m_data.descriptions.close();
    return Outcome::None;
}

QString VehicleSearch::noHitMessage() const
{
    return QStringLiteral("Não foi encontrado nenhum componente com a descrição iniciada por \"") + m_text +
           QStringLiteral("\".");
}

bool VehicleSearch::makeCurrent(CachedDataset &vehicles, const QString &code)
{
    if (!vehicles.isOpen())
        return false;
    return vehicles.locate(QStringLiteral("CODIGO"), code);
}

} // namespace cadv
