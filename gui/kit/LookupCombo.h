#pragma once

#include <QList>
#include <QString>

namespace cadv {

class CachedDataset;
class DBComboBox;

// Fills the entry lists of `combos` with `column` of every row of `source`,
// in the dataset's order, each combo in turn for each row; the dataset is
// opened for it and closed again, so the lists keep what it held then.
void fillFromDataset(CachedDataset &source, const QString &column, const QList<DBComboBox *> &combos);

} // namespace cadv
