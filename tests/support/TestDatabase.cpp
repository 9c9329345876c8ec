#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <stdexcept>

namespace cadv::test {

std::shared_ptr<fb::Client> client()
{
    return fb::Client::load();
}

int serverPort()
{
    const QString text = qEnvironmentVariable("TEST_SERVER_PORT");
    if (text.isEmpty())
        return 3051;
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1024 || port > 65535)
        throw std::runtime_error("TEST_SERVER_PORT is not a port from 1024 to 65535: " + text.toStdString());
    return port;
}

QString serverAddress()
{
    return QStringLiteral("127.0.0.1/%1").arg(serverPort());
}

namespace {

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// A template made before this test program was built may lack a change of
// the schema; one made since is current.
bool templateIsCurrent(const QFileInfo &file)
{
    if (!file.isFile())
        return false;
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return !self.exists() || file.lastModified() >= QFileInfo(self.symLinkTarget()).lastModified();
}

// Copies the template of `demo` to `target`, making the template first when
// there is none. Test programs run side by side (ctest -j), so the folder is
// locked while a template is made or copied.
void copyTemplate(DemoData demo, const QString &target)
{
    const QDir folder(QStringLiteral(CADV_TEST_TEMPLATE_DIR));
    if (!folder.mkpath(QStringLiteral(".")))
        fail(QStringLiteral("cannot create %1").arg(folder.path()));
    const QString name = demo == DemoData::Demo ? QStringLiteral("central-demo.fdb") : QStringLiteral("central.fdb");
    const QString path = folder.filePath(name);

    QLockFile lock(path + QStringLiteral(".lock"));
    // Making a template may take longer than any fixed time on a busy machine;
    // only a holder that has died frees the lock.
    lock.setStaleLockTime(0);
    if (!lock.lock())
        fail(QStringLiteral("cannot lock %1").arg(path));
    if (!templateIsCurrent(QFileInfo(path))) {
        const QString building = path + QStringLiteral(".new");
        QFile::remove(path);
        QFile::remove(building);
        createCentralDatabase(client(), building, demo); // closed again when the attachment goes
        if (!QFile::rename(building, path))
            fail(QStringLiteral("cannot rename %1").arg(building));
    }
    if (!QFile::copy(path, target))
        fail(QStringLiteral("cannot copy %1 to %2").arg(path, target));
    // The copy keeps the template's read-only bits where there are any.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

} // namespace

ScratchDatabase::ScratchDatabase(DemoData demo, const QString &server)
{
    m_folderPath = m_dir.path();
    const QString file = QDir(m_folderPath).filePath(QStringLiteral("central.fdb"));
    m_path = server.isEmpty() ? file : server + QLatin1Char(':') + file;
    copyTemplate(demo, file);
    fb::ConnectParams params;
    params.database = m_path;
    m_att = fb::Attachment::attach(client(), params);
}

ScratchDatabase::~ScratchDatabase() = default;

QString scalar(fb::Attachment &att, const QString &sql, const std::vector<Value> &params)
{
    auto tr = att.startTransaction();
    fb::Statement stmt(*tr, sql);
    stmt.bindAll(params);
    auto rs = stmt.open();
    if (!rs->next())
        return {};
    return valueToString(rs->value(0));
}

} // namespace cadv::test
