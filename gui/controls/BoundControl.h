#pragma once

#include "gui/controls/DBFieldLink.h"

#include <QObject>
#include <functional>

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QWidget;

namespace cadv {

// The focus, Esc and key handling that the edit, the combo box and the memo
// share; each control calls it from its own event handlers and owns one.
class BoundControl : public QObject {
    Q_OBJECT
public:
    // Consumes the key when it answers true.
    using KeyHandler = std::function<bool(QKeyEvent *)>;
    enum class Escape {
        DropsTyped, // Esc is the control's only while it holds typed text
        AlwaysOwn,  // Esc always belongs to the control
    };

    BoundControl(QWidget *control, DBFieldLink::Access access, Escape escape);

    DBFieldLink *link() const { return m_link; }
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

    // From the control's event(): answers true when it took a shortcut
    // override that the control needs as a key.
    bool takeShortcutOverride(QEvent *e);
    // From keyPressEvent(): answers true when the key was consumed;
    // `reverted` runs after Esc dropped the typed text.
    bool keyPress(QKeyEvent *e, const std::function<void()> &reverted = {});
    // Before the base class's focusInEvent.
    void focusIn();
    // After the base class's focusInEvent and focusOutEvent: whether to
    // announce that the user entered or left the control.
    bool entered(const QFocusEvent *e) const;
    bool left(const QFocusEvent *e);

    // The next time the focus leaves, the typed text is dropped and nothing
    // is written or announced: the change is being cancelled.
    void leaveQuietly();

    // The shared part of a bound control, or null.
    static BoundControl *of(QWidget *control);

private:
    DBFieldLink *m_link;
    KeyHandler m_keyHandler;
    Escape m_escape;
    bool m_quiet = false;
};

} // namespace cadv
