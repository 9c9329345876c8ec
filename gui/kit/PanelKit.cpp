/*
 * Helpers the panels are built from: fonts, palette colours, labelled bound fields, buttons, text
 * fitting, key tests and a failure message. The make* functions create a widget under its parent
 * and set its name, font and geometry from a spec. For fields, placeField() also puts a label to
 * its left, and fitText() relies on showsWholeText() to choose between one line and wrapping.
 */
#include "gui/kit/PanelKit.h"

#include "gui/controls/DBComboBox.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBMemo.h"
#include "core/firebird/ServerFault.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace cadv::kit {

QFont makeFont(const char *family, int pixels, bool bold)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void installFontStandIns()
{
    // Liberation Sans has Arial's metrics, so captions fit their places; the
    // rounded face is the look of the description and the price.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitutions(QStringLiteral("Arial Rounded MT Bold"),
                               {QStringLiteral("Quicksand"), QStringLiteral("Liberation Sans")});
}

void colourText(QWidget *w, const QColor &c)
{
    // Starting from the widget's own palette keeps every other role as it was.
    QPalette pal = w->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, c);
        pal.setColor(group, QPalette::ButtonText, c);
        pal.setColor(group, QPalette::Text, c);
    }
    w->setPalette(pal);
}

void paint(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    // Without auto-fill, a child widget's Window colour is not painted behind it.
    w->setAutoFillBackground(true);
}

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &field, const QFont &font, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    colourText(label, colour);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label starts at x 4 and stops 5 pixels short of the field. For a field at x 120 the
    // width is 120 - 4 - 5 = 111, covering x 4 to 114 and leaving 115 to 119 empty. A field closer
    // than 9 pixels to the left edge leaves the label no width.
    label->setGeometry(4, field.y(), field.x() - 4 - 5, field.height());
    return label;
}

namespace {

template <class Control>
Control *placeField(Control *control, const FieldSpec &decl, const QFont &font, QLabel **labelOut)
{
    const QString name = QString::fromLatin1(decl.name);
    const QString label = QString::fromUtf8(decl.label);
    control->setObjectName(name);
    control->setFieldLabel(label);
    control->setFont(font);
    control->setGeometry(decl.geometry);
    // The label goes into the control's parent, so the field's geometry and the label's share one
    // coordinate system.
    QLabel *l = makeLabel(control->parentWidget(), label, decl.geometry, font, decl.labelColour);
    l->setObjectName(QStringLiteral("Label") + name);
    if (labelOut)
        *labelOut = l;
    return control;
}

} // namespace

DBEdit *makeEdit(QWidget *parent, CachedDataset *dataset, const FieldSpec &decl, const QFont &font,
                 QLabel **label)
{
    auto *edit = new DBEdit(parent);
    edit->bind(dataset, QString::fromLatin1(decl.column), QString::fromLatin1(decl.format));
    return placeField(edit, decl, font, label);
}

DBComboBox *makeCombo(QWidget *parent, CachedDataset *dataset, const FieldSpec &decl, const QFont &font,
                  QLabel **label)
{
    auto *combo = new DBComboBox(parent);
    combo->bind(dataset, QString::fromLatin1(decl.column), QString::fromLatin1(decl.format));
    return placeField(combo, decl, font, label);
}

DBMemo *makeMemo(QWidget *parent, CachedDataset *dataset, const FieldSpec &decl, const QFont &font,
                 QLabel **label)
{
    auto *memo = new DBMemo(parent);
    memo->bind(dataset, QString::fromLatin1(decl.column));
    return placeField(memo, decl, font, label);
}

QPushButton *makeButton(QWidget *parent, const ButtonSpec &decl)
{
    auto *b = new QPushButton(QString::fromUtf8(decl.caption), parent);
    b->setObjectName(QString::fromLatin1(decl.name));
    b->setGeometry(decl.geometry);
    b->setFont(makeFont("Arial", decl.pixels, decl.bold));
    colourText(b, decl.colour);
    // Enter belongs to the panel's default button, never to the focused one.
    b->setAutoDefault(false);
    // ClickFocus keeps Tab from stopping on the button while a click still focuses it.
    if (!decl.tabStop)
        b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

bool showsWholeText(const QLabel *label)
{
    const QRect room = label->contentsRect();
    // A wrapping label compares the height its text needs at the current width with its current
    // height. Otherwise the one-line text size, with explicit line breaks honoured, is compared
    // with the contents rectangle.
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    const QSize text = label->fontMetrics().size(0, label->text());
    return text.width() <= room.width() && text.height() <= room.height();
}

void fitText(QLabel *label, int declaredHeight, int bottom)
{
    // Starting again from one line at the declared height lets a label refitted after a shorter
    // text shrink back.
    label->setWordWrap(false);
    label->resize(label->width(), declaredHeight);
    if (showsWholeText(label))
        return;
    label->setWordWrap(true);
    // Example: declared height 20, text needing 45 at this width, label at y 300 with bottom 330,
    // so the height is min(45, 330 - 300) = 30.
    const int needed = std::max(declaredHeight, label->heightForWidth(label->width()));
    label->resize(label->width(), std::min(needed, bottom - label->y()));
}

bool isEnter(const QKeyEvent *e)
{
    // Return and the keypad's Enter both count.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

bool isPlainEscape(const QKeyEvent *e)
{
    // Unlike KeyRouter::route(), a keypad modifier makes this false.
    return e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier;
}

void moveOn(QWidget *from)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent delivers the Tab synchronously to `from`, handled as a real Tab press on it would
    // be.
    QCoreApplication::sendEvent(from, &tab);
}

QString queryFailureReason(const std::exception &error)
{
    const fb::ServerFault fault = fb::classify(error);
    if (fault == fb::ServerFault::ConnectionLost)
        return QStringLiteral("a conexão com o servidor foi perdida; verifique a rede e o servidor e tente de novo");
    // A delete that waited in vain for a row another workstation holds.
    if (fault == fb::ServerFault::Locked)
        return QStringLiteral("outra estação de trabalho está alterando este cadastro; confira e tente de novo em "
                              "alguns instantes");
    // Any fault other than a lost connection or a lock gets the general clause.
    return QStringLiteral("o banco de dados não atendeu a consulta");
}

} // namespace cadv::kit
