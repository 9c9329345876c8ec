/*
 * Checks how CachedDataset takes back changes on rows opened from memory with openWith.
 * revertRecord undoes the posted changes of the current row. revertLastChange undoes changes one
 * at a time, newest first. An edit not yet posted is only cancelled. Each case starts from the
 * same three rows and counts layoutChanged signals.
 */
#include "core/data/CachedDataset.h"

#include <gtest/gtest.h>

using namespace cadv;
using fb::Column;
using fb::ColumnKind;

namespace {

// Synonyms held in memory: no engine, no database file.
class RevertTest : public ::testing::Test {
protected:
    // SetUp runs before each case, so every case starts with the same fresh rows.
    void SetUp() override
    {
        const QString table = QStringLiteral("SINONIMO");
        // The rows are given out of order, and the cases expect them back sorted by APELIDO as the
        // query's order by asks. That makes row 0 "Creme base", with code 000001 and a null PESO.
        ds.openWith({Column::of(QStringLiteral("APELIDO"), ColumnKind::Text, 30, 0, table),
                     Column::of(QStringLiteral("CODIGO"), ColumnKind::Text, 13, 0, table),
                     Column::of(QStringLiteral("PESO"), ColumnKind::Numeric, 9, 2, table)},
                    {{QStringLiteral("Gel base"), QStringLiteral("000002"), Decimal{150, 2}},
                     {QStringLiteral("Creme base"), QStringLiteral("000001"), Value()},
                     {QStringLiteral("Locao base"), QStringLiteral("000003"), Decimal{5, 2}}});
        // layouts counts the layoutChanged signals; ANewRowDisappears sets it to zero after its
        // post so that only the revert is counted.
        QObject::connect(&ds, &CachedDataset::layoutChanged, [this] { ++layouts; });
    }

    // Reads APELIDO, column 0, of each record in the current order, so one comparison checks both
    // the rows present and their order.
    QStringList names()
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << valueToString(ds.valueAt(r, 0));
        return out;
    }

    // No connection is passed, so nothing here can reach a server; the rows exist only through
    // openWith.
    CachedDataset ds{QStringLiteral("Sinonimos"), nullptr,
                     QStringLiteral("select APELIDO, CODIGO, PESO from SINONIMO order by APELIDO"),
                     TableDeclaration(QStringLiteral("SINONIMO"), {QStringLiteral("APELIDO")}, {QStringLiteral("APELIDO")}), RowFinding::KeyOnly};
    int layouts = 0;
};

} // namespace

TEST_F(RevertTest, RowsInMemoryAreOpenedInTheQuerysOrderAndConverted)
{
    EXPECT_EQ(names(), (QStringList{"Creme base", "Gel base", "Locao base"}));
    EXPECT_EQ(ds.currentIndex(), 0);
    ds.edit();
    // The comma is the decimal point, and the value is kept at the column's scale 2: "2,5" becomes
    // Decimal{250, 2}.
    ds.setValue(QStringLiteral("PESO"), QStringLiteral("2,5"));
    EXPECT_EQ(ds.value(QStringLiteral("PESO")), Value(Decimal{250, 2}));
    // CODIGO takes at most 13 characters and this text has 14, so setValue throws BadTextError.
    EXPECT_THROW(ds.setValue(QStringLiteral("CODIGO"), QStringLiteral("00000000000001")), BadTextError);
    ds.cancel();
}

TEST_F(RevertTest, ANewRowDisappears)
{
    ds.last();
    ds.insert();
    ds.setValue(QStringLiteral("APELIDO"), QStringLiteral("Base nova"));
    ds.post();
    ASSERT_EQ(ds.pendingChanges(), 1);
    ASSERT_EQ(ds.text(QStringLiteral("APELIDO")), QStringLiteral("Base nova"));
    layouts = 0;

    // "Base nova" sorts before "Creme base", so it sat at index 0. Removing it puts "Creme base"
    // at that index, and that row becomes current.
    EXPECT_TRUE(ds.revertRecord());
    EXPECT_EQ(names(), (QStringList{"Creme base", "Gel base", "Locao base"}));
    EXPECT_EQ(ds.pendingChanges(), 0);
    EXPECT_EQ(ds.text(QStringLiteral("APELIDO")), QStringLiteral("Creme base")) << "the row that took its place";
    // Removing the new row raises exactly one layoutChanged.
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(ds.applyUpdates(0), 0) << "nothing left to send";
}

TEST_F(RevertTest, AChangedRowTakesBackItsStoredValuesAndPlace)
{
    ds.edit();
    ds.setValue(QStringLiteral("APELIDO"), QStringLiteral("Zinco base"));
    ds.setValue(QStringLiteral("PESO"), Decimal{999, 2});
    ds.post();
    ASSERT_EQ(names(), (QStringList{"Gel base", "Locao base", "Zinco base"}));
    ds.edit(); // a second change of the same row, posted too
    ds.setValue(QStringLiteral("CODIGO"), QStringLiteral("000009"));
    ds.post();

    // One revertRecord undoes both posted edits of the row, the name and PESO and then the code.
    // It also moves the row from the end back to index 0.
    EXPECT_TRUE(ds.revertRecord());
    EXPECT_EQ(names(), (QStringList{"Creme base", "Gel base", "Locao base"}));
    EXPECT_EQ(ds.currentIndex(), 0);
    EXPECT_EQ(ds.text(QStringLiteral("CODIGO")), QStringLiteral("000001"));
    EXPECT_TRUE(isNull(ds.value(QStringLiteral("PESO"))));
    EXPECT_EQ(ds.pendingChanges(), 0);
    EXPECT_FALSE(ds.revertRecord()) << "nothing more to take back";
}

TEST_F(RevertTest, AnEditNotYetPostedIsDroppedOnly)
{
    ds.edit();
    ds.setValue(QStringLiteral("CODIGO"), QStringLiteral("000009"));
    // With nothing posted, revertRecord returns false, but it still drops the open edit and
    // returns the dataset to Browse.
    EXPECT_FALSE(ds.revertRecord());
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(ds.text(QStringLiteral("CODIGO")), QStringLiteral("000001"));
}

TEST_F(RevertTest, TheLastChangeFirstADeletedRowComesBack)
{
    ds.moveTo(1);
    ds.edit();
    ds.setValue(QStringLiteral("CODIGO"), QStringLiteral("000022"));
    ds.post();
    ds.first();
    ds.remove(); // "Creme base"
    ASSERT_EQ(names(), (QStringList{"Gel base", "Locao base"}));
    ASSERT_EQ(ds.pendingChanges(), 2);

    // The delete was the newest change, so it is undone first: "Creme base" returns and becomes
    // current, and only the code edit of "Gel base" stays pending.
    EXPECT_TRUE(ds.revertLastChange());
    EXPECT_EQ(names(), (QStringList{"Creme base", "Gel base", "Locao base"}));
    EXPECT_EQ(ds.text(QStringLiteral("APELIDO")), QStringLiteral("Creme base"));
    EXPECT_EQ(ds.pendingChanges(), 1);
    EXPECT_EQ(valueToString(ds.valueAt(1, 1)), QStringLiteral("000022")) << "the earlier change stays";

    // The second call undoes the older edit, so row 1's code goes back from 000022 to 000002.
    // After that nothing is left to revert.
    EXPECT_TRUE(ds.revertLastChange());
    EXPECT_EQ(valueToString(ds.valueAt(1, 1)), QStringLiteral("000002"));
    EXPECT_EQ(ds.pendingChanges(), 0);
    EXPECT_FALSE(ds.revertLastChange());
}
