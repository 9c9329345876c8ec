#include "tests/support/TestDatabase.h"

#include <QDir>

namespace cadv::test {

std::shared_ptr<fb::Client> client()
{
    return fb::Client::load();
}

QString serverAddress()
{
    return QStringLiteral(CADV_TEST_SERVER_ADDRESS);
}

ScratchDatabase::ScratchDatabase(DemoData demo, const QString &server)
{
    m_folderPath = m_dir.path();
    const QString file = QDir(m_folderPath).filePath(QStringLiteral("central.fdb"));
    m_path = server.isEmpty() ? file : server + QLatin1Char(':') + file;
    m_att = createCentralDatabase(client(), m_path, demo);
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
