// Every file the suite shares with this program, missing, empty, full of
// garbage, unreadable (a folder stands where the file should be: the tests
// run as root, whom permission bits do not stop) or in a read-only folder
// (made immutable with chattr, which stops root too). Each time the program
// either tells the user in Portuguese or goes on with the documented
// default; no other file of the folder changes and nothing crashes.

#include "core/base/Error.h"
#include "core/data/ConnectionSetup.h"
#include "core/rules/DatabaseCreator.h"
#include "core/suite/SharedLoginFiles.h"
#include "core/suite/SuiteConfig.h"
#include "core/suite/TutorialGeometry.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace cadv;

namespace {

enum class Fault { Missing, Empty, Garbage, Unreadable, ReadOnlyFolder };

const char *faultName(Fault f)
{
    switch (f) {
    case Fault::Missing:
        return "Missing";
    case Fault::Empty:
        return "Empty";
    case Fault::Garbage:
        return "Garbage";
    case Fault::Unreadable:
        return "Unreadable";
    case Fault::ReadOnlyFolder:
        return "ReadOnlyFolder";
    }
    return "?";
}

const QDateTime Now(QDate(2026, 3, 10), QTime(14, 30, 0));

// Bytes no program of the suite writes: NUL, bytes Windows-1252 leaves
// undefined, SQL, a line far longer than any the readers keep, no line end.
QByteArray garbage()
{
    static const char head[] = "\x00\xff\xfe\x81\x8d\x8f\x90\x9d' or 1=1; drop table USUARIOS; --\r\n";
    QByteArray g(head, sizeof head - 1);
    g += QByteArray(70000, 'Z') + "\n\x01\x02\x1b[2J\r\r\n";
    for (int i = 0; i < 4096; ++i)
        g += static_cast<char>((i * 131 + 7) % 256);
    return g;
}

// What a run of the program over the folder came to: a message for the user,
// or, when nothing was told, the value it went on with.
struct Outcome {
    QString message;
    QString value;
};

// The good files every case starts from, and what the program does with
// each. `run` performs what the program does with its file at start-up or
// when the file's window opens and closes.
struct SuiteFile {
    const char *name;
    QByteArray good;
    std::function<Outcome(const QString &folder)> run;
    // Files the run may rewrite (besides its own in the Missing case).
    QStringList writes;
};

Outcome runConfig(const QString &folder)
{
    SuiteConfig config;
    std::optional<SuiteConfig::ReadError> error;
    if (config.readFile(QDir(folder).filePath(SuiteConfig::fileName()), &error) == SuiteConfig::FileStatus::Missing)
        return {SuiteConfig::missingFileMessage(), {}};
    if (error)
        return {error->message, {}};
    return {{}, QStringLiteral("servidor=%1 cor=%2").arg(config.centralServerAddress()).arg(config.screenColour())};
}

// The start-up's take-over: the login files read, and on a recent login the
// activity stamped.
Outcome runLogin(const QString &folder)
{
    const SharedLoginFiles files(folder);
    const RecentLoginAnswer answer = files.recentLogin(QStringLiteral("05"), Now);
    if (!answer.problem.isEmpty())
        return {answer.problem, {}};
    if (!answer.recent)
        return {{}, QStringLiteral("sem login recente")};
    QString problem;
    if (!files.stampActivity(Now, &problem))
        return {problem, {}};
    return {{}, QStringLiteral("login recente de %1").arg(answer.login->plainName)};
}

Outcome runClientLibrary(const QString &folder)
{
    try {
        const ClientLibrary lib = clientLibraryFromPathFile(QDir(folder).filePath(QLatin1String(kClientLibraryPathFile)));
        // A folder without a client library leaves the platform's own.
        return {{}, lib.loadPath.isEmpty() ? QStringLiteral("biblioteca da plataforma") : lib.loadPath};
    } catch (const Error &e) {
        return {e.message(), {}};
    }
}

// The manual window opens (reads or creates the file) and closes (rewrites it).
Outcome runTutorialIni(const QString &folder)
{
    const TutorialIni ini(QDir(folder).filePath(TutorialIni::fileName()));
    try {
        const TutorialGeometry g = ini.readOrCreate();
        ini.write(g);
        return {{}, QStringLiteral("%1,%2,%3,%4").arg(g.top).arg(g.left).arg(g.height).arg(g.width)};
    } catch (const Error &e) {
        return {e.message(), {}};
    }
}

// The manual window's pages, as the window tells a database it cannot open.
Outcome runManualDatabase(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("TUTORIAL.BD"));
    try {
        fb::ConnectParams p;
        p.database = path;
        auto att = fb::Attachment::attach(test::client(), p);
        return {{}, QStringLiteral("%1 páginas").arg(test::scalar(*att, QStringLiteral("select count(*) from TUTORIAL")))};
    } catch (const fb::DatabaseError &e) {
        return {manualDatabaseProblem(path, e), {}};
    }
}

