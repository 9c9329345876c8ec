// A save from every panel that saves, made while the server is away (a
// server of the test's own, killed and started again) or while another
// workstation holds the row in an open transaction: the fault is told once,
// in Portuguese, naming the record and the reason; what was typed stays on
// screen or is named as not stored; the same save once the server is back
// (or the row free) stores it exactly once; nothing else in the database
// changes.
#include "core/rules/DatabaseCreator.h"
#include "gui/app/CadApplication.h"
#include "gui/controls/DBGrid.h"
#include "gui/controls/DBMemo.h"
#include "gui/kit/ContextHelp.h"
#include "gui/lists/PainelEspecificacoes.h"
#include "gui/lists/PainelFichaTecnica.h"
#include "gui/lists/PainelIncompat.h"
#include "gui/lists/PainelItens.h"
#include "gui/lists/PainelSinonimos.h"
#include "gui/manual/TForm2.h"
#include "gui/registry/PainelDCB.h"
#include "gui/registry/pnlTabelaComp.h"
#include "tests/support/GridTyping.h"
#include "tests/support/OwnServer.h"
#include "tests/support/TableDump.h"
#include "tests/support/WindowFixture.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

using namespace cadv;
using test::press;
using test::typeIn;

namespace {

enum class Fault {
    ServerStops, // the server goes away before the save and comes back after it
    RowHeld,     // another workstation holds the row in an open transaction
};

std::unique_ptr<fb::Attachment> attachTo(const QString &database)
{
    fb::ConnectParams params;
    params.database = database;
    return fb::Attachment::attach(test::client(), params);
}

// The window over a demo database of its own, on the first vehicle, which
// has an associated item (Ureia) and a QC test (Aspecto) stored.
struct Scene : test::Window {
    explicit Scene(const QString &server) : test::Window(test::WindowOptions{.server = server}) {}

    bool setUp()
    {
        if (!ready() || !QTest::qWaitFor([this] { return dm.Componentes.isOpen() && dm.Componentes.recordCount() > 1; }))
            return false;
        const int code = dm.Componentes.fieldIndex(QStringLiteral("CODIGO"));
        const int name = dm.Componentes.fieldIndex(QStringLiteral("COMPONENTE"));
        first = current("CODIGO");
        firstName = current("COMPONENTE");
        second = valueToString(dm.Componentes.valueAt(1, code));
        secondName = valueToString(dm.Componentes.valueAt(1, name));
        run(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, UNIDADE, CODIGODOITEMASS) "
                           "values ('Ureia', ?, 'g', '000013')"),
            {first});
        run(QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values (?, 1)"), {first});
        for (CachedDataset *list : {&dm.Sinonimos, &dm.Incompat, &dm.ItensAss})
            list->followMaster();
        // Leaving the description looks its DCB code up and may store it:
        // not in the middle of a case.
        record()->DBNavigator1->setFocus();
        return QTest::qWaitFor([this] { return record()->DBNavigator1->hasFocus(); });
    }

    PainelComponentes *record() const { return form->PainelComponentes_; }
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void next() { click(nav(DBNavigator::Button::Next)); }
    void prior() { click(nav(DBNavigator::Button::Prior)); }
    // The database a case's save writes to, and where its rows are checked.
    QString checked() const { return manualFile.isEmpty() ? db.path() : manualFile; }

    QString first, firstName, second, secondName;
    QString manualFile;                // the manual's database, for the manual's case
    std::unique_ptr<TForm2> manual;
};

// A row a case means to change: "+" added, "-" gone; each field "COLUMN=value"
// as the dump writes it, or "COLUMN=prefix*".
struct Change {
    char sign;
    const char *table;
    QStringList fields;
    bool everyRow = false; // every row that matches it before the save, once each
};

