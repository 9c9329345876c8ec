/*
 * Checks how the program's context help picks its subject and opens the manual. Right-clicks, the
 * keyboard's menu key, focus moves, mouse hovers and combo choices may each set help::subject().
 * F1, or the first entry of the popup menu, then opens a modal manual window at that subject. Each
 * test builds a test::Window whose prepare step writes a demo manual database into a fresh
 * temporary folder named by MIROVANT_DIR. ManualWatch must be armed before the key or action that
 * opens the manual, and handFocusBack stands in for a window manager returning focus afterwards.
 */
#include "gui/app/TFormCadCaps.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBComboBox.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBNavigator.h"
#include "gui/kit/ContextHelp.h"
#include "gui/login/PainelLogin.h"
#include "gui/manual/TForm2.h"
#include "gui/registry/PainelComponentes.h"
#include "core/data/TDM.h"
#include "core/rules/DatabaseCreator.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/CadTestMain.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include "gui/lists/PainelFichaTecnica.h"
#include "gui/lists/PainelItens.h"
#include "gui/lists/SearchHitList.h"
#include "gui/controls/DBGrid.h"
#include "gui/controls/DBMemo.h"
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace cadv;

namespace {

using test::RecordingMessages;

// A demo manual in the suite folder, there before the window opens.
test::WindowOptions withManual(const QString &suite)
{
    test::WindowOptions options;
    // The suite path is captured by value because prepare runs later, while the window is being
    // built; the attachment it is handed goes unused.
    options.prepare = [suite](fb::Attachment &) {
        createManualDatabase(test::client(), suite + QStringLiteral("/TUTORIAL.BD"), DemoData::Demo);
    };
    return options;
}

// The event is delivered synchronously, so the subject a control's handler sets can be compared as
// soon as this returns, while the popup it shows is checked with QTRY. With Keyboard as the reason
// it mimics the menu key, which the record panel answers by placing its menu at the control's
// corner.
void rightClick(QWidget *w, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse)
{
    const QPoint at(3, 3);
    QContextMenuEvent e(reason, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &e);
}

// What the manual showed when it opened next; it is closed at once.
struct ManualWatch {
    QString subject;
    QString page;
    bool opened = false;
    // Retries of look() come 10 ms apart, so there are about two seconds of waiting before it
    // gives up with opened left false.
    int tries = 200;
    void arm()
    {
        // A zero-delay timer runs only once control is back in an event loop; when the opening
        // keypress runs the manual modally, that loop is the manual's own, which is how look()
        // finds it as the active modal widget.
        QTimer::singleShot(0, [this] { look(); });
    }
    void look()
    {
        auto *manual = qobject_cast<TForm2 *>(QApplication::activeModalWidget());
        if (!manual) {
            if (--tries > 0)
                QTimer::singleShot(10, [this] { look(); });
            return;
        }
        opened = true;
        subject = manual->DBEdit1->text();
        page = manual->storedText();
        // Closing ends the modal loop, letting the keypress or trigger that opened the manual
        // return to the test.
        manual->close();
    }
};

// What a window manager does when a window of the program closes: the
// main window is active again and its control has the focus back.
bool handFocusBack(QWidget *window, QWidget *control)
{
    window->activateWindow();
    // Waits, for qWaitFor's default timeout, until the application's focus widget is the given
    // control; returns false if it never gets there.
    return QTest::qWaitFor([control] { return QApplication::focusWidget() == control; });
}

} // namespace

class ContextHelpTest : public QObject {
    Q_OBJECT
    RecordingMessages messages;
    // A new folder for each test, so no manual database written under MIROVANT_DIR carries over
    // between tests.
    std::unique_ptr<QTemporaryDir> suite;

private Q_SLOTS:
    void init()
    {
        messages.clear();
        Messages::install(&messages);
        suite = std::make_unique<QTemporaryDir>();
        // Pointed at this test's folder, where withManual writes the manual database.
        qputenv("MIROVANT_DIR", suite->path().toUtf8());
        // Cleared so that checks on whether a subject is kept or replaced start from a known
        // value.
        help::setSubject(QString());
    }
    // Uninstalled so that the recorder, a member of this object, is not left installed after the
    // test.
    void cleanup() { Messages::install(nullptr); }

