// Faults that need a real server between two workstations: a row locked by
// another workstation's open transaction, and a server that stops and starts.
#include "core/data/TDM.h"
#include "core/rules/VehicleRules.h"
#include "tests/support/OwnServer.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace cadv;
using test::OwnServer;
using test::scalar;

namespace {

class MessageScreen : public HeadlessVehicleScreen {
public:
    void busy(bool on) override { busyCalls << on; }
    QList<bool> busyCalls;
};

struct Workstation {
    explicit Workstation(const QString &path) { dm.sqlcon1.setDatabase(path); }
    TDM dm;
    MessageScreen screen;
    VehicleRules rules{dm.Componentes, dm.SQLQuery1, &screen};
};

fb::ConnectParams paramsFor(const QString &path)
{
    fb::ConnectParams p;
    p.database = path;
    return p;
}

} // namespace

TEST(RefusedSaves, ARowHeldElsewhereIsRefusedWithinTheLockTimeout)
{
    test::ScratchDatabase db(DemoData::Demo, test::serverAddress());
    Workstation mine(db.path());
    auto &v = mine.dm.Componentes;
    v.open();
    v.moveTo(1);
    const QString code = v.text(QStringLiteral("CODIGO"));

    // The other workstation is in the middle of its own save of that vehicle.
    auto other = fb::Attachment::attach(test::client(), paramsFor(db.path()));
    auto held = other->startTransaction();
    {
        fb::Statement stmt(*held, QStringLiteral("update COMPONEN set QDEESTOQUE = 7 where CODIGO = ?"));
        stmt.bindAll({code});
        ASSERT_EQ(stmt.execute(), 1u);
    }

    v.edit();
    v.setValue(QStringLiteral("CUSTOUNITR"), QStringLiteral("21,5"));
    QElapsedTimer clock;
    clock.start();
    v.post();
    const qint64 waited = clock.elapsed();
    // It waited for the other workstation, and not without end: a behaviour,
    // not a speed, hence the wide margin.
    EXPECT_GE(waited, (fb::kLockTimeoutSeconds - 1) * 1000);
    EXPECT_LT(waited, fb::kLockTimeoutSeconds * 6 * 1000);
    ASSERT_EQ(mine.screen.messages.size(), 1);
    EXPECT_TRUE(mine.screen.messages[0].contains(QStringLiteral("(código %1): outra estação de trabalho está alterando "
                                                                "este cadastro")
                                                     .arg(code)))
        << mine.screen.messages[0].toStdString();
    EXPECT_EQ(mine.screen.busyCalls, (QList<bool>{true, false}));
    EXPECT_EQ(v.state(), DatasetState::Edit);

    held->rollback();
    v.post();
    EXPECT_EQ(mine.screen.messages.size(), 1);
    EXPECT_EQ(v.state(), DatasetState::Browse);
    EXPECT_EQ(scalar(db.attachment(), QStringLiteral("select CUSTOUNITR from COMPONEN where CODIGO = ?"), {code}),
              QStringLiteral("21.50000000"));
}

TEST(RefusedSaves, AServerThatStopsAndStartsIsReachedAgainAndTheEditSavedOnce)
{
    OwnServer server;
    ASSERT_TRUE(server.start());
    QTemporaryDir files;
    const QString path = server.address() + QStringLiteral(":") + files.filePath(QStringLiteral("central.fdb"));
    createCentralDatabase(test::client(), path, DemoData::Demo);

    Workstation mine(path);
    auto &v = mine.dm.Componentes;
    v.open();
    v.moveTo(3);
    const QString code = v.text(QStringLiteral("CODIGO"));
    TDM2 dm2;
    dm2.SQLConnection1.setDatabase(path);
    dm2.DCB.open();

    // The server goes away between the edit and its save.
    v.edit();
    v.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("Xarope sem acucar"));
    ASSERT_TRUE(server.stop());
    v.post();
    ASSERT_EQ(mine.screen.messages.size(), 1);
    EXPECT_TRUE(mine.screen.messages[0].contains(QStringLiteral("\"Xarope sem acucar\" (código %1): a conexão com o "
                                                                "servidor foi perdida")
                                                     .arg(code)))
        << mine.screen.messages[0].toStdString();
    EXPECT_EQ(v.state(), DatasetState::Edit);
    // A read meanwhile is told in Portuguese too, not in the driver's words.
    try {
        dm2.DCB.refresh();
        ADD_FAILURE() << "read from a server that is away";
    } catch (const fb::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível falar com o servidor"))) << e.message().toStdString();
    }

    // Back: the next action attaches again and the change is stored once.
    ASSERT_TRUE(server.start());
    v.post();
    EXPECT_EQ(mine.screen.messages.size(), 1);
    EXPECT_EQ(v.state(), DatasetState::Browse);
    auto check = fb::Attachment::attach(test::client(), paramsFor(path));
    EXPECT_EQ(scalar(*check, QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {code}),
              QStringLiteral("Xarope sem acucar"));
    check.reset();

    // A restart while nobody works goes unnoticed: every connection just goes on.
    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.start());
    v.next(); // its lists' kept selects died with the old attachment
    EXPECT_EQ(mine.dm.Sinonimos.params(), std::vector<Value>{Value(v.text(QStringLiteral("CODIGO")))});
    v.edit();
    v.setValue(QStringLiteral("CUSTOUNITR"), QStringLiteral("4"));
    v.post();
    EXPECT_EQ(mine.screen.messages.size(), 1);
    EXPECT_EQ(v.state(), DatasetState::Browse);
    const int dcb = dm2.DCB.recordCount();
    EXPECT_NO_THROW(dm2.DCB.refresh());
    EXPECT_EQ(dm2.DCB.recordCount(), dcb);
    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.start());
    EXPECT_NO_THROW(mine.dm.SQLQuery1.run(QStringLiteral("select count(*) from COMPONEN")));
}
