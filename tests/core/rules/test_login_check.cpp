/*
 * Tests the login check and the take-over of another user's rights against a scratch copy of the
 * demo database. The fixture adds two users and then points the data module's connection at that
 * copy. GERENTE has password abc and the take-over and financial rights but no login right.
 * SEMSENHA has no password and only the login right. Each case gets a fresh LoginState and checks
 * the outcome, the message, the financial flag and that the users dataset is closed again.
 */
#include "core/rules/DatabaseCreator.h"
#include "core/data/TDM.h"
#include "core/rules/LoginCheck.h"
#include "core/rules/Rights.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace cadv;
using Outcome = LoginResult::Outcome;

namespace {

class LoginCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GERENTE is given no rights::Login; the table expects it refused as not authorized, yet
        // with the financial flag set.
        addOrUpdateUser(db.attachment(), QStringLiteral("GERENTE"), QStringLiteral("abc"),
                        {rights::TakeOver, rights::Financial});
        addOrUpdateUser(db.attachment(), QStringLiteral("SEMSENHA"), QString(), {rights::Login});
        dm.sqlcon1.setDatabase(db.path());
    }
    test::ScratchDatabase db{DemoData::Demo};
    TDM dm;
};

} // namespace

TEST_F(LoginCheckTest, MessagesAndRights)
{
    const struct {
        const char *name;
        const char *password;
        Outcome outcome;
        const char *message;
        bool financial;
    } cases[] = {
        {"", "123", Outcome::EmptyName, "Não foi informado o Nome do Usuário.", false},
        {"FARMACEUTICA", "123", Outcome::In, "", true},
        {"farmaceutica", "123", Outcome::In, "", true},
        {"BALCAO", "456", Outcome::In, "", false},
        {"SEMSENHA", "", Outcome::In, "", false},
        {"VISITANTE", "789", Outcome::NotAuthorized, "Usuário VISITANTE não autorizado", false},
        {"GERENTE", "ABC", Outcome::NotAuthorized, "Usuário GERENTE não autorizado", true},
        {"FARMACEUTICA", "999", Outcome::WrongPassword, "Senha incorreta. Tente novamente.", false},
        {"Ninguem", "1", Outcome::NotAuthorized, "Usuário Ninguem não autorizado", false},
        {"FARMACEUTICAXXXX", "123", Outcome::NotAuthorized, "Usuário FARMACEUTICAXXXX não autorizado", false},
        {"   ", "", Outcome::NotAuthorized, "Usuário     não autorizado", false},
        {"Jo\u00E3o \u4E2D", "1", Outcome::NotAuthorized, "Usuário Jo\u00E3o \u4E2D não autorizado", false},
    };
    // Only the empty name gives EmptyName; a name of blanks is looked up and refused. The refusal
    // message repeats the name exactly as typed, blanks and non-Latin characters included. Names
    // match without regard to case, but a longer name that starts with a known one is refused.
    for (const auto &c : cases) {
        LoginState state;
        const LoginResult r =
            checkLogin(dm.Usuarios, QString::fromUtf8(c.name), QString::fromUtf8(c.password), state);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(state.financialRight, c.financial) << c.name;
        // The check leaves the users dataset closed whatever the outcome.
        EXPECT_FALSE(dm.Usuarios.isOpen());
        if (c.outcome == Outcome::In) {
            // On success the current user is stored upper-cased, so farmaceutica becomes
            // FARMACEUTICA.
            EXPECT_EQ(state.currentUser, QString::fromUtf8(c.name).toUpper());
        }
    }
}

TEST_F(LoginCheckTest, TakeOverNeedsTheTakeOverRight)
{
    const struct {
        const char *plain;
        bool taken;
        bool financial;
    } cases[] = {
        {"FARMACEUTICA", true, true},
        {"GERENTE", true, true},
        {"BALCAO", false, false},
        {"VISITANTE", false, false},
    };
    // Only users holding the take-over right give back rights text, and the current user becomes
    // the encoded name whether or not the take-over succeeds.
    for (const auto &c : cases) {
        LoginState state;
        const QString plain = QString::fromLatin1(c.plain);
        const QString rightsText = takeOverRights(dm.Usuarios, encodedLoginText(plain), plain, state);
        EXPECT_EQ(!rightsText.isEmpty(), c.taken) << c.plain;
        EXPECT_EQ(state.financialRight, c.financial) << c.plain;
        EXPECT_EQ(state.currentUser, encodedLoginText(plain));
    }
    LoginState state;
    // An empty encoded name, or one that no user has, yields empty rights text.
    EXPECT_TRUE(takeOverRights(dm.Usuarios, QString(), QStringLiteral("X"), state).isEmpty());
    EXPECT_TRUE(takeOverRights(dm.Usuarios, QStringLiteral("NAOEXISTE"), QStringLiteral("X"), state).isEmpty());
}
