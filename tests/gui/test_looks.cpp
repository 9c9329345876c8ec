// How the panels look where it can be measured: the title bars where each
// panel declares them, the fonts they are written in, every label showing
// its whole text, and the table view's row indicator.

#include "gui/controls/DBGrid.h"
#include "gui/kit/PanelKit.h"
#include "gui/kit/PickList.h"
#include "gui/lists/PainelEspecificacoes.h"
#include "gui/lists/PainelFichaTecnica.h"
#include "gui/lists/PainelIncompat.h"
#include "gui/lists/PainelItens.h"
#include "gui/lists/PainelSinonimos.h"
#include "gui/lists/Panel9.h"
#include "gui/lists/SearchHitList.h"
#include "gui/lists/pnl_UltimaCompra.h"
#include "gui/login/PainelLogin.h"
#include "gui/registry/PainelDCB.h"
#include "gui/registry/pnlTabelaComp.h"
#include "tests/support/WindowFixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <functional>

using namespace cadv;
using namespace cadv::test;

namespace {

// Opens a screen the way the user does and answers the panel it shows.
using Opener = std::function<QWidget *(Window &)>;

// w is unused. It is taken so click() matches the other openers' first parameter. It returns the
// panel passed in, for the caller to check that it became visible.
QWidget *click(Window &w, QPushButton *button, QWidget *panel)
{
    Q_UNUSED(w);
    QTest::mouseClick(button, Qt::LeftButton);
    return panel;
}

// Opens Panel9 with BotPesqcomp, types into its name field and presses Return to search. The list
// passed in is the panel expected to show the hits.
QWidget *search(Window &w, const char *typed, QWidget *list)
{
    QTest::mouseClick(w.panel()->BotPesqcomp, Qt::LeftButton);
    QLineEdit *text = w.form->Panel9_->NomeComponente;
    // Selecting first makes the typed text replace whatever the field already held.
    text->selectAll();
    QTest::keyClicks(text, QString::fromLatin1(typed));
    QTest::keyClick(text, Qt::Key_Return);
    return list;
}

// Types a name that is no component's into the list's new row: the
// nearest-options list opens at it.
QWidget *typeUnknownName(Window &w, QPushButton *opener, const char *gridName, QWidget *pickList)
{
    QTest::mouseClick(opener, Qt::LeftButton);
    // The grid is found by object name among the components panel's children.
    auto *grid = w.panel()->findChild<DBGrid *>(QString::fromLatin1(gridName));
    grid->setFocus();
    // The current index is moved to column 0 of the dataset's current row. edit() then opens the
    // editor there, and because it takes focus, focusWidget() returns it.
    grid->setCurrentIndex(grid->model()->index(grid->dataset()->currentIndex(), 0));
    grid->edit(grid->currentIndex());
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("acid"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Gives the event loop time to open the pick list after Return, before the caller looks at it.
    QTest::qWait(20);
    return pickList;
}

QWidget *openDcb(Window &w)
{
    // A double-click on the description label is what opens PainelDCB.
    QTest::mouseDClick(w.panel()->descriptionLabel, Qt::LeftButton);
    return w.form->PainelDCB_;
}

// The first label of `panel` that does not show its whole text, or that
// reaches out of the panel or over another control; empty when none.
QString cutLabel(QWidget *panel)
{
    // Checks every child label, however deep. Hidden labels and labels with no text are skipped.
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QString name = label->objectName() + QStringLiteral(" \"") + label->text() + QStringLiteral("\"");
        bool whole;
        // A wrapping label fits when the height it needs at its width is no more than its height.
        // Other labels fit when the one-line text size fits the contentsRect, which leaves out the
        // margins. For example, text 120 px wide in a contentsRect 100 px wide is cut.
        if (label->wordWrap()) {
            whole = label->heightForWidth(label->width()) <= label->height();
        } else {
            const QSize text = label->fontMetrics().size(0, label->text());
            whole = text.width() <= label->contentsRect().width() && text.height() <= label->contentsRect().height();
        }
        if (!whole)
            return name + QStringLiteral(" is cut");
        // The label's rectangle is mapped into panel coordinates and must lie wholly inside the
        // panel.
        const QRect inPanel(label->mapTo(panel, QPoint(0, 0)), label->size());
        if (!panel->rect().contains(inPanel))
            return name + QStringLiteral(" reaches out of its panel");
        // Only direct siblings are compared, all in the same parent's coordinates. Unnamed
        // widgets, hidden ones and labels without text do not count as overlaps.
        for (QWidget *sibling : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            auto *other = qobject_cast<QLabel *>(sibling);
            if (sibling == label || !sibling->isVisible() || sibling->objectName().isEmpty()
                || (other && other->text().isEmpty()))
                continue;
            if (sibling->geometry().intersects(label->geometry()))
                return name + QStringLiteral(" lies over ") + sibling->objectName();
        }
    }
    // An empty string means every visible label passed all three checks.
    return {};
}

// Dark pixels of one row of the grid's row indicator.
int markerPixels(QHeaderView *indicator, int row)
{
    // The header's viewport is grabbed and only the given row's section is scanned.
    const QImage image = indicator->viewport()->grab().toImage();
    const QRect section(0, indicator->sectionViewportPosition(row), indicator->width(), indicator->sectionSize(row));
    int dark = 0;
    // Skips a one-pixel edge on every side of the section, so the section's border lines are not
    // counted. Pixels with lightness under 60, out of 255, count as dark.
    for (int y = section.top() + 1; y < section.bottom(); ++y) {
        for (int x = 1; x < section.width() - 1; ++x) {
            if (image.pixelColor(x, y).lightness() < 60)
                ++dark;
        }
    }
    return dark;
}

} // namespace

