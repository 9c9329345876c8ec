#include "core/rules/VehicleRules.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace cadv;
using test::scalar;

namespace {

// Stands in for the window: remembers what the rules asked of it.
class RecordingScreen : public VehicleScreen {
public:
    void mainButtonLock() override { calls << "mainButtonLock"; }
    void mainButtonUnlock() override { calls << "mainButtonUnlock"; }
    void recordFieldLock() override { calls << "recordFieldLock"; }
    void recordFieldUnlock() override { calls << "recordFieldUnlock"; }
    bool recordPanelVisible() const override { return true; }
    void prepareDescriptionForInsert() override { calls << "descriptionForInsert"; }
    void prepareDescriptionForEdit() override { calls << "descriptionForEdit"; }
    void focusDescription() override { calls << "focusDescription"; }
    void showMessage(const QString &text) override { messages << text; }
    QStringList calls;
    QStringList messages;
};

class VehicleRulesTest : public ::testing::Test {
protected:
    explicit VehicleRulesTest(DemoData demo = DemoData::Demo) : db(demo)
    {
        dm.sqlcon1.setDatabase(db.path());
    }
    void exec(const QString &sql, const std::vector<Value> &params = {})
    {
        db.attachment().executeCommitted(sql, params);
    }
    test::ScratchDatabase db;
    TDM dm;
    RecordingScreen screen;
    VehicleRules rules{dm, &screen};
};

class EmptyVehicleRulesTest : public VehicleRulesTest {
protected:
    EmptyVehicleRulesTest() : VehicleRulesTest(DemoData::None) {}
};

} // namespace

TEST_F(EmptyVehicleRulesTest, NextCodeComparesCodesAsTextOverTheWholeTable)
{
    const struct {
        std::vector<const char *> codes;
        const char *next;
    } cases[] = {
        {{}, "000001"},
        {{"000152"}, "000153"},
        {{"000150", "99"}, "000100"},
        {{"999999"}, "1000000"},
        {{"000010", "ABC"}, "000001"},
    };
    for (const auto &c : cases) {
        exec(QStringLiteral("delete from COMPONEN"));
        int n = 0;
        for (const char *code : c.codes)
            exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, ?, 'MP')"),
                 {QString::fromLatin1(code), QStringLiteral("Materia %1").arg(++n)});
        EXPECT_EQ(formatComponentCode(rules.nextComponentCode()), QString::fromLatin1(c.next));
    }

    // On an empty vehicle table an edit starts a new vehicle, with its defaults.
    exec(QStringLiteral("delete from COMPONEN"));
    dm.Componentes.open();
    dm.Componentes.edit();
    EXPECT_EQ(dm.Componentes.state(), DatasetState::Insert);
    EXPECT_EQ(dm.Componentes.text(QStringLiteral("CODIGO")), QStringLiteral("000001"));
}

TEST_F(VehicleRulesTest, ANewVehicleGetsTheNextCodeAndTheDefaults)
{
    auto &v = dm.Componentes;
    v.open();
    screen.calls.clear();
    v.insert();
    EXPECT_EQ(screen.calls, (QStringList{"mainButtonLock", "recordFieldUnlock", "descriptionForInsert",
                                         "focusDescription"}));
    const struct {
        const char *column;
        const char *value;
    } defaults[] = {{"CODIGO", "000153"}, {"GRUPO", "VEI"},       {"UNID", "g"},           {"UNID_VENDA", "mg"},
                    {"DIVISORUNID", "1.00000000"}, {"USAR_FORMPRECO", "S"}, {"FATORCORRECAO", "1.00000000"},
                    {"FATORDILUICAO", "1.00000000"}, {"DENSIDADE", "1.00000000"}, {"GRUPOF", "N"},
                    {"USOCONTINUO", "N"}, {"USAEXCIPIENTE", "S"}, {"CONTROLADA", "Não"}, {"COMPONENTE", ""},
                    {"CUSTOUNITR", ""}};
    for (const auto &d : defaults)
        EXPECT_EQ(v.text(QString::fromLatin1(d.column)), QString::fromUtf8(d.value)) << d.column;
    EXPECT_EQ(dm.Sinonimos.recordCount(), 0) << "the lists follow the new code";

    // Typed in mixed case with accents, stored normalized, and it stays current.
    v.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("GEL DE ÁCIDO Hialurônico"));
    screen.calls.clear();
    v.post();
    EXPECT_EQ(screen.calls, (QStringList{"recordFieldLock", "mainButtonUnlock"}));
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = '000153'")),
              QStringLiteral("Gel de acido hialuronico"));
    EXPECT_EQ(v.text(QStringLiteral("CODIGO")), QStringLiteral("000153"));
}

