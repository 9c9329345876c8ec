/*
 * Opens the declared datasets of the TDM and TDM2 data modules on a demo scratch database and
 * checks their save rules. A vehicle save reaches the server at post, and a refused save returns
 * to the screen and leaves the change log. Closing writes pending changes, and list deletes are
 * applied at once. The three related lists follow the current vehicle, and kept list selects see
 * new rows and are prepared again after the connection closes. The technical sheet blob is read on
 * demand and written only when changed. The fixture points both modules' connections at the
 * scratch database before each test.
 */
#include "core/data/TDM.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace cadv;
using test::scalar;

namespace {

class DeclarationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm.sqlcon1.setDatabase(db.path());
        dm2.SQLConnection1.setDatabase(db.path());
    }
    // db is declared before dm and dm2, so it is built first and destroyed last, and the modules
    // never outlive the database they point to.
    test::ScratchDatabase db{DemoData::Demo};
    TDM dm;
    TDM2 dm2;
};

} // namespace

TEST_F(DeclarationsTest, EveryDeclaredQueryRunsAgainstTheSchema)
{
    // Each declared dataset is opened and closed on its own, so a query that does not match the
    // schema names its dataset in the failure.
    for (CachedDataset *ds : {&dm.Componentes, &dm.Incompat, &dm.ItensAss, &dm.Sinonimos, &dm.SinoNome, &dm.Unidades,
                              &dm.CorCap, &dm.Usuarios, &dm.Estacoes, &dm2.Forneced, &dm2.Fabric, &dm2.CotDolar,
                              &dm2.Listas, &dm2.DCB}) {
        EXPECT_NO_THROW(ds->open()) << ds->name().toStdString();
        ds->close();
    }
    dm.Componentes.open();
    // The vehicles have 63 columns, are ordered by description and are written back to COMPONEN.
    EXPECT_EQ(dm.Componentes.columns().size(), 63u);
    EXPECT_EQ(dm.Componentes.orderColumns(), QStringList{"COMPONENTE"});
    EXPECT_EQ(dm.Componentes.tableName(), QStringLiteral("COMPONEN"));
}

TEST_F(DeclarationsTest, AVehicleSaveReachesTheServerAtOnce)
{
    int posted = 0;
    // addFirst puts this listener ahead of those the module registered, among them the rule that
    // sends a vehicle's save.
    dm.Componentes.afterPost.addFirst(nullptr, [&](CachedDataset &d) {
        ++posted;
        EXPECT_EQ(d.pendingChanges(), 1) << "a listener put first sees the row before the save rule sends it";
    });
    auto &v = dm.Componentes;
    v.open();
    ASSERT_TRUE(v.locate(QStringLiteral("COMPONENTE"), QStringLiteral("Gel de natrosol")));
    const QString code = v.text(QStringLiteral("CODIGO"));
    v.edit();
    v.setValue(QStringLiteral("ESTOQUECRITICO"), 12.5);
    // After post the change log is empty and the server holds 12.5, so the save was applied inside
    // post.
    v.post();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(v.pendingChanges(), 0);
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select ESTOQUECRITICO from COMPONEN where CODIGO = ?"), {code}),
              QStringLiteral("12.5"));
    EXPECT_EQ(v.text(QStringLiteral("CODIGO")), code) << "the saved row stays current";

    // A save the server refuses comes back on screen, out of the change log;
    // without a rule to tell it, the refusal goes on to the action.
    const int rows = v.recordCount();
    // A second row with the same code makes the server refuse the insert as a duplicate key.
    v.insert();
    v.setValue(QStringLiteral("CODIGO"), code);
    v.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("Duplicado"));
    try {
        v.post();
        FAIL() << "a duplicate code was saved";
    } catch (const SaveRefused &e) {
        EXPECT_EQ(e.kind(), SaveRefused::Kind::Insert);
        EXPECT_EQ(e.fault(), fb::ServerFault::DuplicateKey);
        EXPECT_FALSE(e.message().contains(QStringLiteral("Must apply")));
    }
    // The refused row is still being inserted with the typed values, yet it is no longer in the
    // change log.
    EXPECT_EQ(v.state(), DatasetState::Insert);
    EXPECT_EQ(v.text(QStringLiteral("COMPONENTE")), QStringLiteral("Duplicado"));
    EXPECT_EQ(v.pendingChanges(), 0);
    // cancel drops the refused row, bringing the count back to what it was before the insert.
    v.cancel();
    EXPECT_EQ(v.recordCount(), rows);

    // It does not ride along with the next save.
    ASSERT_TRUE(v.locate(QStringLiteral("CODIGO"), code));
    // This save succeeds and no Duplicado row exists, so nothing of the refused insert was sent
    // along with it.
    v.edit();
    v.setValue(QStringLiteral("ESTOQUECRITICO"), 3);
    EXPECT_NO_THROW(v.post());
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select ESTOQUECRITICO from COMPONEN where CODIGO = ?"), {code}),
              QStringLiteral("3"));
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select count(*) from COMPONEN where COMPONENTE = 'Duplicado'")),
              QStringLiteral("0"));
    EXPECT_NO_THROW(v.close());
}