class LooksTest : public QObject {
    Q_OBJECT
    PanelTestEnvironment env;

private Q_SLOTS:
    // Runs once before every test, so each window built later uses the fonts it installs.
    void initTestCase() { kit::installFontStandIns(); }
    void init() { env.init(); }
    void cleanup() { env.cleanup(); }

    // Each row opens one panel in a fresh Window and checks the title bar's geometry inside the
    // panel, its bold font and its navy and white colours. The font family is compared only where
    // the row names one.
    void titleBarsSitWhereTheirPanelsDeclareThem()
    {
        struct Row {
            const char *panel;
            Opener open;
            QRect title;
            const char *family; // null: the window's own
        };
        const std::vector<Row> rows = {
            {"pnlTabelaComp", [](Window &w) { return click(w, w.panel()->botgradecomp, w.form->pnlTabelaComp_); },
             {0, 0, 769, 26}, nullptr},
            {"PainelFichaTecnica",
             [](Window &w) { return click(w, w.panel()->BotFichaTec, w.form->PainelFichaTecnica_); }, {0, 0, 685, 30},
             nullptr},
            {"PainelEspecificacoes",
             [](Window &w) { return click(w, w.panel()->BitBtn6, w.form->PainelEspecificacoes_); }, {5, 4, 736, 31},
             nullptr},
            {"pnl_UltimaCompra",
             [](Window &w) { return click(w, w.panel()->BitBtnUltimaCompra, w.form->pnl_UltimaCompra_); },
             {2, 3, 522, 26}, nullptr},
            {"PainelDCB", openDcb, {0, 0, 760, 26}, "Liberation Sans"},
        };
        for (const Row &row : rows) {
            Window w;
            QVERIFY(w.ready());
            // qobject_cast gives null for a panel that is not a SubPanel, and the next check then
            // fails with the panel's name.
            auto *panel = qobject_cast<SubPanel *>(row.open(w));
            QVERIFY2(panel && panel->isVisible(), row.panel);
            QLabel *title = panel->titleBar();
            QCOMPARE(title->geometry(), row.title);
            // The title must also be visible and end within the panel's height.
            QVERIFY2(title->isVisible() && title->y() + title->height() <= panel->height(), row.panel);
            // QFontInfo describes the font actually resolved, so bold and family are those drawn,
            // not just those requested.
            const QFontInfo font(title->font());
            QVERIFY2(font.bold(), row.panel);
            if (row.family)
                QCOMPARE(font.family(), QString::fromLatin1(row.family));
            QCOMPARE(title->palette().color(QPalette::Window), kit::kNavy);
            QCOMPARE(title->palette().color(QPalette::WindowText), QColor(Qt::white));
        }
    }

    void everyLabelShowsItsWholeText()
    {
        struct Row {
            const char *screen;
            Opener open;
            // Default options, except for PainelLogin, which opens with realLogin.
            WindowOptions options = {};
        };
        const std::vector<Row> rows = {
            {"PainelLogin", [](Window &w) { return static_cast<QWidget *>(w.form->PainelLogin_); },
             {.realLogin = true}},
            {"PainelComponentes", [](Window &w) { return static_cast<QWidget *>(w.panel()); }},
            {"Panel9", [](Window &w) { return click(w, w.panel()->BotPesqcomp, w.form->Panel9_); }},
            {"PainelPesqComp", [](Window &w) { return search(w, "creme", w.form->PainelPesqComp_); }},
            {"PainelPesqSino", [](Window &w) { return search(w, "hidrogel", w.form->PainelPesqSino_); }},
            {"PainelSinonimos", [](Window &w) { return click(w, w.panel()->botsinonimos, w.form->PainelSinonimos_); }},
            {"PainelIncompat", [](Window &w) { return click(w, w.panel()->BotIncompat, w.form->PainelIncompat_); }},
            {"PainelOpCompIncom",
             [](Window &w) {
                 return typeUnknownName(w, w.panel()->BotIncompat, "GradeIncompat", w.form->PainelOpCompIncom_);
             }},
            {"PainelItens", [](Window &w) { return click(w, w.panel()->BotItens, w.form->PainelItens_); }},
            {"PainelOpCompItens",
             [](Window &w) { return typeUnknownName(w, w.panel()->BotItens, "GradeItens", w.form->PainelOpCompItens_); }},
            {"pnlTabelaComp", [](Window &w) { return click(w, w.panel()->botgradecomp, w.form->pnlTabelaComp_); }},
            {"PainelDCB", openDcb},
            {"PainelFichaTecnica",
             [](Window &w) { return click(w, w.panel()->BotFichaTec, w.form->PainelFichaTecnica_); }},
            // A vehicle with purchases: the supplier and the telephone filled in.
            {"pnl_UltimaCompra",
             [](Window &w) {
                 w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000001"));
                 return click(w, w.panel()->BitBtnUltimaCompra, w.form->pnl_UltimaCompra_);
             }},
            // The longest warning the QC list shows: the server cannot be reached.
            {"PainelEspecificacoes", [](Window &w) {
                 PainelEspecificacoes *panel = w.form->PainelEspecificacoes_;
                 QTest::mouseClick(w.panel()->BitBtn6, Qt::LeftButton);
                 // The connection is closed and pointed at a database that cannot be reached.
                 // poll() is then called directly so the warning is already shown when cutLabel()
                 // measures it.
                 w.dm.sqlcon1.close();
                 w.dm.sqlcon1.setDatabase(QStringLiteral("127.0.0.1/3059:/nenhum/banco.fdb"));
                 panel->poll();
                 return static_cast<QWidget *>(panel);
             }},
        };
        for (const Row &row : rows) {
            Window w(row.options);
            // Every window must become active first. ready() is checked only when realLogin is
            // off.
            QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
            if (!row.options.realLogin)
                QVERIFY(w.ready());
            // Each screen opens in its own Window, so one screen's state cannot carry into the
            // next row.
            QWidget *panel = row.open(w);
            QVERIFY2(panel && panel->isVisible(), row.screen);
            const QString cut = cutLabel(panel);
            QVERIFY2(cut.isEmpty(), qPrintable(QString::fromLatin1(row.screen) + QStringLiteral(": ") + cut));
        }
    }

