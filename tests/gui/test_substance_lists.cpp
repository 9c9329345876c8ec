/*
 * Drives the vehicle window's incompatibility and associated-item panels (PainelIncompat,
 * PainelItens) with typed keys and button clicks, then checks the Incompat and ItensAss datasets,
 * the recorded messages and the rows on the server. Each test builds a Window, which opens the
 * form over its own demo database, waits for Componentes to load and keeps the current vehicle's
 * code and description. Extra SQL statements can be passed through WindowOptions. A typed name is
 * resolved to a component by description or synonym, refused with a message, or left to a pick
 * list that Esc or Enter closes. Closing a panel stores or drops the pending rows.
 */
#include "core/data/TDM.h"
#include "core/rules/SubstanceEntry.h"
#include "gui/app/TFormCadCaps.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBGrid.h"
#include "gui/kit/ContextHelp.h"
#include "gui/kit/PickList.h"
#include "gui/lists/PainelIncompat.h"
#include "gui/lists/PainelItens.h"
#include "gui/registry/PainelComponentes.h"
#include "tests/support/GridTyping.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/CadTestMain.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace cadv;
using test::scalar;
using test::RecordingMessages;
using test::newRow;
using test::press;
using test::typeIn;

namespace {

// The window over a demo database of its own, after a login, with the
// vehicle on screen known by code and description.
struct Window : test::Window {
    // The statements go to the fixture as setup for the database the window opens over; by default
    // no statements are passed.
    explicit Window(const QStringList &setUp = {}) : test::Window(test::WindowOptions{.statements = setUp})
    {
        (void)QTest::qWaitForWindowActive(form.get()); // the wait below tells a window that never came up
        // QTRY_VERIFY keeps retrying while events are processed, which gives a dataset that is
        // still loading time to fill.
        QTRY_VERIFY(dm.Componentes.isOpen() && !dm.Componentes.isEmpty());
        // The vehicle on screen is whichever record Componentes stands on after loading. Tests
        // compare stored CODIGO values and the self-incompatibility refusal against these two
        // strings.
        vehicleCode = dm.Componentes.text(QStringLiteral("CODIGO"));
        vehicleName = dm.Componentes.text(QStringLiteral("COMPONENTE"));
    }
    // An item of the vehicle stored before the panel opens.
    void storeUreiaItem()
    {
        // The row is committed directly on the attachment, bypassing the panel, with unit 'g' and
        // item code '000013'. These are the values the panel itself resolves Ureia to in the tests
        // below.
        db.attachment().executeCommitted(
            QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, UNIDADE, CODIGODOITEMASS) "
                           "values ('Ureia', ?, 'g', '000013')"),
            {vehicleCode});
        // The ItensAss rows already loaded for the vehicle do not include the new row until the
        // dataset follows its master again.
        dm.ItensAss.followMaster();
    }

    QString vehicleCode;
    QString vehicleName;
};

// This refusal is shown when the vehicle's own description is given as its incompatibility,
// whether it was typed or picked from the list.
const QString kItself = QStringLiteral("Uma substância não pode ser incompatível com ela mesma.");

} // namespace

class SubstanceListsTest : public QObject {
    Q_OBJECT
    RecordingMessages messages;
    QTemporaryDir suite;

private Q_SLOTS:
    void init()
    {
        // Clearing the recorder before each test means every expectation sees only that test's
        // messages.
        messages.clear();
        Messages::install(&messages);
        // MIROVANT_DIR points the code under test at the suite's temporary directory, which lives
        // as long as the test object.
        qputenv("MIROVANT_DIR", suite.path().toUtf8());
    }
    void cleanup() { Messages::install(nullptr); }

