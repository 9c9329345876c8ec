#pragma once

#include <QString>

namespace cadv {

class CachedDataset;

// The purchase lines of an item whose name equals a description without
// regard to case, that have their invoice, newest first, with the telephone
// of the supplier. Both sides are upper-cased by the server, whose UPPER also
// changes accented letters; the description is bound, never spliced in.
namespace lastPurchases {

extern const QString Sql;

// Closes `ds`, gives it the statement for `description` and opens it, every
// row fetched.
void open(CachedDataset &ds, const QString &description);

// The labels under the list: the supplier and telephone of the newest
// purchase, or the fixed texts alone when there is none.
QString supplierLabel(const CachedDataset &ds);
QString telephoneLabel(const CachedDataset &ds);

} // namespace lastPurchases
} // namespace cadv
