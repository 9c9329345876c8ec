/*
 * Drives the registration window end to end through Qt Test. Each slot builds a fresh Window
 * fixture over a test database and, in most cases, waits until the form is active with exactly one
 * activation counted. It then presses navigator buttons, types keys, clicks or raises signals, and
 * checks widget state, dataset state, rows read back from the server and the messages the sink
 * recorded. init prepares the member sink with the suite folder before each slot, and cleanup
 * installs a null sink after it. ModalMessages and userClick reproduce a real press whose release
 * arrives while a modal box is up, which a plain QTest::mouseClick cannot show.
 */
#include "gui/controls/DBComboBox.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBNavigator.h"
#include "gui/base/Messages.h"
#include "gui/app/TFormCadCaps.h"
#include "gui/app/TerminationSignals.h"
#include "gui/controls/DBGrid.h"
#include "gui/controls/DBMemo.h"
#include "gui/kit/PickList.h"
#include "gui/lists/PainelSinonimos.h"
#include "gui/kit/SubPanel.h"
#include "core/rules/DatabaseCreator.h"
#include "core/data/TDM.h"
#include "gui/login/PainelLogin.h"
#include "gui/registry/PainelComponentes.h"
#include "core/rules/VehicleFieldRules.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/CadTestMain.h"

#include <QDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <csignal>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <utility>

using namespace cadv;
using test::scalar;
using test::Window;
using test::WindowOptions;

namespace {

// Collects every item text of a combo box in index order, so a whole list can be compared in one
// QCOMPARE; an empty box gives an empty list.
QStringList itemsOf(QComboBox *c)
{
    QStringList list;
    for (int i = 0; i < c->count(); ++i)
        list << c->itemText(i);
    return list;
}

// Boxes as the user meets them: modal, and answered only after the hand that
// brought one up with a press has let go of the button. That release meets
// the box, which keeps it from the window.
class ModalMessages : public test::RecordingMessages {
public:
    // Records the message first, then runs a real modal QDialog over the active window. A
    // zero-delay timer fires inside exec's own event loop, runs the pending action and accepts the
    // box, so exec returns without input and the caller sees a truly blocking box.
    void show(Kind kind, const QString &text) override
    {
        RecordingMessages::show(kind, text);
        QDialog box(QApplication::activeWindow());
        box.setModal(true);
        QTimer::singleShot(0, &box, [this, &box] {
            // std::exchange empties whileShown before calling it, so the action runs at most once:
            // a second box during the same press only gets accepted, and the release is never sent
            // twice.
            if (const auto letGo = std::exchange(whileShown, {}))
                letGo();
            box.accept();
        });
        box.exec();
    }
    // Set by userClick only for the length of one press; when empty, a box is simply accepted.
    std::function<void()> whileShown;
};

// A click of the hand, through the window system: press, then release.
void userClick(ModalMessages &messages, QWidget *target)
{
    // Events go to the top-level QWindow, not to the widget, so they pass through the window
    // system's delivery as a real pointer would. The point is the target's centre, mapped from
    // widget to global to window coordinates.
    QWindow *window = target->window()->windowHandle();
    const QPoint at = window->mapFromGlobal(target->mapToGlobal(target->rect().center()));
    bool released = false;
    // If the press brings up a box, the release is sent from inside that box's event loop while
    // the box is still modal.
    messages.whileShown = [&] {
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        released = true;
    };
    // mousePress returns only after every box the press opened has been accepted.
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    // Cleared so that a later box, one this press did not cause, sends no stray release.
    messages.whileShown = {};
    // No box appeared during the press, so the release follows normally and completes an ordinary
    // click.
    if (!released)
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

} // namespace

// Each private slot is one case; Qt Test calls init before it and cleanup after it.
class MainWindowTest : public QObject {
    Q_OBJECT
    test::RecordingMessages messages;
    // Temporary folder used as the suite's shared folder. The login files and the error log are
    // written and read here, and it lives as long as this object, so files one case leaves behind
    // are seen by the next.
    QTemporaryDir suite;

private Q_SLOTS:
    void init()
    {
        messages.confirmationsShown = true;
        messages.begin(suite);
    }
    // Installing null after each case leaves no sink from this case in place for the next one.
    void cleanup() { Messages::install(nullptr); }

    // The unit lists are filled on the first activation only. Both combos get the same list, and a
    // modal dialog handing the focus back does not count as a second activation.
    void activationFillsTheUnitListsOnce()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        // Plain code-point order: the uppercase "L" and "UI" come before the lowercase "cps".
        const QStringList units = {"L", "UI", "cps", "g", "gts", "kg", "mcg", "mg", "ml", "un"};
        QCOMPARE(itemsOf(w.panel()->DBCBUnid), units);
        QCOMPARE(itemsOf(w.panel()->DBCBUnidVenda), units);

        // A modal window closing gives the focus back without a new activation.
        QDialog dialog(w.form.get());
        // The timer accepts the dialog from inside exec so the case never blocks. The wait
        // afterwards gives a late activation event time to arrive before the count is checked.
        QTimer::singleShot(50, &dialog, &QDialog::accept);
        dialog.exec();
        QTest::qWait(50);
        QCOMPARE(w.form->activationCount(), 1);

