// A working day at the vehicle registry, through the private server, as a
// user goes through it: controls found by their names, keys pressed and
// buttons clicked, texts read from the screen. Afterwards a second
// attachment checks every row the day left, and the dump of every table
// taken before the window opened shows that nothing else changed.
#include "core/rules/DatabaseCreator.h"
#include "core/rules/DemoManual.h"
#include "gui/app/CadApplication.h"
#include "gui/controls/DBGrid.h"
#include "tests/support/TableDump.h"
#include "tests/support/WindowFixture.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace cadv;

namespace {

// What the pharmacy's other programs left before the day: the standard
// name the new vehicle will be given, and two purchases of it.
const QStringList kBeforeTheDay = {
    QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('90001', 'Gel de pitaya')"),
    QStringLiteral("insert into FORNECED (CODIGO, NOMEFANTASIA, TEL) values ('P1', 'Pitaya Insumos', "
                   "'(11) 4000-1234')"),
    QStringLiteral("insert into NFISCAL (DATA, NOTAFISCAL, FORNECEDOR) values ('2026-03-02', '7001', "
                   "'Pitaya Insumos')"),
    QStringLiteral("insert into NFISCAL (DATA, NOTAFISCAL, FORNECEDOR) values ('2026-05-20', '7002', "
                   "'Pitaya Insumos')"),
    QStringLiteral("insert into COMPRAS (NOTAFISCAL, FORNECEDOR, DATA, ITEM, COMPONENTE, LABORATORIO, QUANTIDADE, "
                   "UNIDADE, PRECOUNITR, SALDO) values ('7001', 'Pitaya Insumos', '2026-03-02', 1, 'GEL DE PITAYA', "
                   "'Matriz', 5, 'kg', 118.5, 592.5)"),
    QStringLiteral("insert into COMPRAS (NOTAFISCAL, FORNECEDOR, DATA, ITEM, COMPONENTE, LABORATORIO, QUANTIDADE, "
                   "UNIDADE, PRECOUNITR, SALDO) values ('7002', 'Pitaya Insumos', '2026-05-20', 1, 'Gel de pitaya', "
                   "'Matriz', 2, 'kg', 120.004, 240.01)"),
};

// The code the insert is expected to show; every later check on the server selects the day's rows
// by it.
const QString kNewCode = QStringLiteral("000153");
// Typed as two lines with LF; the checks expect it stored with CR LF, as the manual pages are.
const QString kSheet = QStringLiteral("Aspecto: gel rosado.\npH entre 5,5 e 6,5.");
// The manual subject F1 in the items grid opens at; the page added that day is stored under it as
// page 2.
const QString kItemsSubject = QStringLiteral("ITENS ASSOCIADOS - Preenchimento dos campos");
const QString kNewManualPage = QStringLiteral("Ureia a 2,5% sobre o total do gel.");

// A page of the demo manual as stored: CR LF line ends.
QString demoPage(const QString &subject)
{
    // Pages are matched by exact subject; LF becomes CR LF so the text equals TEXTO as read back
    // from TUTORIAL.
    for (const DemoManualPage &page : demoManualPages()) {
        if (QString::fromUtf8(page.subject) == subject)
            return QString::fromUtf8(page.text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    // A marker that no stored page holds, so a missing subject shows up as a failed comparison
    // naming it.
    return QStringLiteral("<no page %1>").arg(subject);
}

QString told(const test::RecordingMessages &m)
{
    // All four kinds of recorded messages in one text; empty means the program told the user
    // nothing.
    return (m.shown + m.reports + m.asked + m.confirmed).join(QLatin1Char('\n'));
}

// A control by the names on its way down from `root`: "PainelDCB/BitBtn4".
template <class T = QWidget>
T *control(QWidget *root, const QString &path)
{
    // findChild searches recursively, so each name is a waypoint further down rather than a direct
    // child; once a name is not found the remaining steps stay null.
    QObject *at = root;
    for (const QString &name : path.split(QLatin1Char('/'))) {
        at = at ? at->findChild<QObject *>(name) : nullptr;
    }
    // Null both when the path leads nowhere and when the object found is not a T.
    return qobject_cast<T *>(at);
}

// A click as a user gives it: only on what can be seen and used.
bool click(QWidget *w)
{
    // Returns false instead of clicking, so the caller's assertion can name the step that found
    // the control hidden or disabled.
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    QTest::mouseClick(w, Qt::LeftButton);
    // The short wait lets the queued reactions to the click run before the next check.
    QTest::qWait(10);
    return true;
}

bool focused(QWidget *w)
{
    // Polls up to qWaitFor's default timeout; the focus may be on w or inside it, such as a grid's
    // cell editor. A null w gives false after the wait.
    return QTest::qWaitFor([w] {
        QWidget *f = QApplication::focusWidget();
        return w && f && (f == w || w->isAncestorOf(f));
    });
}

// Into the focused field: everything selected, the text typed, then Enter.
void retype(const QString &text)
{
    // Ctrl+A first so the typed text replaces what the field held, whatever widget has the focus
    // at the time.
    QWidget *field = QApplication::focusWidget();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::qWait(10);
}

// Keys typed ahead, faster than the program answers: each reaches the
// control that has the focus when its turn comes, as the window system
// hands them over, and whatever the earlier ones queued comes after.
void typeAhead(std::initializer_list<Qt::Key> keys)
{
    for (const Qt::Key key : keys) {
        // The target is looked up when the queued call runs, not when it is posted, so a Return
        // that moves the focus sends the following Down to the new control.
        QMetaObject::invokeMethod(
            qApp, [key] { QTest::keyClick(QApplication::focusWidget(), key); }, Qt::QueuedConnection);
    }
    // The 50 ms wait lets all the posted keys, and what they queue, be handled before the caller
    // looks.
    QTest::qWait(50);
}

// Into the current cell of a focused grid: F2, the text, then Enter.
bool typeInCell(DBGrid *grid, const QString &text)
{
    // False if the grid never gets the focus or F2 opens no editor, so callers can name what
    // failed.
    if (!focused(grid))
        return false;
    QTest::keyClick(grid, Qt::Key_F2);
    if (!QTest::qWaitFor([grid] { return grid->isEditing(); }))
        return false;
    retype(text);
    return true;
}

// The text a grid shows in `row` under the column titled `title`.
QString cell(QTableView *grid, int row, const QString &title)
{
    const QAbstractItemModel *model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        // Headers are compared trimmed; the cell's display text is returned as the grid shows it.
        if (model->headerData(c, Qt::Horizontal).toString().trimmed() == title)
            return model->index(row, c).data().toString();
    }
    // A text no real cell shows, so a missing column fails the comparison with its title.
    return QStringLiteral("<no column %1>").arg(title);
}

QStringList column(QTableView *grid, const QString &title)
{
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << cell(grid, r, title);
    return texts;
}

// The right button pressed on `w`; the menu request follows unless the
// platform made one of the click.
void contextMenu(QWidget *w, const QPoint &at = QPoint(4, 4))
{
    // Some platforms open the menu on the right button itself; the synthetic event is sent only
    // when no popup came up, so the menu never opens twice.
    QTest::mouseClick(w, Qt::RightButton, {}, at);
    if (QApplication::activePopupWidget())
        return;
    // The event carries both the local and the global position of the click.
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &e);
}

// The first entry of the popup menu that is up, by keys. The window it
// belongs to is then active again, as the window manager makes it (the
// offscreen platform leaves the closed popup active).
bool chooseFirstInPopup()
{
    // Gives up with false when no popup shows within qWaitFor's default wait.
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
        return false;
    QPointer<QWidget> menu = QApplication::activePopupWidget();
    // The owner is taken before the menu closes; QPointer turns null if the widget is deleted
    // meanwhile.
    QPointer<QWidget> owner = menu->parentWidget() ? menu->parentWidget()->window() : nullptr;
    // Down on a menu with no active entry selects the first one, and Return triggers it.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    // Done when the menu is hidden or deleted.
    if (!QTest::qWaitFor([menu] { return !menu || !menu->isVisible(); }))
        return false;
    // Only a visible owner is reactivated; otherwise true is returned as soon as the menu is gone.
    if (owner && owner->isVisible()) {
        owner->activateWindow();
        return QTest::qWaitForWindowActive(owner);
    }
    return true;
}

// What a user does in a modal window once it is up: `visit` runs inside it
// (from its own event loop) and is expected to close it.
struct ModalVisit {
    // Called with the active modal window; it must close that window, or done() times out.
    std::function<void(QWidget *)> visit;
    bool visited = false;
    // Up to 300 looks 10 ms apart, about three seconds for the modal window to appear.
    int tries = 300;
    // Timers with this context are dropped when it is destroyed, so a ModalVisit leaving scope
    // never has its look() run on a dead object.
    QObject alive; // a visit given up ends its pending looks with it
    void arm()
    {
        // Must be armed before the action that opens the window: that action blocks in the
        // window's own event loop, and this timer fires there.
        QTimer::singleShot(0, &alive, [this] { look(); });
    }
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // No modal yet: another look in 10 ms while tries last; after that visited stays false and
        // done() fails.
        if (!modal) {
            if (--tries > 0)
                QTimer::singleShot(10, &alive, [this] { look(); });
            return;
        }
        visited = true;
        // Runs inside the modal's event loop, while the call that opened it is still blocked.
        visit(modal);
    }
    // Visited and closed; the main window is active again, as the window
    // manager makes it when a modal window closes (the offscreen platform
    // has none).
    bool done(QWidget *mainWindow) const
    {
        // Waits until the visit ran and no modal window remains.
        if (!QTest::qWaitFor([this] { return visited && !QApplication::activeModalWidget(); }))
            return false;
        mainWindow->activateWindow();
        return QTest::qWaitForWindowActive(mainWindow);
    }
};

