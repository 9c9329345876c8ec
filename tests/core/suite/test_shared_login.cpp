/*
 * Checks the login files shared with the rest of the suite, LOGON.LLF and ULTATIV.LLF, the date
 * and time helpers, the skip-login marker, and claimWorkstation on the ESTACOES table.
 * SharedLoginTest writes the files into a temporary folder and asks recentLogin, given logoff
 * minutes and a fixed now, whether the login is recent. The answer carries recent, the login read
 * from the file and a problem text. A stale login deletes both files, while a bad file is reported
 * and left byte-for-byte. stampActivity rewrites the activity file in the form recentLogin reads
 * back. ClaimTest runs claimWorkstation against a demo scratch database and reads the columns it
 * set.
 */
#include "core/data/TDM.h"
#include "core/suite/SharedLoginFiles.h"
#include "core/rules/WorkstationClaim.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace cadv;
using test::scalar;

namespace {

// A fixed clock, 14:30:00 on 10/03/2026, so each threshold below can be worked by hand.
const QDate Today(2026, 3, 10);
const QDateTime Now(Today, QTime(14, 30, 0));

class SharedLoginTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }

    void writeBytes(const char *name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readBytes(const char *name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Writes four CRLF lines (stored user, plain name, date, time), with BKBCAK and Abc as the
    // default names.
    void writeLogon(const QByteArray &date, const QByteArray &time, const QByteArray &stored = "BKBCAK",
                    const QByteArray &plain = "Abc") const
    {
        writeBytes("LOGON.LLF", stored + "\r\n" + plain + "\r\n" + date + "\r\n" + time + "\r\n");
    }
    void writeActivity(const QByteArray &date, const QByteArray &time) const
    {
        // Two CRLF lines: a date with a two-digit year, then a time.
        writeBytes("ULTATIV.LLF", date + "\r\n" + time + "\r\n");
    }
    bool logonExists() const { return QFile::exists(path("LOGON.LLF")); }
    bool activityExists() const { return QFile::exists(path("ULTATIV.LLF")); }

    QTemporaryDir dir;
    // Declared after dir, so the temporary folder exists before the files object takes its path.
    SharedLoginFiles files{dir.path()};
};

} // namespace

// With no login file the answer is "not recent", with no login and no problem, and the activity
// file is left in place.
TEST_F(SharedLoginTest, NoLoginFileAnswersNoAndLeavesTheActivityFile)
{
    writeActivity("10/03/26", "14:30:00");
    const auto a = files.recentLogin(QStringLiteral("05"), Now);
    EXPECT_FALSE(a.recent);
    EXPECT_FALSE(a.login.has_value());
    EXPECT_TRUE(a.problem.isEmpty());
    EXPECT_TRUE(activityExists());
}

