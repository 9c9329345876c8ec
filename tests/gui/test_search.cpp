/*
 * Exercises the vehicle search of the registration form. The search button opens Panel9, and Enter
 * searches the typed text. A test then expects one of three outcomes: one vehicle made current, a
 * list of matching descriptions (CompNome) or synonyms (SinoNome), or a message with the box left
 * open. While the box or a hit list is up, the main buttons are disabled and Esc belongs to the
 * box; once it is left, the buttons come back and Esc again closes the form. Each test builds a
 * fresh window, some with extra rows written through a setup callback, and a recorder installed
 * per test captures messages.
 */
#include "gui/app/TFormCadCaps.h"
#include "gui/controls/DBGrid.h"
#include "gui/lists/Panel9.h"
#include "gui/lists/SearchHitList.h"
#include "gui/registry/PainelComponentes.h"
#include "tests/support/WindowFixture.h"

#include <QLineEdit>
#include <QtTest>

using namespace cadv;
using test::Window;

namespace {

// Writes and commits a vehicle in group VEI so the window opened afterwards reads it; the
// description is taken as UTF-8.
void addVehicle(fb::Attachment &db, const char *code, const char *description)
{
    db.executeCommitted(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, ?, 'VEI')"),
                        {QString::fromLatin1(code), QString::fromUtf8(description)});
}

// Reads one column of a cached dataset as strings in row order, looking the field index up once.
QStringList column(const CachedDataset &ds, const char *name)
{
    QStringList values;
    const int c = ds.fieldIndex(QString::fromLatin1(name));
    for (int r = 0; r < ds.recordCount(); ++r)
        values << valueToString(ds.valueAt(r, c));
    return values;
}

} // namespace

class SearchTest : public QObject {
    Q_OBJECT
    test::RecordingMessages messages;

    // Shortcuts to the search box, its text field and the search button of the form under test.
    Panel9 *box(Window &w) { return w.form->Panel9_; }
    QLineEdit *text(Window &w) { return w.form->Panel9_->NomeComponente; }
    QPushButton *searchButton(Window &w) { return w.form->PainelComponentes_->BotPesqcomp; }

