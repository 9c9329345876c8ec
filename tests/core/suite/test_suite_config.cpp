/*
 * Tests SuiteConfig's reading of a fixed-column settings file. A line sets a setting when its
 * first 48 bytes equal that setting's label exactly. The value starts at column 50 and is cut at
 * column 109, then trimmed of blanks and cut to the setting's width. The helpers build such lines,
 * feed them through a QBuffer, a file on disk or a device that fails partway through, and then
 * check the stored values. They also check line counting, the colour conversion that stops
 * reading, the file status results and the order of describeSetValues.
 */
#include "core/suite/SuiteConfig.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using cadv::SuiteConfig;

namespace {

constexpr int Server = SuiteConfig::CentralServer;
constexpr int Colour = SuiteConfig::ScreenColour;
constexpr int Logoff = SuiteConfig::AutoLogoff;
// These indices have no named constant in SuiteConfig; the tests pin index 6 to the activity log
// label and show index 1 as the user's workstation address.
constexpr int Workstation = 1;
constexpr int ActivityLog = 6;

// A setting line as the suite writes it: label, a blank in column 49, value.
QByteArray line(int index, const QByteArray &value)
{
    return SuiteConfig::label(index) + ' ' + value;
}

// Every line gets the end appended, the last one included, so a file built here always ends with a
// line end unless the caller chops it.
QByteArray join(const QList<QByteArray> &lines, const QByteArray &end = "\r\n")
{
    QByteArray text;
    for (const QByteArray &l : lines)
        text += l + end;
    return text;
}

// The bytes are taken by value so the buffer reads a copy the function owns. An empty optional
// means read reported no error, which is why callers wrap this in EXPECT_FALSE.
std::optional<SuiteConfig::ReadError> readBytes(SuiteConfig &config, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    return config.read(buffer);
}

// The test fails if the file cannot be opened or fewer bytes are written than given.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Serves `good` and then fails, as a disk that breaks down mid-file would.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QByteArray good) : m_good(std::move(good)) {}

protected:
    // Once m_good is used up this returns -1, not 0, so the reader sees a read error where it
    // would otherwise see end of file.
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_pos >= m_good.size())
            return -1;
        const qint64 n = qMin(maxSize, m_good.size() - m_pos);
        memcpy(data, m_good.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    // Writing is always refused; the device exists only to be read.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_good;
    qint64 m_pos = 0;
};

} // namespace

// Every label must be 48 printable ASCII bytes ending in a colon, with no two alike, because
// matching compares the first 48 bytes of a line byte for byte.
TEST(SuiteConfigLabels, AreFortyEightPrintableCharactersEachAndDistinct)
{
    QSet<QByteArray> seen;
    for (int i = 0; i < SuiteConfig::LabelCount; ++i) {
        const QByteArray &label = SuiteConfig::label(i);
        SCOPED_TRACE(label.toStdString());
        EXPECT_EQ(label.size(), 48);
        EXPECT_EQ(label.back(), ':');
        for (char c : label)
            EXPECT_TRUE(c >= ' ' && c <= '~');
        EXPECT_FALSE(seen.contains(label));
        seen.insert(label);
    }
    // The indices the program relies on, and the labels easiest to mistype.
    EXPECT_EQ(SuiteConfig::label(Server), "IP DO SERVIDOR CENTRAL.........................:");
    EXPECT_EQ(SuiteConfig::label(SuiteConfig::BackupPath), "CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA......:");
    EXPECT_EQ(SuiteConfig::label(Colour), "COR DE FUNDO DAS TELAS.........................:");
    EXPECT_EQ(SuiteConfig::label(ActivityLog), "LOG DE ATIVIDADES..............................:");
    EXPECT_EQ(SuiteConfig::label(Logoff), "TEMPO PARA LOGOFF AUTOMATICO...................:");
    EXPECT_EQ(SuiteConfig::label(38), "HABILITAR BOTAO \"REPETIR PEDIDO\"...............:");
    EXPECT_EQ(SuiteConfig::label(63), "INCLUIR DADOS CLIENTE NA REQ. (ENTR. DOMICILIO):");
    EXPECT_EQ(SuiteConfig::label(78), "INCLUIR TEXTO \"PEDIDO\" OU \"ORCAM\" NA REQUISICAO:");
    EXPECT_EQ(SuiteConfig::label(80), "OCULTAR BOTAO \"INSERIR\" NA PESQUISA DE MEDICO..:");
    EXPECT_EQ(SuiteConfig::label(129), "VOLUME TOTAL DA FORMULA A SER MOSTRADO NA OM...:");
}