bool matches(const QString &line, const Change &c)
{
    const QString head = QStringLiteral("%1 %2: ").arg(QLatin1Char(c.sign)).arg(QString::fromLatin1(c.table));
    if (!line.startsWith(head))
        return false;
    const QStringList fields = line.mid(head.size()).split(QLatin1Char('|'));
    for (const QString &want : c.fields) {
        const bool prefix = want.endsWith(QLatin1Char('*'));
        const QString w = prefix ? want.chopped(1) : want;
        const bool found = std::any_of(fields.begin(), fields.end(), [&](const QString &f) {
            return prefix ? f.startsWith(w) : f == w;
        });
        if (!found)
            return false;
    }
    return true;
}

// Every difference is one of the meant changes, and each meant change is
// there exactly once. Empty when so; else what is wrong.
QString unmeant(const test::TableDump &before, const test::TableDump &after, const std::vector<Change> &meant)
{
    // A text may hold line breaks: a difference starts at its sign and table.
    static const QRegularExpression start(QStringLiteral("\n(?=[+-] [A-Z0-9_$]+: )"));
    const QStringList lines = test::dumpDifferences(before, after).split(start, Qt::SkipEmptyParts);
    QStringList wrong;
    std::vector<int> seen(meant.size(), 0);
    std::vector<int> expected(meant.size(), 1);
    for (size_t i = 0; i < meant.size(); ++i) {
        if (!meant[i].everyRow)
            continue;
        const auto rows = before.find(QString::fromLatin1(meant[i].table));
        expected[i] = 0;
        for (const QString &row : rows == before.end() ? QStringList{} : rows->second) {
            if (matches(QStringLiteral("- %1: %2").arg(QString::fromLatin1(meant[i].table), row), meant[i]))
                ++expected[i];
        }
    }
    for (const QString &line : lines) {
        bool any = false;
        for (size_t i = 0; i < meant.size(); ++i) {
            if (matches(line, meant[i])) {
                ++seen[i];
                any = true;
            }
        }
        if (!any)
            wrong << QStringLiteral("not meant: ") + line;
    }
    for (size_t i = 0; i < meant.size(); ++i) {
        if (seen[i] != expected[i]) {
            wrong << QStringLiteral("meant %1 %2 (%3) %4 times, found %5 times")
                         .arg(QLatin1Char(meant[i].sign))
                         .arg(QString::fromLatin1(meant[i].table), meant[i].fields.join(QLatin1Char('|')))
                         .arg(expected[i])
                         .arg(seen[i]);
        }
    }
    return wrong.join(QLatin1Char('\n'));
}

using Step = std::function<void(Scene &)>;

// One save of one panel.
struct Case {
    const char *name;
    Fault fault;
    Step open;  // the panel, as the user opens it
    Step type;  // what the user types, left unsaved
    Step save;  // the gesture that saves
    // What another workstation holds (RowHeld), in its open transaction.
    std::function<void(Scene &, fb::Transaction &)> hold;
    // The record the message names.
    std::function<QString(Scene &)> named;
    // What was typed, still on screen after the refusal; none: the message
    // names it as not stored and the user types it again.
    std::function<bool(Scene &)> kept;
    // The same save once the fault is over; none: the save again (kept), or
    // the typing and the save (not kept).
    Step again;
    std::function<std::vector<Change>(Scene &)> changes;
    // Why a held row refuses the save, where it is not the row being held
    // (a new row whose key another workstation is storing).
    QString heldReason = {};
    // The question the gesture itself asks before it saves, answered "Sim";
    // any other is answered "Não" and counts as telling the fault.
    QString question = {};
};

class Answers : public test::RecordingMessages {
public:
    bool ask(const QString &text) override
    {
        if (text == expected)
            return true;
        asked << text;
        return false;
    }
    QString expected;
};

void execute(fb::Transaction &tr, const QString &sql, const std::vector<Value> &params)
{
    fb::Statement stmt(tr, sql);
    stmt.bindAll(params);
    stmt.execute();
}

// --- the panels, as the user reaches them

PainelSinonimos *synonyms(Scene &s) { return s.form->PainelSinonimos_; }
PainelIncompat *incompat(Scene &s) { return s.form->PainelIncompat_; }
PainelItens *items(Scene &s) { return s.form->PainelItens_; }

