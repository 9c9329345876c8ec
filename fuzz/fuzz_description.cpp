// Description normalization of any Windows-1252 text, and of the same bytes
// read as UTF-8 (what a field may hold before it is stored).

#include "FuzzSupport.h"

#include "core/text/DescriptionNormalization.h"
#include "core/text/Win1252.h"

using namespace cadv;

namespace {

bool folds(QChar c)
{
    return foldAccents(QString(c)) != QString(c);
}

void check(const QString &text)
{
    const QString out = normalizeDescription(text);
    FUZZ_CHECK(out.size() == text.size(), text);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        // Capitals A to Z survive only as the first letter and the vitamin's.
        if (c >= u'A' && c <= u'Z')
            FUZZ_CHECK(i == 0 || i == 9, text + QStringLiteral(" -> ") + out);
        FUZZ_CHECK(!folds(out[i]), text + QStringLiteral(" -> ") + out);
        // Anything outside the letters and the folding table passes as it is.
        const char16_t in = text[i].unicode();
        const bool letter = (in >= u'A' && in <= u'Z') || (in >= u'a' && in <= u'z');
        if (!letter && !folds(text[i]))
            FUZZ_CHECK(c == in, text + QStringLiteral(" -> ") + out);
    }
    // A stored form stays as it is, unless its first letter came from a
    // folded capital, or folding made the vitamin's word or its letter
    // ("vitamina á" is stored "Vitamina a", which normalizes to "Vitamina A").
    const QString again = normalizeDescription(out);
    const bool firstFolded = !text.isEmpty() && folds(text[0]);
    const bool vitaminFolded =
        text.size() >= 10 && (foldAccents(text.left(8)) != text.left(8) || folds(text[9]));
    if (!firstFolded && !vitaminFolded)
        FUZZ_CHECK(again == out, text + QStringLiteral(" -> ") + out + QStringLiteral(" -> ") + again);
    FUZZ_CHECK(foldAccents(foldAccents(text)) == foldAccents(text), text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString text = win1252::decode(input);
    check(text);
    // Every byte decodes, and encodes back to itself.
    const auto back = win1252::tryEncode(text);
    FUZZ_CHECK(back && *back == input, text);
    check(QString::fromUtf8(input));
    return 0;
}
