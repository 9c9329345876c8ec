#include "gui/controls/BoundControl.h"

#include "gui/base/ErrorReport.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace cadv {

namespace {

// Focus that leaves for a pop-up or another window is not the user leaving
// the field: no write, no exit rules.
bool movesWithinWindow(const QFocusEvent *e)
{
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

bool isPlainEscape(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier;
}

} // namespace

BoundControl::BoundControl(QWidget *control, DBFieldLink::Access access, Escape escape)
    : QObject(control), m_link(new DBFieldLink(control, std::move(access))), m_escape(escape)
{
    setObjectName(QStringLiteral("BoundControl"));
}

BoundControl *BoundControl::of(QWidget *control)
{
    return control ? control->findChild<BoundControl *>(QStringLiteral("BoundControl"), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

bool BoundControl::takeShortcutOverride(QEvent *e)
{
    // Esc with something to drop belongs to the field, not to a shortcut.
    if (e->type() != QEvent::ShortcutOverride || !isPlainEscape(static_cast<QKeyEvent *>(e)))
        return false;
    if (m_escape == Escape::DropsTyped && !m_link->modified())
        return false;
    e->accept();
    return true;
}

bool BoundControl::keyPress(QKeyEvent *e, const std::function<void()> &reverted)
{
    // The owner's key rules are the handler of the key: a key they failed
    // on is spent.
    bool handled = false;
    if (m_keyHandler && (!guarded([&] { handled = m_keyHandler(e); }) || handled)) {
        e->accept();
        return true;
    }
    if (!isPlainEscape(e))
        return false;
    const bool dropped = m_link->revert();
    if (dropped && reverted)
        reverted();
    if (dropped || m_escape == Escape::AlwaysOwn) {
        e->accept();
        return true;
    }
    return false;
}

void BoundControl::focusIn()
{
    m_quiet = false;
    m_link->enter();
}

bool BoundControl::entered(const QFocusEvent *e) const
{
    return movesWithinWindow(e);
}

bool BoundControl::left(const QFocusEvent *e)
{
    if (m_quiet) {
        m_quiet = false;
        return false;
    }
    return movesWithinWindow(e) && m_link->exit();
}

void BoundControl::leaveQuietly()
{
    m_link->reload();
    m_quiet = true;
}

} // namespace cadv
