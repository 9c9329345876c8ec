/*
 * Checks a login and a take-over of a user against USUARIOS and fills LoginState. Typed names and
 * passwords are encoded into their stored form and compared. Rights are then read from ACESSO
 * through rights::holds, keyed to the first character of the plain name. Both functions reopen the
 * users dataset to search it and close it again on every return.
 */
#include "core/rules/LoginCheck.h"

#include "core/data/CachedDataset.h"
#include "core/text/Win1252.h"
#include "core/text/LoginEncoding.h"
#include "core/rules/Rights.h"

namespace cadv {

namespace {

// Finds the USUARIOS row whose stored name is `key`; `users` stays open.
bool findUser(CachedDataset &users, const QString &key)
{
    // Closing and reopening refetches the table, so rows written since the last open are found.
    users.close();
    users.open();
    return users.findKey({key});
}

// The stored form of a typed text; none when it has a character the suite
// cannot store, which no stored user can match.
std::optional<QString> encoded(const QString &typed)
{
    // Only text that converts to Windows-1252 can be encoded. Any other text returns no value, and
    // therefore no key to look up.
    const auto bytes = win1252::tryEncode(upperAsciiOnly(typed));
    if (!bytes)
        return std::nullopt;
    return QString::fromLatin1(loginEncode(*bytes));
}

} // namespace

LoginResult checkLogin(CachedDataset &users, const QString &name, const QString &password, LoginState &state)
{
    LoginResult result;
    if (name.isEmpty()) {
        result.message = QStringLiteral("Não foi informado o Nome do Usuário.");
        return result;
    }
    const QString notAuthorized = QStringLiteral("Usuário ") + name + QStringLiteral(" não autorizado");
    // Cut to 60 characters. This plain form is the one rights are checked against and stored as
    // the user name.
    const QString plain = upperAsciiOnly(name).left(60);
    const auto key = encoded(name);
    // The guard closes the users dataset on each return below, including an early one.
    struct CloseUsers {
        CachedDataset &users;
        ~CloseUsers() { users.close(); }
    } closeUsers{users};

    if (!key || !findUser(users, *key)) {
        result.outcome = LoginResult::Outcome::NotAuthorized;
        result.message = notAuthorized;
        return result;
    }
    // An unencodable password yields no value, which never equals the stored text, so it counts as
    // a wrong password.
    if (encoded(password) != users.text(QStringLiteral("SENHA"))) {
        result.outcome = LoginResult::Outcome::WrongPassword;
        result.message = QStringLiteral("Senha incorreta. Tente novamente.");
        result.focus = LoginResult::Focus::Password;
        return result;
    }
    // The financial right is recorded before the login right is checked, so it stays set even when
    // the login is then refused.
    state.rightsText = users.text(QStringLiteral("ACESSO")).left(100);
    state.financialRight = rights::holds(state.rightsText, rights::Financial, plain);
    if (!rights::holds(state.rightsText, rights::Login, plain)) {
        result.outcome = LoginResult::Outcome::NotAuthorized;
        result.message = notAuthorized;
        return result;
    }
    state.plainUserName = plain;
    state.currentUser = plain;
    result.outcome = LoginResult::Outcome::In;
    result.focus = LoginResult::Focus::Description;
    return result;
}

QString takeOverRights(CachedDataset &users, const QString &storedUser, const QString &plainName, LoginState &state)
{
    if (storedUser.isEmpty())
        return {};
    struct CloseUsers {
        CachedDataset &users;
        ~CloseUsers() { users.close(); }
    } closeUsers{users};
    const QString plain = upperAsciiOnly(plainName).left(60);
    // The stored form is kept as the current user and the names are set before the lookup, so they
    // change even when the user is not found.
    state.currentUser = storedUser;
    state.plainUserName = plain;
    if (!findUser(users, storedUser))
        return {};
    const QString access = users.text(QStringLiteral("ACESSO"));
    state.rightsText = access.left(100);
    state.financialRight = rights::holds(access, rights::Financial, plain);
    // The full ACESSO text is returned, while state keeps only its first 100 characters.
    if (!rights::holds(access, rights::TakeOver, plain))
        return {};
    return access;
}

} // namespace cadv
