#pragma once

#include "core/data/StatementBuilder.h"
#include "core/firebird/ServerFault.h"
#include "core/firebird/Value.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace cadv {

class DatabaseConnection;

// A statement of the program's own sent with a change, just before it: a
// delete's cascade, which stands or falls with that delete.
using QueuedStatement = std::pair<QString, std::vector<Value>>;

// One change of a dataset's log, ready to send.
struct LoggedChange {
    quint64 sequence = 0;                // its place in the log
    std::vector<QueuedStatement> before; // sent first, in the same transaction
    ResolverStatement statement;         // empty: nothing to send (no column changed)
};

// A change the server did not keep, with why in the clerk's words (`reason`)
// and the server's or the cache's own text (`detail`).
struct Rejection {
    quint64 sequence;
    fb::ServerFault fault;
    QString reason;
    QString detail;
};

struct ApplyResult {
    int rejected = 0;
    std::vector<Rejection> rejections;
    std::vector<quint64> accepted; // sequences the server kept
    QStringList errors;            // the rejected changes' messages, in order
};

// Sends a log in one transaction, oldest change first. A change the server
// refuses, or that finds no row, is set aside and the rest go on, up to the
// error limit (-1: none), past which nothing of the apply stays; a change
// that touches several rows undoes the whole apply. When the server went
// away since the last action it runs once more on a new attachment; when it
// cannot reach the server the error goes on to the caller.
class ChangeResolver {
public:
    explicit ChangeResolver(DatabaseConnection &connection) : m_connection(connection) {}

    ApplyResult apply(const std::vector<LoggedChange> &changes, int maxErrors);

    // The message a refusal is told with when nothing better is known.
    static const QString NotAccepted;
    static const QString RecordChanged;
    static const QString TooManyRecords;

private:
    DatabaseConnection &m_connection;
};

} // namespace cadv