TEST_F(VehicleRulesTest, ABlankDescriptionDropsTheNewRow)
{
    auto &v = dm.Componentes;
    v.open();
    v.moveTo(3);
    const QString before = v.text(QStringLiteral("CODIGO"));
    const int rows = v.recordCount();
    v.insert();
    v.post();
    EXPECT_EQ(screen.messages, QStringList{VehicleRules::BlankMessage});
    EXPECT_EQ(v.state(), DatasetState::Browse);
    EXPECT_EQ(v.recordCount(), rows);
    EXPECT_EQ(v.text(QStringLiteral("CODIGO")), before);
    EXPECT_EQ(v.pendingChanges(), 0);
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select count(*) from COMPONEN where CODIGO = '000153'")),
              QStringLiteral("0"));
}

TEST_F(VehicleRulesTest, RelatedListsFollowTheCurrentVehicle)
{
    auto &v = dm.Componentes;
    v.open();
    for (int i = 0; i < v.recordCount(); ++i) {
        v.moveTo(i);
        const QString code = v.text(QStringLiteral("CODIGO"));
        EXPECT_EQ(QString::number(dm.Sinonimos.recordCount()),
                  scalar(db.attachment(), QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {code}));
        EXPECT_EQ(QString::number(dm.ItensAss.recordCount()),
                  scalar(db.attachment(), QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {code}));
    }
}

TEST_F(VehicleRulesTest, DeletingAVehicleTakesItsListsAlongOrLeavesThemAll)
{
    const QString lists = QStringLiteral(
        "select (select count(*) from SINONIMO where CODIGO = ?) + (select count(*) from INCOMPAT where CODIGO = ?) "
        "+ (select count(*) from ITENSASS where CODIGOCOMP = ?) from RDB$DATABASE");
    auto &v = dm.Componentes;
    v.open();
    // Two vehicles that own rows in the lists.
    QStringList owners;
    for (int i = 0; i < v.recordCount() && owners.size() < 2; ++i) {
        v.moveTo(i);
        if (dm.Incompat.recordCount() + dm.ItensAss.recordCount() + dm.Sinonimos.recordCount() > 1)
            owners << v.text(QStringLiteral("CODIGO"));
    }
    ASSERT_EQ(owners.size(), 2);

    // Refused: another workstation deleted the vehicle already, so its delete touches no row.
    v.locate(QStringLiteral("CODIGO"), owners[0]);
    exec(QStringLiteral("delete from COMPONEN where CODIGO = ?"), {owners[0]});
    EXPECT_THROW(v.remove(), DatasetError); // the refresh after the refused apply
    EXPECT_NE(scalar(db.attachment(), lists, {owners[0], owners[0], owners[0]}), QStringLiteral("0"));

    TDM dm2;
    dm2.sqlcon1.setDatabase(db.path());
    VehicleRules rules2(dm2, nullptr);
    dm2.Componentes.open();
    ASSERT_TRUE(dm2.Componentes.locate(QStringLiteral("CODIGO"), owners[1]));
    dm2.Componentes.remove();
    EXPECT_EQ(scalar(db.attachment(), lists, {owners[1], owners[1], owners[1]}), QStringLiteral("0"));
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select count(*) from COMPONEN where CODIGO = ?"), {owners[1]}),
              QStringLiteral("0"));
}
