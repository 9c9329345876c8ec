/*
 * Drives the synonyms panel of the vehicle window, PainelSinonimos, through its grid and close
 * button, and checks the Sinonimos dataset, the recorded messages and the SINONIMO rows on the
 * server. A test::Window is built with an optional callback that writes rows into its database.
 * openFor makes a vehicle current and opens its synonyms, type and press send keys to the focused
 * widget, and stored reads the vehicle's rows back as text. Synonyms end up normalized under group
 * VEI. Component descriptions and duplicates are refused with a message, and blank rows are
 * dropped.
 */
#include "core/rules/SynonymRules.h"
#include "core/rules/VehicleSearch.h"
#include "gui/app/TFormCadCaps.h"
#include "gui/controls/DBGrid.h"
#include "gui/lists/PainelSinonimos.h"
#include "gui/registry/PainelComponentes.h"
#include "tests/support/WindowFixture.h"

#include <QApplication>
#include <QtTest>

using namespace cadv;
using test::Window;

namespace {

// Creme d'agua has no synonym in the demo data.
const QString kPlain = QStringLiteral("000007");

// Inserts and commits a synonym under group VEI, the group that checked rows carry, as in "Creme
// agua leve/000007/VEI".
void addSynonym(fb::Attachment &db, const QString &synonym, const QString &code)
{
    db.executeCommitted(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, ?, 'VEI')"),
                        {synonym, code});
}

// As a row typed and left by moving was stored before every stored row got
// the checks: as typed, without the vehicles' group.
void addRawSynonym(fb::Attachment &db, const QString &synonym, const QString &code)
{
    // No group is given, so GRUPO stays null and stored shows it as '-'.
    db.executeCommitted(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO) values (?, ?)"), {synonym, code});
}

} // namespace

class SynonymsTest : public QObject {
    Q_OBJECT
    test::RecordingMessages messages;

    PainelSinonimos *panel(Window &w) { return w.form->PainelSinonimos_; }
    DBGrid *grid(Window &w) { return w.form->PainelSinonimos_->grid(); }

    // Makes the vehicle current and opens its synonyms.
    void openFor(Window &w, const QString &code)
    {
        // Locating the vehicle in Componentes makes it current, so the synonyms button opens that
        // vehicle's rows.
        QVERIFY(w.dm.Componentes.locate(QStringLiteral("CODIGO"), code));
        QTest::mouseClick(w.form->PainelComponentes_->botsinonimos, Qt::LeftButton);
        QVERIFY(panel(w)->isVisible());
        // The wait for grid focus matters because type and press send their keys to the focused
        // widget.
        QTRY_VERIFY(grid(w)->hasFocus());
    }
    // Types into the current cell, the editor left open.
    void type(Window &w, const QString &text)
    {
        // The first character goes to the grid, which opens the cell editor with it. Because of
        // toLatin1, this character must be Latin-1, and every text here begins with one.
        QTest::keyClick(grid(w), text.at(0).toLatin1());
        QTRY_VERIFY(grid(w)->isEditing());
        // The rest is typed into the focused widget, the editor, and only once editing has
        // started.
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }
    // Keys go to whatever has focus, either the open editor or the grid.
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    QString stored(Window &w, const QString &code)
    {
        // Rows are ordered by APELIDO, joined with '|', and a null group is shown as '-'. A
        // vehicle without rows compares equal to an empty QString.
        return w.server(QStringLiteral("select list(APELIDO || '/' || CODIGO || '/' || coalesce(GRUPO, '-'), '|') "
                                       "from (select APELIDO, CODIGO, GRUPO from SINONIMO where CODIGO = ? "
                                       "order by APELIDO)"),
                        {code});
    }

private Q_SLOTS:
    void init()
    {
        // Clearing and installing the recorder before each test means only that test's messages
        // are recorded.
        messages.clear();
        Messages::install(&messages);
    }
    void cleanup() { Messages::install(nullptr); }

