#pragma once

#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace cadv {

// Colours of one grid cell; an invalid colour leaves the grid's own.
struct CellColors {
    QColor background;
    QColor text;
};

// Paints the cells of a DBGrid: first the grid's painting rule, if any,
// then the colour rule, then the cell as usual in the colours chosen.
class DBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Paints the cell itself when it sets `handled`.
    using CellPainter =
        std::function<void(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, bool &handled)>;
    // `option.state` tells whether the cell is selected; `option.palette`
    // holds the grid's colours.
    using CellColorRule = std::function<CellColors(const QModelIndex &index, const QStyleOptionViewItem &option)>;

    explicit DBGridDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

    void setCellPainter(CellPainter painter) { m_painter = std::move(painter); }
    void setCellColorRule(CellColorRule rule) { m_colors = std::move(rule); }
    // The column is edited by choosing one of `choices` from a drop-down.
    void setColumnChoices(int column, QStringList choices) { m_choices.insert(column, std::move(choices)); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The row an editor of this delegate was opened on (-1: none): its
    // closing may come round after the grid has moved to another row.
    static int editedRow(const QWidget *editor);
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    CellPainter m_painter;
    CellColorRule m_colors;
    QHash<int, QStringList> m_choices;
};

} // namespace cadv
