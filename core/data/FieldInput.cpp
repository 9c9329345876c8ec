/*
 * Converts typed text and values from code into the Value a database column takes, or throws
 * ConvertError or BadTextError carrying the Portuguese message the user sees. valueFromTyped reads
 * typing the Brazilian way through the DisplayFormat parsers and chooses by column kind.
 * convertToColumn reads text in plain notation through Decimal::parse, and dates as ISO or
 * dd/MM/yyyy. Both send text columns through checkColumnText, and both return an empty Value for
 * blank input to other columns. isInputError separates these two errors from any other exception.
 */
#include "core/data/FieldInput.h"

#include "core/data/DisplayFormat.h"
#include "core/text/Win1252.h"

#include <QHash>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace cadv {

namespace {

using fb::ColumnKind;

bool hasFraction(const Value &typed)
{
    // A Decimal has a fraction when it differs from itself rescaled to no decimals; a double has
    // one when truncation changes it.
    if (auto d = std::get_if<Decimal>(&typed))
        return !(d->rescaled(0) == *d);
    if (auto f = std::get_if<double>(&typed))
        return std::trunc(*f) != *f;
    return false;
}

// The significant digits of a number's mantissa, as typed ("1.234,50" ->
// "12345") or as printed ("1.2345e+19" -> "12345"): sign, separators,
// exponent and the zeros at either end left out.
std::string significantDigits(QStringView number)
{
    std::string digits;
    for (QChar ch : number) {
        if (ch == QLatin1Char('e') || ch == QLatin1Char('E'))
            break;
        if (ch.isDigit())
            digits += static_cast<char>(ch.unicode());
    }
    // Digits holding only zeros give an empty string, so "0,000" compares equal to a printed 0.
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    return digits.substr(first, digits.find_last_not_of('0') - first + 1);
}

// Whether `value` holds every digit of the number typed as `text`: a double
// keeps about 16, and a longer number would be stored as another one. Its
// shortest digits are what the field shows while edited; a large whole
// number is also held exactly when typed with all its digits (2^63).
bool keepsTypedDigits(const QString &text, double value)
{
    const std::string typed = significantDigits(text.trimmed());
    // Both forms are tried. The shortest scientific form matches a number typed with ordinary
    // precision, and the fixed form writes every digit of a large whole double, so
    // 9223372036854775808 typed out in full matches. 400 bytes hold the fixed form of any finite
    // double.
    for (const std::chars_format format : {std::chars_format::scientific, std::chars_format::fixed}) {
        char buf[400];
        const auto printed = std::to_chars(buf, buf + sizeof buf, value, format);
        if (printed.ec == std::errc() && significantDigits(QString::fromLatin1(buf, printed.ptr - buf)) == typed)
            return true;
    }
    return false;
}

bool isDate(const fb::Column &c)
{
    return c.kind == ColumnKind::Date || c.kind == ColumnKind::Timestamp;
}

} // namespace

void checkColumnText(const fb::Column &c, const QString &text, const QString &name)
{
    // Only CHAR/VARCHAR columns get the length check; other kinds are checked for encoding alone.
    if (c.kind == ColumnKind::Text)
        win1252::encodeFitting(text, c.length, name);
    else
        win1252::encode(text, name);
}

QString columnLabel(const QString &column)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("APELIDO"), QStringLiteral("Sinônimo")},
        {QStringLiteral("SUBSTANCIA"), QStringLiteral("Substância")},
        {QStringLiteral("COMPONENTE"), QStringLiteral("Descrição")},
        {QStringLiteral("FICHATECNICA"), QStringLiteral("Ficha Técnica")},
        {QStringLiteral("ASSUNTO"), QStringLiteral("Assunto")},
        {QStringLiteral("TEXTO"), QStringLiteral("Texto da página")},
    };
    // The lookup ignores case; a column with no label comes back unchanged.
    return labels.value(column.toUpper(), column);
}

qint64 storageLimit(const fb::Column &c)
{
    // A length of 2 bytes holds 16-bit units and 4 bytes holds 32-bit units; anything else is
    // taken as 64-bit.
    if (c.length == 2)
        return std::numeric_limits<qint16>::max();
    if (c.length == 4)
        return std::numeric_limits<qint32>::max();
    return std::numeric_limits<qint64>::max();
}

