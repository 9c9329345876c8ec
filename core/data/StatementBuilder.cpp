/*
 * Turns cached rows into insert, update and delete statements with parameters for one table. Each
 * WritableColumn maps a place in the cached row to a table column. Every statement's params and
 * columns vectors grow together, one entry per '?', in the order the marks appear in the text.
 */
#include "core/data/StatementBuilder.h"

#include "core/data/TextOrder.h"

#include <QStringList>

namespace cadv {

StatementBuilder::StatementBuilder(QString table, std::vector<WritableColumn> columns, RowFinding finding)
    : m_table(std::move(table)), m_columns(std::move(columns)), m_finding(finding)
{
}

// Appends to `into` after any params already there, so an update's set values come before its
// condition values, just as in the text.
QString StatementBuilder::where(const Row &original, ResolverStatement &into) const
{
    QStringList parts;
    for (const WritableColumn &col : m_columns) {
        // KeyOnly skips the columns that are not keys; AllColumns skips only BLOBs.
        if (m_finding == RowFinding::KeyOnly ? !col.key : col.blob)
            continue;
        const Value &v = original[static_cast<size_t>(col.index)];
        // A null becomes "is null" with no parameter, because "= ?" with a null matches no row in
        // SQL. For example, id 7 and a null name give "id = ? and name is null" with one
        // parameter.
        if (isNull(v)) {
            parts << col.field + QStringLiteral(" is null");
        } else {
            parts << col.field + QStringLiteral(" = ?");
            into.params.push_back(v);
            into.columns.push_back(col.name);
        }
    }
    return parts.join(QStringLiteral(" and "));
}

ResolverStatement StatementBuilder::insert(const Row &values) const
{
    ResolverStatement s;
    QStringList cols, marks;
    for (const WritableColumn &col : m_columns) {
        cols << col.field;
        marks << QStringLiteral("?");
        // Every writable column is written, nulls included.
        s.params.push_back(values[static_cast<size_t>(col.index)]);
        s.columns.push_back(col.name);
    }
    s.sql = QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return s;
}

ResolverStatement StatementBuilder::update(const Row &values, const Row &original) const
{
    ResolverStatement s;
    QStringList sets;
    for (const WritableColumn &col : m_columns) {
        const auto i = static_cast<size_t>(col.index);
        // Only the changed columns are set, while the condition uses the original values to find
        // the row.
        if (!sameValue(values[i], original[i])) {
            sets << col.field + QStringLiteral(" = ?");
            s.params.push_back(values[i]);
            s.columns.push_back(col.name);
        }
    }
    if (sets.isEmpty())
        return {};
    const QString condition = where(original, s);
    s.sql = QStringLiteral("update %1 set %2 where %3").arg(m_table, sets.join(QStringLiteral(", ")), condition);
    return s;
}

ResolverStatement StatementBuilder::remove(const Row &original) const
{
    ResolverStatement s;
    const QString condition = where(original, s);
    s.sql = QStringLiteral("delete from %1 where %2").arg(m_table, condition);
    return s;
}

} // namespace cadv
