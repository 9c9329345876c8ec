/*
 * Orders and compares column values the way the cache needs them. Text is ordered by the
 * Windows-1252 byte each character stands for, numbers by exact value across scales, and NULL
 * comes before everything else. compareValues builds on compareText, and sameValue falls back to
 * compareValues only when two values hold different alternatives.
 */
#include "core/data/TextOrder.h"

#include "core/text/Win1252.h"

#include <algorithm>
#include <optional>

namespace cadv {

int compareText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (ca == cb)
            continue;
        // Codes 0–0x7F and 0xA0–0xFF are the same in Unicode and Windows-1252 (é is U+00E9 and
        // byte 0xE9), so they are used directly. Only the other characters go through byteOf. The
        // mapping runs only where the two characters differ.
        const int ba = ca <= 0x7F || (ca >= 0xA0 && ca <= 0xFF) ? ca : win1252::byteOf(a[i]);
        const int bb = cb <= 0x7F || (cb >= 0xA0 && cb <= 0xFF) ? cb : win1252::byteOf(b[i]);
        if (ba != bb)
            return ba < bb ? -1 : 1;
    }
    // When one string is a prefix of the other, the shorter comes first: "AB" sorts before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareValues(const Value &a, const Value &b)
{
    const bool na = isNull(a), nb = isNull(b);
    // Two NULLs are equal; a single NULL sorts first.
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (auto sa = std::get_if<QString>(&a)) {
        if (auto sb = std::get_if<QString>(&b))
            return compareText(*sa, *sb);
        // Text against a non-text value compares against that value's string form, byte by byte.
        return compareText(*sa, valueToString(b));
    }
    if (auto ta = std::get_if<QDateTime>(&a)) {
        if (auto tb = std::get_if<QDateTime>(&b))
            return *ta == *tb ? 0 : (*ta < *tb ? -1 : 1);
    }
    auto asDecimal = [](const Value &v) -> std::optional<Decimal> {
        if (auto i = std::get_if<qint64>(&v))
            return Decimal{*i, 0};
        if (auto d = std::get_if<Decimal>(&v))
            return *d;
        return std::nullopt;
    };
    const auto da = asDecimal(a), db = asDecimal(b);
    if (da && db) {
        // Both sides are brought to the larger scale. Integer 1 against Decimal{100, 2} becomes
        // 100 against 100, which is equal.
        const int s = std::max(da->scale, db->scale);
        const qint64 ua = da->rescaled(s).units, ub = db->rescaled(s).units;
        return ua == ub ? 0 : (ua < ub ? -1 : 1);
    }
    // Any other mix, such as a double against a decimal, is compared as doubles.
    const double fa = valueToDouble(a), fb = valueToDouble(b);
    return fa == fb ? 0 : (fa < fb ? -1 : 1);
}

bool sameValue(const Value &a, const Value &b)
{
    // Different alternatives are equal only when neither is NULL and they compare as equal, so 1
    // and 1.00 match. Two NULLs held in different alternatives count as different.
    if (a.index() != b.index())
        return isNull(a) == isNull(b) && !isNull(a) && compareValues(a, b) == 0;
    return a == b;
}

} // namespace cadv
