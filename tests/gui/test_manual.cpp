/*
 * Tests for the manual window TForm2, run against a manual database and a temporary suite folder
 * that each test gets new from init(). Each test opens the window at a subject and drives it with
 * clicks, keys and triggered actions. It then checks two things: the geometry file the window
 * writes into the suite folder, and the TUTORIAL rows as read back through the test's own
 * attachment. RecordingMessages stands in for message boxes and error reports, and a counter
 * stands in for the beep, so warnings and faults can be counted. cleanup() releases the data
 * module before the attachment and then uninstalls the message recorder.
 */
#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBEdit.h"
#include "gui/kit/ContextHelp.h"
#include "gui/manual/TForm2.h"
#include "core/data/TDM.h"
#include "core/rules/DatabaseCreator.h"
#include "core/suite/TutorialGeometry.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/CadTestMain.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace cadv;
using test::scalar;

namespace {

using test::RecordingMessages;

// Returns an empty array when the file cannot be opened, so a missing geometry file compares as
// empty instead of failing the read.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The manual window over a manual database of its own in a suite folder of
// its own; each test starts without a geometry file.
class ManualTest : public QObject {
    Q_OBJECT
    RecordingMessages messages;
    // A new temporary folder per test. MIROVANT_DIR points at it, and iniPath() looks for the
    // window's geometry file there. It is replaced in the next init(), which deletes the previous
    // folder.
    std::unique_ptr<QTemporaryDir> suite;
    // The test's own connection to the manual database. It seeds pages and reads back what the
    // window stored, apart from the connection the window uses through dm.
    std::unique_ptr<fb::Attachment> manualDb;
    // Data module whose Tutorial dataset and tutorial query the window is built on; made again in
    // every init().
    std::unique_ptr<TDM> dm;
    // Counts calls to the window's beep hook, which open() replaces, so a test can assert that the
    // warning sound was given.
    int beeps = 0;

    QString iniPath() const { return suite->filePath(QStringLiteral("Tutorial.ini")); }
    // Runs one scalar query on the test's attachment and returns the result as text, e.g. "1" for
    // a count.
    QString server(const QString &sql, const std::vector<Value> &params = {})
    {
        return scalar(*manualDb, sql, params);
    }
    // Inserts and commits a page directly, so the window finds it as existing data when opened.
    void addPage(const QString &subject, int page, const QString &text)
    {
        manualDb->executeCommitted(QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values (?, ?, ?)"),
                                   {subject, qint64(page), text});
    }
    // A window shown (not modal, so the test goes on) at `subject`.
    std::unique_ptr<TForm2> open(const QString &subject)
    {
        help::setSubject(subject);
        auto w = std::make_unique<TForm2>(&dm->Tutorial, &dm->SQLQueryTutorial, nullptr);
        // The real beep is replaced by a counter so the character-limit test can observe it.
        w->beep = [this] { ++beeps; };
        w->show();
        return w;
    }
    // Page numbers of a subject in ascending order joined by commas, e.g. "1,2,4,5". With no pages
    // the tests expect an empty string.
    QString pages(const QString &subject)
    {
        return server(QStringLiteral("select list(PAGINA, ',') from (select PAGINA from TUTORIAL where ASSUNTO = ? "
                                     "order by PAGINA)"),
                      {subject});
    }

private Q_SLOTS:
    // The recorder is installed and the environment and database are ready before TDM is
    // constructed.
    void init()
    {
        messages.clear();
        beeps = 0;
        Messages::install(&messages);
        suite = std::make_unique<QTemporaryDir>();
        qputenv("MIROVANT_DIR", suite->path().toUtf8());
        const QString path = suite->filePath(QStringLiteral("TUTORIAL.BD"));
        // Builds the empty manual database file in the suite folder; the attachment below needs it
        // to exist.
        createManualDatabase(test::client(), path);
        fb::ConnectParams p;
        p.database = path;
        manualDb = fb::Attachment::attach(test::client(), p);
        dm = std::make_unique<TDM>();
    }
    // The data module goes first, then the test's attachment. The recorder is uninstalled last, so
    // nothing reports into a recorder the next test has cleared.
    void cleanup()
    {
        dm.reset();
        manualDb.reset();
        Messages::install(nullptr);
    }