QByteArray manualDatabaseBytes()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TUTORIAL.BD"));
        createManualDatabase(test::client(), path, DemoData::None);
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

const std::vector<SuiteFile> &suiteFiles()
{
    static const std::vector<SuiteFile> files{
        {"MIROVANT.INI",
         "IP DO SERVIDOR CENTRAL.........................: 127.0.0.1\r\n"
         "TEMPO PARA LOGOFF AUTOMATICO...................: 05\r\n",
         runConfig,
         {}},
        {"LOGON.LLF", "BKBCAK\r\nAbc\r\n10/03/2026\r\n14:29:00\r\n", runLogin, {QStringLiteral("ULTATIV.LLF")}},
        {"ULTATIV.LLF", "10/03/26\r\n14:29:30\r\n", runLogin, {QStringLiteral("ULTATIV.LLF")}},
        {"CaminhoGDS.txt", "C:\\Arquivos de programas\\Firebird\\bin\r\n", runClientLibrary, {}},
        {"Tutorial.ini",
         "POSICAO E FORMATO DO TUTORIAL\r\n=============================\r\nMARGEM SUPERIOR.......: 010\r\n"
         "MARGEM ESQUERDA.......: 020\r\nALTURA................: 300\r\nLARGURA...............: 600\r\n",
         runTutorialIni,
         {QStringLiteral("Tutorial.ini")}},
        // The engine stamps the header of a database it opens; its pages are counted.
        {"TUTORIAL.BD", {}, runManualDatabase, {QStringLiteral("TUTORIAL.BD")}},
    };
    return files;
}

// Words of the libraries' own messages (Qt's, the C library's, the
// engine's) that must not reach a user of this program.
bool soundsEnglish(const QString &message)
{
    static const char *const words[] = {"error", "cannot", "failed", "no such", "denied", "not permitted",
                                        "is a directory", "refers to a directory", "unknown", "unable",
                                        "database", "file ", "directory", "operation", "invalid"};
    const QString lower = message.toLower();
    for (const char *w : words) {
        if (lower.contains(QLatin1String(w)))
            return true;
    }
    return false;
}

// Every file and folder under `folder`, with its bytes.
std::map<QString, QByteArray> snapshot(const QString &folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QFile f(path);
        out[QDir(folder).relativeFilePath(path)] =
            info.isDir() ? QByteArray("<pasta>") : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<?>"));
    }
    return out;
}

// chattr +i on a folder for the case's length: nobody, root included, may
// create, rename or delete in it.
class Immutable {
public:
    explicit Immutable(QString folder) : m_folder(std::move(folder))
    {
        m_set = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_folder}) == 0;
    }
    ~Immutable()
    {
        if (m_set)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_folder});
    }
    bool set() const { return m_set; }

private:
    QString m_folder;
    bool m_set = false;
};

struct Case {
    size_t file;
    Fault fault;
    // Told to the user (naming the file), or the value the program went on with.
    bool told;
    const char *value;
};

std::ostream &operator<<(std::ostream &os, const Case &c)
{
    return os << suiteFiles()[c.file].name << "/" << faultName(c.fault);
}

class MalformedFile : public ::testing::TestWithParam<Case> {
protected:
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        f.write(bytes);
    }
    QTemporaryDir root;
    QDir folder{root.filePath(QStringLiteral("mirovant"))};
};