void openSynonyms(Scene &s)
{
    s.click(s.record()->botsinonimos);
    QVERIFY(synonyms(s)->isVisible());
}
void openIncompat(Scene &s)
{
    s.click(s.record()->BotIncompat);
    QVERIFY(incompat(s)->isVisible());
}
void openItems(Scene &s)
{
    s.click(s.record()->BotItens);
    QVERIFY(items(s)->isVisible());
}
// In a new row (typed over a stored one it would replace that one); the
// cell's editor is left open with the text, as before a key or a click.
void typeInNewRow(ListPanel *panel, const QString &text)
{
    if (panel->dataset()->state() != DatasetState::Insert)
        test::newRow(panel->grid());
    QCOMPARE(panel->dataset()->state(), DatasetState::Insert);
    typeIn(panel->grid(), 0, text, 0);
}
void typeSynonym(Scene &s) { typeInNewRow(synonyms(s), QStringLiteral("BASE SUAVE")); }
void typeIncompat(Scene &s) { typeInNewRow(incompat(s), QStringLiteral("hidroquinona")); }
void typeItem(Scene &s) { typeInNewRow(items(s), QStringLiteral("hidroquinona")); }
void enter(Scene &)
{
    press(Qt::Key_Return);
    QTest::qWait(50); // the synonym's check runs once the editor has closed
}
// The panel is open on a new row holding `text` in `column`.
bool panelShows(ListPanel *panel, const char *column, const QString &text)
{
    const CachedDataset *list = panel->dataset();
    return panel->isVisible() && list->state() == DatasetState::Insert
        && list->text(QString::fromLatin1(column)) == text;
}

// The Ureia item's percentage, typed over.
void typePercentage(Scene &s)
{
    QVERIFY(s.dm.ItensAss.locate(QStringLiteral("SUBSTANCIA"), QStringLiteral("Ureia")));
    typeIn(items(s)->grid(), 1, QStringLiteral("2,5"), 0);
}

void openSheet(Scene &s)
{
    s.click(s.record()->BotFichaTec);
    QVERIFY(s.form->PainelFichaTecnica_->isVisible());
    QTRY_VERIFY(s.form->PainelFichaTecnica_->DBFichaTec->hasFocus());
}
void typeSheet(Scene &s)
{
    QPlainTextEdit *memo = s.form->PainelFichaTecnica_->DBFichaTec;
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("Conservar ao abrigo da luz."));
}

void openDcb(Scene &s)
{
    QTest::mouseDClick(s.record()->descriptionLabel, Qt::LeftButton);
    QVERIFY(s.form->PainelDCB_->isVisible());
}
void chooseDcb(Scene &s)
{
    PainelDCB *p = s.form->PainelDCB_;
    p->EditDescr->clear();
    QTest::keyClicks(p->EditDescr, QStringLiteral("Acido s"));
    QTest::keyClick(p->EditDescr, Qt::Key_Return);
    QCOMPARE(s.dm2.DCB.text(QStringLiteral("DESCRICAO")), QStringLiteral("Acido salicilico"));
}

void openTable(Scene &s)
{
    s.click(s.record()->botgradecomp);
    QVERIFY(s.form->pnlTabelaComp_->isVisible());
    DBGrid *grid = s.form->pnlTabelaComp_->GradeComponentes;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down); // the second vehicle
    QTRY_COMPARE(s.current("CODIGO"), s.second);
}

