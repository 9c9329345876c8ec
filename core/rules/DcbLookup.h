#pragma once

#include <QString>

namespace cadv {

class DatabaseConnection;

// The code of the DCB entry whose name is exactly `description` (letter case
// and accents as given; blanks at the end count too); empty when there is
// none. A description longer than any DCB name simply matches nothing.
QString exactDcbCode(DatabaseConnection &connection, const QString &description);

} // namespace cadv
