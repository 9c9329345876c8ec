/*
 * Tests CachedDataset against a scratch database that two DatabaseConnections open as if from two
 * workstations. The tests cover navigation and lookups, the order of the before and after events,
 * when an insert or edit is posted, field checks, and applying cached changes under error limits.
 * Further tests cover row finding by key or by all columns, and how refresh keeps the current row.
 * Each test gets freshly seeded rows from SetUp. The count helper reads committed rows through the
 * attachment, so it shows what reached the server rather than what sits in a cache.
 */
#include "core/data/CachedDataset.h"
#include "core/data/ConnectionSetup.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace cadv;
using test::scalar;

namespace {

// Ordering by APELIDO puts the three seeded rows at index 0 "Creme base", 1 "Gel base" and 2
// "Locao base", and the tests rely on these positions.
const QString kSynonyms = QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO order by APELIDO");

// Two workstations on one central database.
class CachedDatasetTest : public ::testing::Test {
protected:
    // Both connections point at the same database file, and the rows are committed through the
    // scratch database's own attachment. Datasets opened on either connection therefore start from
    // the same three rows.
    void SetUp() override
    {
        a.setDatabase(db.path());
        b.setDatabase(db.path());
        for (const char *s : {"Creme base", "Gel base", "Locao base"})
            db.attachment().executeCommitted(
                QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, '000001', 'VEI')"),
                {QString::fromLatin1(s)});
    }

    // KeyOnly finds rows by the declared key column APELIDO. The dataset is opened before it is
    // returned, so every test starts on the first row.
    std::unique_ptr<CachedDataset> synonyms(DatabaseConnection &c)
    {
        auto ds = std::make_unique<CachedDataset>(QStringLiteral("Sinonimos"), &c, kSynonyms,
                                                  TableDeclaration(QStringLiteral("SINONIMO"), {QStringLiteral("APELIDO")}, {QStringLiteral("APELIDO")}), RowFinding::KeyOnly);
        ds->open();
        return ds;
    }

    // Records the events in the order they run.
    void trace(CachedDataset &ds)
    {
        // Makes one recorder per event name. The before hooks are single assigned handlers, while
        // the after hooks are lists that take more handlers through add.
        auto hook = [this](const char *name) { return [this, name](CachedDataset &) { events << name; }; };
        ds.beforeScroll = hook("beforeScroll");
        ds.afterScroll.add(hook("afterScroll"));
        ds.beforeInsert = hook("beforeInsert");
        ds.afterInsert.add(hook("afterInsert"));
        ds.beforeEdit = hook("beforeEdit");
        ds.beforePost = hook("beforePost");
        ds.afterPost.add(hook("afterPost"));
        ds.beforeCancel = hook("beforeCancel");
        ds.afterCancel.add(hook("afterCancel"));
        ds.beforeDelete = hook("beforeDelete");
        ds.afterDelete.add(hook("afterDelete"));
        ds.beforeClose = hook("beforeClose");
    }

    // The default condition "1 = 1" counts every row in the table.
    QString count(const QString &where = QStringLiteral("1 = 1"))
    {
        return scalar(db.attachment(), QStringLiteral("select count(*) from SINONIMO where ") + where);
    }

    // db is declared before both connections, so it is built first and destroyed last, after the
    // connections that use its file.
    test::ScratchDatabase db;
    DatabaseConnection a{QStringLiteral("A")};
    DatabaseConnection b{QStringLiteral("B")};
    QStringList events;
};

} // namespace