    // Opens the box with "Pes&quisar" and types `typed` and Enter.
    void search(Window &w, const QString &typed)
    {
        // Focus reaches the text field only after events are processed, hence the wait; selectAll
        // makes the typed text replace what the box kept from an earlier search.
        QTest::mouseClick(searchButton(w), Qt::LeftButton);
        QTRY_VERIFY(text(w)->hasFocus());
        text(w)->selectAll();
        QTest::keyClicks(text(w), typed);
        QTest::keyClick(text(w), Qt::Key_Return);
    }
    // True only when every main button's enabled state equals enabled; an empty button list gives
    // true.
    bool mainButtonsEnabled(Window &w, bool enabled)
    {
        for (QPushButton *b : w.form->PainelComponentes_->mainButtons()) {
            if (b->isEnabled() != enabled)
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void init()
    {
        // A fresh recorder per test is installed as the target of Messages, and cleanup uninstalls
        // it by passing nullptr.
        messages.clear();
        Messages::install(&messages);
    }
    void cleanup() { Messages::install(nullptr); }

    void severalDescriptionsAreListedInOrder()
    {
        Window w;
        QVERIFY(w.ready());
        const QString before = w.current("CODIGO");
        search(w, QStringLiteral("creme"));
        // The text is shown with its first letter uppercase: creme becomes Creme.
        QCOMPARE(text(w)->text(), QStringLiteral("Creme"));
        SearchHitList *list = w.form->PainelPesqComp_;
        QVERIFY(list->isVisible());
        QVERIFY(!box(w)->isVisible());
        // Six descriptions start with Creme, so the description list opens, in order by
        // description.
        QCOMPARE(column(w.dm.CompNome, "COMPONENTE"),
                 (QStringList{"Creme anionico", "Creme base lanette", "Creme d'agua", "Creme hidratante base",
                              "Creme nao ionico", "Creme para os pes base"}));
        QTRY_VERIFY(list->grid()->hasFocus());
        // The list opens on its first row with focus, and the main buttons stay disabled while it
        // is up.
        QCOMPARE(w.dm.CompNome.currentIndex(), 0);
        QVERIFY(mainButtonsEnabled(w, false));

        // Esc in the list: nothing made current, the buttons free again.
        QTest::keyClick(list->grid(), Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        // Esc closes CompNome and leaves the current vehicle unchanged.
        QVERIFY(!w.dm.CompNome.isOpen());
        QCOMPARE(w.current("CODIGO"), before);
        QVERIFY(mainButtonsEnabled(w, true));
        QTRY_VERIFY(searchButton(w)->hasFocus());

        // Reopened, the box shows the text as it was searched.
        QTest::mouseClick(searchButton(w), Qt::LeftButton);
        QCOMPARE(text(w)->text(), QStringLiteral("Creme"));
        // Enter repeats the search on the kept text; Down moves to index 1, and Return makes that
        // row, Creme base lanette, current.
        QTest::keyClick(text(w), Qt::Key_Return);
        QTRY_VERIFY(list->grid()->hasFocus());
        QTest::keyClick(list->grid(), Qt::Key_Down);
        QTRY_COMPARE(w.dm.CompNome.currentIndex(), 1);
        QTest::keyClick(list->grid(), Qt::Key_Return);
        QCOMPARE(w.current("COMPONENTE"), QStringLiteral("Creme base lanette"));
        QVERIFY(!list->isVisible());
        QVERIFY(mainButtonsEnabled(w, true));
    }

    void whatEachTextFinds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("made");     // code made current; empty: none
        QTest::addColumn<QString>("synonyms"); // the synonym list, "|" between
        // Only the first letter is kept uppercase and the rest lowered: GEL DE N is shown as Gel
        // de n.
        QTest::newRow("one description") << "GEL DE N" << "Gel de n" << "000033" << "";
        // A single matching description ends the search, so synonyms are never queried and
        // SinoNome stays closed.
        QTest::newRow("one description, synonyms never asked") << "gel c" << "Gel c" << "000028" << "";
        // No description starts with cold, so its one synonym leads straight to its vehicle.
        QTest::newRow("no description, one synonym") << "cold" << "Cold" << "000001" << "";
        // Two synonyms match, so the synonym list opens instead of making a vehicle current.
        QTest::newRow("no description, two synonyms") << "hidrogel" << "Hidrogel" << ""
                                                      << "Hidrogel|Hidrogel de carbomero";
        QTest::newRow("an apostrophe") << "creme d'" << "Creme d'" << "000007" << "";
        // Percent and underscore match literally, not as LIKE wildcards: gel 10% must find only
        // Gel 10% base, not Gel 100, and gel_1 only Gel_1, not Gel 1_2.
        QTest::newRow("percent taken as typed") << "gel 10%" << "Gel 10%" << "900001" << "";
        QTest::newRow("underscore taken as typed") << "gel_1" << "Gel_1" << "900003" << "";
    }
    void whatEachTextFinds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, made);
        QFETCH(QString, synonyms);
        // The added vehicles make a wildcard reading of % or _ match more than one row.
        Window w([](fb::Attachment &db) {
            addVehicle(db, "900001", "Gel 10% base");
            addVehicle(db, "900002", "Gel 100");
            addVehicle(db, "900003", "Gel_1");
            addVehicle(db, "900004", "Gel 1_2");
        });
        QVERIFY(w.ready());
        search(w, typed);
        QCOMPARE(text(w)->text(), shown);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        QVERIFY(messages.reports.isEmpty());
        QVERIFY(!w.form->PainelPesqComp_->isVisible());
        QVERIFY(!box(w)->isVisible());
        if (!made.isEmpty()) {
            QCOMPARE(w.current("CODIGO"), made);
            QVERIFY(!w.form->PainelPesqSino_->isVisible());
            QVERIFY(mainButtonsEnabled(w, true));
            QTRY_VERIFY(searchButton(w)->hasFocus());
            // Only the gel c row checks that SinoNome stayed closed.
            if (typed.startsWith(QLatin1String("gel c")))
                QVERIFY(!w.dm.SinoNome.isOpen());
            // The box was left by a search, not by Esc: Esc still cannot close the window.
            QTest::keyClick(searchButton(w), Qt::Key_Escape);
            // Gives the Esc time to be handled before the form is checked.
            QTest::qWait(20);
            QVERIFY(w.form->isVisible());
            return;
        }
        SearchHitList *list = w.form->PainelPesqSino_;
        QVERIFY(list->isVisible());
        // The synonyms, joined by | in dataset order, must equal the row's expected list.
        QCOMPARE(column(w.dm.SinoNome, "APELIDO").join(QLatin1Char('|')), synonyms);
        QTRY_VERIFY(list->grid()->hasFocus());
        // Down picks the second synonym, and Return makes vehicle 000036 current.
        QTest::keyClick(list->grid(), Qt::Key_Down);
        QTRY_COMPARE(w.dm.SinoNome.currentIndex(), 1);
        QTest::keyClick(list->grid(), Qt::Key_Return);
        QCOMPARE(w.current("CODIGO"), QStringLiteral("000036"));
        QVERIFY(!list->isVisible());
        QVERIFY(mainButtonsEnabled(w, true));
        QTRY_VERIFY(searchButton(w)->hasFocus());
    }

