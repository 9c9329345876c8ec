/*
 * Reads one row's columns by key in a read-only transaction of its own. The select is built from
 * the column list, with one "column = ?" condition per key pair joined by "and". The key values
 * are bound in key order to match the placeholders. The values return in column order, and a
 * missing row leaves the vector default-constructed.
 */
#include "core/data/KeyedRead.h"

#include "core/data/ConnectionSetup.h"
#include "core/firebird/Firebird.h"

namespace cadv {

std::vector<Value> readByKey(DatabaseConnection &connection, const QString &table, const QStringList &columns,
                             const std::vector<KeyValue> &key)
{
    QStringList where;
    for (const KeyValue &k : key)
        where << k.first + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("select %1 from %2 where %3")
                            .arg(columns.join(QStringLiteral(", ")), table, where.join(QStringLiteral(" and ")));
    std::vector<Value> values(static_cast<size_t>(columns.size()));
    connection.run([&](fb::Attachment &att) {
        auto tr = att.startTransaction(fb::Attachment::Access::ReadOnly);
        {
            fb::Statement &stmt = att.prepared(*tr, sql);
            for (size_t k = 0; k < key.size(); ++k)
                stmt.bind(static_cast<int>(k), key[k].second, key[k].first);
            auto rs = stmt.open();
            // Only the first row is read; the key is expected to find at most one.
            if (rs->next()) {
                for (size_t i = 0; i < values.size(); ++i)
                    values[i] = rs->value(static_cast<int>(i));
            }
        }
        tr->commit();
    });
    return values;
}

} // namespace cadv