// One line of a table dump, its columns by name.
struct DumpRow {
    // '+' for a row only in the later dump, '-' for one only in the earlier.
    QChar sign;
    QString table;
    QMap<QString, QString> fields;
};

// A value with line breaks (the sheet) goes on over several lines.
QList<DumpRow> parseDifferences(const QString &differences)
{
    // A row starts with a sign, a space, an upper-case table name and ": "; any other line
    // continues the previous row, with its line break put back.
    static const QRegularExpression rowStart(QStringLiteral("^[+-] [A-Z0-9_$]+: "));
    QStringList lines;
    for (const QString &line : differences.split(QLatin1Char('\n'))) {
        // The very first line opens a row even if it does not match, so there is always a row to
        // append to.
        if (rowStart.match(line).hasMatch() || lines.isEmpty())
            lines << line;
        else
            lines.last() += QLatin1Char('\n') + line;
    }
    QList<DumpRow> rows;
    for (const QString &line : lines) {
        // Skips empty lines such as the one after a trailing newline.
        if (line.isEmpty())
            continue;
        DumpRow row;
        row.sign = line.at(0);
        // The table name runs from after "+ " to the first ": ", and the fields follow, separated
        // by '|'. Example: "+ SINONIMO: APELIDO=Pitaya creme|GRUPO=VEI" gives sign '+', table
        // SINONIMO and two fields.
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        row.table = line.mid(2, colon - 2);
        for (const QString &field : line.mid(colon + 2).split(QLatin1Char('|'))) {
            // Each field splits at its first '=', so later '=' stay in the value.
            const qsizetype eq = field.indexOf(QLatin1Char('='));
            row.fields.insert(field.left(eq), field.mid(eq + 1));
        }
        rows << row;
    }
    return rows;
}

// "" when `row` holds exactly `expected` and every other column is null.
QString mismatch(const DumpRow &row, const QMap<QString, QString> &expected)
{
    QStringList wrong;
    for (auto it = row.fields.cbegin(); it != row.fields.cend(); ++it) {
        // A column the expectation does not name must read "<null>", so any unexpected value in
        // another column is reported.
        const QString want = expected.value(it.key(), QStringLiteral("<null>"));
        if (it.value() != want)
            wrong << QStringLiteral("%1: %2, expected %3").arg(it.key(), it.value(), want);
    }
    // An expected column absent from the row is reported too, so a renamed or dropped column does
    // not pass silently.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!row.fields.contains(it.key()))
            wrong << QStringLiteral("%1: no such column").arg(it.key());
    }
    // Empty when nothing is wrong; otherwise every difference joined by "; ".
    return wrong.join(QStringLiteral("; "));
}

} // namespace

// Runs the whole day as one test: the steps share the window, its focus and current record, and
// what earlier steps leave in the fields below.
class WorkingDayTest : public QObject {
    Q_OBJECT
    test::PanelTestEnvironment env;
    // The environment's recorder, so told() sees every message the window gave.
    test::RecordingMessages &messages = env.messages;
    std::unique_ptr<test::Window> w;
    // Dumps of every table taken before the window opens; the final checks compare the databases
    // against them.
    test::TableDump centralBefore;
    test::TableDump manualBefore;
    // Filled by addAndDeleteQcTests with the tests left after the delete; the row checks at the
    // end need it, so that step must run first.
    QStringList qcTestsLeft;

    QWidget *form() const { return w->form.get(); }
    template <class T = QWidget>
    T *find(const QString &path) const
    {
        return control<T>(form(), path);
    }
    // The manual lives in the suite's folder; the end of the day checks that folder holds only it
    // and its window's ini file.
    QString manualPath() const { return env.suite.filePath(QStringLiteral("TUTORIAL.BD")); }
    // Both read the record panel's line edits, which the test expects to be present.
    QString recordCode() const { return find<QLineEdit>(QStringLiteral("PainelComponentes/DBEdit50"))->text(); }
    QString recordName() const { return find<QLineEdit>(QStringLiteral("PainelComponentes/DBEdit1"))->text(); }
    bool nav(const char *button)
    {
        return click(find(QStringLiteral("PainelComponentes/DBNavigator1/") + QLatin1String(button)));
    }
    // Nothing was told to the user; what was is printed.
    bool quiet(const char *step)
    {
        const QString t = told(messages);
        if (!t.isEmpty())
            qWarning("%s: told \"%s\"", step, qPrintable(t));
        return t.isEmpty();
    }
    bool mainButtonsFree() const
    {
        // All nine main buttons must exist and be enabled; the steps use this as the sign that no
        // panel or edit still holds the record.
        for (const char *b : {"BotFecharComp", "botgradecomp", "BotPesqcomp", "botsinonimos", "BotIncompat",
                              "BotItens", "BotFichaTec", "BitBtn6", "BitBtnUltimaCompra"}) {
            auto *button = find(QStringLiteral("PainelComponentes/") + QLatin1String(b));
            if (!button || !button->isEnabled())
                return false;
        }
        return true;
    }

