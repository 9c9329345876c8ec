#pragma once

#include "core/data/KeyedRead.h"
#include "core/firebird/Firebird.h"
#include "core/firebird/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace cadv {

class DatabaseConnection;

// Columns an open leaves on the server (the technical sheet): a row's are
// read by its key when first asked for, so that the open never fetches
// their contents (two round trips a row).
class DeferredColumns {
public:
    void declare(const QStringList &columns) { m_declared = columns; }
    // The declared columns of `table` among those a select returned, when
    // every key column is there too; none otherwise (they are read at open).
    void resolve(const std::vector<fb::Column> &columns, const QStringList &keyColumns, const QString &table);
    void clear();
    bool any() const { return !m_indexes.empty(); }
    bool contains(int column) const;
    // Their places in the row, in the order read() returns their values.
    const std::vector<int> &indexes() const { return m_indexes; }
    // Their stored values for the row stored as `stored`, found by its key.
    // The connection's error goes on to the caller.
    std::vector<Value> read(DatabaseConnection &connection, const QString &table,
                            const std::vector<Value> &stored) const;

private:
    QStringList m_declared;
    std::vector<int> m_indexes;
    QStringList m_fields;                      // the table's names for them
    std::vector<std::pair<QString, int>> m_key; // the table's name and row place of each key column
};

} // namespace cadv
