/*
 * Builds a read-only list panel whose grid shows one dataset row per line with eighteen fixed
 * columns, a custom row indicator and a single close button. The static kSpec describes the panel,
 * its grid, the columns, the button and which parts of the host are locked while it is open, and
 * ListPanel builds the widgets from it. The constructor then takes the grid and button that
 * ListPanel created and adjusts them. The indicator repaints whenever the grid's current row
 * changes, and the button closes the panel.
 */
#include "gui/registry/pnlTabelaComp.h"

#include "gui/controls/DBGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QPushButton>

namespace cadv {

namespace {

// The grid's row indicator: a narrow column that marks the current row with
// a small black triangle and shows no row numbers.
class RowIndicator : public QHeaderView {
public:
    // The header needs the grid itself as well as its parent widget, because paintSection asks the
    // grid for its current index on every paint.
    explicit RowIndicator(QTableView *grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        // Copies the row height from the header being replaced, so rows keep the same height once
        // this header takes its place.
        setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    }

    // The width is always the fixed 12 pixels, whatever the content, while the height comes from
    // the base header.
    QSize sizeHint() const override { return {Width, QHeaderView::sizeHint().height()}; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // Sections with an invalid rectangle are skipped, so nothing is drawn for them.
        if (!rect.isValid())
            return;
        QStyleOption frame;
        frame.initFrom(this);
        frame.rect = rect;
        // The painter is shared by every section, so its state is saved here and restored at the
        // end. Without that, the black pen and brush would carry over to the sections painted
        // after this one.
        painter->save();
        painter->fillRect(rect, palette().button());
        // The base paintSection is never called, so each section gets only a button bevel and no
        // row number text.
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &frame, painter, this);
        const QModelIndex current = m_grid->currentIndex();
        // Only the section whose index equals the grid's current row gets the marker, and no
        // section gets it when there is no current index.
        if (current.isValid() && current.row() == logicalIndex) {
            const int h = 8;
            // The tip sits 2 pixels right of the section's centre. The two base corners are 4
            // pixels to its left and 4 pixels above and below, which gives a right-pointing
            // triangle 4 pixels wide and 8 pixels tall.
            const QPoint tip(rect.center().x() + 2, rect.center().y());
            const QPolygon marker({tip - QPoint(h / 2, h / 2), tip, tip - QPoint(h / 2, -h / 2)});
            // Antialiasing is turned off so that the small triangle is drawn with hard pixel
            // edges.
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(Qt::black);
            painter->setBrush(Qt::black);
            painter->drawPolygon(marker);
        }
        painter->restore();
    }

private:
    static constexpr int Width = 12;
    QTableView *m_grid;
};

// The first column gives only a field name, and every other column has width 64, some with a
// number display format. The grid is not editable, selects whole rows and alternates row colours.
// The one button is found later by its name "BitBtn13", and the lock flags say what the host holds
// while the panel is open.
const kit::ListPanelSpec kSpec{
    .name = "pnlTabelaComp",
    .title = "Tabela de Veículos",
    .geometry = {5, 79, 769, 483},
    .gridName = "GradeComponentes",
    .gridGeometry = {9, 35, 753, 414},
    .columns = {{"COMPONENTE"},
                {"CODIGO", "Código", 64},
                {"CUSTOUNITR", "", 64, "#,##0.0000"},
                {"MULTIPLICADOR", "", 64, "#,##0.0000"},
                {"UNID", "", 64},
                {"DIVISORUNID", "", 64, "#,###,##0"},
                {"PRECOR", "", 64, "#,##0.000"},
                {"FORNECEDOR", "", 64},
                {"LOTE", "", 64},
                {"VALIDADE", "", 64},
                {"USOCONTINUO", "", 64},
                {"FATORCORRECAO", "", 64, "#,##0.0000"},
                {"DENSIDADE", "", 64, "#,##0.0000"},
                {"USAEXCIPIENTE", "", 64},
                {"LISTA", "", 64},
                {"DCB", "", 64},
                {"DOSAGEMMIN", "", 64, "#,##0.0000"},
                {"DOSAGEMMAX", "", 64, "#,##0.0000"}},
    .editable = false,
    .wholeRows = true,
    .alternatingRows = true,
    .buttons = {{"BitBtn13", "&Fechar Tabela de Componentes", {9, 451, 750, 25}, kit::kMaroon, true}},
    .opener = "botgradecomp",
    .lock = {.mainButtons = true, .recordFields = true, .navigator = true, .focusDescriptionOnClose = true},
};

} // namespace

// The grid and button pointers are read from ListPanel after the base constructor has built the
// widgets from kSpec, which is why they can be set in the initialiser list.
pnlTabelaComp::pnlTabelaComp(CachedDataset *vehicles, PanelHost *host, QWidget *parent)
    : ListPanel(kSpec, vehicles, host, parent), GradeComponentes(grid()), BitBtn13(button("BitBtn13"))
{
    // Browsing only: no key and no click starts an edit here.
    GradeComponentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Deleting still works on this grid even though editing is switched off, and it asks for
    // confirmation first.
    GradeComponentes->setConfirmDelete(true);
    GradeComponentes->setTabKeyNavigation(true);
    // Lets the user resize the columns by dragging, starting from the widths in kSpec.
    GradeComponentes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // QTableView takes ownership of a header passed to setVerticalHeader, so the raw new needs no
    // matching delete here.
    auto *indicator = new RowIndicator(GradeComponentes);
    GradeComponentes->setVerticalHeader(indicator);
    indicator->setVisible(true);
    // The marker depends on the current row but Qt does not repaint the header on its own when
    // that row changes. This update makes the triangle follow the current row at once. The
    // connection is tied to the selection model the grid has at this point.
    connect(GradeComponentes->selectionModel(), &QItemSelectionModel::currentRowChanged, indicator,
            [indicator] { indicator->viewport()->update(); });
    // The click goes straight to ListPanel::close, so closing from the button runs the same steps
    // as any other close.
    connect(BitBtn13, &QPushButton::clicked, this, &ListPanel::close);
}

} // namespace cadv