    // `button` clicked closes the panel that `shown` is part of, with
    // nothing told and the main buttons free again.
    bool closesBy(const QString &button, QWidget *shown, const char *step)
    {
        // Each check warns with the step's name before returning false, so the log tells which
        // condition failed.
        if (!click(find(button))) {
            qWarning("%s: %s cannot be clicked", step, qPrintable(button));
            return false;
        }
        // Checked right after the click, without waiting: the panel must hide while the click is
        // handled.
        if (shown->isVisible()) {
            qWarning("%s: the panel stays open", step);
            return false;
        }
        if (!mainButtonsFree()) {
            qWarning("%s: the main buttons stay locked", step);
            return false;
        }
        return quiet(step);
    }

    // ---- the steps of the day, in order

    void logIn()
    {
        // The login panel must be up and the record panel hidden before anything is typed.
        QVERIFY2(QTest::qWaitForWindowActive(form()), "login: the window did not come up");
        auto *login = find(QStringLiteral("PainelLogin"));
        QVERIFY2(login && QTest::qWaitFor([login] { return login->isVisible(); }), "login: no login panel");
        QVERIFY2(!find(QStringLiteral("PainelComponentes"))->isVisible(), "login: the record shown before a login");
        auto *name = find<QLineEdit>(QStringLiteral("PainelLogin/EditNome"));
        QVERIFY2(focused(name), "login: the name field does not have the focus");
        // Typed in lower case; the name field is expected to show it in capitals.
        retype(QStringLiteral("farmaceutica"));
        auto *password = find<QLineEdit>(QStringLiteral("PainelLogin/EditSenhaU"));
        QVERIFY2(focused(password), "login: Enter did not lead to the password");
        QCOMPARE(name->text(), QStringLiteral("FARMACEUTICA"));
        retype(QStringLiteral("123"));
        // The login panel hides only when the login is accepted; otherwise whatever the program
        // said is printed.
        QVERIFY2(!login->isVisible(), qPrintable(QStringLiteral("login: refused; told: ") + told(messages)));
        QVERIFY2(find(QStringLiteral("PainelComponentes"))->isVisible(), "login: no record panel after the login");
        // The title carries the logged-in user and the workstation.
        QCOMPARE(form()->windowTitle(),
                 QStringLiteral("  CAD. DE VEÍCULOS / BASES  -  Usuário: \"FARMACEUTICA\"   Estação: 01"));
        QVERIFY2(mainButtonsFree(), "login: the main buttons stay locked");
        QVERIFY2(quiet("login"), "login: something was told");
    }

    // The standard name is typed: leaving it fills the DCB code and stores
    // the vehicle at once; the rest of the record is an edit.
    void insertVehicle()
    {
        // Insert puts the focus on the description and shows the next code at once.
        QVERIFY2(nav("nbInsert"), "insert: the navigator's insert button cannot be clicked");
        QVERIFY2(focused(find(QStringLiteral("PainelComponentes/DBEdit1"))), "insert: the description has no focus");
        QCOMPARE(recordCode(), kNewCode);
        // Typed in capitals; leaving the field gives the name the spelling of the DCB row inserted
        // before the day.
        retype(QStringLiteral("GEL DE PITAYA"));
        QCOMPARE(recordName(), QStringLiteral("Gel de pitaya"));
        QVERIFY2(quiet("insert"), "insert: leaving the description told something");
        // Read straight from the central database: the row is stored when the description is left,
        // not at a later post.
        QCOMPARE(w->server(QStringLiteral("select COMPONENTE || '/' || DCB from COMPONEN where CODIGO = ?"), {kNewCode}),
                 QStringLiteral("Gel de pitaya/90001"));
        QVERIFY2(mainButtonsFree(), "insert: the auto-filled vehicle was not stored");

        // The rest of the record is entered as an edit of the stored row; Enter on the description
        // moves to the first field of the list below.
        QVERIFY2(nav("nbEdit"), "insert: the navigator's edit button cannot be clicked");
        QVERIFY2(focused(find(QStringLiteral("PainelComponentes/DBEdit1"))), "edit: the description has no focus");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter walks the fields in their order.
        const struct {
            const char *field;
            QString typed;
            QString shown; // once left
        } fields[] = {
            {"DBEdit2", QStringLiteral("120"), QStringLiteral("120,0000")},
            {"DBEdit5", QStringLiteral("2,5"), QStringLiteral("2,5000")},
            {"DBCBUnid", QStringLiteral("kg"), QStringLiteral("kg")},
            {"DBCBUnidVenda", QStringLiteral("g"), QStringLiteral("g")},
            {"DBEdit6", QStringLiteral("1000"), QStringLiteral("1.000")},
            {"DBEdit25", QStringLiteral("2"), QStringLiteral("2,0000")},
            {"DBEdit90", QStringLiteral("10,5"), QStringLiteral("10,5000")},
            {"DBEdit9", QStringLiteral("0"), QStringLiteral("1")},
            {"DBDensidade", QStringLiteral("1,05"), QStringLiteral("1,0500")},
            {"DBEdit16", QStringLiteral("0,5"), QStringLiteral("0,50")},
            {"DBComboBox2", QStringLiteral("N"), QStringLiteral("N")},
        };
        for (const auto &f : fields) {
            QWidget *field = find(QStringLiteral("PainelComponentes/") + QLatin1String(f.field));
            QVERIFY2(focused(field), qPrintable(QStringLiteral("insert: Enter did not lead to %1").arg(QLatin1String(f.field))));
            retype(f.typed);
            // Combo boxes are read by their current text, every other field as a line edit.
            const QString shown = qobject_cast<QComboBox *>(field) ? qobject_cast<QComboBox *>(field)->currentText()
                                                                   : qobject_cast<QLineEdit *>(field)->text();
            QVERIFY2(shown == f.shown, qPrintable(QStringLiteral("insert: %1 shows \"%2\", expected \"%3\"")
                                                     .arg(QLatin1String(f.field), shown, f.shown)));
        }
        // Enter in the last field is expected to lead back to DBEdit2.
        QVERIFY2(focused(find(QStringLiteral("PainelComponentes/DBEdit2"))), "insert: Enter in the last field");
        // DBEdit8 is never typed into; the form fills it from the other fields, and it must still
        // read the same after the post.
        QCOMPARE(find<QLineEdit>(QStringLiteral("PainelComponentes/DBEdit8"))->text(), QStringLiteral("0,300"));
        QVERIFY2(nav("nbPost"), "insert: the navigator's post button cannot be clicked");
        QVERIFY2(quiet("insert"), "insert: the post told something");
        QVERIFY2(mainButtonsFree(), "insert: the buttons stay locked after the post");
        QCOMPARE(recordCode(), kNewCode);
        QCOMPARE(find<QLineEdit>(QStringLiteral("PainelComponentes/DBEdit8"))->text(), QStringLiteral("0,300"));
    }

