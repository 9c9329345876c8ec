/*
 * Builds a framed main-window panel that starts hidden, with an optional navy title label and a
 * body widget that covers the whole frame beneath that label. Each resize places the title at its
 * set geometry or across a 26-pixel top strip, stretches the body over the panel and lowers it.
 * Enter or Esc keys that reach the panel press its default or cancel button. Showing and hiding
 * done by the program emit opened and closed.
 */
#include "gui/kit/SubPanel.h"

#include "gui/kit/PanelKit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace cadv {

SubPanel::SubPanel(const QString &objectName, const QString &title, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    // An empty title creates no label, so m_title stays null and every title step below is
    // skipped.
    if (!title.isEmpty()) {
        m_title = new QLabel(title, this);
        m_title->setObjectName(objectName + QStringLiteral("Titulo"));
        m_title->setAlignment(Qt::AlignCenter);
        kit::paint(m_title, kit::kNavy);
        QPalette pal = m_title->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        m_title->setPalette(pal);
        QFont f = m_title->font();
        f.setBold(true);
        m_title->setFont(f);
    }
    m_body = new QWidget(this);
    hide();
}

void SubPanel::setTitleGeometry(const QRect &geometry)
{
    m_titleGeometry = geometry;
    // The geometry is also stored so that each later resize applies it again.
    if (m_title)
        m_title->setGeometry(geometry);
}

void SubPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // An invalid, never-set geometry gives the default strip: a 685-wide panel gets a title at 0,0
    // that is 685 by 26.
    if (m_title)
        m_title->setGeometry(m_titleGeometry.isValid() ? m_titleGeometry : QRect(0, 0, width(), 26));
    // Positions the owners give their controls are counted from the panel's
    // own corner, title bar included.
    m_body->setGeometry(0, 0, width(), height());
    // The body covers the title's area too, so it is lowered; otherwise it would paint over the
    // title bar.
    m_body->lower();
}

bool SubPanel::pressKeyButton(int key)
{
    QPushButton *b = nullptr;
    if (key == Qt::Key_Escape)
        b = m_cancel;
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        b = m_default;
    // A cancel or default button that was deleted, disabled or hidden lets the key go on up to the
    // parent.
    if (!b || !b->isEnabled() || !b->isVisible())
        return false;
    b->click();
    return true;
}

kit::PanelDeclaration SubPanel::declaration()
{
    return {.panel = this};
}

void SubPanel::keyPressEvent(QKeyEvent *event)
{
    // Reached only by keys the focused control inside the panel left unused.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        // KeypadModifier is allowed so that Enter on the numeric keypad works like Return.
        if (pressKeyButton(event->key())) {
            event->accept();
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

void SubPanel::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Spontaneous events come from the window system, such as minimizing and restoring, and emit
    // nothing.
    if (!event->spontaneous())
        Q_EMIT opened();
}

void SubPanel::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    if (!event->spontaneous())
        Q_EMIT closed();
}

} // namespace cadv
