#include "gui/controls/DBGrid.h"

#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "core/data/CachedDataset.h"
#include "core/data/FieldInput.h"
#include "gui/controls/DBNavigator.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace cadv {

DBGrid::DBGrid(QWidget *parent)
    : QTableView(parent), m_delegate(new DBGridDelegate(this)), m_settle(new QTimer(this))
{
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Longer than the keyboard's repeat interval.
    m_settle->setSingleShot(true);
    m_settle->setInterval(150);
    connect(m_settle, &QTimer::timeout, this, &DBGrid::moveDatasetToView);
}

void DBGrid::setDataset(CachedDataset *dataset, std::vector<DisplayColumn> columns, DatasetModel::Access access)
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    DatasetModel *oldModel = m_model;
    QItemSelectionModel *oldSelection = selectionModel();
    m_dataset = dataset;
    m_model = dataset ? new DatasetModel(dataset, std::move(columns), access, this) : nullptr;
    setModel(m_model);
    delete oldSelection;
    delete oldModel;
    if (!m_model)
        return;
    m_connections << connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DBGrid::viewRowChanged);
    m_connections << connect(selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                             [this](const QModelIndex &current) {
                                 if (current.isValid())
                                     m_column = current.column();
                             });
    // After the model's own handlers, which are connected first.
    m_connections << connect(dataset, &CachedDataset::currentChanged, this, &DBGrid::followDataset);
    m_connections << connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::followDataset);
    if (dataset->isOpen())
        sizeColumnsToFields();
    followDataset();
}

void DBGrid::sizeColumnsToFields()
{
    if (!m_model)
        return;
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int chars = m_model->widthInChars(c);
        if (chars > 0)
            setColumnWidth(c, std::max(digit * chars + 8, horizontalHeader()->sectionSizeHint(c)));
    }
}

CellColors DBGrid::evenRowsInTooltipColours(const QModelIndex &index, const QStyleOptionViewItem &option)
{
    const int record = index.data(DatasetModel::RecordNumberRole).toInt();
    if (record <= 0 || record % 2 != 0)
        return {};
    // The grid's own current row: while a held key runs through the rows the
    // dataset follows only where it stops.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const bool current = view ? view->currentIndex().row() == index.row()
                              : index.data(DatasetModel::IsCurrentRowRole).toBool();
    if (current)
        return {QColor(255, 255, 151), option.palette.color(QPalette::ToolTipText)};
    return {option.palette.color(QPalette::ToolTipBase), {}};
}

void DBGrid::closeEditorQuietly()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget *editor = m_heldEditor ? m_heldEditor.data() : indexWidget(currentIndex());
    if (!editor)
        return;
    m_refusedEditor = nullptr;
    m_heldEditor = nullptr;
    QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void DBGrid::followDataset()
{
    if (!m_model || !m_dataset || !m_dataset->isOpen())
        return;
    const int row = m_dataset->currentIndex();
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == row)
        return;
    // An editor left on another row would write its text into this one; a
    // refused value waiting on this very row stays.
    if (!m_heldEditor || m_heldRow != row)
        closeEditorQuietly();
    const QModelIndex target = m_model->index(row, std::clamp(m_column, 0, m_model->columnCount() - 1));
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == QAbstractItemView::SelectRows)
        flags |= QItemSelectionModel::Rows;
    m_following = true;
    selectionModel()->setCurrentIndex(target, flags);
    m_following = false;
    scrollTo(target);
}

void DBGrid::viewRowChanged(const QModelIndex &current)
{
    if (m_following || !current.isValid())
        return;
    // Moving the dataset may post its pending row and reset the model, which
    // must not happen inside the selection model's own notification. Quick
    // key presses coalesce into one move; a key held down moves the dataset
    // (and reloads what follows it) once, where it stops.
    m_pendingRow = current.row();
    if (m_repeating) {
        m_settle->start();
        return;
    }
    if (!m_movePosted) {
        m_movePosted = true;
        QMetaObject::invokeMethod(this, &DBGrid::moveDatasetToView, Qt::QueuedConnection);
    }
}

