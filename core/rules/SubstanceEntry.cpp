/*
 * Resolves a substance typed into an entry grid to a COMPONEN row. The text is normalised, then a
 * SINONIMO nickname is turned into its component's description, and the description is looked up.
 * checkChosen then rejects the vehicle itself or a name too wide for the column. Each query is
 * compared again on the client, because the server's equality ignores trailing blanks.
 */
#include "core/rules/SubstanceEntry.h"

#include "core/data/CachedDataset.h"
#include "core/text/DescriptionNormalization.h"

namespace cadv {

namespace {

// A width of zero or less means no cut.
QString cut(const QString &text, int width)
{
    return width > 0 ? text.left(width) : text;
}

// The server compares with trailing blanks ignored; the entry wants the
// very text, so a row counts only when it holds exactly `expected`.
bool firstRowHolds(const PlainQuery &q, const char *column, const QString &expected)
{
    return q.hasRow() && valueToString(q.value(QString::fromLatin1(column))) == expected;
}

QString castTo(int width)
{
    return QStringLiteral("cast(? as varchar(%1))").arg(width);
}

} // namespace

QString itselfMessage()
{
    return QStringLiteral("Uma substância não pode ser incompatível com ela mesma.");
}

QString danglingSynonymMessage(const QString &code, const QString &normalizedName)
{
    return QStringLiteral("Erro nos dados. Não encontrei o Código ") + code + QStringLiteral(" de SINONIMOS (apelido: ")
        + normalizedName + QStringLiteral(") no Cadastro de DM.Componentes.");
}

QString tooLongMessage(const QString &name)
{
    return QStringLiteral("A descrição \"%1\" tem mais de %2 caracteres e não cabe na coluna Substância. "
                          "Corrija o nome ou escolha outro componente.")
        .arg(name)
        .arg(kSubstanceColumnWidth);
}

SubstanceEntry::Outcome checkChosen(const QString &name, const QString &vehicleName)
{
    if (!vehicleName.isNull() && name == vehicleName)
        return SubstanceEntry::Outcome::Itself;
    if (name.size() > kSubstanceColumnWidth)
        return SubstanceEntry::Outcome::TooLong;
    return SubstanceEntry::Outcome::Found;
}

SubstanceEntry SubstanceLookup::resolve(const QString &typed, const SubstanceWidths &widths, const QString &vehicleName)
{
    SubstanceEntry e;
    // An empty entry, or one starting with a blank, returns a default entry.
    if (typed.isEmpty() || typed.front() == QLatin1Char(' '))
        return e;
    e.typed = cut(normalizeDescription(typed), widths.typed);
    QString resolved = e.typed;

    PlainQuery q(&m_connection);
    q.run(QStringLiteral("select APELIDO, CODIGO from SINONIMO where APELIDO = ") + castTo(widths.typed), {e.typed});
    // The text is a synonym. Its CODIGO, cut to the synonym-code width, is looked up to get the
    // component's description.
    if (firstRowHolds(q, "APELIDO", e.typed)) {
        const QString code = cut(valueToString(q.value(QStringLiteral("CODIGO"))), widths.synonymCode);
        // A synonym's code is at most 13 characters; the cut never widens it.
        q.run(QStringLiteral("select CODIGO, COMPONENTE from COMPONEN where CODIGO = ") + castTo(40), {code});
        if (firstRowHolds(q, "CODIGO", code)) {
            resolved = valueToString(q.value(QStringLiteral("COMPONENTE")));
        } else {
            // When the synonym's code has no component, the entry records a data error and the
            // code itself is then looked up as a description.
            e.dataError = danglingSynonymMessage(code, e.typed);
            resolved = code;
        }
    }
    e.name = cut(resolved, widths.resolved);

    q.run(QStringLiteral("select CODIGO, COMPONENTE, UNID from COMPONEN where COMPONENTE = ")
              + castTo(widths.resolved),
          {e.name});
    // An empty resolved name, no row, or a row that differs only by trailing blanks counts as not
    // found.
    if (e.name.isEmpty() || !firstRowHolds(q, "COMPONENTE", e.name)) {
        e.outcome = SubstanceEntry::Outcome::NotFound;
        return e;
    }
    e.code = valueToString(q.value(QStringLiteral("CODIGO")));
    e.unit = valueToString(q.value(QStringLiteral("UNID")));
    // Checked in this order: the vehicle itself before a name too long. A null vehicle name skips
    // the first check.
    e.outcome = checkChosen(e.name, vehicleName);
    return e;
}

} // namespace cadv
