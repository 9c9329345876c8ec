#include "gui/controls/DBGridDelegate.h"

#include <QApplication>
#include <QPainter>

namespace cadv {

void DBGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_painter) {
        bool handled = false;
        m_painter(painter, option, index, handled);
        if (handled)
            return;
    }
    if (!m_colors) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const CellColors colors = m_colors(index, opt);
    const bool selected = opt.state & QStyle::State_Selected;
    if (colors.background.isValid()) {
        opt.backgroundBrush = colors.background;
        // The style would paint its selection highlight over the colour
        // chosen for the selected row.
        if (selected)
            opt.state &= ~QStyle::State_Selected;
    }
    if (colors.text.isValid()) {
        opt.palette.setColor(QPalette::Text, colors.text);
        opt.palette.setColor(QPalette::HighlightedText, colors.text);
    }
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

} // namespace cadv
