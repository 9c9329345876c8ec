/*
 * GUI tests of the technical-sheet panel: opening it from BotFichaTec, what Esc does in and out of
 * its memo, saving through BotFecharFT ("Salvar"), moving to another record while it is open, a
 * save the server refuses, and a sheet typed while the record's description is blank. Each test
 * builds a test::Window, opens the panel, types with typeAtEnd and then checks the dataset state,
 * which widgets are visible, enabled or focused, what the server holds and what boxes
 * RecordingMessages caught. The env fixture is set up before and torn down after every test
 * function, so no test sees another's messages.
 */
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBMemo.h"
#include "gui/lists/PainelFichaTecnica.h"
#include "tests/support/WindowFixture.h"

#include <QPushButton>

using namespace cadv;
using Button = DBNavigator::Button;

namespace {

// The server keeps line breaks as CRLF while the memo shows LF, so stored text is converted before
// it is compared with toPlainText(); "a\r\nb" becomes "a\nb". The parameter is taken by value, so
// replace changes only the copy.
QString shown(QString stored)
{
    return stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Types `text` as keystrokes after the memo's last character, pressing Return for each '\n'
// because keyClicks is only given each line's characters. For "\nX" the split gives "" and "X":
// nothing is typed for the first piece, then Return, then X, so a leading newline starts a fresh
// line.
void typeAtEnd(DBMemo *memo, const QString &text)
{
    // Ctrl+End puts the caret at the end of the whole text, so typing appends whatever text the
    // memo opened with.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines[i]);
    }
}

} // namespace

class TechnicalSheetTest : public QObject {
    Q_OBJECT
    test::PanelTestEnvironment env;
    // Reference to the environment's recorder, so every check reads the boxes of the current test.
    test::RecordingMessages &messages = env.messages;

private Q_SLOTS:
    // Qt Test calls init before each test function and cleanup after it.
    void init() { env.init(); }
    void cleanup() { env.cleanup(); }