// Five logoff minutes at 14:30:00 give a threshold of 14:25:00, inclusive, so 14:25:00 counts and
// 14:24:59 does not. When both files exist, the later of the login and activity times is the one
// compared. At 00:02:00 the threshold is 23:57:00 the day before, so 23:58:30 counts and 23:56:59
// does not. With 0 minutes, a now 900 ms past the login second still counts.
TEST_F(SharedLoginTest, RecentLoginCases)
{
    // Logoff 5 minutes at 14:30:00: the threshold is 14:25:00 today.
    struct Case {
        const char *what;
        QDateTime now;
        QByteArray logonDate, logonTime;
        QByteArray actDate, actTime; // no activity file when empty
        const char *minutes;
        bool recent;
    };
    // Two minutes after midnight, to test spans that reach back into the previous day.
    const QDateTime midnight(Today, QTime(0, 2, 0));
    const Case cases[] = {
        {"yesterday's login", Now, "09/03/2026", "14:29:00", "", "", "05", false},
        {"tomorrow's login", Now, "11/03/2026", "14:29:00", "", "", "05", false},
        {"login time at the threshold", Now, "10/03/2026", "14:25:00", "", "", "05", true},
        {"login time a second after", Now, "10/03/2026", "14:25:01", "", "", "05", true},
        {"login time a second before", Now, "10/03/2026", "14:24:59", "", "", "05", false},
        {"later than now still counts", Now, "10/03/2026", "15:00:00", "", "", "05", true},
        {"two-digit year", Now, "10/03/26", "14:26:00", "", "", "5", true},
        {"activity decides over an old login", Now, "10/03/2026", "08:00:00", "10/03/26", "14:25:00", "05", true},
        {"a later login counts over an older activity", Now, "10/03/2026", "14:29:00", "10/03/26", "14:24:59", "05",
         true},
        {"activity file of an earlier day, fresh login", Now, "10/03/2026", "14:27:00", "02/03/26", "18:00:00", "05",
         true},
        {"activity file of an earlier day, old login", Now, "10/03/2026", "14:00:00", "02/03/26", "18:00:00", "05",
         false},
        {"both older than the span", Now, "10/03/2026", "14:10:00", "10/03/26", "14:20:00", "05", false},
        {"logoff 0, same second", QDateTime(Today, QTime(14, 30, 0, 900)), "10/03/2026", "14:30:00", "", "", "0",
         true},
        {"logoff 0, a second before", Now, "10/03/2026", "14:29:59", "", "", "00", false},
        {"logoff 59", Now, "10/03/2026", "13:31:00", "", "", "59", true},
        {"login minutes before midnight", midnight, "09/03/2026", "23:58:30", "", "", "05", true},
        {"login before the span, last evening", midnight, "09/03/2026", "23:56:59", "", "", "05", false},
        {"activity just before midnight", midnight, "09/03/2026", "20:00:00", "09/03/26", "23:59:00", "05", true},
        {"activity after midnight", midnight, "09/03/2026", "23:00:00", "10/03/26", "00:01:00", "05", true},
        {"login of yesterday afternoon", midnight, "09/03/2026", "15:00:00", "", "", "05", false},
        {"logoff 0 does not reach back over midnight", midnight, "09/03/2026", "23:59:59", "", "", "0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeLogon(c.logonDate, c.logonTime);
        // Removed on every pass so one case's activity file never carries into the next.
        QFile::remove(path("ULTATIV.LLF"));
        if (!c.actDate.isEmpty())
            writeActivity(c.actDate, c.actTime);
        const bool hadActivity = activityExists();

        const auto a = files.recentLogin(QString::fromLatin1(c.minutes), c.now);
        EXPECT_EQ(a.recent, c.recent);
        EXPECT_TRUE(a.problem.isEmpty()) << a.problem.toStdString();
        ASSERT_TRUE(a.login.has_value());
        EXPECT_EQ(a.login->storedUser, QStringLiteral("BKBCAK"));
        EXPECT_EQ(a.login->plainName, QStringLiteral("Abc"));
        // Stale files go together; a recent login keeps both.
        EXPECT_EQ(logonExists(), c.recent);
        EXPECT_EQ(activityExists(), c.recent && hadActivity);
    }
}

// The same minute values that a login of today reports as a problem are ignored here: a login from
// another day is deleted along with its activity file, with no problem.
TEST_F(SharedLoginTest, LoginOfAnotherDayIsDeletedWhateverTheLogoffMinutes)
{
    for (const char *minutes : {"", "cinco", "60", "-1"}) {
        SCOPED_TRACE(minutes);
        writeLogon("09/03/2026", "23:59:00");
        writeActivity("09/03/26", "23:59:30");
        const auto a = files.recentLogin(QString::fromLatin1(minutes), Now);
        EXPECT_FALSE(a.recent);
        EXPECT_TRUE(a.problem.isEmpty()) << a.problem.toStdString();
        ASSERT_TRUE(a.login.has_value());
        EXPECT_FALSE(logonExists());
        EXPECT_FALSE(activityExists());
    }
}

// After the time line come 32 MiB of line breaks. Peak resident size (kilobytes on Linux) may grow
// by less than 16 MiB, so the file must be read only as far as its lines. An 8 MiB line with no
// end in the activity file must be reported by name and leave both files in place.
TEST_F(SharedLoginTest, HugeFilesAreReadOnlyAsFarAsTheirLines)
{
    // 32 MB of line breaks: read whole and split, it took gigabytes.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    {
        QFile f(path("LOGON.LLF"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BKBCAK\r\nAbc\r\n10/03/2026\r\n14:29:00");
        const QByteArray breaks(1024 * 1024, '\n');
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(f.write(breaks), breaks.size());
    }
    writeActivity("10/03/26", "14:29:30");
    const auto a = files.recentLogin(QStringLiteral("05"), Now);
    EXPECT_TRUE(a.recent) << a.problem.toStdString();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kilobytes more at the peak";

    // One endless line is not a login file: told, and nothing deleted.
    const QByteArray endless(8 * 1024 * 1024, 'x');
    writeBytes("ULTATIV.LLF", "10/03/26\r\n" + endless);
    const auto b = files.recentLogin(QStringLiteral("05"), Now);
    EXPECT_FALSE(b.recent);
    EXPECT_TRUE(b.problem.contains(QStringLiteral("ULTATIV.LLF"))) << b.problem.toStdString();
    EXPECT_TRUE(logonExists());
    EXPECT_TRUE(activityExists());
}

// The 70-character first line is cut to 60. The name bytes are Windows-1252, so C9 and C1 read as
// É and Á. Text past the date's width is ignored, and bare LF line ends are accepted.
TEST_F(SharedLoginTest, LinesAreWindows1252CutToTheirWidthsAndAcceptBareLineFeeds)
{
    const QByteArray longName(70, 'A');
    writeBytes("LOGON.LLF", longName + "\n" + "JOS\xC9 D'\xC1VILA\n" + "10/03/2026          trailing\n"
                                + "14:29:00\n");
    const auto a = files.recentLogin(QStringLiteral("05"), Now);
    EXPECT_TRUE(a.recent) << a.problem.toStdString();
    ASSERT_TRUE(a.login.has_value());
    EXPECT_EQ(a.login->storedUser, QString(60, QLatin1Char('A')));
    EXPECT_EQ(a.login->plainName, QStringLiteral("JOSÉ D'ÁVILA"));
}

TEST_F(SharedLoginTest, BadFilesAnswerNoWithAMessageAndLoseNothing)
{
    struct Case {
        const char *what;
        QByteArray logon;
        QByteArray activity; // none when empty
        const char *minutes;
    };
    const Case cases[] = {
        {"impossible date", "U\r\nu\r\n32/13/2026\r\n14:29:00\r\n", "", "05"},
        {"no date at all", "U\r\nu\r\n", "", "05"},
        {"date with text", "U\r\nu\r\nhoje\r\n14:29:00\r\n", "", "05"},
        {"impossible login time", "U\r\nu\r\n10/03/2026\r\n25:00:00\r\n", "", "05"},
        {"bad activity date", "U\r\nu\r\n10/03/2026\r\n14:29:00\r\n", "ontem\r\n14:29:00\r\n", "05"},
        {"bad activity time", "U\r\nu\r\n10/03/2026\r\n14:29:00\r\n", "10/03/26\r\n14h29\r\n", "05"},
        {"empty activity file", "U\r\nu\r\n10/03/2026\r\n14:29:00\r\n", "\r\n", "05"},
        {"logoff 60", "U\r\nu\r\n10/03/2026\r\n14:29:00\r\n", "", "60"},
        {"logoff negative", "U\r\nu\r\n10/03/2026\r\n14:29:00\r\n", "", "-1"},
        {"logoff not a number", "U\r\nu\r\n10/03/2026\r\n14:29:00\r\n", "", "cinco"},
        {"logoff fraction", "U\r\nu\r\n10/03/2026\r\n14:29:00\r\n", "", "2.5"},
        {"logoff empty", "U\r\nu\r\n10/03/2026\r\n14:29:00\r\n", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("LOGON.LLF", c.logon);
        QFile::remove(path("ULTATIV.LLF"));
        if (!c.activity.isEmpty())
            writeBytes("ULTATIV.LLF", c.activity);

        // Every bad case must answer "not recent" with a problem, and must leave both files
        // exactly as written; with no activity file, readBytes gives empty, which matches the
        // empty expectation.
        const auto a = files.recentLogin(QString::fromLatin1(c.minutes), Now);
        EXPECT_FALSE(a.recent);
        EXPECT_FALSE(a.problem.isEmpty());
        EXPECT_EQ(readBytes("LOGON.LLF"), c.logon);
        EXPECT_EQ(readBytes("ULTATIV.LLF"), c.activity);
    }
}

TEST_F(SharedLoginTest, UnreadableLoginFileAnswersNo)
{
    writeLogon("10/03/2026", "14:29:00");
    // With every permission removed, root can still read the file, so the probe skips the test
    // when opening succeeds.
    QFile::setPermissions(path("LOGON.LLF"), QFileDevice::Permissions{});
    QFile probe(path("LOGON.LLF"));
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user reads files without permission";
    const auto a = files.recentLogin(QStringLiteral("05"), Now);
    EXPECT_FALSE(a.recent);
    EXPECT_FALSE(a.login.has_value());
    EXPECT_TRUE(a.problem.contains(QStringLiteral("LOGON.LLF")));
    EXPECT_TRUE(logonExists());
}

TEST_F(SharedLoginTest, ActivityStampReplacesTheFileByteForByte)
{
    writeBytes("ULTATIV.LLF", "an older and much longer activity file\r\n\r\n\r\n");
    QString problem;
    // The new, shorter content must replace the longer file entirely, with no leftover bytes.
    ASSERT_TRUE(files.stampActivity(QDateTime(QDate(2026, 1, 2), QTime(9, 5, 7)), &problem))
        << problem.toStdString();
    EXPECT_EQ(readBytes("ULTATIV.LLF"), QByteArray("02/01/26\r\n09:05:07\r\n"));

    // What this program writes, it reads back as recent.
    writeLogon("02/01/2026", "03:00:00");
    // With 1 logoff minute at 09:06:07 the threshold is 09:05:07, so only the stamped activity,
    // not the 03:00 login, makes this recent.
    EXPECT_TRUE(files.recentLogin(QStringLiteral("1"), QDateTime(QDate(2026, 1, 2), QTime(9, 6, 7))).recent);
}

TEST_F(SharedLoginTest, ActivityStampIntoAMissingFolderFailsWithAMessage)
{
    const SharedLoginFiles nowhere(QDir(dir.path()).filePath(QStringLiteral("nao-existe")));
    QString problem;
    // Writing into a folder that does not exist fails with a problem naming ULTATIV.LLF.
    EXPECT_FALSE(nowhere.stampActivity(Now, &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("ULTATIV.LLF")));
}

TEST(SharedLoginSupport, DatesAndTimesOfTheFiles)
{
    EXPECT_EQ(parseSuiteDate(QStringLiteral("10/03/2026"), Today), Today);
    // Padding spaces and one-digit day and month are accepted; "26" maps to 2026 but "99" to 1999,
    // with today's date passed as the reference.
    EXPECT_EQ(parseSuiteDate(QStringLiteral(" 1/3/26 "), Today), QDate(2026, 3, 1));
    EXPECT_EQ(parseSuiteDate(QStringLiteral("31/12/99"), Today), QDate(1999, 12, 31));
    // 2026 is not a leap year, so 29/02 is rejected; dashes and a three-digit year are rejected
    // too.
    EXPECT_EQ(parseSuiteDate(QStringLiteral("29/02/2026"), Today), std::nullopt);
    EXPECT_EQ(parseSuiteDate(QStringLiteral("10-03-2026"), Today), std::nullopt);
    EXPECT_EQ(parseSuiteDate(QStringLiteral("10/03/026"), Today), std::nullopt);
    // Seconds are optional, a fourth part is rejected, and minute 60 is out of range.
    EXPECT_EQ(parseSuiteTime(QStringLiteral("07:08")), QTime(7, 8));
    EXPECT_EQ(parseSuiteTime(QStringLiteral("23:59:59")), QTime(23, 59, 59));
    EXPECT_EQ(parseSuiteTime(QStringLiteral("12:60:00")), std::nullopt);
    EXPECT_EQ(parseSuiteTime(QStringLiteral("12:00:00:00")), std::nullopt);
    EXPECT_EQ(suiteDateText(QDate(2005, 7, 4)), QStringLiteral("04/07/05"));
    EXPECT_EQ(suiteTimeText(QTime(0, 0, 9)), QStringLiteral("00:00:09"));
}

// The marker SaltaCad.db counts only in the folder asked about, not in its subfolders.
TEST(SharedLoginSupport, SkipLoginMarkerCountsOnlyInTheGivenFolder)
{
    QTemporaryDir d;
    EXPECT_FALSE(skipLoginMarkerPresent(d.path()));
    QFile marker(QDir(d.path()).filePath(QStringLiteral("SaltaCad.db")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_TRUE(skipLoginMarkerPresent(d.path()));
    QDir(d.path()).mkdir(QStringLiteral("sub"));
    EXPECT_FALSE(skipLoginMarkerPresent(QDir(d.path()).filePath(QStringLiteral("sub"))));
}

TEST(SharedLoginSupport, OperatingSystemUserNameIsTheProcessUser)
{
    const QString name = operatingSystemUserName();
    EXPECT_FALSE(name.isEmpty());
}

// ---- workstation claim

namespace {

class ClaimTest : public ::testing::Test {
protected:
    void SetUp() override { dm.sqlcon1.setDatabase(db.path()); }

    // The station is bound as a parameter; only the column name is pasted into the SQL.
    QString column(const char *col, const char *station)
    {
        return scalar(db.attachment(),
                      QStringLiteral("select ") + QLatin1String(col) + QStringLiteral(" from ESTACOES where ESTACAO = ?"),
                      {Value(QString::fromLatin1(station))});
    }
    void addStation(const char *station, const QString &database, const QString &user)
    {
        db.attachment().executeCommitted(
            QStringLiteral("insert into ESTACOES (ESTACAO, DATBASNAM, EMUSO, USUARIO) values (?, ?, 'N', ?)"),
            {Value(QString::fromLatin1(station)), Value(database), Value(user)});
    }

    test::ScratchDatabase db{DemoData::Demo};
    TDM dm;
};

} // namespace

// An unknown user gets the full support message, no row is marked EMUSO = 'S', and the Estacoes
// dataset is left closed.
TEST_F(ClaimTest, NoRowForTheUserGivesTheMessageAndClaimsNothing)
{
    const auto r = claimWorkstation(dm.Estacoes, QStringLiteral("Ninguem"), Now);
    EXPECT_FALSE(r.claimed());
    EXPECT_TRUE(r.databaseName.isEmpty());
    EXPECT_TRUE(r.workstation.isEmpty());
    EXPECT_TRUE(r.caption.isEmpty());
    EXPECT_EQ(r.message,
              QStringLiteral("Não foi possível selecionar uma área de trabalho para o usuário \"Ninguem\". \r\r"
                             "Causas prováveis: \r\r"
                             "  1) Na tabela \"Estacoes.db\" não foi incluída uma estação para o usuário \"Ninguem\".\r"
                             "     Obs: Criar também a área de trabalho física (pasta C:\\Mirovant\\InterfacXX) para "
                             "este usuário.\r"
                             "  --> Favor contactar o suporte técnico da ORQ SISTEMAS <--"));
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select count(*) from ESTACOES where EMUSO = 'S'")),
              QStringLiteral("0"));
    EXPECT_FALSE(dm.Estacoes.isOpen());
}

// The user is matched without regard to case. The workstation is the first two characters of
// ESTACAO ("02B" gives "02"), and ATCAIXA is stamped as "Ultima atividade: dd/MM/yy hh:mm:ss". The
// stored user name, other stations' rows and the dataset's closed state are left untouched.
TEST_F(ClaimTest, TheUsersRowIsClaimedWhateverTheCaseOfItsName)
{
    // The demo row stores "Balcao"; the current user arrives in capitals.
    const auto r = claimWorkstation(dm.Estacoes, QStringLiteral("BALCAO"), QDateTime(QDate(2026, 3, 9), QTime(8, 7, 6)));
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.databaseName, QStringLiteral("C:\\mirovant\\dados\\mirovant.bd"));
    EXPECT_EQ(r.workstation, QStringLiteral("02"));
    EXPECT_EQ(r.caption, QStringLiteral("  CAD. DE VEÍCULOS / BASES  -  Usuário: \"BALCAO\"   Estação: 02"));
    EXPECT_TRUE(r.saveErrors.isEmpty());
    EXPECT_EQ(column("EMUSO", "02B"), QStringLiteral("S"));
    EXPECT_EQ(column("ATCAIXA", "02B"), QStringLiteral("Ultima atividade: 09/03/26 08:07:06"));
    // Nothing else changed.
    EXPECT_EQ(column("USUARIO", "02B"), QStringLiteral("Balcao"));
    EXPECT_EQ(column("EMUSO", "01A"), QStringLiteral("N"));
    EXPECT_FALSE(dm.Estacoes.isOpen());
}

// A row with no database name is still claimed; only databaseName comes back empty.
TEST_F(ClaimTest, ARowWithoutDatabaseNameIsClaimedButGivesNoDatabase)
{
    const auto r = claimWorkstation(dm.Estacoes, QStringLiteral("estagiario"), Now);
    EXPECT_TRUE(r.claimed());
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_TRUE(r.databaseName.isEmpty());
    EXPECT_EQ(r.workstation, QStringLiteral("04"));
    EXPECT_EQ(r.caption, QStringLiteral("  CAD. DE VEÍCULOS / BASES  -  Usuário: \"estagiario\"   Estação: 04"));
    EXPECT_EQ(column("EMUSO", "04D"), QStringLiteral("S"));
    EXPECT_EQ(column("ATCAIXA", "04D"), QStringLiteral("Ultima atividade: 10/03/26 14:30:00"));
}

// With two rows for the same user, exactly one is marked in use, and its first two characters
// equal the returned workstation.
TEST_F(ClaimTest, OfSeveralRowsOnlyTheOneReturnedFirstIsClaimed)
{
    addStation("05E", QStringLiteral("D:\\outra.bd"), QStringLiteral("farmaceutica"));
    const auto r = claimWorkstation(dm.Estacoes, QStringLiteral("FARMACEUTICA"), Now);
    ASSERT_TRUE(r.claimed());
    EXPECT_TRUE(r.workstation == QStringLiteral("01") || r.workstation == QStringLiteral("05"));
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select count(*) from ESTACOES where EMUSO = 'S'")),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select substring(ESTACAO from 1 for 2) from ESTACOES "
                                                     "where EMUSO = 'S'")),
              r.workstation);
}

// A quote in the name is treated as data: "d'avila" finds "D'Avila". A name shaped to end the
// literal early and add an always-true test finds no row at all.
TEST_F(ClaimTest, ANameWithAQuoteIsLookedUpAsItIs)
{
    addStation("06F", QStringLiteral("D:\\davila.bd"), QStringLiteral("D'Avila"));
    const auto r = claimWorkstation(dm.Estacoes, QStringLiteral("d'avila"), Now);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.databaseName, QStringLiteral("D:\\davila.bd"));
    EXPECT_EQ(r.caption, QStringLiteral("  CAD. DE VEÍCULOS / BASES  -  Usuário: \"d'avila\"   Estação: 06"));
    EXPECT_EQ(column("EMUSO", "06F"), QStringLiteral("S"));

    // A quote that would have closed the literal early finds nothing.
    const auto none = claimWorkstation(dm.Estacoes, QStringLiteral("X' or '1'='1"), Now);
    EXPECT_FALSE(none.claimed());
    EXPECT_FALSE(none.message.isEmpty());
}
