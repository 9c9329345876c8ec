#include "gui/kit/ContextHelp.h"

#include "gui/base/ErrorReport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace cadv::help {

namespace {

QString &current()
{
    static QString s = QStringLiteral(""); // empty, never null: stored as an empty text
    return s;
}

std::function<void()> &opener()
{
    static std::function<void()> f;
    return f;
}

// What one control declared; a child of the control, so it goes with it.
class HelpFilter : public QObject {
public:
    explicit HelpFilter(QWidget *control) : QObject(control), m_control(control)
    {
        setObjectName(QStringLiteral("HelpFilter"));
        control->installEventFilter(this);
        // An editable combo's requests and keys arrive at its line edit.
        if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }

    static HelpFilter *of(QWidget *control)
    {
        for (QObject *child : control->children())
            if (auto *f = dynamic_cast<HelpFilter *>(child))
                return f;
        return new HelpFilter(control);
    }

    QWidget *m_control;
    QString subject;
    Events events;
    QPointer<QMenu> menu;
    bool f1 = false;

    void set(On event) const
    {
        if (events.testFlag(event))
            setSubject(subject);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::ContextMenu: {
            set(On::RightClick);
            if (!menu)
                return false;
            auto *ce = static_cast<QContextMenuEvent *>(e);
            const QPoint at = ce->reason() == QContextMenuEvent::Mouse ? ce->globalPos()
                                                                        : m_control->mapToGlobal(QPoint(0, 0));
            menu->popup(at);
            return true;
        }
        case QEvent::MouseMove:
            if (!static_cast<QMouseEvent *>(e)->buttons())
                set(On::MouseMove);
            return false;
        case QEvent::KeyPress:
            // An editable combo hands its keys on to its line edit: once only.
            if (f1 && watched == m_control && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1)
                guarded(openManual);
            return false;
        default:
            return false;
        }
    }
};

// The mouse over a grid, list or memo, and its right-click, are over its
// viewport.
QWidget *viewportOf(QWidget *control)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(control);
    return area ? area->viewport() : nullptr;
}

// The control of `now`'s window that held the focus before `now`, or null
// when none has since the window opened. Remembered per window: focus
// coming back from another window (a menu, a message box, the manual) lands
// where it left, and that is no entering.
QWidget *previousInWindow(QWidget *now)
{
    static QHash<const QWidget *, QPointer<QWidget>> last;
    QWidget *window = now->window();
    auto it = last.find(window);
    if (it == last.end()) {
        it = last.insert(window, {});
        QObject::connect(window, &QObject::destroyed, qApp, [window] { last.remove(window); });
    }
    QWidget *previous = it->data();
    *it = now;
    return previous;
}

// Focus entering a control from another control of its window outside it:
// followed through the application's focus changes, since a container's own
// focus-in never comes.
void followFocus()
{
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        if (!now)
            return;
        QWidget *old = previousInWindow(now);
        if (!old)
            return;
        for (QWidget *w = now; w; w = w->parentWidget()) {
            HelpFilter *f = nullptr;
            for (QObject *child : w->children())
                if ((f = dynamic_cast<HelpFilter *>(child)))
                    break;
            if (f && f->events.testFlag(On::Enter) && old != w && !w->isAncestorOf(old)) {
                f->set(On::Enter);
                return;
            }
            if (w->isWindow())
                return;
        }
    });
}

} // namespace

QString subject()
{
    return current();
}

void setSubject(const QString &subject)
{
    current() = subject.isNull() ? QStringLiteral("") : subject;
}

void setManualOpener(std::function<void()> f)
{
    opener() = std::move(f);
}

void openManual()
{
    if (opener())
        opener()();
}

void declare(QWidget *control, const QString &text, Events events)
{
    HelpFilter *f = HelpFilter::of(control);
    f->subject = text;
    f->events = events;
    QWidget *viewport = viewportOf(control);
    if (viewport)
        viewport->installEventFilter(f);
    if (events.testFlag(On::MouseMove)) {
        control->setMouseTracking(true);
        if (viewport)
            viewport->setMouseTracking(true);
    }
    if (events.testFlag(On::Enter))
        followFocus();
    if (events.testFlag(On::Pick))
        if (auto *combo = qobject_cast<QComboBox *>(control))
            QObject::connect(combo, &QComboBox::activated, f, [f] { f->set(On::Pick); });
}

void attachMenu(QWidget *control, QMenu *menu)
{
    HelpFilter::of(control)->menu = menu;
}

void openOnF1(QWidget *control)
{
    HelpFilter *f = HelpFilter::of(control);
    f->f1 = true;
}

} // namespace cadv::help
