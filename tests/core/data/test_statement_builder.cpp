/*
 * Checks that StatementBuilder turns one row of the SINONIMO select into insert, update and delete
 * text with positional placeholders, the values bound to them and the column name each value
 * belongs to. It also checks the byte order and value comparison that TextOrder offers. One
 * parameterized test builds a builder from a fixed writable-column list and a row-finding mode per
 * case. It picks the method from the case's kind letter and compares all three parts of the
 * result. Rows are indexed by select position, so each writable column must be read from its own
 * slot.
 */
#include "core/data/StatementBuilder.h"
#include "core/data/TextOrder.h"

#include <gtest/gtest.h>

using namespace cadv;

namespace {

// SINONIMO as the resolver sees it: the select names a computed column in
// between (index 1), which is not writable and so not in the list.
std::vector<WritableColumn> synonymColumns()
{
    // The first field is the position in the selected row, so slot 1 is skipped: an insert of
    // {Creme, 7, 000001, NULL, x} binds only Creme, 000001, NULL and x. The third field is the
    // name reported in the columns list (NOTA for OBS). The first flag marks APELIDO as the key
    // that KeyOnly rows are found by, and the second marks OBS, which an all-columns where clause
    // leaves out.
    return {
        {0, QStringLiteral("APELIDO"), QStringLiteral("APELIDO"), true, false},
        {2, QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), false, false},
        {3, QStringLiteral("GRUPO"), QStringLiteral("GRUPO"), false, false},
        {4, QStringLiteral("OBS"), QStringLiteral("NOTA"), false, true},
    };
}

// An empty variant is the NULL that every case compares against.
const Value Null = std::monostate{};
Value tx(const char *s) { return QString::fromUtf8(s); }

// One row of the table: sql, params and columns are all expected from the same builder call, and
// columns runs parallel to params, one name per bound value.
struct Case {
    const char *what;
    RowFinding finding;
    char kind; // i(nsert), u(pdate), d(elete)
    StatementBuilder::Row values;
    // The row as read before the change; update matches its where clause on it and remove reads it
    // alone, so it stays empty for inserts.
    StatementBuilder::Row original;
    QString sql;
    std::vector<Value> params;
    std::vector<QString> columns;
};

class StatementBuilderCases : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(StatementBuilderCases, BuildsTextAndBoundValues)
{
    const Case &c = GetParam();
    const StatementBuilder builder(QStringLiteral("SINONIMO"), synonymColumns(), c.finding);
    // Any kind letter other than 'i' or 'u' falls through to remove.
    const ResolverStatement s = c.kind == 'i'   ? builder.insert(c.values)
                                : c.kind == 'u' ? builder.update(c.values, c.original)
                                                : builder.remove(c.original);
    EXPECT_EQ(s.sql, c.sql);
    EXPECT_EQ(s.params, c.params);
    EXPECT_EQ(s.columns, c.columns);
}