void DBGrid::moveDatasetToView()
{
    m_movePosted = false;
    m_settle->stop();
    m_repeating = false;
    const int row = std::exchange(m_pendingRow, -1);
    if (!m_dataset || !m_dataset->isOpen() || row < 0)
        return;
    // A refused value still waits in its cell on the dataset's row.
    if (!m_heldEditor && row != m_dataset->currentIndex())
        guarded([&] { m_dataset->moveTo(row); });
    followDataset();
}

void DBGrid::focusOutEvent(QFocusEvent *e)
{
    if (m_settle->isActive())
        moveDatasetToView();
    QTableView::focusOutEvent(e);
}

void DBGrid::keyReleaseEvent(QKeyEvent *e)
{
    if (!e->isAutoRepeat()) {
        m_repeating = false;
        if (m_settle->isActive())
            moveDatasetToView();
    }
    QTableView::keyReleaseEvent(e);
}

void DBGrid::keyPressEvent(QKeyEvent *e)
{
    m_repeating = e->isAutoRepeat();
    const bool open = m_dataset && m_dataset->isOpen();
    const bool editable = m_model && !m_model->isReadOnly() && editTriggers() != QAbstractItemView::NoEditTriggers;
    // What a key does to the dataset's row is for the row the grid shows.
    if (m_settle->isActive() && !(e->key() == Qt::Key_Up || e->key() == Qt::Key_Down ||
                                  e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown))
        moveDatasetToView();
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier) {
        e->accept();
        if (!open || m_dataset->isEmpty())
            return;
        guarded([&] { DBNavigator::deleteCurrent(*m_dataset, m_confirmDelete); });
        return;
    }
    if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier && open && editable) {
        // Quick presses before this one may not have reached the dataset yet.
        if (m_movePosted || m_settle->isActive())
            moveDatasetToView();
        if (m_dataset->currentIndex() == m_dataset->recordCount() - 1 && !m_heldEditor) {
            // Past the last row: a new row, so that what is typed next never
            // lands on the stored one. A new row with nothing typed is enough.
            e->accept();
            if (submitEditor() && !(m_dataset->state() == DatasetState::Insert && rowIsBlank()))
                guarded([&] { m_dataset->append(); });
            return;
        }
    }
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        e->accept();
        if (open && editable)
            guarded([&] { m_dataset->insert(); });
        return;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && open && editable &&
        (m_dataset->state() == DatasetState::Insert || m_dataset->state() == DatasetState::Edit)) {
        e->accept();
        guarded([&] { m_dataset->cancel(); });
        return;
    }
    QTableView::keyPressEvent(e);
}

bool DBGrid::rowIsBlank() const
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int field = m_model->fieldIndex(c);
        if (field >= 0 && !valueToString(m_dataset->value(field)).isEmpty())
            return false;
    }
    return true;
}

void DBGrid::commitData(QWidget *editor)
{
    // A message box opened below takes the focus from the editor, which
    // commits again; one answer is enough. An editor already gone has
    // nothing to commit.
    if (m_committing || !ownsEditor(editor))
        return;
    m_committing = true;
    QTableView::commitData(editor);
    const QString error = m_model ? m_model->lastError() : QString();
    m_refusedEditor = error.isEmpty() ? nullptr : editor;
    if (!error.isEmpty())
        Messages::instance().show(Messages::Kind::Error, error);
    m_committing = false;
}

bool DBGrid::submitEditor()
{
    if (!isEditing())
        return true;
    QWidget *editor = m_heldEditor ? m_heldEditor.data() : indexWidget(currentIndex());
    if (!editor)
        return true;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !isEditing();
}

bool DBGrid::ownsEditor(const QWidget *editor) const
{
    const QObject *object = editor;
    return object && viewport()->children().contains(const_cast<QObject *>(object));
}

void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_committing || !ownsEditor(editor))
        return;
    if (editor == m_refusedEditor && hint != QAbstractItemDelegate::RevertModelCache) {
        // The refused text stays in its cell for correction.
        m_refusedEditor = nullptr;
        m_heldEditor = editor;
        m_heldRow = m_dataset ? m_dataset->currentIndex() : -1;
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_refusedEditor = nullptr;
    m_heldEditor = nullptr;
    QTableView::closeEditor(editor, hint);
}

} // namespace cadv