void openTests(Scene &s)
{
    s.click(s.record()->BitBtn6);
    QVERIFY(s.form->PainelEspecificacoes_->isVisible());
    QCOMPARE(s.form->PainelEspecificacoes_->DBGrid2->datasetModel()->rowCount(), 1);
}
void deleteTest(Scene &s)
{
    PainelEspecificacoes *panel = s.form->PainelEspecificacoes_;
    DBGrid *grid = panel->DBGrid2;
    const QPoint pos = grid->visualRect(grid->datasetModel()->index(0, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, pos);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, grid->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(grid->viewport(), &menu);
    QTRY_VERIFY(panel->testMenu->isVisible());
    panel->testMenu->actions().constFirst()->trigger();
    panel->testMenu->close();
}

const QString kSubject = QStringLiteral("VEÍCULOS");

void openManual(Scene &s)
{
    help::setSubject(kSubject);
    s.manual = std::make_unique<TForm2>(&s.dm.Tutorial, &s.dm.SQLQueryTutorial, s.form.get());
    s.manual->beep = [] {};
    s.manual->show();
    QTRY_VERIFY(s.manual->DBRichEdit1->hasFocus());
    QCOMPARE(s.manual->DBRichEdit1->toPlainText(), QStringLiteral("Primeira página."));
}
void typeManual(Scene &s)
{
    QTest::keyClick(s.manual->DBRichEdit1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(s.manual->DBRichEdit1, QStringLiteral(" Mais texto."));
}

QString vehicleRow(Scene &s) { return s.firstName; }

// --- the rows each save means

std::vector<Change> newSynonym(Scene &s)
{
    return {{'+', "SINONIMO", {QStringLiteral("APELIDO=Base suave"), QStringLiteral("CODIGO=") + s.first,
                                QStringLiteral("GRUPO=VEI")}}};
}
std::vector<Change> newIncompat(Scene &s)
{
    return {{'+', "INCOMPAT", {QStringLiteral("SUBSTANCIA=Hidroquinona"), QStringLiteral("CODIGO=") + s.first}}};
}
std::vector<Change> newItem(Scene &s)
{
    return {{'+', "ITENSASS", {QStringLiteral("SUBSTANCIA=Hidroquinona"), QStringLiteral("CODIGOCOMP=") + s.first}}};
}
std::vector<Change> percentage(Scene &s)
{
    const QString vehicle = QStringLiteral("CODIGOCOMP=") + s.first;
    return {{'-', "ITENSASS", {QStringLiteral("SUBSTANCIA=Ureia"), vehicle, QStringLiteral("QUANTIDADE=<null>")}},
            {'+', "ITENSASS", {QStringLiteral("SUBSTANCIA=Ureia"), vehicle, QStringLiteral("QUANTIDADE=2.5*")}}};
}
std::vector<Change> vehicleChanged(Scene &s, const QString &field)
{
    const QString vehicle = QStringLiteral("CODIGO=") + s.first;
    return {{'-', "COMPONEN", {vehicle}}, {'+', "COMPONEN", {vehicle, field}}};
}

void holdSynonym(Scene &s, fb::Transaction &tr)
{
    execute(tr, QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Base suave', ?, 'VEI')"),
            {s.second});
}
void holdIncompat(Scene &s, fb::Transaction &tr)
{
    execute(tr,
            QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) values ('Hidroquinona', ?, "
                           "'000013')"),
            {s.first});
}
void holdItem(Scene &s, fb::Transaction &tr)
{
    execute(tr,
            QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, UNIDADE, CODIGODOITEMASS) "
                           "values ('Hidroquinona', ?, 'g', '000002')"),
            {s.first});
}
void holdUreia(Scene &s, fb::Transaction &tr)
{
    execute(tr, QStringLiteral("update ITENSASS set QUANTIDADE = 1 where SUBSTANCIA = 'Ureia' and CODIGOCOMP = ?"),
            {s.first});
}
void holdVehicle(const QString &code, fb::Transaction &tr)
{
    execute(tr, QStringLiteral("update COMPONEN set QDEESTOQUE = 7 where CODIGO = ?"), {code});
}

// The one case whose save goes to the manual's file rather than the server.
const char *const kManualCase = "manual's page on closing";

// A new row whose key another workstation is storing meanwhile.
const QString kSynonymTaken = QStringLiteral("esse sinônimo já está cadastrado para outro componente");
const QString kKeyTaken = QStringLiteral("o código já está em uso em outro cadastro");

