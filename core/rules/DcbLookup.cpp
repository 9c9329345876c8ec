#include "core/rules/DcbLookup.h"

#include "core/data/CachedDataset.h"

namespace cadv {

QString exactDcbCode(DatabaseConnection &connection, const QString &description)
{
    if (description.isEmpty())
        return {};
    // Bound as wide as a vehicle description: wider than the DCB names, so a
    // long description is compared whole instead of refused by the server.
    PlainQuery query(&connection);
    if (!query.run(QStringLiteral("select DCB, DESCRICAO from DCB where DESCRICAO = cast(? as varchar(70))"),
                   {description}))
        return {};
    // The server's equality ignores trailing blanks; the name must be the same text.
    if (valueToString(query.value(QStringLiteral("DESCRICAO"))) != description)
        return {};
    return valueToString(query.value(QStringLiteral("DCB")));
}

} // namespace cadv
