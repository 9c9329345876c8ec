// MIROVANT.INI as the program reads it at start-up, from a file, and the same
// bytes through the device reader: both must agree, and every stored value
// must fit its setting.

#include "FuzzSupport.h"

#include "core/suite/SuiteConfig.h"

#include <QBuffer>

using cadv::SuiteConfig;

namespace {

// Each set value except the screen colour must fit its setting's width, hold no NUL character and
// start with no space; indexes run from 0 to LabelCount - 1.
void checkValues(const SuiteConfig &config)
{
    for (int i = 0; i < SuiteConfig::LabelCount; ++i) {
        // The screen colour is left out here; the two readers' colours are compared with each
        // other at the end instead.
        if (!config.isSet(i) || i == SuiteConfig::ScreenColour)
            continue;
        const QString v = config.value(i);
        FUZZ_CHECK(v.size() <= SuiteConfig::width(i), QString::fromLatin1(SuiteConfig::label(i)) + v);
        FUZZ_CHECK(!v.contains(QChar(0)), QString::fromLatin1(SuiteConfig::label(i)));
        FUZZ_CHECK(!v.startsWith(QLatin1Char(' ')), v);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);

    SuiteConfig fromFile;
    std::optional<SuiteConfig::ReadError> fileError;
    // The file was written just before, so any status but Read stops the run; a bad line comes
    // back through fileError, not through the status.
    const auto status = fromFile.readFile(fuzz::writeFile(SuiteConfig::fileName(), input), &fileError);
    FUZZ_CHECK(status == SuiteConfig::FileStatus::Read, QStringLiteral("an existing file read as missing"));
    checkValues(fromFile);

    QBuffer buffer;
    buffer.setData(input);
    SuiteConfig fromDevice;
    // The device reader returns its error rather than filling an out-parameter; both readers must
    // then agree on the error's presence, its line and every set value.
    const auto deviceError = fromDevice.read(buffer);
    checkValues(fromDevice);

    FUZZ_CHECK(fileError.has_value() == deviceError.has_value(), QStringLiteral("file and device readers differ"));
    if (fileError) {
        // A bad line may only ever surface as a conversion error, with words.
        FUZZ_CHECK(fileError->typeName == QLatin1String("ConvertError"), fileError->message);
        FUZZ_CHECK(fileError->line == deviceError->line, fileError->message);
        FUZZ_CHECK(!fileError->message.isEmpty(), fileError->typeName);
    }
    FUZZ_CHECK(fromFile.screenColour() == fromDevice.screenColour(), QStringLiteral("screen colour"));
    FUZZ_CHECK(fromFile.describeSetValues() == fromDevice.describeSetValues(),
               fromFile.describeSetValues().join(QLatin1Char('\n')));
    return 0;
}
