// A workstation killed (SIGKILL) while it saves vehicles with their lists,
// at random moments, through the private server: after each kill the
// database holds every save whole or not at all, the server validates it
// without an error, and the next workstation can go on saving.
#include "core/rules/DatabaseCreator.h"
#include "tests/support/TestDatabase.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using namespace cadv;

namespace {

struct Accounting {
    QString tornVehicles;   // stock figures of one save half written
    QString orphanSynonyms; // list rows left behind by a vehicle's delete
    QString orphanIncompat;
    QString orphanItems;
};

Accounting account(fb::Attachment &att)
{
    return {
        test::scalar(att, QStringLiteral("select count(*) from COMPONEN where COMPONENTE starting with 'Morte' and "
                                         "(QDEESTOQUE <> ESTOQUECRITICO or QDEESTOQUE <> ESTOQUEMAXIMO)")),
        test::scalar(att, QStringLiteral("select count(*) from SINONIMO s where not exists "
                                         "(select 1 from COMPONEN c where c.CODIGO = s.CODIGO)")),
        test::scalar(att, QStringLiteral("select count(*) from INCOMPAT i where not exists "
                                         "(select 1 from COMPONEN c where c.CODIGO = i.CODIGO)")),
        test::scalar(att, QStringLiteral("select count(*) from ITENSASS i where not exists "
                                         "(select 1 from COMPONEN c where c.CODIGO = i.CODIGOCOMP)")),
    };
}

// The server's own check of the file's pages and indexes, online.
QString validationErrors(const QString &databasePath)
{
    const QString server = test::serverAddress();
    QProcess p;
    p.start(QStringLiteral("fbsvcmgr"),
            {server + QStringLiteral(":service_mgr"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
             QStringLiteral("-password"), QStringLiteral("plimsolar"), QStringLiteral("action_validate"),
             QStringLiteral("dbname"), databasePath.section(QLatin1Char(':'), 1)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("fbsvcmgr: ") + QString::fromLocal8Bit(p.readAllStandardError());
    const QString report = QString::fromLocal8Bit(p.readAllStandardOutput());
    if (!report.contains(QStringLiteral("Validation finished")))
        return QStringLiteral("no validation report: ") + report;
    QStringList errors;
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("error"), Qt::CaseInsensitive) &&
            !line.contains(QStringLiteral("0 errors"), Qt::CaseInsensitive))
            errors << line.trimmed();
    }
    return errors.join(QLatin1Char('\n'));
}

} // namespace

TEST(KilledClient, EverySaveIsWholeOrAbsentAfterAKillAtAnyMoment)
{
    test::ScratchDatabase db(DemoData::Demo, test::serverAddress());
    const Accounting before = account(db.attachment());
    ASSERT_EQ(before.tornVehicles, QStringLiteral("0"));
    db.detach();

    auto *random = QRandomGenerator::global();
    int totalSaves = 0;
    const int rounds = 12;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(round);
        QProcess saver;
        saver.start(QStringLiteral(CADV_KILLED_CLIENT_SAVER), {db.path(), QString::number(round)});
        ASSERT_TRUE(saver.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("pronto\n") && saver.waitForReadyRead(20000))
            out += saver.readAllStandardOutput();
        ASSERT_TRUE(out.contains("pronto\n")) << saver.readAllStandardError().toStdString();
        // Anywhere from before the first statement to well into the saves.
        QThread::msleep(random->bounded(20, 1500));
        ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
        ASSERT_TRUE(saver.waitForFinished(10000));
        out += saver.readAllStandardOutput();
        totalSaves += static_cast<int>(out.count("ok "));

        fb::ConnectParams params;
        params.database = db.path();
        auto att = fb::Attachment::attach(test::client(), params);
        const Accounting after = account(*att);
        EXPECT_EQ(after.tornVehicles, QStringLiteral("0"));
        EXPECT_EQ(after.orphanSynonyms, before.orphanSynonyms);
        EXPECT_EQ(after.orphanIncompat, before.orphanIncompat);
        EXPECT_EQ(after.orphanItems, before.orphanItems);
    }
    // The kills fell among saves, not only before the first one.
    std::printf("%d workstations killed after %d saves in all\n", rounds, totalSaves);
    EXPECT_GT(totalSaves, rounds);
    EXPECT_EQ(validationErrors(db.path()), QString());
}
