/*
 * Converts between QString and single Windows-1252 bytes, one character per byte in both
 * directions. Bytes 80..9F go through kHigh, and every other byte is its own code. decode() never
 * fails. byteFor() inverts the mapping by identity or by a linear search of kHigh, and
 * tryEncode(), encode() and encodeFitting() build on it, each adding a richer failure.
 */
#include "core/text/Win1252.h"

#include "core/base/Error.h"

#include <QList>

#include <array>

namespace cadv::win1252 {

namespace {

// Bytes 80..9F; the undefined ones map to the C1 control of the same code.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFor(char16_t c)
{
    // Code units 80..9F are not taken as themselves: they are found only in the table, which lists
    // the five undefined bytes at their own codes, so the rest of that range, surrogates and all
    // other codes return -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[static_cast<size_t>(i)] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

int byteOf(QChar c)
{
    return byteFor(c.unicode());
}

QChar decodeByte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

QString decode(QByteArrayView bytes)
{
    // Exactly one QChar per byte, so the string is allocated at its final size and filled
    // directly.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = decodeByte(static_cast<unsigned char>(bytes[i]));
    return out;
}

std::optional<QByteArray> tryEncode(QStringView text, qsizetype *badIndex)
{
    // Each character yields one byte or stops the loop, so the byte array is sized up front.
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteFor(text[i].unicode());
        if (b < 0) {
            if (badIndex)
                *badIndex = i;
            return std::nullopt;
        }
        out[i] = static_cast<char>(b);
    }
    return out;
}

QByteArray encode(QStringView text, const QString &what)
{
    // Read only on failure, when tryEncode has set it.
    qsizetype bad = 0;
    if (auto bytes = tryEncode(text, &bad))
        return *bytes;
    // A surrogate pair is one character to the user: show it whole.
    QString shown = text.mid(bad, 1).toString();
    // A lone high surrogate at the very end is shown alone.
    if (text[bad].isHighSurrogate() && bad + 1 < text.size())
        shown = text.mid(bad, 2).toString();
    throw BadTextError(QStringLiteral("O texto de %1 contém o caractere \"%2\" (U+%3), que não pode ser gravado: "
                                      "use somente caracteres do padrão Windows-1252.")
                           .arg(what, shown,
                                QStringLiteral("%1").arg(shown.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper()));
}

QByteArray encodeFitting(QStringView text, qsizetype maxChars, const QString &what)
{
    // Encoding errors come first. Because bytes and characters correspond one to one, this size is
    // also the character count shown in the message.
    QByteArray bytes = encode(text, what);
    if (bytes.size() > maxChars) {
        throw BadTextError(QStringLiteral("O texto de %1 tem %2 caracteres, mas cabem no máximo %3: "
                                          "nada foi gravado.")
                               .arg(what)
                               .arg(bytes.size())
                               .arg(maxChars));
    }
    return bytes;
}

} // namespace cadv::win1252