TEST_P(MalformedFile, IsToldInPortugueseOrTakesItsDefaultAndLosesNothing)
{
    const Case c = GetParam();
    const SuiteFile &file = suiteFiles()[c.file];
    const QString name = QString::fromLatin1(file.name);
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    // The other files as the suite writes them.
    for (const SuiteFile &other : suiteFiles()) {
        const QString otherName = QString::fromLatin1(other.name);
        if (otherName == name && c.fault != Fault::ReadOnlyFolder)
            continue;
        writeFile(otherName, otherName == QLatin1String("TUTORIAL.BD") ? manualDatabaseBytes() : other.good);
    }
    switch (c.fault) {
    case Fault::Missing:
    case Fault::ReadOnlyFolder:
        break;
    case Fault::Empty:
        writeFile(name, {});
        break;
    case Fault::Garbage:
        writeFile(name, garbage());
        break;
    case Fault::Unreadable:
        ASSERT_TRUE(folder.mkdir(name));
        ASSERT_TRUE(QFile(folder.filePath(name + QStringLiteral("/dentro.txt"))).open(QIODevice::WriteOnly));
        break;
    }
    const auto before = snapshot(folder.path());

    std::optional<Immutable> readOnly;
    if (c.fault == Fault::ReadOnlyFolder) {
        readOnly.emplace(folder.path());
        if (!readOnly->set())
            GTEST_SKIP() << "chattr +i is not available on this file system";
    }
    Outcome outcome;
    ASSERT_NO_THROW(outcome = file.run(folder.path()));
    readOnly.reset();

    if (c.told) {
        EXPECT_FALSE(outcome.message.isEmpty()) << "went on with " << outcome.value.toStdString();
        EXPECT_FALSE(soundsEnglish(outcome.message)) << outcome.message.toStdString();
        // The file at fault: this one, or the one the run writes.
        bool named = outcome.message.contains(name);
        for (const QString &written : file.writes)
            named = named || outcome.message.contains(written);
        EXPECT_TRUE(named) << outcome.message.toStdString();
    } else {
        EXPECT_EQ(outcome.message, QString()) << outcome.message.toStdString();
        EXPECT_EQ(outcome.value, QString::fromUtf8(c.value));
    }

    // Nothing lost: every file as it was, but those the run rewrites by design.
    const auto after = snapshot(folder.path());
    QStringList mayChange = file.writes;
    if (c.fault == Fault::Missing)
        mayChange << name;
    for (const auto &[path, bytes] : before) {
        const auto it = after.find(path);
        ASSERT_TRUE(it != after.end()) << path.toStdString() << " is gone";
        if (!mayChange.contains(path))
            EXPECT_TRUE(it->second == bytes) << path.toStdString() << " changed";
    }
    for (const auto &[path, bytes] : after)
        EXPECT_TRUE(before.count(path) || mayChange.contains(path)) << path.toStdString() << " appeared";
}

enum FileIndex : size_t { Ini, Logon, Activity, PathFile, Geometry, Manual };

const std::string kDefaultConfig = "servidor= cor=" + std::to_string(SuiteConfig::ButtonFace);

const Case kCases[] = {
    // The program cannot start without its settings; an empty or garbled
    // file sets nothing.
    {Ini, Fault::Missing, true, ""},
    {Ini, Fault::Empty, false, kDefaultConfig.c_str()},
    {Ini, Fault::Garbage, false, kDefaultConfig.c_str()},
    {Ini, Fault::Unreadable, true, ""},
    {Ini, Fault::ReadOnlyFolder, false, "servidor=127.0.0.1 cor=-16777201"},
    // No login file: no take-over, the login panel asks. A login file that
    // cannot be used is told and kept as evidence.
    {Logon, Fault::Missing, false, "sem login recente"},
    {Logon, Fault::Empty, true, ""},
    {Logon, Fault::Garbage, true, ""},
    {Logon, Fault::Unreadable, false, "sem login recente"},
    {Logon, Fault::ReadOnlyFolder, true, ""}, // the activity cannot be stamped
    // Without an activity file the login's own time counts; the stamp
    // writes one.
    {Activity, Fault::Missing, false, "login recente de Abc"},
    {Activity, Fault::Empty, true, ""},
    {Activity, Fault::Garbage, true, ""},
    {Activity, Fault::Unreadable, true, ""}, // a folder cannot be stamped over
    {Activity, Fault::ReadOnlyFolder, true, ""},
    // No path file, or no folder in it: the platform's client library.
    {PathFile, Fault::Missing, false, "biblioteca da plataforma"},
    {PathFile, Fault::Empty, false, "biblioteca da plataforma"},
    {PathFile, Fault::Garbage, false, "biblioteca da plataforma"},
    {PathFile, Fault::Unreadable, true, ""},
    {PathFile, Fault::ReadOnlyFolder, false, "biblioteca da plataforma"},
    // The manual window's place: created with the defaults, lines it lacks
    // keep theirs; a file that cannot be read or rewritten is told.
    {Geometry, Fault::Missing, false, "200,300,272,513"},
    {Geometry, Fault::Empty, false, "200,300,272,513"},
    {Geometry, Fault::Garbage, false, "200,300,272,513"},
    {Geometry, Fault::Unreadable, true, ""},
    {Geometry, Fault::ReadOnlyFolder, true, ""},
    // The manual's pages.
    {Manual, Fault::Missing, true, ""},
    {Manual, Fault::Empty, true, ""},
    {Manual, Fault::Garbage, true, ""},
    {Manual, Fault::Unreadable, true, ""},
    {Manual, Fault::ReadOnlyFolder, false, "0 páginas"},
};

INSTANTIATE_TEST_SUITE_P(SuiteFiles, MalformedFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string n = std::string(suiteFiles()[info.param.file].name) + "_" +
                                 faultName(info.param.fault);
                             for (char &ch : n) {
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return n;
                         });

} // namespace
