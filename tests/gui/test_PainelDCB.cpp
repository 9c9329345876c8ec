/*
 * Tests the DCB code of the vehicle registry. Leaving a vehicle's description fills in the code of
 * the DCB entry with exactly that name. Double-clicking the description label opens the PainelDCB
 * picker, which follows the typing and stores the chosen code. A server check constraint refuses
 * one code, and the refusal has to be reported. Each case builds its own Window, seeded where
 * needed by a prepare function, waits for it to become active, and drives it with keys and clicks.
 * It then checks the stored value on the server, the dataset state, the recorded boxes and the
 * locks on the main buttons.
 */
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBGrid.h"
#include "gui/lists/Panel9.h"
#include "gui/registry/PainelDCB.h"
#include "gui/registry/pnlTabelaComp.h"
#include "tests/support/WindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace cadv;
using namespace cadv::test;

namespace {

// "Creme " is 6 characters and the padding adds 59, giving 65. No DCB description matches this
// name, so the row for vehicle 000010 expects no code.
const QString kLong = QStringLiteral("Creme ") + QString(59, QLatin1Char('a')); // 65 characters

// Vehicle 000001 "Creme base" without a code; 000004 "Creme base" too, with
// its own code; two DCB names that differ only in case.
void prepareCremeBase(fb::Attachment &att)
{
    // Vehicle 000001 matches entry 00123 exactly. The row expects 00123 rather than 00999, so the
    // entry whose name differs only in case must not be taken.
    att.executeCommitted(QStringLiteral("update COMPONEN set COMPONENTE = 'Creme base', DCB = null where CODIGO = '000001'"));
    // Because this vehicle already has a code, the row for 000004 expects 55555 to stay.
    att.executeCommitted(QStringLiteral("update COMPONEN set COMPONENTE = 'Creme base', DCB = '55555' where CODIGO = '000004'"));
    // The long name is bound as a parameter rather than spliced into the SQL.
    att.executeCommitted(QStringLiteral("update COMPONEN set COMPONENTE = ?, DCB = null where CODIGO = '000010'"), {kLong});
    // Only the code is cleared; 000007 keeps its demo name, and the apostrophe cases rely on that
    // name.
    att.executeCommitted(QStringLiteral("update COMPONEN set DCB = null where CODIGO = '000007'"));
    att.executeCommitted(QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('00123', 'Creme base')"));
    att.executeCommitted(QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('00999', 'CREME BASE')"));
}

// A DCB code the server refuses to store in a vehicle.
void prepareRefusedCode(fb::Attachment &att)
{
    prepareCremeBase(att);
    // This description sorts first, so typing "Aaa" in the picker lands on code 99999.
    att.executeCommitted(QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('99999', 'Aaa recusada')"));
    // Any write that stores 99999 fails on the server. This is what drives the refused cases.
    att.executeCommitted(
        QStringLiteral("alter table COMPONEN add constraint CK_SEM_99999 check (DCB is null or DCB <> '99999')"));
}

} // namespace

// messages and suite outlive the individual cases; init hands them to each new case.
class DcbTest : public QObject {
    Q_OBJECT
    RecordingMessages messages;
    QTemporaryDir suite;

    // Unlike PanelWindow::ready, this waits only for activation and not for an activation count.
    static bool ready(Window &w) { return QTest::qWaitForWindowActive(w.form.get()); }

    // The description of `code` focused, then left with Enter.
    static void leaveDescription(Window &w, const QString &code)
    {
        // The record is located before focusing so that the Enter acts on this vehicle.
        w.dm.Componentes.locate(QStringLiteral("CODIGO"), code);
        w.panel()->DBEdit1->setFocus();
        QTest::keyClick(w.panel()->DBEdit1, Qt::Key_Return);
    }

    static QString dcbOf(Window &w, const char *code)
    {
        // Rows that expect "" rely on a null DCB being read back as an empty string.
        return w.server(QStringLiteral("select DCB from COMPONEN where CODIGO = ?"), {QString::fromLatin1(code)});
    }

    static PainelDCB *openDcb(Window &w)
    {
        QTest::mouseDClick(w.panel()->descriptionLabel, Qt::LeftButton);
        // A null return when the picker stays hidden lets callers fail on QVERIFY(p).
        return w.form->PainelDCB_->isVisible() ? w.form->PainelDCB_ : nullptr;
    }

private Q_SLOTS:
    void init() { messages.begin(suite); }
    // Removes the recording double after each case so no box is sent to it afterwards.
    void cleanup() { Messages::install(nullptr); }

    void leavingTheDescriptionTakesTheCodeOfTheSameName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("stored");
        QTest::newRow("exact name, no code yet") << "000001" << "00123";
        QTest::newRow("a code of its own stays") << "000004" << "55555";
        // Nothing in the DCB table has kLong's name.
        QTest::newRow("longer than any name") << "000010" << "";
        // No entry has 000007's name until aNameWithAnApostropheIsBoundWhole inserts one.
        QTest::newRow("apostrophe, no such name") << "000007" << "";
    }
    void leavingTheDescriptionTakesTheCodeOfTheSameName()
    {
        QFETCH(QString, code);
        QFETCH(QString, stored);
        Window w(prepareCremeBase);
        QVERIFY(ready(w));
        leaveDescription(w, code);
        QCOMPARE(w.server(QStringLiteral("select DCB from COMPONEN where CODIGO = ?"), {code}), stored);
        // Back in Browse means the code was saved immediately, with no pending edit left.
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        // The joined messages appear in the failure text.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('|'))));
        QVERIFY(messages.reports.isEmpty());
        QVERIFY(w.mainButtonsEnabled());
    }

    void aNameWithAnApostropheIsBoundWhole()
    {
        Window w([](fb::Attachment &att) {
            prepareCremeBase(att);
            // In the SQL literal, '' is one apostrophe. Expecting 00777 shows the lookup matches
            // the name including its apostrophe.
            att.executeCommitted(QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('00777', 'Creme d''agua')"));
        });
        QVERIFY(ready(w));
        leaveDescription(w, QStringLiteral("000007"));
        QCOMPARE(dcbOf(w, "000007"), QStringLiteral("00777"));
        QVERIFY(messages.shown.isEmpty());
    }

    void anotherPanelTakingTheFocusRunsTheRulesAndKeepsItsLocks()
    {
        Window w(prepareCremeBase);
        QVERIFY(ready(w));
        w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000001"));
        w.panel()->DBEdit1->setFocus();
        // Opening the table moves focus away from the description while it still has focus, so the
        // leaving rules must still run.
        w.form->pnlTabelaComp_->open();
        QCOMPARE(dcbOf(w, "000001"), QStringLiteral("00123"));
        // The table keeps what it holds and its focus.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.form->pnlTabelaComp_->GradeComponentes));
        // Opening the table keeps the main buttons and the navigator locked.
        QVERIFY(w.mainButtonsDisabled());
        QVERIFY(!w.panel()->DBNavigator1->isEnabled());
    }

    void anInsertOrEditIsStoredAtOnceWithTheCode_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("typed");
        // Either 02154 from the typed name, or empty when the check constraint refuses 99999.
        QTest::addColumn<QString>("stored"); // the DCB code on the server; none: refused
        QTest::newRow("edit") << false << "Acido glicolico" << "02154";
        QTest::newRow("new vehicle") << true << "Acido glicolico" << "02154";
        QTest::newRow("edit refused") << false << "Aaa recusada" << "";
        QTest::newRow("new vehicle refused") << true << "Aaa recusada" << "";
    }
    void anInsertOrEditIsStoredAtOnceWithTheCode()
    {
        QFETCH(bool, insert);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Window w(prepareRefusedCode);
        QVERIFY(ready(w));
        w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000007"));
        QTest::mouseClick(w.nav(insert ? "nbInsert" : "nbEdit"), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.panel()->DBEdit1));
        // The code is read after the click, so on insert it is the new vehicle's code, which the
        // refusal box must name.
        const QString code = w.current("CODIGO");
        // The user types a DCB name as the description and goes on.
        w.panel()->DBEdit1->setReadOnlyField(false);
        // Selecting all first means the typed name replaces the old text rather than adding to it.
        w.panel()->DBEdit1->selectAll();
        QTest::keyClicks(w.panel()->DBEdit1, typed);
        QTest::keyClick(w.panel()->DBEdit1, Qt::Key_Return);
        if (stored.isEmpty()) {
            // Told, naming the vehicle, and kept on screen to correct or cancel.
            QVERIFY2(messages.shown.size() == 1, qPrintable(messages.shown.join(QLatin1Char('|'))));
            QVERIFY2(messages.shown[0].contains(typed) && messages.shown[0].contains(code),
                     qPrintable(messages.shown[0]));
            // The refused change stays pending in Insert or Edit, with the typed text still in the
            // field.
            QCOMPARE(w.dm.Componentes.state(), insert ? DatasetState::Insert : DatasetState::Edit);
            QCOMPARE(w.panel()->DBEdit1->text(), typed);
            QVERIFY(w.mainButtonsDisabled());
            // Zero confirms that 99999 never reached the row on the server.
            QCOMPARE(w.server(QStringLiteral("select count(*) from COMPONEN where CODIGO = ? and DCB = '99999'"), {code}),
                     QStringLiteral("0"));
            // Cancel is the way out of a refused change; it returns to Browse and unlocks the
            // buttons.
            QTest::mouseClick(w.nav("nbCancel"), Qt::LeftButton);
            QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
            QVERIFY(w.mainButtonsEnabled());
            return;
        }
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('|'))));
        QVERIFY(messages.reports.isEmpty());
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        // One query checks both the name and the code, for example "Acido glicolico/02154".
        QCOMPARE(w.server(QStringLiteral("select COMPONENTE || '/' || DCB from COMPONEN where CODIGO = ?"), {code}),
                 typed + QLatin1Char('/') + stored);
        QCOMPARE(w.current("CODIGO"), code);
        QVERIFY(w.mainButtonsEnabled());
        QVERIFY(!w.panel()->DBEdit2->isEnabled()); // record-field lock
        QWidget *focus = QApplication::focusWidget();
        // Focus must end on a widget the user can actually use.
        QVERIFY(focus && focus->isEnabled() && focus->isVisible());
    }

    void altQRightAfterTheAutoFillOpensTheSearchReadyToType()
    {
        Window w(prepareCremeBase);
        QVERIFY(ready(w));
        w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000001"));
        w.panel()->DBEdit1->setFocus();
        QTRY_VERIFY(w.panel()->DBEdit1->hasFocus());
        // Alt+Q is sent right after focusing. The fill-in (00123) still runs before the search
        // panel opens.
        QTest::keyClick(w.panel()->DBEdit1, Qt::Key_Q, Qt::AltModifier);
        QLineEdit *text = w.form->Panel9_->NomeComponente;
        QTRY_VERIFY(w.form->Panel9_->isVisible());
        QCOMPARE(dcbOf(w, "000001"), QStringLiteral("00123"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(text));
        QVERIFY(text->isEnabled());
        QVERIFY(w.mainButtonsDisabled());
        QVERIFY(w.panel()->DBNavigator1->isEnabled());
        // It takes what is typed; Esc leaves it with the buttons free.
        text->clear();
        QTest::keyClicks(text, QStringLiteral("gel"));
        QCOMPARE(text->text(), QStringLiteral("gel"));
        // Esc hides the search panel and frees the main buttons.
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!w.form->Panel9_->isVisible());
        QVERIFY(w.mainButtonsEnabled());
        QVERIFY(messages.shown.isEmpty());
    }

    void anEmptyDescriptionIsToldAndKeepsTheFocus()
    {
        Window w;
        QVERIFY(ready(w));
        QTest::mouseClick(w.nav("nbInsert"), Qt::LeftButton);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Insert);
        // Insert fills DBEdit50 but leaves the description empty.
        QVERIFY(!w.panel()->DBEdit50->text().isEmpty());
        w.panel()->DBEdit1->setFocus();
        QTest::keyClick(w.panel()->DBEdit1, Qt::Key_Return);
        QCOMPARE(messages.shown, QStringList{PainelDCB::EmptyDescriptionMessage});
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.panel()->DBEdit1));
        QTRY_VERIFY(!w.panel()->DBEdit1->isReadOnly());
        // Checked again after the waits, so a second box raised when focus returns would fail the
        // test.
        QCOMPARE(messages.shown.size(), 1);
    }

    void thePanelIsPlacedOnTheNearestNameAndFollowsTheTyping()
    {
        Window w(prepareCremeBase);
        QVERIFY(ready(w));
        // A vehicle named as a DCB entry, whose code is its own already.
        w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000004"));
        PainelDCB *p = openDcb(w);
        QVERIFY(p);
        // The picker opens at a fixed geometry.
        QCOMPARE(p->geometry(), QRect(12, 68, 760, 471));
        QCOMPARE(p->EditDescr->text(), QStringLiteral("Creme base"));
        // The list is placed on 00123, the first entry named like the vehicle, not on the
        // vehicle's own 55555.
        QCOMPARE(w.dm2.DCB.text(QStringLiteral("DCB")), QStringLiteral("00123"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p->EditDescr));
        QVERIFY(w.mainButtonsDisabled());
        QVERIFY(!w.panel()->DBEdit50->isEnabled());
        QVERIFY(!p->BitBtn4->isEnabled());

        p->EditDescr->clear();
        QTest::keyClicks(p->EditDescr, QStringLiteral("Acido s"));
        // "Acido s" goes to the first name at or after the text, "Acido salicilico". Adding "zzz"
        // moves past every "Acido s…" name to "Acido tranexamico".
        QCOMPARE(w.dm2.DCB.text(QStringLiteral("DESCRICAO")), QStringLiteral("Acido salicilico"));
        QTest::keyClicks(p->EditDescr, QStringLiteral("zzz"));
        QCOMPARE(w.dm2.DCB.text(QStringLiteral("DESCRICAO")), QStringLiteral("Acido tranexamico"));
        // Nothing at or after the text: the last name.
        p->EditDescr->setText(QStringLiteral("zzzz"));
        // "zzzz" sorts after every name, so the last record is selected.
        QCOMPARE(w.dm2.DCB.currentIndex(), w.dm2.DCB.recordCount() - 1);

        // Only the grid's focus unlocks the use of the code; Enter gives it.
        QVERIFY(!p->BitBtn4->isEnabled());
        p->EditDescr->setText(QStringLiteral("Acido s"));
        // Enter moves focus to the grid, which unlocks BitBtn4.
        QTest::keyClick(p->EditDescr, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p->DBGrid1));
        QVERIFY(p->BitBtn4->isEnabled());
        QTest::mouseClick(p->BitBtn4, Qt::LeftButton);
        QVERIFY(!p->isVisible());
        // Clicking stores the code of the entry under the cursor, 03267, closes the picker and
        // closes the DCB dataset.
        QCOMPARE(dcbOf(w, "000004"), QStringLiteral("03267"));
        QVERIFY(!w.dm2.DCB.isOpen());
        QVERIFY(w.mainButtonsEnabled());
        QVERIFY(w.panel()->DBEdit50->isEnabled()); // record-field unlock
        QVERIFY(messages.shown.isEmpty());
    }

    void escClosesWithoutChangingTheVehicle()
    {
        Window w;
        QVERIFY(ready(w));
        const QString before = dcbOf(w, "000001");
        w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000001"));
        PainelDCB *p = openDcb(w);
        QVERIFY(p);
        QTest::keyClick(p->EditDescr, Qt::Key_Return);
        // Moving in the grid alone stores nothing; Esc then closes the picker.
        QTest::keyClick(p->DBGrid1, Qt::Key_Down);
        QTest::keyClick(p->DBGrid1, Qt::Key_Escape);
        QVERIFY(!p->isVisible());
        QCOMPARE(dcbOf(w, "000001"), before);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        QVERIFY(w.mainButtonsEnabled());
        QVERIFY(!w.dm2.DCB.isOpen());
    }

    void anEmptyListKeepsTheVehiclesCode()
    {
        Window w([](fb::Attachment &att) {
            prepareCremeBase(att);
            // With an empty list, taking from it must leave 55555 in place.
            att.executeCommitted(QStringLiteral("delete from DCB"));
        });
        QVERIFY(ready(w));
        w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000004"));
        PainelDCB *p = openDcb(w);
        QVERIFY(p);
        QTest::keyClick(p->EditDescr, Qt::Key_Return);
        QTest::mouseClick(p->BitBtn4, Qt::LeftButton);
        QVERIFY(!p->isVisible());
        QCOMPARE(dcbOf(w, "000004"), QStringLiteral("55555"));
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        QVERIFY(w.mainButtonsEnabled());
    }

    void aRefusedSaveIsToldAndTheNextVehicleSaves()
    {
        Window w(prepareRefusedCode);
        QVERIFY(ready(w));
        w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000004"));
        PainelDCB *p = openDcb(w);
        QVERIFY(p);
        // "Aaa" selects 99999, so the save is refused. One box names the vehicle and the server
        // keeps 55555.
        p->EditDescr->setText(QStringLiteral("Aaa"));
        QTest::keyClick(p->EditDescr, Qt::Key_Return);
        QTest::mouseClick(p->BitBtn4, Qt::LeftButton);
        QVERIFY(!p->isVisible());
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].contains(QStringLiteral("Creme base")), qPrintable(messages.shown[0]));
        QVERIFY(messages.reports.isEmpty());
        QCOMPARE(dcbOf(w, "000004"), QStringLiteral("55555"));
        // The change stays on screen to correct or cancel, behind locked buttons.
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Edit);
        QVERIFY(w.mainButtonsDisabled());

        QTest::mouseClick(w.nav("nbCancel"), Qt::LeftButton);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        // After Cancel, a save on another vehicle must succeed without adding a second box.
        w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000007"));
        p = openDcb(w);
        QVERIFY(p);
        p->EditDescr->setText(QStringLiteral("Acido g"));
        QTest::keyClick(p->EditDescr, Qt::Key_Return);
        QTest::mouseClick(p->BitBtn4, Qt::LeftButton);
        QCOMPARE(dcbOf(w, "000007"), QStringLiteral("02154"));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(w.mainButtonsEnabled());
    }
};

// A QApplication is created and the slots are run; the moc include is needed because Q_OBJECT sits
// in this .cpp.
QTEST_MAIN(DcbTest)
#include "test_PainelDCB.moc"
