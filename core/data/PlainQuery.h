#pragma once

#include "core/firebird/Firebird.h"
#include "core/firebird/Value.h"

#include <QString>
#include <optional>
#include <vector>

namespace cadv {

class DatabaseConnection;

// A query run for its first row: close, set the text, open, read.
class PlainQuery {
public:
    explicit PlainQuery(DatabaseConnection *connection) : m_connection(connection) {}
    // Runs `sql` and keeps its first row (none when the query returned no row).
    bool run(const QString &sql, const std::vector<Value> &params = {});
    bool hasRow() const { return m_row.has_value(); }
    Value value(const QString &column) const;
    Value value(int column) const;

private:
    DatabaseConnection *m_connection;
    std::vector<fb::Column> m_columns;
    std::optional<std::vector<Value>> m_row;
};

// A statement run at once in a transaction of its own, committed when it
// succeeds. Returns the rows it touched.
quint64 executeDirect(DatabaseConnection &connection, const QString &sql, const std::vector<Value> &params = {});

} // namespace cadv
