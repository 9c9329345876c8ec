#pragma once

#include "core/firebird/Value.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace cadv {

class DatabaseConnection;

// A key column of a stored row: the table's column and the value it holds.
using KeyValue = std::pair<QString, Value>;

// Reads `columns` of the one row of `table` that `key` finds, in a
// read-only transaction of its own, the select prepared once per
// attachment: what an open left on the server (a vehicle's technical
// sheet). A row no longer there reads as nulls. The connection's error
// goes on to the caller.
std::vector<Value> readByKey(DatabaseConnection &connection, const QString &table, const QStringList &columns,
                             const std::vector<KeyValue> &key);

} // namespace cadv
