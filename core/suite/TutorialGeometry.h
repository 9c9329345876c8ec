#pragma once

#include <QByteArray>
#include <QString>

namespace cadv {

// Where the manual window stood when it was last closed on this workstation,
// in screen pixels: outer top, left, height and width.
struct TutorialGeometry {
    int top = 200;
    int left = 300;
    int height = 272;
    int width = 513;
    bool operator==(const TutorialGeometry &) const = default;
};

// The workstation's Tutorial.ini in the suite's folder: six Windows-1252
// lines ending in CR LF, two heading lines and four numbers behind
// 23-character labels, the number from column 25 on, at least three digits.
// Other programs of the suite read and write the same file.
class TutorialIni {
public:
    static QString fileName() { return QStringLiteral("Tutorial.ini"); }

    // `path` defaults to Tutorial.ini in the suite's folder.
    explicit TutorialIni(QString path = {});
    const QString &path() const { return m_path; }

    // The stored geometry; when the file does not exist it is created with
    // the defaults first. A label line missing from the file keeps its
    // default. Throws ConvertError when a number is not a whole number and
    // InputError when the file cannot be read or created.
    TutorialGeometry readOrCreate() const;

    // Rewrites the file whole. Throws InputError when it cannot.
    void write(const TutorialGeometry &geometry) const;

    // The file's exact bytes for `geometry`.
    static QByteArray bytes(const TutorialGeometry &geometry);
    // Reads the bytes of an existing file (any line end); throws ConvertError.
    static TutorialGeometry parse(const QByteArray &bytes);

private:
    QString m_path;
};

// Sizes of the manual window's controls for an outer width and height:
// the two arrow buttons share the width, half of it taken to the nearest
// whole number, a half going to the even neighbour.
struct ManualLayout {
    int textHeight;  // page text
    int textWidth;   // page text and subject line
    int buttonTop;   // both arrow buttons
    int buttonWidth; // both arrow buttons
    int nextLeft;    // next-page button; the previous one stays at 2
};
ManualLayout manualLayout(int outerWidth, int outerHeight);

} // namespace cadv
