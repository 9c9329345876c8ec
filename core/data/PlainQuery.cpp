/*
 * Runs SQL through a DatabaseConnection and keeps only the first result row together with the
 * statement's output columns, so that values can be read afterwards by place or by name. run opens
 * its own transaction, binds the parameters, fetches at most one row and commits. executeDirect
 * hands a statement to the attachment, which commits it, and returns the count it reports.
 */
#include "core/data/PlainQuery.h"

#include "core/data/CachedDataset.h"
#include "core/data/ConnectionSetup.h"

namespace cadv {

bool PlainQuery::run(const QString &sql, const std::vector<Value> &params)
{
    // Both are cleared first, so a query that returns no row leaves hasRow false and no columns
    // from an earlier run.
    m_row.reset();
    m_columns.clear();
    m_connection->run([&](fb::Attachment &att) {
        auto tr = att.startTransaction();
        {
            // The statement and result set live in this inner scope, so they are destroyed before
            // the commit.
            fb::Statement stmt(*tr, sql);
            stmt.bindAll(params);
            m_columns = stmt.outputs();
            auto rs = stmt.open();
            // Only the first row is fetched; any further rows are never read.
            if (rs->next()) {
                std::vector<Value> row;
                for (size_t i = 0; i < m_columns.size(); ++i)
                    row.push_back(rs->value(static_cast<int>(i)));
                m_row = std::move(row);
            }
        }
        tr->commit();
    });
    return m_row.has_value();
}

Value PlainQuery::value(int column) const
{
    // Without a row, every column reads as the empty monostate value; with a row, at() throws on a
    // column out of range.
    if (!m_row)
        return std::monostate{};
    return m_row->at(static_cast<size_t>(column));
}

Value PlainQuery::value(const QString &column) const
{
    // The first name that matches, ignoring case, wins; an unknown name throws even when no row
    // was returned.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return value(static_cast<int>(i));
    }
    throw DatasetError(QStringLiteral("Field '%1' not found").arg(column));
}

quint64 executeDirect(DatabaseConnection &connection, const QString &sql, const std::vector<Value> &params)
{
    return connection.run([&](fb::Attachment &att) { return att.executeCommitted(sql, params); });
}

} // namespace cadv