    void addSynonyms()
    {
        // Alt+N is sent to whatever has the focus; the synonyms grid must then appear.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        auto *grid = find<DBGrid>(QStringLiteral("PainelSinonimos/GradeSinonimos"));
        QVERIFY2(grid && QTest::qWaitFor([grid] { return grid->isVisible(); }), "synonyms: Alt+N did not open the list");
        // The first by a quick hand: Enter and Down for the next line typed
        // ahead; the second at ease.
        QVERIFY2(focused(grid), "synonyms: the list has no focus");
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY2(QTest::qWaitFor([grid] { return grid->isEditing(); }), "synonyms: F2 did not open the cell");
        // Typed straight into the cell editor that F2 opened; the list later shows it as "Pitaya
        // creme".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PITAYA CREME"));
        // Return and Down are posted before the program answers, as a quick hand types them; Down
        // must still reach the grid once Return has stored the cell.
        typeAhead({Qt::Key_Return, Qt::Key_Down});
        QVERIFY2(quiet("synonyms"), "synonyms: Enter and Down typed ahead told something");
        // Down on the last row must have opened a second, empty row.
        QVERIFY2(QTest::qWaitFor([&] { return grid->model()->rowCount() == 2; }),
                 "synonyms: Down typed ahead did not open a new line");
        QVERIFY2(typeInCell(grid, QStringLiteral("base de PITAYA")), "synonyms: the second cannot be typed");
        const QStringList entered = {QStringLiteral("Pitaya creme"), QStringLiteral("Base de pitaya")};
        // Both entries appear with only their first letter in capitals, whatever case was typed.
        QVERIFY2(QTest::qWaitFor([&] { return column(grid, QStringLiteral("Sinônimo")) == entered; }),
                 qPrintable(QStringLiteral("synonyms: the list shows ")
                                + column(grid, QStringLiteral("Sinônimo")).join(QLatin1Char('|'))));
        // Alt+F is the "&Fechar" shortcut; the grid must hide, which shows the second synonym was
        // accepted.
        QTest::keyClick(grid, Qt::Key_F, Qt::AltModifier);
        QVERIFY2(QTest::qWaitFor([grid] { return !grid->isVisible(); }),
                 "synonyms: Alt+F (\"&Fechar\") did not close the list");
        QVERIFY2(quiet("synonyms"), "synonyms: something was told");
        QVERIFY2(mainButtonsFree(), "synonyms: the buttons stay locked");
    }

    void searchBySynonym()
    {
        // Moves off the new vehicle first, so landing back on it proves the search found it.
        QVERIFY2(nav("nbFirst"), "search: the navigator's first button");
        QVERIFY2(recordCode() != kNewCode, "search: the first vehicle is the new one");
        QVERIFY2(click(find(QStringLiteral("PainelComponentes/BotPesqcomp"))), "search: \"Pes&quisar\"");
        auto *text = find<QLineEdit>(QStringLiteral("Panel9/NomeComponente"));
        QVERIFY2(focused(text), "search: the search text has no focus");
        // A lower-case prefix of the second synonym; Enter must close the box and show the vehicle
        // that synonym belongs to.
        retype(QStringLiteral("base de pit"));
        QVERIFY2(quiet("search"), "search: something was told");
        QVERIFY2(!text->isVisible(), "search: the box stays open");
        QCOMPARE(recordCode(), kNewCode);
        QCOMPARE(recordName(), QStringLiteral("Gel de pitaya"));
        QVERIFY2(mainButtonsFree(), "search: the buttons stay locked");
    }

    void addIncompatibility()
    {
        QVERIFY2(click(find(QStringLiteral("PainelComponentes/BotIncompat"))), "incompatibilities: the button");
        auto *grid = find<DBGrid>(QStringLiteral("PainelIncompat/GradeIncompat"));
        QVERIFY2(grid && grid->isVisible(), "incompatibilities: no list");
        // A prefix typed into an empty incompatibility cell opens the pick list instead of storing
        // the text.
        QVERIFY2(typeInCell(grid, QStringLiteral("hidroq")), "incompatibilities: cannot type");
        auto *pick = find(QStringLiteral("PainelOpCompIncom"));
        QVERIFY2(pick && pick->isVisible(), "incompatibilities: \"Opções mais próximas\" did not open");
        bool titled = false;
        // The pick panel must carry a visible label with this exact title.
        for (QLabel *label : pick->findChildren<QLabel *>())
            titled = titled || (label->isVisible() && label->text() == QStringLiteral("Opções mais próximas"));
        QVERIFY2(titled, "incompatibilities: the pick list is not titled \"Opções mais próximas\"");
        auto *options = find<DBGrid>(QStringLiteral("PainelOpCompIncom/GradeOpCompIncom"));
        QVERIFY2(focused(options), "incompatibilities: the pick list has no focus");
        // The nearest option is already current, so Enter alone picks it and fills the cell.
        QCOMPARE(options->currentIndex().data().toString(), QStringLiteral("Hidroquinona"));
        QTest::keyClick(options, Qt::Key_Return);
        QVERIFY2(!pick->isVisible(), "incompatibilities: the pick list stays open");
        QCOMPARE(column(grid, QStringLiteral("Substância")), QStringList{QStringLiteral("Hidroquinona")});
        // Esc, as the page of the incompatibilities says, presses "&OK".
        QVERIFY2(focused(grid), "incompatibilities: the list has no focus after the choice");
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY2(QTest::qWaitFor([grid] { return !grid->isVisible(); }), "incompatibilities: Esc left the list open");
        QVERIFY2(quiet("incompatibilities"), "incompatibilities: something was told");
    }

    // With F1 in the items' grid the manual opens at their page, where a
    // page of the pharmacy's own is added.
    void addItemAndAManualPage()
    {
        QVERIFY2(click(find(QStringLiteral("PainelComponentes/BotItens"))), "items: the button");
        auto *grid = find<DBGrid>(QStringLiteral("PainelItens/GradeItens"));
        QVERIFY2(grid && grid->isVisible(), "items: no list");
        // The substance goes in first; accepting it moves the current cell to column 1.
        QVERIFY2(typeInCell(grid, QStringLiteral("UREIA")), "items: cannot type the substance");
        QVERIFY2(quiet("items"), "items: the substance was refused");
        QCOMPARE(grid->currentIndex().column(), 1);
        // The percentage then moves it to column 2, and the substance and percentage show as
        // "Ureia" and "2,50".
        QVERIFY2(typeInCell(grid, QStringLiteral("2,5")), "items: cannot type the percentage");
        QCOMPARE(cell(grid, 0, QStringLiteral("Substância")), QStringLiteral("Ureia"));
        QCOMPARE(cell(grid, 0, QStringLiteral("%")), QStringLiteral("2,50"));
        QCOMPARE(grid->currentIndex().column(), 2);
        // What it applies to is a list: F2 opens it, a letter picks "Tudo".
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY2(QTest::qWaitFor([grid] { return grid->isEditing(); }), "items: F2 did not open the choice");
        // In the opened list, T picks "Tudo" and Return confirms it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(cell(grid, 0, QStringLiteral("Aplicar sobre")), QStringLiteral("Tudo"));

        // Armed before F1, because F1 blocks in the manual's own event loop; the visit reads the
        // subject and first page, adds a page and closes with Esc.
        ModalVisit manual;
        QString subject;
        QString firstPage;
        manual.visit = [&](QWidget *window) {
            subject = control<QLineEdit>(window, QStringLiteral("DBEdit1"))->text();
            auto *page = control<QPlainTextEdit>(window, QStringLiteral("DBRichEdit1"));
            firstPage = page->toPlainText();
            contextMenu(page->viewport());
            // The first entry of the page's menu is "Incluir nova página"; the new text is typed
            // only if that choice came through, and Esc closes the window either way.
            if (chooseFirstInPopup()) { // "Incluir nova página"
                QTest::mouseClick(page->viewport(), Qt::LeftButton);
                QTest::keyClicks(page, kNewManualPage);
            }
            QTest::keyClick(window, Qt::Key_Escape);
        };
        manual.arm();
        QVERIFY2(focused(grid), "items: the grid lost the focus");
        QTest::keyClick(grid, Qt::Key_F1);
        // Fails if the manual never opened or stayed open; the main window is made active again
        // before going on.
        QVERIFY2(manual.done(form()), "items: F1 did not open the manual, or it did not close");
        QCOMPARE(subject, kItemsSubject);
        QVERIFY2(firstPage.startsWith(QStringLiteral("Em cada linha informe a substância")), qPrintable(firstPage));

        QVERIFY2(closesBy(QStringLiteral("PainelItens/BotFechaItens"), grid, "items"), "items: \"&OK\"");
    }

