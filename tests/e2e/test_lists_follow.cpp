// The lists of a vehicle follow the record panel through a real server: a
// row is never shown or stored under another vehicle than the one it was
// typed for, and what was typed is entered or told, never dropped.
#include "gui/controls/DBGrid.h"
#include "gui/kit/PickList.h"
#include "gui/lists/PainelIncompat.h"
#include "gui/lists/PainelItens.h"
#include "gui/lists/PainelSinonimos.h"
#include "tests/support/GridTyping.h"
#include "tests/support/OwnServer.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/CadTestMain.h"

#include <QtTest>

using namespace cadv;
using test::press;
using test::typeIn;

namespace {

// The rows of a vehicle in one list on the server, by name.
QString names(fb::Attachment &db, const char *table, const char *vehicleColumn, const char *nameColumn,
              const QString &vehicle)
{
    // The server's LIST aggregate joins the ordered names with '|', and COALESCE turns the null it
    // returns for no rows into an empty string, so a vehicle without rows compares as "".
    return test::scalar(db,
                        QStringLiteral("select coalesce(list(N, '|'), '') from (select %1 as N from %2 where %3 = ? "
                                       "order by %1)")
                            .arg(QString::fromLatin1(nameColumn), QString::fromLatin1(table),
                                 QString::fromLatin1(vehicleColumn)),
                        {vehicle});
}

// The window on a database of the given server, on the first vehicle, which
// has one synonym, one incompatibility and one associated item stored.
struct Window : test::Window {
    // Opens the window on the given server and waits until the vehicles are open with at least two
    // rows. It then stores, by plain SQL, one synonym ("Base macia"), one incompatibility and one
    // item (both "Ureia") for the first vehicle.
    explicit Window(const QString &server) : test::Window(test::WindowOptions{.server = server})
    {
        (void)QTest::qWaitForWindowActive(form.get()); // the wait below tells a window that never came up
        QTRY_VERIFY(dm.Componentes.isOpen() && dm.Componentes.recordCount() > 1);
        first = current("CODIGO");
        firstName = current("COMPONENTE");
        run(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Base macia', ?, 'VEI')"), {first});
        run(QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) values ('Ureia', ?, '000013')"),
            {first});
        run(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, UNIDADE, CODIGODOITEMASS) "
                           "values ('Ureia', ?, 'g', '000013')"),
            {first});
        // The rows were inserted outside the datasets, so each list is made to follow the current
        // vehicle again once the rows exist.
        for (CachedDataset *list : {&dm.Sinonimos, &dm.Incompat, &dm.ItensAss})
            list->followMaster();
    }
    PainelComponentes *record() const { return form->PainelComponentes_; }
    void next() { QTest::mouseClick(nav(DBNavigator::Button::Next), Qt::LeftButton); }
    // Reads through the window's own attachment, which must still be attached when this is called.
    QString rows(const char *table, const char *vehicleColumn, const char *nameColumn, const QString &vehicle)
    {
        return names(db.attachment(), table, vehicleColumn, nameColumn, vehicle);
    }
    QString synonyms(const QString &vehicle) { return rows("SINONIMO", "CODIGO", "APELIDO", vehicle); }
    QString incompatibilities(const QString &vehicle) { return rows("INCOMPAT", "CODIGO", "SUBSTANCIA", vehicle); }
    QString items(const QString &vehicle) { return rows("ITENSASS", "CODIGOCOMP", "SUBSTANCIA", vehicle); }

    // The code and name of the vehicle that was current when the window opened; the tests compare
    // against these after moving.
    QString first;
    QString firstName;
};

// The refusal shown when a vehicle's own name is entered as its incompatibility.
const QString kItself = QStringLiteral("Uma substância não pode ser incompatível com ela mesma.");

} // namespace

// Each slot records the messages shown and reported into a temporary suite folder. told() joins
// both lists, so a test can require either no message or exactly the messages it expects.
class ListsFollowTest : public QObject {
    Q_OBJECT
    test::RecordingMessages messages;
    QTemporaryDir suite;

    QStringList told() const { return messages.shown + messages.reports; }

private Q_SLOTS:
    void init() { messages.begin(suite); }
    // Removes the recording so messages from one test do not reach the next.
    void cleanup() { Messages::install(nullptr); }