    // The grid's top follows the warning's bottom while its bottom stays fixed. Restoring the
    // database path and polling again clears the warning and gives the grid back its first
    // geometry.
    void aWarningOfTwoLinesPushesTheQcListDownAndGivesTheRoomBack()
    {
        Window w;
        QVERIFY(w.ready());
        PainelEspecificacoes *panel = w.form->PainelEspecificacoes_;
        QTest::mouseClick(w.panel()->BitBtn6, Qt::LeftButton);
        const QRect listed = panel->DBGrid2->geometry();
        QCOMPARE(listed, QRect(16, 88, 713, 345));
        w.dm.sqlcon1.close();
        w.dm.sqlcon1.setDatabase(QStringLiteral("127.0.0.1/3059:/nenhum/banco.fdb"));
        panel->poll();
        // With an unreachable database, the warning wraps to more than one line, so it grows past
        // 15 px.
        QVERIFY(panel->pollWarning->wordWrap());
        QVERIFY(panel->pollWarning->height() > 15);
        // QRect::bottom() is top plus height minus one, so adding one gives the first pixel row
        // under the warning.
        QCOMPARE(panel->DBGrid2->y(), panel->pollWarning->geometry().bottom() + 1);
        QCOMPARE(panel->DBGrid2->geometry().bottom(), listed.bottom());
        // Restoring the test database's path lets the next poll() succeed and clear the warning.
        w.dm.sqlcon1.setDatabase(w.db.path());
        panel->poll();
        QVERIFY(panel->pollWarning->text().isEmpty());
        QCOMPARE(panel->DBGrid2->geometry(), listed);
    }

    void theRowIndicatorMarksTheCurrentRowAndNumbersNone()
    {
        Window w;
        QVERIFY(w.ready());
        QTest::mouseClick(w.panel()->botgradecomp, Qt::LeftButton);
        DBGrid *grid = w.form->pnlTabelaComp_->GradeComponentes;
        QHeaderView *indicator = grid->verticalHeader();
        QVERIFY(indicator->isVisible());
        // The indicator stays narrow, at most 16 px, which leaves no room for row numbers.
        QVERIFY2(indicator->width() <= 16, qPrintable(QString::number(indicator->width())));

        grid->setFocus();
        // Ctrl+Home goes to the first row and Down to row 1. QTRY_COMPARE waits until the grid has
        // moved.
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Down);
        QTRY_COMPARE(grid->currentIndex().row(), 1);
        // Of the first four rows, only the current one may have dark pixels, at least 8 of them.
        // Any dark pixel on another row, such as a drawn number, fails.
        for (int row = 0; row < 4; ++row) {
            const int dark = markerPixels(indicator, row);
            if (row == 1)
                QVERIFY2(dark >= 8, qPrintable(QString::number(dark)));
            else
                QVERIFY2(dark == 0, qPrintable(QStringLiteral("row %1: %2 dark pixels").arg(row).arg(dark)));
        }
        QTest::keyClick(grid, Qt::Key_Down);
        QTRY_COMPARE(grid->currentIndex().row(), 2);
        // QTRY_VERIFY retries until the repaint shows the marker on row 2. By then, row 1 must be
        // clear.
        QTRY_VERIFY(markerPixels(indicator, 2) >= 8);
        QCOMPARE(markerPixels(indicator, 1), 0);
    }
};

QTEST_MAIN(LooksTest)
#include "test_looks.moc"
