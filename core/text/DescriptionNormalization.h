#pragma once

#include <QString>

namespace cadv {

// The one stored form of every description, synonym and typed substance, so
// that the database's exact comparisons find what the user meant whatever
// case and accents were typed. Same length out as in; never fails.
QString normalizeDescription(const QString &text);

// Last step of the normalization: Portuguese acute, circumflex and tilde
// vowels, À/à, Ç/ç, Ñ/ñ and Ü/ü become the plain small letter.
QString foldAccents(const QString &text);

} // namespace cadv