    // Stops a private server and moves to the second vehicle while the lists cannot be read. Once
    // the server is back, each opened list must show only the second vehicle's rows, and the
    // server's rows for both vehicles must be unchanged.
    void listsThatCouldNotFollowAMoveAreReadAgainWhenShown()
    {
        test::OwnServer server;
        QVERIFY(server.start());
        Window w(server.address());
        const QString second =
            valueToString(w.dm.Componentes.valueAt(1, w.dm.Componentes.fieldIndex(QStringLiteral("CODIGO"))));
        struct List {
            QPushButton *button;
            ListPanel *panel;
            QAbstractButton *close;
            CachedDataset *list;
            const char *table;
            const char *vehicleColumn;
            const char *nameColumn;
            QString before; // the first and the second vehicle's rows on the server
        };
        List lists[] = {
            {w.record()->botsinonimos, w.form->PainelSinonimos_, w.form->PainelSinonimos_->BotFechSinon,
             &w.dm.Sinonimos, "SINONIMO", "CODIGO", "APELIDO"},
            {w.record()->BotIncompat, w.form->PainelIncompat_, w.form->PainelIncompat_->BotFechInc, &w.dm.Incompat,
             "INCOMPAT", "CODIGO", "SUBSTANCIA"},
            {w.record()->BotItens, w.form->PainelItens_, w.form->PainelItens_->BotFechaItens, &w.dm.ItensAss,
             "ITENSASS", "CODIGOCOMP", "SUBSTANCIA"},
        };
        for (List &l : lists) {
            // Each list's rows for both vehicles are captured as one string before the server
            // stops, for the final comparison.
            l.before = w.rows(l.table, l.vehicleColumn, l.nameColumn, w.first) + QStringLiteral(" / ")
                + w.rows(l.table, l.vehicleColumn, l.nameColumn, second);
        }
        w.db.detach(); // it would die with the server
        // Leaving the description looks it up on the server: done while it is there.
        w.record()->DBNavigator1->setFocus();
        QTRY_VERIFY(w.record()->DBNavigator1->hasFocus());

        // From here on the move cannot read the three lists, so each must be read again when its
        // panel is opened.
        QVERIFY(server.stop());
        w.next();
        QCOMPARE(w.current("CODIGO"), second);
        QVERIFY2(told().size() == 1, qPrintable(told().join(QLatin1Char('\n')))); // once, for the three lists
        messages.clear();
        QVERIFY(server.start());

        // Each list shows the second vehicle's rows only, and stores nothing
        // under it when closed.
        for (const List &l : lists) {
            QTest::mouseClick(l.button, Qt::LeftButton);
            QVERIFY2(l.panel->isVisible(), l.table);
            // The list's master key is already the second vehicle, even though its read failed
            // during the move.
            QCOMPARE(l.list->masterKey(), second);
            const int vehicle = l.list->fieldIndex(QString::fromLatin1(l.vehicleColumn));
            for (int r = 0; r < l.list->recordCount(); ++r)
                QCOMPARE(valueToString(l.list->valueAt(r, vehicle)), second);
            QTest::mouseClick(l.close, Qt::LeftButton);
            QVERIFY(!l.panel->isVisible());
        }
        QCOMPARE(told(), QStringList());

        // A new attachment is needed, since the window's own was detached before the server
        // stopped.
        fb::ConnectParams params;
        params.database = w.db.path();
        auto check = fb::Attachment::attach(test::client(), params);
        for (const List &l : lists) {
            QCOMPARE(names(*check, l.table, l.vehicleColumn, l.nameColumn, w.first) + QStringLiteral(" / ")
                         + names(*check, l.table, l.vehicleColumn, l.nameColumn, second),
                     l.before);
        }
    }

    // An open pick list with partial text must be dropped by a move: the pick list closes, the
    // panel and its close button stay usable, the list follows the second vehicle, and no stored
    // row changes.
    void aMoveWhileThePickListIsOpenGivesItUp()
    {
        Window w(test::serverAddress());
        PainelIncompat *p = w.form->PainelIncompat_;
        const QString second =
            valueToString(w.dm.Componentes.valueAt(1, w.dm.Componentes.fieldIndex(QStringLiteral("CODIGO"))));
        const QString before = w.incompatibilities(w.first) + QStringLiteral(" / ") + w.incompatibilities(second);
        QTest::mouseClick(w.record()->BotIncompat, Qt::LeftButton);
        // Puts the cursor on the stored Ureia row, so the typing below edits that row instead of
        // adding one.
        QVERIFY(w.dm.Incompat.locate(QStringLiteral("SUBSTANCIA"), QStringLiteral("Ureia")));
        typeIn(p->grid(), 0, QStringLiteral("Hidroq")); // the stored Ureia retyped
        QVERIFY(p->pickList()->isVisible());

        w.next();
        QCOMPARE(w.current("CODIGO"), second);
        QVERIFY(!p->pickList()->isVisible());
        QVERIFY(p->isEnabled());
        QVERIFY(p->BotFechInc->isEnabled());
        QCOMPARE(w.dm.Incompat.masterKey(), second);
        QCOMPARE(w.incompatibilities(w.first) + QStringLiteral(" / ") + w.incompatibilities(second), before);
        QCOMPARE(told(), QStringList());
    }

