// LOGON.LLF and ULTATIV.LLF as the login take-over reads them. The input is
// four fields parted by the byte 1E: the auto-logoff minutes of MIROVANT.INI,
// the moment of the test ("yyyy-MM-ddTHH:mm:ss"), the login file and the
// activity file (no fourth field: no activity file).

#include "FuzzSupport.h"

#include "core/suite/SharedLoginFiles.h"
#include "core/text/Win1252.h"

#include <QFileInfo>

using namespace cadv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QList<QByteArray> parts = input.split('\x1E');
    if (parts.size() < 3)
        return 0;
    const QString minutes = win1252::decode(parts[0]);
    QDateTime now = QDateTime::fromString(QString::fromLatin1(parts[1]), Qt::ISODate);
    if (!now.isValid())
        now = QDateTime(QDate(2026, 3, 14), QTime(10, 30, 0));
    QByteArray activity;
    for (qsizetype i = 3; i < parts.size(); ++i)
        activity += (i > 3 ? QByteArray("\x1E") : QByteArray()) + parts[i];

    fuzz::writeFile(QString::fromLatin1(SharedLoginFiles::LogonFileName), parts[2]);
    if (parts.size() > 3)
        fuzz::writeFile(QString::fromLatin1(SharedLoginFiles::ActivityFileName), activity);
    else
        fuzz::removeFile(QString::fromLatin1(SharedLoginFiles::ActivityFileName));

    const SharedLoginFiles files(fuzz::folder().path());
    const RecentLoginAnswer answer = files.recentLogin(minutes, now);

    if (answer.login) {
        FUZZ_CHECK(answer.login->storedUser.size() <= 60, answer.login->storedUser);
        FUZZ_CHECK(answer.login->plainName.size() <= 60, answer.login->plainName);
    }
    if (answer.recent) {
        FUZZ_CHECK(answer.login.has_value(), QStringLiteral("a recent login without its lines"));
        FUZZ_CHECK(answer.problem.isEmpty(), answer.problem);
        FUZZ_CHECK(QFileInfo::exists(files.logonPath()), QStringLiteral("a recent login deleted its file"));
    }
    // A file that could not be used stays for whoever looks into it.
    if (!answer.problem.isEmpty())
        FUZZ_CHECK(QFileInfo::exists(files.logonPath()), answer.problem);

    for (const QByteArray &line : parts[2].split('\n')) {
        const QString text = win1252::decode(line);
        if (const auto d = parseSuiteDate(text, now.date()))
            FUZZ_CHECK(d->isValid(), text);
        if (const auto t = parseSuiteTime(text))
            FUZZ_CHECK(t->isValid(), text);
    }
    return 0;
}