    void firstOpeningCreatesTheGeometryFileAndPlacesTheWindow()
    {
        auto w = open(QStringLiteral("NAVEGADOR"));
        // TutorialIni::bytes takes top, left, height, width. Here that is top 200, left 300,
        // height 272, width 513, which matches the frame rect at x 300, y 200.
        QCOMPARE(fileBytes(iniPath()), TutorialIni::bytes({200, 300, 272, 513}));
        QCOMPARE(w->frameGeometry(), QRect(300, 200, 513, 272));
        QCOMPARE(w->windowTitle(), QStringLiteral("Manual do MIROVANT"));
    }

    void aWindowMovedToMinusEightIsWrittenAndReopensThere()
    {
        {
            auto w = open(QStringLiteral("NAVEGADOR"));
            w->move(-8, 40);
            w->close();
        }
        // A negative coordinate is written with its sign and three digits: -8 becomes "-008".
        QVERIFY(fileBytes(iniPath()).contains("\r\nMARGEM ESQUERDA.......: -008\r\n"));
        auto again = open(QStringLiteral("NAVEGADOR"));
        QCOMPARE(again->frameGeometry().topLeft(), QPoint(-8, 40));
    }

    // As openbox does: the frame is told only when the window is activated,
    // after the window was placed. The place is taken again then, once;
    // after that the window goes where the user moves it, and closing
    // writes that place.
    void aFrameToldLateTakesThePlaceOnceAndThenTheWindowStaysWhereMoved()
    {
        QMargins frame; // not told yet
        help::setSubject(QStringLiteral("NAVEGADOR"));
        TForm2 w(&dm->Tutorial, &dm->SQLQueryTutorial, nullptr);
        w.frameMargins = [&] { return frame; };
        w.show();
        // With no frame margins known yet, the client rect equals the stored frame rect.
        QCOMPARE(w.geometry(), QRect(300, 200, 513, 272));
        frame = QMargins(1, 20, 1, 5);
        QEvent activated(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &activated);
        // Once margins (1, 20, 1, 5) are known, the window is placed again inside the same frame.
        // Left is 300+1 = 301, top is 200+20 = 220, width is 513−1−1 = 511 and height is 272−20−5
        // = 247.
        QCOMPARE(w.geometry(), QRect(301, 220, 511, 247));

        // Dragged by its title bar: the window manager moves the frame.
        w.setGeometry(QRect(QPoint(41, 80), w.size()));
        // Polled, because the move may reach the window later than setGeometry returns.
        QTRY_COMPARE(w.geometry().topLeft(), QPoint(41, 80));
        w.close();
        // The client top-left (41, 80) minus margins left 1 and top 20 gives the frame at (40,
        // 60). It is stored as top 60, left 40, with the frame size 272×513 unchanged.
        QCOMPARE(TutorialIni::parse(fileBytes(iniPath())), (TutorialGeometry{60, 40, 272, 513}));
    }

    void arrowSizesFollowTheWidthHalfRoundedToEven()
    {
        auto w = open(QStringLiteral("NAVEGADOR"));
        // At outer width 513 each arrow is 245 wide, and the second starts one pixel after the
        // first ends (2+245+1 = 248).
        QCOMPARE(w->BitBtn2->geometry(), QRect(2, 212, 245, 21));
        QCOMPARE(w->BitBtn1->geometry(), QRect(248, 212, 245, 21));
        // Subtracts the frame's extra size so the outer size becomes 515×272 whatever the frame
        // is.
        w->resize(QSize(515, 272) - (w->frameGeometry().size() - w->size())); // outer width 515
        // Two more pixels of outer width make each arrow 247 wide, and the second moves to 2+247+1
        // = 250.
        QCOMPARE(w->BitBtn2->geometry(), QRect(2, 212, 247, 21));
        QCOMPARE(w->BitBtn1->geometry(), QRect(250, 212, 247, 21));
        QCOMPARE(w->DBRichEdit1->size(), QSize(491, 142));
    }

    void oneDisablesBothArrowsAndAddingAPageEnablesThem()
    {
        addPage(QStringLiteral("TABELA"), 1, QStringLiteral("Primeira"));
        auto w = open(QStringLiteral("TABELA"));
        QCOMPARE(w->DBRichEdit1->toPlainText(), QStringLiteral("Primeira"));
        // A subject with a single page has nothing to leaf to, so both arrows are off.
        QVERIFY(!w->BitBtn1->isEnabled() && !w->BitBtn2->isEnabled());
        w->addPageAction->trigger();
        QVERIFY(w->BitBtn1->isEnabled() && w->BitBtn2->isEnabled());
        // The added page takes number 2 and becomes the current page.
        QCOMPARE(pages(QStringLiteral("TABELA")), QStringLiteral("1,2"));

        // The new page is the current one; the first is one arrow back.
        QTest::keyClicks(w->DBRichEdit1, QStringLiteral("Segunda"));
        // Going back stores the typed text on page 2 first, as the server check below shows.
        w->BitBtn2->click();
        QCOMPARE(w->DBRichEdit1->toPlainText(), QStringLiteral("Primeira"));
        QCOMPARE(server(QStringLiteral("select TEXTO from TUTORIAL where ASSUNTO = 'TABELA' and PAGINA = 2")),
                 QStringLiteral("Segunda"));
        w->BitBtn2->click(); // on the first page nothing moves
        QCOMPARE(w->DBRichEdit1->toPlainText(), QStringLiteral("Primeira"));
    }

