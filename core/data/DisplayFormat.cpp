/*
 * Turns values into display text and typed text back into values, keeping numbers as decimal digit
 * strings wherever it can, so that rounding and grouping stay exact. A number to show becomes
 * Digits: from a whole number, from a scaled Decimal, or from a double's shortest round-trip form.
 * roundTo rounds it, a parsed Picture pads and groups it, and the result is joined with a sign,
 * prefix, ',' decimal point and suffix. Typed text goes through scan() into a Typed, which
 * parseNumber, parseDouble and parseDecimal turn into an exact Decimal, the nearest double, or a
 * Decimal at a fixed scale. Dates are read and written day first.
 */
#include "core/data/DisplayFormat.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace cadv {

namespace {

// A number as its decimal digits, so that rounding and grouping never go
// through binary floating point: magnitude = whole "." frac.
struct Digits {
    bool negative = false;
    std::string whole; // no leading zeros; empty for a zero whole part
    std::string frac;

    // True for 0 and for 0,000 alike, whatever `negative` says; sign() relies on this so that a
    // zero never prints with "-".
    bool isZero() const
    {
        return whole.empty() && frac.find_first_not_of('0') == std::string::npos;
    }
};

void trimLeadingZeros(std::string &s)
{
    const auto p = s.find_first_not_of('0');
    // When every character is '0', p is npos and the whole string goes, which keeps the rule that
    // a zero whole part is empty.
    s.erase(0, p == std::string::npos ? s.size() : p);
}

quint64 magnitude(qint64 v)
{
    // Negating in unsigned arithmetic also works for the most negative qint64, whose signed
    // negation would overflow: -9223372036854775808 gives 9223372036854775808.
    return v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v);
}

// Splits units × 10^-scale into digits: units -12345, scale 2 gives "12345", so whole "123", frac
// "45", negative; scale -3 with units 12 gives whole "12000" and no frac.
Digits fromScaled(qint64 units, int scale)
{
    Digits d;
    d.negative = units < 0;
    std::string all = std::to_string(magnitude(units));
    if (scale <= 0) {
        if (all != "0")
            all.append(static_cast<size_t>(-scale), '0');
        d.whole = all;
    } else {
        const auto s = static_cast<size_t>(scale);
        // Pads so that at least one whole digit is left before the split: units 5, scale 4 gives
        // "00005", so whole "0" (trimmed to empty) and frac "0005".
        if (all.size() <= s)
            all.insert(0, s - all.size() + 1, '0');
        d.whole = all.substr(0, all.size() - s);
        d.frac = all.substr(all.size() - s);
    }
    trimLeadingZeros(d.whole);
    return d;
}

// The shortest scientific form that reads back as the same double,
// e.g. "-1.2345e+02"; the double must be finite.
std::string shortestScientific(double v)
{
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // and 64 bytes hold any finite double in that form.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    return std::string(buf, r.ptr);
}

// Places the point in the mantissa: -123.45 prints as "-1.2345e+02", so mantissa "12345", point 3,
// whole "123", frac "45". 0.00015 prints as "1.5e-04", so point -3 and frac "00015". Zero prints
// as "0e+00", so whole "0", trimmed to empty.
Digits fromDouble(double v)
{
    const std::string s = shortestScientific(v);
    Digits d;
    size_t i = 0;
    if (s[0] == '-') {
        d.negative = true;
        i = 1;
    }
    const size_t e = s.find('e');
    std::string mantissa;
    for (size_t k = i; k < e; ++k) {
        if (s[k] != '.')
            mantissa += s[k];
    }
    // The decimal point goes after `point` digits of the mantissa.
    const int point = std::stoi(s.substr(e + 1)) + 1;
    const int size = static_cast<int>(mantissa.size());
    if (point <= 0) {
        d.frac = std::string(static_cast<size_t>(-point), '0') + mantissa;
    } else if (point >= size) {
        d.whole = mantissa + std::string(static_cast<size_t>(point - size), '0');
    } else {
        d.whole = mantissa.substr(0, static_cast<size_t>(point));
        d.frac = mantissa.substr(static_cast<size_t>(point));
    }
    trimLeadingZeros(d.whole);
    return d;
}

// Only numeric alternatives have digits; for anything else formatNumber falls back to
// displayText().
std::optional<Digits> digitsOf(const Value &v)
{
    if (auto i = std::get_if<qint64>(&v))
        return fromScaled(*i, 0);
    if (auto d = std::get_if<Decimal>(&v))
        return fromScaled(d->units, d->scale);
    if (auto f = std::get_if<double>(&v))
        return fromDouble(*f);
    return std::nullopt;
}

