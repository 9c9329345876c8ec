#pragma once

#include <QFlags>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace cadv::help {

// The program's help subject: the manual page (TUTORIAL.ASSUNTO) of the
// control last entered, clicked or pointed at. Empty at start; only the
// controls' declared subjects change it, and the manual opens at it.
QString subject();
void setSubject(const QString &subject);

// How the manual is opened (the main window installs it); openManual() does
// nothing until then.
void setManualOpener(std::function<void()> opener);
void openManual();

// The events on which a control makes its subject the help subject.
enum class On {
    RightClick = 0x1, // a context-menu request, by mouse or keyboard; not consumed
    MouseMove = 0x2,  // the mouse moving over it without a button (tracking is switched on)
    Enter = 0x4,      // the focus entering it, or a control inside it, from outside
    Pick = 0x8,       // an item picked from its list (combo boxes)
};
Q_DECLARE_FLAGS(Events, On)
Q_DECLARE_OPERATORS_FOR_FLAGS(Events)

// One line per control: `control` sets `subject` on `events`.
void declare(QWidget *control, const QString &subject, Events events = On::RightClick);

// `menu` is shown on the control's context-menu requests in place of its
// own menu (at the mouse, or at the control's corner from the keyboard),
// after its subject is set. Requests of controls without a menu of their
// own reach their parent as usual.
void attachMenu(QWidget *control, QMenu *menu);

// F1 in `control` opens the manual; the key goes on to the control.
void openOnF1(QWidget *control);

} // namespace cadv::help
