/*
 * Tests the field rules of the vehicle form: which sale unit goes with a stock unit, the lowest
 * unit cost accepted, what an empty correction factor or density becomes, and how the sale price
 * is recomputed. The first three are plain functions over typed text. The price tests run
 * recomputePrice on a CachedDataset filled in memory with the COMPONEN columns it reads and
 * writes. They type values as the form would and read the price back both as shown with three
 * decimals and as stored.
 */
#include "core/rules/VehicleFieldRules.h"

#include "core/data/CachedDataset.h"
#include "core/data/DisplayFormat.h"

#include <gtest/gtest.h>

using namespace cadv;

TEST(VehicleFieldRules, SaleUnitFollowsTheKindOfTheStockUnit)
{
    const struct {
        const char *stock;
        const char *sale;
        const char *paired; // nullptr: the sale unit stays
    } cases[] = {
        {"L", "mg", "ml"},  {"l", "mg", "ml"},     {"ml", "mg", "ml"},  {"l", "", "ml"},
        {"ML", "mg", nullptr}, {"Ml", "", nullptr}, {"L", "ml", nullptr}, {"L", "un", nullptr},
        {"L", "MG", nullptr},
        {"kg", "L", "mg"},  {"kg", "l", "mg"},     {"kg", "ml", "mg"},  {"kg", "", "mg"},
        {"g", "L", "mg"},   {"g", "ML", nullptr},  {"G", "ml", nullptr}, {"KG", "", nullptr},
        {"g", "un", nullptr}, {"kg", "mg", nullptr},
        {"un", "", nullptr}, {"", "", nullptr},
    };
    // A stock unit of L, l or ml pairs with ml when the sale unit is mg or empty; kg or g pairs
    // with mg when it is L, l, ml or empty. Only those spellings count, so stock ML, Ml, G and KG
    // and sale MG and ML change nothing. A sale unit already of the stock's kind, or un, stays.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stock) + " / " + c.sale);
        const std::optional<QString> got = pairedSaleUnit(QString::fromUtf8(c.stock), QString::fromUtf8(c.sale));
        if (c.paired)
            EXPECT_EQ(got, std::optional<QString>(QString::fromUtf8(c.paired)));
        else
            EXPECT_EQ(got, std::nullopt);
    }
}

TEST(VehicleFieldRules, UnitCostBelowTheMinimumIsRefused)
{
    const struct {
        const char *typed;
        bool allowed;
    } cases[] = {
        {"0,0001", true},   {"0,00010", true},  {"12", true},    {"2,5", true},
        {"0,00009", false}, {"0", false},       {"-1", false},   {"-0,0001", false},
        {"0,00009999", false},
        // Read as the field stores it: a grouped negative cost is no way round the check.
        {"1.234,50", true}, {"-1.000", false},  {"-1.234,50", false},
        // Not a number: let through, the price then uses what the column holds.
        {"", true},         {"abc", true},      {"0.00001", true},   {"12.34", true},
    };
    // The minimum is 0.0001, read with a comma as decimal point and dots grouping thousands. So
    // 0,00009999 is refused, 1.234,50 is 1234.5 and allowed, and -1.000 is -1000 and refused. Text
    // that does not read as such a number, like 12.34 or 0.00001, is allowed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(unitCostAllowed(QString::fromUtf8(c.typed)), c.allowed);
    }
    // The message quotes the minimum with a dot and breaks its line with CR LF.
    EXPECT_TRUE(MinimumCostMessage.contains(QStringLiteral("\"R$ 0.0001\",\r\nFavor Corrigir!")));
}

TEST(VehicleFieldRules, EmptyFactorAndDensityBecomeOne)
{
    const struct {
        const char *typed;
        const char *factor;
        const char *density;
    } cases[] = {
        {"", "1", "1"},
        {"0", "1", "0"},
        {"0,0", "0,0", "0,0"},
        {"00", "00", "00"},
        {" ", " ", " "},
        {"2,5", "2,5", "2,5"},
    };
    // Only exact text is replaced: empty becomes 1 in both fields, and 0 becomes 1 only as a
    // correction factor. 0,0, 00 and a blank are kept as typed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(correctionFactorOnLeave(typed), QString::fromUtf8(c.factor));
        EXPECT_EQ(densityOnLeave(typed), QString::fromUtf8(c.density));
    }
}

namespace {

class PriceRecomputation : public ::testing::Test {
protected:
    // The rule needs no engine: the vehicle columns it reads and writes, typed
    // as the table declares them, with two vehicles held in memory.
    PriceRecomputation()
    {
        // NUMERIC(18,8) leaves at most ten integer digits. The first row holds cost 26.7,
        // multiplier 3, divisor 1 and price 80.1. The second holds 12.5 x 2.5 / 10 = 3.125.
        const QString table = QStringLiteral("COMPONEN");
        ds.openWith({fb::Column::of(QStringLiteral("CODIGO"), fb::ColumnKind::Text, 20, 0, table),
                     fb::Column::of(QStringLiteral("COMPONENTE"), fb::ColumnKind::Text, 70, 0, table),
                     fb::Column::of(QStringLiteral("CUSTOUNITR"), fb::ColumnKind::Numeric, 15, 8, table),
                     fb::Column::of(QStringLiteral("MULTIPLICADOR"), fb::ColumnKind::Numeric, 18, 8, table),
                     fb::Column::of(QStringLiteral("DIVISORUNID"), fb::ColumnKind::Numeric, 18, 8, table),
                     fb::Column::of(QStringLiteral("PRECOR"), fb::ColumnKind::Numeric, 18, 8, table)},
                    {{QStringLiteral("000101"), QStringLiteral("Creme nao ionico"), Decimal{2670000000, 8},
                      Decimal{300000000, 8}, Decimal{100000000, 8}, Decimal{8010000000, 8}},
                     {QStringLiteral("000102"), QStringLiteral("Gel de natrosol"), Decimal{1250000000, 8},
                      Decimal{250000000, 8}, Decimal{1000000000, 8}, Decimal{312500000, 8}}});
    }
    ~PriceRecomputation() override
    {
        // Cancels any change a test left open, so the dataset is not destroyed while editing or
        // inserting.
        if (ds.state() == DatasetState::Edit || ds.state() == DatasetState::Insert)
            ds.cancel();
    }
    // As the fields hand over what the user typed.
    void type(const char *column, const char *text)
    {
        const QString typed = QString::fromUtf8(text);
        // Empty text is stored as NULL; every other text the cases type reads as a number.
        ds.setValue(QString::fromUtf8(column), typed.isEmpty() ? Value{} : *parseNumber(typed));
    }
    // Shown with dot groups and a comma decimal, so 2000 reads 2.000,000.
    QString shownPrice() const { return displayText(ds.value(QStringLiteral("PRECOR")), QStringLiteral("#,##0.000")); }

