// Through the private test server on 127.0.0.1: the way the workstations
// reach the central database.
#include "core/data/ConnectionSetup.h"
#include "core/rules/DatabaseCreator.h"
#include "core/data/TDM.h"
#include "core/rules/Rights.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadv;

// Starts from an empty slot: any database already at the central path is dropped, a demo one is
// created there, and TDM2 must then open it by itself from the server address alone and see a
// known DCB row.
TEST(Server, SecondConnectionOpensTheCentralDatabaseByItsFixedPath)
{
    // The server maps the central database's fixed name to a file of its own.
    fb::ConnectParams params;
    params.database = centralDatabasePath(test::serverAddress());
    {
        // The drop fails when no database exists yet, as on a first run; that error is swallowed
        // so creation still goes ahead.
        try {
            fb::Attachment::attach(test::client(), params)->dropDatabase();
        } catch (const fb::DatabaseError &) {
        }
    }
    createCentralDatabase(test::client(), params.database, DemoData::Demo);

    QTemporaryDir dir;
    TDM2 dm2;
    // The second argument is a file path inside a temporary directory, so whatever is written
    // there is removed with the directory.
    dm2.prepareAndOpen(test::serverAddress(), dir.filePath(QStringLiteral("CaminhoGDS.txt")));
    ASSERT_TRUE(dm2.SQLConnection1.isOpen());
    auto &att = dm2.SQLConnection1.attachment();
    EXPECT_EQ(test::scalar(att, QStringLiteral("select count(*) from DCB where DESCRICAO = ?"),
                           {QStringLiteral("Xarope simples")}),
              QStringLiteral("1"));
    // The monitoring table's row for the current connection gives its protocol; TCPv4 shows the
    // attachment went over the network rather than opening the file locally.
    EXPECT_EQ(test::scalar(att, QStringLiteral("select mon$remote_protocol from mon$attachments "
                                               "where mon$attachment_id = current_connection")),
              QStringLiteral("TCPv4"));
}

// Only the password differs from the default parameters, so the thrown DatabaseError can only come
// from the refused credentials.
TEST(Server, WrongPasswordIsRefused)
{
    test::ScratchDatabase db(DemoData::None, test::serverAddress());
    fb::ConnectParams params;
    params.database = db.path();
    params.password = QStringLiteral("plimsola");
    EXPECT_THROW(fb::Attachment::attach(test::client(), params), fb::DatabaseError);
}

// Drives the admin tool named by CADV_ADMIN as a separate process: create a database, add a user,
// encode the name, then read the stored rights over a direct attachment.
TEST(Server, AdminToolCreatesAndAddsUsersThroughTheServer)
{
    const QByteArray adminPath = qgetenv("CADV_ADMIN");
    ASSERT_FALSE(adminPath.isEmpty());
    QTemporaryDir dir;
    const QString db = test::serverAddress() + QStringLiteral(":") + dir.filePath(QStringLiteral("c.fdb"));
    // Each run waits up to 120000 ms and returns the exit code with stdout and stderr joined, so a
    // failed assertion prints everything the tool said.
    auto run = [&](const QStringList &args) {
        QProcess p;
        p.start(QString::fromLocal8Bit(adminPath), args);
        p.waitForFinished(120000);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    auto [status, text] = run({QStringLiteral("create-db"), db, QStringLiteral("--no-manual")});
    ASSERT_EQ(status, 0) << text.toStdString();
    std::tie(status, text) = run({QStringLiteral("add-user"), QStringLiteral("Gerente"), QStringLiteral("1234"),
                                  QStringLiteral("--login"), QStringLiteral("--takeover"),
                                  QStringLiteral("--database"), db});
    ASSERT_EQ(status, 0) << text.toStdString();
    // The trimmed output of "encode" is the key the user's row is stored under; this run's exit
    // code is not checked.
    std::tie(status, text) = run({QStringLiteral("encode"), QStringLiteral("GERENTE")});
    const QString encoded = text.trimmed();

    fb::ConnectParams params;
    params.database = db;
    auto att = fb::Attachment::attach(test::client(), params);
    const QString access =
        test::scalar(*att, QStringLiteral("select ACESSO from USUARIOS where USUARIO = ?"), {encoded});
    // --takeover must grant TakeOver, while Financial, never asked for, must stay refused.
    EXPECT_TRUE(rights::holds(access, rights::TakeOver, QStringLiteral("GERENTE")));
    EXPECT_FALSE(rights::holds(access, rights::Financial, QStringLiteral("GERENTE")));
}

TEST(Server, VehicleDatasetOpensAndSavesThroughTheServer)
{
    test::ScratchDatabase db(DemoData::Demo, test::serverAddress());
    TDM dm;
    dm.sqlcon1.setDatabase(db.path());
    auto &v = dm.Componentes;
    v.open();
    EXPECT_GE(v.recordCount(), 35);
    int sheets = 0;
    // Counts rows whose FICHATECNICA is not empty; at least one proves the sheet column is read
    // through the server.
    for (int i = 0; i < v.recordCount(); ++i)
        sheets += valueToString(v.valueAt(i, v.fieldIndex(QStringLiteral("FICHATECNICA")))).isEmpty() ? 0 : 1;
    EXPECT_GT(sheets, 0);
    v.edit();
    v.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("Creme d'agua de rosas"));
    v.post();
    // After the post nothing is pending, and a separate attachment must find exactly one row with
    // the new name.
    EXPECT_EQ(v.pendingChanges(), 0);
    EXPECT_EQ(test::scalar(db.attachment(), QStringLiteral("select count(*) from COMPONEN where COMPONENTE = ?"),
                           {QStringLiteral("Creme d'agua de rosas")}),
              QStringLiteral("1"));
}