    void openingEditsTheVehicleAndSalvarPostsIt()
    {
        test::Window w;
        QVERIFY(w.ready());
        PainelFichaTecnica *sheet = w.form->PainelFichaTecnica_;
        const QString code = w.dm.Componentes.text(QStringLiteral("CODIGO"));
        // Opening the panel puts the dataset in Edit and gives the memo the focus, which
        // QTRY_VERIFY waits for.
        QTest::mouseClick(w.panel()->BotFichaTec, Qt::LeftButton);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->geometry(), QRect(89, 117, 685, 418));
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Edit);
        QTRY_VERIFY(sheet->DBFichaTec->hasFocus());
        // While the sheet is open each main button of the panel must be disabled; the failure
        // message names the button.
        for (QPushButton *b : w.panel()->mainButtons())
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));

        // Esc in the memo drops what was typed there and leaves the panel open.
        typeAtEnd(sheet->DBFichaTec, QStringLiteral("xyz"));
        QTest::keyClick(sheet->DBFichaTec, Qt::Key_Escape);
        QVERIFY(sheet->isVisible());
        QVERIFY(!sheet->DBFichaTec->toPlainText().contains(QStringLiteral("xyz")));

        // Elsewhere Esc presses "Salvar", which stores the sheet and closes.
        typeAtEnd(sheet->DBFichaTec, QStringLiteral("\nConservar ao abrigo da luz."));
        // Focus is moved off the memo first so that the next Esc reaches the navigator rather than
        // the memo.
        w.panel()->DBNavigator1->setFocus();
        QTRY_VERIFY(!sheet->DBFichaTec->hasFocus());
        QTest::keyClick(w.panel()->DBNavigator1, Qt::Key_Escape);
        QVERIFY(!sheet->isVisible());
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        // The server holds CRLF, so the appended text is looked for after "\r\n" rather than "\n".
        QVERIFY(w.server(QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = ?"), {code})
                    .endsWith(QStringLiteral("\r\nConservar ao abrigo da luz.")));
        for (QPushButton *b : w.panel()->mainButtons())
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
    }

    void escInTheSheetIsOneStepThatCtrlZTakesBack()
    {
        test::Window w;
        QVERIFY(w.ready());
        PainelFichaTecnica *sheet = w.form->PainelFichaTecnica_;
        const QString code = w.current("CODIGO");
        QTest::mouseClick(w.panel()->BotFichaTec, Qt::LeftButton);
        QTRY_VERIFY(sheet->DBFichaTec->hasFocus());
        const QString before = sheet->DBFichaTec->toPlainText();
        const QString typed = QStringLiteral("\nAgitar antes de usar.\nManter bem fechado.");
        typeAtEnd(sheet->DBFichaTec, typed);

        // Esc restores the text the memo had when it got focus, yet Ctrl+Z brings back all three
        // typed lines in one step.
        QTest::keyClick(sheet->DBFichaTec, Qt::Key_Escape);
        QCOMPARE(sheet->DBFichaTec->toPlainText(), before);
        QTest::keyClick(sheet->DBFichaTec, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(sheet->DBFichaTec->toPlainText(), before + typed);

        QTest::mouseClick(sheet->BotFecharFT, Qt::LeftButton);
        QVERIFY(!sheet->isVisible());
        // The stored text is passed through shown() because the server holds CRLF and `before +
        // typed` uses LF.
        QCOMPARE(shown(w.server(QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = ?"), {code})),
                 before + typed);
        QVERIFY(messages.shown.isEmpty());
    }

    void movingToAnotherVehiclePostsAChangedSheetAndCancelsAnUnchangedOne()
    {
        test::Window w;
        QVERIFY(w.ready());
        PainelFichaTecnica *sheet = w.form->PainelFichaTecnica_;
        // posts and cancels count the afterPost and afterCancel callbacks, registered with counter
        // as their context object.
        QObject counter;
        int posts = 0;
        int cancels = 0;
        w.dm.Componentes.afterPost.add(&counter, [&](CachedDataset &) { ++posts; });
        w.dm.Componentes.afterCancel.add(&counter, [&](CachedDataset &) { ++cancels; });
        auto storedSheet = [&](const QString &code) {
            return w.server(QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = ?"), {code});
        };

        const QString first = w.dm.Componentes.text(QStringLiteral("CODIGO"));
        QTest::mouseClick(w.panel()->BotFichaTec, Qt::LeftButton);
        QTRY_VERIFY(sheet->DBFichaTec->hasFocus());
        typeAtEnd(sheet->DBFichaTec, QStringLiteral("Lote piloto aprovado."));
        // Next with changed text posts the edit once and leaves the dataset in Browse; the panel
        // stays open on the next record.
        QTest::mouseClick(w.nav(Button::Next), Qt::LeftButton);
        QCOMPARE(posts, 1);
        QVERIFY(storedSheet(first).endsWith(QStringLiteral("Lote piloto aprovado.")));
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        const QString second = w.dm.Componentes.text(QStringLiteral("CODIGO"));
        QVERIFY(second != first);
        QVERIFY(sheet->isVisible());
        // The memo now shows the second record's stored sheet, which is what makes the later
        // "Salvar" just close.
        QCOMPARE(sheet->DBFichaTec->toPlainText(), shown(storedSheet(second)));
        // Nothing left to post: "Salvar" only closes.
        QTest::mouseClick(sheet->BotFecharFT, Qt::LeftButton);
        QVERIFY(!sheet->isVisible());
        QCOMPARE(posts, 1);

        const QString before = storedSheet(second);
        // Reopening without typing puts the dataset back in Edit; Next must then cancel, not post,
        // leaving posts at 1 and the server text unchanged.
        QTest::mouseClick(w.panel()->BotFichaTec, Qt::LeftButton);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Edit);
        QTest::mouseClick(w.nav(Button::Next), Qt::LeftButton);
        QCOMPARE(posts, 1);
        QCOMPARE(cancels, 1);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        QCOMPARE(storedSheet(second), before);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(messages.reports.isEmpty());
    }

    // With its panel closed, a move reads no sheet: the one the panel shows
    // is what the server holds when it opens, not when the vehicle came up.
    void aClosedSheetIsReadWhenItsPanelOpensNotOnEveryMove()
    {
        test::Window w;
        QVERIFY(w.ready());
        PainelFichaTecnica *sheet = w.form->PainelFichaTecnica_;
        // The move happens while the panel is closed; the row is then changed on the server
        // directly, behind the dataset.
        QTest::mouseClick(w.nav(Button::Next), Qt::LeftButton);
        const QString code = w.dm.Componentes.text(QStringLiteral("CODIGO"));
        w.run(QStringLiteral("update COMPONEN set FICHATECNICA = ? where CODIGO = ?"),
              {QStringLiteral("Gravada por outra estação."), code});
        QTest::mouseClick(w.panel()->BotFichaTec, Qt::LeftButton);
        QTRY_VERIFY(sheet->DBFichaTec->hasFocus());
        // The memo shows the value written after the move, so the sheet was read when the panel
        // opened.
        QCOMPARE(sheet->DBFichaTec->toPlainText(), QStringLiteral("Gravada por outra estação."));
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(messages.reports.isEmpty());
    }

    // Another workstation deletes the vehicle while its sheet is being
    // written: the refusal is told and the text stays to be saved or dropped.
    void aRefusedSaveIsToldAndTheTextKept()
    {
        test::Window w;
        QVERIFY(w.ready());
        PainelFichaTecnica *sheet = w.form->PainelFichaTecnica_;
        const QString code = w.dm.Componentes.text(QStringLiteral("CODIGO"));
        const QString description = w.dm.Componentes.text(QStringLiteral("COMPONENTE"));
        QTest::mouseClick(w.panel()->BotFichaTec, Qt::LeftButton);
        QTRY_VERIFY(sheet->DBFichaTec->hasFocus());
        typeAtEnd(sheet->DBFichaTec, QStringLiteral("Texto que nao pode se perder."));
        // The row is deleted on the server while the edit is still pending, so the save that
        // follows must fail.
        w.run(QStringLiteral("delete from COMPONEN where CODIGO = ?"), {code});

        QTest::mouseClick(sheet->BotFecharFT, Qt::LeftButton);
        // Exactly one box is expected, and it must name both the record's code and description.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(code) && messages.shown.first().contains(description),
                 qPrintable(messages.shown.first()));
        QVERIFY(messages.reports.isEmpty());
        QVERIFY(sheet->isVisible());
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Edit);
        QVERIFY(sheet->DBFichaTec->toPlainText().endsWith(QStringLiteral("Texto que nao pode se perder.")));
        // While the refused edit is pending, BotFecharComp stays disabled.
        QVERIFY(!w.panel()->BotFecharComp->isEnabled());

        // Dropped with the navigator's Cancel, "Salvar" then closes.
        QTest::mouseClick(w.nav(Button::Cancel), Qt::LeftButton);
        QTest::mouseClick(sheet->BotFecharFT, Qt::LeftButton);
        QVERIFY(!sheet->isVisible());
        QVERIFY(w.panel()->BotFecharComp->isEnabled());
        QCOMPARE(messages.shown.size(), 1);
    }

    // The record rules cancel a change whose description is blank: the sheet
    // would go with it, so it waits in the row for the description.
    void aSheetOfAVehicleWhoseDescriptionWasClearedWaitsForTheDescription()
    {
        test::Window w;
        QVERIFY(w.ready());
        PainelFichaTecnica *sheet = w.form->PainelFichaTecnica_;
        DBEdit *description = w.panel()->DBEdit1;
        const QString code = w.current("CODIGO");
        const QString name = w.current("COMPONENTE");
        QTest::mouseClick(w.panel()->BotFichaTec, Qt::LeftButton);
        QTRY_VERIFY(sheet->DBFichaTec->hasFocus());
        typeAtEnd(sheet->DBFichaTec, QStringLiteral("Texto que nao pode se perder."));
        // The field is read-only once entered; the row's description is
        // cleared as a rule of the record would clear it.
        w.dm.Componentes.setValue(QStringLiteral("COMPONENTE"), QString());
        QCOMPARE(description->text(), QString());

        // Boxes from opening the panel are cleared so that only what "Salvar" shows is checked.
        messages.shown.clear();
        QTest::mouseClick(sheet->BotFecharFT, Qt::LeftButton);
        QVERIFY2(messages.shown.contains(PainelFichaTecnica::DescriptionFirstMessage),
                 qPrintable(messages.shown.join(QLatin1Char('|'))));
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Edit);
        // The save is held back, and the description field gets the focus and becomes writable so
        // the user can fill it.
        QTRY_VERIFY(description->hasFocus());
        QVERIFY(!description->isReadOnly());
        QVERIFY(!w.panel()->BotFecharComp->isEnabled());

        QTest::keyClicks(description, QStringLiteral("Gel renomeado"));
        // Posting with the new description stores both the name and the sheet typed earlier.
        QTest::mouseClick(w.nav(Button::Post), Qt::LeftButton);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
        QCOMPARE(w.server(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {code}),
                 QStringLiteral("Gel renomeado"));
        QVERIFY(w.server(QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = ?"), {code})
                    .endsWith(QStringLiteral("Texto que nao pode se perder.")));
        // Confirms the new name differs from the old one, so the name check above did see a
        // change.
        QVERIFY(name != QStringLiteral("Gel renomeado"));
    }

    void aSheetTypedOnAnEmptyTableWaitsForTheDescriptionInsteadOfBeingDropped()
    {
        // The window starts with every row of group 'VEI' deleted, so opening the sheet has to
        // start an Insert.
        test::Window w({.statements = {QStringLiteral("delete from COMPONEN where GRUPO = 'VEI'")}});
        QVERIFY(w.ready());
        PainelFichaTecnica *sheet = w.form->PainelFichaTecnica_;
        QTest::mouseClick(w.panel()->BotFichaTec, Qt::LeftButton);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Insert);
        QTRY_VERIFY(sheet->DBFichaTec->hasFocus());
        // The sheet took the focus from the new vehicle's empty description.
        QCOMPARE(messages.shown, QStringList{QStringLiteral("Favor digitar a Descrição do Produto.")});
        messages.shown.clear();
        typeAtEnd(sheet->DBFichaTec, QStringLiteral("Texto que nao pode se perder."));

        QTest::mouseClick(sheet->BotFecharFT, Qt::LeftButton);
        // "Salvar" shows only the description box and closes the panel, but the row stays in
        // Insert with its typed sheet.
        QCOMPARE(messages.shown, QStringList{PainelFichaTecnica::DescriptionFirstMessage});
        QVERIFY(!sheet->isVisible());
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Insert);
        QTRY_VERIFY(w.panel()->DBEdit1->hasFocus());
        QVERIFY(!w.panel()->BotFecharComp->isEnabled());

        // The vehicle saved with its description takes the sheet along.
        QTest::keyClicks(w.panel()->DBEdit1, QStringLiteral("Gel novo"));
        QTest::mouseClick(w.nav(Button::Post), Qt::LeftButton);
        // The one box is the one from "Salvar" above, since the list was cleared after opening;
        // posting adds none.
        QVERIFY2(messages.shown.size() == 1, qPrintable(messages.shown.join(QLatin1Char('|'))));
        QCOMPARE(w.server(QStringLiteral("select FICHATECNICA from COMPONEN where COMPONENTE = 'Gel novo'")),
                 QStringLiteral("Texto que nao pode se perder."));
    }
};

// QTEST_MAIN makes main() for this class; the .moc include is needed because a Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TechnicalSheetTest)
#include "test_technical_sheet.moc"