    // On the incompatibility and item panels, Down on the last row starts an insert and leaves the
    // stored row alone. A second Down on the still empty new row adds no further row.
    void downOnTheLastRowAddsARowAndLeavesTheStoredOneAlone()
    {
        Window w(test::serverAddress());
        struct {
            QPushButton *button;
            SubstanceListPanel *panel;
            CachedDataset *list;
            std::function<QString()> stored;
        } const panels[] = {
            {w.record()->BotIncompat, w.form->PainelIncompat_, &w.dm.Incompat,
             [&] { return w.incompatibilities(w.first); }},
            {w.record()->BotItens, w.form->PainelItens_, &w.dm.ItensAss, [&] { return w.items(w.first); }},
        };
        for (const auto &p : panels) {
            const QString before = p.stored();
            QVERIFY(before.contains(QStringLiteral("Ureia")) && !before.contains(QStringLiteral("Hidroquinona")));
            QTest::mouseClick(p.button, Qt::LeftButton);
            const int rows = p.list->recordCount();
            QTRY_VERIFY(p.panel->grid()->hasFocus());
            // The grid's current index is set directly, and QTRY then waits until the dataset's
            // cursor has reached the last row.
            p.panel->grid()->setCurrentIndex(p.panel->grid()->model()->index(rows - 1, 0));
            QTRY_COMPARE(p.list->currentIndex(), rows - 1);
            press(Qt::Key_Down);
            QCOMPARE(p.list->state(), DatasetState::Insert);
            QCOMPARE(p.list->recordCount(), rows + 1);
            press(Qt::Key_Down); // a new row with nothing typed is enough
            QCOMPARE(p.list->recordCount(), rows + 1);
            // Typed in lowercase and stored as Hidroquinona; the expected set is the earlier rows
            // plus that name, sorted as the query orders them.
            typeIn(p.panel->grid(), 0, QStringLiteral("hidroquinona"));
            QStringList expected = before.split(QLatin1Char('|'));
            expected << QStringLiteral("Hidroquinona");
            expected.sort();
            // Checked before OK is clicked, so the row must already be on the server once typing
            // ends.
            QCOMPARE(p.stored(), expected.join(QLatin1Char('|')));
            QTest::mouseClick(p.panel->okButton(), Qt::LeftButton);
            QVERIFY(!p.panel->isVisible());
        }
        QCOMPARE(told(), QStringList());
    }

    // For each panel a new row is typed and left open in its editor while the navigator moves on.
    // The row must either be stored under the first vehicle or refused with a message, and the
    // second vehicle's rows must never change.
    void aTypedRowIsEnteredBeforeTheListFollowsAMove()
    {
        const struct {
            const char *panel;
            QString typed; // none: the vehicle's own name
            QString added; // to the first vehicle's rows; empty: nothing
            QStringList told;
        } cases[] = {
            {"PainelSinonimos", QStringLiteral("BASE SUAVE"), QStringLiteral("Base suave"), {}},
            {"PainelIncompat", QStringLiteral("hidroquinona"), QStringLiteral("Hidroquinona"), {}},
            {"PainelItens", QStringLiteral("hidroquinona"), QStringLiteral("Hidroquinona"), {}},
            // Refused as Enter refuses it: told, and nothing stored.
            {"PainelIncompat", QString(), QString(), {kItself}},
            {"PainelIncompat", QStringLiteral("Hidroq"), QString(),
             {QStringLiteral("Não foi possível gravar a incompatibilidade \"Hidroq\": nenhum componente tem esse "
                             "nome.")}},
        };
        for (const auto &c : cases) {
            // A fresh window is built for each case, and the recorded messages are cleared after
            // it opens so only the move's messages are compared.
            Window w(test::serverAddress());
            messages.clear();
            auto *panel = w.form->findChild<ListPanel *>(QString::fromLatin1(c.panel));
            QVERIFY(panel);
            const bool synonyms = panel == w.form->PainelSinonimos_;
            const bool incompat = panel == w.form->PainelIncompat_;
            const auto stored = [&](const QString &vehicle) {
                return synonyms ? w.synonyms(vehicle) : incompat ? w.incompatibilities(vehicle) : w.items(vehicle);
            };
            const QString second =
                valueToString(w.dm.Componentes.valueAt(1, w.dm.Componentes.fieldIndex(QStringLiteral("CODIGO"))));
            // SkipEmptyParts stops an empty result from splitting into one empty name.
            QStringList expected = stored(w.first).split(QLatin1Char('|'), Qt::SkipEmptyParts);
            if (!c.added.isEmpty())
                expected << c.added;
            expected.sort();
            const QString secondBefore = stored(second);

            QTest::mouseClick(synonyms ? w.record()->botsinonimos : incompat ? w.record()->BotIncompat
                                                                             : w.record()->BotItens,
                              Qt::LeftButton);
            QVERIFY(panel->isVisible());
            // A new row, typed, its editor still open when the navigator is clicked.
            test::newRow(panel->grid());
            // When typed is null, the vehicle's own name is entered, which is the case refused
            // with kItself.
            typeIn(panel->grid(), 0, c.typed.isNull() ? w.firstName : c.typed, 0);
            w.next();
            QCOMPARE(w.current("CODIGO"), second);
            QCOMPARE(told(), c.told);
            QCOMPARE(stored(w.first), expected.join(QLatin1Char('|')));
            QCOMPARE(stored(second), secondBefore);
            // After the move, the panel's dataset follows the second vehicle whether the typed row
            // was stored or refused.
            QCOMPARE(panel->dataset()->masterKey(), second);
        }
    }
};

// Runs the slots of ListsFollowTest; the moc include below supplies the meta-object code that
// Q_OBJECT needs.
CADV_TEST_MAIN(ListsFollowTest)

#include "test_lists_follow.moc"