// Half away from zero: the digits are the magnitude, so a dropped part of
// one half or more rounds up.
void roundTo(Digits &d, int decimals)
{
    // Callers pass a decimals count of zero or more.
    const auto keep = static_cast<size_t>(decimals);
    if (d.frac.size() <= keep)
        return;
    // The digits are exact, so the dropped part is at least one half exactly when its first digit
    // is 5 or more.
    const bool up = d.frac[keep] >= '5';
    d.frac.resize(keep);
    if (!up)
        return;
    std::string all = d.whole + d.frac;
    int k = static_cast<int>(all.size()) - 1;
    // Carries the increment leftwards through the joined digits: whole "9", frac "996", 2 decimals
    // keeps "99", then "999" turns to "000" and k ends at -1.
    for (; k >= 0; --k) {
        const auto pos = static_cast<size_t>(k);
        if (all[pos] != '9') {
            ++all[pos];
            break;
        }
        all[pos] = '0';
    }
    // A carry past the first digit adds a new leading 1: "000" becomes "1000", so whole "10", frac
    // "00".
    if (k < 0)
        all.insert(0, 1, '1');
    d.whole = all.substr(0, all.size() - keep);
    d.frac = all.substr(all.size() - keep);
    trimLeadingZeros(d.whole);
}

std::string grouped(const std::string &whole)
{
    std::string out;
    const size_t n = whole.size();
    for (size_t i = 0; i < n; ++i) {
        // Inserts a dot wherever a multiple of three digits remains to the right: "1234567" (n 7)
        // gets dots before i 1 and i 4, giving "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += '.';
        out += whole[i];
    }
    return out;
}

struct Picture {
    QString prefix, suffix;
    bool grouping = false;
    // Example: "#,##0.00#" has grouping, minWhole 1 (only the "0"), maxFrac 3 and minFrac 2.
    int minWhole = 0; // digit places from the first "0" of the whole part on
    int minFrac = 0;  // decimal places up to the last "0"
    int maxFrac = 0;  // all decimal places
};

bool isPictureChar(QChar c)
{
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
}

// Everything before the first and after the last picture character is copied as prefix and suffix.
// Other characters inside that span are ignored, as is a "," after the decimal point. A pattern
// with no picture character is all prefix.
Picture parsePicture(const QString &pattern)
{
    Picture p;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isPictureChar(pattern[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        p.prefix = pattern;
        return p;
    }
    p.prefix = pattern.left(first);
    p.suffix = pattern.mid(last + 1);
    bool inFraction = false;
    bool zeroSeen = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = pattern[i];
        if (c == u'.') {
            inFraction = true;
        } else if (c == u',') {
            if (!inFraction)
                p.grouping = true;
        } else if (c == u'0' || c == u'#') {
            if (inFraction) {
                ++p.maxFrac;
                if (c == u'0')
                    p.minFrac = p.maxFrac;
            } else {
                // Once a "0" is seen, every later place, "#" included, counts towards minWhole.
                zeroSeen = zeroSeen || c == u'0';
                if (zeroSeen)
                    ++p.minWhole;
            }
        }
    }
    return p;
}

QString sign(const Digits &d)
{
    // Checked after rounding, so -0.001 under "0.00" prints "0,00" rather than "-0,00".
    return d.negative && !d.isZero() ? QStringLiteral("-") : QString();
}

QString plainDigits(Digits d)
{
    // Strips trailing decimal zeros, and the point with them when none remain: whole "2", frac
    // "50000000" gives "2,5"; an empty whole part shows as "0".
    const auto end = d.frac.find_last_not_of('0');
    d.frac.erase(end == std::string::npos ? 0 : end + 1);
    QString out = sign(d) + QString::fromStdString(d.whole.empty() ? std::string("0") : d.whole);
    if (!d.frac.empty())
        out += QLatin1Char(',') + QString::fromStdString(d.frac);
    return out;
}

QString nonFinite(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString plainDouble(double v)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    const std::string s = shortestScientific(v);
    const int exponent = std::stoi(s.substr(s.find('e') + 1));
    // Exponents from -15 to 20 print in full. Outside that range the scientific text is kept, with
    // "," for the point and "E" for the exponent marker; QString::number drops any zero padding
    // the exponent had.
    if (exponent >= -15 && exponent <= 20)
        return plainDigits(fromDouble(v));
    // Far out of the range of any quantity the suite keeps: scientific, in
    // the form parseNumber() reads back ("1,5E+300").
    QString out = QString::fromStdString(s);
    out.replace(QLatin1Char('.'), QLatin1Char(','));
    const qsizetype e = out.indexOf(QLatin1Char('e'));
    const QChar expSign = out[e + 1];
    const QString expDigits = QString::number(std::abs(exponent));
    return out.left(e) + QLatin1Char('E') + expSign + expDigits;
}

