#pragma once

#include <QByteArray>

namespace cadv {

// The keyless encoding in which the suite keeps user names and passwords:
// the bytes, read as one big number (first byte most significant), rotated
// left by three bits, written least significant byte first as two letters
// "A".."P" each. Only the first length-mod-32 bytes take part, as in every
// other program of the suite, so that stored values keep matching.
QByteArray loginEncode(const QByteArray &win1252Text);

} // namespace cadv