    CachedDataset ds{QStringLiteral("Componentes"), nullptr,
                     QStringLiteral("select CODIGO, COMPONENTE, CUSTOUNITR, MULTIPLICADOR, DIVISORUNID, PRECOR "
                                    "from COMPONEN order by COMPONENTE"),
                     TableDeclaration(QStringLiteral("COMPONEN"), {QStringLiteral("CODIGO")}, {QStringLiteral("COMPONENTE")}), RowFinding::KeyOnly};
};

} // namespace

TEST_F(PriceRecomputation, PriceIsCostTimesMultiplierOverDivisor)
{
    ASSERT_FALSE(ds.isEmpty());
    const struct {
        const char *cost, *multiplier, *divisor, *price;
    } cases[] = {
        {"12", "2,5", "10", "3,000"},
        {"0,0001", "3", "1", "0,000"},
        {"7", "1", "3", "2,333"},
        {"1.000", "2", "1", "2.000,000"},
        {"", "2,5", "10", "0,000"},
        {"12", "", "10", "0,000"},
        {"10", "1", "-4", "-2,500"},
    };
    // Price is cost times multiplier over divisor: 12 x 2.5 / 10 = 3, and 0.0001 x 3 = 0.0003
    // shows as 0,000. A NULL cost or multiplier gives 0, and a negative divisor gives a negative
    // price. Each case edits and then cancels, so the next one starts from the stored row.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cost) + " x " + c.multiplier + " / " + c.divisor);
        ds.edit();
        type("CUSTOUNITR", c.cost);
        type("MULTIPLICADOR", c.multiplier);
        type("DIVISORUNID", c.divisor);
        recomputePrice(ds);
        EXPECT_EQ(shownPrice(), QString::fromUtf8(c.price));
        ds.cancel();
    }

    ds.edit();
    type("CUSTOUNITR", "12");
    type("MULTIPLICADOR", "2,5");
    type("DIVISORUNID", "10");
    recomputePrice(ds);
    // The same edit is kept open here to check the stored values, not the shown ones.
    EXPECT_EQ(valueToDouble(ds.value(QStringLiteral("PRECOR"))), 3.0);
    // 7 / 3 is kept to the column's eight decimals, not to the three shown.
    type("CUSTOUNITR", "7");
    type("MULTIPLICADOR", "1");
    type("DIVISORUNID", "3");
    recomputePrice(ds);
    EXPECT_EQ(valueToString(ds.value(QStringLiteral("PRECOR"))), QStringLiteral("2.33333333"));
}

TEST_F(PriceRecomputation, NoDivisorKeepsThePreviousPrice)
{
    // A divisor that is zero, empty or 0,0 leaves the typed 7,5 in place and the row in edit
    // state.
    for (const char *divisor : {"0", "", "0,0"}) {
        SCOPED_TRACE(divisor);
        ds.edit();
        type("PRECOR", "7,5");
        type("CUSTOUNITR", "12");
        type("MULTIPLICADOR", "2,5");
        type("DIVISORUNID", divisor);
        recomputePrice(ds);
        EXPECT_EQ(shownPrice(), QStringLiteral("7,500"));
        EXPECT_EQ(ds.state(), DatasetState::Edit);
        ds.cancel();
    }
}

TEST_F(PriceRecomputation, RowIsPutIntoEditStateOnlyWhenNotAlreadyChanging)
{
    int edits = 0;
    ds.beforeEdit = [&edits](CachedDataset &) { ++edits; };

    // recomputePrice calls edit only from browse. The hook fires for the first call, not for the
    // second while already editing, and not at all on an inserted row.
    ASSERT_EQ(ds.state(), DatasetState::Browse);
    recomputePrice(ds);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(edits, 1);
    recomputePrice(ds);
    EXPECT_EQ(edits, 1);
    ds.cancel();

    ds.insert();
    recomputePrice(ds);
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    EXPECT_EQ(edits, 1);
}

TEST_F(PriceRecomputation, PriceBeyondTheColumnIsRefusedAndTheOldOneKept)
{
    ds.edit();
    type("PRECOR", "7,5");
    // 99999 x 99999 / 0.00000001 is about 9.9998e17, far past the ten integer digits that
    // NUMERIC(18,8) holds. So the conversion throws, and the earlier 7,5 survives with the row
    // still in edit state.
    type("CUSTOUNITR", "99999");
    type("MULTIPLICADOR", "99999");
    type("DIVISORUNID", "0,00000001");
    EXPECT_THROW(recomputePrice(ds), ConvertError);
    EXPECT_EQ(shownPrice(), QStringLiteral("7,500"));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
}
