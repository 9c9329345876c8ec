/*
 * Checks the number and date text of DisplayFormat. formatNumber applies a picture pattern with a
 * point between groups and a comma before decimals. displayText and editText give plain text with
 * no pattern. parseNumber, parseDecimal and parseDateTime read typed text back. Each case table
 * drives one function, and the round-trip cases check that what editText writes reads back to the
 * same value. The daylight-saving case sets the local zone for its scope through test::LocalZone.
 */
#include "core/data/DisplayFormat.h"
#include "tests/support/LocalZone.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace cadv;

namespace {

// Gives failure messages a readable form of the value under check.
QString show(const Value &v)
{
    return valueToString(v);
}

} // namespace

TEST(DisplayFormat, PictureFormatsWithBrazilianSeparators)
{
    struct Case {
        Value value;
        const char *pattern;
        const char *shown;
    };
    // Decimal{units, scale} is units divided by 10^scale, so Decimal{-1234567891, 3} is
    // -1234567.891. Rounding to the pattern's decimals goes half away from zero: Decimal{5, 5} is
    // 0.00005 and shows 0,0001. Decimal{99999995, 5} is 999.99995, which rounds to 1.000,0000 and
    // gains a group. Decimal{-4999, 8} rounds to zero and shows with no sign.
    const std::vector<Case> cases = {
        {1234.5, "#,##0.00", "1.234,50"},
        {Decimal{0, 8}, "#,###,##0", "0"},
        {Decimal{-1234567891, 3}, "#,##0.000", "-1.234.567,891"},
        {-1234567.891, "#,##0.000", "-1.234.567,891"},
        {Decimal{5, 5}, "#,##0.0000", "0,0001"},  // half away from zero, exactly
        {0.00005, "#,##0.0000", "0,0001"},
        {-0.00005, "#,##0.0000", "-0,0001"},
        {0.00015, "#,##0.0000", "0,0002"},        // as typed, not as the binary value lies
        {Decimal{4999, 8}, "#,##0.0000", "0,0000"},
        {Decimal{-4999, 8}, "#,##0.0000", "0,0000"}, // no "-0"
        {Decimal{99999999, 8}, "#,##0.0000", "1,0000"},
        {Decimal{99999995, 5}, "#,##0.0000", "1.000,0000"}, // carry reaches a new group
        {Decimal{250000000, 8}, "#,###,##0", "3"},
        {Decimal{-250000000, 8}, "#,###,##0", "-3"},
        {Decimal{123456789012345678LL, 8}, "#,##0.0000", "1.234.567.890,1235"},
        {Decimal{std::numeric_limits<qint64>::min(), 8}, "#,##0.00", "-92.233.720.368,55"},
        {Decimal{150, 2}, "#,##0.0000", "1,5000"}, // fewer decimals than the format
        {qint64{1234567}, "#,###,##0", "1.234.567"},
        {qint64{999}, "#,##0.00", "999,00"},
        {1e15, "#,###,##0.0000", "1.000.000.000.000.000,0000"},
        {Decimal{125, 3}, "0.0#", "0,13"},
        {Decimal{1, 0}, "0.##", "1"},      // no decimal point without decimals
        {Decimal{15, 1}, "0.##", "1,5"},
        {Decimal{5, 1}, "#.##", ",5"},     // "#" alone shows no zero
        {qint64{7}, "000", "007"},
        {Decimal{12345, 2}, "R$ #,##0.00", "R$ 123,45"},
    };
    // The qint64 minimum at scale 8 is -92233720368.54775808. It must round to ,55 with no
    // overflow of the units.
    for (const Case &c : cases) {
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.shown))
            << show(c.value).toStdString() << " under " << c.pattern;
    }
}