    void writeTechnicalSheet()
    {
        QVERIFY2(click(find(QStringLiteral("PainelComponentes/BotFichaTec"))), "sheet: the button");
        auto *sheet = find<QPlainTextEdit>(QStringLiteral("PainelFichaTecnica/DBFichaTec"));
        QVERIFY2(focused(sheet), "sheet: the text has no focus");
        QVERIFY2(sheet->toPlainText().isEmpty(), "sheet: a new vehicle has a sheet already");
        // Return goes between lines and never before the first, so the text equals kSheet exactly.
        for (const QString &line : kSheet.split(QLatin1Char('\n'))) {
            if (!sheet->toPlainText().isEmpty())
                QTest::keyClick(sheet, Qt::Key_Return);
            QTest::keyClicks(sheet, line);
        }
        QCOMPARE(sheet->toPlainText(), kSheet);
        // "Salvar" must store the sheet and close its panel with nothing told.
        QVERIFY2(closesBy(QStringLiteral("PainelFichaTecnica/BotFecharFT"), sheet, "sheet"), "sheet: \"Salvar\"");
    }

    void addAndDeleteQcTests()
    {
        QVERIFY2(click(find(QStringLiteral("PainelComponentes/BitBtn6"))), "QC: the button");
        auto *grid = find<DBGrid>(QStringLiteral("PainelEspecificacoes/DBGrid2"));
        QVERIFY2(grid && grid->isVisible(), "QC: no list");
        QCOMPARE(find<QLineEdit>(QStringLiteral("PainelEspecificacoes/DBEditEnsaiosVeiculo"))->text(),
                 QStringLiteral("Gel de pitaya"));
        QCOMPARE(grid->model()->rowCount(), 0);
        // Counted before "Adicionar": the QC program must list one test per requirement, within 10
        // seconds.
        const int requirements = w->server(QStringLiteral("select count(*) from ESPECIFICACOES")).toInt();
        QVERIFY2(click(find(QStringLiteral("PainelEspecificacoes/BitBtn8"))), "QC: \"Adicionar\"");
        QVERIFY2(quiet("QC"), "QC: starting the QC program told something");
        QVERIFY2(QTest::qWaitFor([&] { return grid->model()->rowCount() == requirements; }, 10000),
                 qPrintable(QStringLiteral("QC: %1 tests listed, expected %2")
                                .arg(grid->model()->rowCount())
                                .arg(requirements)));
        // The tests must be listed in name order.
        QStringList listed = column(grid, QStringLiteral("Ensaio"));
        QStringList sorted = listed;
        sorted.sort();
        QVERIFY2(listed == sorted, qPrintable(listed.join(QLatin1Char('|'))));

        // The second test, right-clicked and deleted.
        const int row = 1;
        // The right click is at the centre of row 1's first cell, so the menu acts on that row.
        contextMenu(grid->viewport(), grid->visualRect(grid->model()->index(row, 0)).center());
        auto *menu = find<QMenu>(QStringLiteral("PainelEspecificacoes/PopupEnsaios"));
        QVERIFY2(menu && QTest::qWaitFor([menu] { return menu->isVisible(); }), "QC: no menu on the right-click");
        QCOMPARE(menu->actions().constFirst()->text(), QStringLiteral("Excluir este ensaio"));
        QVERIFY2(chooseFirstInPopup(), "QC: the menu is not a popup");
        // The expected list after the delete, kept in qcTestsLeft for the checks on the server.
        listed.removeAt(row);
        QVERIFY2(QTest::qWaitFor([&] { return column(grid, QStringLiteral("Ensaio")) == listed; }),
                 qPrintable(QStringLiteral("QC: after the delete the list shows ")
                                + column(grid, QStringLiteral("Ensaio")).join(QLatin1Char('|'))));
        qcTestsLeft = listed;
        QVERIFY2(closesBy(QStringLiteral("PainelEspecificacoes/BitBtn7"), grid, "QC"), "QC: \"Voltar\"");
    }

    void showLastPurchases()
    {
        QVERIFY2(click(find(QStringLiteral("PainelComponentes/BitBtnUltimaCompra"))), "purchases: the button");
        auto *grid = find<DBGrid>(QStringLiteral("pnl_UltimaCompra/DBGridUltimaCompra"));
        QVERIFY2(grid && grid->isVisible(), "purchases: no list");
        // Newest purchase first. Both purchases show though one names the vehicle in capitals, so
        // the match ignores case.
        QCOMPARE(column(grid, QStringLiteral("Nota Fiscal")), (QStringList{"7002", "7001"}));
        // Prices show two decimals, so the stored 120.004 reads "120.00", while the total 240.01
        // shows as stored.
        QCOMPARE(column(grid, QStringLiteral("Preco Unit")), (QStringList{"120.00", "118.50"}));
        QCOMPARE(column(grid, QStringLiteral("Total")), (QStringList{"240.01", "592.50"}));
        QCOMPARE(column(grid, QStringLiteral("Data")), (QStringList{"20/05/2026", "02/03/2026"}));
        QCOMPARE(column(grid, QStringLiteral("Qde")), (QStringList{"2", "5"}));
        QCOMPARE(find<QLabel>(QStringLiteral("pnl_UltimaCompra/lblFornecUltimaCompra"))->text(),
                 QStringLiteral("Fornecedor: Pitaya Insumos"));
        QCOMPARE(find<QLabel>(QStringLiteral("pnl_UltimaCompra/lblTelUltimaCompra"))->text(),
                 QStringLiteral("Telefone....: (11) 4000-1234"));
        QVERIFY2(closesBy(QStringLiteral("pnl_UltimaCompra/BitBtnOcultarUltCompra"), grid, "purchases"),
                 "purchases: \"Ocultar\"");
    }

