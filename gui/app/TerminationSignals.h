#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

namespace cadv {

// SIGTERM and SIGINT (the end of a session, Ctrl+C in a terminal) close
// `window` as its close box does, with the same questions. The handler only
// writes to a pipe; the closing runs in the event loop. One at a time; the
// previous handlers come back when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QWidget *window);
    ~TerminationSignals() override;

private:
    void received();

    QPointer<QWidget> m_window;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace cadv
