/*
 * Presents a cached dataset to Qt views and carries their edits back to it. The constructor
 * resolves the chosen columns to the dataset's field indexes and follows the dataset's signals. A
 * reset or layout change rebuilds the model, a row change repaints one row, and a move of the
 * current row repaints both the old row and the new one. data() turns stored values into display
 * or edit text. setData() parses the input first, then puts the current record into edit and calls
 * setValue. When it refuses, it returns false and keeps the reason for lastError().
 */
#include "core/data/DatasetModel.h"

#include "core/data/DisplayFormat.h"
#include "core/data/FieldInput.h"


namespace cadv {

namespace {

bool isNumber(const fb::Column &c)
{
    // Exact numbers and doubles count as numbers, so only they get right alignment by default.
    return c.isExactNumber() || c.kind == fb::ColumnKind::Double;
}

bool isDate(const fb::Column &c)
{
    // Date and timestamp columns take a QDate or QDateTime from an editor without going through
    // text.
    return c.kind == fb::ColumnKind::Date || c.kind == fb::ColumnKind::Timestamp;
}

} // namespace

DatasetModel::DatasetModel(CachedDataset *dataset, std::vector<DisplayColumn> columns, Access access,
                           QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(std::move(columns)),
      m_allColumns(m_columns.empty()), m_access(access)
{
    // Resolved before the null check, so a model over no dataset still keeps m_fieldIndexes the
    // same size as m_columns.
    resolveColumns();
    if (!dataset)
        return;
    m_current = dataset->currentIndex();
    connect(dataset, &CachedDataset::reset, this, &DatasetModel::datasetReset);
    // A row added, removed or moved: the rows after it shift, which only a
    // reset tells the views correctly after the fact.
    connect(dataset, &CachedDataset::layoutChanged, this, &DatasetModel::datasetReset);
    connect(dataset, &CachedDataset::rowChanged, this, &DatasetModel::rowChanged);
    connect(dataset, &CachedDataset::currentChanged, this, &DatasetModel::currentChanged);
    // m_dataset is a QPointer and is already null at this point. The reset tells the views there
    // are now zero rows, and resolveColumns clears an all-columns list or sets every field index
    // to -1.
    connect(dataset, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_dataset = nullptr;
        m_current = -1;
        resolveColumns();
        endResetModel();
    });
}

void DatasetModel::resolveColumns()
{
    // m_allColumns is fixed at construction from an empty column list. Such a model rebuilds its
    // columns from the dataset on each reset, while a chosen list keeps its columns and only looks
    // up their indexes again.
    if (m_allColumns) {
        m_columns.clear();
        if (m_dataset) {
            for (const fb::Column &c : m_dataset->columns())
                m_columns.push_back({c.name, c.name, {}, true, 0});
        }
    }
    m_fieldIndexes.clear();
    for (const DisplayColumn &c : m_columns)
        m_fieldIndexes.push_back(m_dataset ? m_dataset->fieldIndex(c.field) : -1);
}

void DatasetModel::datasetReset()
{
    beginResetModel();
    resolveColumns();
    // Re-read because a reset can move the current row.
    m_current = m_dataset ? m_dataset->currentIndex() : -1;
    endResetModel();
}

void DatasetModel::rowChanged(int row)
{
    // Out-of-range rows and a model with no columns are ignored; otherwise every cell of the row
    // is announced.
    if (row < 0 || row >= rowCount() || m_columns.empty())
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetModel::currentChanged(int row)
{
    const int old = m_current;
    m_current = row;
    if (m_columns.empty())
        return;
    // Only IsCurrentRowRole is announced. Moving from row 3 to row 5 emits for row 3 and for row
    // 5, and an old row of -1 is skipped.
    for (int r : {old, row}) {
        if (r >= 0 && r < rowCount())
            Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1), {IsCurrentRowRole});
    }
}

// checkIndex() would do, but it logs every invalid index that views and
// delegates pass in as a matter of course.
bool DatasetModel::isCell(const QModelIndex &index) const
{
    // Indexes from another model are rejected. isValid() already excludes negative rows and
    // columns.
    return index.isValid() && index.model() == this && index.row() < rowCount() && index.column() < columnCount();
}

int DatasetModel::fieldIndex(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_fieldIndexes.size()))
        return -1;
    return m_fieldIndexes[static_cast<size_t>(column)];
}

const fb::Column *DatasetModel::columnInfo(int column) const
{
    const int field = fieldIndex(column);
    // Null when the field is missing, the dataset is gone, or the index lies past the dataset's
    // columns.
    if (field < 0 || !m_dataset || field >= static_cast<int>(m_dataset->columns().size()))
        return nullptr;
    return &m_dataset->columns()[static_cast<size_t>(field)];
}

