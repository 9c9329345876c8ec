#pragma once

#include "core/rules/DatabaseCreator.h"
#include "core/firebird/Firebird.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace cadv::test {

std::shared_ptr<fb::Client> client();

// The private test server's port: TEST_SERVER_PORT when set, else 3051, as
// scripts/test-server.sh takes it.
int serverPort();
// The private test server, "127.0.0.1/PORT".
QString serverAddress();

// A central database of its own in a temporary folder, with the full schema
// (and the demo rows when asked), opened through the embedded engine or
// through `server` when given. It is a copy of a template database that the
// embedded engine creates once per test run (CTest's fixture empties the
// template folder first; a test program rebuilt since is given new ones),
// because creating the schema takes seconds and copying a file does not.
class ScratchDatabase {
public:
    explicit ScratchDatabase(DemoData demo = DemoData::None, const QString &server = {});
    ~ScratchDatabase();

    const QString &path() const { return m_path; }        // as given to the client
    const QString &folder() const { return m_folderPath; }
    fb::Attachment &attachment() { return *m_att; }
    // Closes the creator's attachment, e.g. before another engine opens it.
    void detach() { m_att.reset(); }

private:
    QTemporaryDir m_dir;
    QString m_folderPath;
    QString m_path;
    std::unique_ptr<fb::Attachment> m_att;
};

// First column of the first row, as text ("" when no row or NULL).
QString scalar(fb::Attachment &att, const QString &sql, const std::vector<Value> &params = {});

} // namespace cadv::test
