#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace cadv {

// The workstation's settings file MIROVANT.INI: fixed-column lines, a
// 48-character label in columns 1-48 and the value in columns 50-109.
// Read once at start-up; never written.
class SuiteConfig {
public:
    static constexpr int LabelCount = 130;

    // 0-based indices, in the order of the label list, of the settings the
    // program uses or treats specially.
    static constexpr int CentralServer = 0;
    static constexpr int BackupPath = 4;
    static constexpr int ScreenColour = 5;
    static constexpr int AutoLogoff = 67;

    // System colour "button face": the screen colour until the file says otherwise.
    static constexpr qint32 ButtonFace = static_cast<qint32>(0xFF00000Fu);

    static QString fileName() { return QStringLiteral("MIROVANT.INI"); }
    static QString missingFileMessage();

    // The 48 bytes of label `index` (0..129), exactly as in the file.
    static const QByteArray &label(int index);
    // Characters kept of the cleaned value of label `index`.
    static int width(int index);

    explicit SuiteConfig(qint32 initialScreenColour = ButtonFace);

    // What stopped the reading, if anything.
    struct ReadError {
        QString typeName; // ConvertError, InputError
        QString message;  // Portuguese, for the general error report
        qint64 line = 0;  // 1-based line that stopped the reading; 0 when none applies
    };

    // Reads every line of `device` until its end or until a line stops the
    // reading; settings of the lines before stay set either way.
    std::optional<ReadError> read(QIODevice &device);

    enum class FileStatus { Read, Missing };
    // Missing when there is no such file; otherwise reads it, with *error set
    // when the file could not be opened or a line stopped the reading.
    FileStatus readFile(const QString &path, std::optional<ReadError> *error);

    bool isSet(int index) const { return m_set[static_cast<size_t>(index)]; }
    // The stored text of a setting (the screen colour as its decimal number).
    QString value(int index) const;

    QString centralServerAddress() const { return m_values[CentralServer]; }
    qint32 screenColour() const { return m_screenColour; }
    QString autoLogoffMinutes() const { return m_values[AutoLogoff]; }

    // "<label> <value>" for every setting a line set, in label order.
    QStringList describeSetValues() const;

private:
    // `fileName` names the file in conversion messages, `where` in I/O ones.
    std::optional<ReadError> readLines(QIODevice &device, const QString &fileName, const QString &where);
    std::optional<ReadError> takeLine(const QByteArray &line, qint64 lineNumber, const QString &fileName);

    std::array<QString, LabelCount> m_values;
    std::array<bool, LabelCount> m_set{};
    qint32 m_screenColour;
};

} // namespace cadv
