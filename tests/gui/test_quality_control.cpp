/*
 * Drives the specifications panel of the main window through its buttons, grid and context menu
 * against a test database, and checks what the panel lists, writes and tells the user. Each test
 * builds a fresh window, opens the panel with BitBtn6 and closes it with BitBtn7. BitBtn8 starts
 * the external QC program, whose added tests reach the grid through the panel's poll, which Timer1
 * drives or a test calls directly. The helpers pick a vehicle without tests, read the grid's first
 * column and simulate a right click. The shared environment records shown messages and reports so
 * each test can assert that none were raised.
 */
#include "gui/controls/DBGrid.h"
#include "gui/controls/DBEdit.h"
#include "gui/lists/PainelEspecificacoes.h"
#include "tests/support/WindowFixture.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace cadv;

namespace {

// A vehicle of the demo without tests becomes the current one.
QString goToVehicleWithoutTests(test::Window &w)
{
    // Picks the first vehicle by description with no row in ENSAIOS, so the panel opens on an
    // empty list; the tests rely on the database holding at least one such vehicle.
    const QString code = w.server(QStringLiteral(
        "select first 1 CODIGO from COMPONEN where GRUPO = 'VEI' and CODIGO not in (select CODIGOCOMP from ENSAIOS) "
        "order by COMPONENTE"));
    // Locating the code makes it the current Componentes record, and the panel follows that record
    // when it opens.
    w.dm.Componentes.locate(QStringLiteral("CODIGO"), code);
    return code;
}

QStringList listed(PainelEspecificacoes *panel)
{
    QStringList names;
    // Reads the grid's model, not the dataset, so the names come out in the order the user sees
    // them.
    const auto *model = panel->DBGrid2->datasetModel();
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, 0).data().toString();
    return names;
}

void rightClick(DBGrid *grid, int row)
{
    // Aims at the centre of the row's first cell so the click lands on that row. QTest's right
    // click does not produce a QContextMenuEvent, so one is sent by hand to the viewport with the
    // same local and global position.
    const QPoint pos = grid->visualRect(grid->datasetModel()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, pos);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, grid->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(grid->viewport(), &menu);
}

} // namespace

class QualityControlTest : public QObject {
    Q_OBJECT
    test::PanelTestEnvironment env;
    // Alias for env.messages, bound when the test object is built; the messages shown and reports
    // raised during a test are read through it.
    test::RecordingMessages &messages = env.messages;

private Q_SLOTS:
    // Qt Test calls init before and cleanup after every test function, so each test starts from
    // the environment's fresh state.
    void init() { env.init(); }
    void cleanup() { env.cleanup(); }

