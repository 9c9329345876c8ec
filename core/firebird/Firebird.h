#pragma once

#include "core/base/Error.h"
#include "core/firebird/Value.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace Firebird {
class IMaster;
class IUtil;
class IProvider;
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
class IStatus;
} // namespace Firebird

// A thin layer over the Firebird client library's object API: exact values,
// bound parameters, explicit read-committed transactions that wait on locks,
// affected-row counts and errors that keep the server's code and SQLSTATE.
namespace cadv::fb {

class DatabaseError : public Error {
public:
    DatabaseError(QString message, qint64 gdsCode = 0, int sqlCode = 0, QString sqlState = {},
                  std::vector<qint64> codes = {});
    QString typeName() const override { return QStringLiteral("DatabaseError"); }
    qint64 gdsCode() const { return m_gdsCode; }  // Firebird error code, e.g. 335544336
    int sqlCode() const { return m_sqlCode; }     // e.g. -913
    const QString &sqlState() const { return m_sqlState; }
    // Every code of the status, the first one included: a lock timeout,
    // for one, comes as "deadlock" followed by the timeout's own code.
    bool hasCode(qint64 code) const;
    const std::vector<qint64> &codes() const { return m_codes; }

private:
    qint64 m_gdsCode;
    std::vector<qint64> m_codes;
    int m_sqlCode;
    QString m_sqlState;
};

// The connection went away while a commit was on its way: the server may
// or may not have kept the transaction, so nothing may send it again.
class CommitOutcomeUnknown : public DatabaseError {
public:
    explicit CommitOutcomeUnknown(const DatabaseError &cause);
    QString typeName() const override { return QStringLiteral("CommitOutcomeUnknown"); }
};

// The loaded client library. One per library file; kept loaded for the run.
class Client {
public:
    // Empty path: the platform's default client library, found by the usual
    // library search. Throws DatabaseError when it cannot be loaded.
    static std::shared_ptr<Client> load(const QString &libraryPath = {});
    static QString defaultLibraryName();

    Firebird::IMaster *master() const { return m_master; }
    Firebird::IUtil *util() const { return m_util; }
    Firebird::IProvider *provider() const { return m_provider; }
    const QString &libraryPath() const { return m_path; }

    // Turns a failed status into our error, with the text the server gave.
    [[noreturn]] void raise(Firebird::IStatus *status) const;

    struct Private;
    Client(QString path, Firebird::IMaster *master, Private *p);
    ~Client();

private:
    QString m_path;
    Firebird::IMaster *m_master;
    Firebird::IUtil *m_util;
    Firebird::IProvider *m_provider;
    std::unique_ptr<Private> d;
};

// How long a statement waits for a row another transaction holds before
// its save is refused: long enough for another workstation's save to end,
// short enough that the window never looks frozen.
inline constexpr int kLockTimeoutSeconds = 5;

struct ConnectParams {
    QString database; // "host:path", "host/port:path" or a local file path
    QString user = QStringLiteral("sysdba");
    QString password = QStringLiteral("plimsolar");
    QString role = QStringLiteral("RoleName");
    QString charset = QStringLiteral("WIN1252");
    int dialect = 3;
    int lockTimeoutSeconds = kLockTimeoutSeconds; // 0: wait as long as the lock is held
};

class Transaction;
class Statement;

class Attachment {
public:
    static std::unique_ptr<Attachment> attach(std::shared_ptr<Client> client, const ConnectParams &params);
    // Creates the database with default character set WIN1252 and dialect 3.
    static std::unique_ptr<Attachment> create(std::shared_ptr<Client> client, const ConnectParams &params,
                                              int pageSize = 8192);
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    enum class Access { ReadWrite, ReadOnly };
    // Read committed, record versions, waiting on locks at most the lock
    // timeout of the connection's parameters. A read-only one costs the
    // server no write of the transaction's state when it ends.
    std::unique_ptr<Transaction> startTransaction(Access access = Access::ReadWrite);

    // Runs one statement in a transaction of its own and commits it;
    // returns the rows it touched.
    quint64 executeCommitted(const QString &sql, const std::vector<Value> &params = {});

    // The statement for `sql`, prepared on the first call and kept until the
    // attachment ends, set to run in `tr`: for the selects repeated on every
    // move through the vehicles, which then skip the server's parse and the
    // round trips of a prepare. One cursor at a time may be open on it.
    Statement &prepared(Transaction &tr, const QString &sql);
    static constexpr size_t kMaxPreparedStatements = 64;

    void dropDatabase();