TEST_F(DeclarationsTest, ClosingTheVehiclesStoresAPendingChange)
{
    auto &v = dm.Componentes;
    v.open();
    const QString code = v.text(QStringLiteral("CODIGO"));
    SavePolicy posted = dm.Componentes.savePolicy(); // a change posted but not yet applied
    // OnDemand keeps a posted change in the log instead of sending it at once.
    posted.when = SavePolicy::When::OnDemand;
    dm.Componentes.setSavePolicy(posted);
    v.edit();
    v.setValue(QStringLiteral("LOTE"), QStringLiteral("L-2026"));
    v.post();
    // close writes the pending LOTE change to the server.
    v.close();
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select LOTE from COMPONEN where CODIGO = ?"), {code}),
              QStringLiteral("L-2026"));
}

TEST_F(DeclarationsTest, ListDeletesAreAppliedWithoutRefresh)
{
    auto &s = dm.Sinonimos;
    s.open();
    const int rows = s.recordCount();
    // remove deletes the current row on the server at once, with no refresh of the list.
    s.remove();
    EXPECT_EQ(s.recordCount(), rows - 1);
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select count(*) from SINONIMO")), QString::number(rows - 1));

    // A delete the server refuses brings the row back instead of staying queued.
    const QString alias = s.text(QStringLiteral("APELIDO"));
    // alias belongs to the row now current; deleting it directly leaves the dataset's next delete
    // with no row to touch.
    db.attachment().executeCommitted(QStringLiteral("delete from SINONIMO where APELIDO = ?"), {alias});
    try {
        s.remove();
        FAIL() << "a delete that touched no row was taken as done";
    } catch (const SaveRefused &e) {
        EXPECT_EQ(e.kind(), SaveRefused::Kind::Delete);
        EXPECT_EQ(e.fault(), fb::ServerFault::ChangedElsewhere);
    }
    // The refused delete is out of the log, and the row is back and still current.
    EXPECT_EQ(s.pendingChanges(), 0);
    EXPECT_EQ(s.recordCount(), rows - 1);
    EXPECT_EQ(s.text(QStringLiteral("APELIDO")), alias);
}

TEST_F(DeclarationsTest, TheRelatedListsFollowTheCurrentVehicle)
{
    QStringList reopened;
    // Each list records its name every time it opens.
    for (CachedDataset *list : {&dm.Incompat, &dm.ItensAss, &dm.Sinonimos})
        list->afterOpen.add([&](CachedDataset &d) { reopened << d.name(); });
    // A panel listening to the vehicles' moves takes nothing from the lists.
    int panelMoves = 0;
    dm.Componentes.afterScroll.add([&](CachedDataset &) { ++panelMoves; });

    auto &v = dm.Componentes;
    v.open();
    // Opening the vehicles opens the three lists once each, in this order, and the vehicles' own
    // afterScroll fires once.
    EXPECT_EQ(reopened, (QStringList{"Incompat", "ItensAss", "Sinonimos"}));
    EXPECT_EQ(panelMoves, 1);
    // Each list selects by the vehicle's code, passed as a parameter cast to varchar(20).
    EXPECT_EQ(dm.Incompat.sql(),
              QStringLiteral("select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT where CODIGO = cast(? as varchar(20))"));
    EXPECT_EQ(dm.ItensAss.sql(), QStringLiteral("select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, "
                                                "CODIGODOITEMASS from ITENSASS where CODIGOCOMP = cast(? as varchar(20))"));
    EXPECT_EQ(dm.Sinonimos.sql(),
              QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO where CODIGO = cast(? as varchar(20))"));

    // Every vehicle's lists hold its own rows, and as many as the server has.
    for (v.first(); !v.eof(); v.next()) {
        const QString code = v.text(QStringLiteral("CODIGO"));
        // Each tuple names a list, its table and the column that holds the vehicle's code, which
        // together build the count query below.
        for (const auto &[list, table, column] :
             {std::tuple{&dm.Incompat, "INCOMPAT", "CODIGO"}, std::tuple{&dm.ItensAss, "ITENSASS", "CODIGOCOMP"},
              std::tuple{&dm.Sinonimos, "SINONIMO", "CODIGO"}}) {
            // Each move sets the list's single parameter to the current code and reads its rows
            // again, and the count must match the server's for that code.
            EXPECT_EQ(list->params(), std::vector<Value>{Value(code)});
            EXPECT_EQ(QString::number(list->recordCount()),
                      scalar(db.attachment(), QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, column),
                             {code}))
                << table << " of " << code.toStdString();
        }
    }
}

