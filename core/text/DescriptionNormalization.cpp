/*
 * Brings a description to one stored form by changing characters in place, so the length never
 * changes. ASCII letters are lowered, the first character is raised, the vitamin rule is applied,
 * and accents are folded last. Only A to Z change case. An accented capital is folded directly to
 * a small plain letter, so "ÁGUA" becomes "agua" and not "Agua".
 */
#include "core/text/DescriptionNormalization.h"

namespace cadv {

namespace {

bool isAsciiUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool isAsciiLower(char16_t c) { return c >= u'a' && c <= u'z'; }

char16_t foldOne(char16_t c)
{
    // The upper and lower case forms of each accented letter share a case label, so the result is
    // always the small letter.
    switch (c) {
    case 192: case 193: case 194: case 195:
    case 224: case 225: case 226: case 227:
        return u'a';
    case 199: case 231:
        return u'c';
    case 201: case 202: case 233: case 234:
        return u'e';
    case 205: case 237:
        return u'i';
    case 209: case 241:
        return u'n';
    case 211: case 212: case 213: case 243: case 244: case 245:
        return u'o';
    case 218: case 219: case 220: case 250: case 251: case 252:
        return u'u';
    default:
        return c;
    }
}

} // namespace

QString foldAccents(const QString &text)
{
    QString out = text;
    // Surrogate halves match no case and pass through unchanged.
    for (QChar &ch : out)
        ch = QChar(foldOne(ch.unicode()));
    return out;
}

QString normalizeDescription(const QString &text)
{
    QString s = text;
    for (QChar &ch : s) {
        if (isAsciiUpper(ch.unicode()))
            ch = QChar(static_cast<char16_t>(ch.unicode() + 32));
    }
    // This runs after the lowering, so only an ASCII first letter is raised; "vitamina c" becomes
    // "Vitamina c" here.
    if (!s.isEmpty() && isAsciiLower(s[0].unicode()))
        s[0] = QChar(static_cast<char16_t>(s[0].unicode() - 32));

    // "Vitamina c" is written "Vitamina C": the letter after the word is the
    // vitamin's name. Only the first eight characters are compared, and the
    // tenth is capitalised whatever the ninth is.
    if (s.size() >= 10) {
        bool vitamin = true;
        static const char16_t word[] = u"vitamina";
        // The first character was raised just above, so each one is lowered again before
        // comparing.
        for (int i = 0; i < 8 && vitamin; ++i) {
            char16_t c = s[i].unicode();
            if (isAsciiUpper(c))
                c = static_cast<char16_t>(c + 32);
            vitamin = c == word[i];
        }
        // "Vitamina c" gets its tenth character raised, giving "Vitamina C"; a non-ASCII tenth
        // character is left alone.
        if (vitamin && isAsciiLower(s[9].unicode()))
            s[9] = QChar(static_cast<char16_t>(s[9].unicode() - 32));
    }
    return foldAccents(s);
}

} // namespace cadv