    // The QC program, in a folder whose path has blanks, is started with the
    // code; its tests show up with the poll, and the grey of the click goes.
    void testsAddedByTheProgramAppearWithinOnePollingInterval()
    {
        test::Window w(test::serverAddress());
        QVERIFY(w.ready());
        const QString code = goToVehicleWithoutTests(w);
        PainelEspecificacoes *panel = w.form->PainelEspecificacoes_;
        // QTemporaryDir removes the folder and the copied program when it goes out of scope.
        QTemporaryDir programs;
        // The folder name holds a blank, so the panel must start a program whose path contains
        // spaces; the trailing slash lets the program name be appended directly.
        const QString folder = programs.filePath(QStringLiteral("Mirovant Programas")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(folder));
        // Copies the executable named by CADV_QC_STANDIN into the folder under the name the panel
        // starts.
        QVERIFY(QFile::copy(QStringLiteral(CADV_QC_STANDIN), folder + QStringLiteral("Vantrelo")));
        panel->setProgramDirectory(folder);
        // The started process inherits the environment, so this hands it the path of the test
        // database; the variable is removed at the end so later tests do not see it.
        qputenv("CADV_QC_DATABASE", w.db.path().toUtf8());

        QTest::mouseClick(w.panel()->BitBtn6, Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(15, 78, 745, 447));
        QVERIFY(w.form->Timer1->isActive());
        QCOMPARE(panel->vehicleField->text(), w.dm.Componentes.text(QStringLiteral("COMPONENTE")));
        QVERIFY(listed(panel).isEmpty());
        // The components panel's close button stays disabled while this panel is open, and BitBtn7
        // enables it again.
        QVERIFY(!w.panel()->BotFecharComp->isEnabled());

        QTest::mouseClick(panel->BitBtn8, Qt::LeftButton);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        // Right after the click the background is not Cream; it must return to Cream within 2.5
        // seconds.
        QVERIFY(panel->palette().color(QPalette::Window) != PainelEspecificacoes::Cream);
        QTRY_COMPARE_WITH_TIMEOUT(panel->palette().color(QPalette::Window), PainelEspecificacoes::Cream, 2500);
        // The program is expected to add one test per specification, so the grid must reach the
        // ESPECIFICACOES count within 6 seconds of polling, and the database must agree.
        const QString specifications = w.server(QStringLiteral("select count(*) from ESPECIFICACOES"));
        QTRY_COMPARE_WITH_TIMEOUT(QString::number(listed(panel).size()), specifications, 6000);
        QCOMPARE(w.server(QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = ?"), {code}), specifications);
        // Sorting a copy and comparing checks that the grid lists names in ascending order.
        QStringList sorted = listed(panel);
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(listed(panel), sorted);

        // Closing stops Timer1 and closes Ensaios, so nothing is polled while the panel is hidden.
        QTest::mouseClick(panel->BitBtn7, Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QVERIFY(!w.form->Timer1->isActive());
        QVERIFY(!w.dm.Ensaios.isOpen());
        QVERIFY(w.panel()->BotFecharComp->isEnabled());
        qunsetenv("CADV_QC_DATABASE");
    }

    void aMissingProgramIsToldAndOneThatCannotStartToo()
    {
        test::Window w(test::serverAddress());
        QVERIFY(w.ready());
        PainelEspecificacoes *panel = w.form->PainelEspecificacoes_;
        QTemporaryDir programs;
        // An empty directory: the program file does not exist, so BitBtn8 must show exactly one
        // not-found message.
        panel->setProgramDirectory(programs.path() + QLatin1Char('/'));
        QTest::mouseClick(w.panel()->BitBtn6, Qt::LeftButton);
        QTest::mouseClick(panel->BitBtn8, Qt::LeftButton);
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral(
                     "Atenção: \"Vantrelo.exe\" não encontrado, favor entrar em contato com a ORQ Sistemas")});

        // There, but not a program this workstation can run.
        QFile notRunnable(programs.filePath(QStringLiteral("Vantrelo.exe")));
        QVERIFY(notRunnable.open(QIODevice::WriteOnly));
        notRunnable.write("não é um programa");
        notRunnable.close();
        // With text content and no execute permission the file cannot be started; exactly one
        // message naming the failure is expected.
        notRunnable.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        messages.clear();
        QTest::mouseClick(panel->BitBtn8, Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(QStringLiteral("não foi possível iniciar")),
                 qPrintable(messages.shown.first()));
        // The failure goes to the user as a message, not into reports.
        QVERIFY(messages.reports.isEmpty());
    }

    // The poll inserts a test above the one right-clicked while the menu is
    // open: the delete still takes the test the user pointed at, and only it.
    void theDeleteTakesTheRightClickedTest()
    {
        test::Window w(test::serverAddress());
        QVERIFY(w.ready());
        const QString code = goToVehicleWithoutTests(w);
        // Another vehicle that already has a test; its test of requirement 3 must survive the
        // delete.
        const QString other = w.server(QStringLiteral("select first 1 CODIGOCOMP from ENSAIOS"));
        for (int requirement : {1, 3}) // Aspecto, Viscosidade
            w.run(QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values (?, ?)"), {code, qint64(requirement)});
        // Makes sure the other vehicle has a test of requirement 3.
        w.run(QStringLiteral("update or insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values (?, 3)"), {other});
        PainelEspecificacoes *panel = w.form->PainelEspecificacoes_;
        QTest::mouseClick(w.panel()->BitBtn6, Qt::LeftButton);
        QCOMPARE(listed(panel), (QStringList{QStringLiteral("Aspecto"), QStringLiteral("Viscosidade")}));

        // Right-clicks row 1, Viscosidade; the menu must keep that test as its target.
        rightClick(panel->DBGrid2, 1);
        QTRY_VERIFY(panel->testMenu->isVisible());
        // Densidade sorts between the two, so after the poll the clicked test moves from row 1 to
        // row 2; a delete that went by row index would hit Densidade instead.
        w.run(QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values (?, 5)"), {code}); // Densidade
        panel->poll();
        QCOMPARE(listed(panel),
                 (QStringList{QStringLiteral("Aspecto"), QStringLiteral("Densidade"), QStringLiteral("Viscosidade")}));
        // The first menu action is the delete, triggered while the menu is still open.
        panel->testMenu->actions().constFirst()->trigger();
        panel->testMenu->close();

        QCOMPARE(listed(panel), (QStringList{QStringLiteral("Aspecto"), QStringLiteral("Densidade")}));
        QCOMPARE(w.server(QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = ? and CODIGOESPEC = 3"), {code}),
                 QStringLiteral("0"));
        // The requirement and another vehicle's test of it stay.
        QCOMPARE(w.server(QStringLiteral("select count(*) from ESPECIFICACOES where CODIGOESPEC = 3")), QStringLiteral("1"));
        QCOMPARE(w.server(QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = ? and CODIGOESPEC = 3"), {other}),
                 QStringLiteral("1"));
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(messages.reports.isEmpty());
    }

    void onAnEmptyListTheDeleteDoesNothing()
    {
        test::Window w(test::serverAddress());
        QVERIFY(w.ready());
        goToVehicleWithoutTests(w);
        const QString before = w.server(QStringLiteral("select count(*) from ENSAIOS"));
        PainelEspecificacoes *panel = w.form->PainelEspecificacoes_;
        QTest::mouseClick(w.panel()->BitBtn6, Qt::LeftButton);
        // A point near the top-left of the empty grid, where no row exists.
        const QPoint pos(20, 20);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, panel->DBGrid2->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(panel->DBGrid2->viewport(), &menu);
        QTRY_VERIFY(panel->testMenu->isVisible());
        // With no row under the pointer, the delete action is disabled.
        QVERIFY(!panel->testMenu->actions().constFirst()->isEnabled());
        panel->testMenu->close();
        // Calling the delete directly must still change nothing, since no test was chosen; the
        // ENSAIOS count is compared with the one taken before.
        panel->deleteChosenTest();
        QCOMPARE(w.server(QStringLiteral("select count(*) from ENSAIOS")), before);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(messages.reports.isEmpty());
    }

    // The server goes away while the panel is open: the poll says so once,
    // on the panel, with no box at every tick, and clears it when it is back.
    void aListThatCannotBeReadIsToldOnThePanel()
    {
        test::Window w(test::serverAddress());
        QVERIFY(w.ready());
        PainelEspecificacoes *panel = w.form->PainelEspecificacoes_;
        QTest::mouseClick(w.panel()->BitBtn6, Qt::LeftButton);
        QVERIFY(panel->pollWarning->text().isEmpty());
        // Closing the connection and pointing it at a database that does not exist makes every
        // following poll fail.
        w.dm.sqlcon1.close();
        w.dm.sqlcon1.setDatabase(QStringLiteral("127.0.0.1/3059:/nenhum/banco.fdb"));
        // Two failing polls must set the warning on the panel and raise no message box at either.
        panel->poll();
        panel->poll();
        QVERIFY2(panel->pollWarning->text().startsWith(QStringLiteral("A lista de ensaios não está sendo atualizada")),
                 qPrintable(panel->pollWarning->text()));
        QVERIFY(panel->pollWarning->isVisible());
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(messages.reports.isEmpty());
        // With the database path restored, the next poll clears the warning.
        w.dm.sqlcon1.setDatabase(w.db.path());
        panel->poll();
        QVERIFY(panel->pollWarning->text().isEmpty());
    }

    void theListFollowsTheVehicleAndAClosedListIsNotPolled()
    {
        test::Window w(test::serverAddress());
        QVERIFY(w.ready());
        PainelEspecificacoes *panel = w.form->PainelEspecificacoes_;
        QTest::mouseClick(w.panel()->BitBtn6, Qt::LeftButton);
        // Steps to the next vehicle three times; each time the list size must match that vehicle's
        // ENSAIOS rows and the field must show its description.
        for (int step = 0; step < 3; ++step) {
            QTest::mouseClick(w.nav(DBNavigator::Button::Next), Qt::LeftButton);
            const QString code = w.dm.Componentes.text(QStringLiteral("CODIGO"));
            QCOMPARE(QString::number(listed(panel).size()),
                     w.server(QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = ?"), {code}));
            QCOMPARE(panel->vehicleField->text(), w.dm.Componentes.text(QStringLiteral("COMPONENTE")));
        }
        QTest::mouseClick(panel->BitBtn7, Qt::LeftButton);
        // A poll after closing neither reopens Ensaios nor sets a warning, because a closed list
        // is not polled.
        panel->poll();
        QVERIFY(!w.dm.Ensaios.isOpen());
        QVERIFY(panel->pollWarning->text().isEmpty());
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(messages.reports.isEmpty());
    }
};

// QTEST_MAIN provides main and runs each private slot as a test; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(QualityControlTest)
#include "test_quality_control.moc"