    void aNewPageTakesTheHighestNumberPlusOne()
    {
        // Pages 1, 2 and 4 leave a gap at 3.
        for (int page : {1, 2, 4})
            addPage(QStringLiteral("TABELA"), page, QString::number(page));
        auto w = open(QStringLiteral("TABELA"));
        w->addPageAction->trigger();
        // The gap is not filled: the new number is the highest, 4, plus one.
        QCOMPARE(pages(QStringLiteral("TABELA")), QStringLiteral("1,2,4,5"));
    }

    void deletingTheOnlyPageLeavesNoneAndTheNextOpeningAppendsPageOne()
    {
        addPage(QStringLiteral("TABELA"), 1, QStringLiteral("Única"));
        {
            auto w = open(QStringLiteral("TABELA"));
            w->deletePageAction->trigger();
            // The row is deleted in the database at once, not on close.
            QCOMPARE(pages(QStringLiteral("TABELA")), QString());
            // Nothing typed now could be kept anywhere.
            QVERIFY(w->DBRichEdit1->isReadOnly());
            QVERIFY(w->DBRichEdit1->toPlainText().isEmpty());
            w->close();
        }
        // Closing with no page stores nothing.
        QCOMPARE(pages(QStringLiteral("TABELA")), QString());
        auto w = open(QStringLiteral("TABELA"));
        QVERIFY(!w->DBRichEdit1->isReadOnly());
        w->close();
        // The next opening finds no page and appends page 1, which closing stores.
        QCOMPARE(pages(QStringLiteral("TABELA")), QStringLiteral("1"));
    }

