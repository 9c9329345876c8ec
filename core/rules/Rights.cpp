/*
 * Encodes and checks user rights in a rights text. The character at position p is derived from the
 * Windows-1252 code of the user's initial, plus p + 1, modulo 256. grant writes such a text, and
 * holds reverses the sum.
 */
#include "core/rules/Rights.h"

#include "core/text/Win1252.h"

#include <algorithm>

namespace cadv::rights {

namespace {

int granting(int initialCode, int position)
{
    return (initialCode + position + 1) % 256;
}

} // namespace

bool holds(const QString &rightsText, int position, const QString &plainUserName)
{
    if (plainUserName.isEmpty() || position < 1 || position > rightsText.size())
        return false;
    const int initial = win1252::byteOf(plainUserName[0]);
    const int code = win1252::byteOf(rightsText[position - 1]);
    if (initial < 0 || code < 0)
        return false;
    // The double modulo keeps a negative difference in 0..255. With initial 'F' (70) at position
    // 2, the code is 73; 73 − 3 = 70, so the right is held.
    return ((code - (position + 1)) % 256 + 256) % 256 == initial;
}

QString grant(QChar initial, const std::vector<int> &granted, int length)
{
    // An initial with no Windows-1252 code is treated as code 0.
    const int initialCode = std::max(0, win1252::byteOf(initial));
    QString text(length, QLatin1Char('0'));
    for (int p = 1; p <= length; ++p) {
        const bool on = std::find(granted.begin(), granted.end(), p) != granted.end();
        if (on)
            text[p - 1] = win1252::decodeByte(static_cast<unsigned char>(granting(initialCode, p)));
        else if (granting(initialCode, p) == '0')
            text[p - 1] = QLatin1Char('1');
    }
    return text;
}

} // namespace cadv::rights
