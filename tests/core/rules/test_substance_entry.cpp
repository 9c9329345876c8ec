/*
 * Tests how a substance name typed into the incompatibles or items list is resolved against the
 * demo components and synonyms. resolve takes the typed text, the column widths of the target list
 * and an optional vehicle name that may not be chosen. It returns an outcome with the matched
 * name, code and unit. The fixture adds synonyms whose code is unknown or null, and components
 * with a long description, a quoted name and no unit, so those paths can be checked. checkChosen
 * is the part of the decision that needs no database.
 */
#include "core/rules/SubstanceEntry.h"
#include "core/data/TDM.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace cadv;
using Outcome = SubstanceEntry::Outcome;

namespace {

class SubstanceEntryTest : public ::testing::Test {
protected:
    SubstanceEntryTest() : db(DemoData::Demo)
    {
        dm.sqlcon1.setDatabase(db.path());
        auto &att = db.attachment();
        // Fantasma points at a code the components table is expected not to hold, and Sem codigo
        // at none at all; both lead to the data-error message.
        att.executeCommitted(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Fantasma', '999999', 'MP')"));
        att.executeCommitted(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Sem codigo', null, 'MP')"));
        // A description longer than the lists' SUBSTANCIA column, one
        // without a unit, and one reached through a synonym of that length.
        att.executeCommitted(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values "
                                            "('900001', 'Extrato glicolico de camomila e calendula 10%', 'MP', 'g')"));
        // The doubled quote stores Agua d'rosas; its NULL unit comes back as an empty unit.
        att.executeCommitted(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values "
                                            "('900002', 'Agua d''rosas', 'MP', null)"));
    }
    test::ScratchDatabase db;
    TDM dm;
    SubstanceLookup lookup{dm.sqlcon1};
};

// Passed as the refused vehicle only where a case asks for it; an empty name turns the refusal
// off.
const QString kVehicle = QStringLiteral("Creme nao ionico");

} // namespace

TEST_F(SubstanceEntryTest, ResolvesTypedNamesForBothLists)
{
    const struct {
        const char *typed;
        SubstanceWidths widths;
        bool vehicleRefused;
        Outcome outcome;
        const char *name;
        const char *code;
        const char *unit;
    } cases[] = {
        {"", kIncompatWidths, true, Outcome::Discard, "", "", ""},
        {" Hidroquinona", kIncompatWidths, true, Outcome::Discard, "", "", ""},
        {"HIDROQUINONA", kIncompatWidths, true, Outcome::Found, "Hidroquinona", "000005", "g"},
        // a synonym stands for its component
        {"cold CREAM", kItemWidths, false, Outcome::Found, "Creme nao ionico", "000001", "g"},
        // a packaging item, never offered in the list, is taken when typed exactly
        {"frasco ambar 100 ml", kIncompatWidths, true, Outcome::Found, "Frasco ambar 100 ml", "000017", "un"},
        {"Hidroquin", kIncompatWidths, true, Outcome::NotFound, "Hidroquin", "", ""},
        // trailing blanks: the server would match, the entry does not
        {"Hidroquinona ", kIncompatWidths, true, Outcome::NotFound, "Hidroquinona ", "", ""},
        {"CREME NÃO IÔNICO", kIncompatWidths, true, Outcome::Itself, "Creme nao ionico", "000001", "g"},
        {"Cold cream", kIncompatWidths, true, Outcome::Itself, "Creme nao ionico", "000001", "g"},
        {"CREME NÃO IÔNICO", kItemWidths, false, Outcome::Found, "Creme nao ionico", "000001", "g"},
        {"agua d'rosas", kItemWidths, false, Outcome::Found, "Agua d'rosas", "900002", ""},
        {"Extrato glicolico de camomila e calendula 10%", kIncompatWidths, true, Outcome::TooLong,
         "Extrato glicolico de camomila e calendula 10%", "900001", "g"},
    };
    // Matching ignores case and accents, so CREME NÃO IÔNICO finds Creme nao ionico, but it needs
    // the whole name. A prefix or a trailing blank gives NotFound with the name kept as typed, and
    // an empty entry or a leading blank is discarded. With the vehicle refused, the vehicle or a
    // synonym of it gives Itself; without, the same text is Found. The 45-character description is
    // TooLong for the incompatibles list yet still comes with its name, code and unit.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const SubstanceEntry e =
            lookup.resolve(QString::fromUtf8(c.typed), c.widths, c.vehicleRefused ? kVehicle : QString());
        EXPECT_EQ(e.outcome, c.outcome);
        EXPECT_EQ(e.name, QString::fromUtf8(c.name));
        EXPECT_EQ(e.code, QString::fromUtf8(c.code));
        EXPECT_EQ(e.unit, QString::fromUtf8(c.unit));
        EXPECT_TRUE(e.dataError.isEmpty());
    }
}