TEST(DisplayFormat, PlainNumbersTextDatesAndNull)
{
    struct Case {
        Value value;
        const char *shown;
    };
    // With no pattern there are no group points and only the decimals a value needs:
    // Decimal{250000000, 8} shows "2,5". A double shows its shortest digits, so 1.0/3.0 gives
    // sixteen threes. 1e-7 is written out, but 1.5e300 takes an exponent. A date at midnight drops
    // its time.
    const std::vector<Case> cases = {
        {Decimal{250000000, 8}, "2,5"},
        {Decimal{0, 8}, "0"},
        {Decimal{-50, 2}, "-0,5"},
        {Decimal{123456789012345678LL, 8}, "1234567890,12345678"},
        {qint64{-42}, "-42"},
        {0.1, "0,1"},
        {1.0 / 3.0, "0,3333333333333333"},
        {1234567.0, "1234567"},
        {-0.0, "0"},
        {1e-7, "0,0000001"},
        {1.5e300, "1,5E+300"},
        {std::monostate{}, ""},
        {QStringLiteral("1.234,5 g"), "1.234,5 g"},
        {QDateTime(QDate(2024, 2, 29), QTime(0, 0)), "29/02/2024"},
        {QDateTime(QDate(2024, 2, 29), QTime(7, 5, 9)), "29/02/2024 07:05:09"},
    };
    // displayText and editText must give the same text for each of these values.
    for (const Case &c : cases) {
        EXPECT_EQ(displayText(c.value), QString::fromUtf8(c.shown)) << show(c.value).toStdString();
        EXPECT_EQ(editText(c.value), QString::fromUtf8(c.shown)) << show(c.value).toStdString();
    }
    // A format only changes numbers.
    EXPECT_EQ(displayText(std::monostate{}, QStringLiteral("#,##0.00")), QString());
    // Text passes through a pattern unchanged.
    EXPECT_EQ(displayText(QStringLiteral("abc"), QStringLiteral("#,##0.00")), QStringLiteral("abc"));
}