// A number as typed, before it becomes a value.
struct Typed {
    bool negative = false;
    std::string whole; // grouping dots removed
    std::string frac;
    std::optional<int> exponent;
};

std::optional<Typed> scan(const QString &typed, Grouping grouping)
{
    // The groups are: sign, whole digits (possibly with dots, starting with a digit), digits after
    // ",", and an exponent of at most four digits, so toInt() below cannot overflow. The
    // expressions are built once and reused.
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)([0-9][0-9.]*)?(?:,([0-9]*))?(?:[eE]([+-]?[0-9]{1,4}))?$"));
    static const QRegularExpression groups(QStringLiteral("^[0-9]{1,3}(?:\\.[0-9]{3})+$"));

    const QRegularExpressionMatch m = number.match(typed.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    const QString frac = m.captured(3);
    // Refuses a lone sign, a lone "," and blank text, which the pattern alone would accept.
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    if (whole.contains(QLatin1Char('.'))) {
        // Dots must split the whole part into groups of three: "1.234.567" passes, while "12.34"
        // and "1." are refused.
        if (grouping == Grouping::Refused || !groups.match(whole).hasMatch())
            return std::nullopt;
        whole.remove(QLatin1Char('.'));
    }
    Typed t;
    t.negative = m.captured(1) == QLatin1String("-");
    t.whole = whole.toStdString();
    t.frac = frac.toStdString();
    if (m.hasCaptured(4))
        t.exponent = m.captured(4).toInt();
    return t;
}

std::optional<double> nearestDouble(const Typed &t)
{
    // Rebuilt with "." and "e" for from_chars, which does not depend on the locale.
    std::string text = t.whole.empty() ? std::string("0") : t.whole;
    if (!t.frac.empty())
        text += '.' + t.frac;
    if (t.exponent)
        text += 'e' + std::to_string(*t.exponent);
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses overflow (from_chars reports it as an error) and anything not read to the end. The
    // sign is applied afterwards, so "-0" gives -0.0.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return t.negative ? -value : value;
}

} // namespace

QString formatNumber(const Value &v, const QString &pattern)
{
    if (auto f = std::get_if<double>(&v)) {
        // Checked before digitsOf, because shortestScientific needs a finite double.
        if (!std::isfinite(*f))
            return nonFinite(*f);
        // A double with no pattern goes through plainDouble, so very large or very small ones
        // print in scientific form instead of hundreds of digits.
        if (pattern.isEmpty())
            return plainDouble(*f);
    }
    std::optional<Digits> d = digitsOf(v);
    if (!d)
        return displayText(v);
    if (pattern.isEmpty())
        return plainDigits(*d);

    const Picture p = parsePicture(pattern);
    roundTo(*d, p.maxFrac);
    std::string whole = d->whole;
    if (whole.size() < static_cast<size_t>(p.minWhole))
        whole.insert(0, static_cast<size_t>(p.minWhole) - whole.size(), '0');
    if (p.grouping)
        whole = grouped(whole);
    std::string frac = d->frac;
    // Trailing zeros are cut only down to minFrac, and the fraction is then padded up to it: 2.5
    // under "0.00#" has frac "5" after rounding to 3 places, padded to "50", giving "2,50".
    while (frac.size() > static_cast<size_t>(p.minFrac) && frac.back() == '0')
        frac.pop_back();
    if (frac.size() < static_cast<size_t>(p.minFrac))
        frac.append(static_cast<size_t>(p.minFrac) - frac.size(), '0');

    // The minus sign goes before the prefix.
    QString out = sign(*d) + p.prefix + QString::fromStdString(whole);
    if (!frac.empty())
        out += QLatin1Char(',') + QString::fromStdString(frac);
    return out + p.suffix;
}

