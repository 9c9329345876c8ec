#pragma once

#include <QByteArray>
#include <QString>

namespace cadv {

// The keyless encoding in which the suite keeps user names and passwords:
// the bytes, read as one big number (first byte most significant), rotated
// left by three bits, written least significant byte first as two letters
// "A".."P" each. Only the first length-mod-32 bytes take part, as in every
// other program of the suite, so that stored values keep matching.
QByteArray loginEncode(const QByteArray &win1252Text);

// Upper-cases the letters a to z only, as the login and the suite's other
// programs compare user names.
QString upperAsciiOnly(const QString &text);

} // namespace cadv