TEST(SuiteConfigRead, HeadingsOnlyLeaveEverySettingAtItsInitialValue)
{
    // The constructor argument becomes the colour reported while the colour setting is unset; a
    // default-constructed config reports ButtonFace instead.
    SuiteConfig config(12345);
    const QByteArray file = join({"==============================================================",
                                  "           CONFIGURACOES DA ESTACAO",
                                  "",
                                  "--------------------------------------------------------------"});
    EXPECT_FALSE(readBytes(config, file));
    for (int i = 0; i < SuiteConfig::LabelCount; ++i)
        EXPECT_FALSE(config.isSet(i)) << i;
    EXPECT_EQ(config.centralServerAddress(), QString());
    EXPECT_EQ(config.screenColour(), 12345);
    // value(Colour) renders the colour as decimal text even when the file never set it, yet isSet
    // stays false and describeSetValues stays empty.
    EXPECT_EQ(config.value(Colour), QStringLiteral("12345"));
    EXPECT_TRUE(config.describeSetValues().isEmpty());

    EXPECT_EQ(SuiteConfig().screenColour(), SuiteConfig::ButtonFace);
}

TEST(SuiteConfigRead, SeventyCharacterValueKeepsColumnsUpTo109ThenTheSettingWidth)
{
    QByteArray seventy;
    for (int i = 0; i < 70; ++i)
        seventy += char('A' + i % 26);
    const struct {
        int index;
        int width;
    } cases[] = {{Server, 60}, {Workstation, 40}, {2, 40}, {3, 40}, {SuiteConfig::BackupPath, 60},
                 {ActivityLog, 3}, {Logoff, 30}, {7, 30}, {129, 30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        // Each width plus the 49 columns before the value never passes 109: a 60-wide setting
        // fills columns 50 to 109, and the activity log keeps only 3 characters.
        EXPECT_EQ(SuiteConfig::width(c.index), c.width);
        SuiteConfig config;
        EXPECT_FALSE(readBytes(config, join({line(c.index, seventy)})));
        EXPECT_EQ(config.value(c.index), QString::fromLatin1(seventy.left(c.width)));
    }

    // The cut at column 109 comes before cleaning: blanks there do not pull
    // later characters in.
    SuiteConfig config;
    EXPECT_FALSE(readBytes(config, join({line(SuiteConfig::BackupPath, QByteArray(10, ' ') + seventy)})));
    // Columns 50 to 109 hold 10 blanks and the first 50 letters; trimming leaves those 50 letters,
    // under the width of 60.
    EXPECT_EQ(config.value(SuiteConfig::BackupPath), QString::fromLatin1(seventy.left(50)));
}

TEST(SuiteConfigRead, ValueCleaningAndColumns)
{
    // Every case matches the label, so isSet is true even where the cleaned value is empty.
    const QByteArray label = SuiteConfig::label(Server);
    const struct {
        const char *name;
        QByteArray line;
        QString value;
    } cases[] = {
        {"blanks around", line(Server, "  192.168.0.10  "), QStringLiteral("192.168.0.10")},
        {"tabs stay", line(Server, "\t10.0.0.1 \t"), QStringLiteral("\t10.0.0.1 \t")},
        {"inner blanks stay", line(Server, " a  b "), QStringLiteral("a  b")},
        {"only blanks", line(Server, QByteArray(60, ' ')), QString()},
        {"48 characters", label, QString()},
        {"49 characters", label + ' ', QString()},
        {"column 49 not looked at", label + "Xhost", QStringLiteral("host")},
        {"Windows-1252", line(Server, "S\xE3o Paulo \x80"), QStringLiteral(u"São Paulo €")},
        {"NUL ends the value", line(Server, QByteArray("a\0b", 3)), QStringLiteral("a")},
        {"NUL after blanks", line(Server, QByteArray(" a  \0b ", 8)), QStringLiteral("a")},
        {"NUL first", line(Server, QByteArray("\0 b", 3)), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SuiteConfig config;
        EXPECT_FALSE(readBytes(config, join({c.line})));
        EXPECT_TRUE(config.isSet(Server));
        EXPECT_EQ(config.centralServerAddress(), c.value);
    }
}

// Matching is case-sensitive, anchored at column 1 and needs all 48 bytes. A lowered label, a
// missing dot, a leading blank, a 47-byte line or a tab for the first byte all leave the setting
// unset.
TEST(SuiteConfigRead, LinesThatOnlyLookLikeSettingsAreIgnored)
{
    const QByteArray label = SuiteConfig::label(Server);
    QByteArray oneDotShort = label;
    oneDotShort.remove(30, 1);
    const QByteArray lines[] = {
        label.toLower() + " 10.0.0.1",
        oneDotShort + "  10.0.0.1",
        " " + label + " 10.0.0.1",
        label.left(47),
        "\t" + label.mid(1) + " 10.0.0.1",
    };
    for (const QByteArray &l : lines) {
        SCOPED_TRACE(l.toStdString());
        SuiteConfig config;
        EXPECT_FALSE(readBytes(config, join({l})));
        EXPECT_FALSE(config.isSet(Server));
    }
}

TEST(SuiteConfigRead, ByteOrderMarkOnlyAtTheStartOfTheFileIsSkipped)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    SuiteConfig config;
    // The mark is dropped only from the first bytes of the stream. The copy before the Logoff
    // label shifts that line's label by three bytes, so it no longer matches.
    EXPECT_FALSE(readBytes(config, bom + join({line(Server, "10.0.0.1"), bom + line(Logoff, "15")})));
    EXPECT_EQ(config.centralServerAddress(), QStringLiteral("10.0.0.1"));
    // Inside the file it is text like any other, and the label does not match.
    EXPECT_FALSE(config.isSet(Logoff));

    // Only the whole mark is skipped: two of its bytes are ordinary text.
    SuiteConfig partial;
    // With two bytes of the mark, the first line starts with those bytes, so its first 48 bytes
    // are not the label.
    EXPECT_FALSE(readBytes(partial, "\xEF\xBB" + join({line(Server, "10.0.0.1")})));
    EXPECT_FALSE(partial.isSet(Server));

    // The colour conversion error counts its lines after the mark as well.
    SuiteConfig colour;
    const auto error = readBytes(colour, bom + join({line(Server, "x"), line(Colour, "azul")}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 2);
}

TEST(SuiteConfigRead, LastOccurrenceWins)
{
    // Each matching line overwrites the earlier value for its index, while settings set once keep
    // their value: Server ends as "segundo" and Colour as 12632256.
    SuiteConfig config;
    EXPECT_FALSE(readBytes(config, join({line(Server, "primeiro"), line(Logoff, "15"), line(Server, "segundo"),
                                         line(Colour, "255"), line(Colour, "12632256")})));
    EXPECT_EQ(config.centralServerAddress(), QStringLiteral("segundo"));
    EXPECT_EQ(config.autoLogoffMinutes(), QStringLiteral("15"));
    EXPECT_EQ(config.screenColour(), 12632256);
}

// Decimal takes an optional sign, and hexadecimal takes a $, 0x or 0X prefix. Hex is read as a
// 32-bit pattern, so $FF00000F gives -16777201. Leading zeros may run past eight hex digits, as
// $000000001 shows.
TEST(SuiteConfigRead, ScreenColourAcceptsSigned32BitDecimalAndHexadecimal)
{
    const struct {
        QByteArray text;
        qint32 colour;
    } cases[] = {
        {"12632256", 12632256},       // RGB 192, 192, 192
        {"-16777201", -16777201},     // button face
        {"$FF00000F", -16777201},     {"0xFF00000F", -16777201}, {"0X0000ff", 255}, {"$000000001", 1},
        {"  42  ", 42},               {"+7", 7},                 {"007", 7},       {"0", 0},
        {"2147483647", 2147483647},   {"-2147483648", static_cast<qint32>(0x80000000u)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        SuiteConfig config;
        EXPECT_FALSE(readBytes(config, join({line(Colour, c.text)})));
        EXPECT_EQ(config.screenColour(), c.colour);
        // The stored colour is converted back to decimal for value(), so "$FF00000F" is reported
        // as "-16777201".
        EXPECT_EQ(config.value(Colour), QString::number(c.colour));
    }
}

TEST(SuiteConfigRead, ScreenColourThatIsNoWholeNumberStopsTheReading)
{
    // Rejected: empty text, trailing characters, decimals outside the signed 32-bit range, hex
    // over 32 bits, a sign with hex or alone, inner blanks, a leading tab (tabs are not trimmed),
    // exponents and commas.
    const QByteArray bad[] = {"",   "abc", "12a", "2147483648", "-2147483649", "$",     "0x", "$1FFFFFFFF",
                              "-",  "- 5", "\t5", "1 2",        "$-1",         "-$10", "1e3", "12,5"};
    for (const QByteArray &text : bad) {
        SCOPED_TRACE(text.toStdString());
        SuiteConfig config(99);
        const auto error = readBytes(config, join({line(Colour, text)}));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->typeName, QStringLiteral("ConvertError"));
        EXPECT_EQ(error->line, 1);
        // A rejected colour leaves both the colour and isSet as they were before the line.
        EXPECT_EQ(config.screenColour(), 99);
        EXPECT_FALSE(config.isSet(Colour));
    }

    // A line of exactly 48 characters: the empty value is no number either.
    SuiteConfig config;
    auto error = readBytes(config, join({SuiteConfig::label(Colour)}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message,
              QStringLiteral(u"'' não é um número inteiro válido (linha 1 de MIROVANT.INI: COR DE FUNDO DAS TELAS)."));
    // The value is placed in the message as it stands, so "%2%3" appears literally and is not
    // treated as placeholders for the line number or label.
    error = readBytes(config, join({line(Colour, "%2%3")}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message,
              QStringLiteral(u"'%2%3' não é um número inteiro válido (linha 1 de MIROVANT.INI: COR DE FUNDO DAS TELAS)."));
}

TEST(SuiteConfigRead, ConversionErrorKeepsEarlierSettingsAndIgnoresLaterLines)
{
    SuiteConfig config;
    const auto error =
        readBytes(config, join({"TITULO", line(Server, "10.0.0.1"), line(Colour, "255"), line(Logoff, "20"),
                                line(Colour, " cinza "), line(Server, "10.0.0.2"), line(Colour, "0")}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->typeName, QStringLiteral("ConvertError"));
    EXPECT_EQ(error->line, 5);
    EXPECT_EQ(error->message,
              QStringLiteral(u"'cinza' não é um número inteiro válido (linha 5 de MIROVANT.INI: COR DE FUNDO DAS TELAS)."));
    EXPECT_EQ(config.centralServerAddress(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(config.screenColour(), 255);
    EXPECT_EQ(config.autoLogoffMinutes(), QStringLiteral("20"));
}

TEST(SuiteConfigRead, AnyLineEndIsALineEnd)
{
    // The colour error names the line, so a miscounted line end shows.
    const QList<QByteArray> lines = {line(Server, "10.0.0.1"), "", line(Logoff, "5"), line(Colour, "x")};
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"CR LF", join(lines, "\r\n")},
        {"LF", join(lines, "\n")},
        {"CR", join(lines, "\r")},
        {"no end on the last line", join(lines, "\r\n").chopped(2)},
        {"mixed", lines[0] + "\r\n" + lines[1] + "\n" + lines[2] + "\r" + lines[3]},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SuiteConfig config;
        const auto error = readBytes(config, c.bytes);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->line, 4);
        EXPECT_EQ(config.centralServerAddress(), QStringLiteral("10.0.0.1"));
        EXPECT_EQ(config.autoLogoffMinutes(), QStringLiteral("5"));
    }

    // LF CR is two line ends, and so is CR CR LF.
    SuiteConfig config;
    auto error = readBytes(config, "a\n\rb\r\r\n" + line(Colour, "x"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 5);

    // A CR LF pair split across two reads of the device is still one line end.
    const QByteArray longLine(64 * 1024 - 1, 'x');
    error = readBytes(config, longLine + "\r\n" + line(Colour, "x"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 2);
}

TEST(SuiteConfigRead, JunkLongLinesAndMegabytesReadWithoutTrouble)
{
    // A fixed seed makes the 6 MiB of random bytes the same on every run.
    QRandomGenerator random(1252);
    QByteArray junk(6 * 1024 * 1024, Qt::Uninitialized);
    for (char &c : junk)
        c = static_cast<char>(random.bounded(256));
    QByteArray veryLong = line(Workstation, "10.0.0.99").leftJustified(109, ' ');
    veryLong += QByteArray(3 * 1024 * 1024, 'x');
    // The thousand NULs form a line of their own, ended by the LF, so the Server line after them
    // still starts at column 1.
    const QByteArray bytes = line(Logoff, "10") + "\r\n" + junk + "\r\n" + veryLong + "\r\n" +
                             QByteArray(1000, '\0') + "\n" + line(Server, "servidor") + "\r\n";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(SuiteConfig::fileName());
    writeFile(path, bytes);
    SuiteConfig config;
    std::optional<SuiteConfig::ReadError> error;
    ASSERT_EQ(config.readFile(path, &error), SuiteConfig::FileStatus::Read);
    EXPECT_FALSE(error) << error->message.toStdString();
    EXPECT_EQ(config.autoLogoffMinutes(), QStringLiteral("10"));
    EXPECT_EQ(config.value(Workstation), QStringLiteral("10.0.0.99"));
    EXPECT_EQ(config.centralServerAddress(), QStringLiteral("servidor"));
}

TEST(SuiteConfigFile, MissingFileIsNoError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SuiteConfig config;
    // The error is preset so the check below shows that a missing file clears it rather than
    // leaving it alone.
    std::optional<SuiteConfig::ReadError> error = SuiteConfig::ReadError{};
    EXPECT_EQ(config.readFile(dir.filePath(SuiteConfig::fileName()), &error), SuiteConfig::FileStatus::Missing);
    EXPECT_FALSE(error);
    // An empty path counts as missing, and a null error pointer is accepted.
    EXPECT_EQ(config.readFile(QString(), nullptr), SuiteConfig::FileStatus::Missing);
    EXPECT_EQ(SuiteConfig::missingFileMessage(),
              QStringLiteral(u"Arquivo MIROVANT.INI não encontrado. Execute o programa Zelquor.exe para criá-lo."));
}

TEST(SuiteConfigFile, ReadsAFileOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(SuiteConfig::fileName());
    // $00C0C0C0 is 12632256; the blanks around the address are trimmed.
    writeFile(path, join({"CONFIGURACAO", line(Server, "  127.0.0.1/3051  "), line(Colour, "$00C0C0C0")}));
    SuiteConfig config;
    std::optional<SuiteConfig::ReadError> error;
    ASSERT_EQ(config.readFile(path, &error), SuiteConfig::FileStatus::Read);
    EXPECT_FALSE(error);
    EXPECT_EQ(config.centralServerAddress(), QStringLiteral("127.0.0.1/3051"));
    EXPECT_EQ(config.screenColour(), 12632256);
}

TEST(SuiteConfigFile, FolderInPlaceOfTheFileIsAnInputError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(SuiteConfig::fileName());
    ASSERT_TRUE(QDir().mkdir(folder));
    SuiteConfig config;
    std::optional<SuiteConfig::ReadError> error;
    // The status is Read even though opening failed; the failure comes back only through the
    // error, with the path in native separators.
    EXPECT_EQ(config.readFile(folder, &error), SuiteConfig::FileStatus::Read);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->typeName, QStringLiteral("InputError"));
    EXPECT_EQ(error->message, QStringLiteral(u"Não foi possível abrir o arquivo %1: é uma pasta, não um arquivo.")
                                  .arg(QDir::toNativeSeparators(folder)));
}

TEST(SuiteConfigFile, FileWithoutReadPermissionIsAnInputError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SuiteConfig config;
    std::optional<SuiteConfig::ReadError> error;
    const QString locked = dir.filePath(QStringLiteral("locked.ini"));
    writeFile(locked, join({line(Server, "10.0.0.1")}));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    // If the file still opens, the process ignores permissions, so the test cannot produce the
    // failure and is skipped.
    if (QFile probe(locked); probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_EQ(config.readFile(locked, &error), SuiteConfig::FileStatus::Read);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->typeName, QStringLiteral("InputError"));
    EXPECT_EQ(error->message, QStringLiteral(u"Não foi possível abrir o arquivo %1: sem permissão de leitura.")
                                  .arg(QDir::toNativeSeparators(locked)));
}

TEST(SuiteConfigRead, FailureWhileReadingKeepsWhatWasRead)
{
    FailingDevice device(join({line(Server, "10.0.0.1"), line(Logoff, "30")}) + line(Colour, "1"));
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    SuiteConfig config;
    const auto error = config.read(device);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->typeName, QStringLiteral("InputError"));
    EXPECT_EQ(error->line, 3);
    EXPECT_EQ(error->message, QStringLiteral(u"Falha ao ler o arquivo MIROVANT.INI na linha 3: erro de leitura."));
    EXPECT_EQ(config.centralServerAddress(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(config.autoLogoffMinutes(), QStringLiteral("30"));
    EXPECT_FALSE(config.isSet(Colour));
}

TEST(SuiteConfigDescribe, ListsSetValuesInLabelOrder)
{
    SuiteConfig config;
    EXPECT_FALSE(readBytes(config, join({line(Logoff, " 15 "), line(38, "S"), line(Colour, "$FF00000F"),
                                         SuiteConfig::label(Workstation), line(Server, "10.0.0.1"),
                                         line(ActivityLog, "SIM")})));
    // The list follows label index order, not file order. A bare label shows its empty value after
    // the blank, the colour is shown in decimal and " 15 " appears trimmed.
    EXPECT_EQ(config.describeSetValues(),
              QStringList({QStringLiteral("IP DO SERVIDOR CENTRAL.........................: 10.0.0.1"),
                           QStringLiteral("IP DA ESTACAO DO USUARIO.......................: "),
                           QStringLiteral("COR DE FUNDO DAS TELAS.........................: -16777201"),
                           QStringLiteral("LOG DE ATIVIDADES..............................: SIM"),
                           QStringLiteral("HABILITAR BOTAO \"REPETIR PEDIDO\"...............: S"),
                           QStringLiteral("TEMPO PARA LOGOFF AUTOMATICO...................: 15")}));
}
