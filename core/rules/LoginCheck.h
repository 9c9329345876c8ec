#pragma once

#include <QString>

namespace cadv {

class CachedDataset;

// Who is in, for the rest of the run.
struct LoginState {
    QString currentUser;   // plain name after a login; the stored form after a take-over
    QString plainUserName; // upper-cased name in clear text
    QString rightsText;
    bool financialRight = false;
};

struct LoginResult {
    enum class Outcome { EmptyName, NotAuthorized, WrongPassword, In };
    enum class Focus { Name, Password, Description };
    Outcome outcome = Outcome::EmptyName;
    QString message; // empty when the user is in
    Focus focus = Focus::Name;
};

// Checks a typed name and password against USUARIOS: the encoded name, the
// encoded password and the login right. Sets the financial right as soon as
// the password matches; on success also the current user.
LoginResult checkLogin(CachedDataset &users, const QString &name, const QString &password, LoginState &state);

// Whether the user of a recent login of the suite may be taken over: returns
// the rights text, or an empty text. The financial right is set when the
// user is found, even without the take-over right.
QString takeOverRights(CachedDataset &users, const QString &storedUser, const QString &plainName, LoginState &state);

} // namespace cadv
