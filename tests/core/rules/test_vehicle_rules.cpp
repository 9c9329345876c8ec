/*
 * Checks VehicleRules wired to a TDM's Componentes dataset over a scratch database, with a
 * RecordingScreen logging every window call and message the rules make. Each fixture builds its
 * own ScratchDatabase, with demo rows or none, and points the TDM connection at it. By declaration
 * order the rules are built only after dm and screen exist. Tests drive the dataset through open,
 * insert, edit, post, remove and moving between rows, then check the dataset state, the screen log
 * and the stored rows read back through the scratch database's own attachment. A Workstation, or a
 * second TDM, plays another client on the same file so that deletes and code clashes from
 * elsewhere can be staged.
 */
#include "core/data/TDM.h"
#include "core/rules/VehicleRules.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace cadv;
using test::scalar;

namespace {

// Stands in for the window: remembers what the rules asked of it.
class RecordingScreen : public VehicleScreen {
public:
    // Each override appends a fixed tag to calls, so a test can compare the exact order of lock,
    // unlock, prepare and focus steps a rule makes.
    void mainButtonLock() override { calls << "mainButtonLock"; }
    void mainButtonUnlock() override { calls << "mainButtonUnlock"; }
    void recordFieldLock() override { calls << "recordFieldLock"; }
    void recordFieldUnlock() override { calls << "recordFieldUnlock"; }
    // Answers true every time, so any rule that asks sees the record panel as shown.
    bool recordPanelVisible() const override { return true; }
    void prepareDescriptionForInsert() override { calls << "descriptionForInsert"; }
    void prepareDescriptionForEdit() override { calls << "descriptionForEdit"; }
    void focusDescription() override { calls << "focusDescription"; }
    // Messages go to their own list, apart from calls, so tests can count what the user was told
    // without sorting out the lock and unlock tags.
    void showMessage(const QString &text) override { messages << text; }
    QStringList calls;
    QStringList messages;
};

class VehicleRulesTest : public ::testing::Test {
protected:
    // Demo data by default; EmptyVehicleRulesTest passes DemoData::None. The body runs after db is
    // built because db is declared first, so db.path() is ready.
    explicit VehicleRulesTest(DemoData demo = DemoData::Demo) : db(demo)
    {
        dm.sqlcon1.setDatabase(db.path());
    }
    void exec(const QString &sql, const std::vector<Value> &params = {})
    {
        // Writes through the scratch database's own attachment and commits, apart from dm's
        // connection, so to the rules the change looks like one made by another client.
        db.attachment().executeCommitted(sql, params);
    }
    test::ScratchDatabase db;
    TDM dm;
    RecordingScreen screen;
    // Declared last so that dm and screen already exist when the rules take references to them.
    VehicleRules rules{dm.Componentes, dm.SQLQuery1, &screen};
};

class EmptyVehicleRulesTest : public VehicleRulesTest {
protected:
    EmptyVehicleRulesTest() : VehicleRulesTest(DemoData::None) {}
};

} // namespace

