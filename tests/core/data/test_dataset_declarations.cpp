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
    test::ScratchDatabase db{DemoData::Demo};
    TDM dm;
    TDM2 dm2;
};

} // namespace

TEST_F(DeclarationsTest, EveryDeclaredQueryRunsAgainstTheSchema)
{
    for (CachedDataset *ds : {&dm.Componentes, &dm.Incompat, &dm.ItensAss, &dm.Sinonimos, &dm.SinoNome, &dm.Unidades,
                              &dm.CorCap, &dm.Usuarios, &dm.Estacoes, &dm2.Forneced, &dm2.Fabric, &dm2.CotDolar,
                              &dm2.Listas, &dm2.DCB}) {
        EXPECT_NO_THROW(ds->open()) << ds->name().toStdString();
        ds->close();
    }
    dm.Componentes.open();
    EXPECT_EQ(dm.Componentes.columns().size(), 63u);
    EXPECT_EQ(dm.Componentes.orderColumns(), QStringList{"COMPONENTE"});
    EXPECT_EQ(dm.Componentes.tableName(), QStringLiteral("COMPONEN"));
}

TEST_F(DeclarationsTest, AVehicleSaveReachesTheServerAtOnce)
{
    int posted = 0;
    dm.onVehiclePosted = [&] { ++posted; };
    auto &v = dm.Componentes;
    v.open();
    ASSERT_TRUE(v.locate(QStringLiteral("COMPONENTE"), QStringLiteral("Gel de natrosol")));
    const QString code = v.text(QStringLiteral("CODIGO"));
    v.edit();
    v.setValue(QStringLiteral("ESTOQUECRITICO"), 12.5);
    v.post();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(v.pendingChanges(), 0);
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select ESTOQUECRITICO from COMPONEN where CODIGO = ?"), {code}),
              QStringLiteral("12.5"));
    EXPECT_EQ(v.text(QStringLiteral("CODIGO")), code) << "the saved row stays current";

    // A save the server refuses comes back on screen, out of the change log;
    // without a rule to tell it, the refusal goes on to the action.
    const int rows = v.recordCount();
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
    EXPECT_EQ(v.state(), DatasetState::Insert);
    EXPECT_EQ(v.text(QStringLiteral("COMPONENTE")), QStringLiteral("Duplicado"));
    EXPECT_EQ(v.pendingChanges(), 0);
    v.cancel();
    EXPECT_EQ(v.recordCount(), rows);

    // It does not ride along with the next save.
    ASSERT_TRUE(v.locate(QStringLiteral("CODIGO"), code));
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
    dm.Componentes.afterPost = nullptr; // a change posted but not yet applied
    v.edit();
    v.setValue(QStringLiteral("LOTE"), QStringLiteral("L-2026"));
    v.post();
    v.close();
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select LOTE from COMPONEN where CODIGO = ?"), {code}),
              QStringLiteral("L-2026"));
}

TEST_F(DeclarationsTest, ListDeletesAreAppliedWithoutRefresh)
{
    auto &s = dm.Sinonimos;
    s.open();
    const int rows = s.recordCount();
    s.remove();
    EXPECT_EQ(s.recordCount(), rows - 1);
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select count(*) from SINONIMO")), QString::number(rows - 1));

    // A delete the server refuses brings the row back instead of staying queued.
    const QString alias = s.text(QStringLiteral("APELIDO"));
    db.attachment().executeCommitted(QStringLiteral("delete from SINONIMO where APELIDO = ?"), {alias});
    try {
        s.remove();
        FAIL() << "a delete that touched no row was taken as done";
    } catch (const SaveRefused &e) {
        EXPECT_EQ(e.kind(), SaveRefused::Kind::Delete);
        EXPECT_EQ(e.fault(), fb::ServerFault::ChangedElsewhere);
    }
    EXPECT_EQ(s.pendingChanges(), 0);
    EXPECT_EQ(s.recordCount(), rows - 1);
    EXPECT_EQ(s.text(QStringLiteral("APELIDO")), alias);
}
