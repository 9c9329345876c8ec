// Tutorial.ini as the manual window reads it when it opens: four numbers
// behind their labels. What it reads, written back and read again, must give
// the same geometry.

#include "FuzzSupport.h"

#include "core/base/Error.h"
#include "core/suite/TutorialGeometry.h"

using namespace cadv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TutorialIni ini(fuzz::writeFile(TutorialIni::fileName(), fuzz::bytes(data, size)));
    TutorialGeometry geometry;
    try {
        geometry = ini.readOrCreate();
    } catch (const ConvertError &e) {
        FUZZ_CHECK(!e.message().isEmpty(), QStringLiteral("a conversion error without words"));
        return 0;
    } catch (const InputError &e) {
        fuzz::fail("an existing, readable geometry file refused", e.message());
    }
    const QByteArray written = TutorialIni::bytes(geometry);
    TutorialGeometry again;
    try {
        again = TutorialIni::parse(written);
    } catch (const ConvertError &e) {
        fuzz::fail("the file as written cannot be read back", e.message() + QString::fromLatin1(written));
    }
    FUZZ_CHECK(again == geometry, QString::fromLatin1(written));
    return 0;
}
