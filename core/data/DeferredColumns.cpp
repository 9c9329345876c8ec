/*
 * Decides which declared columns are left out of an open and read later, and reads them for one
 * row by its key. resolve must run on each new column list. It clears the previous result and
 * keeps the declared columns of the given table only when every key column is present. read then
 * builds the key from a row's stored values and fetches the deferred fields in the order of
 * indexes().
 */
#include "core/data/DeferredColumns.h"

#include <algorithm>

namespace cadv {

void DeferredColumns::resolve(const std::vector<fb::Column> &columns, const QStringList &keyColumns,
                              const QString &table)
{
    clear();
    // Without declared columns, key columns or a table, nothing is deferred.
    if (m_declared.isEmpty() || keyColumns.isEmpty() || table.isEmpty())
        return;
    const auto indexOf = [&](const QString &name) {
        const auto it = std::find_if(columns.begin(), columns.end(), [&](const fb::Column &c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
    };
    std::vector<std::pair<QString, int>> key;
    for (const QString &name : keyColumns) {
        const int i = indexOf(name);
        // A missing key column defers nothing, so every declared column is read at open.
        if (i < 0)
            return;
        key.emplace_back(columns[static_cast<size_t>(i)].field, i);
    }
    for (const QString &name : m_declared) {
        const int i = indexOf(name);
        // Only declared columns whose relation is the given table count; the comparison ignores
        // case.
        if (i >= 0 && columns[static_cast<size_t>(i)].relation.compare(table, Qt::CaseInsensitive) == 0) {
            m_indexes.push_back(i);
            m_fields << columns[static_cast<size_t>(i)].field;
        }
    }
    // The key is kept only when something is deferred, so read() has a key whenever any() is true.
    if (any())
        m_key = std::move(key);
}

void DeferredColumns::clear()
{
    m_indexes.clear();
    m_fields.clear();
    m_key.clear();
}

bool DeferredColumns::contains(int column) const
{
    return std::find(m_indexes.begin(), m_indexes.end(), column) != m_indexes.end();
}

std::vector<Value> DeferredColumns::read(DatabaseConnection &connection, const QString &table,
                                         const std::vector<Value> &stored) const
{
    std::vector<KeyValue> key;
    for (const auto &[field, index] : m_key)
        key.emplace_back(field, stored[static_cast<size_t>(index)]);
    return readByKey(connection, table, m_fields, key);
}

} // namespace cadv
