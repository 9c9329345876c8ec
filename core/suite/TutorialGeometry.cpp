/*
 * Reads, writes and creates the manual window's geometry file, and sizes the window's controls.
 * bytes() builds the six CR LF lines from fixed labels and zero-padded numbers, and parse() reads
 * them back by matching the first 23 bytes of each line against the four number labels.
 * readOrCreate() hands the defaults to write() when the file is absent and otherwise parses it.
 * write() goes through QSaveFile, falling back to writing in place. manualLayout() is plain
 * arithmetic, apart from the file.
 */
#include "core/suite/TutorialGeometry.h"

#include "core/base/Error.h"
#include "core/suite/FileProblem.h"
#include "core/suite/SuitePaths.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace cadv {

namespace {

// Each number label below is exactly this long, so mid(LabelWidth + 1) skips the label and the one
// space after it.
constexpr int LabelWidth = 23;

const QByteArray kTitle = "POSICAO E FORMATO DO TUTORIAL";
// As long as the title, so it underlines it; parse() never looks at either line.
const QByteArray kRule(29, '=');
const QByteArray kTop = "MARGEM SUPERIOR.......:";
const QByteArray kLeft = "MARGEM ESQUERDA.......:";
const QByteArray kHeight = "ALTURA................:";
const QByteArray kWidth = "LARGURA...............:";

// Widening to qint64 before qAbs keeps the smallest int from overflowing.
QByteArray number(int value)
{
    // At least three digits after the sign: 56 -> 056, -8 -> -008.
    const QByteArray digits = QByteArray::number(qAbs(qint64(value))).rightJustified(3, '0');
    return value < 0 ? '-' + digits : digits;
}

int wholeNumber(const QByteArray &text)
{
    bool ok = false;
    // Trimming accepts padding spaces; an empty, non-numeric or out-of-range text fails and aborts
    // the whole parse.
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' não é um número inteiro válido.").arg(QString::fromLatin1(text)));
    return v;
}

} // namespace

TutorialIni::TutorialIni(QString path)
    : m_path(path.isEmpty() ? paths::inSuiteFolder(fileName()) : std::move(path))
{
}

QByteArray TutorialIni::bytes(const TutorialGeometry &g)
{
    QByteArray out;
    for (const QByteArray &line : {kTitle, kRule, kTop + ' ' + number(g.top), kLeft + ' ' + number(g.left),
                                   kHeight + ' ' + number(g.height), kWidth + ' ' + number(g.width)})
        out += line + "\r\n";
    return out;
}

TutorialGeometry TutorialIni::parse(const QByteArray &bytes)
{
    TutorialGeometry g;
    // Splitting on LF and then dropping one CR reads both line ends; title, rule, blank and
    // unknown lines match no label and are skipped, and a repeated label keeps its last value.
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray label = line.left(LabelWidth);
        int *target = label == kTop      ? &g.top
                      : label == kLeft   ? &g.left
                      : label == kHeight ? &g.height
                      : label == kWidth  ? &g.width
                                         : nullptr;
        if (target)
            *target = wholeNumber(line.mid(LabelWidth + 1));
    }
    return g;
}

TutorialGeometry TutorialIni::readOrCreate() const
{
    QFile file(m_path);
    if (!file.exists()) {
        // The freshly written defaults are returned without reading the file back.
        const TutorialGeometry defaults;
        write(defaults);
        return defaults;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                             .arg(m_path, fileFailureReason(file, FileAccess::Read)));
    return parse(file.readAll());
}

void TutorialIni::write(const TutorialGeometry &geometry) const
{
    QSaveFile file(m_path);
    // Other programs of the suite may hold the file open; write in place.
    file.setDirectWriteFallback(true);
    // Short-circuiting commits only after the open and the write succeeded; an uncommitted
    // QSaveFile discards what it wrote.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes(geometry)) < 0 || !file.commit())
        throw InputError(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_path, fileFailureReason(file, FileAccess::Write)));
}

ManualLayout manualLayout(int outerWidth, int outerHeight)
{
    // Half the width, a half going to the even neighbour (513 -> 256, 515 -> 258).
    int half = outerWidth / 2;
    // Division truncates toward zero, so an odd half is moved away from zero: 515 gives 257, then
    // 258, and -515 gives -258.
    if (outerWidth % 2 != 0 && half % 2 != 0)
        half += (outerWidth > 0 ? 1 : -1);
    // With the defaults, 513 by 272 gives text 142 by 489, buttons at 212, 245 wide, next button
    // at 248.
    return {outerHeight - 130, outerWidth - 24, outerHeight - 60, half - 11, half - 8};
}

} // namespace cadv