    // The code the auto-fill gave is replaced by the one chosen in the panel.
    void chooseDcbCode()
    {
        auto *label = find<QLabel>(QStringLiteral("PainelComponentes/LabelDBEdit1"));
        QVERIFY2(label && label->text() == QStringLiteral("Descrição"), "DCB: no label \"Descrição\"");
        // A double click on the description's label opens the DCB panel, with the name and the
        // list's current row on the vehicle's present DCB.
        QTest::mouseDClick(label, Qt::LeftButton);
        auto *panel = find(QStringLiteral("PainelDCB"));
        QVERIFY2(panel && panel->isVisible(), "DCB: a double click on \"Descrição\" did not open the panel");
        auto *name = find<QLineEdit>(QStringLiteral("PainelDCB/EditDescr"));
        QCOMPARE(name->text(), QStringLiteral("Gel de pitaya"));
        auto *grid = find<DBGrid>(QStringLiteral("PainelDCB/DBGrid1"));
        QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("Gel de pitaya"));
        QVERIFY2(focused(name), "DCB: the name has no focus");
        // Typing a partial description and Enter move the focus to the list, at the nearest
        // description and its code.
        retype(QStringLiteral("Acido g"));
        QVERIFY2(focused(grid), "DCB: Enter did not lead to the list");
        const int row = grid->currentIndex().row();
        QCOMPARE(cell(grid, row, QStringLiteral("Descrição")), QStringLiteral("Acido glicolico"));
        QCOMPARE(cell(grid, row, QStringLiteral("DCB")), QStringLiteral("02154"));
        // The button must put the chosen code on the vehicle and close the panel; the vehicle's
        // own name does not change.
        QVERIFY2(closesBy(QStringLiteral("PainelDCB/BitBtn4"), panel, "DCB"), "DCB: \"Usar Código &DCB\"");
        QCOMPARE(recordName(), QStringLiteral("Gel de pitaya"));
    }

    // "Ajuda" on the control's right-click: the manual's subject and page.
    bool readManualPage(const QString &controlPath, QString *subject, QString *page)
    {
        // The visit reads the manual's subject and page into the caller's strings and closes the
        // window with Esc.
        ModalVisit manual;
        manual.visit = [&](QWidget *window) {
            *subject = control<QLineEdit>(window, QStringLiteral("DBEdit1"))->text();
            *page = control<QPlainTextEdit>(window, QStringLiteral("DBRichEdit1"))->toPlainText();
            QTest::keyClick(window, Qt::Key_Escape);
        };
        contextMenu(find(controlPath));
        // PopupMenu1 is looked up from the form, so the same menu serves every control it opens
        // on.
        auto *menu = find<QMenu>(QStringLiteral("PopupMenu1"));
        if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }))
            return false;
        // Only a menu whose first entry is "Ajuda" counts; anything else returns false before the
        // manual is armed.
        if (menu->actions().constFirst()->text() != QLatin1String("Ajuda"))
            return false;
        manual.arm();
        // False when the popup cannot be used, the manual never opened, or it did not close.
        return chooseFirstInPopup() && manual.done(form());
    }

    // Unsure of the keys, the user reads the page of the button first.
    void readThePageOf(const char *button, const QString &subject, const QStringList &says)
    {
        QString shownSubject;
        QString page;
        QVERIFY2(readManualPage(QStringLiteral("PainelComponentes/") + QLatin1String(button), &shownSubject, &page),
                 qPrintable(QStringLiteral("Ajuda: the manual did not open from %1, or it did not close")
                                .arg(QLatin1String(button))));
        QCOMPARE(shownSubject, subject);
        for (const QString &line : says)
            QVERIFY2(page.contains(line),
                     qPrintable(QStringLiteral("Ajuda: the page %1 does not say \"%2\": %3").arg(subject, line, page)));
        QVERIFY2(quiet("Ajuda"), "Ajuda: something was told");
    }

    // From the first vehicle down to the new one, the record following.
    void stepThroughTheTable()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        auto *grid = find<DBGrid>(QStringLiteral("pnlTabelaComp/GradeComponentes"));
        QVERIFY2(grid && QTest::qWaitFor([grid] { return grid->isVisible(); }), "table: Alt+T did not open the table");
        // The click gives the grid the focus; Ctrl+Home then goes to the first row.
        QVERIFY2(click(grid->viewport()), "table: the grid cannot be clicked");
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QVERIFY2(grid->currentIndex().row() == 0, "table: Ctrl+Home did not go to the first row");
        int steps = 0;
        // Down row by row until the new vehicle's row; each step must move exactly one row, and
        // the record panel must follow to that row's code.
        while (cell(grid, grid->currentIndex().row(), QStringLiteral("Código")) != kNewCode) {
            const int before = grid->currentIndex().row();
            QTest::keyClick(grid, Qt::Key_Down);
            QVERIFY2(grid->currentIndex().row() == before + 1,
                     qPrintable(QStringLiteral("table: Down stays on row %1").arg(before)));
            const QString code = cell(grid, before + 1, QStringLiteral("Código"));
            QVERIFY2(QTest::qWaitFor([&] { return recordCode() == code; }),
                     qPrintable(QStringLiteral("table: the record shows %1 on row %2 (%3)")
                                    .arg(recordCode())
                                    .arg(before + 1)
                                    .arg(code)));
            ++steps;
        }
        // The new vehicle must not be the first row, so at least one step was walked.
        QVERIFY2(steps > 0, "table: the new vehicle is the first row");
        const int row = grid->currentIndex().row();
        // The grid's columns are titled by field names; DCB shows the code chosen in the DCB
        // panel, not the one the auto-fill gave.
        const struct {
            const char *title;
            const char *shown;
        } cells[] = {{"COMPONENTE", "Gel de pitaya"}, {"CUSTOUNITR", "120,0000"}, {"MULTIPLICADOR", "2,5000"},
                     {"UNID", "kg"}, {"DIVISORUNID", "1.000"}, {"PRECOR", "0,300"}, {"FATORCORRECAO", "1,0000"},
                     {"DENSIDADE", "1,0500"}, {"USAEXCIPIENTE", "S"}, {"DCB", "02154"}};
        for (const auto &c : cells) {
            const QString shown = cell(grid, row, QString::fromLatin1(c.title));
            QVERIFY2(shown == QString::fromUtf8(c.shown), qPrintable(QStringLiteral("table: %1 shows \"%2\", expected \"%3\"")
                                                                          .arg(QLatin1String(c.title), shown,
                                                                               QString::fromUtf8(c.shown))));
        }
        // Closing the table must leave the record on the new vehicle.
        QTest::keyClick(grid, Qt::Key_F, Qt::AltModifier);
        QVERIFY2(QTest::qWaitFor([grid] { return !grid->isVisible(); }),
                 "table: Alt+F (\"&Fechar Tabela de Componentes\") did not close the table");
        QCOMPARE(recordCode(), kNewCode);
        QVERIFY2(quiet("table"), "table: something was told");
        QVERIFY2(mainButtonsFree(), "table: the buttons stay locked");
    }

    void closeTheWindow()
    {
        // Alt+F on the record panel closes the whole window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QVERIFY2(QTest::qWaitFor([this] { return !form()->isVisible(); }), "close: Alt+F (\"&Fechar\") left the window open");
        QVERIFY2(quiet("close"), "close: something was told");
    }

    // ---- what the day left

    void checkTheRows(fb::Attachment &central, fb::Attachment &manual)
    {
        // Runs a one-value query on the central database with the new code as its only parameter.
        const auto one = [&](const QString &sql) { return test::scalar(central, sql, {kNewCode}); };
        // Several columns joined by '|' into one value, so one comparison covers them all; numbers
        // come back at the database's scale, e.g. 120.00000000.
        QCOMPARE(one(QStringLiteral("select COMPONENTE || '|' || GRUPO || '|' || UNID || '|' || UNID_VENDA || '|' || "
                                    "DCB || '|' || USAR_FORMPRECO from COMPONEN where CODIGO = ?")),
                 QStringLiteral("Gel de pitaya|VEI|kg|g|02154|N"));
        QCOMPARE(one(QStringLiteral("select CUSTOUNITR || '|' || MULTIPLICADOR || '|' || DIVISORUNID || '|' || PRECOR "
                                    "|| '|' || CUSTOFIXO from COMPONEN where CODIGO = ?")),
                 QStringLiteral("120.00000000|2.50000000|1000.00000000|0.30000000|0.50000000"));
        QCOMPARE(one(QStringLiteral("select ESTOQUECRITICO || '|' || ESTOQUEMAXIMO || '|' || FATORCORRECAO || '|' || "
                                    "DENSIDADE from COMPONEN where CODIGO = ?")),
                 QStringLiteral("2.000000000000000|10.50000000000000|1.00000000|1.05000000"));
        QCOMPARE(one(QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = ?")),
                 QString(kSheet).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        // Sorted by APELIDO, so the order the synonyms were typed in does not matter.
        QCOMPARE(one(QStringLiteral("select list(APELIDO || '/' || GRUPO, '|') from (select APELIDO, GRUPO from "
                                    "SINONIMO where CODIGO = ? order by APELIDO)")),
                 QStringLiteral("Base de pitaya/VEI|Pitaya creme/VEI"));
        QCOMPARE(one(QStringLiteral("select list(SUBSTANCIA || '/' || CODIGODOINCOMPAT, '|') from INCOMPAT where "
                                    "CODIGO = ?")),
                 QStringLiteral("Hidroquinona/000005"));
        QCOMPARE(one(QStringLiteral("select list(SUBSTANCIA || '/' || QUANTIDADE || '/' || UNIDADE || '/' || "
                                    "coalesce(APLICARSOBRE, '-') || '/' || CODIGODOITEMASS, '|') from ITENSASS where "
                                    "CODIGOCOMP = ?")),
                 QStringLiteral("Ureia/2.50/g/Tudo/000013"));
        // Sorted by test name, like qcTestsLeft, which was read from the grid after it was checked
        // to be sorted.
        QCOMPARE(one(QStringLiteral("select list(E.ENSAIO, '|') from (select B.ENSAIO from ENSAIOS A join "
                                    "ESPECIFICACOES B on B.CODIGOESPEC = A.CODIGOESPEC where A.CODIGOCOMP = ? "
                                    "order by B.ENSAIO) E")),
                 qcTestsLeft.join(QLatin1Char('|')));
        // Page 1 is the demo page with CR LF line ends; page 2 is the page typed in the manual.
        QCOMPARE(test::scalar(manual, QStringLiteral("select list(PAGINA || '/' || TEXTO, '|') from (select PAGINA, "
                                                     "TEXTO from TUTORIAL where ASSUNTO = ? order by PAGINA)"),
                              {kItemsSubject}),
                 QStringLiteral("1/") + demoPage(kItemsSubject) + QStringLiteral("|2/") + kNewManualPage);
    }

    void checkNothingElseChanged(fb::Attachment &central, fb::Attachment &manual)
    {
        // Every row that differs between the dump before the day and one taken now, counted per
        // sign and table in `seen`.
        const QString all = test::dumpDifferences(centralBefore, test::dumpTables(central));
        const QList<DumpRow> changed = parseDifferences(all);
        QStringList unexpected;
        QMap<QString, QString> workstationBefore;
        QMap<QString, QString> workstationAfter;
        int qcRows = 0;
        QMap<QString, int> seen;
        for (const DumpRow &row : changed) {
            const QString key = row.sign + row.table;
            seen[key]++;
            QString wrong;
            if (key == QLatin1String("+COMPONEN")) {
                wrong = mismatch(row, {{"CODIGO", kNewCode}, {"COMPONENTE", "Gel de pitaya"}, {"GRUPO", "VEI"},
                                       {"UNID", "kg"}, {"UNID_VENDA", "g"}, {"CONTROLADA", "Não"},
                                       {"CUSTOUNITR", "120.00000000"}, {"MULTIPLICADOR", "2.50000000"},
                                       {"DIVISORUNID", "1000.00000000"}, {"PRECOR", "0.30000000"},
                                       {"ESTOQUECRITICO", "2"}, {"ESTOQUEMAXIMO", "10.5"},
                                       {"FATORCORRECAO", "1.00000000"}, {"DENSIDADE", "1.05000000"},
                                       {"USAEXCIPIENTE", "S"}, {"FATORDILUICAO", "1.00000000"}, {"GRUPOF", "N"},
                                       {"USOCONTINUO", "N"}, {"CUSTOFIXO", "0.50000000"}, {"USAR_FORMPRECO", "N"},
                                       {"DCB", "02154"},
                                       {"FICHATECNICA", QString(kSheet).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))}});
            } else if (key == QLatin1String("+SINONIMO")) {
                const QString name = row.fields.value(QStringLiteral("APELIDO"));
                // The expected APELIDO is the row's own when it is "Pitaya creme" and "Base de
                // pitaya" otherwise, so either synonym passes and any other name fails.
                wrong = mismatch(row, {{"APELIDO", name == QLatin1String("Pitaya creme") ? name : QStringLiteral("Base de pitaya")},
                                       {"CODIGO", kNewCode}, {"GRUPO", "VEI"}});
            } else if (key == QLatin1String("+INCOMPAT")) {
                wrong = mismatch(row, {{"SUBSTANCIA", "Hidroquinona"}, {"CODIGO", kNewCode},
                                       {"CODIGODOINCOMPAT", "000005"}});
            } else if (key == QLatin1String("+ITENSASS")) {
                wrong = mismatch(row, {{"SUBSTANCIA", "Ureia"}, {"CODIGOCOMP", kNewCode}, {"QUANTIDADE", "2.50"},
                                       {"UNIDADE", "g"}, {"APLICARSOBRE", "Tudo"}, {"CODIGODOITEMASS", "000013"}});
            } else if (key == QLatin1String("+ENSAIOS")) {
                // Added tests are only checked to belong to the new vehicle; their number is
                // compared with qcTestsLeft below.
                ++qcRows;
                if (row.fields.value(QStringLiteral("CODIGOCOMP")) != kNewCode)
                    wrong = QStringLiteral("a test of another vehicle");
            } else if (key == QLatin1String("-ESTACOES") || key == QLatin1String("+ESTACOES")) {
                // The login's claim of the user's workstation: in use, and when.
                (row.sign == QLatin1Char('-') ? workstationBefore : workstationAfter) = row.fields;
                // The login's update of ESTACOES appears as one removed and one added row, and
                // both must be for workstation 01A.
                if (row.fields.value(QStringLiteral("ESTACAO")) != QLatin1String("01A"))
                    wrong = QStringLiteral("another workstation");
            } else {
                // Any other table, or a row removed from a table of the day, is reported.
                wrong = QStringLiteral("not a change of the day");
            }
            if (!wrong.isEmpty())
                unexpected << QStringLiteral("%1 %2: %3").arg(row.sign).arg(row.table, wrong);
        }
        // On failure the wrong rows are printed before the whole difference.
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n')) + QStringLiteral("\n") + all));
        // Exact counts per sign and table, so a change that is missing fails as well as one too
        // many.
        const QMap<QString, int> expected{{"+COMPONEN", 1}, {"+SINONIMO", 2}, {"+INCOMPAT", 1}, {"+ITENSASS", 1},
                                          {"+ENSAIOS", int(qcTestsLeft.size())}, {"-ESTACOES", 1}, {"+ESTACOES", 1}};
        QVERIFY2(seen == expected, qPrintable(all));
        QCOMPARE(qcRows, int(qcTestsLeft.size()));
        // The workstation goes from not in use to in use, and its activity text must have the
        // date-and-time form of the regular expression.
        QCOMPARE(workstationBefore.value(QStringLiteral("EMUSO")), QStringLiteral("N"));
        QCOMPARE(workstationAfter.value(QStringLiteral("EMUSO")), QStringLiteral("S"));
        const QString activity = workstationAfter.value(QStringLiteral("ATCAIXA"));
        QVERIFY2(QRegularExpression(QStringLiteral("^Ultima atividade: \\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                     .match(activity)
                     .hasMatch(),
                 qPrintable(activity));
        // With the two columns the login sets removed, the row before and after must match, so the
        // login changed nothing else in it.
        for (const QString &column : {QStringLiteral("EMUSO"), QStringLiteral("ATCAIXA")}) {
            workstationBefore.remove(column);
            workstationAfter.remove(column);
        }
        QCOMPARE(workstationAfter, workstationBefore);

        // The manual: one page more, and the geometry file aside, nothing else.
        const QString manualChanges = test::dumpDifferences(manualBefore, test::dumpTables(manual));
        // The manual must differ by exactly one added TUTORIAL row: page 2 of the items' subject,
        // with the typed text.
        const QList<DumpRow> pages = parseDifferences(manualChanges);
        QVERIFY2(pages.size() == 1 && pages.first().sign == QLatin1Char('+') && pages.first().table == QLatin1String("TUTORIAL"),
                 qPrintable(manualChanges));
        QCOMPARE(pages.first().fields.value(QStringLiteral("ASSUNTO")), kItemsSubject);
        QCOMPARE(pages.first().fields.value(QStringLiteral("PAGINA")), QStringLiteral("2"));
        QCOMPARE(pages.first().fields.value(QStringLiteral("TEXTO")), kNewManualPage);
    }

private Q_SLOTS:
    void init() { env.init(); }
    void cleanup()
    {
        // The window is destroyed first, then the environment is cleaned up.
        w.reset();
        env.cleanup();
    }

    void aWorkingDay()
    {
        const QString manual = manualPath();
        test::WindowOptions options;
        // Inserted before the day: the DCB name, the supplier and the two purchases the steps
        // expect to find.
        options.statements = kBeforeTheDay;
        options.server = test::serverAddress();
        options.realLogin = true;
        // Creates the manual database and dumps both databases before the window opens, so the
        // final checks compare against the state before the day.
        options.prepare = [&](fb::Attachment &central) {
            createManualDatabase(test::client(), manual, DemoData::Demo);
            fb::ConnectParams p;
            p.database = manual;
            auto att = fb::Attachment::attach(test::client(), p);
            manualBefore = test::dumpTables(*att);
            centralBefore = test::dumpTables(central);
        };
        w = std::make_unique<test::Window>(options);
        // The QC program beside the program, as installed; it writes to the day's database.
        qputenv("CADV_QC_DATABASE", w->db.path().toUtf8());
        struct Step {
            const char *name;
            std::function<void()> run;
        };
        const Step steps[] = {
            {"log in", [this] { logIn(); }},
            {"insert a vehicle", [this] { insertVehicle(); }},
            {"read the synonyms' page (Ajuda)",
             [this] {
                 readThePageOf("botsinonimos", QStringLiteral("SINÔNIMOS"),
                               {QStringLiteral("Enter grava o sinônimo"),
                                QStringLiteral("seta para baixo na última linha abre uma linha nova"),
                                QStringLiteral("\"Fechar\" (Alt+F) grava o que foi digitado e fecha o painel")});
             }},
            {"add two synonyms", [this] { addSynonyms(); }},
            {"find it by a synonym", [this] { searchBySynonym(); }},
            {"add an incompatibility", [this] { addIncompatibility(); }},
            {"add an item, F1 and a manual page", [this] { addItemAndAManualPage(); }},
            {"write the technical sheet", [this] { writeTechnicalSheet(); }},
            {"add and delete QC tests", [this] { addAndDeleteQcTests(); }},
            {"show the last purchases", [this] { showLastPurchases(); }},
            {"choose a DCB code", [this] { chooseDcbCode(); }},
            {"read the table's page (Ajuda)",
             [this] {
                 readThePageOf("botgradecomp", QStringLiteral("TABELA"),
                               {QStringLiteral("(Alt+T)"), QStringLiteral("Use as setas"),
                                QStringLiteral("\"Fechar Tabela de Componentes\" (Alt+F) volta ao cadastro")});
             }},
            {"step through the table", [this] { stepThroughTheTable(); }},
            {"close", [this] { closeTheWindow(); }},
        };
        // The steps depend on one another's focus, current record and stored rows; a failed
        // QVERIFY only leaves its own step, so the day is stopped here and the step named.
        for (const Step &step : steps) {
            step.run();
            if (QTest::currentTestFailed()) {
                qWarning("The day stopped at the step \"%s\".", step.name);
                return;
            }
        }
        qunsetenv("CADV_QC_DATABASE");

        // The window's attachment is detached; two new attachments then read the central and
        // manual databases.
        w->db.detach();
        fb::ConnectParams central;
        central.database = w->db.path();
        auto check = fb::Attachment::attach(test::client(), central);
        fb::ConnectParams manualParams;
        manualParams.database = manual;
        auto manualCheck = fb::Attachment::attach(test::client(), manualParams);
        // In the suite's folder: the manual and its window's place; no login
        // file (another program's to write) and no error report.
        QCOMPARE(QDir(env.suite.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"TUTORIAL.BD", "Tutorial.ini"}));
        checkTheRows(*check, *manualCheck);
        // The comparison of whole dumps runs only when every row check passed.
        if (QTest::currentTestFailed())
            return;
        checkNothingElseChanged(*check, *manualCheck);
    }
};

int main(int argc, char **argv)
{
    // The application object is built before the test object, and qExec runs the slots init,
    // aWorkingDay and cleanup.
    CadApplication app(argc, argv);
    WorkingDayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_working_day.moc"