TEST_F(EmptyVehicleRulesTest, NextCodeIsTheGreatestNumericCodePlusOne)
{
    // Worked cases: {"000150","99"} gives greatest 150, so "000151"; {"99","A1"} skips A1 and
    // gives 99+1 = 100, padded to "000100"; "999999" grows to seven digits; "ABC", "12 3" and "9A"
    // are not counted as numbers; an empty table starts at 1.
    const struct {
        std::vector<const char *> codes;
        const char *next;
    } cases[] = {
        {{}, "000001"},
        {{"000152"}, "000153"},
        {{"000150", "99"}, "000151"},
        {{"99", "A1"}, "000100"},
        {{"999999"}, "1000000"},
        {{"000010", "ABC", "12 3", "9A"}, "000011"},
    };
    for (const auto &c : cases) {
        // Each case empties the table first so rows from an earlier case never raise the next
        // code.
        exec(QStringLiteral("delete from COMPONEN"));
        int n = 0;
        // Descriptions are numbered "Materia 1", "Materia 2"… so each inserted row gets a distinct
        // description.
        for (const char *code : c.codes)
            exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, ?, 'MP')"),
                 {QString::fromLatin1(code), QStringLiteral("Materia %1").arg(++n)});
        // nextComponentCode gives a number and formatComponentCode pads it to six digits, so both
        // are checked together.
        EXPECT_EQ(formatComponentCode(rules.nextComponentCode()), QString::fromLatin1(c.next));
    }

    // On an empty vehicle table an edit starts a new vehicle, with its defaults.
    exec(QStringLiteral("delete from COMPONEN"));
    // With no rows to edit, edit() must fall into Insert and fill the first code, 000001, rather
    // than edit nothing.
    dm.Componentes.open();
    dm.Componentes.edit();
    EXPECT_EQ(dm.Componentes.state(), DatasetState::Insert);
    EXPECT_EQ(dm.Componentes.text(QStringLiteral("CODIGO")), QStringLiteral("000001"));
}

// The expected 000153 implies the demo data's greatest numeric code is 152.
TEST_F(VehicleRulesTest, ANewVehicleGetsTheNextCodeAndTheDefaults)
{
    auto &v = dm.Componentes;
    v.open();
    // Cleared so only the calls made by insert() itself are compared.
    screen.calls.clear();
    v.insert();
    EXPECT_EQ(screen.calls, (QStringList{"mainButtonLock", "recordFieldUnlock", "descriptionForInsert",
                                         "focusDescription"}));
    // COMPONENTE and CUSTOUNITR start blank; the other columns carry the listed defaults.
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
    // The synonyms dataset now follows code 000153, which owns no rows.
    EXPECT_EQ(dm.Sinonimos.recordCount(), 0) << "the lists follow the new code";

    // Typed in mixed case with accents, stored normalized, and it stays current.
    v.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("GEL DE ÁCIDO Hialurônico"));
    screen.calls.clear();
    // Saving locks the record fields before it unlocks the main buttons, the reverse of what
    // insert did.
    v.post();
    EXPECT_EQ(screen.calls, (QStringList{"recordFieldLock", "mainButtonUnlock"}));
    // Stored with accents stripped and only the first letter upper case: "GEL DE ÁCIDO
    // Hialurônico" becomes "Gel de acido hialuronico".
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = '000153'")),
              QStringLiteral("Gel de acido hialuronico"));
    EXPECT_EQ(v.text(QStringLiteral("CODIGO")), QStringLiteral("000153"));
}

// Posting a new row with no description shows BlankMessage and drops the row, putting the cursor
// back on the row it left, with nothing cached and nothing stored under 000153.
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

// The required columns are set before open. Clearing UNID makes post throw RequiredValueMissing,
// yet the user sees one Portuguese message naming the vehicle, its code and the field, with no
// English "must have" text, and the row stays in Edit so it can be corrected.
TEST_F(VehicleRulesTest, AnEmptyRequiredValueIsToldInPortugueseAndTheEditKept)
{
    auto &v = dm.Componentes;
    v.setRequiredColumns({QStringLiteral("CODIGO"), QStringLiteral("UNID")});
    v.open();
    v.edit();
    v.setValue(QStringLiteral("UNID"), QString());
    EXPECT_THROW(v.post(), RequiredValueMissing);
    ASSERT_EQ(screen.messages.size(), 1);
    EXPECT_TRUE(screen.messages[0].startsWith(
        QStringLiteral("Não foi possível gravar o veículo \"%1\" (código %2): o campo UNID precisa ser preenchido.")
            .arg(v.text(QStringLiteral("COMPONENTE")), v.text(QStringLiteral("CODIGO")))))
        << screen.messages[0].toStdString();
    EXPECT_FALSE(screen.messages[0].contains(QStringLiteral("must have")));
    EXPECT_EQ(v.state(), DatasetState::Edit);
}

