/*
 * Tests the file that stores the tutorial window's top margin, left margin, height and width as
 * four labelled lines with CRLF ends. TutorialIni::bytes formats a geometry and parse reads one
 * back from raw bytes. readOrCreate and write work on the file at the path given to the
 * constructor, and readOrCreate creates it with the defaults 200, 300, 272, 513 when it is
 * missing. A bad number raises ConvertError and an unwritable path raises InputError. manualLayout
 * derives the manual's text box and arrow buttons from a width and a height.
 */
#include "core/suite/TutorialGeometry.h"

#include "core/base/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using cadv::ConvertError;
using cadv::InputError;
using cadv::TutorialGeometry;
using cadv::TutorialIni;

namespace {

// Marks the test failed without aborting it when the file cannot be opened, then returns whatever
// was read, which is empty on failure.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The exact bytes readOrCreate must write: a heading, its underline and four labels padded with
// dots up to the colon, each line ending in CRLF.
const QByteArray kDefaultFile = "POSICAO E FORMATO DO TUTORIAL\r\n"
                                "=============================\r\n"
                                "MARGEM SUPERIOR.......: 200\r\n"
                                "MARGEM ESQUERDA.......: 300\r\n"
                                "ALTURA................: 272\r\n"
                                "LARGURA...............: 513\r\n";

} // namespace

TEST(TutorialIni, MissingFileIsCreatedByteForByteWithTheDefaults)
{
    QTemporaryDir dir;
    const TutorialIni ini(dir.filePath(QStringLiteral("Tutorial.ini")));
    EXPECT_EQ(ini.readOrCreate(), (TutorialGeometry{200, 300, 272, 513}));
    EXPECT_EQ(readAll(ini.path()), kDefaultFile);
}

TEST(TutorialIni, NumbersAreWrittenWithAtLeastThreeDigits)
{
    struct Case {
        int value;
        QByteArray text;
    };
    // The sign is kept apart from the padding, so -8 becomes -008, four characters, while 1024 and
    // -1024 keep their own widths.
    const Case cases[] = {{-8, "-008"}, {0, "000"}, {7, "007"}, {56, "056"}, {272, "272"},
                          {1024, "1024"}, {-1024, "-1024"}, {-120, "-120"}};
    for (const Case &c : cases) {
        const QByteArray bytes = TutorialIni::bytes({c.value, 300, 272, 513});
        EXPECT_TRUE(bytes.contains("\r\nMARGEM SUPERIOR.......: " + c.text + "\r\n")) << c.value << bytes.constData();
        EXPECT_EQ(TutorialIni::parse(bytes).top, c.value);
    }
}

TEST(TutorialIni, WrittenGeometryReadsBackAndTheLeftEdgeMayBeNegative)
{
    QTemporaryDir dir;
    const TutorialIni ini(dir.filePath(QStringLiteral("Tutorial.ini")));
    ini.write({12, -8, 400, 640});
    EXPECT_TRUE(readAll(ini.path()).contains("\r\nMARGEM ESQUERDA.......: -008\r\n"));
    EXPECT_EQ(ini.readOrCreate(), (TutorialGeometry{12, -8, 400, 640}));
}

TEST(TutorialIni, ReadingTakesTheLabelledLinesOnly)
{
    struct Case {
        const char *what;
        QByteArray file;
        TutorialGeometry expected;
    };
    // Labels match whole and case-sensitively. LF ends, any order and a missing final line end are
    // accepted. A label not present leaves its default, and a repeated label takes the later
    // line's value.
    const Case cases[] = {
        {"the default file", kDefaultFile, {200, 300, 272, 513}},
        {"lines in another order, LF ends, no heading",
         "LARGURA...............: 700\nALTURA................: 500\nMARGEM ESQUERDA.......: 010\n"
         "MARGEM SUPERIOR.......: 020",
         {20, 10, 500, 700}},
        {"a missing line keeps its default",
         "MARGEM SUPERIOR.......: 050\r\nLARGURA...............: 600\r\n", {50, 300, 272, 600}},
        {"an empty file keeps every default", "", {200, 300, 272, 513}},
        {"a label in another case is another line", "margem superior.......: 999\r\n", {200, 300, 272, 513}},
        {"the last of two equal labels wins",
         "ALTURA................: 100\r\nALTURA................: 333\r\n", {200, 300, 333, 513}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TutorialIni::parse(c.file), c.expected) << c.what;
}

TEST(TutorialIni, ANumberThatIsNotWholeIsAConversionError)
{
    // The empty value and an embedded space also fail, so a labelled line without a whole number
    // is never read as zero or as the default.
    for (const QByteArray &value : {QByteArray("abc"), QByteArray("12.5"), QByteArray(""), QByteArray("1 2")}) {
        const QByteArray file = "MARGEM SUPERIOR.......: " + value + "\r\n";
        EXPECT_THROW(TutorialIni::parse(file), ConvertError) << value.constData();
    }
}

TEST(TutorialIni, NoFolderIsAnInputErrorWhenTheFileIsCreated)
{
    QTemporaryDir dir;
    // The subfolder is never created inside the temporary directory, so opening the file for
    // writing fails on both calls.
    const TutorialIni ini(dir.filePath(QStringLiteral("sem-pasta/Tutorial.ini")));
    EXPECT_THROW(ini.readOrCreate(), InputError);
    EXPECT_THROW(ini.write({}), InputError);
}

TEST(ManualLayout, ArrowButtonsShareTheWidthHalfRoundedToEven)
{
    struct Case {
        int width, height;
        cadv::ManualLayout expected;
    };
    // The expected rows fit textHeight = height − 130, textWidth = width − 24, buttonTop = height
    // − 60, buttonWidth = round-half-even(width / 2) − 11 and nextLeft = buttonWidth + 3. For
    // example, for 513 the half is 256.5, which rounds to 256, giving 245 and 248.
    const Case cases[] = {
        {513, 272, {142, 489, 212, 245, 248}}, // 256.5 -> 256
        {515, 272, {142, 491, 212, 247, 250}}, // 257.5 -> 258
        {514, 300, {170, 490, 240, 246, 249}}, // 257
        {511, 272, {142, 487, 212, 245, 248}}, // 255.5 -> 256
    };
    for (const Case &c : cases) {
        const cadv::ManualLayout l = cadv::manualLayout(c.width, c.height);
        EXPECT_EQ(l.textHeight, c.expected.textHeight) << c.width;
        EXPECT_EQ(l.textWidth, c.expected.textWidth) << c.width;
        EXPECT_EQ(l.buttonTop, c.expected.buttonTop) << c.width;
        EXPECT_EQ(l.buttonWidth, c.expected.buttonWidth) << c.width;
        EXPECT_EQ(l.nextLeft, c.expected.nextLeft) << c.width;
    }
}
