#include "core/suite/SharedLoginFiles.h"

#include "core/base/Platform.h"
#include "core/suite/FileProblem.h"
#include "core/suite/SuitePaths.h"
#include "core/text/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace cadv {

namespace {

// Line widths of the files; anything beyond is ignored.
constexpr int UserLineWidth = 60;
constexpr int DateTimeLineWidth = 20;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The other programs write a few short lines; anything much longer is not
// one of their files, and must not cost the program its memory or its time.
constexpr qint64 MaxBytesRead = 64 * 1024;

enum class ReadStatus { Ok, Unreadable, TooLarge };

// The first `count` lines of a file, each cut to `width` characters, read no
// further than those lines; a missing line reads as empty, as the other
// programs of the suite read them. A line may end in CR LF or LF alone.
ReadStatus readLines(const QString &path, int count, int width, std::vector<QString> *lines)
{
    lines->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadStatus::Unreadable;
    QByteArray line;
    qint64 consumed = 0;
    char c = 0;
    while (static_cast<int>(lines->size()) < count) {
        if (consumed == MaxBytesRead)
            return ReadStatus::TooLarge;
        const bool got = file.getChar(&c);
        if (got)
            ++consumed;
        if (!got || c == '\n') {
            if (line.endsWith('\r'))
                line.chop(1);
            lines->push_back(win1252::decode(line.left(width)));
            line.clear();
            if (!got)
                break;
            continue;
        }
        // One byte past the width keeps a CR that ends a full-width line apart
        // from text that goes on.
        if (line.size() <= width)
            line.append(c);
    }
    if (file.error() != QFileDevice::NoError)
        return ReadStatus::Unreadable;
    lines->resize(static_cast<size_t>(count));
    return ReadStatus::Ok;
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

QString unreadable(const QString &path, ReadStatus status)
{
    if (status == ReadStatus::TooLarge) {
        return QStringLiteral("O arquivo \"%1\" tem linhas longas demais para um arquivo de login.")
            .arg(shown(path));
    }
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

    std::vector<QString> lines;
    if (const ReadStatus status = readLines(logon, 4, UserLineWidth, &lines); status != ReadStatus::Ok) {
        answer.problem = unreadable(logon, status);
        return answer;
    }
    answer.login = SharedLogin{lines[0], lines[1]};

    // The files hold whole seconds; so does the comparison.
    QDateTime now = nowIn;
    now.setTime(QTime(nowIn.time().hour(), nowIn.time().minute(), nowIn.time().second()));

    const QString dateText = lines[2].left(DateTimeLineWidth);
    const auto loginDate = parseSuiteDate(dateText, now.date());
    if (!loginDate) {
        answer.problem = badDate(logon, 3, dateText);
        return answer;
    }

    // A login of another day is stale whatever the logoff setting says; only
    // one made just before midnight, while the span still reaches back into
    // that evening, needs the minutes to tell.
    const auto minutes = parseMinutes(autoLogoffMinutes);
    const bool otherDay = *loginDate != now.date();
    if (otherDay && (*loginDate > now.date() || !minutes || *loginDate < now.addSecs(-60 * *minutes).date())) {
        deleteBoth();
        return answer;
    }
    if (!minutes) {
        answer.problem = QStringLiteral("O tempo para logoff automático do MIROVANT.INI (\"%1\") não é um número "
                                        "inteiro de minutos de 0 a 59.")
                             .arg(autoLogoffMinutes);
        return answer;
    }
    const QDateTime threshold = now.addSecs(-60 * *minutes);

    const QString timeText = lines[3].left(DateTimeLineWidth);
    const auto loginTime = parseSuiteTime(timeText);
    std::optional<QDateTime> lastActivity;
    if (loginTime)
        lastActivity = QDateTime(*loginDate, *loginTime);

    // The activity file renews the login; one left over from an earlier
    // session is older than the login and so changes nothing.
    const QString activity = activityPath();
    if (QFileInfo(activity).isFile()) {
        std::vector<QString> act;
        if (const ReadStatus status = readLines(activity, 2, DateTimeLineWidth, &act); status != ReadStatus::Ok) {
            answer.problem = unreadable(activity, status);
            return answer;
        }
        const auto actDate = parseSuiteDate(act[0], now.date());
        if (!actDate) {
            answer.problem = badDate(activity, 1, act[0]);
            return answer;
        }
        const auto actTime = parseSuiteTime(act[1]);
        if (!actTime) {
            answer.problem = badTime(activity, 2, act[1]);
            return answer;
        }
        const QDateTime renewed(*actDate, *actTime);
        if (!lastActivity || renewed > *lastActivity)
            lastActivity = renewed;
    } else if (!loginTime) {
        answer.problem = badTime(logon, 4, timeText);
        return answer;
    }

    if (*lastActivity >= threshold) {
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
                       .arg(shown(activityPath()), fileFailureReason(file, FileAccess::Write));
    }
    return false;
}

QString operatingSystemUserName()
{
    return platform::operatingSystemUserName();
}

bool skipLoginMarkerPresent(const QString &directory)
{
    const QString dir = directory.isEmpty() ? QDir::currentPath() : directory;
    return QFileInfo::exists(QDir(dir).filePath(QStringLiteral("SaltaCad.db")));
}

} // namespace cadv