TEST_F(SubstanceEntryTest, LongNamesAndQuotesAreCutAndBoundNeverSqlErrors)
{
    // Fifty-five characters with a quote at the start; the second text adds sixteen more, making
    // 71.
    const QString fiftyFive = QStringLiteral("O'nome de substancia que nao existe com cinquenta e cin");
    ASSERT_EQ(fiftyFive.size(), 55);
    const QString seventy = fiftyFive + QStringLiteral("co e mais quinze");
    const struct {
        QString typed;
        SubstanceWidths widths;
        int typedSize;
        int nameSize;
    } cases[] = {
        {fiftyFive, kIncompatWidths, 55, 50},
        {fiftyFive, kItemWidths, 40, 40},
        {seventy, kIncompatWidths, 60, 50},
        {seventy, kItemWidths, 40, 40},
    };
    // The widths cut the typed text and the name separately. kIncompatWidths keeps up to 60 typed
    // and 50 name characters, so 55 typed stay whole and 71 drop to 60. kItemWidths cuts both to
    // 40. The quote must reach the server as a bound value, so no case may throw.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        SubstanceEntry e;
        ASSERT_NO_THROW(e = lookup.resolve(c.typed, c.widths, kVehicle));
        EXPECT_EQ(e.outcome, Outcome::NotFound);
        EXPECT_EQ(e.typed.size(), c.typedSize);
        EXPECT_EQ(e.name.size(), c.nameSize);
        EXPECT_TRUE(e.typed.startsWith(QStringLiteral("O'nome")));
    }
}

TEST_F(SubstanceEntryTest, SynonymWithoutItsComponentIsToldWithCodeAndNormalizedName)
{
    const struct {
        const char *typed;
        const char *message;
        const char *name;
    } cases[] = {
        {"FANTASMA", "Erro nos dados. Não encontrei o Código 999999 de SINONIMOS (apelido: Fantasma) no Cadastro de "
                     "DM.Componentes.",
         "999999"},
        {"sem código", "Erro nos dados. Não encontrei o Código  de SINONIMOS (apelido: Sem codigo) no Cadastro de "
                       "DM.Componentes.",
         ""},
    };
    // The message quotes the code as stored and the synonym's own spelling, not what was typed, so
    // the null code leaves two blanks side by side. The code then takes the place of the name.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const SubstanceEntry e = lookup.resolve(QString::fromUtf8(c.typed), kIncompatWidths, kVehicle);
        EXPECT_EQ(e.dataError, QString::fromUtf8(c.message));
        // The code stands for the name, and the nearest options open at it.
        EXPECT_EQ(e.outcome, Outcome::NotFound);
        EXPECT_EQ(e.name, QString::fromUtf8(c.name));
    }
}

TEST(SubstanceChoice, RefusesTheVehicleOnlyWhereAskedAndNamesTooLongForTheColumn)
{
    const QString vehicle = QStringLiteral("Gel base");
    // A name equal to the vehicle is Itself only when a vehicle is given. The length limit here is
    // 40 characters, so 41 is TooLong.
    EXPECT_EQ(checkChosen(vehicle, vehicle), Outcome::Itself);
    EXPECT_EQ(checkChosen(vehicle, QString()), Outcome::Found);
    EXPECT_EQ(checkChosen(QStringLiteral("Ureia"), vehicle), Outcome::Found);
    EXPECT_EQ(checkChosen(QString(41, QLatin1Char('a')), vehicle), Outcome::TooLong);
    EXPECT_EQ(checkChosen(QString(40, QLatin1Char('a')), vehicle), Outcome::Found);
}
