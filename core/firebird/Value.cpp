/*
 * Implements the exact decimal type and the conversions of the column-value variant. A Decimal
 * stays a 64-bit integer of units plus a count of decimals. parse, rescaled and fromDouble refuse
 * or throw rather than let that integer overflow. Dates and times become UTC-tagged QDateTimes, so
 * no time zone shifts the wall-clock fields.
 */
#include "core/firebird/Value.h"

#include "core/base/Error.h"

#include <cmath>
#include <limits>

namespace cadv {

namespace {

// Has no bound check: for n above 18 the product exceeds 64 bits.
qint64 pow10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

Decimal Decimal::fromDouble(double d, int scale)
{
    // A NaN fails the comparison below as well, so it is refused along with out-of-range values.
    const double scaled = std::round(d * static_cast<double>(pow10(scale)));
    // Outside this range the conversion to a 64-bit integer is undefined.
    if (!(std::fabs(scaled) < 9.2e18))
        throw ConvertError(QStringLiteral("O valor %1 está fora do limite que o campo aceita.").arg(d, 0, 'g', 17));
    return {static_cast<qint64>(scaled), scale};
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    qint64 units = 0;
    int scale = 0;
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Either '.' or ',' is taken as the decimal point. A second one makes the text invalid, so
        // grouping such as "1.234,5" is refused.
        if (c == u'.' || c == u',') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        // isDigit alone would also accept digits of other scripts. The upper bound keeps only
        // ASCII 0 to 9.
        if (!c.isDigit() || c.unicode() > u'9')
            return std::nullopt;
        // Refuses before multiplying, whatever the next digit is, so the accepted magnitude stays
        // slightly below the qint64 maximum.
        if (units > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        units = units * 10 + (c.unicode() - u'0');
        digits = true;
        if (point)
            ++scale;
    }
    // Refuses a sign or point with no digits, as in "-" or ".", and more than 18 decimals.
    if (!digits || scale > 18)
        return std::nullopt;
    return Decimal{negative ? -units : units, scale};
}

Decimal Decimal::rescaled(int newScale) const
{
    if (newScale == scale)
        return *this;
    if (newScale > scale) {
        qint64 out = 0;
        if (__builtin_mul_overflow(units, pow10(newScale - scale), &out))
            throw ConvertError(QStringLiteral("O valor %1 está fora do limite que o campo aceita.").arg(toString()));
        return {out, newScale};
    }
    const qint64 div = pow10(scale - newScale);
    qint64 q = units / div;
    const qint64 r = units % div;
    // Rounds half away from zero. For example, 12345 at scale 3 taken to scale 2 gives q = 1234
    // and r = 5, and 2·5 ≥ 10 makes it 1235, that is 12.35. For -12345 it gives r = -5 and q =
    // -1235.
    if (2 * (r < 0 ? -r : r) >= div)
        q += units < 0 ? -1 : 1;
    return {q, newScale};
}

double Decimal::toDouble() const
{
    return static_cast<double>(units) / static_cast<double>(pow10(scale));
}

QString Decimal::toString() const
{
    const bool negative = units < 0;
    // Negating through quint64 keeps the minimum qint64 representable.
    QString digits = QString::number(negative ? -static_cast<quint64>(units) : static_cast<quint64>(units));
    if (scale > 0) {
        // Pads with leading zeros so a digit stays before the point: 5 at scale 3 becomes "0005",
        // then "0.005".
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

bool Decimal::operator==(const Decimal &o) const
{
    const int s = std::max(scale, o.scale);
    // Compares at the larger scale, so 1.5 equals 1.50. Rescaling up can throw on overflow.
    return rescaled(s).units == o.rescaled(s).units;
}

QString valueToString(const Value &v)
{
    struct Visitor {
        QString operator()(std::monostate) const { return {}; }
        QString operator()(qint64 i) const { return QString::number(i); }
        QString operator()(const Decimal &d) const { return d.toString(); }
        // Seventeen significant digits are enough to read a double back unchanged.
        QString operator()(double d) const { return QString::number(d, 'g', 17); }
        QString operator()(const QString &s) const { return s; }
        QString operator()(const QDateTime &t) const { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
    };
    return std::visit(Visitor{}, v);
}

QDateTime wallClock(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

std::optional<QDateTime> wallClockFromIso(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        // Ten characters are taken as a date alone, set at midnight.
        return d.isValid() ? std::optional(wallClock(d, QTime(0, 0))) : std::nullopt;
    }
    // Without a zone the text is read as UTC, so that no zone moves it; one
    // that names its zone is read in that zone. Either way, as written.
    QDateTime dt = QDateTime::fromString(t + QLatin1Char('Z'), Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid())
        return std::nullopt;
    return wallClock(dt.date(), dt.time());
}

double valueToDouble(const Value &v)
{
    if (auto i = std::get_if<qint64>(&v))
        return static_cast<double>(*i);
    if (auto d = std::get_if<Decimal>(&v))
        return d->toDouble();
    if (auto f = std::get_if<double>(&v))
        return *f;
    // Null, text and date values give 0.
    return 0.0;
}

} // namespace cadv
