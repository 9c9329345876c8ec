#include "core/suite/SharedLoginFiles.h"

#include "core/suite/SuitePaths.h"
#include "core/text/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace cadv {

namespace {

// Line widths of the files; anything beyond is ignored.
constexpr int UserLineWidth = 60;
constexpr int DateTimeLineWidth = 20;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The first `count` lines of a file read in one go; a missing line reads as
// empty, as the other programs of the suite read them. nullopt when the file
// cannot be read.
std::optional<std::vector<QString>> readLines(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    file.close();

    const QList<QByteArray> raw = bytes.split('\n');
    std::vector<QString> lines;
    for (int i = 0; i < count; ++i) {
        QByteArray line = i < raw.size() ? raw[i] : QByteArray();
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(win1252::decode(line));
    }
    return lines;
}

bool isDigits(const QString &s, int minLen, int maxLen)
{
    if (s.size() < minLen || s.size() > maxLen)
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<int> parseMinutes(const QString &text)
{
    const QString t = text.trimmed();
    if (!isDigits(t, 1, 2))
        return std::nullopt;
    const int m = t.toInt();
    if (m > 59)
        return std::nullopt;
    return m;
}

QString unreadable(const QString &path)
{
    return QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(shown(path));
}

QString badDate(const QString &path, int line, const QString &text)
{
    return QStringLiteral("O arquivo \"%1\" não tem uma data válida na linha %2: \"%3\".")
        .arg(shown(path))
        .arg(line)
        .arg(text);
}

QString badTime(const QString &path, int line, const QString &text)
{
    return QStringLiteral("O arquivo \"%1\" não tem uma hora válida na linha %2: \"%3\".")
        .arg(shown(path))
        .arg(line)
        .arg(text);
}

} // namespace

QString suiteDateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yy"));
}

QString suiteTimeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

std::optional<QDate> parseSuiteDate(const QString &text, const QDate &today)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3 || !isDigits(parts[0], 1, 2) || !isDigits(parts[1], 1, 2))
        return std::nullopt;
    int year = 0;
    if (isDigits(parts[2], 4, 4)) {
        year = parts[2].toInt();
    } else if (isDigits(parts[2], 2, 2)) {
        // The century that puts the date nearest to today.
        const int yy = parts[2].toInt();
        const int century = today.year() - today.year() % 100;
        year = century + yy;
        if (year > today.year() + 50)
            year -= 100;
        else if (year <= today.year() - 50)
            year += 100;
    } else {
        return std::nullopt;
    }
    const QDate d(year, parts[1].toInt(), parts[0].toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> parseSuiteTime(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    for (const QString &p : parts) {
        if (!isDigits(p, 1, 2))
            return std::nullopt;
    }
    const QTime t(parts[0].toInt(), parts[1].toInt(), parts.size() == 3 ? parts[2].toInt() : 0);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

SharedLoginFiles::SharedLoginFiles(QString folder)
    : m_folder(folder.isEmpty() ? paths::suiteFolder() : std::move(folder))
{
}

QString SharedLoginFiles::logonPath() const
{
    return QDir(m_folder).filePath(QLatin1String(LogonFileName));
}

QString SharedLoginFiles::activityPath() const
{
    return QDir(m_folder).filePath(QLatin1String(ActivityFileName));
}

void SharedLoginFiles::deleteBoth() const
{
    // Another program may hold or have removed them; nothing to do about it.
    QFile::remove(logonPath());
    QFile::remove(activityPath());
}

RecentLoginAnswer SharedLoginFiles::recentLogin(const QString &autoLogoffMinutes, const QDateTime &nowIn) const
{
    RecentLoginAnswer answer;
    const QString logon = logonPath();
    if (!QFileInfo(logon).isFile())
        return answer;

    const auto lines = readLines(logon, 4);
    if (!lines) {
        answer.problem = unreadable(logon);
        return answer;
    }
    answer.login = SharedLogin{(*lines)[0].left(UserLineWidth), (*lines)[1].left(UserLineWidth)};

    // The files hold whole seconds; so does the comparison.
    QDateTime now = nowIn;
    now.setTime(QTime(nowIn.time().hour(), nowIn.time().minute(), nowIn.time().second()));

    const QString dateText = (*lines)[2].left(DateTimeLineWidth);
    const auto loginDate = parseSuiteDate(dateText, now.date());
    if (!loginDate) {
        answer.problem = badDate(logon, 3, dateText);
        return answer;
    }

    const auto minutes = parseMinutes(autoLogoffMinutes);
    if (!minutes) {
        answer.problem = QStringLiteral("O tempo para logoff automático do MIROVANT.INI (\"%1\") não é um número "
                                        "inteiro de minutos de 0 a 59.")
                             .arg(autoLogoffMinutes);
        return answer;
    }
    const QDateTime threshold = now.addSecs(-60 * *minutes);

    // A login of an earlier day is stale, except one made just before
    // midnight while the span still reaches back into that evening.
    if (*loginDate > now.date() || *loginDate < threshold.date()) {
        deleteBoth();
        return answer;
    }

    QDateTime lastActivity;
    const QString activity = activityPath();
    if (QFileInfo(activity).isFile()) {
        const auto act = readLines(activity, 2);
        if (!act) {
            answer.problem = unreadable(activity);
            return answer;
        }
        const QString actDateText = (*act)[0].left(DateTimeLineWidth);
        const QString actTimeText = (*act)[1].left(DateTimeLineWidth);
        const auto actDate = parseSuiteDate(actDateText, now.date());
        if (!actDate) {
            answer.problem = badDate(activity, 1, actDateText);
            return answer;
        }
        const auto actTime = parseSuiteTime(actTimeText);
        if (!actTime) {
            answer.problem = badTime(activity, 2, actTimeText);
            return answer;
        }
        lastActivity = QDateTime(*actDate, *actTime);
    } else {
        const QString timeText = (*lines)[3].left(DateTimeLineWidth);
        const auto loginTime = parseSuiteTime(timeText);
        if (!loginTime) {
            answer.problem = badTime(logon, 4, timeText);
            return answer;
        }
        lastActivity = QDateTime(*loginDate, *loginTime);
    }

    if (lastActivity >= threshold) {
        answer.recent = true;
        return answer;
    }
    deleteBoth();
    return answer;
}

QByteArray SharedLoginFiles::activityFileBytes(const QDateTime &now)
{
    return (suiteDateText(now.date()) + QStringLiteral("\r\n") + suiteTimeText(now.time()) + QStringLiteral("\r\n"))
        .toLatin1();
}

bool SharedLoginFiles::stampActivity(const QDateTime &now, QString *problem) const
{
    // Written aside and renamed into place, so that a program reading it at
    // the same moment sees either the old file or the new one, never half.
    QSaveFile file(activityPath());
    if (file.open(QIODevice::WriteOnly)) {
        const QByteArray bytes = activityFileBytes(now);
        if (file.write(bytes) == bytes.size() && file.commit())
            return true;
    }
    if (problem) {
        *problem = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                       .arg(shown(activityPath()), file.errorString());
    }
    return false;
}

QString operatingSystemUserName()
{
#ifdef Q_OS_WIN
    wchar_t buffer[50];
    DWORD size = 50;
    if (!GetUserNameW(buffer, &size))
        return QString();
    return QString::fromWCharArray(buffer);
#else
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

bool skipLoginMarkerPresent(const QString &directory)
{
    const QString dir = directory.isEmpty() ? QDir::currentPath() : directory;
    return QFileInfo::exists(QDir(dir).filePath(QStringLiteral("SaltaCad.db")));
}

} // namespace cadv