Value valueFromTyped(const fb::Column &c, const QString &text, const QString &label)
{
    if (c.isText()) {
        // An emptied field holds no value, like one never filled.
        if (text.isEmpty())
            return std::monostate{};
        checkColumnText(c, text, label);
        return text;
    }
    if (text.trimmed().isEmpty())
        return std::monostate{};

    const QString invalid = QStringLiteral("Valor inválido para %1: \"%2\".").arg(label, text);
    const QString outOfRange = QStringLiteral("Valor fora do limite para %1: \"%2\".").arg(label, text);
    // parseNumber runs first so that bad text and fractions in whole-number columns get their own
    // messages before any rounding is done.
    if (c.isExactNumber()) {
        const auto typed = parseNumber(text);
        if (!typed)
            throw ConvertError(invalid + QStringLiteral(" Digite um número, como 1.234,56."));
        // Rounding a fraction away would store a number nobody typed.
        if (c.scale == 0 && hasFraction(*typed))
            throw ConvertError(invalid + QStringLiteral(" Digite um número inteiro."));
        // -c.scale is the number of decimals to keep, and parseDecimal refuses a negative count,
        // so this needs c.scale to be zero or below. For example, scale -2 with "1.234,567" gives
        // Decimal{123457, 2}.
        const auto exact = parseDecimal(text, -c.scale);
        const qint64 limit = storageLimit(c);
        // The limit applies in both directions, so the type's own minimum (-32768 for 16 bits) is
        // refused as well.
        if (!exact || exact->units > limit || exact->units < -limit)
            throw ConvertError(outOfRange);
        if (c.scale == 0)
            return Value(exact->units);
        return Value(*exact);
    }
    if (c.kind == ColumnKind::Double) {
        // This check gives bad text the "invalid" message, so that only a failure of parseDouble
        // reports out of range.
        if (!parseNumber(text))
            throw ConvertError(invalid + QStringLiteral(" Digite um número, como 1.234,56."));
        const auto v = parseDouble(text);
        if (!v)
            throw ConvertError(outOfRange);
        // Refuses a number whose digits the double cannot all keep, rather than storing a slightly
        // different one.
        if (!keepsTypedDigits(text, *v)) {
            throw ConvertError(QStringLiteral("Valor com algarismos demais para %1: \"%2\". Digite no máximo 15 "
                                              "algarismos, fora os zeros do início e do fim.")
                                   .arg(label, text));
        }
        return Value(*v);
    }
    if (isDate(c)) {
        const auto t = parseDateTime(text);
        if (!t)
            throw ConvertError(invalid + QStringLiteral(" Digite uma data como 31/12/2024."));
        return Value(*t);
    }
    // Kinds this program never edits: the dataset converts or refuses.
    return Value(text);
}

Value convertToColumn(const fb::Column &c, const Value &v)
{
    if (isNull(v))
        return v;
    const QString name = columnLabel(c.name);
    if (c.isText()) {
        // Any value becomes text for a text column, and is then checked like typed text.
        const QString text = valueToString(v);
        checkColumnText(c, text, name);
        return text;
    }
    if (auto s = std::get_if<QString>(&v); s && s->trimmed().isEmpty())
        return std::monostate{};
    if (c.isExactNumber()) {
        std::optional<Decimal> d;
        if (auto i = std::get_if<qint64>(&v))
            d = Decimal{*i, 0};
        else if (auto dec = std::get_if<Decimal>(&v))
            d = *dec;
        else if (auto f = std::get_if<double>(&v))
            d = Decimal::fromDouble(*f, -c.scale);
        else if (auto s = std::get_if<QString>(&v))
            d = Decimal::parse(*s);
        if (!d)
            throw ConvertError(QStringLiteral("'%1' não é um valor válido para %2.").arg(valueToString(v), name));
        // Whole-number columns receive a qint64; other exact columns receive a Decimal at the
        // column's scale.
        if (c.scale == 0)
            return d->rescaled(0).units;
        return d->rescaled(-c.scale);
    }
    if (c.kind == ColumnKind::Double) {
        if (auto s = std::get_if<QString>(&v)) {
            const auto d = Decimal::parse(*s);
            if (!d)
                throw ConvertError(QStringLiteral("'%1' não é um valor válido para %2.").arg(*s, name));
            return d->toDouble();
        }
        return valueToDouble(v);
    }
    if (isDate(c) || c.kind == ColumnKind::Time) {
        if (auto t = std::get_if<QDateTime>(&v))
            return *t;
        if (auto s = std::get_if<QString>(&v)) {
            // ISO text is tried first. Otherwise only exactly 10 characters (date) or 19 with a
            // space at index 10 (date and time) are read; any other length gives an invalid time.
            if (auto t = wallClockFromIso(*s))
                return *t;
            // "31/12/2024" or "31/12/2024 10:00:00"
            const QDate date = QDate::fromString(s->left(10), QStringLiteral("dd/MM/yyyy"));
            const QTime time = s->size() == 10 ? QTime(0, 0)
                : s->size() == 19 && s->at(10) == QLatin1Char(' ')
                ? QTime::fromString(s->mid(11), QStringLiteral("HH:mm:ss"))
                : QTime();
            if (date.isValid() && time.isValid())
                return wallClock(date, time);
        }
        throw ConvertError(QStringLiteral("'%1' não é uma data válida para %2.").arg(valueToString(v), name));
    }
    return v;
}

bool isInputError(const std::exception &e)
{
    // A dynamic_cast on a pointer yields null for any other type rather than throwing, so other
    // exceptions simply give false.
    return dynamic_cast<const ConvertError *>(&e) || dynamic_cast<const BadTextError *>(&e);
}

} // namespace cadv