    void nothingFoundKeepsTheBoxOpen()
    {
        Window w;
        QVERIFY(w.ready());
        const QString before = w.current("CODIGO");
        // Two texts that match nothing: a short one and one of 300 characters.
        for (const QString &typed : {QStringLiteral("zzz"), QString(300, QLatin1Char('x'))}) {
            messages.clear();
            search(w, typed);
            // The expected text is the typed one with its first letter uppercase: zzz gives Zzz,
            // and 300 x's give X followed by 299 x's, so the length is kept.
            const QString t = typed.size() > 3 ? QStringLiteral("X") + QString(299, QLatin1Char('x'))
                                               : QStringLiteral("Zzz");
            QCOMPARE(messages.shown,
                     QStringList{QStringLiteral("Não foi encontrado nenhum componente com a descrição iniciada por \"") +
                                 t + QStringLiteral("\".")});
            QVERIFY(messages.reports.isEmpty());
            QVERIFY(box(w)->isVisible());
            QCOMPARE(text(w)->text(), t);
            QCOMPARE(w.current("CODIGO"), before);
            QVERIFY(mainButtonsEnabled(w, true));
            // When nothing is found, neither dataset is left open.
            QVERIFY(!w.dm.CompNome.isOpen());
            QVERIFY(!w.dm.SinoNome.isOpen());
            // Esc still belongs to the box, not to "&Fechar".
            QVERIFY(!w.form->closeOnEscape());
            QTest::keyClick(text(w), Qt::Key_Escape);
            QVERIFY(!box(w)->isVisible());
            QVERIFY(w.form->isVisible());
        }
    }

    void aCharacterNoDescriptionHoldsIsToldAsASearch()
    {
        Window w;
        QVERIFY(w.ready());
        const QString before = w.current("CODIGO");
        // Typed as a keyboard gives it, the last character outside Latin-1.
        QTest::mouseClick(searchButton(w), Qt::LeftButton);
        QTRY_VERIFY(text(w)->hasFocus());
        QTest::keyClicks(text(w), QStringLiteral("creme "));
        QTest::sendKeyEvent(QTest::Click, text(w), Qt::Key_unknown, QStringLiteral("\u2603"), Qt::NoModifier);
        QTest::keyClick(text(w), Qt::Key_Return);
        // The message names the character and its code point; the box stays open with the text
        // capitalised and nothing made current.
        QCOMPARE(messages.shown, QStringList{QStringLiteral("O texto pesquisado contém o caractere \"\u2603\" (U+2603), que "
                                                            "não pode ser pesquisado: use somente caracteres do padrão "
                                                            "Windows-1252.")});
        QVERIFY(messages.reports.isEmpty());
        QVERIFY(box(w)->isVisible());
        QCOMPARE(text(w)->text(), QStringLiteral("Creme \u2603"));
        QCOMPARE(w.current("CODIGO"), before);
    }

    void leavingTheBoxGivesEscBackToClose()
    {
        Window w;
        QVERIFY(w.ready());
        QPushButton *close = w.form->PainelComponentes_->BotFecharComp;
        // Both Enter on an empty text and Esc must leave the box and restore the main buttons,
        // closing on Esc and the close button as cancel button.
        for (const auto key : {Qt::Key_Return, Qt::Key_Escape}) {
            QTest::mouseClick(searchButton(w), Qt::LeftButton);
            QVERIFY(box(w)->isVisible());
            QVERIFY(!w.form->closeOnEscape());
            QVERIFY(mainButtonsEnabled(w, false));
            // While the box is open the form has no cancel button.
            QVERIFY(!w.form->cancelButton());
            text(w)->clear();
            QTest::keyClick(text(w), key);
            QVERIFY(!box(w)->isVisible());
            QVERIFY(w.form->isVisible());
            QVERIFY(mainButtonsEnabled(w, true));
            QVERIFY(w.form->closeOnEscape());
            QCOMPARE(w.form->cancelButton(), close);
            QTRY_VERIFY(searchButton(w)->hasFocus());
        }
        // Once the box is left, Esc on the search button closes the form.
        QTest::keyClick(searchButton(w), Qt::Key_Escape);
        QTRY_VERIFY(!w.form->isVisible());
    }

    void aCodeNotAmongTheVehiclesLeavesTheCurrentOne()
    {
        // A synonym whose vehicle is not in the loaded list.
        Window w([](fb::Attachment &db) {
            // A synonym whose code 999999 is not among the vehicles, so locating it in the vehicle
            // list fails.
            db.executeCommitted(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values "
                                               "('Orfao base', '999999', 'VEI')"));
        });
        QVERIFY(w.ready());
        const QString before = w.current("CODIGO");
        search(w, QStringLiteral("orfao"));
        // The current vehicle stays, no message is shown and the box closes.
        QCOMPARE(w.current("CODIGO"), before);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(messages.reports.isEmpty());
        QVERIFY(!box(w)->isVisible());
    }
};

// QTEST_MAIN provides main; the .moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(SearchTest)
#include "test_search.moc"
