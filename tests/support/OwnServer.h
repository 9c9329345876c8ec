#pragma once

// A Firebird server of a test's own, beside the shared private one, for the
// faults that need a server that goes away and comes back. The test's
// target defines CADV_SOURCE_DIR (the checkout, for the server script).

#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace cadv::test {

// A server of the test's own, on a port of its own, so that stopping it
// leaves the shared one alone.
class OwnServer {
public:
    OwnServer()
    {
        m_script = QDir(QStringLiteral(CADV_SOURCE_DIR)).absoluteFilePath(QStringLiteral("scripts/test-server.sh"));
        m_port = serverPort() + 10;
        m_address = QStringLiteral("127.0.0.1/%1").arg(m_port);
    }
    ~OwnServer() { run({QStringLiteral("stop"), m_dir.path()}); }
    bool start() { return run({QStringLiteral("start"), m_dir.path(), QString::number(m_port)}); }
    // Goes away at once, as a server that crashes or loses power: a polite
    // stop may wait on its attachments for longer than the test should.
    bool stop()
    {
        QFile file(QDir(m_dir.path()).filePath(QStringLiteral("firebird.pid")));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const pid_t pid = static_cast<pid_t>(file.readAll().trimmed().toLongLong());
        if (pid <= 0 || ::kill(pid, SIGKILL) != 0)
            return false;
        for (int i = 0; i < 100 && alive(pid); ++i)
            QThread::msleep(100);
        return !alive(pid);
    }
    const QString &address() const { return m_address; }

private:
    // A process that ended but nobody reaped yet counts as gone.
    static bool alive(pid_t pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype end = line.lastIndexOf(')');
        return end >= 0 && line.size() > end + 2 && line[end + 2] != 'Z' && line[end + 2] != 'X';
    }
    bool run(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("bash"), QStringList{m_script} + args);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QTemporaryDir m_dir;
    QString m_script;
    int m_port = 0;
    QString m_address;
};

} // namespace cadv::test
