#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// Every text outside the program (files, database) is single-byte
// Windows-1252; inside it is QString. These are the conversions at the edge.
namespace cadv::win1252 {

// Every byte decodes; the five bytes Windows-1252 leaves undefined
// (81, 8D, 8F, 90, 9D) decode to the C1 controls of the same code, so that
// decode followed by encode gives the bytes back.
QString decode(QByteArrayView bytes);
QChar decodeByte(unsigned char byte);

// The byte of one character, or -1 when Windows-1252 has none.
int byteOf(QChar c);

// nullopt when a character has no Windows-1252 byte; *badIndex then tells
// which one.
std::optional<QByteArray> tryEncode(QStringView text, qsizetype *badIndex = nullptr);

// Throws BadTextError naming `what` (for instance the column) and the
// offending character.
QByteArray encode(QStringView text, const QString &what);

// As encode(), and refuses (BadTextError) a text longer than `maxChars`.
QByteArray encodeFitting(QStringView text, qsizetype maxChars, const QString &what);

} // namespace cadv::win1252