int DatasetModel::widthInChars(int column) const
{
    const DisplayColumn &d = displayColumn(column);
    // A width given in the display column wins over the type's own width.
    if (d.widthChars > 0)
        return d.widthChars;
    const fb::Column *c = columnInfo(column);
    if (!c)
        return 0;
    if (c->isText())
        return c->length;
    switch (c->kind) {
    // Fixed widths: 10 for a date, 19 for a timestamp, 8 for a time.
    case fb::ColumnKind::Date:
        return 10;
    case fb::ColumnKind::Timestamp:
        return 19;
    case fb::ColumnKind::Time:
        return 8;
    default:
        // A sign and the widest number the format gives for this storage.
        return d.format.isEmpty() ? 20 : static_cast<int>(d.format.size()) + 1;
    }
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset)
        return 0;
    return m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!isCell(index))
        return {};
    const int row = index.row();
    switch (role) {
    case IsCurrentRowRole:
        // Asks the dataset directly rather than m_current, which follows only its signals.
        return row == m_dataset->currentIndex();
    case RecordNumberRole:
        return row + 1;
    case Qt::TextAlignmentRole: {
        // An explicit alignment gets vertical centring added to it. Without one, number columns
        // align right and the rest fall to the view's default.
        if (const Qt::Alignment a = displayColumn(index.column()).alignment; a != Qt::Alignment())
            return static_cast<int>(a | Qt::AlignVCenter);
        const fb::Column *c = columnInfo(index.column());
        if (c && isNumber(*c))
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const fb::Column *c = columnInfo(index.column());
        if (!c)
            return {};
        const Value &v = m_dataset->valueAt(row, fieldIndex(index.column()));
        if (c->kind == fb::ColumnKind::Time) {
            // A time column held as a QDateTime shows only HH:mm:ss, for both display and edit.
            if (auto t = std::get_if<QDateTime>(&v))
                return t->time().toString(QStringLiteral("HH:mm:ss"));
        }
        // Edit text leaves out the picture format that display text applies.
        if (role == Qt::EditRole)
            return editText(v);
        return displayText(v, displayColumn(index.column()).format);
    }
    default:
        return {};
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!isCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A cell is editable only when the model is not read-only, the column allows editing and the
    // field exists.
    if (!isReadOnly() && displayColumn(index.column()).editable && fieldIndex(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount()) {
        const DisplayColumn &d = displayColumn(section);
        return d.title.isEmpty() ? d.field : d.title;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DatasetModel::refuse(const QString &message)
{
    m_lastError = message;
    return false;
}

std::optional<Value> DatasetModel::valueFromInput(int column, const QVariant &input)
{
    // setData() reaches here only after fieldIndex() was found, so columnInfo() has the column.
    const fb::Column &c = *columnInfo(column);
    const DisplayColumn &d = displayColumn(column);
    const QString name = d.title.isEmpty() ? d.field : d.title;

    if (isDate(c) && input.typeId() == QMetaType::QDateTime)
        return Value(input.toDateTime());
    // A QDate becomes that day at midnight.
    if (isDate(c) && input.typeId() == QMetaType::QDate)
        return Value(wallClock(input.toDate(), QTime(0, 0)));

    // Numbers handed over as numbers (a spin box, say) read as if typed.
    QString text;
    // Int, LongLong and Double are turned into edit text, so they go through the same parsing as
    // typed text.
    switch (input.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        text = editText(Value(input.toLongLong()));
        break;
    case QMetaType::Double:
        text = editText(Value(input.toDouble()));
        break;
    default:
        text = input.toString();
    }

    // A cell's text goes to the dataset as typed: its checks name the column.
    if (c.isText())
        return Value(text);
    try {
        return valueFromTyped(c, text, name);
    } catch (const Error &e) {
        refuse(e.message());
        return std::nullopt;
    }
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Cleared first, so a successful call leaves lastError() empty.
    m_lastError.clear();
    // Other roles are refused without a message.
    if (role != Qt::EditRole)
        return false;
    if (!isCell(index))
        return refuse(QStringLiteral("Não há registro nessa posição."));
    const DisplayColumn &d = displayColumn(index.column());
    const QString name = d.title.isEmpty() ? d.field : d.title;
    if (fieldIndex(index.column()) < 0)
        return refuse(QStringLiteral("O campo %1 não existe em %2.").arg(d.field, m_dataset->name()));
    if (!(flags(index) & Qt::ItemIsEditable))
        return refuse(QStringLiteral("O campo %1 não pode ser alterado.").arg(name));
    // edit() and setValue() act on the dataset's current record, so no other row may be changed.
    if (index.row() != m_dataset->currentIndex())
        return refuse(QStringLiteral("Só o registro atual pode ser alterado."));

    // Read the text first: a value that cannot be stored must not put the
    // record into edit state.
    const std::optional<Value> v = valueFromInput(index.column(), value);
    if (!v)
        return false;
    try {
        // A record already in edit or insert state stays in it.
        if (m_dataset->state() == DatasetState::Browse)
            m_dataset->edit();
        m_dataset->setValue(fieldIndex(index.column()), *v);
    } catch (const Error &e) {
        // If setValue throws after edit(), the record is left in edit state with the dataset's
        // message as the refusal.
        return refuse(e.message());
    }
    // Repaints the edited row right away rather than waiting for a dataset signal.
    rowChanged(m_dataset->currentIndex());
    return true;
}

} // namespace cadv
