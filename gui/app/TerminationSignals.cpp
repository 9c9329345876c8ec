/*
 * Turns an outside request to end the program into a close of the window, so it passes the same
 * close handling as the close box.
 */
#include "gui/app/TerminationSignals.h"

#include "core/base/Platform.h"

#include <QWidget>

namespace cadv {

TerminationSignals::TerminationSignals(QWidget *window) : QObject(window), m_window(window)
{
    auto *requests = new platform::TerminationRequests(this);
    connect(requests, &platform::TerminationRequests::requested, this, &TerminationSignals::received);
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::received()
{
    // The QPointer is null once the window is gone.
    if (m_window)
        m_window->close();
}

} // namespace cadv