// last and next each fire exactly one beforeScroll and afterScroll pair, even though next at the
// end does not move past index 2.
TEST_F(CachedDatasetTest, NavigationAndLookups)
{
    auto ds = synonyms(a);
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->text(QStringLiteral("APELIDO")), QStringLiteral("Creme base"));
    trace(*ds);
    ds->last();
    EXPECT_TRUE(ds->eof());
    ds->next();
    EXPECT_EQ(ds->currentIndex(), 2);
    EXPECT_EQ(events, (QStringList{"beforeScroll", "afterScroll", "beforeScroll", "afterScroll"}));

    events.clear();
    // A failed locate leaves the current row where it was and does not report a scroll.
    EXPECT_FALSE(ds->locate(QStringLiteral("APELIDO"), QStringLiteral("Nada")));
    EXPECT_EQ(ds->currentIndex(), 2);
    EXPECT_FALSE(events.contains("afterScroll"));
    EXPECT_TRUE(ds->locate(QStringLiteral("APELIDO"), QStringLiteral("Gel base")));
    EXPECT_EQ(ds->currentIndex(), 1);

    EXPECT_TRUE(ds->findKey({QStringLiteral("Locao base")}));
    EXPECT_EQ(ds->currentIndex(), 2);
    // findKey needs the whole key, so the prefix "Locao" finds nothing.
    EXPECT_FALSE(ds->findKey({QStringLiteral("Locao")}));
    // findNearest lands on the first row not less than the text. "D" sorts after "Creme base" and
    // before "Gel base", so the current row becomes "Gel base".
    ds->findNearest(QStringLiteral("D"));
    EXPECT_EQ(ds->text(QStringLiteral("APELIDO")), QStringLiteral("Gel base"));
    ds->findNearest(QStringLiteral("Creme base"));
    EXPECT_EQ(ds->currentIndex(), 0);
}

