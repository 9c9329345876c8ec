#pragma once

#include <QString>
#include <QStringList>

namespace cadv::fb {
class Attachment;
}

namespace cadv {

// Statements of a script: each ends with a ";" that ends a line; lines whose
// first non-blank characters are "--" are comments.
QStringList splitSqlScript(const QString &script);

// Definitions are committed one by one (a new table cannot take rows in the
// transaction that created it); data statements go in one transaction.
void runSchemaScript(fb::Attachment &att, const QString &script);
void runDataScript(fb::Attachment &att, const QString &script);

} // namespace cadv
