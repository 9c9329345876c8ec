// The login encoding of any bytes, and of a typed name the way the login
// panel hands it over (upper-cased a to z, then Windows-1252).

#include "FuzzSupport.h"

#include "core/text/LoginEncoding.h"
#include "core/text/Win1252.h"

using namespace cadv;

namespace {

void check(const QByteArray &in)
{
    const QByteArray out = loginEncode(in);
    FUZZ_CHECK(out.size() == 2 * (in.size() % 32), QString::number(in.size()));
    for (char c : out)
        FUZZ_CHECK(c >= 'A' && c <= 'P', QString::fromLatin1(out));
    // Only the first length-mod-32 bytes count.
    FUZZ_CHECK(out == loginEncode(in.left(in.size() % 32)), QString::fromLatin1(out));
    // Undo it: the letters give the rotated bytes, last first; rotating right
    // by three gives the input back.
    const qsizetype n = out.size() / 2;
    QByteArray rotated(n, '\0');
    for (qsizetype i = 0; i < n; ++i)
        rotated[n - 1 - i] = static_cast<char>(((out[2 * i] - 'A') << 4) | (out[2 * i + 1] - 'A'));
    for (qsizetype i = 0; i < n; ++i) {
        const auto cur = static_cast<unsigned char>(rotated[i]);
        const auto prev = static_cast<unsigned char>(rotated[(i + n - 1) % n]);
        FUZZ_CHECK(static_cast<unsigned char>(in[i]) == static_cast<unsigned char>((cur >> 3) | (prev << 5)),
                   QString::fromLatin1(out));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    check(input);
    const QString typed = upperAsciiOnly(QString::fromUtf8(input));
    FUZZ_CHECK(typed.size() == QString::fromUtf8(input).size(), typed);
    if (const auto bytes = win1252::tryEncode(typed))
        check(*bytes);
    return 0;
}
