#include "core/data/DatasetModel.h"

#include "core/data/DisplayFormat.h"

#include <ibase.h>

#include <cmath>
#include <limits>

namespace cadv {

namespace {

enum class Kind { Text, Integer, Scaled, Float, Date, DateTime, Time, Other };

Kind kindOf(const fb::Column &c)
{
    if (c.isText())
        return Kind::Text;
    if (c.isExactNumber())
        return c.scale < 0 ? Kind::Scaled : Kind::Integer;
    switch (c.sqlType) {
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Kind::Float;
    case SQL_TYPE_DATE:
        return Kind::Date;
    case SQL_TIMESTAMP:
        return Kind::DateTime;
    case SQL_TYPE_TIME:
        return Kind::Time;
    default:
        return Kind::Other;
    }
}

bool isNumber(Kind k)
{
    return k == Kind::Integer || k == Kind::Scaled || k == Kind::Float;
}

bool hasFraction(const Value &typed)
{
    if (auto d = std::get_if<Decimal>(&typed))
        return !(d->rescaled(0) == *d);
    if (auto f = std::get_if<double>(&typed))
        return std::trunc(*f) != *f;
    return false;
}

// The largest scaled integer the column's storage holds.
qint64 storageLimit(const fb::Column &c)
{
    if (c.sqlType == SQL_SHORT)
        return std::numeric_limits<qint16>::max();
    if (c.sqlType == SQL_LONG)
        return std::numeric_limits<qint32>::max();
    return std::numeric_limits<qint64>::max();
}

} // namespace

DatasetModel::DatasetModel(CachedDataset *dataset, std::vector<DisplayColumn> columns, Access access,
                           QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(std::move(columns)),
      m_allColumns(m_columns.empty()), m_access(access)
{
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
    m_current = m_dataset ? m_dataset->currentIndex() : -1;
    endResetModel();
}

void DatasetModel::rowChanged(int row)
{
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
    for (int r : {old, row}) {
        if (r >= 0 && r < rowCount())
            Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1), {IsCurrentRowRole});
    }
}

// checkIndex() would do, but it logs every invalid index that views and
// delegates pass in as a matter of course.
bool DatasetModel::isCell(const QModelIndex &index) const
{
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
    if (field < 0 || !m_dataset || field >= static_cast<int>(m_dataset->columns().size()))
        return nullptr;
    return &m_dataset->columns()[static_cast<size_t>(field)];
}

int DatasetModel::widthInChars(int column) const
{
    const DisplayColumn &d = displayColumn(column);
    if (d.widthChars > 0)
        return d.widthChars;
    const fb::Column *c = columnInfo(column);
    if (!c)
        return 0;
    switch (kindOf(*c)) {
    case Kind::Text:
        return c->length;
    case Kind::Date:
        return 10;
    case Kind::DateTime:
        return 19;
    case Kind::Time:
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
        return row == m_dataset->currentIndex();
    case RecordNumberRole:
        return row + 1;
    case Qt::TextAlignmentRole: {
        const fb::Column *c = columnInfo(index.column());
        if (c && isNumber(kindOf(*c)))
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const fb::Column *c = columnInfo(index.column());
        if (!c)
            return {};
        const Value &v = m_dataset->valueAt(row, fieldIndex(index.column()));
        if (kindOf(*c) == Kind::Time) {
            if (auto t = std::get_if<QDateTime>(&v))
                return t->time().toString(QStringLiteral("HH:mm:ss"));
        }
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
    const fb::Column &c = *columnInfo(column);
    const DisplayColumn &d = displayColumn(column);
    const QString name = d.title.isEmpty() ? d.field : d.title;
    const Kind kind = kindOf(c);

    if ((kind == Kind::Date || kind == Kind::DateTime) && input.typeId() == QMetaType::QDateTime)
        return Value(input.toDateTime());
    if ((kind == Kind::Date || kind == Kind::DateTime) && input.typeId() == QMetaType::QDate)
        return Value(QDateTime(input.toDate(), QTime(0, 0)));

    // Numbers handed over as numbers (a spin box, say) read as if typed.
    QString text;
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

    if (kind == Kind::Text)
        return Value(text);
    if (text.trimmed().isEmpty())
        return Value(std::monostate{});

    const QString invalid = QStringLiteral("Valor inválido para %1: \"%2\".").arg(name, text);
    const QString outOfRange = QStringLiteral("Valor fora do limite para %1: \"%2\".").arg(name, text);
    switch (kind) {
    case Kind::Integer:
    case Kind::Scaled: {
        const auto typed = parseNumber(text);
        if (!typed) {
            refuse(invalid + QStringLiteral(" Digite um número, como 1.234,56."));
            return std::nullopt;
        }
        // Silently rounding a fraction away would store a number nobody typed.
        if (kind == Kind::Integer && hasFraction(*typed)) {
            refuse(invalid + QStringLiteral(" Digite um número inteiro."));
            return std::nullopt;
        }
        const auto exact = parseDecimal(text, -c.scale);
        const qint64 limit = storageLimit(c);
        if (!exact || exact->units > limit || exact->units < -limit) {
            refuse(outOfRange);
            return std::nullopt;
        }
        if (kind == Kind::Integer)
            return Value(exact->units);
        return Value(*exact);
    }
    case Kind::Float: {
        if (!parseNumber(text)) {
            refuse(invalid + QStringLiteral(" Digite um número, como 1.234,56."));
            return std::nullopt;
        }
        const auto v = parseDouble(text);
        if (!v) {
            refuse(outOfRange);
            return std::nullopt;
        }
        return Value(*v);
    }
    case Kind::Date:
    case Kind::DateTime: {
        const auto t = parseDateTime(text);
        if (!t) {
            refuse(invalid + QStringLiteral(" Digite uma data como 31/12/2024."));
            return std::nullopt;
        }
        return Value(*t);
    }
    default:
        // Kinds this program never edits: the dataset converts or refuses.
        return Value(text);
    }
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    m_lastError.clear();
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
    if (index.row() != m_dataset->currentIndex())
        return refuse(QStringLiteral("Só o registro atual pode ser alterado."));

    // Read the text first: a value that cannot be stored must not put the
    // record into edit state.
    const std::optional<Value> v = valueFromInput(index.column(), value);
    if (!v)
        return false;
    try {
        if (m_dataset->state() == DatasetState::Browse)
            m_dataset->edit();
        m_dataset->setValue(fieldIndex(index.column()), *v);
    } catch (const Error &e) {
        return refuse(e.message());
    }
    rowChanged(m_dataset->currentIndex());
    return true;
}

} // namespace cadv
