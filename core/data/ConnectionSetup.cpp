/*
 * Works out where and how a connection attaches, and how a failure to reach a database is told to
 * the user. The central database path comes from the server address, the tutorial path from the
 * suite folder, and the client library from the first line of the path file. DatabaseConnection
 * keeps the attach parameters and the library. prepareCentral reads the path file, then closes the
 * connection and points it at the new database. open and attachment() attach only when no
 * attachment is held, so the first use after a close attaches again with whatever is set at that
 * moment.
 */
#include "core/data/ConnectionSetup.h"

#include "core/suite/FileProblem.h"
#include "core/suite/SuitePaths.h"
#include "core/base/Error.h"
#include "core/text/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cadv {

namespace {

// The client library takes the database as a C string, so a NUL would end
// the address there; the message must name the address that was tried.
QString addressUpToNul(const QString &serverAddress)
{
    // indexOf gives -1 when there is no NUL, and the address is then used whole. Otherwise
    // left(nul) keeps only what comes before it: "srv\0x" gives "srv".
    const qsizetype nul = serverAddress.indexOf(QChar(0));
    return nul < 0 ? serverAddress : serverAddress.left(nul);
}

} // namespace

QString centralDatabasePath(const QString &serverAddress)
{
    // The server part, a colon, then the fixed path on the server. For "srv" this gives "srv:"
    // followed by that path.
    return addressUpToNul(serverAddress) + QLatin1Char(':') + QString::fromLatin1(kCentralDatabaseOnServer);
}

QString tutorialDatabasePath()
{
    return paths::inSuiteFolder(QStringLiteral("TUTORIAL.BD"));
}

QString manualDatabaseProblem(const QString &path, const fb::DatabaseError &error)
{
    // The file-system checks come before the error is looked at. A missing, folder or empty file
    // is named as such, never as a damaged database.
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(path);
    const QString opening = QStringLiteral("Não foi possível abrir o manual: ");
    if (!file.exists())
        return opening + QStringLiteral("o arquivo %1 não foi encontrado.").arg(shown);
    if (file.isDir())
        return opening + QStringLiteral("%1 é uma pasta, e não o arquivo do manual.").arg(shown);
    if (file.size() == 0)
        return opening + QStringLiteral("o arquivo %1 está vazio.").arg(shown);
    // FileFault::Other leaves the switch and falls through to the general message at the end.
    switch (fb::classifyFileFault(error)) {
    case fb::FileFault::ReadOnly:
        return opening + QStringLiteral("o arquivo %1, ou a pasta dele, está somente para leitura, e o manual precisa "
                                        "gravar nele.")
                             .arg(shown);
    case fb::FileFault::NotADatabase:
        return opening + QStringLiteral("o arquivo %1 está danificado ou não é um banco de dados do manual.").arg(shown);
    case fb::FileFault::Other:
        break;
    }
    return opening + QStringLiteral("o arquivo %1 não pôde ser lido como o banco de dados do manual.").arg(shown);
}

ClientLibrary clientLibraryFromFirstLine(const QString &firstLine)
{
    ClientLibrary lib;
    // At most 100 characters are kept. A backslash is added only while there is room, so a
    // 100-character line gets "GDS32.DLL" appended straight after it.
    QString dir = firstLine.left(100);
    if (dir.isEmpty())
        return lib;
    if (!dir.endsWith(QLatin1Char('\\')) && dir.size() < 100)
        dir += QLatin1Char('\\');
    lib.configured = dir + QStringLiteral("GDS32.DLL");

    // The folder names the Windows client library; here the platform's own
    // client library is taken from that folder when it has one.
    QString folder = dir;
    // Trailing separators are stripped so that QDir gets a plain folder. A line made only of
    // backslashes leaves folder empty, and loadPath stays empty.
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!folder.isEmpty()) {
        const QString candidate = QDir(folder).filePath(fb::Client::defaultLibraryName());
        // A folder without the platform's library leaves loadPath empty, while configured still
        // names the folder.
        if (QFileInfo(candidate).isFile())
            lib.loadPath = candidate;
    }
    return lib;
}

ClientLibrary clientLibraryFromPathFile(const QString &pathFile)
{
    QFileInfo info(pathFile);
    // A missing path file is not an error: the default library is returned.
    if (!info.exists())
        return {};
    QFile file(pathFile);
    // A folder, or a file that cannot be opened, throws with the file system's reason.
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        throw InputError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                             .arg(QDir::toNativeSeparators(pathFile), fileFailureReason(file, FileAccess::Read)));
    }
    // Only the first line counts; it ends at CR, LF or the end of the file.
    QByteArray line;
    char c = 0;
    // Reads one byte at a time until 100 bytes, a CR, a LF or a failed read. Reaching the end
    // leaves error() at NoError, so only a real read failure throws below.
    while (line.size() < 100 && file.getChar(&c) && c != '\r' && c != '\n')
        line.append(c);
    if (file.error() != QFileDevice::NoError) {
        throw InputError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                             .arg(QDir::toNativeSeparators(pathFile), fileFailureReason(file, FileAccess::Read)));
    }
    // The bytes are decoded as Windows-1252 before the folder is taken from them.
    return clientLibraryFromFirstLine(win1252::decode(line));
}

QString connectionFailureMessage(const QString &serverAddress, const QString &errorType, const QString &errorText)
{
    return QStringLiteral("Não foi possível fazer a conexão com o servidor.") + QStringLiteral("\r\n") +
           QStringLiteral("Certique que o ") + QLatin1Char('"') + QStringLiteral("Ip: ") + addressUpToNul(serverAddress) +
           QLatin1Char('"') + QStringLiteral(" informado  no arquivo de configuração MIROVANT.INI está correto.") +
           QStringLiteral("\r\r\n") + QStringLiteral("Classe: ") + errorType + QStringLiteral("\r") +
           QStringLiteral("Erro: ") + errorText;
}

DatabaseConnection::DatabaseConnection(QString name, QString database) : m_name(std::move(name))
{
    m_params.database = std::move(database);
}

void DatabaseConnection::setDatabase(const QString &database)
{
    m_params.database = database;
}

void DatabaseConnection::setClientLibrary(const ClientLibrary &library)
{
    m_library = library;
}

void DatabaseConnection::prepareCentral(const QString &serverAddress, const QString &pathFile)
{
    const ClientLibrary library = clientLibraryFromPathFile(pathFile);
    // Only a library other than the default replaces m_library. A missing path file or an empty
    // line therefore keeps whatever setClientLibrary set before.
    if (library.configured != QString::fromLatin1(kDefaultClientLibrary))
        m_library = library;
    // The read above throws before this point, so a failure leaves the old attachment and database
    // untouched. Closing here makes the next attachment() attach to the new path.
    close();
    m_params.database = centralDatabasePath(serverAddress);
}

void DatabaseConnection::open()
{
    // An existing attachment is reused as is. Library and parameter changes take effect only after
    // close().
    if (m_attachment)
        return;
    auto client = fb::Client::load(m_library.loadPath);
    m_attachment = fb::Attachment::attach(client, m_params);
}

void DatabaseConnection::close()
{
    // Releasing the unique_ptr drops the attachment, and isOpen() becomes false.
    m_attachment.reset();
}

fb::Attachment &DatabaseConnection::attachment()
{
    open();
    return *m_attachment;
}

} // namespace cadv