    Client &client() const { return *m_client; }
    Firebird::IAttachment *raw() const { return m_att; }
    const QString &database() const { return m_database; }

private:
    Attachment(std::shared_ptr<Client> client, Firebird::IAttachment *att, const ConnectParams &params);
    std::shared_ptr<Client> m_client;
    Firebird::IAttachment *m_att;
    QString m_database;
    int m_lockTimeout;
    std::map<QString, std::unique_ptr<Statement>> m_prepared;
};

class Transaction {
public:
    Transaction(Attachment &att, Firebird::ITransaction *tr);
    ~Transaction(); // rolls back when neither committed nor rolled back
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_tr != nullptr; }
    Attachment &attachment() const { return m_att; }
    Firebird::ITransaction *raw() const { return m_tr; }

private:
    Attachment &m_att;
    Firebird::ITransaction *m_tr;
};

// What a column holds, as the rest of the program needs to know it; only
// this layer knows the client library's type codes.
enum class ColumnKind {
    Text,      // CHAR, VARCHAR: at most `length` characters
    TextBlob,  // BLOB SUB_TYPE TEXT: any length
    SmallInt,  // whole numbers in 16 bits
    Integer,   // whole numbers in 32 bits
    BigInt,    // whole numbers in 64 bits
    Numeric,   // exact, `-scale` decimals, stored in `length` bytes as a scaled integer
    Double,    // DOUBLE PRECISION, FLOAT
    Date,
    Time,
    Timestamp,
    Boolean,
    Other,     // binary BLOBs and the like: never typed in
};

struct Column {
    QString name;     // alias, as the select names it
    QString field;    // underlying column, empty for expressions
    QString relation; // table, empty for expressions
    ColumnKind kind = ColumnKind::Other;
    int sqlType = 0;  // the client library's code, for the binder
    int scale = 0;    // negative for NUMERIC, as Firebird keeps it
    int length = 0;   // characters for text (WIN1252: bytes), bytes otherwise
    int subType = 0;  // 1 for text BLOBs
    bool nullable = true;

    bool isText() const { return kind == ColumnKind::Text || kind == ColumnKind::TextBlob; }
    bool isExactNumber() const
    {
        return kind == ColumnKind::SmallInt || kind == ColumnKind::Integer || kind == ColumnKind::BigInt ||
            kind == ColumnKind::Numeric;
    }

    // A column as a select over `table` would describe it, for rows held in
    // memory. `length`: characters for Text; for Numeric the digits decide
    // the storage (up to 4: 16 bits, 9: 32 bits, else 64), as the server does.
    static Column of(const QString &name, ColumnKind kind, int length = 0, int scale = 0,
                     const QString &table = {});
};

class ResultSet;

class Statement {
public:
    Statement(Transaction &tr, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // A statement belongs to its attachment and may run in any of its
    // transactions: the next execute() or open() runs in `tr`.
    void setTransaction(Transaction &tr) { m_tr = &tr; }

    const std::vector<Column> &inputs() const { return m_inputs; }
    const std::vector<Column> &outputs() const { return m_outputs; }

    // Binds parameter i (0-based): encodes the value, already of the
    // parameter's kind (text in plain notation is read for numbers and ISO
    // dates). Text beyond the parameter's width or outside Windows-1252 is
    // refused (BadTextError) before anything is sent; any other value that
    // cannot be encoded is a fault (Error).
    void bind(int index, const Value &value, const QString &what = {});
    void bindAll(const std::vector<Value> &values);

    // For statements without a result set. Returns the rows touched.
    quint64 execute();
    std::unique_ptr<ResultSet> open();

private:
    friend class ResultSet;
    Attachment &m_att;
    Transaction *m_tr;
    Firebird::IStatement *m_stmt = nullptr;
    Firebird::IMessageMetadata *m_inMeta = nullptr;
    Firebird::IMessageMetadata *m_outMeta = nullptr;
    std::vector<unsigned char> m_inBuf;
    std::vector<Column> m_inputs;
    std::vector<Column> m_outputs;
    std::vector<unsigned> m_inOffsets, m_inNullOffsets;
    std::vector<unsigned> m_outOffsets, m_outNullOffsets;
    unsigned m_outLength = 0;
};

class ResultSet {
public:
    ResultSet(Statement &stmt, Firebird::IResultSet *rs);
    ~ResultSet();
    ResultSet(const ResultSet &) = delete;
    ResultSet &operator=(const ResultSet &) = delete;

    bool next();
    const std::vector<Column> &columns() const { return m_stmt.m_outputs; }
    Value value(int column) const;
    int indexOf(const QString &name) const; // -1 when absent

private:
    Statement &m_stmt;
    Firebird::IResultSet *m_rs;
    std::vector<unsigned char> m_buf;
};

} // namespace cadv::fb
