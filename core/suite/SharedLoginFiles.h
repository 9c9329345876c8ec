#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// The suite's programs on one workstation share a login through two small
// files in the suite's folder: LOGON.LLF, written by whichever program logged
// the user in, and ULTATIV.LLF, the time of the last activity. Both are
// Windows-1252 text with CR LF line ends, read and written whole, without
// locking, because the other programs do the same.
namespace cadv {

// Lines 1 and 2 of the shared login file.
struct SharedLogin {
    QString storedUser; // the encoded form kept in USUARIOS.USUARIO
    QString plainName;  // the name in clear text
};

struct RecentLoginAnswer {
    bool recent = false;
    // Present whenever the shared login file existed and could be read,
    // whatever the answer.
    std::optional<SharedLogin> login;
    // A file or setting that could not be used, in words for the user. The
    // answer is then "no" and no file is touched, so the evidence stays.
    QString problem;
};

class SharedLoginFiles {
public:
    static constexpr const char *LogonFileName = "LOGON.LLF";
    static constexpr const char *ActivityFileName = "ULTATIV.LLF";

    // `folder` defaults to the suite's folder.
    explicit SharedLoginFiles(QString folder = {});

    const QString &folder() const { return m_folder; }
    QString logonPath() const;
    QString activityPath() const;

    // Whether a login of the suite made or renewed within the last
    // `autoLogoffMinutes` (the configuration text, a whole number 0 to 59)
    // can be taken over at `now`. Stale files are deleted.
    RecentLoginAnswer recentLogin(const QString &autoLogoffMinutes, const QDateTime &now) const;

    // Rewrites the activity file with `now`. On failure returns false and
    // puts the reason, in words for the user, into *problem.
    bool stampActivity(const QDateTime &now, QString *problem = nullptr) const;

    // The activity file's exact bytes for `now`.
    static QByteArray activityFileBytes(const QDateTime &now);

private:
    void deleteBoth() const;

    QString m_folder;
};

// The login name of the user running the program; empty when the system
// cannot tell.
QString operatingSystemUserName();

// Whether the skip-login marker "SaltaCad.db" lies in `directory` (by
// default the current working directory, which the program never changes).
bool skipLoginMarkerPresent(const QString &directory = {});

// "dd/mm/yy" and "hh:nn:ss" as the suite writes them into its files and
// tables: fixed digits, "/" and ":", 24-hour clock.
QString suiteDateText(const QDate &date);
QString suiteTimeText(const QTime &time);

// Lenient readers of the same texts, surrounding blanks allowed: day/month/
// year with a two- or four-digit year (a two-digit year is taken in the
// century nearest to `today`), and hours:minutes with optional seconds.
std::optional<QDate> parseSuiteDate(const QString &text, const QDate &today);
std::optional<QTime> parseSuiteTime(const QString &text);

} // namespace cadv
