#pragma once

#include "core/firebird/Firebird.h"
#include "core/firebird/Value.h"

#include <QString>
#include <exception>

namespace cadv {

// The one way into a column: what a field, a grid cell or a rule may put
// into it, and the Portuguese messages that refuse the rest. The binder
// below only encodes what comes out of here.

// Refuses (BadTextError) a text with a character outside Windows-1252, or
// longer than a CHAR/VARCHAR column; `name` is how the message names the column.
void checkColumnText(const fb::Column &c, const QString &text, const QString &name);

// What the user typed into a field or a grid cell, read the Brazilian way
// ("1.234,56", "31/12/2024"). Blank is no value. `label` is the field's name
// for the user. Throws ConvertError (or BadTextError for text) with the
// message the user sees.
Value valueFromTyped(const fb::Column &c, const QString &text, const QString &label);

// Any value handed to a dataset column, converted to the column's type; text
// is read in plain notation ("1234.5", ISO or "31/12/2024" dates). Messages
// name the column as the screens show it (columnLabel). Throws ConvertError
// or BadTextError.
Value convertToColumn(const fb::Column &c, const Value &v);

// How the screens name a column whose text comes from the user's typing (a
// grid cell, or a rule storing what was typed); any other column by its name.
QString columnLabel(const QString &column);

// The largest scaled integer a whole-number or exact column's storage holds.
qint64 storageLimit(const fb::Column &c);

// An error that is the user's to correct (told in a message), as opposed to
// a fault of the program (the general error report).
bool isInputError(const std::exception &e);

} // namespace cadv
