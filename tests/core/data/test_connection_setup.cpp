/*
 * Tests how the client library path is read from a text file, how the central database path and
 * the connection failure message are built, and how TDM and TDM2 set up their connections from an
 * address and that file. TDM::prepare changes only sqlcon1 and leaves SQLConnection1 alone. If
 * reading the file fails, sqlcon1 keeps the database and library it was built with.
 */
#include "core/data/ConnectionSetup.h"
#include "core/data/TDM.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadv;

namespace {

// Writes the bytes exactly as given, so each case controls its own line endings and trailing
// bytes.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("CaminhoGDS.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

} // namespace

// Only the first line counts. A trailing backslash or a missing line end still gives folder plus
// "\GDS32.DLL", while an empty first line or an empty file gives the default "gds32.dll". longDir
// is 3 + 97 = 100 characters. A longer line is cut to those 100, so both long cases expect longDir
// followed by "GDS32.DLL". loadPath stays empty because no library exists in these folders.
TEST(ClientLibrary, FromThePathFile)
{
    const QByteArray longDir = "D:\\" + QByteArray(97, 'x'); // exactly 100 characters
    const struct {
        QByteArray content;
        const char *configured;
    } cases[] = {
        {"D:\\Server\\bin\r\n", "D:\\Server\\bin\\GDS32.DLL"},
        {"D:\\Server\\bin\\\r\n", "D:\\Server\\bin\\GDS32.DLL"},
        {"D:\\Server\\bin", "D:\\Server\\bin\\GDS32.DLL"},
        {"D:\\Server\\bin\nE:\\other\r\n", "D:\\Server\\bin\\GDS32.DLL"},
        {"\r\nD:\\Server\\bin\r\n", "gds32.dll"},
        {"", "gds32.dll"},
        {longDir + "\r\n", nullptr},
        {longDir + "yyyy\r\n", nullptr},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const ClientLibrary lib = clientLibraryFromPathFile(writeFile(dir, c.content));
        const QString expected = c.configured ? QString::fromLatin1(c.configured)
                                              : QString::fromLatin1(longDir) + QStringLiteral("GDS32.DLL");
        EXPECT_EQ(lib.configured, expected) << c.content.constData();
        EXPECT_TRUE(lib.loadPath.isEmpty());
    }
    EXPECT_EQ(clientLibraryFromPathFile(dir.filePath(QStringLiteral("absent.txt"))).configured,
              QStringLiteral("gds32.dll"));
}

// Once the platform's library file exists in the named folder, loadPath points at it. The
// configured name is still the folder plus "\GDS32.DLL".
TEST(ClientLibrary, LoadsThePlatformLibraryFromTheNamedFolderWhenItIsThere)
{
    QTemporaryDir dir;
    const QString lib = QDir(dir.path()).filePath(fb::Client::defaultLibraryName());
    QFile(lib).open(QIODevice::WriteOnly);
    const ClientLibrary found = clientLibraryFromFirstLine(dir.path());
    EXPECT_EQ(found.configured, dir.path() + QStringLiteral("\\GDS32.DLL"));
    EXPECT_EQ(found.loadPath, lib);
}

TEST(ClientLibrary, UnreadableFileIsAnInputErrorAndKeepsTheDesignValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CaminhoGDS.txt"));
    QDir().mkpath(path); // a folder where the file should be
    EXPECT_THROW(clientLibraryFromPathFile(path), InputError);

    // prepare throws while reading the file, and sqlcon1 keeps the database and library it was
    // built with.
    TDM dm;
    EXPECT_THROW(dm.prepare(QStringLiteral("192.168.0.10"), path), InputError);
    EXPECT_EQ(dm.sqlcon1.database(), QStringLiteral("c:\\mirovant\\Dados\\Mirovant.bd"));
    EXPECT_EQ(dm.sqlcon1.clientLibrary().configured, QStringLiteral("gds32.dll"));
}