// For each vehicle, the synonym list is matched on SINONIMO.CODIGO and the associated-items list
// on ITENSASS.CODIGOCOMP, and each list's count must equal the database count.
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

// Another client adds a row while this one is current. After a save, the cursor and the synonym
// query parameter must both still point at the code that was edited.
TEST_F(VehicleRulesTest, ASavedVehicleStaysCurrentWhenAnotherWorkstationAddsOneAhead)
{
    auto &v = dm.Componentes;
    v.open();
    v.moveTo(3);
    const QString code = v.text(QStringLiteral("CODIGO"));
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('900001', 'AAA primeiro', 'VEI')"));
    v.edit();
    v.setValue(QStringLiteral("LOTE"), QStringLiteral("L-1"));
    v.post();
    EXPECT_EQ(v.text(QStringLiteral("CODIGO")), code);
    EXPECT_EQ(dm.Sinonimos.params(), std::vector<Value>{Value(code)});
}

// Firebird's one-row RDB$DATABASE lets one select add the three list counts for a code given three
// times.
TEST_F(VehicleRulesTest, DeletingAVehicleTakesItsListsAlongOrLeavesThemAll)
{
    const QString lists = QStringLiteral(
        "select (select count(*) from SINONIMO where CODIGO = ?) + (select count(*) from INCOMPAT where CODIGO = ?) "
        "+ (select count(*) from ITENSASS where CODIGOCOMP = ?) from RDB$DATABASE");
    auto &v = dm.Componentes;
    v.open();
    // Two vehicles that own rows in the lists.
    QStringList owners;
    // Takes the first two vehicles whose lists together hold more than one row.
    for (int i = 0; i < v.recordCount() && owners.size() < 2; ++i) {
        v.moveTo(i);
        if (dm.Incompat.recordCount() + dm.ItensAss.recordCount() + dm.Sinonimos.recordCount() > 1)
            owners << v.text(QStringLiteral("CODIGO"));
    }
    ASSERT_EQ(owners.size(), 2);

    // Refused: another workstation deleted the vehicle already, so its delete
    // touches no row; the vehicle comes back and its lists stay.
    v.locate(QStringLiteral("CODIGO"), owners[0]);
    const QString name = v.text(QStringLiteral("COMPONENTE"));
    // The row is deleted behind dm's back, so the delete that remove() sends touches no row.
    exec(QStringLiteral("delete from COMPONEN where CODIGO = ?"), {owners[0]});
    // The refused delete leaves nothing cached or queued, shows the vehicle again with its code,
    // and keeps its list rows in the database.
    v.remove();
    ASSERT_EQ(screen.messages.size(), 1);
    EXPECT_TRUE(screen.messages[0].startsWith(QStringLiteral("Não foi possível excluir o veículo \"%1\" (código %2)")
                                                  .arg(name, owners[0])))
        << screen.messages[0].toStdString();
    EXPECT_EQ(v.text(QStringLiteral("CODIGO")), owners[0]);
    EXPECT_EQ(v.pendingChanges(), 0);
    EXPECT_EQ(v.queuedStatements(), 0);
    EXPECT_NE(scalar(db.attachment(), lists, {owners[0], owners[0], owners[0]}), QStringLiteral("0"));

    // A second TDM with rules but no screen (nullptr) deletes the other owner; its lists and its
    // COMPONEN row must all be gone.
    TDM dm2;
    dm2.sqlcon1.setDatabase(db.path());
    VehicleRules rules2(dm2.Componentes, dm2.SQLQuery1, nullptr);
    dm2.Componentes.open();
    ASSERT_TRUE(dm2.Componentes.locate(QStringLiteral("CODIGO"), owners[1]));
    dm2.Componentes.remove();
    EXPECT_EQ(scalar(db.attachment(), lists, {owners[1], owners[1], owners[1]}), QStringLiteral("0"));
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select count(*) from COMPONEN where CODIGO = ?"), {owners[1]}),
              QStringLiteral("0"));
}