// A row typed into an open list, left for the navigator's move to enter.
Case moveWithListOpen(const char *name, Fault fault, Step open, Step type,
                      std::function<void(Scene &, fb::Transaction &)> hold, std::function<QString(Scene &)> named,
                      std::function<std::vector<Change>(Scene &)> changes, const QString &heldReason)
{
    return {name, fault, open, type, [](Scene &s) { s.next(); }, std::move(hold), std::move(named), {},
            [type](Scene &s) {
                // A move that went on left the row behind, named as not stored.
                if (s.current("CODIGO") != s.first) {
                    s.prior();
                    QCOMPARE(s.current("CODIGO"), s.first);
                    type(s);
                }
                s.next();
            },
            std::move(changes), heldReason};
}

// Every case, under each fault that can reach it.
std::vector<Case> cases()
{
    const auto synonymNamed = [](Scene &) { return QStringLiteral("Base suave"); };
    const auto hidroquinona = [](Scene &) { return QStringLiteral("Hidroquinona"); };
    std::vector<Case> all;
    for (Fault fault : {Fault::ServerStops, Fault::RowHeld}) {
        all.push_back({"synonym's Enter", fault, openSynonyms,
                       typeSynonym, enter, holdSynonym, synonymNamed,
                       [](Scene &s) { return panelShows(synonyms(s), "APELIDO", QStringLiteral("BASE SUAVE")); }, {},
                       newSynonym, kSynonymTaken});
        all.push_back({"incompatibility's entry", fault,
                       openIncompat, typeIncompat, enter, holdIncompat, hidroquinona,
                       [](Scene &s) { return panelShows(incompat(s), "SUBSTANCIA", QStringLiteral("hidroquinona")); }, {},
                       newIncompat, kKeyTaken});
        all.push_back({"item's entry", fault, openItems, typeItem,
                       enter, holdItem, hidroquinona,
                       [](Scene &s) { return panelShows(items(s), "SUBSTANCIA", QStringLiteral("hidroquinona")); }, {}, newItem,
                       kKeyTaken});
        all.push_back({"items' OK", fault, openItems, typePercentage,
                       [](Scene &s) { s.click(items(s)->BotFechaItens); }, holdUreia,
                       [](Scene &) { return QStringLiteral("Ureia"); }, {},
                       [](Scene &s) {
                           if (!items(s)->isVisible())
                               openItems(s);
                           typePercentage(s);
                           s.click(items(s)->BotFechaItens);
                       },
                       percentage});
        all.push_back({"sheet's Salvar", fault, openSheet, typeSheet,
                       [](Scene &s) { s.click(s.form->PainelFichaTecnica_->BotFecharFT); },
                       [](Scene &s, fb::Transaction &tr) { holdVehicle(s.first, tr); }, vehicleRow,
                       [](Scene &s) {
                           return s.form->PainelFichaTecnica_->isVisible()
                               && s.form->PainelFichaTecnica_->DBFichaTec->toPlainText().endsWith(
                                   QStringLiteral("Conservar ao abrigo da luz."));
                       },
                       {},
                       [](Scene &s) {
                           return vehicleChanged(s, QStringLiteral("FICHATECNICA=Conservar ao abrigo da luz."));
                       }});
        all.push_back({"DCB's Usar Código DCB", fault, openDcb,
                       chooseDcb, [](Scene &s) { s.click(s.form->PainelDCB_->BitBtn4); },
                       [](Scene &s, fb::Transaction &tr) { holdVehicle(s.first, tr); }, vehicleRow,
                       [](Scene &s) {
                           return s.dm.Componentes.state() == DatasetState::Edit
                               && s.current("DCB") == QStringLiteral("03267");
                       },
                       [](Scene &s) {
                           openDcb(s);
                           chooseDcb(s);
                           s.click(s.form->PainelDCB_->BitBtn4);
                       },
                       [](Scene &s) { return vehicleChanged(s, QStringLiteral("DCB=03267")); }});
        all.push_back({"table's Ctrl+Delete", fault, openTable,
                       [](Scene &) {},
                       [](Scene &s) {
                           QTest::keyClick(s.form->pnlTabelaComp_->GradeComponentes, Qt::Key_Delete,
                                           Qt::ControlModifier);
                       },
                       [](Scene &s, fb::Transaction &tr) { holdVehicle(s.second, tr); },
                       [](Scene &s) { return s.secondName; },
                       [](Scene &s) {
                           return s.current("CODIGO") == s.second && s.form->pnlTabelaComp_->isVisible();
                       },
                       {},
                       [](Scene &s) {
                           // The vehicle goes with its lists.
                           const QString code = QStringLiteral("CODIGO=") + s.second;
                           return std::vector<Change>{{'-', "COMPONEN", {code}},
                                                      {'-', "SINONIMO", {code}, true},
                                                      {'-', "INCOMPAT", {code}, true},
                                                      {'-', "ITENSASS", {QStringLiteral("CODIGOCOMP=") + s.second}, true}};
                       },
                       {}, QStringLiteral("Excluir o registro?")});
        all.push_back({"QC delete", fault, openTests, [](Scene &) {},
                       deleteTest,
                       [](Scene &s, fb::Transaction &tr) {
                           execute(tr,
                                   QStringLiteral("update ENSAIOS set CODIGOESPEC = 1 where CODIGOCOMP = ? and "
                                                  "CODIGOESPEC = 1"),
                                   {s.first});
                       },
                       [](Scene &) { return QStringLiteral("Aspecto"); },
                       [](Scene &s) {
                           return s.form->PainelEspecificacoes_->DBGrid2->datasetModel()->rowCount() == 1;
                       },
                       {},
                       [](Scene &s) {
                           return std::vector<Change>{{'-', "ENSAIOS", {QStringLiteral("CODIGOCOMP=") + s.first,
                                                                        QStringLiteral("CODIGOESPEC=1")}}};
                       }});
        all.push_back(moveWithListOpen("navigator's move with the synonyms open", fault, openSynonyms, typeSynonym,
                                       holdSynonym, synonymNamed, newSynonym, kSynonymTaken));
        all.push_back(moveWithListOpen("navigator's move with the items open", fault, openItems, typeItem, holdItem,
                                       hidroquinona, newItem, kKeyTaken));
    }
    // The manual is a file of the workstation: no server to lose, but another
    // program of the suite may hold its page.
    all.push_back({kManualCase, Fault::RowHeld, openManual, typeManual,
                   [](Scene &s) { s.manual->close(); },
                   [](Scene &, fb::Transaction &tr) {
                       execute(tr, QStringLiteral("update TUTORIAL set TEXTO = 'Outra' where ASSUNTO = ?"), {kSubject});
                   },
                   [](Scene &) { return QStringLiteral("manual"); },
                   [](Scene &s) {
                       return s.manual->isVisible()
                           && s.manual->DBRichEdit1->toPlainText() == QStringLiteral("Primeira página. Mais texto.");
                   },
                   {},
                   [](Scene &) {
                       return std::vector<Change>{
                           {'-', "TUTORIAL", {QStringLiteral("TEXTO=Primeira página.")}},
                           {'+', "TUTORIAL", {QStringLiteral("PAGINA=1"), QStringLiteral("TEXTO=Primeira página. Mais texto.")}}};
                   }});
    return all;
}