        // A second fixture whose unit source is empty; both lists must then stay empty rather than
        // keep any items.
        Window empty(WindowOptions{.emptyUnits = true});
        QVERIFY(QTest::qWaitForWindowActive(empty.form.get()));
        QTRY_COMPARE(empty.form->activationCount(), 1);
        QCOMPARE(empty.panel()->DBCBUnid->count(), 0);
        QCOMPARE(empty.panel()->DBCBUnidVenda->count(), 0);
    }

    // Browse mode enables every main button and the description but locks the unit cost and the
    // stock unit. Insert turns the buttons off, opens the fields, presets code 000153 and unit g
    // and focuses the description. Cancel must restore every browse lock.
    void locksFollowTheRecordState()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        PainelComponentes *p = w.panel();
        // Run before Insert and again after Cancel. A failing QVERIFY inside the lambda returns
        // from the lambda only, so the slot itself goes on to its later checks.
        auto browse = [&] {
            for (QPushButton *b : p->mainButtons())
                QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
            QVERIFY(p->DBEdit1->isEnabled());
            QVERIFY(!p->DBEdit2->isEnabled());
            QVERIFY(!p->DBCBUnid->isEnabled());
            QVERIFY(p->botsinonimos->isEnabled());
        };
        browse();

        QTest::mouseClick(w.nav("nbInsert"), Qt::LeftButton);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Insert);
        for (QPushButton *b : p->mainButtons())
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(p->DBEdit2->isEnabled());
        QVERIFY(p->DBComboBox2->isEnabled());
        QVERIFY(!p->botsinonimos->isEnabled());
        // The insert proposes the next free code. The empty-insert case below relies on the same
        // numbering when it looks for 000154.
        QCOMPARE(p->DBEdit50->text(), QStringLiteral("000153"));
        QCOMPARE(p->DBCBUnid->currentText(), QStringLiteral("g"));
        QTRY_VERIFY(p->DBEdit1->hasFocus());

        QTest::mouseClick(w.nav("nbCancel"), Qt::LeftButton);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        browse();
    }

    // The typed description is stored normalized: "GEL DE ÁLOE Vera" becomes "Gel de aloe vera",
    // capitalised only at the start and without the accent, both on the server and in the field.
    void aNewVehicleIsStoredNormalized()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        QTest::mouseClick(w.nav("nbInsert"), Qt::LeftButton);
        QTRY_VERIFY(w.panel()->DBEdit1->hasFocus());
        QTest::keyClicks(w.panel()->DBEdit1, QStringLiteral("GEL DE ÁLOE Vera"));
        QTest::mouseClick(w.nav("nbPost"), Qt::LeftButton);
        // QVERIFY2 prints every recorded message on failure, so an unexpected box shows up in the
        // test log.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        QCOMPARE(w.server(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = '000153'")),
                 QStringLiteral("Gel de aloe vera"));
        QCOMPARE(w.panel()->DBEdit1->text(), QStringLiteral("Gel de aloe vera"));

        // An empty description: the description's own message as the focus
        // leaves it for the navigator, the post's, and the new row is dropped.
        QTest::mouseClick(w.nav("nbInsert"), Qt::LeftButton);
        // The click on the navigator takes the focus from the still-empty description, so its own
        // check fires before the post's.
        QTest::mouseClick(w.nav("nbPost"), Qt::LeftButton);
        QCOMPARE(messages.shown, (QStringList{QStringLiteral("Favor digitar a Descrição do Produto."),
                                              QStringLiteral("Descrição e/ou Código em branco. Cadastro será Cancelado.")}));
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        // Had the second insert been kept it would have taken 000154, right after the stored
        // 000153; zero rows shows it was dropped.
        QCOMPARE(w.server(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000154'")), QStringLiteral("0"));
    }

    // The same blank post as above, but with real modal boxes through userClick, so each release
    // lands while a box is up. The record returns to the one shown before, the buttons are free
    // again, no third message appears and no row is stored.
    void aBlankNewVehiclePostedWithTheMouseIsDropped()
    {
        ModalMessages modal;
        // Set up before the Window is built, as the member sink is in init.
        modal.begin(suite);
        Window w;
        QVERIFY(w.ready());
        // The record shown before the insert; after the drop the dataset must be back on it.
        const QString before = w.current("CODIGO");
        userClick(modal, w.nav("nbInsert"));
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Insert);
        QTRY_VERIFY(w.panel()->DBEdit1->hasFocus());
        // The description's message as the focus leaves it, then the post's.
        userClick(modal, w.nav("nbPost"));
        QCOMPARE(modal.shown, (QStringList{QStringLiteral("Favor digitar a Descrição do Produto."),
                                           QStringLiteral("Descrição e/ou Código em branco. Cadastro será Cancelado.")}));
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        QCOMPARE(w.current("CODIGO"), before);
        QVERIFY(w.mainButtonsEnabled());
        // A short wait lets any late event from the delivered releases run. The count staying at
        // two shows that no second round of messages followed.
        QTest::qWait(20);
        QCOMPARE(modal.shown.size(), 2);
        QCOMPARE(w.server(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000153'")), QStringLiteral("0"));
    }

    // Closing the form during an edit posts the pending text. "42,5" typed with a decimal comma
    // reads back from the server as 42.5.
    void closingDuringAnEditStoresIt()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        const QString code = w.dm.Componentes.text(QStringLiteral("CODIGO"));
        QTest::mouseClick(w.nav("nbEdit"), Qt::LeftButton);
        w.panel()->DBEdit25->setFocus();
        // Ctrl+A selects the old value, so the typed text replaces it instead of being appended;
        // the later cases rely on the same step.
        QTest::keyClick(w.panel()->DBEdit25, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.panel()->DBEdit25, QStringLiteral("42,5"));
        w.form->close();
        // The code is bound as a query parameter, and the stored number prints with a point.
        QCOMPARE(w.server(QStringLiteral("select ESTOQUECRITICO from COMPONEN where CODIGO = ?"), {code}),
                 QStringLiteral("42.5"));
    }

    // Esc closes the window only while the close button is enabled. During an insert that button
    // is locked with the others, so the key does nothing; after Cancel the same key closes the
    // window.
    void escapeClosesOnlyWhenTheButtonsAreFree()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        QTest::mouseClick(w.nav("nbInsert"), Qt::LeftButton);
        QTRY_VERIFY(w.panel()->DBEdit1->hasFocus());
        QTest::keyClick(w.panel()->DBEdit1, Qt::Key_Escape);
        QVERIFY(w.form->isVisible()); // "&Fechar" is locked while a record is being changed
        QTest::mouseClick(w.nav("nbCancel"), Qt::LeftButton);
        w.panel()->DBEdit1->setFocus();
        QTest::keyClick(w.panel()->DBEdit1, Qt::Key_Escape);
        QTRY_VERIFY(!w.form->isVisible());
    }

    // Return moves the focus from field to field in an order set by the financial right. With the
    // right, the walk passes the cost and money fields and wraps to DBEdit2. Without it, those
    // fields are skipped and the walk wraps to the stock unit.
    void enterWalksTheFieldsAsTheRightAllows()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        PainelComponentes *p = w.panel();
        // Starts at the description and sends Return to whatever holds the focus. A combo counts
        // as reached when the focus sits in its inner editor, hence isAncestorOf.
        auto walk = [&](QList<QWidget *> expected) {
            p->DBEdit1->setFocus();
            QTRY_VERIFY(p->DBEdit1->hasFocus());
            for (QWidget *next : expected) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTRY_VERIFY2(next->hasFocus() || next->isAncestorOf(QApplication::focusWidget()),
                             qPrintable(next->objectName() + QStringLiteral(" expected, focus on ") +
                                        QApplication::focusWidget()->objectName()));
            }
        };
        QTest::mouseClick(w.nav("nbEdit"), Qt::LeftButton);
        w.form->setFinancialRight(true);
        // The last step wraps from DBComboBox2 back to DBEdit2, not to the description.
        walk({p->DBEdit2, p->DBEdit5, p->DBCBUnid, p->DBCBUnidVenda, p->DBEdit6, p->DBEdit25, p->DBEdit90, p->DBEdit9,
              p->DBDensidade, p->DBEdit16, p->DBComboBox2, p->DBEdit2});
        // Leaving the unit cost without the right would send the focus elsewhere.
        p->DBEdit1->setFocus();
        w.form->setFinancialRight(false);
        // Without the right, the first Return skips DBEdit2 and DBEdit5, and after DBDensidade the
        // walk wraps to DBCBUnid.
        walk({p->DBCBUnid, p->DBCBUnidVenda, p->DBEdit6, p->DBEdit25, p->DBEdit90, p->DBEdit9, p->DBDensidade,
              p->DBCBUnid});

        // A click on a money field: the message, and the focus waits in the stock unit.
        QTest::mouseClick(p->DBEdit16, Qt::LeftButton);
        QCOMPARE(messages.shown.last(), FinancialAccessDeniedMessage);
        // The stock unit is a combo, so the focus may be in its editor rather than on the combo
        // itself.
        QTRY_VERIFY(p->DBCBUnid->hasFocus() || p->DBCBUnid->isAncestorOf(QApplication::focusWidget()));
    }

    // Each row of the field table, a row added later among them: its control
    // bound to its column, shut by the record-field lock, and a money field
    // closed to a click without the financial right.
    void everyFieldIsWiredAsItsRowSays()
    {
        // Runs the whole field table against the live panel, so a new row is checked here without
        // a new case.
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        PainelComponentes *p = w.panel();
        for (const PainelComponentes::Field &field : PainelComponentes::fields()) {
            // The control is looked up by the object name its row declares; if none is found, the
            // failure reports that name.
            QWidget *control = p->findChild<QWidget *>(QString::fromLatin1(field.decl.name));
            QVERIFY2(control, field.decl.name);
            const auto *edit = qobject_cast<DBEdit *>(control);
            const auto *combo = qobject_cast<DBComboBox *>(control);
            // Each row's control must be a DBEdit or a DBComboBox; the bound column is read from
            // whichever cast succeeds and must equal the row's column.
            QCOMPARE(edit ? edit->field() : combo->field(), QString::fromLatin1(field.decl.column));

            // Lock and unlock are applied for each row, so every control is seen in both states
            // and left enabled for the next row.
            w.form->recordFieldLock();
            // The description stays open: the lock leaves it for the next record.
            QCOMPARE(control->isEnabled(), field.lockPlace == PainelComponentes::kNotLocked || control == p->DBEdit1);
            w.form->recordFieldUnlock();
            QVERIFY(control->isEnabled());

            if (!field.financial)
                continue;
            // The right is dropped and the messages cleared for each row, so each money field's
            // click is judged alone: exactly one denial, and the focus sent to the stock unit.
            w.form->setFinancialRight(false);
            messages.shown.clear();
            QTest::mouseClick(control, Qt::LeftButton);
            QCOMPARE(messages.shown, QStringList{FinancialAccessDeniedMessage});
            QTRY_VERIFY2(p->DBCBUnid->isAncestorOf(QApplication::focusWidget()) || p->DBCBUnid->hasFocus(),
                         field.decl.name);
        }
    }

    // Leaving the money fields recomputes the price in DBEdit8. With 10 in DBEdit6, 2,5 in DBEdit5
    // and 12 in DBEdit2, it shows 3,000 with three decimals and a comma.
    void leavingTheMoneyFieldsRecomputesThePrice()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        w.form->setFinancialRight(true);
        PainelComponentes *p = w.panel();
        QTest::mouseClick(w.nav("nbEdit"), Qt::LeftButton);
        // Focuses the field, replaces its whole text and presses Return, so the field's leave
        // handling runs as when a user moves on.
        auto type = [&](DBEdit *e, const QString &text) {
            e->setFocus();
            QTRY_VERIFY(e->hasFocus());
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Return);
        };
        type(p->DBEdit6, QStringLiteral("10"));
        type(p->DBEdit5, QStringLiteral("2,5"));
        type(p->DBEdit2, QStringLiteral("12"));
        QCOMPARE(p->DBEdit8->text(), QStringLiteral("3,000"));

        // Below the minimum cost: the message, the focus back, the price kept.
        for (const char *bad : {"0,00009", "0", "-1"}) {
            messages.shown.clear();
            type(p->DBEdit2, QString::fromLatin1(bad));
            QCOMPARE(messages.shown, QStringList{MinimumCostMessage});
            QTRY_VERIFY(p->DBEdit2->hasFocus());
            QCOMPARE(p->DBEdit8->text(), QStringLiteral("3,000"));
        }
        messages.shown.clear();
        // The boundary value itself passes with no message.
        type(p->DBEdit2, QStringLiteral("0,0001"));
        QVERIFY(messages.shown.isEmpty());

        // A volume stock unit pairs the sale unit "mg" with "ml".
        w.dm.Componentes.setValue(QStringLiteral("UNID_VENDA"), QStringLiteral("mg"));
        p->DBCBUnid->setFocus();
        QTRY_VERIFY(p->DBCBUnid->hasFocus() || p->DBCBUnid->isAncestorOf(QApplication::focusWidget()));
        // setEditedText writes into the combo's editor, and the Return sent to the focused editor
        // commits "L", which pairs the sale unit to "ml".
        p->DBCBUnid->setEditedText(QStringLiteral("L"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.dm.Componentes.text(QStringLiteral("UNID_VENDA")), QStringLiteral("ml"));

        // An empty correction factor becomes 1.
        type(p->DBEdit9, QString());
        // Posting applies the default. The field is read back as a number, not as display text.
        QTest::mouseClick(w.nav("nbPost"), Qt::LeftButton);
        QCOMPARE(valueToDouble(w.dm.Componentes.value(QStringLiteral("FATORCORRECAO"))), 1.0);
    }

    // Entering the description selects all of it, yet typing changes nothing and starts no edit
    // while the record is only browsed.
    void theDescriptionIsProtectedOnEntry()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        const QString before = w.panel()->DBEdit1->text();
        w.panel()->DBEdit1->setFocus();
        QTRY_VERIFY(w.panel()->DBEdit1->hasFocus());
        QCOMPARE(w.panel()->DBEdit1->selectedText(), before);
        QTest::keyClicks(w.panel()->DBEdit1, QStringLiteral("xyz"));
        QCOMPARE(w.panel()->DBEdit1->text(), before);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
    }

    // With realLogin, the login panel comes up over the hidden record panel at a fixed geometry,
    // with Esc bound to its cancel button. A wrong password keeps the panel. The right one hides
    // it, grants the financial right, rebinds Esc to "&Fechar", puts user and workstation in the
    // title and marks the workstation in use.
    void theLoginPanelLetsAUserInAndClaimsTheWorkstation()
    {
        Window w(WindowOptions{.realLogin = true});
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        PainelLogin *login = w.form->PainelLogin_;
        QVERIFY(login->isVisible());
        QVERIFY(!w.panel()->isVisible());
        QCOMPARE(login->geometry(), QRect(152, 109, 331, 130));
        QCOMPARE(w.form->cancelButton(), login->BotCancSenha);
        QTRY_VERIFY(login->EditNome->hasFocus());

        login->EditNome->clear();
        QTest::keyClicks(login->EditNome, QStringLiteral("farmaceutica"));
        QTest::keyClick(login->EditNome, Qt::Key_Return);
        QTRY_VERIFY(login->EditSenhaU->hasFocus());
        // The name is uppercased when Return leaves it.
        QCOMPARE(login->EditNome->text(), QStringLiteral("FARMACEUTICA"));
        QTest::keyClicks(login->EditSenhaU, QStringLiteral("999"));
        QTest::keyClick(login->EditSenhaU, Qt::Key_Return);
        QCOMPARE(messages.shown, QStringList{QStringLiteral("Senha incorreta. Tente novamente.")});
        QVERIFY(login->isVisible());

        login->EditSenhaU->clear();
        QTest::keyClicks(login->EditSenhaU, QStringLiteral("123"));
        QTest::keyClick(login->EditSenhaU, Qt::Key_Return);
        QVERIFY(!login->isVisible());
        QVERIFY(w.panel()->isVisible());
        QVERIFY(w.form->financialRight());
        QCOMPARE(w.form->cancelButton(), w.panel()->BotFecharComp);
        QCOMPARE(w.form->windowTitle(),
                 QStringLiteral("  CAD. DE VEÍCULOS / BASES  -  Usuário: \"FARMACEUTICA\"   Estação: 01"));
        // The title shows workstation 01, while the row marked in use on the server is '01A'.
        QCOMPARE(w.server(QStringLiteral("select EMUSO from ESTACOES where ESTACAO = '01A'")), QStringLiteral("S"));
        QVERIFY(w.panel()->BotFecharComp->isEnabled());
    }

    void aRecentLoginOfTheSuiteIsTakenOver()
    {
        // Another program of the suite logged FARMACEUTICA in five minutes ago.
        const QDateTime at = QDateTime::currentDateTime().addSecs(-300);
        // Four CRLF-ended lines: encodedLoginText's value for the user, the user name, then the
        // login's date and its time in the formats the reader expects.
        QFile logon(suite.filePath(QStringLiteral("LOGON.LLF")));
        QVERIFY(logon.open(QIODevice::WriteOnly));
        logon.write(encodedLoginText(QStringLiteral("FARMACEUTICA")).toLatin1() + "\r\nFARMACEUTICA\r\n" +
                    at.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + "\r\n" +
                    at.toString(QStringLiteral("HH:mm:ss")).toLatin1() + "\r\n");
        logon.close();
        // Removed so that its presence afterwards shows that the take-over wrote it.
        QFile::remove(suite.filePath(QStringLiteral("ULTATIV.LLF")));

        Window w(WindowOptions{.realLogin = true});
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        QVERIFY(!w.form->PainelLogin_->isVisible());
        QVERIFY(w.panel()->isVisible());
        QVERIFY(w.form->financialRight());
        QVERIFY(w.panel()->BotFecharComp->isEnabled());
        QCOMPARE(w.form->windowTitle(), TFormCadCaps::initialCaption()); // a take-over claims no workstation
        QVERIFY(QFile::exists(suite.filePath(QStringLiteral("ULTATIV.LLF"))));
        // Both files are removed because the suite folder outlives the case; a later real login
        // must meet the panel again.
        QFile::remove(suite.filePath(QStringLiteral("LOGON.LLF")));
        QFile::remove(suite.filePath(QStringLiteral("ULTATIV.LLF")));
    }

    // Esc in the name field presses the login's cancel button, which closes the whole window, not
    // just the panel.
    void cancelOnTheLoginPanelEndsTheProgram()
    {
        Window w(WindowOptions{.realLogin = true});
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        QTest::keyClick(w.form->PainelLogin_->EditNome, Qt::Key_Escape);
        QTRY_VERIFY(!w.form->isVisible());
    }

    // A handler whose work fails (the login's read of the users, their table
    // gone) tells the error at its own boundary: the general report, the
    // panel as it was, and nothing unwound through Qt's event dispatch.
    void anErrorInAHandlerIsReportedThereAndTheProgramGoesOn()
    {
        // The extra statement drops the users' table in the test database, so the login's read of
        // the users fails.
        Window w(WindowOptions{.statements = {QStringLiteral("drop table USUARIOS")}, .realLogin = true});
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        PainelLogin *login = w.form->PainelLogin_;
        QTRY_VERIFY(login->EditNome->hasFocus());
        login->EditNome->setText(QStringLiteral("FARMACEUTICA"));
        QTest::keyClicks(login->EditSenhaU, QStringLiteral("123"));
        QTest::keyClick(login->EditSenhaU, Qt::Key_Return);
        // One general report for each failed attempt, naming the table; the same text also reaches
        // the error log in the suite folder.
        QCOMPARE(messages.reports.size(), 1);
        QVERIFY2(messages.reports.first().contains(QStringLiteral("USUARIOS")), qPrintable(messages.reports.first()));
        QFile log(suite.filePath(QStringLiteral("cadveiculos-erros.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("USUARIOS"));
        // Must stay at zero after both the key and the mouse attempt.
        QCOMPARE(CadApplication::errorsPastHandlers(), 0);
        // And by the mouse, the same.
        QTest::mouseClick(login->BotOkSenha, Qt::LeftButton);
        QCOMPARE(messages.reports.size(), 2);
        QCOMPARE(CadApplication::errorsPastHandlers(), 0);
        // After the failure the login panel is still up and the record panel still hidden, so
        // cancel can end the program as usual.
        QVERIFY(login->isVisible());
        QVERIFY(!w.panel()->isVisible());
        QTest::mouseClick(login->BotCancSenha, Qt::LeftButton);
        QVERIFY(!w.form->isVisible());
    }

    // ---- keys: the open panel first, then "&Fechar" while its binding is on

    void enterAndEscGoToTheOpenPanelThenToFechar()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        QWidget owner(w.panel());
        // A pick list over CompNome built for this case, with its own panel, grid and button names
        // and geometries. owner stands for the control the list disables while it is open.
        PickList pick({"PainelOpCompTeste", {158, 88, 406, 321}, "GradeOpCompTeste", {8, 34, 390, 240}, "BotEnterTeste",
                       "BotEscTeste", {{"COMPONENTE"}},
                       "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where GRUPO <> 'REV' order by COMPONENTE"},
                      &w.dm.CompNome, &owner, w.panel());
        // Registering the list with the form's keys is what lets it take Return and Esc while
        // shown.
        w.form->keys().addPanel(&pick);
        QSignalSpy chosen(&pick, &PickList::chosen);
        QSignalSpy abandoned(&pick, &PickList::abandoned);

        // openAt places the list on the entry nearest the text, here one starting with "Creme".
        pick.openAt(QStringLiteral("Creme"));
        QVERIFY(pick.isVisible());
        QVERIFY(!owner.isEnabled());
        QTRY_VERIFY(pick.grid()->hasFocus());
        const QString nearest = w.dm.CompNome.text(QStringLiteral("COMPONENTE"));
        QVERIFY2(nearest.startsWith(QStringLiteral("Creme")), qPrintable(nearest));
        QCOMPARE(w.form->cancelButton(), pick.escButton());
        QTest::keyClick(pick.grid(), Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        // The chosen signal's second argument carries the description of the row picked.
        QCOMPARE(chosen.at(0).at(1).toString(), nearest);
        QVERIFY(!pick.isVisible());
        QVERIFY(owner.isEnabled());
        // Closing the list also closes its dataset.
        QVERIFY(!w.dm.CompNome.isOpen());

        // The list takes Esc even when the focus stayed outside it.
        pick.openAt(QStringLiteral("Gel"));
        w.panel()->DBEdit1->setFocus();
        QTRY_VERIFY(w.panel()->DBEdit1->hasFocus());
        QTest::keyClick(w.panel()->DBEdit1, Qt::Key_Escape);
        QCOMPARE(abandoned.size(), 1);
        QVERIFY(!pick.isVisible());
        QVERIFY(w.form->isVisible());

        // Closed, it gives the keys back: Esc reaches "&Fechar" again,
        // unless its binding is off.
        QCOMPARE(w.form->cancelButton(), w.panel()->BotFecharComp);
        w.form->setCloseOnEscape(false);
        QCOMPARE(w.form->cancelButton(), nullptr);
        QTest::keyClick(w.panel()->DBEdit1, Qt::Key_Escape);
        QVERIFY(w.form->isVisible());
        w.form->setCloseOnEscape(true);
        QTest::keyClick(w.panel()->DBEdit1, Qt::Key_Escape);
        QTRY_VERIFY(!w.form->isVisible());
    }

    // Inside a sub-panel, Esc presses the panel's cancel button only when the focused control does
    // not use the key itself. A memo keeps it, a grid keeps the first Esc that ends an edit
    // started with F2, and a plain line edit passes it on.
    void controlsThatUseEscKeepIt()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        SubPanel panel(QStringLiteral("PainelTeste"), QStringLiteral("Teste"), w.panel());
        panel.setGeometry(72, 136, 625, 361);
        auto *cancel = new QPushButton(QStringLiteral("Esc"), panel.body());
        panel.setCancelButton(cancel);
        auto *plain = new QLineEdit(panel.body());
        auto *memo = new DBMemo(panel.body());
        memo->bind(&w.dm.Componentes, QStringLiteral("COMPONENTE"));
        memo->setGeometry(8, 40, 300, 100);
        auto *grid = new DBGrid(panel.body());
        grid->setDataset(&w.dm.Componentes, {{QStringLiteral("COMPONENTE"), {}, {}, true, 0}});
        grid->setGeometry(8, 150, 500, 150);
        // Registered like the pick list, so while shown its cancel button becomes the form's.
        w.form->keys().addPanel(&panel);
        panel.show();
        QSignalSpy pressed(cancel, &QPushButton::clicked);

        memo->setFocus();
        QTRY_VERIFY(memo->hasFocus());
        QTest::keyClick(memo, Qt::Key_Escape);
        QCOMPARE(pressed.size(), 0);

        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_F2);
        QTRY_VERIFY(grid->isEditing());
        // During the edit the focus is in the grid's editor, so the key goes to focusWidget rather
        // than to the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!grid->isEditing());
        QCOMPARE(pressed.size(), 0);
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(pressed.size(), 1);

        plain->setFocus();
        QTRY_VERIFY(plain->hasFocus());
        QTest::keyClick(plain, Qt::Key_Escape);
        QCOMPARE(pressed.size(), 2);
        QVERIFY(w.form->isVisible());

        // A disabled cancel button takes nothing; the key goes on.
        cancel->setEnabled(false);
        QTest::keyClick(plain, Qt::Key_Escape);
        QCOMPARE(pressed.size(), 2);
        // With the panel's button disabled, Esc falls through to "&Fechar" and the window closes.
        QTRY_VERIFY(!w.form->isVisible());
    }

    // ---- closing with a change the row refused

    void closingWithARefusedChangeAsksFirst()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        const QString code = w.dm.Componentes.text(QStringLiteral("CODIGO"));
        // The server's value before the change, kept to show later that "Sim" dropped it.
        const QString stored = w.server(QStringLiteral("select ESTOQUECRITICO from COMPONEN where CODIGO = ?"), {code});
        QTest::mouseClick(w.nav("nbEdit"), Qt::LeftButton);
        DBEdit *field = w.panel()->DBEdit25;
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // "12x" cannot be stored in the number field, so closing meets a change the row refused.
        QTest::keyClicks(field, QStringLiteral("12x"));

        // "Não": told why, asked, and the window stays with the text.
        messages.answer = false;
        // close returns false: first the refusal naming the text, then a question naming the code,
        // while the text and the Edit state stay.
        QVERIFY(!w.form->close());
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(QStringLiteral("12x")), qPrintable(messages.shown.first()));
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY2(messages.asked.first().contains(code), qPrintable(messages.asked.first()));
        QVERIFY(w.form->isVisible());
        QCOMPARE(field->text(), QStringLiteral("12x"));
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Edit);

        // The end of the session asks the same; "Sim" drops the change.
        TerminationSignals endOfSession(w.form.get());
        messages.answer = true;
        // The handler runs before raise returns, but the window closes later from the event loop,
        // so the check polls.
        std::raise(SIGTERM);
        QTRY_VERIFY(!w.form->isVisible());
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(w.server(QStringLiteral("select ESTOQUECRITICO from COMPONEN where CODIGO = ?"), {code}), stored);
    }

    // The same through a refusal of the server: another workstation deletes
    // the vehicle while this one edits it.
    void closingAfterTheServerRefusedASaveAsksFirst()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        const QString code = w.dm.Componentes.text(QStringLiteral("CODIGO"));
        const QString description = w.dm.Componentes.text(QStringLiteral("COMPONENTE"));
        QTest::mouseClick(w.nav("nbEdit"), Qt::LeftButton);
        DBEdit *field = w.panel()->DBEdit25;
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("7"));
        // Deleted with a committed statement straight on the database, outside the window's
        // dataset, which still holds the row when it posts.
        w.db.attachment().executeCommitted(QStringLiteral("delete from COMPONEN where CODIGO = '%1'").arg(code));

        // The post is refused: one message naming the code and the description, no general report,
        // and the edit kept, with the 7 shown as 7,0000.
        QTest::mouseClick(w.nav("nbPost"), Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(code) && messages.shown.first().contains(description),
                 qPrintable(messages.shown.first()));
        QVERIFY(messages.reports.isEmpty());
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Edit);
        QCOMPARE(field->text(), QStringLiteral("7,0000"));

        messages.answer = false;
        // "Não" keeps the window and the edit; "Sim" below lets close succeed. Neither answer
        // leads to a report.
        QVERIFY(!w.form->close());
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Edit);
        QCOMPARE(field->text(), QStringLiteral("7,0000"));
        QVERIFY(messages.reports.isEmpty());

        messages.answer = true;
        QVERIFY(w.form->close());
        QCOMPARE(messages.asked.size(), 2);
        QVERIFY(messages.reports.isEmpty());
    }

    void sigtermAndSigintCloseTheWindow()
    {
        // A fresh window for each signal; with no pending change it closes without asking
        // anything.
        for (const int signal : {SIGTERM, SIGINT}) {
            Window w;
            QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
            QTRY_COMPARE(w.form->activationCount(), 1);
            TerminationSignals endOfSession(w.form.get());
            std::raise(signal);
            QTRY_VERIFY(!w.form->isVisible());
            QVERIFY(messages.asked.isEmpty());
        }
    }

    // ---- the record panel as a user meets it

    void lockedButtonsAndFieldsLookDisabled()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        // As while a panel is open: the buttons locked, the record browsed.
        w.form->mainButtonLock();
        QList<QWidget *> locked{w.panel()->DBEdit8, w.panel()->DBEdit2};
        for (QPushButton *b : w.panel()->mainButtons())
            locked << b;
        for (QWidget *c : locked) {
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
            // The style's greyed text, not the colour the control shows when enabled.
            const QPalette own = c->palette();
            const QPalette style = QApplication::palette(c);
            for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text}) {
                QCOMPARE(own.color(QPalette::Disabled, role), style.color(QPalette::Disabled, role));
            }
        }
        // The enabled colours are the panel's own: red text on "&Fechar" and dark blue text in the
        // price field.
        QCOMPARE(w.panel()->BotFecharComp->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
        QCOMPARE(w.panel()->DBEdit8->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 128));
    }

    // Cancel is not held up by a cost field that refuses its value. For "0" and for "abc", the
    // focus stays in DBEdit2 after Return, yet Cancel shows no message, returns to browse, frees
    // the focus and leaves the stored cost unchanged.
    void cancelLeavesARefusedCost()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        w.form->setFinancialRight(true);
        PainelComponentes *p = w.panel();
        const QString code = w.dm.Componentes.text(QStringLiteral("CODIGO"));
        const QString stored = w.server(QStringLiteral("select CUSTOUNITR from COMPONEN where CODIGO = ?"), {code});
        QTest::mouseClick(w.nav("nbEdit"), Qt::LeftButton);
        for (const char *refused : {"0", "abc"}) {
            p->DBEdit2->setFocus();
            QTRY_VERIFY(p->DBEdit2->hasFocus());
            QTest::keyClick(p->DBEdit2, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(p->DBEdit2, QString::fromLatin1(refused));
            QTest::keyClick(p->DBEdit2, Qt::Key_Return);
            QTRY_VERIFY(p->DBEdit2->hasFocus()); // the field does not let go
            messages.shown.clear();
            QTest::mouseClick(w.nav("nbCancel"), Qt::LeftButton);
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
            QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
            QVERIFY(!p->DBEdit2->hasFocus());
            QCOMPARE(w.server(QStringLiteral("select CUSTOUNITR from COMPONEN where CODIGO = ?"), {code}), stored);
            // Back into Edit so the next refused value starts from the same state.
            QTest::mouseClick(w.nav("nbEdit"), Qt::LeftButton);
        }
    }

    // Opening the synonyms list shows it at its place with its title and column header, locks the
    // main buttons and focuses its grid. Its close button hides it and frees the buttons.
    void aListPanelHoldsItsLocksWhileOpen()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(w.form->activationCount(), 1);
        PainelSinonimos &synonyms = *w.form->PainelSinonimos_;
        synonyms.open();
        QCOMPARE(synonyms.geometry(), QRect(55, 130, 439, 235));
        QCOMPARE(synonyms.titleBar()->text(), QStringLiteral("Sinônimos"));
        QCOMPARE(synonyms.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sinônimo"));
        for (QPushButton *b : w.panel()->mainButtons())
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QTRY_VERIFY(synonyms.grid()->hasFocus());
        QTest::mouseClick(synonyms.BotFechSinon, Qt::LeftButton);
        QVERIFY(!synonyms.isVisible());
        for (QPushButton *b : w.panel()->mainButtons())
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    }

    // ---- the window composed of the panels' declarations

    // Every sub-panel the window holds, lists inside panels included, takes
    // Esc while it is shown: none was built into the window without its keys.
    void everyPanelOfTheWindowTakesItsKeys()
    {
        Window w;
        QVERIFY(w.ready());
        // findChildren also reaches panels nested inside other panels. A panel without a cancel
        // button takes no Esc and is skipped.
        for (SubPanel *panel : w.form->findChildren<SubPanel *>()) {
            if (!panel->cancelButton())
                continue;
            panel->show();
            QVERIFY2(w.form->cancelButton() == panel->cancelButton(), qPrintable(panel->objectName()));
            panel->hide();
            // Hiding hands Esc back to "&Fechar" before the next panel is tried.
            QCOMPARE(w.form->cancelButton(), w.panel()->BotFecharComp);
        }
    }

    // Each button opens the panel whose declaration names it; the panel holds
    // what it declares while open and gives it back when closed.
    void eachButtonOpensItsPanelHoldingWhatItDeclares()
    {
        // One row per opener: the button's name, the panel it must open, and the button that
        // closes that panel.
        struct Case {
            const char *opener;
            const char *panel;
            const char *closer; // none: Esc in the search text
        };
        const Case cases[] = {
            {"botgradecomp", "pnlTabelaComp", "BitBtn13"},
            {"BotPesqcomp", "Panel9", nullptr},
            {"botsinonimos", "PainelSinonimos", "BotFechSinon"},
            {"BotIncompat", "PainelIncompat", "BotFechInc"},
            {"BotItens", "PainelItens", "BotFechaItens"},
            {"BotFichaTec", "PainelFichaTecnica", "BotFecharFT"},
            {"BitBtn6", "PainelEspecificacoes", "BitBtn7"},
            {"BitBtnUltimaCompra", "pnl_UltimaCompra", "BitBtnOcultarUltCompra"},
        };
        Window w;
        QVERIFY(w.ready());
        for (const Case &c : cases) {
            const QString name = QString::fromLatin1(c.panel);
            auto *panel = w.form->findChild<SubPanel *>(name);
            QVERIFY2(panel, c.panel);
            // The panel's own declaration gives its opener and its locks. The opener is checked
            // against the table, and the locks against the live state while the panel is open.
            const kit::PanelDeclaration declared = panel->declaration();
            QCOMPARE(declared.opener, QString::fromLatin1(c.opener));
            QTest::mouseClick(w.panel()->findChild<QPushButton *>(declared.opener), Qt::LeftButton);
            QVERIFY2(panel->isVisible(), c.panel);
            // The main buttons and the navigator must be locked exactly as the declaration says,
            // no more and no less.
            QVERIFY2(w.mainButtonsDisabled() == declared.locks.mainButtons, c.panel);
            QVERIFY2(w.panel()->DBNavigator1->isEnabled() == !declared.locks.navigator, c.panel);
            if (c.closer)
                QTest::mouseClick(panel->findChild<QPushButton *>(QString::fromLatin1(c.closer)), Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY2(!panel->isVisible(), c.panel);
            QVERIFY2(w.mainButtonsEnabled(), c.panel);
            QVERIFY2(w.panel()->DBNavigator1->isEnabled(), c.panel);
        }
        // No opening or closing in the whole table raised a message.
        QVERIFY(messages.shown.isEmpty());
    }

    void qtTextsAndFacesAreTheUsersOnes()
    {
        // Qt's own buttons and menus in Portuguese; the quoted texts stay as they are.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        // The description and the price fields use the bold face of the family named; the cost
        // field below uses the other family.
        for (QWidget *field : QList<QWidget *>{w.panel()->DBEdit1, w.panel()->DBEdit8}) {
            const QFontInfo face(field->font());
            QCOMPARE(face.family(), QStringLiteral("Quicksand"));
            QVERIFY(face.bold());
        }
        QCOMPARE(QFontInfo(w.panel()->DBEdit2->font()).family(), QStringLiteral("Liberation Sans"));
        // The ampersand is the mnemonic marker and is compared as stored.
        QCOMPARE(w.panel()->BotFecharComp->text(), QStringLiteral("&Fechar"));
    }
};

// Runs this class through the project's test main; the moc include after it is needed because a
// Q_OBJECT class is declared in this .cpp file.
CADV_TEST_MAIN(MainWindowTest)

#include "test_main_window.moc"
