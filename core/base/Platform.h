#pragma once

#include "core/base/CallStack.h"

#include <QObject>
#include <QString>

// Every call into the operating system that Qt does not wrap lives in
// Platform.cpp (CallStack's too), each with a fallback that builds anywhere,
// so that the rest of the program compiles unchanged on Windows.

namespace cadv::platform {

// The login name of the process's user; empty when the system does not say.
QString operatingSystemUserName();

// The request to end the program from outside (SIGTERM or SIGINT; the
// console being closed or the session ending on Windows) turned into a
// signal delivered by the event loop. One at a time; the previous handlers
// come back when it is destroyed. Emits nothing where the platform has no
// such request.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject *parent = nullptr);
    ~TerminationRequests() override;

    // Whether the handlers are in place.
    bool isActive() const { return m_active; }

signals:
    void requested();

private:
    void drain();

    bool m_active = false;
    QObject *m_notifier = nullptr;
};

} // namespace cadv::platform