// Words of the engine, the driver or the cache that must never reach a user.
const char *const kEnglish[] = {"error", "Error", "connection", "lock", "deadlock", "network", "SQL", "Firebird",
                                "isc_", "failed", "conflict", "Dataset", "Refused", "record"};

} // namespace

class PanelFaultsTest : public QObject {
    Q_OBJECT
    Answers messages;
    QTemporaryDir suite;
    std::unique_ptr<test::OwnServer> server;

    QStringList told() const { return messages.shown + messages.asked + messages.reports; }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<test::OwnServer>();
        QVERIFY(server->start());
    }
    void init() { messages.begin(suite); }
    void cleanup() { Messages::install(nullptr); }

    void aFailedSaveIsToldOnceKeptAndStoredOnceAfterwards_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<Case> all = cases();
        for (int i = 0; i < static_cast<int>(all.size()); ++i) {
            const Case &c = all[static_cast<size_t>(i)];
            const char *fault = c.fault == Fault::ServerStops ? "server away" : "row held";
            QTest::addRow("%s, %s", c.name, fault) << i;
        }
    }
    void aFailedSaveIsToldOnceKeptAndStoredOnceAfterwards()
    {
        QFETCH(int, index);
        const Case c = cases()[static_cast<size_t>(index)];
        const bool stops = c.fault == Fault::ServerStops;
        const bool manual = c.name == kManualCase;
        if (manual) {
            const QString file = suite.filePath(QStringLiteral("TUTORIAL.BD"));
            QFile::remove(file);
            createManualDatabase(test::client(), file);
            attachTo(file)->executeCommitted(
                QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values (?, 1, 'Primeira página.')"),
                {kSubject});
        }
        Scene s(stops ? server->address() : test::serverAddress());
        QVERIFY(s.setUp());
        if (manual)
            s.manualFile = suite.filePath(QStringLiteral("TUTORIAL.BD"));
        s.db.detach(); // it would die with the server; every check attaches anew
        messages.clear();
        messages.expected = c.question;
        const test::TableDump before = test::dumpTables(*attachTo(s.checked()));

        c.open(s);
        QVERIFY(!QTest::currentTestFailed());
        c.type(s);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(told(), QStringList());

        std::unique_ptr<fb::Attachment> other;
        std::unique_ptr<fb::Transaction> held;
        // Whatever fails below, the next case finds the server up.
        struct Restart {
            test::OwnServer *server;
            ~Restart()
            {
                if (server)
                    server->start();
            }
        } restart{nullptr};
        if (stops) {
            QVERIFY(server->stop());
            restart.server = server.get();
        } else {
            other = attachTo(s.checked());
            held = other->startTransaction();
            c.hold(s, *held);
        }
        c.save(s);
        QVERIFY(!QTest::currentTestFailed());

        // Told once, in Portuguese, naming the record and the reason.
        QVERIFY2(messages.reports.isEmpty() && told().size() == 1, qPrintable(told().join(QLatin1String("\n--\n"))));
        const QString message = told().first();
        QVERIFY2(message.contains(c.named(s), Qt::CaseInsensitive), qPrintable(message));
        const QString reason = stops                  ? QStringLiteral("a conexão com o servidor foi perdida")
                               : c.heldReason.isEmpty() ? QStringLiteral("outra estação de trabalho está alterando")
                                                        : c.heldReason;
        QVERIFY2(message.contains(reason), qPrintable(message));
        for (const char *word : kEnglish)
            QVERIFY2(!message.contains(QLatin1String(word)), qPrintable(message));
        // Kept on screen where the message says so, else named as not stored.
        const bool kept = c.kept && c.kept(s);
        if (message.contains(QStringLiteral("continua na tela")))
            QVERIFY2(kept, qPrintable(message));
        if (!kept)
            QVERIFY2(message.startsWith(QStringLiteral("Não foi possível")), qPrintable(message));

        if (stops) {
            restart.server = nullptr;
            QVERIFY(server->start());
        } else {
            held->rollback();
        }
        held.reset();
        other.reset();
        if (c.again) {
            c.again(s);
        } else {
            if (!kept)
                c.type(s);
            c.save(s);
        }
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY2(told().size() == 1, qPrintable(told().join(QLatin1String("\n--\n"))));

        // Stored once; nothing else changed, under this vehicle or another.
        const QString wrong = unmeant(before, test::dumpTables(*attachTo(s.checked())), c.changes(s));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

int main(int argc, char **argv)
{
    CadApplication app(argc, argv);
    PanelFaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_panel_faults.moc"