    void theThousandAndFirstCharacterBeepsAndWarnsAndOnlyAThousandAreStored()
    {
        auto w = open(QStringLiteral("DENSIDADE"));
        w->DBRichEdit1->setFocus();
        // 998 characters and a line break, stored as CR LF: 1000.
        QTest::keyClicks(w->DBRichEdit1, QString(499, QLatin1Char('a')));
        QTest::keyClick(w->DBRichEdit1, Qt::Key_Return);
        QTest::keyClicks(w->DBRichEdit1, QString(499, QLatin1Char('b')));
        // The tooltip shows the stored length, counting the line break as two characters.
        QCOMPARE(w->DBRichEdit1->toolTip(), QStringLiteral("1000"));
        QVERIFY(w->Aviso->isHidden());
        QCOMPARE(beeps, 0);
        QTest::keyClick(w->DBRichEdit1, Qt::Key_C);
        QCOMPARE(w->DBRichEdit1->toolTip(), QStringLiteral("1001"));
        // The 1001st character shows the warning label and beeps once.
        QVERIFY(w->Aviso->isVisible());
        QCOMPARE(beeps, 1);
        QTest::keyClick(w->DBRichEdit1, Qt::Key_Backspace);
        // Back at 1000 characters, the warning hides again.
        QVERIFY(w->Aviso->isHidden());
        QTest::keyClicks(w->DBRichEdit1, QStringLiteral("cd"));
        w->close();
        const QString stored = server(QStringLiteral("select TEXTO from TUTORIAL where ASSUNTO = 'DENSIDADE'"));
        QCOMPARE(stored.size(), 1000);
        // Text past the limit is dropped on storing. The stored value is exactly the first 1000
        // characters with CR LF, even after "cd" was typed.
        QCOMPARE(stored, QString(499, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(499, QLatin1Char('b')));
        QVERIFY(messages.shown.isEmpty() && messages.reports.isEmpty());
    }

    // An empty subject is stored as '' and not as null, on page 1.
    void anEmptySubjectIsStoredAsAnEmptyText()
    {
        auto w = open(QString());
        QTest::keyClicks(w->DBRichEdit1, QStringLiteral("Sem assunto"));
        w->close();
        QCOMPARE(server(QStringLiteral("select count(*) from TUTORIAL where ASSUNTO = '' and PAGINA = 1")),
                 QStringLiteral("1"));
    }

    void accentedSubjectsRoundTripInWindows1252()
    {
        const QString subject = QStringLiteral("USAR PARÂMETROS DE FORMAÇÃO DE PRECO");
        {
            auto w = open(subject);
            QCOMPARE(w->DBEdit1->text(), subject);
            w->DBRichEdit1->insertPlainText(QStringLiteral("Ação"));
            w->close();
        }
        QCOMPARE(server(QStringLiteral("select octet_length(ASSUNTO) || '/' || octet_length(TEXTO) from TUTORIAL "
                                       "where ASSUNTO = ?"),
                        {subject}),
                 QStringLiteral("36/4"));
        auto w = open(subject);
        QCOMPARE(w->DBRichEdit1->toPlainText(), QStringLiteral("Ação"));
    }

    void anUnwritableGeometryFileStillLetsTheWindowClose()
    {
        auto w = open(QStringLiteral("NAVEGADOR"));
        QVERIFY(QFile::remove(iniPath()));
        // A folder at the file's path makes writing the geometry fail.
        QVERIFY(QDir().mkdir(iniPath())); // a folder where the file should be
        w->close();
        QVERIFY(!w->isVisible());
        // The failure goes to one report, and the close still happens.
        QCOMPARE(messages.reports.size(), 1);
        QVERIFY(messages.reports.first().startsWith(QStringLiteral("InputError: ")));
    }

    void aBadNumberInTheGeometryFileShowsNoPageAndClosingRewritesIt()
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The top margin is not a number.
        f.write("MARGEM SUPERIOR.......: abc\r\n");
        f.close();
        auto w = open(QStringLiteral("NAVEGADOR"));
        QCOMPARE(messages.reports.size(), 1);
        QVERIFY(messages.reports.first().startsWith(QStringLiteral("ConvertError: ")));
        // After the bad file, the window takes its default size of 590×270.
        QCOMPARE(w->size(), QSize(590, 270));
        // No page is shown, so the editor is read-only.
        QVERIFY(w->DBRichEdit1->isReadOnly());
        w->close();
        // Closing rewrites the whole file, starting with its header line.
        QVERIFY(fileBytes(iniPath()).startsWith("POSICAO E FORMATO DO TUTORIAL\r\n"));
        QCOMPARE(TutorialIni::parse(fileBytes(iniPath())).height, w->frameGeometry().height());
        // A window that showed no page adds none on close.
        QCOMPARE(pages(QStringLiteral("NAVEGADOR")), QString());
    }

    void noManualDatabaseIsReportedAndShowsNoPage()
    {
        // The window's own connection points at a folder that does not exist; the test's
        // attachment is unaffected.
        dm->SQLConnection1.setDatabase(suite->filePath(QStringLiteral("nao-existe/TUTORIAL.BD")));
        auto w = open(QStringLiteral("NAVEGADOR"));
        QCOMPARE(messages.reports.size(), 1);
        QVERIFY(w->DBRichEdit1->isReadOnly());
        w->close();
        QVERIFY(!w->isVisible());
    }

    // What the user typed is kept on screen until it can be stored: neither
    // closing nor leafing drops a page whose text the column cannot hold.
    void aPageOutsideWindows1252IsToldAndKeptOpenUntilCorrected()
    {
        addPage(QStringLiteral("TABELA"), 1, QStringLiteral("Antes"));
        addPage(QStringLiteral("TABELA"), 2, QStringLiteral("Outra"));
        auto w = open(QStringLiteral("TABELA"));
        // Moves the cursor to the end of the text so the insert appends.
        QTest::keyClick(w->DBRichEdit1, Qt::Key_End, Qt::ControlModifier);
        w->DBRichEdit1->insertPlainText(QStringLiteral(" \u2192 depois")); // an arrow, outside Windows-1252
        const QString typed = QStringLiteral("Antes \u2192 depois");

        // Leafing forward tries to store page 1 first. The arrow character cannot be stored, so a
        // message is shown, and the page and its text stay.
        w->BitBtn1->click();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(QStringLiteral("\u2192")), qPrintable(messages.shown.first()));
        QCOMPARE(w->DBRichEdit1->toPlainText(), typed);

        // Closing is refused for the same reason: a second message, and page 1 in the database
        // still holds "Antes".
        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(w->DBRichEdit1->toPlainText(), typed);
        QCOMPARE(server(QStringLiteral("select TEXTO from TUTORIAL where ASSUNTO = 'TABELA' and PAGINA = 1")),
                 QStringLiteral("Antes"));