    // The search finds a synonym by its normalized beginning among the vehicles' synonyms.
    bool searchFinds(Window &w, const QString &typed, const QString &code)
    {
        // Searches over Componentes, CompNome and SinoNome, and gives true only when exactly one
        // hit leaves the expected code current.
        VehicleSearch search({w.dm.Componentes, w.dm.CompNome, w.dm.SinoNome});
        return search.run(typed) == VehicleSearch::Outcome::OneHit && w.current("CODIGO") == code;
    }
    void clickRow(Window &w, int row)
    {
        // Clicks the centre of the row's first cell inside the viewport, which is where the grid
        // receives mouse clicks.
        const QRect cell = grid(w)->visualRect(grid(w)->model()->index(row, 0));
        QTest::mouseClick(grid(w)->viewport(), Qt::LeftButton, {}, cell.center());
    }

    void aVehicleWithoutSynonymsOpensOnOneEmptyRow()
    {
        Window w;
        QVERIFY(w.ready());
        openFor(w, kPlain);
        CachedDataset &syn = w.dm.Sinonimos;
        // A vehicle with no synonyms opens straight into Insert on one row with only CODIGO
        // filled.
        QCOMPARE(syn.state(), DatasetState::Insert);
        QCOMPARE(syn.recordCount(), 1);
        QCOMPARE(syn.text(QStringLiteral("CODIGO")), kPlain);
        QCOMPARE(syn.text(QStringLiteral("APELIDO")), QString());
        // Every main button must be disabled while the panel is open, and objectName names the one
        // that fails.
        for (QPushButton *b : w.form->PainelComponentes_->mainButtons())
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));

        // Closing with the row still empty stores nothing and frees the buttons.
        QTest::mouseClick(panel(w)->BotFechSinon, Qt::LeftButton);
        QVERIFY(!panel(w)->isVisible());
        // Closing also closes the Sinonimos dataset.
        QVERIFY(!syn.isOpen());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(stored(w, kPlain), QString());
        for (QPushButton *b : w.form->PainelComponentes_->mainButtons())
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    }

    void enterStoresTheTypedSynonymNormalized()
    {
        // One Enter in the open cell editor: the text reaches the row first.
        Window w;
        QVERIFY(w.ready());
        openFor(w, kPlain);
        // "CREME ÁGUA leve" becomes "Creme agua leve": the first letter upper case, the rest lower
        // case, the accent dropped and the group VEI added.
        type(w, QStringLiteral("CREME ÁGUA leve"));
        press(Qt::Key_Return);
        // QTRY_COMPARE polls while events run, so a store that finishes in a later event still
        // passes.
        QTRY_COMPARE(stored(w, kPlain), QStringLiteral("Creme agua leve/000007/VEI"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        QCOMPARE(w.dm.Sinonimos.pendingChanges(), 0);
    }

    void aComponentDescriptionIsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("left"); // what the vehicle keeps
        // Each row gives the vehicle code, the typed text, the normalized description expected in
        // the refusal, and the stored() text the vehicle must keep afterwards.
        QTest::newRow("a new row") << kPlain << "GEL DE CARBOPOL" << "Gel de carbopol" << "";
        // A raw material counts as much as a vehicle.
        QTest::newRow("another group's description") << kPlain << "natrosol" << "Natrosol" << "";
        QTest::newRow("an existing synonym typed over")
            << "000001" << "creme anionico" << "Creme anionico" << "Creme polawax/000001/VEI";
    }
    void aComponentDescriptionIsRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, left);
        // Every row of the data set gets the extra Natrosol component, but only the second row
        // relies on it.
        Window w([](fb::Attachment &db) {
            db.executeCommitted(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) "
                                               "values ('900001', 'Natrosol', 'MP')"));
        });
        QVERIFY(w.ready());
        openFor(w, code);
        CachedDataset &syn = w.dm.Sinonimos;
        // On 000001 the cursor is moved onto Cold cream, so the typing replaces an existing
        // synonym instead of filling a new row.
        if (code == QLatin1String("000001"))
            QVERIFY(syn.locate(QStringLiteral("APELIDO"), QStringLiteral("Cold cream")));
        type(w, typed);
        press(Qt::Key_Return);
        // The message quotes the normalized description, for example "Gel de carbopol" for "GEL DE
        // CARBOPOL".
        QTRY_COMPARE(messages.shown,
                     QStringList{QStringLiteral("\"") + shown +
                                 QStringLiteral("\" é um componente já cadastrado e não pode ser usado como sinônimo "
                                                "de outro componente")});
        QCOMPARE(stored(w, code), left);
        QCOMPARE(syn.pendingChanges(), 0);
        // Back in edit state, ready for the next synonym.
        QVERIFY(syn.state() == DatasetState::Edit || syn.state() == DatasetState::Insert);
        QCOMPARE(syn.text(QStringLiteral("CODIGO")), code);
    }

    void anEmptyRowIsRefusedAndDiscarded()
    {
        Window w;
        QVERIFY(w.ready());
        openFor(w, kPlain);
        // Enter on the untouched empty row gets the component message for an empty name, quoted as
        // "".
        press(Qt::Key_Return);
        QCOMPARE(messages.shown, QStringList{SynonymRules::componentMessage(QString())});
        QVERIFY(messages.shown.first().startsWith(QStringLiteral("\"\" é um")));
        QCOMPARE(w.dm.Sinonimos.recordCount(), 1); // the new empty row it starts again on
        QCOMPARE(stored(w, kPlain), QString());
    }

    void aDuplicateIsToldAndTheNextSynonymStillSaves()
    {
        Window w;
        QVERIFY(w.ready());
        openFor(w, kPlain);
        // "Creme lanette" names vehicle 000004 already; the key is the synonym alone.
        type(w, QStringLiteral("creme lanette"));
        press(Qt::Key_Return);
        QTRY_COMPARE(messages.shown.size(), 1);
        // The message names the normalized synonym and the current vehicle's description, Creme
        // d'agua, and carries no SQL text.
        QVERIFY2(messages.shown.first().startsWith(
                     QStringLiteral("Não foi possível cadastrar <Creme lanette> como sinônimo de Creme d'agua")),
                 qPrintable(messages.shown.first()));
        QVERIFY(!messages.shown.first().contains(QLatin1String("SQL")));
        QCOMPARE(w.dm.Sinonimos.pendingChanges(), 0);
        // The vehicle that already had the synonym keeps it.
        QCOMPARE(stored(w, QStringLiteral("000004")), QStringLiteral("Creme lanette/000004/VEI"));

        messages.clear();
        // After the refusal, the panel accepts the next synonym straight away.
        type(w, QStringLiteral("base leve"));
        press(Qt::Key_Return);
        QTRY_COMPARE(stored(w, kPlain), QStringLiteral("Base leve/000007/VEI"));
        QVERIFY(messages.shown.isEmpty());
    }

    void closingStoresEveryRowAndDropsTheBlankOnes()
    {
        // The vehicle gets three stored rows: a mixed-case one, an empty one, and one that starts
        // with a space.
        Window w([](fb::Attachment &db) {
            addSynonym(db, QStringLiteral("verde BASE"), kPlain);
            addSynonym(db, QString(), kPlain);
            addSynonym(db, QStringLiteral(" espaco"), kPlain);
        });
        QVERIFY(w.ready());
        openFor(w, kPlain);
        QCOMPARE(w.dm.Sinonimos.recordCount(), 3);
        // Typed in reverse order and left by moving down, which adds a row:
        // each is checked and stored as it is left.
        const QStringList typed = {"zeta base", "EPSILON", "delta", "Beta", "alfa"};
        w.dm.Sinonimos.last();
        // Down from the last row appends a new row in Insert.
        QTest::keyClick(grid(w), Qt::Key_Down);
        // Each name except the last is left with Down, which checks and stores it and appends
        // another row. The last one, "alfa", stays in its editor for the close to store.
        for (const QString &t : typed) {
            QTRY_COMPARE(w.dm.Sinonimos.state(), DatasetState::Insert);
            type(w, t);
            if (t != typed.last())
                press(Qt::Key_Down);
        }
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        QTest::mouseClick(panel(w)->BotFechSinon, Qt::LeftButton);
        QVERIFY(!panel(w)->isVisible());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        // The expected list has no empty row and no row starting with a space, shows "verde BASE"
        // as "Verde base", and follows the order of APELIDO.
        QCOMPARE(stored(w, kPlain), QStringLiteral("Alfa/000007/VEI|Beta/000007/VEI|Delta/000007/VEI|"
                                                   "Epsilon/000007/VEI|Verde base/000007/VEI|Zeta base/000007/VEI"));
    }

    void aSynonymLeftByMovingIsStoredAsByEnter_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::newRow("down on the last row") << "down";
        QTest::newRow("a click on another row") << "click";
    }
    void aSynonymLeftByMovingIsStoredAsByEnter()
    {
        QFETCH(QString, leaving);
        Window w([](fb::Attachment &db) { addSynonym(db, QStringLiteral("Verde base"), kPlain); });
        QVERIFY(w.ready());
        openFor(w, kPlain);
        CachedDataset &syn = w.dm.Sinonimos;
        // Down from the last row and a click on row 0 both leave the typed row.
        const auto leave = [&] {
            if (leaving == QLatin1String("down"))
                press(Qt::Key_Down);
            else
                clickRow(w, 0);
        };
        // A synonym, then a component's description: each checked as it is left.
        for (const QString &typed : {QStringLiteral("GEL ÁGUA leve"), QStringLiteral("gel de CARBOPOL")}) {
            QTest::keyClick(grid(w), Qt::Key_Down);
            QTRY_COMPARE(syn.state(), DatasetState::Insert);
            type(w, typed);
            leave();
            // The wait ends once the dataset is out of Insert, or is on a row whose name is empty,
            // whichever the leave produced.
            QTRY_VERIFY(syn.state() != DatasetState::Insert || syn.text(QStringLiteral("APELIDO")).isEmpty());
            // Both rounds must leave the same two rows. The first round stores "Gel agua leve",
            // and the second is refused and adds nothing.
            QTRY_COMPARE(stored(w, kPlain), QStringLiteral("Gel agua leve/000007/VEI|Verde base/000007/VEI"));
            // Moving back to the last row makes the next Down append again.
            syn.last();
        }
        QCOMPARE(messages.shown, QStringList{SynonymRules::componentMessage(QStringLiteral("Gel de carbopol"))});
        QVERIFY2(messages.reports.isEmpty(), qPrintable(messages.reports.join(QLatin1Char('\n'))));
        // The vehicle search then finds the stored synonym from "gel agua".
        QVERIFY(searchFinds(w, QStringLiteral("gel agua"), kPlain));
    }

    void closingOnTheNewEmptyRowStillChecksEveryRow()
    {
        // Rows stored as typed by an earlier version: no group, not normalized.
        Window w([](fb::Attachment &db) {
            // These rows have no group and are not normalized.
            addRawSynonym(db, QStringLiteral("creme LEVE"), kPlain);
            addRawSynonym(db, QStringLiteral("gel de carbopol"), kPlain);
            addSynonym(db, QStringLiteral(" espaco"), kPlain);
        });
        QVERIFY(w.ready());
        // Before the panel opens and closes, the search does not find the vehicle from "creme
        // leve".
        QVERIFY(!searchFinds(w, QStringLiteral("creme leve"), kPlain));
        openFor(w, kPlain);
        w.dm.Sinonimos.last();
        // Down adds the empty new row that the close starts from.
        QTest::keyClick(grid(w), Qt::Key_Down);
        QTRY_COMPARE(w.dm.Sinonimos.state(), DatasetState::Insert);
        QVERIFY(w.dm.Sinonimos.text(QStringLiteral("APELIDO")).isEmpty());
        QTest::mouseClick(panel(w)->BotFechSinon, Qt::LeftButton);
        QVERIFY(!panel(w)->isVisible());
        // Closing from that row still checks the stored rows. "gel de carbopol" is refused by
        // name, "creme LEVE" is normalized and given VEI, and " espaco" is gone.
        QCOMPARE(messages.shown, QStringList{SynonymRules::componentMessage(QStringLiteral("Gel de carbopol"))});
        QCOMPARE(stored(w, kPlain), QStringLiteral("Creme leve/000007/VEI"));
        // After the close, the search finds the vehicle.
        QVERIFY(searchFinds(w, QStringLiteral("creme leve"), kPlain));
    }

    void anEmptyNewRowLeftIsDroppedWithoutAnError()
    {
        Window w([](fb::Attachment &db) { addSynonym(db, QStringLiteral("Verde base"), kPlain); });
        QVERIFY(w.ready());
        openFor(w, kPlain);
        CachedDataset &syn = w.dm.Sinonimos;
        // Down adds a new row that holds only the vehicle's code.
        QTest::keyClick(grid(w), Qt::Key_Down);
        QTRY_COMPARE(syn.state(), DatasetState::Insert);
        QCOMPARE(syn.text(QStringLiteral("CODIGO")), kPlain); // only its code
        // Up leaves that row empty, and it is dropped without any message or report, leaving the
        // one stored row.
        QTest::keyClick(grid(w), Qt::Key_Up);
        QTRY_COMPARE(syn.state(), DatasetState::Browse);
        QVERIFY2(messages.reports.isEmpty(), qPrintable(messages.reports.join(QLatin1Char('\n'))));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        QCOMPARE(syn.recordCount(), 1);
        QCOMPARE(syn.text(QStringLiteral("APELIDO")), QStringLiteral("Verde base"));
        QCOMPARE(syn.pendingChanges(), 0);
        QCOMPARE(stored(w, kPlain), QStringLiteral("Verde base/000007/VEI"));
    }

    void theClosingWalkReadsTheListOnceUnderTheBusyCursor()
    {
        constexpr int count = 40;
        Window w([](fb::Attachment &db) {
            for (int i = 0; i < count; ++i)
                addRawSynonym(db, QStringLiteral("BASE %1").arg(i, 2, 10, QLatin1Char('0')), kPlain);
        });
        QVERIFY(w.ready());
        openFor(w, kPlain);
        CachedDataset &syn = w.dm.Sinonimos;
        int reads = 0;
        // Each reset signal from Sinonimos counts as one read of the list.
        connect(&syn, &CachedDataset::reset, this, [&] { ++reads; });
        QList<int> cursors;
        // The fixture's own busy handler is kept and called from the wrapper. Each time busy turns
        // on, the wrapper also records the override cursor's shape, or -1 when none is set.
        const auto wired = syn.onBusy;
        QVERIFY(wired);
        syn.onBusy = [&](bool on) {
            wired(on);
            if (on)
                cursors << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
        };
        QTest::mouseClick(panel(w)->BotFechSinon, Qt::LeftButton);
        QVERIFY(!panel(w)->isVisible());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        // All 40 rows end up normalized as "Base ..." under VEI.
        QCOMPARE(w.server(QStringLiteral("select count(*) from SINONIMO where CODIGO = ? and GRUPO = 'VEI' and "
                                         "APELIDO starting with 'Base '"),
                          {kPlain}),
                 QString::number(count));
        QCOMPARE(reads, 1); // the close; no re-read after each row
        // The original handler is put back before the comparisons, because the wrapper refers to
        // this test's locals by reference.
        syn.onBusy = wired;
        // Busy turned on once for the whole walk, under the wait cursor, and no override cursor
        // remains afterwards.
        QCOMPARE(cursors, QList<int>{int(Qt::WaitCursor)});
        QVERIFY(!QApplication::overrideCursor());
    }

    void synonymsNotStoredAtClosingAreNamed()
    {
        // This vehicle's "creme lanette" row clashes with vehicle 000004's synonym of the same
        // name.
        Window w([](fb::Attachment &db) { addSynonym(db, QStringLiteral("creme lanette"), kPlain); });
        QVERIFY(w.ready());
        openFor(w, kPlain);
        QTest::keyClick(grid(w), Qt::Key_Down);
        QTRY_COMPARE(w.dm.Sinonimos.state(), DatasetState::Insert);
        // "gama" is typed and left in the editor for the close.
        type(w, QStringLiteral("gama"));
        QTest::mouseClick(panel(w)->BotFechSinon, Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 1);
        // The message names only the refused row, in either case, and does not name the stored
        // Gama.
        QVERIFY2(messages.shown.first().contains(QStringLiteral("creme lanette")) ||
                     messages.shown.first().contains(QStringLiteral("Creme lanette")),
                 qPrintable(messages.shown.first()));
        QVERIFY(!messages.shown.first().contains(QStringLiteral("Gama")));
        // The rest was stored; the refused one stays as it was.
        QCOMPARE(stored(w, kPlain), QStringLiteral("Gama/000007/VEI|creme lanette/000007/VEI"));
        // Vehicle 000004's row is untouched.
        QCOMPARE(stored(w, QStringLiteral("000004")), QStringLiteral("Creme lanette/000004/VEI"));
    }
};

QTEST_MAIN(SynonymsTest)
#include "test_synonyms.moc"