namespace {

// A second workstation on the same database.
struct Workstation {
    // Its own TDM on the same file; rules is declared after dm and screen, so both exist when it
    // is built.
    explicit Workstation(const QString &path) { dm.sqlcon1.setDatabase(path); }
    TDM dm;
    RecordingScreen screen;
    VehicleRules rules{dm.Componentes, dm.SQLQuery1, &screen};
};

} // namespace

// The other workstation deletes the row first and is told nothing. This side's update then finds
// no row and must report it in Portuguese under the new description, not as the engine's "Record
// not found". It keeps the typed value in Edit, relocks the main buttons and unlocks the fields,
// and leaves nothing pending to fail later.
TEST_F(VehicleRulesTest, AnUpdateOfAVehicleDeletedElsewhereIsToldAndKeptOnScreen)
{
    auto &v = dm.Componentes;
    v.open();
    v.moveTo(2);
    const QString code = v.text(QStringLiteral("CODIGO"));
    Workstation other(db.path());
    other.dm.Componentes.open();
    ASSERT_TRUE(other.dm.Componentes.locate(QStringLiteral("CODIGO"), code));
    other.dm.Componentes.remove();
    ASSERT_TRUE(other.screen.messages.isEmpty());

    v.edit();
    v.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("Gel refeito"));
    screen.calls.clear();
    v.post();
    ASSERT_EQ(screen.messages.size(), 1);
    const QString message = screen.messages[0];
    EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível gravar o veículo \"Gel refeito\" (código %1): "
                                                  "o cadastro foi excluído")
                                       .arg(code)))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Record not found")));
    EXPECT_EQ(v.state(), DatasetState::Edit);
    EXPECT_EQ(v.text(QStringLiteral("COMPONENTE")), QStringLiteral("Gel refeito"));
    EXPECT_EQ(screen.calls.mid(screen.calls.size() - 2), (QStringList{"mainButtonLock", "recordFieldUnlock"}));
    EXPECT_EQ(v.pendingChanges(), 0) << "nothing left to fail the next save";

    // Moving away tries the refused change again, and stays on it.
    v.next();
    // Moving on retried the post, which failed again: still Edit, and a second message.
    EXPECT_EQ(v.state(), DatasetState::Edit);
    EXPECT_EQ(screen.messages.size(), 2);

    // Cancel discards it; the edit of another vehicle then saves.
    v.cancel();
    // Cancel drops the refused change and shows the stored description again.
    EXPECT_EQ(v.state(), DatasetState::Browse);
    EXPECT_NE(v.text(QStringLiteral("COMPONENTE")), QStringLiteral("Gel refeito"));
    v.moveTo(0);
    const QString second = v.text(QStringLiteral("CODIGO"));
    v.edit();
    // A comma decimal "12,5" is stored as 12.50000000, and the message count stays at 2, so this
    // save told nothing.
    v.setValue(QStringLiteral("CUSTOUNITR"), QStringLiteral("12,5"));
    v.post();
    EXPECT_EQ(screen.messages.size(), 2);
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select CUSTOUNITR from COMPONEN where CODIGO = ?"), {second}),
              QStringLiteral("12.50000000"));
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select count(*) from COMPONEN where CODIGO = ?"), {code}),
              QStringLiteral("0"));
}

