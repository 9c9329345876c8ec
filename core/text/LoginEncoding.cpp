#include "core/text/LoginEncoding.h"

#include <vector>

namespace cadv {

QByteArray loginEncode(const QByteArray &text)
{
    // The other programs keep the character and bit counts in bytes: n
    // characters give 8n bits modulo 256, so only n mod 32 characters count.
    const int n = static_cast<int>((static_cast<unsigned>(text.size()) % 256u * 8u % 256u) / 8u);
    if (n == 0)
        return {};

    std::vector<unsigned char> in(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        in[static_cast<size_t>(i)] = static_cast<unsigned char>(text[i]);

    // Rotate the 8n-bit big-endian number left by three bits.
    std::vector<unsigned char> rotated(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const unsigned char cur = in[static_cast<size_t>(i)];
        const unsigned char next = in[static_cast<size_t>((i + 1) % n)];
        rotated[static_cast<size_t>(i)] = static_cast<unsigned char>((cur << 3) | (next >> 5));
    }

    QByteArray out;
    out.reserve(2 * n);
    for (int i = n - 1; i >= 0; --i) {
        const unsigned char b = rotated[static_cast<size_t>(i)];
        out.append(static_cast<char>('A' + (b >> 4)));
        out.append(static_cast<char>('A' + (b & 0x0F)));
    }
    return out;
}

QString upperAsciiOnly(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(static_cast<char16_t>(c.unicode() - 32));
    }
    return out;
}

} // namespace cadv