    // Entering the sale unit by Tab does not change the subject, so F1 there opens the page set by
    // the earlier right-click on the search button, and no error may be recorded along the way.
    void rightClickOnSearchThenF1InTheSaleUnitOpensThePesquisarPage()
    {
        test::Window w(withManual(suite->path()));
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        PainelComponentes *p = w.panel();
        rightClick(p->BotPesqcomp);
        QCOMPARE(help::subject(), QStringLiteral("PESQUISAR"));
        QTRY_VERIFY(w.form->PopupMenu1->isVisible());
        QTest::keyClick(w.form->PopupMenu1, Qt::Key_Escape);
        QTRY_VERIFY(!w.form->PopupMenu1->isVisible());

        // The same unlock comes before every test that focuses or activates the unit combos.
        w.form->recordFieldUnlock();
        p->DBCBUnid->setFocus();
        QTest::keyClick(p->DBCBUnid, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p->DBCBUnidVenda));
        ManualWatch manual;
        manual.arm();
        QTest::keyClick(p->DBCBUnidVenda, Qt::Key_F1);
        QVERIFY(manual.opened);
        QCOMPARE(manual.subject, QStringLiteral("PESQUISAR"));
        QVERIFY(manual.page.startsWith(QStringLiteral("O botão \"Pesquisar\"")));
        QCOMPARE(help::subject(), QStringLiteral("PESQUISAR"));
        QVERIFY(messages.reports.isEmpty());
    }

    // Focus coming back from another window lands where it left: the
    // record panel's subject is not set again.
    void ajudaChosenByKeysOpensTheRightClickedButtonsPage()
    {
        test::Window w(withManual(suite->path()));
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        PainelComponentes *p = w.panel();
        p->DBEdit1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p->DBEdit1));
        rightClick(p->BotPesqcomp);
        QTRY_VERIFY(QApplication::activePopupWidget() == w.form->PopupMenu1);
        // Down, then Return, chooses a menu entry from the keyboard; the Return blocks in the
        // manual's modal loop, which is why the watch is armed before it.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
        ManualWatch manual;
        manual.arm();
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        QTRY_VERIFY(manual.opened);
        QCOMPARE(manual.subject, QStringLiteral("PESQUISAR"));
        // Focus coming back to DBEdit1 from the manual must not replace the subject with the
        // record panel's own.
        QVERIFY(handFocusBack(w.form.get(), p->DBEdit1));
        QCOMPARE(help::subject(), QStringLiteral("PESQUISAR"));
    }

    void f1AfterTheManualClosedOpensTheSamePageAgain()
    {
        test::Window w(withManual(suite->path()));
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        PainelComponentes *p = w.panel();
        w.form->recordFieldUnlock();
        p->DBCBUnid->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p->DBCBUnid));
        // From the menu key the stock unit sets its subject, UNIDADE, which the F1 presses below
        // rely on.
        rightClick(p->DBCBUnid, QContextMenuEvent::Keyboard);
        QTRY_VERIFY(QApplication::activePopupWidget() == w.form->PopupMenu1);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Two rounds: the manual closing and focus coming back must leave the subject in place for
        // the next F1.
        for (int opening = 1; opening <= 2; ++opening) {
            ManualWatch manual;
            manual.arm();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            QTRY_VERIFY(manual.opened);
            QCOMPARE(manual.subject, QStringLiteral("UNIDADE"));
            QVERIFY(handFocusBack(w.form.get(), p->DBCBUnid));
            QCOMPARE(help::subject(), QStringLiteral("UNIDADE"));
        }
    }

    void theMouseOverThePanelBackgroundReplacesAFieldsSubject()
    {
        test::Window w(withManual(suite->path()));
        PainelComponentes *p = w.panel();
        rightClick(p->DBEdit1);
        QCOMPARE(help::subject(), QStringLiteral("MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO"));
        QTRY_VERIFY(w.form->PopupMenu1->isVisible());
        w.form->PopupMenu1->hide();
        const QPoint background(5, 5);
        // Makes sure (5, 5) hits no child, so the hover lands on the panel itself and the subject
        // becomes the panel's general one instead of the field's.
        QCOMPARE(p->childAt(background), nullptr);
        QTest::mouseMove(p, background);
        QTRY_COMPARE(help::subject(), QStringLiteral("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));
    }

    void subjectsOfTheRecordPanelsControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("subject");
        // Each row pairs a control's object name with the subject expected after its menu key; the
        // row is named after the control.
        const char *const rows[][2] = {
            {"BotFecharComp", "FECHAR - Cad. Matérias Primas"}, {"botgradecomp", "TABELA"},
            {"botsinonimos", "SINÔNIMOS"}, {"BotIncompat", "INCOMPATÍVEIS"}, {"BotItens", "ITENS ASSOCIADOS"},
            {"BotFichaTec", "FICHA TÉCNICA"}, {"DBEdit50", "CÓDIGO"}, {"DBEdit2", "CUSTO UNITÁRIO R$"},
            {"DBEdit5", "MULTIPLICADOR"}, {"DBCBUnid", "UNIDADE"}, {"DBCBUnidVenda", "UNIDADE DE VENDA"},
            {"DBEdit6", "DIVISOR DE UNIDADE"}, {"DBEdit25", "ESTOQUE MÍNIMO"}, {"DBEdit90", "ESTOQUE MÁXIMO"},
            {"DBEdit9", "FATOR DE CORREÇÃO"}, {"DBDensidade", "DENSIDADE"}, {"DBEdit16", "CUSTO FIXO"},
            {"DBComboBox2", "USAR PARÂMETROS DE FORMAÇÃO DE PRECO"}, {"DBEdit8", "VALOR UNITÁRIO DE VENDA"},
            {"DBNavigator1", "NAVEGADOR"}, {"NomeComponente", "PESQUISAR DESCRIÇÃO"}};
        // Subjects carry accented characters and are read as UTF-8; control names are plain ASCII.
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromUtf8(r[1]);
    }
    // From the keyboard's menu key: "Ajuda" at the control's corner.
    void subjectsOfTheRecordPanelsControls()
    {
        QFETCH(QString, control);
        QFETCH(QString, subject);
        test::Window w(withManual(suite->path()));
        auto *target = w.form->findChild<QWidget *>(control);
        QVERIFY(target);
        rightClick(target, QContextMenuEvent::Keyboard);
        QCOMPARE(help::subject(), subject);
        QTRY_VERIFY(w.form->PopupMenu1->isVisible());
        // The menu opened from the keyboard sits at the control's top-left corner, in global
        // coordinates.
        QCOMPARE(w.form->PopupMenu1->pos(), target->mapToGlobal(QPoint(0, 0)));
        w.form->PopupMenu1->hide();
    }

    void aRightClickOnALabelShowsTheRecordPanelsMenuWithTheSubjectUnchanged()
    {
        test::Window w(withManual(suite->path()));
        // Preset so the test can tell whether the label's right-click touched the subject.
        help::setSubject(QStringLiteral("NAVEGADOR"));
        auto *label = w.panel()->findChild<QLabel *>(QStringLiteral("LabelDBEdit25"));
        QVERIFY(label);
        rightClick(label);
        QTRY_VERIFY(w.form->PopupMenu1->isVisible());
        QCOMPARE(help::subject(), QStringLiteral("NAVEGADOR"));
        w.form->PopupMenu1->hide();
    }

    void theFocusEnteringTheRecordPanelFromOutsideSetsItsSubject()
    {
        test::Window w(withManual(suite->path()));
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        PainelComponentes *p = w.panel();
        w.form->recordFieldUnlock();
        // The login panel lies outside the record panel; focusing its name field gives a starting
        // point from outside.
        w.form->PainelLogin_->show();
        w.form->PainelLogin_->EditNome->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.form->PainelLogin_->EditNome));
        // A subject the panel would not set by itself, so a change proves that the panel set its
        // own.
        help::setSubject(QStringLiteral("TABELA"));
        p->DBEdit50->setFocus();
        QTRY_COMPARE(help::subject(), QStringLiteral("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));

        // Moving within the panel changes nothing; entering the navigator does.
        help::setSubject(QStringLiteral("TABELA"));
        p->DBEdit25->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p->DBEdit25));
        QCOMPARE(help::subject(), QStringLiteral("TABELA"));
        QWidget *navButton = p->DBNavigator1->findChild<QWidget *>(QStringLiteral("nbNext"));
        QVERIFY(navButton);
        navButton->setFocusPolicy(Qt::StrongFocus);
        navButton->setFocus();
        QTRY_COMPARE(help::subject(), QStringLiteral("NAVEGADOR"));
    }

    void pickingAStockUnitSetsItsSubject()
    {
        test::Window w(withManual(suite->path()));
        PainelComponentes *p = w.panel();
        w.form->recordFieldUnlock();
        help::setSubject(QStringLiteral("NAVEGADOR"));
        // The signal is emitted directly, as a choice from the list would emit it, without opening
        // the popup.
        Q_EMIT p->DBCBUnid->activated(1);
        QCOMPARE(help::subject(), QStringLiteral("UNIDADE"));
        // The sale unit sets its subject on a right-click only.
        Q_EMIT p->DBCBUnidVenda->activated(1);
        QCOMPARE(help::subject(), QStringLiteral("UNIDADE"));
    }

    void theLoginFieldsKeepTheStandardTextMenu()
    {
        test::Window w(withManual(suite->path()));
        QLineEdit *name = w.form->PainelLogin_->EditNome;
        w.form->PainelLogin_->show();
        // The standard menu runs its own loop; close it once it is up.
        bool standardMenu = false;
        // standardMenu ends true only when the popup found is some menu other than PopupMenu1; if
        // no popup is up after 50 ms, it stays false and the check below fails.
        QTimer::singleShot(50, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                standardMenu = menu != w.form->PopupMenu1;
                menu->close();
            }
        });
        rightClick(name);
        // The login name field still sets its subject, even though the menu it shows is the
        // standard one.
        QCOMPARE(help::subject(), QStringLiteral("IDENTIFICAÇÃO DO USUÁRIO"));
        QTRY_VERIFY(standardMenu);
        QVERIFY(!w.form->PopupMenu1->isVisible());
    }

    void theListPanelsSetTheirSubjects()
    {
        test::Window w(withManual(suite->path()));
        QTRY_VERIFY(w.dm.Componentes.isOpen());
        for (SearchHitList *list : {w.form->PainelPesqComp_, w.form->PainelPesqSino_}) {
            // Cleared before each list, so the second list's subject is proven by its own hover
            // and not left over from the first.
            help::setSubject(QString());
            list->show();
            QTest::mouseMove(list->grid()->viewport(), QPoint(10, 10));
            QTRY_COMPARE(help::subject(), QStringLiteral("OPÇÕES MAIS PRÓXIMAS"));
            list->hide();
        }

        // The sheet keeps the standard text menu.
        PainelFichaTecnica *sheet = w.form->PainelFichaTecnica_;
        sheet->show();
        bool standardMenu = false;
        QTimer::singleShot(50, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                standardMenu = menu != w.form->PopupMenu1;
                menu->close();
            }
        });
        // Same closing timer as for the login field; the right-click goes to the memo's viewport,
        // where its mouse events arrive.
        rightClick(sheet->DBFichaTec->viewport());
        QCOMPARE(help::subject(), QStringLiteral("FICHA TÉCNICA"));
        QTRY_VERIFY(standardMenu);
        sheet->hide();

        // F1 in the items grid opens the manual at the items' subject.
        w.panel()->BotItens->click();
        // The click on BotItens moves the focus into the items grid, and that focus is what sets
        // the items' subject before F1.
        QTRY_VERIFY(w.form->PainelItens_->grid()->hasFocus());
        QCOMPARE(help::subject(), PainelItens::helpSubject());
        ManualWatch watch;
        watch.arm();
        QTest::keyClick(w.form->PainelItens_->grid(), Qt::Key_F1);
        QTRY_VERIFY(watch.opened);
        QCOMPARE(watch.subject, PainelItens::helpSubject());
    }

    void ajudaOpensTheManualWithoutRunningTheActivationAgain()
    {
        test::Window w(withManual(suite->path()));
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        // Counts activations of the main form; one after opening is the baseline for checking that
        // the manual sets off no other.
        QTRY_COMPARE(w.form->activationCount(), 1);
        const bool buttonsBefore = w.panel()->botgradecomp->isEnabled();
        rightClick(w.panel()->DBEdit90);
        ManualWatch manual;
        manual.arm();
        // The first action of PopupMenu1 opens the manual modally, so opened is already set when
        // the trigger returns.
        w.form->PopupMenu1->actions().first()->trigger();
        QVERIFY(manual.opened);
        QCOMPARE(manual.subject, QStringLiteral("ESTOQUE MÁXIMO"));
        // Leaves time for any activation that closing the manual might set off before counting
        // again.
        QTest::qWait(50);
        QCOMPARE(w.form->activationCount(), 1);
        QCOMPARE(w.panel()->botgradecomp->isEnabled(), buttonsBefore);
        QVERIFY(w.panel()->isVisible());
    }

    void f1OutsideTheListedControlsOpensNothing()
    {
        test::Window w(withManual(suite->path()));
        bool opened = false;
        // Closes any modal window that appears, so that an unexpected manual would not hang the
        // test, and records that it appeared.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        w.panel()->DBEdit1->setFocus();
        // No right-click has set a subject here and init cleared it, so F1 from DBEdit1 must open
        // nothing.
        QTest::keyClick(w.panel()->DBEdit1, Qt::Key_F1);
        QTest::qWait(30);
        QVERIFY(!opened);
    }
};

CADV_TEST_MAIN(ContextHelpTest)

#include "test_context_help.moc"