// The move and the clear below keep the scroll events of moveTo out of the checked lists, so the
// dataset starts on the middle row.
TEST_F(CachedDatasetTest, EventOrderOfEachOperation)
{
    auto ds = synonyms(a);
    trace(*ds);
    ds->moveTo(1);
    events.clear();

    ds->insert();
    // insert, cancel and remove report a scroll, because the current row changes. Edit and post
    // report no scroll.
    EXPECT_EQ(events, (QStringList{"beforeInsert", "beforeScroll", "afterInsert", "afterScroll"}));
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    EXPECT_EQ(ds->currentIndex(), 1) << "a new row starts at the current position";
    events.clear();
    ds->cancel();
    EXPECT_EQ(events, (QStringList{"beforeCancel", "beforeScroll", "afterCancel", "afterScroll"}));
    EXPECT_EQ(ds->recordCount(), 3);

    events.clear();
    ds->edit();
    ds->setValue(QStringLiteral("CODIGO"), QStringLiteral("000009"));
    ds->post();
    EXPECT_EQ(events, (QStringList{"beforeEdit", "beforePost", "afterPost"}));

    events.clear();
    ds->edit();
    ds->cancel();
    EXPECT_EQ(events, (QStringList{"beforeEdit", "beforeCancel", "afterCancel"}));

    events.clear();
    ds->remove();
    EXPECT_EQ(events, (QStringList{"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}));

    events.clear();
    ds->close();
    // close fires only beforeClose, and no after handler runs.
    EXPECT_EQ(events, QStringList{"beforeClose"});
}

// Leaving an insert by moving away posts the row only if a value was set. With nothing set, the
// row is dropped and nothing is pending.
TEST_F(CachedDatasetTest, LeavingAnInsertPostsOnlyWhenSomethingChanged)
{
    auto ds = synonyms(a);
    // Nothing typed: the insert is cancelled by the move.
    ds->insert();
    ds->next();
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->pendingChanges(), 0);

    // A value set by the after-insert rule counts as a change.
    ds->afterInsert.add([](CachedDataset &d) { d.setValue(QStringLiteral("GRUPO"), QStringLiteral("VEI")); });
    ds->insert();
    ds->setValue(QStringLiteral("APELIDO"), QStringLiteral("Base nova"));
    // Moving with first posts the insert implicitly. "Base nova" sorts before "Creme base", so
    // after the post it is the first row and the current one.
    ds->first();
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_EQ(ds->recordCount(), 4);
    EXPECT_EQ(ds->text(QStringLiteral("APELIDO")), QStringLiteral("Base nova")) << "the posted row sorts first";
    EXPECT_EQ(ds->applyUpdates(0), 0);
    EXPECT_EQ(count(QStringLiteral("APELIDO = 'Base nova'")), QStringLiteral("1"));

    // Values written by the bound controls are what the change check sees.
    QString shown = QStringLiteral("Creme base alterado");
    // The record writer runs before the change check. Here it writes a new APELIDO only while the
    // state is Edit, so the move from edit to last finds a change and leaves one row pending.
    ds->addRecordWriter(nullptr, [&] {
        if (ds->state() == DatasetState::Edit)
            ds->setValue(QStringLiteral("APELIDO"), shown);
    });
    ds->findKey({QStringLiteral("Creme base")});
    ds->edit();
    ds->last();
    EXPECT_EQ(ds->pendingChanges(), 1);
}

// A failed post both calls onPostError and throws, and the dataset stays in Insert.
TEST_F(CachedDatasetTest, RequiredColumnsAndEmptyDataset)
{
    auto ds = synonyms(a);
    QString seen;
    ds->onPostError = [&](CachedDataset &, const Error &e) { seen = e.message(); };
    ds->insert();
    ds->setValue(QStringLiteral("CODIGO"), QStringLiteral("000002"));
    try {
        ds->post();
        FAIL() << "stored a synonym without its key";
    } catch (const DatasetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'APELIDO' must have a value"));
    }
    EXPECT_EQ(seen, QStringLiteral("Field 'APELIDO' must have a value"));
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    ds->cancel();

    // The rows are deleted on the server and the dataset is closed and reopened, so the cache is
    // empty.
    db.attachment().executeCommitted(QStringLiteral("delete from SINONIMO"));
    ds->close();
    ds->open();
    try {
        ds->remove();
        FAIL();
    } catch (const DatasetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot perform this operation on an empty dataset"));
    }
    // On an empty cache edit becomes an insert, while remove throws.
    ds->edit(); // an edit on an empty cache is an insert
    EXPECT_EQ(ds->state(), DatasetState::Insert);
}

// 41 characters is one more than the 40 allowed for APELIDO. The refusal names the field by its
// display label and states the limit.
TEST_F(CachedDatasetTest, BadTextIsRefusedNamingTheFieldAsShown)
{
    auto ds = synonyms(a);
    ds->edit();
    try {
        ds->setValue(QStringLiteral("APELIDO"), QString(41, QLatin1Char('x')));
        FAIL();
    } catch (const BadTextError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Sinônimo"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("40")));
    }
    // A character the column cannot store is refused with the same error type, and neither refusal
    // changes the stored value.
    EXPECT_THROW(ds->setValue(QStringLiteral("APELIDO"), QStringLiteral("Gel \u4E2D")), BadTextError);
    EXPECT_EQ(ds->text(QStringLiteral("APELIDO")), QStringLiteral("Creme base"));
}

// A key containing a single quote goes through insert, update by key, refresh, locate and delete.
// Afterwards the server is back to its three seeded rows.
TEST_F(CachedDatasetTest, QuotesAreStoredAndFoundAgain)
{
    auto ds = synonyms(a);
    ds->insert();
    ds->setValue(QStringLiteral("APELIDO"), QStringLiteral("Creme d'agua"));
    ds->post();
    EXPECT_EQ(ds->applyUpdates(0), 0);
    ds->edit();
    ds->setValue(QStringLiteral("GRUPO"), QStringLiteral("VEI"));
    ds->post();
    EXPECT_EQ(ds->applyUpdates(0), 0);
    ds->refresh();
    EXPECT_TRUE(ds->locate(QStringLiteral("APELIDO"), QStringLiteral("Creme d'agua")));
    ds->remove();
    EXPECT_EQ(ds->applyUpdates(0), 0);
    EXPECT_EQ(count(), QStringLiteral("3"));
}

// The other workstation deletes "Creme base", the row this dataset edits next. The update by key
// then finds no row, so one change is refused and left pending.
TEST_F(CachedDatasetTest, RefusedSaveStaysPendingAndGoesOutWithTheNextApply)
{
    auto mine = synonyms(a);
    auto theirs = synonyms(b);
    theirs->remove(); // "Creme base" deleted at the other workstation
    ASSERT_EQ(theirs->applyUpdates(0), 0);

    mine->edit();
    mine->setValue(QStringLiteral("CODIGO"), QStringLiteral("000007"));
    mine->post();
    EXPECT_EQ(mine->applyUpdates(0), 1);
    EXPECT_EQ(mine->lastApplyErrors(), QStringList{"Record not found or changed by another user"});
    EXPECT_EQ(mine->pendingChanges(), 1);
    try {
        // Refresh is refused while anything is pending, and the edited value stays in the cache.
        mine->refresh();
        FAIL();
    } catch (const DatasetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Must apply updates before refreshing data"));
    }
    EXPECT_EQ(mine->text(QStringLiteral("CODIGO")), QStringLiteral("000007")) << "the cache is left as it was";

    // Once the row exists again, the same pending update finds it on the next apply and goes
    // through.
    db.attachment().executeCommitted(
        QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Creme base', '000001', 'VEI')"));
    EXPECT_EQ(mine->applyUpdates(0), 0);
    EXPECT_EQ(mine->pendingChanges(), 0);
    EXPECT_EQ(count(QStringLiteral("CODIGO = '000007'")), QStringLiteral("1"));
}

// An insert with a key that is already taken is refused on apply. revertRecord removes it from the
// cache, so nothing is pending and refresh is allowed again.
TEST_F(CachedDatasetTest, ARefusedInsertTakenBackLeavesNothingToSend)
{
    auto mine = synonyms(a);
    mine->insert();
    mine->setValue(QStringLiteral("APELIDO"), QStringLiteral("Gel base")); // the key is taken
    mine->setValue(QStringLiteral("CODIGO"), QStringLiteral("000002"));
    mine->post();
    ASSERT_EQ(mine->applyUpdates(0), 1);

    EXPECT_TRUE(mine->revertRecord());
    EXPECT_EQ(mine->pendingChanges(), 0);
    EXPECT_NO_THROW(mine->refresh()) << "nothing pending any more";
    EXPECT_EQ(mine->recordCount(), 3);
    EXPECT_EQ(count(), QStringLiteral("3"));
}

// A delete of a row already gone is counted as refused without throwing, and the delete stays
// pending.
TEST_F(CachedDatasetTest, DeletingARowDeletedElsewhereStaysPendingSilently)
{
    auto mine = synonyms(a);
    db.attachment().executeCommitted(QStringLiteral("delete from SINONIMO where APELIDO = 'Creme base'"));
    mine->remove();
    EXPECT_NO_THROW(EXPECT_EQ(mine->applyUpdates(0), 1));
    EXPECT_EQ(mine->pendingChanges(), 1);
}

// Three edits are applied, and the first rejectedRows of them hit rows deleted elsewhere. Once
// refusals exceed a limit of zero or more, the whole apply is rolled back. With {1, 2}, 2 > 1, so
// apply returns 2, the change to "Locao base" is not kept and all 3 stay pending. With {-1, 2}
// there is no limit, so 2 are refused, the third is kept and 2 stay pending.
TEST_F(CachedDatasetTest, ErrorLimits)
{
    // Two of three changes are refused: the rows were deleted elsewhere.
    const struct {
        int limit;
        int rejectedRows; // rows deleted elsewhere before the apply
        bool kept;        // does the server keep the accepted change?
    } cases[] = {
        {0, 0, true}, {0, 1, false}, {1, 1, true}, {1, 2, false}, {-1, 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", refused " << c.rejectedRows);
        // Resets every CODIGO so each case starts from the same server rows.
        db.attachment().executeCommitted(QStringLiteral("update SINONIMO set CODIGO = '000001'"));
        auto mine = synonyms(a);
        for (int i = 0; i < 3; ++i) {
            mine->moveTo(i);
            mine->edit();
            // Rows 0, 1 and 2 get 000002, 000003 and 000004, so the check below looks at the third
            // row's code, 000004.
            mine->setValue(QStringLiteral("CODIGO"), QStringLiteral("00000%1").arg(i + 2));
            mine->post();
        }
        const QStringList gone = {QStringLiteral("Creme base"), QStringLiteral("Gel base")};
        for (int i = 0; i < c.rejectedRows; ++i)
            db.attachment().executeCommitted(QStringLiteral("delete from SINONIMO where APELIDO = ?"), {gone[i]});
        EXPECT_EQ(mine->applyUpdates(c.limit), c.limit >= 0 && c.rejectedRows > c.limit ? c.limit + 1 : c.rejectedRows);
        EXPECT_EQ(count(QStringLiteral("APELIDO = 'Locao base' and CODIGO = '000004'")),
                  c.kept ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(mine->pendingChanges(), c.kept ? c.rejectedRows : 3);
        // Puts back any deleted rows, matched by APELIDO, so the next case again starts with three
        // rows.
        for (const QString &g : gone)
            db.attachment().executeCommitted(
                QStringLiteral("update or insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, '000001', 'VEI') "
                               "matching (APELIDO)"),
                {g});
    }
}

// With no key columns and AllColumns finding, the two rows holding 5.10 both match the edited
// row's values. The update therefore touches two rows, and that one refusal rolls back the whole
// apply even with no limit. The 4.90 row stays unchanged on the server and both changes stay
// pending. Values are typed with a comma as the decimal separator.
TEST_F(CachedDatasetTest, AChangeThatWouldTouchTwoRowsRollsTheApplyBack)
{
    // A table without a key of its own: two equal rows answer to one row's values.
    auto &att = db.attachment();
    att.executeCommitted(QStringLiteral("insert into COTDOLAR (COTDOLAR) values (5.10)"));
    att.executeCommitted(QStringLiteral("insert into COTDOLAR (COTDOLAR) values (5.10)"));
    att.executeCommitted(QStringLiteral("insert into COTDOLAR (COTDOLAR) values (4.90)"));
    CachedDataset rates(QStringLiteral("CotDolar"), &a, QStringLiteral("select COTDOLAR from COTDOLAR order by COTDOLAR"),
                        TableDeclaration(QStringLiteral("COTDOLAR"), {}, {QStringLiteral("COTDOLAR")}), RowFinding::AllColumns);
    rates.open();
    rates.first(); // 4.90
    rates.edit();
    rates.setValue(QStringLiteral("COTDOLAR"), QStringLiteral("4,95"));
    rates.post();
    rates.last(); // one of the 5.10
    rates.edit();
    rates.setValue(QStringLiteral("COTDOLAR"), QStringLiteral("5,20"));
    rates.post();
    EXPECT_EQ(rates.applyUpdates(-1), 1);
    EXPECT_TRUE(rates.lastApplyErrors().contains(QStringLiteral("Update affected more than 1 record.")));
    EXPECT_EQ(rates.pendingChanges(), 2);
    EXPECT_EQ(scalar(att, QStringLiteral("select count(*) from COTDOLAR where COTDOLAR = 4.90")), QStringLiteral("1"));
}

// The station row has a null TIPO. Finding it by all its columns must still match that null, or
// the update would be refused.
TEST_F(CachedDatasetTest, AllColumnsFindingMatchesNulls)
{
    db.attachment().executeCommitted(QStringLiteral("insert into ESTACOES (ESTACAO, TIPO) values ('01A', null)"));
    CachedDataset stations(QStringLiteral("Estacoes"), &a,
                           QStringLiteral("select ESTACAO, TIPO, EMUSO from ESTACOES order by ESTACAO"),
                           TableDeclaration(QStringLiteral("ESTACOES"), {}, {QStringLiteral("ESTACAO")}), RowFinding::AllColumns);
    stations.open();
    stations.edit();
    stations.setValue(QStringLiteral("EMUSO"), QStringLiteral("S"));
    stations.post();
    EXPECT_EQ(stations.applyUpdates(0), 0);
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select EMUSO from ESTACOES")), QStringLiteral("S"));
}

TEST_F(CachedDatasetTest, RefreshKeepsTheCurrentRowByItsKey)
{
    auto mine = synonyms(a);
    int moves = 0;
    // Counts only afterScroll events, so a refresh that keeps the same row must leave the count at
    // zero.
    mine->afterScroll.add([&](CachedDataset &) { ++moves; });
    mine->moveTo(2); // "Locao base"
    moves = 0;
    mine->refresh();
    EXPECT_EQ(mine->text(QStringLiteral("APELIDO")), QStringLiteral("Locao base"));

    // Another workstation adds a row ahead: after the save, the saved row is still the current one.
    mine->edit();
    mine->setValue(QStringLiteral("CODIGO"), QStringLiteral("000005"));
    mine->post();
    db.attachment().executeCommitted(
        QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Base anterior', '000001', 'VEI')"));
    ASSERT_EQ(mine->applyUpdates(0), 0);
    mine->refresh();
    EXPECT_EQ(mine->text(QStringLiteral("APELIDO")), QStringLiteral("Locao base"));
    EXPECT_EQ(mine->currentIndex(), 3);
    EXPECT_EQ(moves, 0);

    // Deleted elsewhere: the row now at its place (here the last) becomes current, and the move is heard.
    db.attachment().executeCommitted(QStringLiteral("delete from SINONIMO where APELIDO = 'Locao base'"));
    mine->refresh();
    EXPECT_EQ(mine->text(QStringLiteral("APELIDO")), QStringLiteral("Gel base"));
    EXPECT_EQ(moves, 1);

    // With nothing pending, apply sends nothing: not even a connection is needed.
    a.close();
    EXPECT_EQ(mine->applyUpdates(0), 0);
    EXPECT_FALSE(a.isOpen());
}

TEST_F(CachedDatasetTest, EveryRefreshShowsWhatAnotherWorkstationChangedInPlace)
{
    auto mine = synonyms(a);
    for (const char *group : {"XYZ", "VE", "VEI"}) {
        // The change is made through the other connection, and each refresh must show its new
        // GRUPO value, column 2 of the query. The rows around it keep their old values.
        executeDirect(b, QStringLiteral("update SINONIMO set GRUPO = ? where APELIDO = 'Gel base'"),
                      {QString::fromLatin1(group)});
        mine->refresh();
        EXPECT_EQ(valueToString(mine->valueAt(1, 2)), QString::fromLatin1(group));
        EXPECT_EQ(valueToString(mine->valueAt(0, 2)), QStringLiteral("VEI")) << "the rows around it as they were";
    }
}

TEST_F(CachedDatasetTest, NumbersAreKeptExactly)
{
    auto &att = db.attachment();
    att.executeCommitted(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000001', 'Gel', 'VEI')"));
    CachedDataset comp(QStringLiteral("Componentes"), &a,
                       QStringLiteral("select CODIGO, COMPONENTE, CUSTOUNITR, MULTIPLICADOR, QDEESTOQUE from COMPONEN "
                                      "where GRUPO = 'VEI' order by COMPONENTE"),
                       TableDeclaration(QStringLiteral("COMPONEN"), {QStringLiteral("CODIGO")}, {QStringLiteral("COMPONENTE")}), RowFinding::KeyOnly);
    comp.open();
    comp.edit();
    comp.setValue(QStringLiteral("CUSTOUNITR"), QStringLiteral("1234567,12345678"));
    comp.setValue(QStringLiteral("MULTIPLICADOR"), 2.5);
    comp.setValue(QStringLiteral("QDEESTOQUE"), QStringLiteral("0,1"));
    comp.post();
    ASSERT_EQ(comp.applyUpdates(0), 0);
    comp.refresh();
    EXPECT_EQ(valueToString(comp.value(QStringLiteral("CUSTOUNITR"))), QStringLiteral("1234567.12345678"));
    EXPECT_EQ(valueToString(comp.value(QStringLiteral("MULTIPLICADOR"))), QStringLiteral("2.50000000"));
    EXPECT_EQ(std::get<double>(comp.value(QStringLiteral("QDEESTOQUE"))), 0.1);
    comp.edit();
    EXPECT_THROW(comp.setValue(QStringLiteral("CUSTOUNITR"), QStringLiteral("abc")), ConvertError);
}
