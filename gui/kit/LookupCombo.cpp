/*
 * Copies one column of every dataset row into several combo boxes' entry lists; each list is
 * emptied first, so a failing read leaves it empty rather than stale.
 */
#include "gui/kit/LookupCombo.h"

#include "core/data/CachedDataset.h"
#include "gui/controls/DBComboBox.h"

namespace cadv {

void fillFromDataset(CachedDataset &source, const QString &column, const QList<DBComboBox *> &combos)
{
    for (DBComboBox *c : combos)
        c->setItems({});
    source.open();
    source.first();
    const int index = source.fieldIndexOrThrow(column);
    QStringList entries;
    for (int i = 0; i < source.recordCount(); ++i)
        entries << valueToString(source.valueAt(i, index));
    source.close();
    for (DBComboBox *c : combos)
        c->setItems(entries);
}

} // namespace cadv
