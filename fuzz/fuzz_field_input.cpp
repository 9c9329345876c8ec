// Typed text into each kind of column, as a field or a grid cell hands it
// over, and back: what a field shows while it is edited must read back as the
// same value, and what it shows under each picture the panels use must read
// back as that value rounded to the picture's decimals.

#include "FuzzSupport.h"

#include "core/base/Error.h"
#include "core/data/DisplayFormat.h"
#include "core/data/FieldInput.h"

#include <array>

using namespace cadv;
using fb::Column;
using fb::ColumnKind;

namespace {

// Every kind a field or a grid cell may edit (no column of the schema is a
// TIME; the program never types one).
const std::array<Column, 13> &columns()
{
    static const std::array<Column, 13> all = {
        Column::of(QStringLiteral("SIGLA"), ColumnKind::Text, 3),
        Column::of(QStringLiteral("DESCRICAO"), ColumnKind::Text, 60),
        Column::of(QStringLiteral("TEXTO"), ColumnKind::TextBlob),
        Column::of(QStringLiteral("PAGINA"), ColumnKind::SmallInt),
        Column::of(QStringLiteral("DIVISORUNID"), ColumnKind::Integer),
        Column::of(QStringLiteral("CONTADOR"), ColumnKind::BigInt),
        Column::of(QStringLiteral("PERCENTUAL"), ColumnKind::Numeric, 4, 2),
        Column::of(QStringLiteral("DENSIDADE"), ColumnKind::Numeric, 9, 4),
        Column::of(QStringLiteral("CUSTOFIXO"), ColumnKind::Numeric, 15, 2),
        Column::of(QStringLiteral("CUSTOUNITR"), ColumnKind::Numeric, 18, 4),
        Column::of(QStringLiteral("FATOR"), ColumnKind::Double),
        Column::of(QStringLiteral("DATA"), ColumnKind::Date),
        Column::of(QStringLiteral("DATAHORA"), ColumnKind::Timestamp),
    };
    return all;
}

// The pictures of the record panel, the table view and the lists, with the
// decimals each shows.
struct Picture {
    const char *pattern;
    int decimals;
};
constexpr std::array<Picture, 5> kPictures = {{
    {"#,##0.0000", 4},
    {"#,###,##0", 0},
    {"#,###,##0.0000", 4},
    {"#,##0.000", 3},
    {"#,##0.00", 2},
}};

bool same(const Value &a, const Value &b)
{
    if (a.index() != b.index())
        return false;
    if (auto d = std::get_if<double>(&a))
        return *d == std::get<double>(b);
    return a == b;
}

QString describe(const Column &c, const QString &typed, const QString &more = {})
{
    return c.name + QStringLiteral(": \"") + typed + QStringLiteral("\" ") + more;
}

std::optional<Value> typedValue(const Column &c, const QString &text)
{
    try {
        return valueFromTyped(c, text, c.name);
    } catch (const std::exception &e) {
        // Refused input is told to the user; any other error is a fault.
        FUZZ_CHECK(isInputError(e), describe(c, text, QString::fromUtf8(e.what())));
        const auto &error = static_cast<const Error &>(e);
        FUZZ_CHECK(!error.message().isEmpty(), describe(c, text));
        return std::nullopt;
    }
}

void checkShown(const Column &c, const QString &typed, const Value &v)
{
    Decimal exact;
    if (auto i = std::get_if<qint64>(&v))
        exact = Decimal{*i, 0};
    else if (auto d = std::get_if<Decimal>(&v))
        exact = *d;
    else
        return;
    for (const Picture &p : kPictures) {
        std::optional<Decimal> expected;
        try {
            expected = exact.rescaled(p.decimals);
        } catch (const ConvertError &) {
            continue; // more decimals than a 64-bit scaled integer holds at this size
        }
        const QString shown = displayText(v, QString::fromLatin1(p.pattern));
        const auto read = parseDecimal(shown, p.decimals);
        FUZZ_CHECK(read.has_value(), describe(c, typed, shown));
        FUZZ_CHECK(*read == *expected, describe(c, typed, shown + QStringLiteral(" != ") + expected->toString()));
    }
}

void checkColumn(const Column &c, const QString &text)
{
    const std::optional<Value> v = typedValue(c, text);
    try {
        convertToColumn(c, Value(text));
    } catch (const std::exception &e) {
        FUZZ_CHECK(isInputError(e), describe(c, text, QString::fromUtf8(e.what())));
    }
    if (!v)
        return;

    // Back to the field while it is edited, and typed again.
    const QString edit = editText(*v);
    const std::optional<Value> again = typedValue(c, edit);
    FUZZ_CHECK(again.has_value(), describe(c, text, edit));
    FUZZ_CHECK(same(*again, *v), describe(c, text, edit + QStringLiteral(" -> ") + valueToString(*again)));

    // Handed to the dataset as it is, it stays what it is.
    Value stored;
    try {
        stored = convertToColumn(c, *v);
    } catch (const std::exception &e) {
        fuzz::fail("a typed value refused by its own column", describe(c, text, QString::fromUtf8(e.what())));
    }
    FUZZ_CHECK(same(stored, *v), describe(c, text, valueToString(stored)));

    FUZZ_CHECK(displayText(*v).isEmpty() == isNull(*v), describe(c, text));
    checkShown(c, text, *v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    for (const Column &c : columns())
        checkColumn(c, text);
    return 0;
}