        // Corrected, the page is stored and the window closes.
        QTest::keyClick(w->DBRichEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->DBRichEdit1, QStringLiteral("Antes e depois"));
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(server(QStringLiteral("select TEXTO from TUTORIAL where ASSUNTO = 'TABELA' and PAGINA = 1")),
                 QStringLiteral("Antes e depois"));
        // The successful store shows no further message.
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(messages.reports.isEmpty());
    }

    // The manual's file is on this workstation: each fault is told as what
    // it is, in Portuguese, the engine's words only in the report file.
    void aManualFileThatCannotBeOpenedIsToldInPortugueseAndLeavesNothingToPress()
    {
        const QString path = suite->filePath(QStringLiteral("TUTORIAL.BD"));
        // Releases the test's attachment so each round can replace, truncate or rewrite the file.
        manualDb.reset();
        const struct {
            const char *fault;
            std::function<void()> make;
            QString told;
        } cases[] = {
            {"missing", [&] { QFile::remove(path); }, QStringLiteral("não foi encontrado")},
            {"empty", [&] { QFile(path).resize(0); }, QStringLiteral("está vazio")},
            {"damaged",
             [&] {
                 QFile f(path);
                 QVERIFY(f.open(QIODevice::WriteOnly));
                 f.write(QByteArray(8192, 'x'));
             },
             QStringLiteral("está danificado")},
            {"read-only", [&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup); },
             QStringLiteral("somente para leitura")},
        };
        for (const auto &c : cases) {
            // Each round starts from a valid database built beside the path and renamed over it,
            // so only that round's fault applies.
            createManualDatabase(test::client(), path + QStringLiteral(".novo"));
            QFile::remove(path);
            QVERIFY(QFile::rename(path + QStringLiteral(".novo"), path));
            c.make();
            // The report file is removed so the "Causa: " check below sees this round's report
            // only.
            QFile::remove(errorReportFile());
            messages.clear();
            auto w = open(QStringLiteral("TABELA"));
            QVERIFY2(messages.reports.size() == 1, c.fault);
            const QString told = messages.reports.first();
            QVERIFY2(told.contains(QStringLiteral("Não foi possível abrir o manual: o arquivo ")) && told.contains(c.told)
                         && told.contains(QDir::toNativeSeparators(path)),
                     qPrintable(told));
            // The engine's own wording must not reach the user's message.
            for (const char *engine : {"servidor", "I/O error", "not a valid database", "no permission"})
                QVERIFY2(!told.contains(QLatin1String(engine)), qPrintable(told));
            QVERIFY2(fileBytes(errorReportFile()).contains("Causa: "), c.fault);

            // Nothing to leaf through or to add to.
            QVERIFY(w->DBRichEdit1->isReadOnly());
            QVERIFY(!w->BitBtn1->isEnabled() && !w->BitBtn2->isEnabled());
            // With no file to work on, leafing, adding and deleting must do nothing and report
            // nothing more, as checked below.
            w->BitBtn1->click();
            w->addPageAction->trigger();
            w->deletePageAction->trigger();
            w->close();
            QVERIFY(!w->isVisible());
            QVERIFY2(messages.reports.size() == 1 && messages.shown.isEmpty(),
                     qPrintable(messages.reports.join(QLatin1Char('|')) + messages.shown.join(QLatin1Char('|'))));
            // Gives the owner write permission back after the read-only case, so the next round
            // starts from a writable file.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    void aBoxClosingOverTheWindowDoesNotFetchThePagesAgain()
    {
        addPage(QStringLiteral("TABELA"), 1, QStringLiteral("Antes"));
        auto w = open(QStringLiteral("TABELA"));
        QTest::keyClick(w->DBRichEdit1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w->DBRichEdit1, QStringLiteral(" e depois"));
        // A modal box over the window takes activation away and hands it back when accepted.
        QDialog box(w.get());
        QTimer::singleShot(50, &box, &QDialog::accept);
        box.exec();
        w->activateWindow();
        QTest::qWait(50);
        // Coming back from the box does not count as a new activation, and the unsaved typing is
        // still there.
        QCOMPARE(w->activationCount(), 1);
        QCOMPARE(w->DBRichEdit1->toPlainText(), QStringLiteral("Antes e depois"));
    }
};

CADV_TEST_MAIN(ManualTest)

#include "test_manual.moc"
