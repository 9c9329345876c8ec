/*
 * Draws and edits grid cells through three optional hooks that the delegate holds: a painter
 * callback that may draw a cell itself, a colour rule that tints a cell before the style draws it,
 * and per-column choice lists that give a column a drop-down editor. Painting tries the painter
 * first, then the colour rule, then the base delegate. Each editor the delegate creates is tagged
 * with the row it opened on, and editedRow reads that tag back.
 */
#include "gui/controls/DBGridDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>

namespace cadv {

namespace {
// Name of the dynamic property that createEditor writes and editedRow reads, so both must use this
// same constant.
const char *const kEditedRow = "cadvEditedRow";
} // namespace

void DBGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_painter) {
        bool handled = false;
        // The callback sets handled to true when it has drawn the cell; otherwise painting falls
        // through to the colour rule or the default.
        m_painter(painter, option, index, handled);
        if (handled)
            return;
    }
    if (!m_colors) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    // The colour rule sees the option already filled from the model's data, as the style would
    // draw it.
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
        // HighlightedText is set as well, so the chosen text colour still holds on a selected row.
        opt.palette.setColor(QPalette::HighlightedText, colors.text);
    }
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QWidget *DBGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QWidget *editor = nullptr;
    // Columns registered through setColumnChoices get a combo box filled with their list; any
    // other column gets whatever editor the base delegate picks.
    const auto it = m_choices.constFind(index.column());
    if (it == m_choices.constEnd()) {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    } else {
        auto *box = new QComboBox(parent);
        box->addItems(*it);
        editor = box;
    }
    // The base may return null for a cell it cannot edit, so the row tag is set only on a real
    // editor.
    if (editor)
        editor->setProperty(kEditedRow, index.row());
    return editor;
}

int DBGridDelegate::editedRow(const QWidget *editor)
{
    const QVariant row = editor ? editor->property(kEditedRow) : QVariant();
    // A null editor, or one made elsewhere without the property, yields -1.
    return row.isValid() ? row.toInt() : -1;
}

void DBGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor); box && m_choices.contains(index.column())) {
        // findText gives -1 when the stored value is not in the list, which leaves the combo with
        // no current item.
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DBGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor); box && m_choices.contains(index.column())) {
        // With no current item the model keeps its value rather than receiving an empty text.
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace cadv
