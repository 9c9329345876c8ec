#pragma once

#include "core/firebird/Value.h"

#include <QString>

namespace cadv {

// Text order of the server's default Windows-1252 collation: byte order.
// The cache keeps its rows in the order the server would return them.
int compareText(const QString &a, const QString &b);

// Order of two column values: NULL first (as the server puts it in an
// ascending order), numbers by value whatever their scale, text by bytes.
int compareValues(const Value &a, const Value &b);

// Equal for the cache: the same alternative and value, or two non-null
// values of different alternatives that compare equal (1 and 1.00).
bool sameValue(const Value &a, const Value &b);

} // namespace cadv
