/*
 * A read-only ListPanel that the user picks a component from. listSpec() lays out the grid, a pair
 * of Enter and Esc buttons at the bottom right, and a key hint. openAt() can reload the dataset,
 * then moves to the nearest name, disables the owner and opens. The buttons read the current row,
 * close, and emit chosen() or abandoned().
 */
#include "gui/kit/PickList.h"

#include "core/data/CachedDataset.h"
#include "gui/base/ErrorReport.h"
#include "gui/controls/DBGrid.h"

#include <QHeaderView>
#include <QPushButton>

namespace cadv {

namespace {

kit::ListPanelSpec listSpec(const kit::PickListSpec &s)
{
    const int w = s.geometry.width();
    const int h = s.geometry.height();
    const QRect grid = s.gridGeometry;
    // The hint sits 6 pixels below the grid's last row.
    const int hintTop = grid.bottom() + 6;
    return {
        .name = s.name,
        .title = "Opções mais próximas",
        .geometry = s.geometry,
        .gridName = s.gridName,
        .gridGeometry = grid,
        .columns = s.columns,
        .editable = false,
        .wholeRows = true,
        .buttons = {{s.enterName, "Enter", {w - 118, h - 30, 52, 22}, Qt::black, true, 11},
                    {s.escName, "Esc", {w - 62, h - 30, 52, 22}, Qt::black, true, 11}},
        .defaultButton = s.enterName,
        .cancelButton = s.escName,
        .texts = {{"", "Tecle  ENTER  para confirmar ou   ESC   para cancelar.", {grid.left(), hintTop, w - 130, 20}}},
        .lock = {.mainButtons = false},
    };
}

} // namespace

PickList::PickList(const kit::PickListSpec &decl, CachedDataset *components, QWidget *owner, QWidget *parent)
    : ListPanel(listSpec(decl), components, nullptr, parent), m_owner(owner), m_select(decl.select)
{
    QFont title = grid()->horizontalHeader()->font();
    title.setBold(true);
    grid()->horizontalHeader()->setFont(title);
    connect(enterButton(), &QPushButton::clicked, this, guard([this] {
        // Code and name are read before close(), which closes the dataset when a select is set;
        // after that both would be empty.
        const QString code = chosenCode();
        const QString name = chosenName();
        close();
        Q_EMIT chosen(code, name);
    }));
    connect(escButton(), &QPushButton::clicked, this, guard([this] {
        close();
        Q_EMIT abandoned();
    }));
}

void PickList::openAt(const QString &name)
{
    CachedDataset *list = dataset();
    if (m_select) {
        // With a select, the dataset is reloaded at each opening, and close() closes it again.
        list->close();
        list->setSql(QString::fromLatin1(m_select));
        list->open();
    }
    list->findNearest(name);
    if (m_owner)
        m_owner->setEnabled(false);
    open();
}

QString PickList::chosenCode() const
{
    // Gives an empty string when the dataset is closed or has no rows.
    return dataset()->isOpen() && !dataset()->isEmpty() ? dataset()->text(QStringLiteral("CODIGO")) : QString();
}

QString PickList::chosenName() const
{
    return dataset()->isOpen() && !dataset()->isEmpty() ? dataset()->text(QStringLiteral("COMPONENTE")) : QString();
}

void PickList::close()
{
    ListPanel::close();
    // The owner is enabled again only after the panel itself is closed.
    if (m_owner)
        m_owner->setEnabled(true);
    if (m_select)
        dataset()->close();
}

} // namespace cadv
