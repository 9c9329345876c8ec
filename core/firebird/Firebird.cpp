/*
 * Wraps the Firebird client's object interfaces. Client loads one client library per file and
 * turns failure statuses into DatabaseError. Attachment connects to or creates a database and
 * starts transactions. Statement prepares a text and writes bound parameters into an input message
 * buffer, and ResultSet fetches rows into an output buffer and turns each column into a Value.
 * Library calls run through guarded, which supplies a status wrapper and converts the library's
 * exception via Client::raise. Objects hold references down the chain, so a ResultSet needs its
 * Statement, Transaction, Attachment and Client to outlive it.
 */
#include "core/firebird/Firebird.h"

#include "core/firebird/ServerFault.h"
#include "core/text/Win1252.h"

#include <QLibrary>
#include <algorithm>
#include <QMutex>
#include <QMutexLocker>
#include <cstdlib>
#include <cstring>
#include <map>

#include <firebird/Interface.h>

using namespace Firebird;

namespace cadv::fb {

namespace {

// A status wrapper that is always disposed, whatever the call did.
struct Status {
    // Takes a fresh status from the master, which the destructor disposes even when the call
    // threw.
    explicit Status(IMaster *master) : w(master->getStatus()) {}
    ~Status() { w.dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    // Returns the wrapper itself, so &status can be passed where a ThrowStatusWrapper* is
    // expected.
    ThrowStatusWrapper *operator&() { return &w; }
    ThrowStatusWrapper w;
};

// Runs f with its own status and returns f's result. A FbException goes to client.raise, which
// always throws, so control never reaches the end after the catch.
template <typename F>
auto guarded(const Client &client, F &&f)
{
    Status status(client.master());
    try {
        return f(&status.w);
    } catch (const FbException &e) {
        client.raise(e.getStatus());
    }
}

// Database paths are passed to the library as UTF-8 bytes.
QByteArray pathBytes(const QString &s) { return s.toUtf8(); }

} // namespace

// ---------------------------------------------------------------- errors

DatabaseError::DatabaseError(QString message, qint64 gdsCode, int sqlCode, QString sqlState, std::vector<qint64> codes)
    : Error(std::move(message)), m_gdsCode(gdsCode), m_codes(std::move(codes)), m_sqlCode(sqlCode),
      m_sqlState(std::move(sqlState))
{
}

// Copies the cause's message and codes, so hasCode works the same on the new exception.
CommitOutcomeUnknown::CommitOutcomeUnknown(const DatabaseError &cause) : DatabaseError(cause) {}

// Matches the primary code or any gds code found anywhere in the status vector.
bool DatabaseError::hasCode(qint64 code) const
{
    return m_gdsCode == code || std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

// ---------------------------------------------------------------- client

struct Client::Private {
    // The entry points below are optional. A library without them leaves them null, and raise then
    // reports SQL code 0 and an empty SQLSTATE.
    QLibrary library;
    ISC_LONG (*sqlcode)(const ISC_STATUS *) = nullptr;
    void (*sqlstate)(char *, const ISC_STATUS *) = nullptr;
};

// Used by load when no path is given.
QString Client::defaultLibraryName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("fbclient.dll");
#else
    return QStringLiteral("libfbclient.so.2");
#endif
}

// The dispatcher taken here is the provider used for attaching and creating databases; the
// destructor releases it.
Client::Client(QString path, IMaster *master, Private *p)
    : m_path(std::move(path)), m_master(master), m_util(master->getUtilInterface()),
      m_provider(master->getDispatcher()), d(p)
{
}

Client::~Client()
{
    m_provider->release();
}

// Returns the same Client for the same file name, with an empty path standing for the default
// library. The mutex serialises the lookup, the load and the insert.
std::shared_ptr<Client> Client::load(const QString &libraryPath)
{
    // Client libraries stay loaded for the whole run: the engine keeps
    // threads and plugins that must not be unloaded under it.
    // Deliberately never destroyed: at exit the client library may already be
    // gone, and releasing its interfaces then would crash the process.
    static QMutex mutex;
    static auto *loaded = new std::map<QString, std::shared_ptr<Client>>;
    // Entries are keyed by this resolved name, so "" and the default name share one entry.
    const QString file = libraryPath.isEmpty() ? defaultLibraryName() : libraryPath;

    QMutexLocker lock(&mutex);
    if (auto it = loaded->find(file); it != loaded->end())
        return it->second;

    auto p = std::make_unique<Private>();
    p->library.setFileName(file);
    // A library that fails to load is not cached, so a later call tries it again.
    if (!p->library.load()) {
        throw DatabaseError(QStringLiteral("Não foi possível carregar a biblioteca cliente do servidor de banco de dados "
                                           "\"%1\": %2")
                                .arg(file, p->library.errorString()));
    }
    using MasterFn = IMaster *(*)();
    auto getMaster = reinterpret_cast<MasterFn>(p->library.resolve("fb_get_master_interface"));
    // A library without the master entry point is refused and also left out of the cache.
    if (!getMaster) {
        throw DatabaseError(QStringLiteral("A biblioteca \"%1\" não é uma biblioteca cliente do servidor de banco de dados.")
                                .arg(file));
    }
    // Both symbols may be missing; raise checks each one for null.
    p->sqlcode = reinterpret_cast<ISC_LONG (*)(const ISC_STATUS *)>(p->library.resolve("isc_sqlcode"));
    p->sqlstate = reinterpret_cast<void (*)(char *, const ISC_STATUS *)>(p->library.resolve("fb_sqlstate"));
    // The Private is released from the unique_ptr only now that no throw remains before the Client
    // takes it.
    auto client = std::make_shared<Client>(file, getMaster(), p.release());
    loaded->emplace(file, client);
    return client;
}

// Always throws. The message comes from formatStatus into a zeroed 4096-byte buffer, with one byte
// kept back so the text stays terminated.
void Client::raise(IStatus *status) const
{
    char buffer[4096] = {};
    m_util->formatStatus(buffer, sizeof buffer - 1, status);
    QByteArray raw(buffer);
    // Trailing newlines from the formatted text are removed.
    while (raw.endsWith('\n'))
        raw.chop(1);
    QString text = QString::fromUtf8(raw);
    // Text that is not valid UTF-8 shows replacement characters and is decoded again as
    // Windows-1252.
    if (text.contains(QChar::ReplacementCharacter))
        text = win1252::decode(raw);

    const ISC_STATUS *errors = status->getErrors();
    // The primary code is the value after a leading isc_arg_gds, or 0 when there is no such entry.
    qint64 gds = (errors && errors[0] == isc_arg_gds) ? errors[1] : 0;
    int sqlCode = (d->sqlcode && errors) ? static_cast<int>(d->sqlcode(errors)) : 0;
    char state[8] = {};
    if (d->sqlstate && errors)
        d->sqlstate(state, errors);
    std::vector<qint64> codes;
    // Each entry is a kind followed by its arguments. A gds code takes one slot and is collected,
    // a cstring takes two (length and pointer), and other kinds take one. For [gds, A, cstring,
    // len, ptr, gds, B, end] the codes are {A, B}.
    for (const ISC_STATUS *p = errors; p && *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(*p++);
        else if (kind == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    throw DatabaseError(text, gds, sqlCode, QString::fromLatin1(state), std::move(codes));
}

// ---------------------------------------------------------------- attachment

namespace {

// Returns a builder holding user, password, optional role, character set and dialect; the caller
// must dispose it.
IXpbBuilder *connectionDpb(Client &client, ThrowStatusWrapper *st, const ConnectParams &params)
{
    IXpbBuilder *dpb = client.util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(st, isc_dpb_user_name, params.user.toUtf8().constData());
    dpb->insertString(st, isc_dpb_password, params.password.toUtf8().constData());
    // The role is sent only when one is set.
    if (!params.role.isEmpty())
        dpb->insertString(st, isc_dpb_sql_role_name, params.role.toUtf8().constData());
    dpb->insertString(st, isc_dpb_lc_ctype, params.charset.toUtf8().constData());
    dpb->insertInt(st, isc_dpb_sql_dialect, params.dialect);
    return dpb;
}

} // namespace

// The database and lock timeout are kept for reporting and for each transaction started later.
Attachment::Attachment(std::shared_ptr<Client> client, IAttachment *att, const ConnectParams &params)
    : m_client(std::move(client)), m_att(att), m_database(params.database), m_lockTimeout(params.lockTimeoutSeconds)
{
}

Attachment::~Attachment()
{
    // Kept statements belong to the attachment: freed while it still lives.
    m_prepared.clear();
    // After dropDatabase there is no attachment left to detach.
    if (!m_att)
        return;
    Status st(m_client->master());
    try {
        // If detach fails, release drops the interface without detaching.
        m_att->detach(&st.w);
    } catch (const FbException &) {
        m_att->release();
    }
}

// The Dispose guard frees the parameter builder whether attachDatabase returns or throws.
std::unique_ptr<Attachment> Attachment::attach(std::shared_ptr<Client> client, const ConnectParams &params)
{
    IAttachment *att = guarded(*client, [&](ThrowStatusWrapper *st) {
        IXpbBuilder *dpb = connectionDpb(*client, st, params);
        struct Dispose {
            IXpbBuilder *b;
            ~Dispose() { b->dispose(); }
        } dispose{dpb};
        const QByteArray db = pathBytes(params.database);
        return client->provider()->attachDatabase(st, db.constData(), dpb->getBufferLength(st), dpb->getBuffer(st));
    });
    return std::unique_ptr<Attachment>(new Attachment(std::move(client), att, params));
}

// Uses the same connection items as attach, plus page size, a WIN1252 default character set and
// dialect 3 for the new database.
std::unique_ptr<Attachment> Attachment::create(std::shared_ptr<Client> client, const ConnectParams &params,
                                               int pageSize)
{
    IAttachment *att = guarded(*client, [&](ThrowStatusWrapper *st) {
        IXpbBuilder *dpb = connectionDpb(*client, st, params);
        struct Dispose {
            IXpbBuilder *b;
            ~Dispose() { b->dispose(); }
        } dispose{dpb};
        dpb->insertInt(st, isc_dpb_page_size, pageSize);
        dpb->insertString(st, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertInt(st, isc_dpb_set_db_sql_dialect, 3);
        const QByteArray db = pathBytes(params.database);
        return client->provider()->createDatabase(st, db.constData(), dpb->getBufferLength(st), dpb->getBuffer(st));
    });
    return std::unique_ptr<Attachment>(new Attachment(std::move(client), att, params));
}

// Statements are freed first, while the attachment still exists. m_att is cleared only after a
// successful drop, so a failed drop still leaves the destructor something to detach.
void Attachment::dropDatabase()
{
    m_prepared.clear();
    guarded(*m_client, [&](ThrowStatusWrapper *st) { m_att->dropDatabase(st); });
    m_att = nullptr;
}

// Transactions are read committed with record versions and wait on lock conflicts. The disposal
// guard frees the builder on every path.
std::unique_ptr<Transaction> Attachment::startTransaction(Access access)
{
    ITransaction *tr = guarded(*m_client, [&](ThrowStatusWrapper *st) {
        IXpbBuilder *tpb = m_client->util()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
        struct Dispose {
            IXpbBuilder *b;
            ~Dispose() { b->dispose(); }
        } dispose{tpb};
        tpb->insertTag(st, access == Access::ReadOnly ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
        tpb->insertTag(st, isc_tpb_wait);
        // A timeout of 0 or less adds no limit, so lock conflicts wait with no time limit.
        if (m_lockTimeout > 0)
            tpb->insertInt(st, isc_tpb_lock_timeout, m_lockTimeout);
        return m_att->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
    });
    return std::make_unique<Transaction>(*this, tr);
}

// Statements are kept per attachment and keyed by the exact SQL text. References returned by
// earlier calls stay valid only until the set is cleared here, by dropDatabase or by the
// destructor.
Statement &Attachment::prepared(Transaction &tr, const QString &sql)
{
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end()) {
        // Texts come from the program, not from the user, so the set stays
        // small; the bound only guards against a caller building texts.
        if (m_prepared.size() >= kMaxPreparedStatements)
            m_prepared.clear();
        // A new text is prepared within the caller's transaction.
        found = m_prepared.emplace(sql, std::make_unique<Statement>(tr, sql)).first;
    }
    // A reused statement is pointed at the caller's current transaction before it is returned.
    found->second->setTransaction(tr);
    return *found->second;
}

// Runs one statement in a transaction of its own and returns the affected row count. The statement
// is freed in the inner scope before the commit. If binding or execution throws, the Transaction
// destructor rolls back.
quint64 Attachment::executeCommitted(const QString &sql, const std::vector<Value> &params)
{
    auto tr = startTransaction();
    quint64 rows = 0;
    {
        Statement stmt(*tr, sql);
        stmt.bindAll(params);
        rows = stmt.execute();
    }
    tr->commit();
    return rows;
}

// ---------------------------------------------------------------- transaction

Transaction::Transaction(Attachment &att, ITransaction *tr) : m_att(att), m_tr(tr) {}

// m_tr is null after a successful commit or rollback; otherwise the transaction is rolled back
// here.
Transaction::~Transaction()
{
    if (!m_tr)
        return;
    Status st(m_att.client().master());
    try {
        m_tr->rollback(&st.w);
    } catch (const FbException &) {
        m_tr->release();
    }
}

// A lost connection during commit becomes CommitOutcomeUnknown, since the server may or may not
// have committed. Any other error is rethrown unchanged. On either error m_tr stays set, so the
// destructor still tries a rollback.
void Transaction::commit()
{
    try {
        guarded(m_att.client(), [&](ThrowStatusWrapper *st) { m_tr->commit(st); });
    } catch (const DatabaseError &e) {
        if (!isConnectionLost(e))
            throw;
        throw CommitOutcomeUnknown(e);
    }
    m_tr = nullptr;
}

// On failure m_tr stays set and the destructor tries again.
void Transaction::rollback()
{
    guarded(m_att.client(), [&](ThrowStatusWrapper *st) { m_tr->rollback(st); });
    m_tr = nullptr;
}

// ---------------------------------------------------------------- metadata

namespace {

// Integer storage with a negative scale is NUMERIC/DECIMAL; SQL_LONG with scale -2 gives Numeric.
// Only blob subtype 1 counts as text.
ColumnKind kindOf(int sqlType, int subType, int scale)
{
    switch (sqlType) {
    case SQL_VARYING:
    case SQL_TEXT:
        return ColumnKind::Text;
    case SQL_BLOB:
        return subType == 1 ? ColumnKind::TextBlob : ColumnKind::Other;
    case SQL_SHORT:
        return scale < 0 ? ColumnKind::Numeric : ColumnKind::SmallInt;
    case SQL_LONG:
        return scale < 0 ? ColumnKind::Numeric : ColumnKind::Integer;
    case SQL_INT64:
        return scale < 0 ? ColumnKind::Numeric : ColumnKind::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnKind::Double;
    case SQL_TYPE_DATE:
        return ColumnKind::Date;
    case SQL_TYPE_TIME:
        return ColumnKind::Time;
    case SQL_TIMESTAMP:
        return ColumnKind::Timestamp;
    case SQL_BOOLEAN:
        return ColumnKind::Boolean;
    default:
        return ColumnKind::Other;
    }
}

} // namespace

// Builds a column description without asking the server. field is filled only when a table is
// given.
Column Column::of(const QString &name, ColumnKind kind, int length, int scale, const QString &table)
{
    Column c;
    c.name = name;
    c.field = table.isEmpty() ? QString() : name;
    c.relation = table;
    c.kind = kind;
    switch (kind) {
    case ColumnKind::Text:
        c.sqlType = SQL_VARYING;
        c.length = length;
        break;
    case ColumnKind::TextBlob:
        c.sqlType = SQL_BLOB;
        c.subType = 1;
        c.length = 8;
        break;
    case ColumnKind::SmallInt:
        c.sqlType = SQL_SHORT;
        c.length = 2;
        break;
    case ColumnKind::Integer:
        c.sqlType = SQL_LONG;
        c.length = 4;
        break;
    case ColumnKind::BigInt:
        c.sqlType = SQL_INT64;
        c.length = 8;
        break;
    case ColumnKind::Numeric:
        // For Numeric, length is the precision and picks the storage: up to 4 digits uses 2 bytes,
        // up to 9 uses 4, otherwise 8. of("X", Numeric, 15, 2) gives SQL_INT64, length 8, scale
        // -2.
        c.sqlType = length <= 4 ? SQL_SHORT : length <= 9 ? SQL_LONG : SQL_INT64;
        c.length = length <= 4 ? 2 : length <= 9 ? 4 : 8;
        // Scale is stored negative whatever sign it was given, so 2 and -2 both become -2.
        c.scale = -std::abs(scale);
        c.subType = 1; // NUMERIC, as the server marks it
        break;
    case ColumnKind::Double:
        c.sqlType = SQL_DOUBLE;
        c.length = 8;
        break;
    case ColumnKind::Date:
        c.sqlType = SQL_TYPE_DATE;
        c.length = 4;
        break;
    case ColumnKind::Time:
        c.sqlType = SQL_TYPE_TIME;
        c.length = 4;
        break;
    case ColumnKind::Timestamp:
        c.sqlType = SQL_TIMESTAMP;
        c.length = 8;
        break;
    case ColumnKind::Boolean:
        c.sqlType = SQL_BOOLEAN;
        c.length = 1;
        break;
    case ColumnKind::Other:
        c.sqlType = SQL_BLOB;
        c.length = 8;
        break;
    }
    return c;
}

namespace {

// Appends each column's data and null-flag offsets to the caller's vectors, without clearing them
// first.
std::vector<Column> describe(ThrowStatusWrapper *st, IMessageMetadata *meta, std::vector<unsigned> &offsets,
                             std::vector<unsigned> &nullOffsets)
{
    const unsigned count = meta->getCount(st);
    std::vector<Column> cols;
    cols.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = win1252::decode(meta->getAlias(st, i));
        c.field = win1252::decode(meta->getField(st, i));
        c.relation = win1252::decode(meta->getRelation(st, i));
        // The low bit of a type is the nullable flag and is masked off, so 449 and 448 both become
        // 448 (SQL_VARYING).
        c.sqlType = static_cast<int>(meta->getType(st, i) & ~1u);
        c.scale = meta->getScale(st, i);
        c.length = static_cast<int>(meta->getLength(st, i));
        c.subType = meta->getSubType(st, i);
        c.nullable = meta->isNullable(st, i);
        c.kind = kindOf(c.sqlType, c.subType, c.scale);
        cols.push_back(c);
        offsets.push_back(meta->getOffset(st, i));
        nullOffsets.push_back(meta->getNullOffset(st, i));
    }
    return cols;
}

// Computes 10 to the power n by repeated multiplication; n of 0 or less gives 1.
qint64 pow10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Builds the label used in error messages: the caller's text, else the field name, else a 1-based
// position, so index 0 gives "parâmetro 1".
QString describeWhat(const QString &what, const Column &c, int index)
{
    if (!what.isEmpty())
        return what;
    if (!c.field.isEmpty())
        return c.field;
    return QStringLiteral("parâmetro %1").arg(index + 1);
}

} // namespace

// ---------------------------------------------------------------- statement

Statement::Statement(Transaction &tr, const QString &sql) : m_att(tr.attachment()), m_tr(&tr)
{
    Client &client = tr.attachment().client();
    // The SQL text is encoded to Windows-1252 before it is prepared.
    const QByteArray text = win1252::encode(sql, QStringLiteral("comando SQL"));
    guarded(client, [&](ThrowStatusWrapper *st) {
        // Prepared in dialect 3, fetching the metadata in the same round trip.
        m_stmt = tr.attachment().raw()->prepare(st, tr.raw(), static_cast<unsigned>(text.size()), text.constData(), 3,
                                                IStatement::PREPARE_PREFETCH_METADATA);
        m_inMeta = m_stmt->getInputMetadata(st);
        m_outMeta = m_stmt->getOutputMetadata(st);
        m_inputs = describe(st, m_inMeta, m_inOffsets, m_inNullOffsets);
        m_outputs = describe(st, m_outMeta, m_outOffsets, m_outNullOffsets);
        // The input buffer is zeroed at the full message length. Output buffers are allocated
        // later by execute and by each ResultSet.
        m_inBuf.assign(m_inMeta->getMessageLength(st), 0);
        m_outLength = m_outMeta->getMessageLength(st);
    });
    // Every parameter starts as NULL.
    for (unsigned off : m_inNullOffsets)
        *reinterpret_cast<short *>(&m_inBuf[off]) = -1;
}

// Releases both metadata objects and frees the statement. If free fails, release drops the
// interface instead.
Statement::~Statement()
{
    Status st(m_att.client().master());
    if (m_inMeta)
        m_inMeta->release();
    if (m_outMeta)
        m_outMeta->release();
    if (m_stmt) {
        try {
            m_stmt->free(&st.w);
        } catch (const FbException &) {
            m_stmt->release();
        }
    }
}

// The number of values must equal the number of parameters; values bind by position.
void Statement::bindAll(const std::vector<Value> &values)
{
    if (values.size() != m_inputs.size()) {
        throw Error(QStringLiteral("O comando espera %1 parâmetro(s), mas recebeu %2.")
                        .arg(m_inputs.size())
                        .arg(values.size()));
    }
    for (size_t i = 0; i < values.size(); ++i)
        bind(static_cast<int>(i), values[i]);
}

// A NULL only sets the flag to -1 and leaves the data bytes as they were. For other values the
// flag becomes 0 only after the data is written, so a throw keeps the earlier flag.
void Statement::bind(int index, const Value &value, const QString &what)
{
    const auto i = static_cast<size_t>(index);
    const Column &c = m_inputs.at(i);
    unsigned char *data = &m_inBuf[m_inOffsets[i]];
    short &nullFlag = *reinterpret_cast<short *>(&m_inBuf[m_inNullOffsets[i]]);
    if (isNull(value)) {
        nullFlag = -1;
        return;
    }
    const QString name = describeWhat(what, c, index);
    Client &client = m_att.client();
    // Only encoding here: what a user typed was read and checked on its way
    // into the dataset. Text that cannot be encoded (a character outside
    // Windows-1252, more than the parameter holds) is still refused as bad
    // text, since statements bind text from anywhere; a value of the wrong
    // kind for a number or a date is the program's fault.

    auto asDecimal = [&](int scale) -> Decimal {
        // Converts to the column's number of decimals, -c.scale. For a column of scale -2, integer
        // 5 becomes Decimal{5,0} rescaled to 2, i.e. 500 units.
        if (auto v = std::get_if<qint64>(&value))
            return Decimal{*v, 0}.rescaled(scale);
        if (auto v = std::get_if<Decimal>(&value))
            return v->rescaled(scale);
        if (auto v = std::get_if<double>(&value))
            return Decimal::fromDouble(*v, scale);
        if (auto v = std::get_if<QString>(&value)) {
            if (auto d = Decimal::parse(*v))
                return d->rescaled(scale);
        }
        throw Error(QStringLiteral("O valor \"%1\" não é um número válido para %2.").arg(valueToString(value), name));
    };

    switch (c.sqlType) {
    case SQL_VARYING:
    case SQL_TEXT: {
        const QString text = valueToString(value);
        // Refuses text that does not fit c.length bytes or has characters outside Windows-1252.
        const QByteArray bytes = win1252::encodeFitting(text, c.length, name);
        // VARYING takes a 2-byte length followed by the bytes. CHAR is padded with spaces to its
        // full length.
        if (c.sqlType == SQL_VARYING) {
            const auto len = static_cast<unsigned short>(bytes.size());
            std::memcpy(data, &len, sizeof len);
            std::memcpy(data + sizeof len, bytes.constData(), static_cast<size_t>(bytes.size()));
        } else {
            std::memset(data, ' ', static_cast<size_t>(c.length));
            std::memcpy(data, bytes.constData(), static_cast<size_t>(bytes.size()));
        }
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const Decimal d = asDecimal(-c.scale);
        if (c.sqlType == SQL_SHORT) {
            // SMALLINT and INTEGER are range-checked on the scaled units; BIGINT takes the units
            // as they are.
            if (d.units < -32768 || d.units > 32767)
                throw Error(QStringLiteral("O valor %1 não cabe em %2.").arg(d.toString(), name));
            const auto v = static_cast<qint16>(d.units);
            std::memcpy(data, &v, sizeof v);
        } else if (c.sqlType == SQL_LONG) {
            if (d.units < INT32_MIN || d.units > INT32_MAX)
                throw Error(QStringLiteral("O valor %1 não cabe em %2.").arg(d.toString(), name));
            const auto v = static_cast<qint32>(d.units);
            std::memcpy(data, &v, sizeof v);
        } else {
            std::memcpy(data, &d.units, sizeof d.units);
        }
        break;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v = 0;
        // Text is parsed as a decimal; every other value goes through valueToDouble.
        if (auto s = std::get_if<QString>(&value)) {
            auto d = Decimal::parse(*s);
            if (!d)
                throw Error(QStringLiteral("O valor \"%1\" não é um número válido para %2.").arg(*s, name));
            v = d->toDouble();
        } else {
            v = valueToDouble(value);
        }
        // FLOAT parameters receive the value narrowed to single precision.
        if (c.sqlType == SQL_FLOAT) {
            const auto f = static_cast<float>(v);
            std::memcpy(data, &f, sizeof f);
        } else {
            std::memcpy(data, &v, sizeof v);
        }
        break;
    }
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME: {
        QDateTime t;
        if (auto dt = std::get_if<QDateTime>(&value))
            t = *dt;
        else if (auto s = std::get_if<QString>(&value))
            t = wallClockFromIso(*s).value_or(QDateTime());
        if (!t.isValid())
            throw Error(QStringLiteral("O valor \"%1\" não é uma data válida para %2.").arg(valueToString(value), name));
        const QDate d = t.date();
        const QTime tm = t.time();
        IUtil *util = client.util();
        const ISC_DATE date = util->encodeDate(static_cast<unsigned>(d.year()), static_cast<unsigned>(d.month()),
                                               static_cast<unsigned>(d.day()));
        const ISC_TIME time = util->encodeTime(static_cast<unsigned>(tm.hour()), static_cast<unsigned>(tm.minute()),
                                               static_cast<unsigned>(tm.second()),
                                               static_cast<unsigned>(tm.msec() * 10));
        if (c.sqlType == SQL_TIMESTAMP) {
            ISC_TIMESTAMP ts{date, time};
            std::memcpy(data, &ts, sizeof ts);
        } else if (c.sqlType == SQL_TYPE_DATE) {
            std::memcpy(data, &date, sizeof date);
        } else {
            std::memcpy(data, &time, sizeof time);
        }
        break;
    }
    // The text is written as a new blob in 32768-byte segments, and its id goes into the
    // parameter. 70000 bytes are written as 32768, 32768 and 4464; empty text gives an empty blob.
    case SQL_BLOB: {
        const QByteArray bytes = win1252::encode(valueToString(value), name);
        ISC_QUAD id{};
        guarded(client, [&](ThrowStatusWrapper *st) {
            IBlob *blob = m_att.raw()->createBlob(st, m_tr->raw(), &id, 0, nullptr);
            try {
                for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                    const auto len = static_cast<unsigned>(std::min<qsizetype>(32768, bytes.size() - pos));
                    blob->putSegment(st, len, bytes.constData() + pos);
                }
                blob->close(st);
            } catch (...) {
                // The blob is released before the error goes on to guarded.
                blob->release();
                throw;
            }
        });
        std::memcpy(data, &id, sizeof id);
        break;
    }
    case SQL_BOOLEAN: {
        // Any non-zero number binds as true.
        const unsigned char b = valueToDouble(value) != 0.0 ? 1 : 0;
        *data = b;
        break;
    }
    // A parameter typed as NULL carries no data; only its flag is cleared.
    case SQL_NULL:
        break;
    default:
        throw Error(QStringLiteral("Tipo de parâmetro não suportado (%1) em %2.").arg(c.sqlType).arg(name));
    }
    nullFlag = 0;
}

// An output message is passed only when the statement has output columns, and the returned row is
// discarded. The result is the server's affected-record count.
quint64 Statement::execute()
{
    Client &client = m_att.client();
    return guarded(client, [&](ThrowStatusWrapper *st) {
        std::vector<unsigned char> out(m_outLength);
        m_stmt->execute(st, m_tr->raw(), m_inMeta, m_inBuf.data(), m_outputs.empty() ? nullptr : m_outMeta,
                        m_outputs.empty() ? nullptr : out.data());
        return static_cast<quint64>(m_stmt->getAffectedRecords(st));
    });
}

// Opens a cursor with the currently bound parameters. The ResultSet keeps a reference to this
// statement.
std::unique_ptr<ResultSet> Statement::open()
{
    Client &client = m_att.client();
    IResultSet *rs = guarded(client, [&](ThrowStatusWrapper *st) {
        return m_stmt->openCursor(st, m_tr->raw(), m_inMeta, m_inBuf.data(), m_outMeta, 0);
    });
    return std::make_unique<ResultSet>(*this, rs);
}

// ---------------------------------------------------------------- result set

ResultSet::ResultSet(Statement &stmt, IResultSet *rs) : m_stmt(stmt), m_rs(rs), m_buf(stmt.m_outLength) {}

// Closes the cursor, or releases it if the close fails.
ResultSet::~ResultSet()
{
    Status st(m_stmt.m_att.client().master());
    try {
        m_rs->close(&st.w);
    } catch (const FbException &) {
        m_rs->release();
    }
}

// Returns false once the cursor reports no more rows. Each fetch overwrites the buffer that
// value() reads.
bool ResultSet::next()
{
    return guarded(m_stmt.m_att.client(), [&](ThrowStatusWrapper *st) {
        return m_rs->fetchNext(st, m_buf.data()) == IStatus::RESULT_OK;
    });
}

// Matches aliases case-insensitively and returns the first match, or -1 when no column has the
// name.
int ResultSet::indexOf(const QString &name) const
{
    const auto &cols = columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

Value ResultSet::value(int column) const
{
    const auto i = static_cast<size_t>(column);
    const Column &c = m_stmt.m_outputs.at(i);
    const unsigned char *data = &m_buf[m_stmt.m_outOffsets[i]];
    // A non-zero null flag means NULL, whatever bytes the data holds.
    if (*reinterpret_cast<const short *>(&m_buf[m_stmt.m_outNullOffsets[i]]))
        return std::monostate{};
    Client &client = m_stmt.m_att.client();

    switch (c.sqlType) {
    case SQL_VARYING: {
        unsigned short len = 0;
        std::memcpy(&len, data, sizeof len);
        return win1252::decode(QByteArrayView(reinterpret_cast<const char *>(data + sizeof len), len));
    }
    case SQL_TEXT:
        // CHAR is decoded at its full length, so trailing pad spaces are kept.
        return win1252::decode(QByteArrayView(reinterpret_cast<const char *>(data), c.length));
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        qint64 v = 0;
        if (c.sqlType == SQL_SHORT) {
            qint16 s;
            std::memcpy(&s, data, sizeof s);
            v = s;
        } else if (c.sqlType == SQL_LONG) {
            qint32 l;
            std::memcpy(&l, data, sizeof l);
            v = l;
        } else {
            std::memcpy(&v, data, sizeof v);
        }
        // A negative scale gives a Decimal. A positive scale multiplies, so stored 5 at scale 2
        // becomes 500.
        if (c.scale < 0)
            return Decimal{v, -c.scale};
        if (c.scale > 0)
            return static_cast<qint64>(v * pow10(c.scale));
        return v;
    }
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, data, sizeof f);
        return static_cast<double>(f);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d;
        std::memcpy(&d, data, sizeof d);
        return d;
    }
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME: {
        ISC_DATE date = 0;
        ISC_TIME time = 0;
        if (c.sqlType == SQL_TIMESTAMP) {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data, sizeof ts);
            date = ts.timestamp_date;
            time = ts.timestamp_time;
        } else if (c.sqlType == SQL_TYPE_DATE) {
            std::memcpy(&date, data, sizeof date);
        } else {
            std::memcpy(&time, data, sizeof time);
        }
        // For a TIME column only the time is decoded, and the date stays 1899-12-30.
        unsigned y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0, frac = 0;
        if (c.sqlType != SQL_TYPE_TIME)
            client.util()->decodeDate(date, &y, &mo, &d);
        client.util()->decodeTime(time, &h, &mi, &s, &frac);
        return wallClock(QDate(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d)),
                         QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s),
                               static_cast<int>(frac / 10)));
    }
    // The blob is read in chunks of up to 32768 bytes until no data is left, and decoded as
    // Windows-1252 whatever its subtype.
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        QByteArray bytes;
        guarded(client, [&](ThrowStatusWrapper *st) {
            IBlob *blob = m_stmt.m_att.raw()->openBlob(st, m_stmt.m_tr->raw(), &id, 0, nullptr);
            try {
                char chunk[32768];
                for (;;) {
                    unsigned got = 0;
                    const int rc = blob->getSegment(st, sizeof chunk, chunk, &got);
                    if (rc == IStatus::RESULT_NO_DATA)
                        break;
                    bytes.append(chunk, got);
                }
                blob->close(st);
            } catch (...) {
                blob->release();
                throw;
            }
        });
        return win1252::decode(bytes);
    }
    case SQL_BOOLEAN:
        // Booleans are returned as integer 0 or 1, which bind turns back into a boolean.
        return static_cast<qint64>(*data ? 1 : 0);
    default:
        throw Error(QStringLiteral("Tipo de coluna não suportado (%1) em %2.").arg(c.sqlType).arg(c.name));
    }
}

} // namespace cadv::fb