TEST(DisplayFormat, ParsesWhatTheUserTypes)
{
    struct Case {
        const char *typed;
        std::optional<Decimal> read; // nullopt: refused
    };
    // A point only separates groups and the comma is the decimal point, so "2.5" and "12.34" are
    // refused. Groups after the first must have three digits, so "1.2345" is refused. The scale
    // comes from the digits typed after the comma: "1.234,50" gives Decimal{123450, 2}, and "5,"
    // gives scale 0. Spaces around the number are trimmed, but a space inside it is refused.
    const std::vector<Case> cases = {
        {"2,5", Decimal{25, 1}},
        {"1.234,50", Decimal{123450, 2}},
        {"1.234.567", Decimal{1234567, 0}},
        {"-0,25", Decimal{-25, 2}},
        {"  +7  ", Decimal{7, 0}},
        {",5", Decimal{5, 1}},
        {"5,", Decimal{5, 0}},
        {"0001", Decimal{1, 0}},
        {"1234567890,12345678", Decimal{123456789012345678LL, 8}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"2.5", std::nullopt},        // a point is grouping here, not a decimal point
        {"12.34", std::nullopt},
        {"1.2345", std::nullopt},
        {"1234.567", std::nullopt},
        {".123", std::nullopt},
        {"1.234.", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,234.5", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"1 234", std::nullopt},
        {"--1", std::nullopt},
        {"12a", std::nullopt},
        {"١٢", std::nullopt},         // digits of another script
    };
    for (const Case &c : cases) {
        const auto v = parseNumber(QString::fromUtf8(c.typed));
        if (!c.read) {
            // The message after EXPECT_FALSE is built only when the check fails, so *v is read
            // only when v holds a value.
            EXPECT_FALSE(v.has_value()) << '"' << c.typed << "\" read as " << show(*v).toStdString();
            continue;
        }
        ASSERT_TRUE(v.has_value()) << '"' << c.typed << '"';
        ASSERT_TRUE(std::holds_alternative<Decimal>(*v)) << c.typed;
        const Decimal d = std::get<Decimal>(*v);
        EXPECT_EQ(d.units, c.read->units) << c.typed;
        EXPECT_EQ(d.scale, c.read->scale) << c.typed;
    }

    // With Grouping::Refused any group point fails, so "1.234,5" is refused while "1234,5" is
    // read.
    EXPECT_FALSE(parseNumber(QStringLiteral("1.234,5"), Grouping::Refused).has_value());
    EXPECT_TRUE(parseNumber(QStringLiteral("1234,5"), Grouping::Refused).has_value());

    // Beyond an exact Decimal: the nearest double, never an overflow.
    const auto big = parseNumber(QStringLiteral("123.456.789.012.345.678.901"));
    // Twenty-one digits exceed a 64-bit units count, so the value comes back as the nearest
    // double. An exponent beyond the range of a double is refused.
    ASSERT_TRUE(big && std::holds_alternative<double>(*big));
    EXPECT_EQ(std::get<double>(*big), 123456789012345678901.0);
    EXPECT_FALSE(parseNumber(QStringLiteral("1E+9999")).has_value());
}

TEST(DisplayFormat, ParsesForAColumnScale)
{
    struct Case {
        const char *typed;
        int scale;
        std::optional<qint64> units; // nullopt: refused
    };
    // parseDecimal rounds to the given scale, half away from zero, and refuses what does not fit.
    // At scale 8, "92233720368,54775807" is exactly the qint64 maximum in units, and one unit more
    // is refused. "99999999999" would need 9999999999900000000 units, above that maximum.
    // Exponents are read: "1,5E3" at scale 2 is 150000 units, and "2,5" at scale 0 rounds to 3.
    const std::vector<Case> cases = {
        {"1.234,5", 8, 123450000000},
        {"0,000000005", 8, 1},          // half away from zero
        {"-0,000000005", 8, -1},
        {"0,000000004999", 8, 0},
        {"2,5", 0, 3},
        {"92233720368,54775807", 8, std::numeric_limits<qint64>::max()},
        {"92233720368,54775808", 8, std::nullopt},
        {"99999999999", 8, std::nullopt}, // would wrap around a scaled integer
        {"1,5E3", 2, 150000},
        {"15E-1", 1, 15},
        {"1E+30", 0, std::nullopt},
        {"1,5 kg", 2, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto d = parseDecimal(QString::fromUtf8(c.typed), c.scale);
        if (!c.units) {
            EXPECT_FALSE(d.has_value()) << c.typed;
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.typed;
        EXPECT_EQ(d->units, *c.units) << c.typed;
        EXPECT_EQ(d->scale, c.scale) << c.typed;
    }
}

// Each editText is read back with grouping refused, so editText must write no group points. The
// text must keep enough digits to give the same double, down to 5e-324, and a Decimal must come
// back as an equal Decimal.
TEST(DisplayFormat, EditTextReadsBackToTheSameValue)
{
    const std::vector<Value> values = {Decimal{123456789012345678LL, 8}, Decimal{-1, 8}, qint64{-9000},
                                       0.1, 1.0 / 3.0, -1234.5678, 1e-7, 1.5e300, 5e-324};
    for (const Value &v : values) {
        const QString text = editText(v);
        const auto back = parseNumber(text, Grouping::Refused);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        EXPECT_EQ(valueToDouble(*back), valueToDouble(v)) << text.toStdString();
        if (auto d = std::get_if<Decimal>(&v)) {
            ASSERT_TRUE(std::holds_alternative<Decimal>(*back));
            EXPECT_TRUE(std::get<Decimal>(*back) == *d) << text.toStdString();
        }
    }
}

// Dates are typed day/month/year, with an optional time. Spaces around the text are trimmed, and a
// one-digit day or month is accepted.
TEST(DisplayFormat, ParsesDates)
{
    EXPECT_EQ(parseDateTime(QStringLiteral("29/02/2024")), wallClock(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(parseDateTime(QStringLiteral(" 1/3/2024 7:05 ")), wallClock(QDate(2024, 3, 1), QTime(7, 5)));
    EXPECT_EQ(parseDateTime(QStringLiteral("01/03/2024 17:05:09")), wallClock(QDate(2024, 3, 1), QTime(17, 5, 9)));
    // A two-digit year matching the current year's last two digits reads as the current year. The
    // text is built from today's date, so the check holds whatever the current year is.
    const int year = QDate::currentDate().year();
    const auto twoDigits = parseDateTime(QStringLiteral("15/06/%1").arg(year % 100, 2, 10, QLatin1Char('0')));
    ASSERT_TRUE(twoDigits.has_value());
    EXPECT_EQ(twoDigits->date().year(), year);

    // Impossible calendar dates, the ISO form, a missing year, hour 24, minute 60, empty text and
    // words are all refused.
    for (const char *bad : {"29/02/2023", "31/04/2024", "2024-02-01", "1/2", "01/02/2024 24:00", "01/02/2024 10:60",
                            "", "hoje"})
        EXPECT_FALSE(parseDateTime(QString::fromUtf8(bad)).has_value()) << bad;

    const QDateTime t(QDate(2031, 12, 31), QTime(23, 59, 58));
    // A date with a time, written by editText and parsed again, gives the same QDateTime.
    EXPECT_EQ(parseDateTime(editText(t)), t);
}

TEST(DisplayFormat, DatesTypedOnADaylightSavingDayKeepTheirDayAndTime)
{
    const test::LocalZone brazil(test::kBrazil);
    // Under the zone set for this scope, each text, parsed and written again, must come back
    // unchanged, including midnight and 00:30.
    for (const char *typed : {"04/11/2018", "04/11/2018 00:30:00", "15/10/2017", "18/02/2018 23:30:00"}) {
        const auto t = parseDateTime(QString::fromLatin1(typed));
        ASSERT_TRUE(t.has_value()) << typed;
        EXPECT_EQ(editText(*t), QString::fromLatin1(typed)) << typed;
    }
}
