#pragma once

#include "core/firebird/Firebird.h"
#include "core/firebird/ServerFault.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace cadv {

// Where the central database lives on its server, whatever the server's OS.
inline constexpr char kCentralDatabaseOnServer[] = "C:\\mirovant\\dados\\mirovant.bd";
// What a connection points at before it is prepared, or when preparing failed.
inline constexpr char kDesignDatabasePath[] = "c:\\mirovant\\Dados\\Mirovant.bd";
inline constexpr char kClientLibraryPathFile[] = "CaminhoGDS.txt";
inline constexpr char kDefaultClientLibrary[] = "gds32.dll";

QString centralDatabasePath(const QString &serverAddress);

// The manual's own database, on the workstation, opened without a server.
QString tutorialDatabasePath();

// What is wrong with the manual's database file at `path` when opening it
// or reading its pages failed with `error`, in Portuguese: the file is
// missing, empty, read-only or damaged. No server is involved.
QString manualDatabaseProblem(const QString &path, const fb::DatabaseError &error);

// The client library a connection uses.
struct ClientLibrary {
    // As the suite's path file names it: "gds32.dll", or the folder of the
    // path file's first line followed by "GDS32.DLL".
    QString configured = QString::fromLatin1(kDefaultClientLibrary);
    // What is actually loaded: empty for this platform's default client
    // library, else the client library found in the configured folder.
    QString loadPath;
};

// From the first line of the path file (at most 100 characters are kept).
ClientLibrary clientLibraryFromFirstLine(const QString &firstLine);

// Reads the path file. A missing file, or an empty first line, gives the
// default library; a file that exists but cannot be read throws InputError.
ClientLibrary clientLibraryFromPathFile(const QString &pathFile);

// The message shown when the second connection cannot be opened at start-up.
QString connectionFailureMessage(const QString &serverAddress, const QString &errorType, const QString &errorText);

// One named connection: prepared at start-up, attached on first use, kept
// open until the end of the run or until the server goes away; the next
// action after that attaches again.
class DatabaseConnection {
public:
    explicit DatabaseConnection(QString name, QString database = QString::fromLatin1(kDesignDatabasePath));

    const QString &name() const { return m_name; }
    const QString &database() const { return m_params.database; }
    const ClientLibrary &clientLibrary() const { return m_library; }
    const fb::ConnectParams &params() const { return m_params; }

    void setDatabase(const QString &database);
    void setClientLibrary(const ClientLibrary &library);

    // Reads the path file and points the connection at the central database
    // of `serverAddress`; closes it first. Throws InputError when the path
    // file cannot be read, leaving the connection as it was designed.
    void prepareCentral(const QString &serverAddress, const QString &pathFile);

    bool isOpen() const { return m_attachment != nullptr; }
    void open();
    void close();
    // Opens on demand.
    fb::Attachment &attachment();

    // Runs `work` on the attachment. When the server went away since the
    // last action (a restart, a network cut), the dead attachment is dropped
    // and `work` runs once more on a new one; while the server is still away
    // the error goes on to the caller, told in Portuguese, and the action
    // after it tries again.
    // `work` must leave nothing on the server when it fails, as a
    // transaction that was never committed does; a commit whose outcome is
    // unknown is never repeated (fb::CommitOutcomeUnknown).
    template <typename F>
    decltype(auto) run(F &&work);

private:
    QString m_name;
    ClientLibrary m_library;
    fb::ConnectParams m_params;
    std::unique_ptr<fb::Attachment> m_attachment;
};

template <typename F>
decltype(auto) DatabaseConnection::run(F &&work)
{
    for (int attempt = 0;; ++attempt) {
        const bool reused = isOpen();
        try {
            return work(attachment());
        } catch (const fb::CommitOutcomeUnknown &) {
            close();
            throw;
        } catch (const fb::DatabaseError &e) {
            if (!fb::isConnectionLost(e))
                throw;
            close();
            if (!reused || attempt > 0)
                throw fb::connectionLostError(e);
        }
    }
}

} // namespace cadv