// Both workstations work out 000153 for a new row. The other posts first, so this post stores
// under 000154, tells the user with codeChangedMessage, and ends in Browse.
TEST_F(VehicleRulesTest, ANewVehicleWhoseCodeWasTakenElsewhereGoesUnderTheNextCode)
{
    auto &v = dm.Componentes;
    v.open();
    v.insert();
    ASSERT_EQ(v.text(QStringLiteral("CODIGO")), QStringLiteral("000153"));
    v.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("Creme lanette"));

    Workstation other(db.path());
    other.dm.Componentes.open();
    other.dm.Componentes.insert();
    ASSERT_EQ(other.dm.Componentes.text(QStringLiteral("CODIGO")), QStringLiteral("000153"));
    other.dm.Componentes.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("Gel de natrosol"));
    other.dm.Componentes.post();
    ASSERT_TRUE(other.screen.messages.isEmpty());

    v.post();
    EXPECT_EQ(v.state(), DatasetState::Browse);
    EXPECT_EQ(v.text(QStringLiteral("CODIGO")), QStringLiteral("000154"));
    EXPECT_EQ(screen.messages,
              QStringList{VehicleRules::codeChangedMessage(QStringLiteral("Creme lanette"), QStringLiteral("000153"),
                                                           QStringLiteral("000154"))});
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = '000154'")),
              QStringLiteral("Creme lanette"));

    // A code the user typed is the user's: told, kept on screen, not changed.
    v.insert();
    // A code typed by the user is not replaced: the post is refused with "o código já está em
    // uso", the row stays in Insert with 000153, and cancel removes it, so the row count drops by
    // one.
    v.setValue(QStringLiteral("CODIGO"), QStringLiteral("000153"));
    v.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("Pomada base"));
    v.post();
    EXPECT_EQ(v.state(), DatasetState::Insert);
    EXPECT_EQ(v.text(QStringLiteral("CODIGO")), QStringLiteral("000153"));
    ASSERT_EQ(screen.messages.size(), 2);
    EXPECT_TRUE(screen.messages[1].contains(QStringLiteral("\"Pomada base\" (código 000153): o código já está em uso")))
        << screen.messages[1].toStdString();
    const int rows = v.recordCount();
    v.cancel();
    EXPECT_EQ(v.recordCount(), rows - 1);
}

// The owner's code is given to a new row that exists only in the cache. With afterPost cleared and
// the save policy set to on-demand, post leaves one pending change. Removing that row, with
// afterDelete cleared, must send nothing. After the save rules and policy are put back, an
// unrelated save must not delete the owner's synonyms or show any message.
TEST_F(VehicleRulesTest, DeletingARowNeverStoredSendsNothing)
{
    auto &v = dm.Componentes;
    v.open();
    // A stored vehicle owns lists under this code.
    QString owner;
    for (int i = 0; i < v.recordCount() && owner.isEmpty(); ++i) {
        v.moveTo(i);
        if (dm.Sinonimos.recordCount() > 0)
            owner = v.text(QStringLiteral("CODIGO"));
    }
    ASSERT_FALSE(owner.isEmpty());
    const QString synonyms = scalar(db.attachment(), QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {owner});

    // Kept in the cache only, as a save rule that could not run leaves it.
    const DatasetEvent saveRules = v.afterPost;
    const SavePolicy savePolicy = v.savePolicy();
    v.afterPost.clear();
    v.setSavePolicy(SavePolicy::onDemand());
    v.insert();
    v.setValue(QStringLiteral("CODIGO"), owner);
    v.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("Gel sem gravar"));
    v.post();
    ASSERT_EQ(v.pendingChanges(), 1);
    v.afterDelete.clear();
    v.remove();
    EXPECT_EQ(v.pendingChanges(), 0);
    EXPECT_EQ(v.queuedStatements(), 0);

    // An unrelated save later leaves the owner's lists alone.
    v.afterPost = saveRules;
    v.setSavePolicy(savePolicy);
    v.moveTo(0);
    v.edit();
    v.setValue(QStringLiteral("CUSTOUNITR"), QStringLiteral("3"));
    v.post();
    EXPECT_TRUE(screen.messages.isEmpty());
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select count(*) from SINONIMO where CODIGO = ?"), {owner}), synonyms);
}
