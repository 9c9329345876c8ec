// CaminhoGDS.txt as the connection set-up reads it: only the first line, cut
// at 100 characters, names the client library's folder.

#include "FuzzSupport.h"

#include "core/base/Error.h"
#include "core/data/ConnectionSetup.h"

using namespace cadv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeFile(QString::fromLatin1(kClientLibraryPathFile), fuzz::bytes(data, size));
    ClientLibrary library;
    try {
        library = clientLibraryFromPathFile(path);
    } catch (const InputError &e) {
        fuzz::fail("an existing, readable path file refused", e.message());
    }
    const QString &configured = library.configured;
    if (configured != QLatin1String(kDefaultClientLibrary)) {
        FUZZ_CHECK(configured.endsWith(QLatin1String("GDS32.DLL")), configured);
        FUZZ_CHECK(configured.size() <= 100 + 9, configured);
        FUZZ_CHECK(!configured.contains(QLatin1Char('\r')) && !configured.contains(QLatin1Char('\n')), configured);
    }
    return 0;
}