QString formatDateTime(const QDateTime &t)
{
    if (!t.isValid())
        return {};
    // A value exactly at midnight is taken to be a plain date and loses its time part.
    if (t.time() == QTime(0, 0))
        return t.toString(QStringLiteral("dd/MM/yyyy"));
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString displayText(const Value &v, const QString &pattern)
{
    // Text and dates are handled before the null check; everything else that is not null is
    // treated as a number.
    if (auto s = std::get_if<QString>(&v))
        return *s;
    if (auto t = std::get_if<QDateTime>(&v))
        return formatDateTime(*t);
    if (isNull(v))
        return {};
    return formatNumber(v, pattern);
}

QString editText(const Value &v)
{
    return displayText(v);
}

std::optional<Value> parseNumber(const QString &typed, Grouping grouping)
{
    const std::optional<Typed> t = scan(typed, grouping);
    if (!t)
        return std::nullopt;
    std::string digits = t->whole + t->frac;
    trimLeadingZeros(digits);
    // Any number of up to 18 digits fits in a qint64. The fraction length is checked separately
    // because leading zeros were trimmed from `digits`: "0,0000000000000000001" has digits "1" but
    // 19 decimals.
    if (!t->exponent && digits.size() <= 18 && t->frac.size() <= 18) {
        const qint64 units = digits.empty() ? 0 : std::stoll(digits);
        // The scale is the count of typed decimals, so "2,50" gives Decimal{250, 2} and keeps its
        // trailing zero. "1.234,5" gives Decimal{12345, 1}.
        return Value(Decimal{t->negative ? -units : units, static_cast<int>(t->frac.size())});
    }

    // Too many digits for an exact Decimal, or an exponent: the nearest double.
    const std::optional<double> d = nearestDouble(*t);
    if (!d)
        return std::nullopt;
    return Value(*d);
}

std::optional<double> parseDouble(const QString &typed, Grouping grouping)
{
    const std::optional<Typed> t = scan(typed, grouping);
    if (!t)
        return std::nullopt;
    return nearestDouble(*t);
}

std::optional<Decimal> parseDecimal(const QString &typed, int scale, Grouping grouping)
{
    std::optional<Typed> t = scan(typed, grouping);
    if (!t || scale < 0)
        return std::nullopt;
    Digits d{t->negative, t->whole, t->frac};
    if (t->exponent) {
        // Moving the point is exact; anything that far out overflows below.
        if (std::abs(*t->exponent) > 40)
            return std::nullopt;
        const int e = *t->exponent;
        // Shifts digits between whole and frac, padding with zeros where needed: "1,25E1" has
        // whole "1", frac "25", and becomes whole "12", frac "5".
        if (e > 0) {
            const auto n = static_cast<size_t>(e);
            if (d.frac.size() < n)
                d.frac.append(n - d.frac.size(), '0');
            d.whole += d.frac.substr(0, n);
            d.frac.erase(0, n);
        } else if (e < 0) {
            const auto n = static_cast<size_t>(-e);
            if (d.whole.size() < n)
                d.whole.insert(0, n - d.whole.size(), '0');
            d.frac.insert(0, d.whole.substr(d.whole.size() - n));
            d.whole.erase(d.whole.size() - n);
        }
        trimLeadingZeros(d.whole);
    }
    // The rounding happens after the shift: "1,25E1" at scale 0 rounds "12,5" up to 13.
    roundTo(d, scale);
    // roundTo leaves at most `scale` decimals, and padding brings them to exactly `scale`, so the
    // joined digits are the units: "3,4" at scale 2 gives frac "40" and units 340.
    d.frac.append(static_cast<size_t>(scale) - d.frac.size(), '0');
    std::string digits = d.whole + d.frac;
    trimLeadingZeros(digits);
    static const std::string max = std::to_string(std::numeric_limits<qint64>::max());
    // Compared as text of equal length, so stoll never sees a value beyond qint64.
    if (digits.size() > max.size() || (digits.size() == max.size() && digits > max))
        return std::nullopt;
    const qint64 units = digits.empty() ? 0 : std::stoll(digits);
    return Decimal{d.negative ? -units : units, scale};
}

std::optional<QDateTime> parseDateTime(const QString &typed)
{
    static const QRegularExpression re(QStringLiteral(
        "^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}|[0-9]{2})(?:\\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$"));
    const QRegularExpressionMatch m = re.match(typed.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // Places a two-digit year in the current century, then moves it by 100 so that it falls after
    // now − 50 and at most at now + 50.
    if (m.captured(3).size() == 2) {
        const int now = QDate::currentDate().year();
        year += now / 100 * 100;
        if (year > now + 50)
            year -= 100;
        else if (year <= now - 50)
            year += 100;
    }
    // The first group is the day and the second the month. An impossible day, month, hour or
    // minute gives an invalid QDate or QTime, which is refused below.
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    QTime time(0, 0);
    if (m.hasCaptured(4))
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return wallClock(date, time);
}

} // namespace cadv