    void bothPanelsOpenOnOneNewRowOfTheVehicle()
    {
        Window w;
        // On a vehicle without incompatibilities, opening the panel starts an Insert on one new
        // row that already carries the vehicle's code. The panel keeps the main buttons locked
        // until it closes.
        w.form->PainelComponentes_->BotIncompat->click();
        QVERIFY(w.form->PainelIncompat_->isVisible());
        QVERIFY(!w.form->PainelComponentes_->BotItens->isEnabled()); // main buttons locked
        QCOMPARE(w.dm.Incompat.state(), DatasetState::Insert);
        QCOMPARE(w.dm.Incompat.recordCount(), 1);
        QCOMPARE(w.dm.Incompat.text(QStringLiteral("CODIGO")), w.vehicleCode);
        w.form->PainelIncompat_->BotFechInc->click();
        QVERIFY(!w.form->PainelIncompat_->isVisible());
        QVERIFY(w.form->PainelComponentes_->BotItens->isEnabled());

        w.form->PainelComponentes_->BotItens->click();
        QCOMPARE(w.dm.ItensAss.state(), DatasetState::Insert);
        QCOMPARE(w.dm.ItensAss.text(QStringLiteral("CODIGOCOMP")), w.vehicleCode);
        // Column 1 of the items grid is headed " % ". It is the percentage column that later tests
        // type into.
        QCOMPARE(w.form->PainelItens_->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" % "));
        // Closing with the new row untouched stores nothing, so the count for the vehicle is zero.
        w.form->PainelItens_->BotFechaItens->click();
        QCOMPARE(w.server(QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {w.vehicleCode}),
                 QStringLiteral("0"));
    }

    void typedIncompatibilitiesAreResolvedStoredOrRefused()
    {
        // The synonym Fantasma points at code 999999, which no component has, for the broken-data
        // case in the table.
        Window w({QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Fantasma', '999999', 'MP')")});
        // The stored name expected for "hidrogel" is read from the server as the description of
        // component 000033.
        const QString viaSynonym = w.server(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = '000033'"));
        // Each case holds one typed name. told lists every message expected from its entry, in
        // order, and listOpens says whether the pick list must appear.
        const struct {
            QString typed;
            QString stored;   // on the server afterwards; empty: nothing
            QStringList told;
            bool listOpens;
        } cases[] = {
            {QStringLiteral("HIDROQUINONA"), QStringLiteral("Hidroquinona"), {}, false},
            {QStringLiteral("hidrogel"), viaSynonym, {}, false},
            {QStringLiteral("frasco âmbar 100 ml"), QStringLiteral("Frasco ambar 100 ml"), {}, false},
            {w.vehicleName.toUpper(), QString(), {kItself}, false},
            {QStringLiteral(" Ureia"), QString(), {}, false},
            {QStringLiteral("fantasma"), QString(),
             {QStringLiteral("Erro nos dados. Não encontrei o Código 999999 de SINONIMOS (apelido: Fantasma) no "
                             "Cadastro de DM.Componentes.")},
             true},
            {QStringLiteral("Agua d'rosas"), QString(), {}, true},
            // The cell holds 40 characters: a longer name is told there and stays for correction.
            {QString(55, QLatin1Char('x')), QString(),
             {QStringLiteral("O texto de Substância tem 55 caracteres, mas cabem no máximo 40: nada foi gravado.")},
             false},
        };
        PainelIncompat *p = w.form->PainelIncompat_;
        w.form->PainelComponentes_->BotIncompat->click();
        for (const auto &c : cases) {
            // A one-millisecond wait lets queued events from the previous case run before its
            // messages are cleared and the row count is taken.
            QTest::qWait(1);
            messages.shown.clear();
            const QString before = w.server(QStringLiteral("select count(*) from INCOMPAT"));
            // After a stored case the dataset is back in Browse, so a new row is opened. While it
            // is still in Insert, the case types over the row left by the case before.
            if (w.dm.Incompat.state() == DatasetState::Browse)
                newRow(p->grid());
            // The text goes into column 0, the substance, and the helper's default key ends the
            // edit.
            typeIn(p->grid(), 0, c.typed);
            QCOMPARE(messages.shown, c.told);
            // Reports stay empty in every case, because every refusal here arrives as a shown
            // message.
            QVERIFY2(messages.reports.isEmpty(), qPrintable(messages.reports.join(QLatin1Char('\n'))));
            QCOMPARE(p->pickList()->isVisible(), c.listOpens);
            if (c.listOpens) {
                // While the list is open, the panel and its close button are disabled, so the row
                // cannot be abandoned. Esc closes the list and enables both again.
                QVERIFY(!p->isEnabled());
                QVERIFY(!p->BotFechInc->isEnabled());
                press(Qt::Key_Escape);
                QVERIFY(p->isEnabled());
                QVERIFY(p->BotFechInc->isEnabled());
            }
            if (c.stored.isEmpty()) {
                // When nothing is expected on the server, the INCOMPAT count must equal the count
                // taken before typing, as with " Ureia" or the 55-character name.
                QCOMPARE(w.server(QStringLiteral("select count(*) from INCOMPAT")), before);
            } else {
                // A stored case must file the row under the vehicle's code, with CODIGODOINCOMPAT
                // equal to the code of the component of that description, such as Hidroquinona's.
                QCOMPARE(w.server(QStringLiteral("select CODIGO from INCOMPAT where SUBSTANCIA = ?"), {c.stored}),
                         w.vehicleCode);
                QCOMPARE(w.server(QStringLiteral("select CODIGODOINCOMPAT from INCOMPAT where SUBSTANCIA = ?"),
                                  {c.stored}),
                         w.server(QStringLiteral("select CODIGO from COMPONEN where COMPONENTE = ?"), {c.stored}));
            }
        }
        // The vehicle's own row, still typed, is neither stored nor lost.
        QVERIFY(messages.reports.isEmpty());
    }

    void escInTheListDropsANewRowAndKeepsAStoredOne()
    {
        Window w;
        // Because a stored incompatibility exists, the panel opens in Browse on that row instead
        // of inserting a new one.
        w.db.attachment().executeCommitted(
            QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) values ('Ureia', ?, '000013')"),
            {w.vehicleCode});
        w.dm.Incompat.followMaster();
        PainelIncompat *p = w.form->PainelIncompat_;
        w.form->PainelComponentes_->BotIncompat->click();
        QCOMPARE(w.dm.Incompat.recordCount(), 1);
        QCOMPARE(w.dm.Incompat.state(), DatasetState::Browse);

        // A stored row retyped to nothing known: Esc gives its name back.
        typeIn(p->grid(), 0, QStringLiteral("Hidroq"));
        // "Hidroq" names no component exactly, so the list opens with CompNome already standing on
        // Hidroquinona.
        QVERIFY(p->pickList()->isVisible());
        QCOMPARE(w.dm.CompNome.text(QStringLiteral("COMPONENTE")), QStringLiteral("Hidroquinona"));
        // Esc on a stored row gives back the name it had, so both the server row and the single
        // cached row still say Ureia.
        press(Qt::Key_Escape);
        QCOMPARE(w.server(QStringLiteral("select count(*) from INCOMPAT where CODIGO = ? and SUBSTANCIA = 'Ureia'"),
                          {w.vehicleCode}),
                 QStringLiteral("1"));
        QCOMPARE(w.dm.Incompat.recordCount(), 1);
        QCOMPARE(w.dm.Incompat.text(QStringLiteral("SUBSTANCIA")), QStringLiteral("Ureia"));

        // A new row: Esc drops it.
        newRow(p->grid());
        typeIn(p->grid(), 0, QStringLiteral("Hidroq"));
        QVERIFY(p->pickList()->isVisible());
        // Esc on a new row cancels it, which leaves the one stored row and no pending change.
        press(Qt::Key_Escape);
        QCOMPARE(w.dm.Incompat.recordCount(), 1);
        QCOMPARE(w.dm.Incompat.pendingChanges(), 0);

        // Enter in the list takes the component it stands on.
        newRow(p->grid());
        typeIn(p->grid(), 0, QStringLiteral("Hidroq"));
        // Enter takes the component the list stands on, so Hidroquinona is stored with its code
        // 000005.
        press(Qt::Key_Return);
        QVERIFY(!p->pickList()->isVisible());
        QCOMPARE(w.server(QStringLiteral("select CODIGODOINCOMPAT from INCOMPAT where CODIGO = ? and "
                                         "SUBSTANCIA = 'Hidroquinona'"),
                          {w.vehicleCode}),
                 QStringLiteral("000005"));
        QVERIFY(messages.shown.isEmpty());
    }

    void theVehiclePickedAsItsOwnIncompatibilityIsRefused()
    {
        Window w;
        PainelIncompat *p = w.form->PainelIncompat_;
        w.form->PainelComponentes_->BotIncompat->click();
        // The description without its last character matches no component exactly, so the list
        // opens instead of an immediate refusal.
        typeIn(p->grid(), 0, w.vehicleName.left(w.vehicleName.size() - 1));
        QVERIFY(p->pickList()->isVisible());
        // The list is moved onto the vehicle itself before Enter picks it.
        QVERIFY(w.dm.CompNome.locate(QStringLiteral("COMPONENTE"), w.vehicleName));
        press(Qt::Key_Return);
        // Picking the vehicle gets the same refusal as typing it, and the new row leaves nothing
        // stored or pending.
        QCOMPARE(messages.shown, QStringList{kItself});
        QCOMPARE(w.server(QStringLiteral("select count(*) from INCOMPAT where CODIGO = ?"), {w.vehicleCode}),
                 QStringLiteral("0"));
        QCOMPARE(w.dm.Incompat.pendingChanges(), 0);
    }

    void packagingIsTakenWhenTypedButNeverOffered()
    {
        Window w;
        PainelIncompat *p = w.form->PainelIncompat_;
        w.form->PainelComponentes_->BotIncompat->click();
        typeIn(p->grid(), 0, QStringLiteral("Frasco"));
        QVERIFY(p->pickList()->isVisible());
        // Every component the list offers for "Frasco" is checked, and none has group REV. The
        // cases table above still shows a full name typed as "frasco âmbar 100 ml" being stored.
        for (int i = 0; i < w.dm.CompNome.recordCount(); ++i)
            QVERIFY(valueToString(w.dm.CompNome.valueAt(i, w.dm.CompNome.fieldIndex(QStringLiteral("GRUPO"))))
                    != QStringLiteral("REV"));
        press(Qt::Key_Escape);
    }

    void enterWalksTheItemColumnsResolvingOnce()
    {
        // Hq is a synonym of 000005, Hidroquinona, so typing "hq" resolves through it. Fantasma
        // points at a code with no component.
        Window w({QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Fantasma', '999999', 'MP')"),
                  QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Hq', '000005', 'MP')")});
        PainelItens *p = w.form->PainelItens_;
        // The help subject is blanked first, so the comparison shows that opening the items panel
        // sets it.
        help::setSubject(QString());
        w.form->PainelComponentes_->BotItens->click();
        QCOMPARE(help::subject(), PainelItens::helpSubject());

        // Resolving "hq" stores the row at once with Hidroquinona's unit g and code 000005, and
        // moves the cursor to column 1.
        typeIn(p->grid(), 0, QStringLiteral("hq"));
        QCOMPARE(p->grid()->currentIndex().column(), 1);
        QCOMPARE(w.server(QStringLiteral("select UNIDADE || '/' || CODIGODOITEMASS from ITENSASS where CODIGOCOMP = ? "
                                         "and SUBSTANCIA = 'Hidroquinona'"),
                          {w.vehicleCode}),
                 QStringLiteral("g/000005"));
        // "2,5", written with a decimal comma, goes into the percentage column and the cursor
        // moves on to column 2. Enter there wraps back to column 0.
        typeIn(p->grid(), 1, QStringLiteral("2,5"));
        QCOMPARE(p->grid()->currentIndex().column(), 2);
        press(Qt::Key_Return);
        QCOMPARE(p->grid()->currentIndex().column(), 0);

        // The entry's message comes once, although Enter also moves the column.
        newRow(p->grid());
        typeIn(p->grid(), 0, QStringLiteral("fantasma"));
        QCOMPARE(messages.shown.size(), 1);
        // The broken synonym both tells its message and opens the list.
        QVERIFY(p->pickList()->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(messages.reports.isEmpty());
    }

    void tabOutOfTheSubstanceResolvesOutOfTheOthersNot()
    {
        Window w;
        PainelItens *p = w.form->PainelItens_;
        w.form->PainelComponentes_->BotItens->click();
        // Tab out of the substance column runs the same entry: "UREIA" is stored as Ureia with
        // code 000013.
        typeIn(p->grid(), 0, QStringLiteral("UREIA"), Qt::Key_Tab);
        QCOMPARE(w.server(QStringLiteral("select CODIGODOITEMASS from ITENSASS where CODIGOCOMP = ? and "
                                         "SUBSTANCIA = 'Ureia'"),
                          {w.vehicleCode}),
                 QStringLiteral("000013"));

        // A name put in without the entry stays unresolved when the focus
        // leaves the percentage.
        w.dm.ItensAss.insert();
        // The name is set on the dataset directly, so no entry ever runs on it.
        w.dm.ItensAss.setValue(QStringLiteral("SUBSTANCIA"), QStringLiteral("hidroquinona"));
        // Leaving the percentage column with Tab does not resolve the substance. The name stays in
        // lower case and UNIDADE stays null, which the dataset holds as std::monostate.
        typeIn(p->grid(), 1, QStringLiteral("3"), Qt::Key_Tab);
        QCOMPARE(w.dm.ItensAss.text(QStringLiteral("SUBSTANCIA")), QStringLiteral("hidroquinona"));
        QVERIFY(std::holds_alternative<std::monostate>(w.dm.ItensAss.value(QStringLiteral("UNIDADE"))));
    }

    // "&OK" on a substance typed and never entered: the entry runs first, so
    // the item keeps its unit instead of being cleaned away; a name that
    // matches nothing opens the list and the panel waits for the choice.
    void okEntersASubstanceTypedAndNeverEntered()
    {
        Window w;
        PainelItens *p = w.form->PainelItens_;
        // Lists the vehicle's items as SUBSTANCIA/UNIDADE/CODIGODOITEMASS, joined by commas and
        // ordered by substance, for example "Hidroquinona/g/000005,Ureia/g/000013".
        const auto stored = [&] {
            return w.server(QStringLiteral("select list(SUBSTANCIA || '/' || UNIDADE || '/' || CODIGODOITEMASS, ',') "
                                           "from (select * from ITENSASS where CODIGOCOMP = ? order by SUBSTANCIA)"),
                            {w.vehicleCode});
        };
        w.form->PainelComponentes_->BotItens->click();
        // Passing 0 as the ending key leaves the name typed in the cell without any key to run the
        // entry.
        typeIn(p->grid(), 0, QStringLiteral("ureia"), 0);
        QTest::mouseClick(p->BotFechaItens, Qt::LeftButton);
        QVERIFY(!p->isVisible());
        QCOMPARE(stored(), QStringLiteral("Ureia/g/000013"));

        w.form->PainelComponentes_->BotItens->click();
        newRow(p->grid());
        // "Hidroq" matches nothing exactly, so &OK opens the list and the panel stays visible.
        // Enter then picks Hidroquinona, and a second click closes the panel.
        typeIn(p->grid(), 0, QStringLiteral("Hidroq"), 0);
        QTest::mouseClick(p->BotFechaItens, Qt::LeftButton);
        QVERIFY(p->isVisible());
        QVERIFY(p->pickList()->isVisible());
        press(Qt::Key_Return);
        QTest::mouseClick(p->BotFechaItens, Qt::LeftButton);
        QVERIFY(!p->isVisible());
        QCOMPARE(stored(), QStringLiteral("Hidroquinona/g/000005,Ureia/g/000013"));
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(messages.reports.isEmpty());
    }

    void aRepeatedItemIsToldAndTakenBack()
    {
        Window w;
        // Because a Ureia item is already stored, a second Ureia item for the same vehicle cannot
        // be saved.
        w.storeUreiaItem();
        PainelItens *p = w.form->PainelItens_;
        w.form->PainelComponentes_->BotItens->click();
        newRow(p->grid());
        // The refused save is told once by name and then undone, leaving no pending change in
        // ItensAss.
        typeIn(p->grid(), 0, QStringLiteral("ureia"));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().startsWith(QStringLiteral("Não foi possível gravar o item associado \"Ureia\"")),
                 qPrintable(messages.shown.first()));
        QCOMPARE(w.dm.ItensAss.pendingChanges(), 0);
        QVERIFY(messages.reports.isEmpty());

        // Nothing left queued: the next item is saved.
        messages.shown.clear();
        newRow(p->grid());
        typeIn(p->grid(), 0, QStringLiteral("hidroquinona"));
        QVERIFY(messages.shown.isEmpty());
        // Two rows remain: the earlier Ureia and the new Hidroquinona.
        QCOMPARE(w.server(QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {w.vehicleCode}),
                 QStringLiteral("2"));
    }

    void closingCleansOnlyThisVehicleAndKeepsEmptyUnits()
    {
        // The component Agua de rosas has a null unit, and a Ureia item belongs to another vehicle
        // code, OUTRO, which this window does not show.
        Window w({QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values "
                                 "('900002', 'Agua de rosas', 'MP', null)"),
                  QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP) values ('Ureia', 'OUTRO')")});
        // The Minoxidil item is stored with only its substance and the vehicle code.
        w.db.attachment().executeCommitted(
            QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP) values ('Minoxidil', ?)"), {w.vehicleCode});
        w.dm.ItensAss.followMaster();
        PainelItens *p = w.form->PainelItens_;
        w.form->PainelComponentes_->BotItens->click();
        newRow(p->grid());
        typeIn(p->grid(), 0, QStringLiteral("agua de rosas"));
        p->BotFechaItens->click();
        QVERIFY(!p->isVisible());
        // Closing touches only this vehicle's items, so OUTRO's row is still there.
        QCOMPARE(w.server(QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = 'OUTRO'")),
                 QStringLiteral("1"));
        // This vehicle's Minoxidil row is removed when the panel closes.
        QCOMPARE(w.server(QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ? and SUBSTANCIA = "
                                         "'Minoxidil'"),
                          {w.vehicleCode}),
                 QStringLiteral("0"));
        // In SQL, concatenating with null gives null, so "[]" shows that UNIDADE holds an empty
        // string rather than null, and the row is kept although its unit is empty.
        QCOMPARE(w.server(QStringLiteral("select '[' || UNIDADE || ']' from ITENSASS where CODIGOCOMP = ? and "
                                         "SUBSTANCIA = 'Agua de rosas'"),
                          {w.vehicleCode}),
                 QStringLiteral("[]"));
        // Only the Agua de rosas row remains in the dataset after closing.
        QCOMPARE(w.dm.ItensAss.recordCount(), 1);
    }

    void aNameTooLongForTheColumnIsToldAndStays()
    {
        // The description has 45 characters, five more than the substance cell holds.
        const QString longName = QStringLiteral("Extrato glicolico de camomila e calendula 10%");
        Window w({QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('900001', '")
                  + longName + QStringLiteral("', 'MP', 'g')")});
        PainelItens *p = w.form->PainelItens_;
        w.form->PainelComponentes_->BotItens->click();
        // The cell holds the first 40 characters, which name no component;
        // the list offers the whole description.
        typeIn(p->grid(), 0, longName.left(40));
        // The first 40 characters name no component, so the list opens, and the full description
        // can be located in it.
        QVERIFY(p->pickList()->isVisible());
        QVERIFY(w.dm.CompNome.locate(QStringLiteral("COMPONENTE"), longName));
        press(Qt::Key_Return);
        // Picking the full name is told through tooLongMessage for that name. The row stays in
        // Insert for correction, and nothing is stored.
        QCOMPARE(messages.shown, QStringList{tooLongMessage(longName)});
        QVERIFY(messages.reports.isEmpty());
        QCOMPARE(w.dm.ItensAss.state(), DatasetState::Insert);
        QCOMPARE(w.server(QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ?"), {w.vehicleCode}),
                 QStringLiteral("0"));
    }

    void aConfirmedDeleteOfARowBeingEditedDeletesTheStoredRow()
    {
        Window w;
        w.storeUreiaItem();
        PainelItens *p = w.form->PainelItens_;
        w.form->PainelComponentes_->BotItens->click();
        QCOMPARE(w.dm.ItensAss.state(), DatasetState::Browse);
        // Typing in the percentage column of the stored row puts ItensAss into Edit.
        typeIn(p->grid(), 1, QStringLiteral("5"));
        QCOMPARE(w.dm.ItensAss.state(), DatasetState::Edit);
        const QString stored =
            QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = ? and SUBSTANCIA = 'Ureia'");

        // The recorder answers the confirmation, first with false, so the delete is declined.
        messages.answer = false;
        // Ctrl+Delete asks "Excluir o registro?". Declining leaves the edit in place and the
        // stored row untouched.
        press(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(messages.asked, QStringList{QStringLiteral("Excluir o registro?")});
        QCOMPARE(w.dm.ItensAss.state(), DatasetState::Edit);
        QCOMPARE(w.server(stored, {w.vehicleCode}), QStringLiteral("1"));

        messages.answer = true;
        // Confirming deletes the stored row itself, not only the pending edit, and leaves no
        // pending change.
        press(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(w.server(stored, {w.vehicleCode}), QStringLiteral("0"));
        QCOMPARE(w.dm.ItensAss.pendingChanges(), 0);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(messages.reports.isEmpty());
    }

    void aRefusedPostOnClosingIsToldAndTheClosingGoesOn()
    {
        Window w;
        w.storeUreiaItem();
        PainelItens *p = w.form->PainelItens_;
        w.form->PainelComponentes_->BotItens->click();
        newRow(p->grid());
        // The name is set without running the entry, so the clash with the stored Ureia item only
        // appears when closing tries to post the row.
        w.dm.ItensAss.setValue(QStringLiteral("SUBSTANCIA"), QStringLiteral("Ureia")); // typed, never entered
        // Closing tells the refusal once and still hides the panel. The pending row is dropped,
        // and the stored Ureia keeps its unit g.
        p->BotFechaItens->click();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().startsWith(QStringLiteral("Não foi possível gravar o item associado \"Ureia\"")));
        QVERIFY(messages.reports.isEmpty());
        QVERIFY(!p->isVisible());
        QCOMPARE(w.dm.ItensAss.pendingChanges(), 0);
        QCOMPARE(w.server(QStringLiteral("select UNIDADE from ITENSASS where CODIGOCOMP = ?"), {w.vehicleCode}),
                 QStringLiteral("g"));
    }
};

CADV_TEST_MAIN(SubstanceListsTest)

#include "test_substance_lists.moc"
