#pragma once

#include "core/data/CachedDataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <vector>

namespace cadv {

// One column of a grid over a cached dataset.
struct DisplayColumn {
    QString field;        // the dataset's column
    QString title;        // empty: the column name
    QString format;       // picture format of a number column; empty: the plain number
    bool editable = true;
    int widthChars = 0;   // 0: the column's own width
    Qt::Alignment alignment = {}; // none: numbers to the right, the rest to the left
};

// A table model over a cached dataset: one row per cached row, in the cache's
// order, with the columns chosen for the grid shown in their display
// formats. Edits go through the dataset (edit, then setValue on the current
// row), so its rules and its conversions apply.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        IsCurrentRowRole = Qt::UserRole + 1, // bool: the dataset's current row
        RecordNumberRole,                    // int: 1 for the first row of the cache's order
    };
    enum class Access { ReadWrite, ReadOnly };

    // With no columns given, every column of the dataset, titled by its name.
    explicit DatasetModel(CachedDataset *dataset, std::vector<DisplayColumn> columns = {},
                          Access access = Access::ReadWrite, QObject *parent = nullptr);

    CachedDataset *dataset() const { return m_dataset; }
    bool isReadOnly() const { return m_access == Access::ReadOnly; }
    const DisplayColumn &displayColumn(int column) const { return m_columns.at(static_cast<size_t>(column)); }
    // The dataset's column shown in `column`; -1 while the dataset lacks it.
    int fieldIndex(int column) const;
    // The width asked for, else the column's own: its length for text, room
    // for its digits otherwise; 0 while unknown.
    int widthInChars(int column) const;
    // Why the last setData() refused, in the user's words; empty after one
    // that succeeded.
    const QString &lastError() const { return m_lastError; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool isCell(const QModelIndex &index) const;
    void resolveColumns();
    void datasetReset();
    void rowChanged(int row);
    void currentChanged(int row);
    const fb::Column *columnInfo(int column) const;
    std::optional<Value> valueFromInput(int column, const QVariant &input);
    bool refuse(const QString &message);

    QPointer<CachedDataset> m_dataset;
    std::vector<DisplayColumn> m_columns;
    bool m_allColumns;
    Access m_access;
    std::vector<int> m_fieldIndexes;
    int m_current = -1;
    QString m_lastError;
};

} // namespace cadv
