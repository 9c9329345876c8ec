#pragma once

#include "core/firebird/Value.h"

#include <QString>
#include <vector>

namespace cadv {

// How the resolver finds a stored row again: by its key columns, or by all
// its columns as they were read (text BLOBs left out: they cannot be compared).
enum class RowFinding { KeyOnly, AllColumns };

// One statement the resolver sends: its text, the values of its "?" marks
// and, for each, the column it came from (named in the binder's messages).
struct ResolverStatement {
    QString sql;
    std::vector<Value> params;
    std::vector<QString> columns;

    bool isEmpty() const { return sql.isEmpty(); }
};

// A column the resolver may write: `index` is its place in the cached row.
struct WritableColumn {
    int index = 0;
    QString field; // the table's column
    QString name;  // the select's name for it
    bool key = false;
    bool blob = false;
};

// Builds the resolver's insert, update and delete for one table. Pure: rows
// in, text and bound values out; no value is ever spliced into the text.
class StatementBuilder {
public:
    using Row = std::vector<Value>;

    StatementBuilder(QString table, std::vector<WritableColumn> columns, RowFinding finding);

    // Every writable column.
    ResolverStatement insert(const Row &values) const;
    // Only the columns whose value differs from `original`; empty when none does.
    ResolverStatement update(const Row &values, const Row &original) const;
    ResolverStatement remove(const Row &original) const;

private:
    QString where(const Row &original, ResolverStatement &into) const;

    QString m_table;
    std::vector<WritableColumn> m_columns;
    RowFinding m_finding;
};

} // namespace cadv
