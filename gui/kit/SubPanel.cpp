#include "gui/kit/SubPanel.h"

#include <QLabel>

namespace cadv {

SubPanel::SubPanel(const QString &objectName, const QString &title, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    if (!title.isEmpty()) {
        m_title = new QLabel(title, this);
        m_title->setObjectName(objectName + QStringLiteral("Titulo"));
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setAutoFillBackground(true);
        QPalette pal = m_title->palette();
        pal.setColor(QPalette::Window, QColor(0, 0, 128));
        pal.setColor(QPalette::WindowText, Qt::white);
        m_title->setPalette(pal);
        QFont f = m_title->font();
        f.setBold(true);
        m_title->setFont(f);
    }
    m_body = new QWidget(this);
    hide();
}

void SubPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const int titleHeight = m_title ? 26 : 0;
    if (m_title)
        m_title->setGeometry(0, 0, width(), titleHeight);
    // Positions the owners give their controls are counted from the panel's
    // own corner, title bar included.
    m_body->setGeometry(0, 0, width(), height());
    m_body->lower();
}

} // namespace cadv
