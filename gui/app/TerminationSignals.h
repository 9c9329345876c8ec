#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace cadv {

// A request to end the program from outside (SIGTERM or SIGINT: the end of a
// session, Ctrl+C in a terminal; on Windows the console being closed) closes
// `window` as its close box does, with the same questions. The closing runs
// in the event loop. One at a time; the previous handlers come back when it
// is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QWidget *window);
    ~TerminationSignals() override;

private:
    void received();

    QPointer<QWidget> m_window;
};

} // namespace cadv
