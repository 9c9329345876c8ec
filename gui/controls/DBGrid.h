#pragma once

#include "gui/controls/DBGridDelegate.h"
#include "core/data/DatasetModel.h"

#include <QPointer>
#include <QTimer>
#include <QTableView>
#include <vector>

namespace cadv {

class CachedDataset;

// A grid over a cached dataset whose selected row and the dataset's current
// row follow each other both ways. Cells are edited through the model, so a
// refused value is told to the user and stays in the cell for correction.
// Ctrl+Delete deletes the current row after "Excluir o registro?"; in an
// editable grid Insert starts a new row, Down on the last row adds one and
// Esc drops the row's changes.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    // With no columns, every column of the dataset.
    void setDataset(CachedDataset *dataset, std::vector<DisplayColumn> columns = {},
                    DatasetModel::Access access = DatasetModel::Access::ReadWrite);
    CachedDataset *dataset() const { return m_dataset; }
    DatasetModel *datasetModel() const { return m_model; }

    void setCellPainter(DBGridDelegate::CellPainter painter) { m_delegate->setCellPainter(std::move(painter)); }
    void setCellColorRule(DBGridDelegate::CellColorRule rule) { m_delegate->setCellColorRule(std::move(rule)); }
    void setColumnChoices(int column, QStringList choices) { m_delegate->setColumnChoices(column, std::move(choices)); }
    // The suite's alternating rows: even records on the tooltip colours, the
    // selected even record pale yellow (255, 255, 151) with the tooltip text
    // colour; odd records in the grid's own colours.
    static CellColors evenRowsInTooltipColours(const QModelIndex &index, const QStyleOptionViewItem &option);

    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }
    bool confirmDelete() const { return m_confirmDelete; }

    // A cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Writes the text of an open cell editor into the row and closes it, as
    // leaving the cell would. False when the value was refused (told, and
    // left in its cell for correction).
    bool submitEditor();

    // Sizes each column for the characters its field holds.
    void sizeColumnsToFields();

    // Whether `editor` is still one of this grid's cell editors. The close
    // that Enter queues in the delegate may come round after the editor was
    // closed another way (a key typed ahead) and deleted: such a pointer is
    // only compared, never used.
    bool ownsEditor(const QWidget *editor) const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void followDataset();
    void closeEditorQuietly();
    void viewRowChanged(const QModelIndex &current);
    void moveDatasetToView();
    // Nothing in the current row's grid columns.
    bool rowIsBlank() const;

    QPointer<CachedDataset> m_dataset;
    DatasetModel *m_model = nullptr;
    DBGridDelegate *m_delegate;
    QList<QMetaObject::Connection> m_connections;
    bool m_confirmDelete = true;
    bool m_following = false;      // the view is being set to the dataset's row
    bool m_movePosted = false;
    int m_pendingRow = -1;
    // A key held down: the dataset follows the view once it stops.
    bool m_repeating = false;
    QTimer *m_settle = nullptr;
    int m_column = 0;              // the view's column, kept across model resets
    bool m_committing = false;
    QWidget *m_refusedEditor = nullptr;
    QPointer<QWidget> m_heldEditor; // kept open over a refused value
    int m_heldRow = -1;
};

} // namespace cadv
