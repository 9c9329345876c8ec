#pragma once

#include "core/firebird/Value.h"

#include <QDateTime>
#include <QString>
#include <optional>

// How values are shown to and read from the user. Numbers always use the
// Brazilian separators (thousands ".", decimal ","), whatever the machine's
// locale, and dates are "dd/MM/yyyy".
namespace cadv {

// A number under a picture format: "0" a digit always shown, "#" a digit
// shown only when significant, "," thousands grouping anywhere in the integer
// part, "." the decimal point; other characters before or after the picture
// are copied as they are. Rounding is half away from zero: exact for whole
// and Decimal values, and for doubles on their shortest round-trip decimal
// form (0.00015 under "0.0000" gives "0,0002", as it was typed).
// An empty pattern gives the plain number: "," as decimal point, no grouping,
// no trailing zeros (2.50000000 gives "2,5"). NULL gives "". Text and dates
// are shown as displayText() shows them.
QString formatNumber(const Value &v, const QString &pattern = {});

// "dd/MM/yyyy" for a date at midnight, else "dd/MM/yyyy HH:mm:ss".
QString formatDateTime(const QDateTime &t);

// What a grid cell or a field shows: numbers under `pattern`, dates as
// formatDateTime(), text as it is, NULL as "".
QString displayText(const Value &v, const QString &pattern = {});

// What a field holds while it is being edited: numbers plain (no grouping,
// "," as decimal point), dates as formatDateTime(), text as it is. Reading it
// back with parseNumber() or parseDateTime() gives the same value.
QString editText(const Value &v);

enum class Grouping {
    Allowed, // "1.234,50": dots in whole groups of three are thousands
    Refused, // only digits, an optional sign and one ","
};

// A number typed by the user: optional blanks around, an optional sign,
// digits with "," as the decimal point and, when allowed, "." between whole
// groups of three digits ("1.234.567,5"; "12.34" is refused rather than
// misread). An exponent ("1,5E-20") is read too, so that every editText() reads
// back. The result is an exact Decimal with the typed decimals, or a double
// when the digits do not fit one. nullopt for anything else, blank included.
std::optional<Value> parseNumber(const QString &typed, Grouping grouping = Grouping::Allowed);

// A number typed by the user, read as parseNumber() reads it, as the nearest
// double. nullopt for bad text and beyond the range of a double.
std::optional<double> parseDouble(const QString &typed, Grouping grouping = Grouping::Allowed);

// A number typed by the user, read as parseNumber() reads it, for a column
// that keeps `scale` decimals: extra decimals are rounded half away from
// zero, as the column would round them. nullopt for bad text and for a value
// beyond a 64-bit scaled integer.
std::optional<Decimal> parseDecimal(const QString &typed, int scale, Grouping grouping = Grouping::Allowed);

// A date typed by the user: "d/M/yyyy" or "d/M/yy" (a two-digit year is the
// one ending in those digits that lies within fifty years of the current
// year), optionally followed by "H:mm" or "H:mm:ss". nullopt when it is not a
// real date and time.
std::optional<QDateTime> parseDateTime(const QString &typed);

} // namespace cadv