// No change gives empty text with no params: Decimal{100, 2} against qint64(1) is 1.00 against 1,
// the same value. A NULL in the where clause becomes 'is null' with nothing bound, so a NULL key
// deletes with no params at all. O'Brien shows a quote travelling as a bound value, never inside
// the text. Case names are built from the index because gtest names cannot hold the spaces of the
// descriptions.
INSTANTIATE_TEST_SUITE_P(
    Resolver, StatementBuilderCases,
    ::testing::Values(
        Case{"insert writes every writable column, NULLs bound too", RowFinding::KeyOnly, 'i',
             {tx("Creme"), qint64(7), tx("000001"), Null, tx("x")}, {},
             "insert into SINONIMO (APELIDO, CODIGO, GRUPO, OBS) values (?, ?, ?, ?)",
             {tx("Creme"), tx("000001"), Null, tx("x")},
             {"APELIDO", "CODIGO", "GRUPO", "NOTA"}},
        Case{"update sets only the changed columns and finds the row by its old key", RowFinding::KeyOnly, 'u',
             {tx("Creme novo"), qint64(7), tx("000001"), tx("VEI"), tx("x")},
             {tx("Creme"), qint64(9), tx("000001"), Null, tx("x")},
             "update SINONIMO set APELIDO = ?, GRUPO = ? where APELIDO = ?",
             {tx("Creme novo"), tx("VEI"), tx("Creme")},
             {"APELIDO", "GRUPO", "APELIDO"}},
        Case{"update by all columns: NULL is matched with is null, the BLOB left out", RowFinding::AllColumns, 'u',
             {tx("Creme"), Null, tx("000002"), Null, tx("y")},
             {tx("Creme"), Null, tx("000001"), Null, tx("x")},
             "update SINONIMO set CODIGO = ?, OBS = ? where APELIDO = ? and CODIGO = ? and GRUPO is null",
             {tx("000002"), tx("y"), tx("Creme"), tx("000001")},
             {"CODIGO", "NOTA", "APELIDO", "CODIGO"}},
        Case{"an equal value of another kind is no change", RowFinding::KeyOnly, 'u',
             {tx("Creme"), Null, tx("000001"), Value(Decimal{100, 2}), Null},
             {tx("Creme"), Null, tx("000001"), Value(qint64(1)), Null},
             QString(), {}, {}},
        Case{"delete by key", RowFinding::KeyOnly, 'd', {},
             {tx("Gel"), Null, tx("000001"), tx("VEI"), Null},
             "delete from SINONIMO where APELIDO = ?", {tx("Gel")}, {"APELIDO"}},
        Case{"delete by a NULL key", RowFinding::KeyOnly, 'd', {},
             {Null, Null, tx("000001"), tx("VEI"), Null},
             "delete from SINONIMO where APELIDO is null", {}, {}},
        Case{"delete by all columns", RowFinding::AllColumns, 'd', {},
             {tx("Gel"), Null, tx("O'Brien"), Null, tx("x")},
             "delete from SINONIMO where APELIDO = ? and CODIGO = ? and GRUPO is null",
             {tx("Gel"), tx("O'Brien")},
             {"APELIDO", "CODIGO"}}),
    [](const auto &param) { return "case" + std::to_string(param.index); });

TEST(TextOrder, FollowsTheWindows1252Bytes)
{
    struct Row {
        const char *a, *b;
        int expected;
    };
    const Row rows[] = {
        {"Creme", "Creme", 0},
        {"Creme", "Cremes", -1},
        {"Z", "a", -1},          // upper case first, as bytes
        {"z", "\u00C1gua", -1},  // 'z' (0x7A) before 'Á' (0xC1)
        {"\u20AC", "\u00A0", -1}, // '€' is 0x80 in Windows-1252, before 0xA0
        {"\u2122", "\u0153", -1}, // '™' 0x99 before 'œ' 0x9C, though U+2122 > U+0153
    };
    // Each pair is checked both ways, so the order must be antisymmetric, not only right in one
    // direction.
    for (const Row &r : rows) {
        const QString a = QString::fromUtf8(r.a), b = QString::fromUtf8(r.b);
        EXPECT_EQ(compareText(a, b), r.expected) << r.a << " / " << r.b;
        EXPECT_EQ(compareText(b, a), -r.expected) << r.b << " / " << r.a;
    }
}

TEST(TextOrder, NullFirstAndNumbersByValue)
{
    // NULL sorts before even the empty text, and numbers compare by value across kinds:
    // Decimal{200, 2} is 2.00 and equals 2, and Decimal{-5, 1} is -0.5 and sorts below 0.
    EXPECT_LT(compareValues(Null, tx("")), 0);
    EXPECT_EQ(compareValues(Null, Null), 0);
    EXPECT_EQ(compareValues(Value(qint64(2)), Value(Decimal{200, 2})), 0);
    EXPECT_LT(compareValues(Value(Decimal{-5, 1}), Value(qint64(0))), 0);
    EXPECT_TRUE(sameValue(Value(qint64(2)), Value(Decimal{20, 1})));
    // sameValue keeps NULL apart from the empty text.
    EXPECT_FALSE(sameValue(Null, tx("")));
}
