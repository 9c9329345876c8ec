#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <exception>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace cadv {

class CachedDataset;
class DBComboBox;
class DBEdit;
class DBMemo;

// The layout vocabulary every panel of the window is written in: colours,
// fonts, labels left of their fields, buttons, and the Enter key that moves
// on like Tab. Positions are the panel's own pixels.
namespace kit {

inline const QColor kNavy(0, 0, 128);
inline const QColor kMaroon(128, 0, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kGreen(0, 128, 0);

// `family` as installed, else its packaged stand-in (see installFontStandIns).
QFont makeFont(const char *family, int pixels, bool bold = false);

// The suite's faces resolved to packaged metric- and look-alikes; once, before
// any panel is built.
void installFontStandIns();

// Text colour of a label, button or field. Set for the active and inactive
// groups only: a disabled control keeps the style's greyed look.
void colourText(QWidget *w, const QColor &c);

// Background colour, filled.
void paint(QWidget *w, const QColor &c);

// A bound field: where it sits, its label and its column.
struct FieldSpec {
    const char *name;
    const char *label;
    const char *column;
    const char *format;
    QRect geometry;
    QColor labelColour = kNavy;
};

// A label right-aligned to end just left of `field`, on its row.
QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &field, const QFont &font, const QColor &colour);

// The field of `decl` bound to `dataset`, with its label (object name
// "Label" + the field's name); both in `font`. The label goes to `label` when given.
DBEdit *makeEdit(QWidget *parent, CachedDataset *dataset, const FieldSpec &decl, const QFont &font,
                 QLabel **label = nullptr);
DBComboBox *makeCombo(QWidget *parent, CachedDataset *dataset, const FieldSpec &decl, const QFont &font,
                 QLabel **label = nullptr);
DBMemo *makeMemo(QWidget *parent, CachedDataset *dataset, const FieldSpec &decl, const QFont &font,
                 QLabel **label = nullptr);

struct ButtonSpec {
    const char *name;
    const char *caption;
    QRect geometry;
    QColor colour = Qt::black;
    bool bold = false;
    int pixels = 13;
    // Reached by Tab; otherwise only by a click or its accelerator.
    bool tabStop = false;
};

QPushButton *makeButton(QWidget *parent, const ButtonSpec &decl);

// Whether `label` shows its whole text in the room it has: on one line, or
// wrapped onto as many lines as its height holds.
bool showsWholeText(const QLabel *label);

// A text wider than its label wraps, and the label grows downwards to hold
// the lines, never past `bottom` (in its parent's pixels) and never shorter
// than it was declared. Call again after each new text.
void fitText(QLabel *label, int declaredHeight, int bottom);

bool isEnter(const QKeyEvent *e);
bool isPlainEscape(const QKeyEvent *e);

// On to the next control that Tab would reach.
void moveOn(QWidget *from);

// Why a list could not be read (or a row of it deleted), in the clerk's
// words: a clause to follow "Não foi possível mostrar ...: ". Never the
// driver's own text.
QString queryFailureReason(const std::exception &error);

} // namespace kit
} // namespace cadv