TEST_F(DeclarationsTest, KeptListSelectsSeeLaterRowsAndArePreparedAgainOnANewAttachment)
{
    auto &v = dm.Componentes;
    v.open();
    v.first();
    const QString code = v.text(QStringLiteral("CODIGO"));
    const int synonyms = dm.Sinonimos.recordCount();

    // Another workstation adds a synonym after the list's select was prepared.
    db.attachment().executeCommitted(
        QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('XAROPE DA OUTRA ESTACAO', ?, 'VEI')"), {code});
    // Moving away and back makes the synonyms list read again for the first vehicle, and the new
    // row shows, so the kept select is run afresh.
    v.next();
    v.first();
    EXPECT_EQ(dm.Sinonimos.recordCount(), synonyms + 1);

    // Closing the connection forces the next read to prepare the select again on a new attachment,
    // with the same parameter.
    dm.sqlcon1.close();
    v.next();
    v.first();
    EXPECT_EQ(dm.Sinonimos.recordCount(), synonyms + 1);
    EXPECT_EQ(dm.Sinonimos.params(), std::vector<Value>{Value(code)});
}

TEST_F(DeclarationsTest, AVehiclesSheetIsReadWhenAskedForAndWrittenOnlyWhenChanged)
{
    auto &v = dm.Componentes;
    auto &att = db.attachment();
    const QString sheetOf = QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = ?");
    // withSheet and other are the first two vehicles, by code, that have a sheet.
    const QString withSheet = scalar(att, QStringLiteral("select first 1 CODIGO from COMPONEN where GRUPO = 'VEI' "
                                                         "and FICHATECNICA is not null order by CODIGO"));
    const QString other = scalar(att, QStringLiteral("select first 1 CODIGO from COMPONEN where GRUPO = 'VEI' "
                                                     "and FICHATECNICA is not null and CODIGO > ? order by CODIGO"),
                                 {withSheet});
    // The test stops here if fewer than two such vehicles exist.
    ASSERT_FALSE(other.isEmpty());
    const auto store = [&](const QString &code, const QString &sheet) {
        att.executeCommitted(QStringLiteral("update COMPONEN set FICHATECNICA = ? where CODIGO = ?"), {sheet, code});
    };

    v.open();
    // Changed on the server after the open: what the panel gets is the new
    // text, so the open did not read it; once read, it is kept.
    store(withSheet, QStringLiteral("Lida depois da abertura."));
    ASSERT_TRUE(v.locate(QStringLiteral("CODIGO"), withSheet));
    EXPECT_EQ(v.text(QStringLiteral("FICHATECNICA")), QStringLiteral("Lida depois da abertura."));
    // Once read, the text is kept by the dataset, and a later change on the server is not seen.
    store(withSheet, QStringLiteral("Gravada por outra estação."));
    EXPECT_EQ(v.text(QStringLiteral("FICHATECNICA")), QStringLiteral("Lida depois da abertura."));

    // A save of another column leaves the sheet as the server holds it.
    v.edit();
    v.setValue(QStringLiteral("ESTOQUECRITICO"), 3.0);
    // Posting a change to ESTOQUECRITICO does not write the unchanged sheet back, so the other
    // station's text survives.
    v.post();
    EXPECT_EQ(scalar(att, sheetOf, {withSheet}), QStringLiteral("Gravada por outra estação."));

    // A sheet typed is written; one cleared without ever being shown too.
    ASSERT_TRUE(v.locate(QStringLiteral("CODIGO"), withSheet));
    v.edit();
    v.setValue(QStringLiteral("FICHATECNICA"), QStringLiteral("Escrita aqui."));
    v.post();
    EXPECT_EQ(scalar(att, sheetOf, {withSheet}), QStringLiteral("Escrita aqui."));
    ASSERT_TRUE(v.locate(QStringLiteral("CODIGO"), other));
    v.edit();
    // Value() clears the sheet of a row whose sheet was never read; the server may then hold NULL
    // or an empty text.
    v.setValue(QStringLiteral("FICHATECNICA"), Value());
    v.post();
    EXPECT_EQ(scalar(att, QStringLiteral("select count(*) from COMPONEN where CODIGO = ? and "
                                         "(FICHATECNICA is null or char_length(FICHATECNICA) = 0)"),
                     {other}),
              QStringLiteral("1"));
    EXPECT_EQ(v.text(QStringLiteral("CODIGO")), other);
    EXPECT_TRUE(v.text(QStringLiteral("FICHATECNICA")).isEmpty());

    // A new code not yet stored: the sheet is found under the stored one.
    SavePolicy onDemand = v.savePolicy();
    // With OnDemand the new code stays only in the log, so the server row keeps its old code.
    onDemand.when = SavePolicy::When::OnDemand;
    v.setSavePolicy(onDemand);
    // The reopened rows come from a new read.
    v.close();
    v.open();
    ASSERT_TRUE(v.locate(QStringLiteral("CODIGO"), withSheet));
    v.edit();
    v.setValue(QStringLiteral("CODIGO"), QStringLiteral("999999"));
    v.post();
    // The sheet is fetched under the code the server holds, withSheet, not under the unsaved
    // 999999.
    EXPECT_EQ(v.text(QStringLiteral("FICHATECNICA")), QStringLiteral("Escrita aqui."));
}
