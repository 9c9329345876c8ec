#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <variant>

namespace cadv {

// An exact NUMERIC: value = units / 10^scale. Kept as a scaled integer so
// that 1234567890.12345678 comes back exactly as stored.
struct Decimal {
    qint64 units = 0;
    int scale = 0;

    static Decimal fromDouble(double d, int scale);
    // Accepts "1234.5", "-0,25" (either decimal separator), no grouping.
    static std::optional<Decimal> parse(QStringView text);
    Decimal rescaled(int newScale) const; // rounds half away from zero
    double toDouble() const;
    QString toString() const; // plain, "." as decimal point, all scale digits
    bool operator==(const Decimal &o) const;
};

// One column value as read from or written to the database.
// monostate is SQL NULL; text is already decoded from Windows-1252; a text
// BLOB arrives as text.
using Value = std::variant<std::monostate, qint64, Decimal, double, QString, QDateTime>;

inline bool isNull(const Value &v) { return std::holds_alternative<std::monostate>(v); }

QString valueToString(const Value &v);

// Dates and times of a column are the wall-clock values the server keeps,
// without a zone: in local time a day that began with a daylight-saving jump
// (Brazil's, until 2019) has no midnight, and its date would have no value.
QDateTime wallClock(const QDate &date, const QTime &time);
// An ISO 8601 date or date and time ("2024-12-31", "2024-12-31T10:00:00",
// "2024-12-31 10:00:00") as a wall-clock value; nullopt for anything else.
std::optional<QDateTime> wallClockFromIso(const QString &text);
double valueToDouble(const Value &v);

} // namespace cadv