TEST(ConnectionSetup, DatabasePathsAndTheTutorialConnection)
{
    EXPECT_EQ(centralDatabasePath(QStringLiteral("192.168.0.10")),
              QStringLiteral("192.168.0.10:C:\\mirovant\\dados\\mirovant.bd"));
    // An empty address still gets the colon, so the path starts with ":".
    EXPECT_EQ(centralDatabasePath(QString()), QStringLiteral(":C:\\mirovant\\dados\\mirovant.bd"));

    QTemporaryDir dir;
    TDM dm;
    const QString tutorial = dm.SQLConnection1.database();
    dm.prepare(QStringLiteral("10.0.0.1"), writeFile(dir, "D:\\Server\\bin\r\n"));
    EXPECT_EQ(dm.sqlcon1.database(), QStringLiteral("10.0.0.1:C:\\mirovant\\dados\\mirovant.bd"));
    EXPECT_EQ(dm.sqlcon1.clientLibrary().configured, QStringLiteral("D:\\Server\\bin\\GDS32.DLL"));
    // prepare sets up only sqlcon1, and SQLConnection1 keeps its tutorial database and the default
    // library.
    EXPECT_EQ(dm.SQLConnection1.database(), tutorial);
    EXPECT_TRUE(tutorial.endsWith(QStringLiteral("TUTORIAL.BD")));
    EXPECT_EQ(dm.SQLConnection1.clientLibrary().configured, QStringLiteral("gds32.dll"));
}

TEST(ConnectionSetup, FailureMessageIsExact)
{
    // The expected text is compared character for character, including the mixed CR and CRLF
    // breaks and the double space.
    EXPECT_EQ(connectionFailureMessage(QStringLiteral("192.168.0.10"), QStringLiteral("DatabaseError"),
                                       QStringLiteral("sem rota")),
              QStringLiteral("Não foi possível fazer a conexão com o servidor.\r\n"
                             "Certique que o \"Ip: 192.168.0.10\" informado  no arquivo de configuração "
                             "MIROVANT.INI está correto.\r\r\nClasse: DatabaseError\rErro: sem rota"));
    EXPECT_TRUE(connectionFailureMessage(QString(), QStringLiteral("X"), QStringLiteral("y"))
                    .contains(QStringLiteral("\"Ip: \" informado")));
}

TEST(ConnectionSetup, NulEndsTheAddressForTheConnectionAndTheMessageAlike)
{
    // Twenty UTF-16 units hold the address, a NUL and trailing text. Everything from the NUL on
    // must be dropped from both the database path and the message.
    const QString address = QString::fromUtf16(u"127.0.0.1/3059\0lixo", 20);
    EXPECT_EQ(centralDatabasePath(address), QStringLiteral("127.0.0.1/3059:C:\\mirovant\\dados\\mirovant.bd"));
    const QString message = connectionFailureMessage(address, QStringLiteral("X"), QStringLiteral("y"));
    EXPECT_TRUE(message.contains(QStringLiteral("\"Ip: 127.0.0.1/3059\" informado"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QChar(0)));

    // The attempt goes to that server, not to a local file named like it.
    QTemporaryDir dir;
    // No path file exists, so the attempt runs with the default library. The error must name the
    // address before the NUL, proving the connection went to that server.
    TDM2 dm2;
    try {
        dm2.prepareAndOpen(address, dir.filePath(QStringLiteral("none.txt")));
        FAIL() << "connected to nothing";
    } catch (const fb::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("127.0.0.1"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("lixo"))) << e.message().toStdString();
    }
}

TEST(ConnectionSetup, SecondConnectionFailsAgainstAPortWhereNothingListens)
{
    QTemporaryDir dir;
    // Besides the error class and the address, the failure carries a nonzero server code and
    // leaves the connection closed.
    TDM2 dm2;
    try {
        dm2.prepareAndOpen(QStringLiteral("127.0.0.1/3059"), dir.filePath(QStringLiteral("none.txt")));
        FAIL() << "connected to nothing";
    } catch (const fb::DatabaseError &e) {
        EXPECT_EQ(e.typeName(), QStringLiteral("DatabaseError"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("127.0.0.1"))) << e.message().toStdString();
        EXPECT_NE(e.gdsCode(), 0);
        EXPECT_FALSE(dm2.SQLConnection1.isOpen());
    }
}
