/*
 * A dataset that runs one select through a DatabaseConnection, keeps every row in a RowCache, and
 * offers browsing, editing, inserting and deleting over that cache. The state (Closed, Browse,
 * Edit, Insert) gates each operation. Most moves first call requireOpen, then endPendingChange,
 * which posts or cancels the row being changed and stops the move when a refused save leaves it
 * being changed. Changes stay in the cache's log until applyLog sends them through ChangeResolver;
 * the save policy decides whether that happens on demand, after each post, or at once followed by
 * a re-read. Deferred columns are left on the server by the open and read by key on first use.
 * Callbacks and Qt signals report each step, and master/detail following is handed to m_link.
 */
#include "core/data/CachedDataset.h"

#include "core/data/ConnectionSetup.h"
#include "core/data/FieldInput.h"
#include "core/data/StatementBuilder.h"

#include <algorithm>

namespace cadv {

namespace {

// Messages for DatasetError: an empty dataset for remove, not editing for setValue and post,
// pending changes for refresh, and a closed dataset for requireOpen.
const QString kEmptyDataset = QStringLiteral("Cannot perform this operation on an empty dataset");
const QString kNotEditing = QStringLiteral("Dataset not in edit or insert mode");
const QString kMustApply = QStringLiteral("Must apply updates before refreshing data");
const QString kClosed = QStringLiteral("Cannot perform this operation on a closed dataset");

// A required value is missing only when it is null or an empty string; any other value, such as
// the number 0, counts as present.
bool isBlank(const Value &v)
{
    if (isNull(v))
        return true;
    if (auto s = std::get_if<QString>(&v))
        return s->isEmpty();
    return false;
}

} // namespace

// The table and order column names are stored upper-case, and the key columns form the first
// required columns, so storeRow rejects a row whose key is blank.
CachedDataset::CachedDataset(QString name, DatabaseConnection *connection, QString sql, TableDeclaration table,
                             RowFinding finding, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_connection(connection), m_sql(std::move(sql)),
      m_table(table.table.toUpper()), m_keyColumns(std::move(table.keyColumns)), m_required(m_keyColumns),
      m_finding(finding)
{
    for (const QString &column : table.orderColumns)
        m_orderColumns << column.toUpper();
}

CachedDataset::~CachedDataset() = default;

// Allowed only while closed; the next fetchAll binds the new query and parameters.
void CachedDataset::setSql(const QString &sql, std::vector<Value> params)
{
    if (m_state != DatasetState::Closed)
        throw DatasetError(QStringLiteral("Cannot change the query of an open dataset"));
    m_sql = sql;
    m_params = std::move(params);
}

// A linear, case-insensitive search over the columns of the last open; gives -1 when the column is
// absent, and for every name before any open.
int CachedDataset::fieldIndex(const QString &column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int CachedDataset::fieldIndexOrThrow(const QString &column) const
{
    const int i = fieldIndex(column);
    if (i < 0)
        throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, column));
    return i;
}

void CachedDataset::requireOpen() const
{
    if (m_state == DatasetState::Closed)
        throw DatasetError(kClosed);
}

// On an open dataset with no current row, this gives the null value rather than throwing.
Value CachedDataset::value(int column) const
{
    requireOpen();
    if (m_cache.current() < 0)
        return std::monostate{};
    return valueAt(m_cache.current(), column);
}

// A reference into the cache. For the current row while it is being changed, the value comes from
// the buffer. A deferred column not yet read is fetched first; if that read fails, its empty value
// is returned.
const Value &CachedDataset::valueAt(int row, int column) const
{
    if (row == m_cache.current() && changing()) {
        if (m_cache.bufferUnread() && m_deferred.contains(column))
            readDeferred(row, false);
        return m_cache.buffer().at(static_cast<size_t>(column));
    }
    const CachedRow &cached = m_cache.at(row);
    if (cached.unread && m_deferred.contains(column))
        readDeferred(row, false);
    return cached.values.at(static_cast<size_t>(column));
}

// Gives true when the row had nothing left unread or the read succeeded, and false only when the
// read failed and mustRead is false.
bool CachedDataset::readDeferred(int index, bool mustRead) const
{
    // What the open left on the server comes into the cache; to the caller
    // the row has held it all along.
    if (!m_cache.unread(index))
        return true;
    Row values;
    try {
        // Found by its key as stored: a changed key is not on the server yet.
        values = m_deferred.read(*m_connection, tableName(), m_cache.storedValues(index));
    } catch (const Error &) {
        // Shown empty for now and asked again next time; a save that would
        // write the column cannot go on without it.
        if (mustRead)
            throw;
        return false;
    }
    // const_cast because const readers such as valueAt fill the cache lazily.
    const_cast<RowCache &>(m_cache).fillDeferred(index, m_deferred.indexes(), values);
    return true;
}

// Throws when the value cannot be converted to the column; locate and findKey take that as not
// found.
Value CachedDataset::convertFor(int column, const Value &v) const
{
    return convertToColumn(m_columns.at(static_cast<size_t>(column)), v);
}

// The conversion runs first, so a bad value throws before anything is read or written. The
// deferred read then uses mustRead, so a failed read throws and leaves the buffer unchanged.
void CachedDataset::setValue(int column, const Value &v)
{
    if (!changing())
        throw DatasetError(kNotEditing);
    Value converted = convertFor(column, v);
    // The stored value first: the save compares against it.
    if (m_cache.bufferUnread() && m_deferred.contains(column))
        readDeferred(m_cache.current(), true);
    m_cache.setBufferValue(column, std::move(converted));
    Q_EMIT rowChanged(m_cache.current());
}

// ---------------------------------------------------------------- open/close

void CachedDataset::fetchAll(std::vector<CachedRow> &into, bool again)
{
    // The rows land in `into`, and m_columns and the deferred set are taken again from the
    // statement, so they always follow the query as it now stands.
    if (!m_connection)
        throw DatasetError(QStringLiteral("%1: no database connection").arg(m_name));
    m_connection->run([&](fb::Attachment &att) {
        into.clear();
        // The current record count serves only as a capacity hint for the new rows.
        into.reserve(static_cast<size_t>(recordCount()));
        // The lists reopened on every move only read: a read-only transaction
        // ends without the server writing its state down.
        auto tr = att.startTransaction(m_keepPrepared ? fb::Attachment::Access::ReadOnly
                                                      : fb::Attachment::Access::ReadWrite);
        {
            // A re-read (after every save of the vehicles) runs the select
            // the open prepared again: kept from the first re-read on.
            const bool keep = m_keepPrepared || again;
            // Owns the statement only when it is not kept prepared; it dies when the block closes,
            // before the commit.
            std::unique_ptr<fb::Statement> own;
            fb::Statement &stmt = keep ? att.prepared(*tr, m_sql)
                                       : *(own = std::make_unique<fb::Statement>(*tr, m_sql));
            stmt.bindAll(m_params);
            m_columns = stmt.outputs();
            m_deferred.resolve(m_columns, m_keyColumns, tableName());
            const size_t n = m_columns.size();
            // One flag per output column, set for the deferred ones, so the loop below leaves
            // their values empty.
            std::vector<bool> skip(n, false);
            for (int c : m_deferred.indexes())
                skip[static_cast<size_t>(c)] = true;
            const bool unread = m_deferred.any();
            auto rs = stmt.open();
            while (rs->next()) {
                CachedRow row;
                row.values.reserve(n);
                // A deferred column's contents are never fetched here: that
                // would cost two round trips a row.
                for (size_t i = 0; i < n; ++i)
                    row.values.push_back(skip[i] ? Value() : rs->value(static_cast<int>(i)));
                row.unread = unread;
                into.push_back(std::move(row));
            }
        }
        // The commit comes after the block, so the result set and any statement owned here are
        // already gone.
        tr->commit();
    });
    // After m_columns is known, because the order columns are looked up by name among them.
    resolveOrder();
}

// Order columns that are not in the result are dropped. For example, order columns A, B and C with
// B absent give the indexes of A and C only.
void CachedDataset::resolveOrder()
{
    std::vector<int> order;
    for (const QString &c : m_orderColumns) {
        const int i = fieldIndex(c);
        if (i >= 0)
            order.push_back(i);
    }
    m_cache.setOrder(std::move(order));
}

// Does nothing when the dataset is already open, which differs from openWith.
void CachedDataset::open()
{
    if (m_state != DatasetState::Closed)
        return;
    std::vector<CachedRow> rows;
    fetchAll(rows, false);
    enterBrowse(std::move(rows));
}

// Fills the dataset from given rows without the server. Each row must match the column count:
// three columns and a row of two values throws "a row of 2 values for 3 columns".
void CachedDataset::openWith(std::vector<fb::Column> columns, std::vector<Row> rows)
{
    if (m_state != DatasetState::Closed)
        throw DatasetError(QStringLiteral("Cannot change the query of an open dataset"));
    for (const Row &r : rows) {
        if (r.size() != columns.size())
            throw DatasetError(QStringLiteral("%1: a row of %2 values for %3 columns")
                                   .arg(m_name)
                                   .arg(r.size())
                                   .arg(columns.size()));
    }
    m_columns = std::move(columns);
    // Every value is given here, so no column is left to read later.
    m_deferred.clear();
    resolveOrder();
    std::vector<CachedRow> cached(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        cached[i].values = std::move(rows[i]);
    // The rows are sorted by the order columns, as fetchAll expects the select to do.
    m_cache.sortInOrder(cached);
    enterBrowse(std::move(cached));
}

// reset is signalled before currentChanged, so views rebuild before they read the position.
// afterScroll fires only when there is a row to be on.
void CachedDataset::enterBrowse(std::vector<CachedRow> rows)
{
    m_cache.reset(std::move(rows));
    setState(DatasetState::Browse);
    Q_EMIT reset();
    Q_EMIT currentChanged(m_cache.current());
    afterOpen(*this);
    if (!m_cache.empty())
        afterScroll(*this);
}

// The errors of the apply and the re-read are swallowed, so the close always completes and any
// unsaved log is dropped along with the cache.
void CachedDataset::close()
{
    if (m_state == DatasetState::Closed)
        return;
    if (beforeClose)
        beforeClose(*this);
    if (m_savePolicy.storeOnClose) {
        // A change still on screen is posted by the apply; when the server
        // refuses it, the refusal is told once and the re-read is left out.
        try {
            applyUpdates(m_savePolicy.errorLimit);
            if (m_state == DatasetState::Browse)
                refresh();
        } catch (...) {
        }
    }
    m_cache.clear();
    m_deleteStatements.clear();
    setState(DatasetState::Closed);
    Q_EMIT reset();
}

// Signals stateChanged only on an actual change of state.
void CachedDataset::setState(DatasetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged(s);
}

// ---------------------------------------------------------------- navigation

void CachedDataset::writeControls()
{
    // Each registered writer runs in the order it was added, before a post or before the choice
    // between post and cancel.
    for (auto &w : m_writers)
        w.second();
}

// A writer is removed when its owner is destroyed; one with a null owner stays for the dataset's
// lifetime.
void CachedDataset::addRecordWriter(QObject *owner, std::function<void()> writer)
{
    m_writers.emplace_back(owner, std::move(writer));
    if (owner) {
        connect(owner, &QObject::destroyed, this, [this](QObject *gone) {
            std::erase_if(m_writers, [gone](const auto &w) { return w.first == gone; });
        });
    }
}

// Gives true when nothing was being changed or the change ended. Errors from post reach the
// caller, which then does not move either.
bool CachedDataset::endPendingChange()
{
    if (!changing())
        return true;
    writeControls();
    if (rowIsChanged())
        post();
    else
        cancel();
    // A refused save put the row back on screen: the operation that asked
    // for the post must not move away from it.
    return !changing();
}

// The details are told first, then the beforeScroll callback runs.
void CachedDataset::leavingRow()
{
    m_link.detailsLeaving();
    if (beforeScroll)
        beforeScroll(*this);
}

bool CachedDataset::rowIsChanged() const
{
    return changing() && m_cache.bufferChanged();
}

void CachedDataset::scrollTo(int index, bool bof, bool eof)
{
    leavingRow();
    // Set before anyone hears of the move, so that views read them right.
    m_cache.moveTo(index, bof, eof);
    Q_EMIT currentChanged(m_cache.current());
    afterScroll(*this);
}

// No leavingRow here: locate and findKey call it before they search.
void CachedDataset::landOn(int index)
{
    m_cache.moveTo(index, false, false);
    Q_EMIT currentChanged(m_cache.current());
    afterScroll(*this);
}

void CachedDataset::rowsMoved()
{
    Q_EMIT layoutChanged();
    Q_EMIT currentChanged(m_cache.current());
}

void CachedDataset::first()
{
    requireOpen();
    if (!endPendingChange())
        return;
    scrollTo(0, true, false);
}

// With no rows, the target index is -1.
void CachedDataset::last()
{
    requireOpen();
    if (!endPendingChange())
        return;
    scrollTo(recordCount() - 1, false, true);
}

// The flags come from the position before the move: with 5 rows and current 4, the target is 5 and
// eof is set.
void CachedDataset::next()
{
    requireOpen();
    if (!endPendingChange())
        return;
    const int current = m_cache.current();
    scrollTo(current + 1, false, current >= recordCount() - 1);
}

// At current 0, the target is -1 and bof is set.
void CachedDataset::prior()
{
    requireOpen();
    if (!endPendingChange())
        return;
    const int current = m_cache.current();
    scrollTo(current - 1, current <= 0, false);
}

// The index is clamped to the rows. With 10 rows, 15 becomes 9 with eof set; with none, the target
// is 0 with both bof and eof set, since 0 >= -1.
void CachedDataset::moveTo(int index)
{
    requireOpen();
    if (!endPendingChange())
        return;
    const int target = std::clamp(index, 0, std::max(0, recordCount() - 1));
    scrollTo(target, target == 0, target >= recordCount() - 1);
}

bool CachedDataset::locate(const QString &column, const Value &v)
{
    requireOpen();
    if (!endPendingChange())
        return false;
    const int c = fieldIndexOrThrow(column);
    // beforeScroll and the details' leaving run even when nothing is found, and the current row is
    // then kept.
    leavingRow();
    Value wanted;
    try {
        wanted = convertFor(c, v);
    } catch (const Error &) {
        return false;
    }
    const int found = m_cache.locate(c, wanted);
    if (found < 0)
        return false;
    landOn(found);
    return true;
}

// Matches the leading order columns only. With order (A, B, C) and two values, the key is A and B.
// With no values or no order columns, it gives false.
bool CachedDataset::findKey(const std::vector<Value> &values)
{
    requireOpen();
    if (!endPendingChange())
        return false;
    leavingRow();
    const std::vector<int> &order = m_cache.order();
    const size_t n = std::min(values.size(), order.size());
    if (n == 0)
        return false;
    Row key(n);
    try {
        for (size_t k = 0; k < n; ++k)
            key[k] = convertFor(order[k], values[k]);
    } catch (const Error &) {
        return false;
    }
    const int found = m_cache.findKey(key);
    if (found < 0)
        return false;
    landOn(found);
    return true;
}

// When nothing is found, the current row is announced again as a scroll, keeping its flags.
void CachedDataset::findNearest(const QString &text)
{
    requireOpen();
    if (!endPendingChange())
        return;
    const int found = m_cache.findNearest(text);
    if (found < 0) {
        scrollTo(m_cache.current(), m_cache.bof(), m_cache.eof());
        return;
    }
    // A result one past the last row is clamped to the last row with eof set: with 10 rows, 10
    // becomes 9.
    const int index = std::min(found, recordCount() - 1);
    scrollTo(index, index == 0, found == recordCount());
}

// ---------------------------------------------------------------- changes

void CachedDataset::insert()
{
    insertAt(false);
}

void CachedDataset::append()
{
    insertAt(true);
}

// atEnd is true for append and false for insert.
void CachedDataset::insertAt(bool atEnd)
{
    requireOpen();
    if (!endPendingChange())
        return;
    if (beforeInsert)
        beforeInsert(*this);
    leavingRow();
    m_cache.beginInsert(atEnd, m_columns.size());
    setState(DatasetState::Insert);
    rowsMoved();
    afterInsert(*this);
    afterScroll(*this);
}

// Does nothing while already changing; on an empty dataset it inserts instead.
void CachedDataset::edit()
{
    requireOpen();
    if (changing())
        return;
    if (m_cache.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    m_cache.beginEdit();
    setState(DatasetState::Edit);
}

// An AbortPost from beforePost leaves the row being changed without a word. A failed storeRow is
// reported to onPostError and rethrown, and afterPost and the save are then skipped.
void CachedDataset::post()
{
    if (m_state != DatasetState::Insert && m_state != DatasetState::Edit)
        throw DatasetError(kNotEditing);
    writeControls();
    try {
        if (beforePost)
            beforePost(*this);
    } catch (const AbortPost &) {
        return;
    }
    try {
        storeRow();
    } catch (const Error &e) {
        if (onPostError)
            onPostError(*this, e);
        throw;
    }
    afterChange(afterPost, false);
}

// Only a SaveRefused goes to onSaveRefused, and only when one is set; any other failure is
// rethrown. A listener's failure takes precedence over the save's.
void CachedDataset::afterChange(DatasetEvent &event, bool deleted)
{
    // As one more listener after the others: a failing listener skips no save.
    std::exception_ptr failure;
    try {
        event(*this);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        saveByPolicy(deleted);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const SaveRefused &refused) {
        if (!onSaveRefused)
            throw;
        onSaveRefused(*this, refused);
    }
}

// ApplyAfterPost leaves deletes in the log. AtOnce uses save, which hands refused changes back to
// the buffer and throws SaveRefused.
void CachedDataset::saveByPolicy(bool deleted)
{
    const SavePolicy &p = m_savePolicy;
    switch (p.when) {
    case SavePolicy::When::OnDemand:
        return;
    case SavePolicy::When::ApplyAfterPost:
        if (!deleted)
            applyUpdates(p.errorLimit);
        return;
    case SavePolicy::When::AtOnce: {
        // The re-read, so that the cache shows what the server holds, waits
        // for a save that went through.
        BusyScope busy(*this);
        save(p.errorLimit);
        if (deleted ? p.refreshAfterDelete : p.refreshAfterPost)
            refresh();
        return;
    }
    }
}

// Required columns missing from the result are not checked.
void CachedDataset::storeRow()
{
    // The rule that rejects a row must run before anything in the cache changes.
    for (const QString &column : m_required) {
        const int c = fieldIndex(column);
        if (c >= 0 && isBlank(m_cache.buffer()[static_cast<size_t>(c)]))
            throw RequiredValueMissing(m_columns[static_cast<size_t>(c)].name);
    }
    m_cache.store();
    setState(DatasetState::Browse);
    rowsMoved();
}

// Only an insert calls leavingRow and afterScroll, because the inserted row goes away and another
// becomes current.
void CachedDataset::cancel()
{
    if (!changing())
        return;
    const bool inserting = m_state == DatasetState::Insert;
    if (beforeCancel)
        beforeCancel(*this);
    if (inserting)
        leavingRow();
    m_cache.cancelChange();
    setState(DatasetState::Browse);
    rowsMoved();
    afterCancel(*this);
    if (inserting)
        afterScroll(*this);
}

// While a row is being changed, remove cancels that change instead of deleting.
void CachedDataset::remove()
{
    requireOpen();
    if (changing()) {
        cancel();
        return;
    }
    if (m_cache.empty())
        throw DatasetError(kEmptyDataset);
    m_deleteStatements.clear();
    // Opens the window in which beforeDelete may queue statements through addApplyStatement. On
    // any throw, the window closes and nothing is removed.
    m_deleting = true;
    try {
        if (beforeDelete)
            beforeDelete(*this);
    } catch (...) {
        m_deleting = false;
        m_deleteStatements.clear();
        throw;
    }
    m_deleting = false;
    std::vector<QueuedStatement> statements = std::move(m_deleteStatements);
    m_deleteStatements.clear();
    leavingRow();
    // The queued statements go into the cache together with the removal of the row.
    m_cache.removeCurrent(std::move(statements));
    rowsMoved();
    afterChange(afterDelete, true);
    afterScroll(*this);
}

// Throws outside beforeDelete of a remove.
void CachedDataset::addApplyStatement(const QString &sql, std::vector<Value> params)
{
    if (!m_deleting)
        throw DatasetError(QStringLiteral("%1: statements go only with a row's delete").arg(m_name));
    m_deleteStatements.emplace_back(sql, std::move(params));
}

int CachedDataset::queuedStatements() const
{
    return m_cache.queuedStatements();
}

int CachedDataset::pendingChanges() const
{
    return m_cache.pendingChanges();
}

// Any change on screen is cancelled first. Gives false when the cache has nothing to revert for
// the row.
bool CachedDataset::revertRecord()
{
    requireOpen();
    cancel();
    if (!m_cache.revert(m_cache.current()))
        return false;
    rowsMoved();
    return true;
}

bool CachedDataset::revertLastChange()
{
    requireOpen();
    cancel();
    if (!m_cache.revertLatest())
        return false;
    rowsMoved();
    return true;
}

// Runs even when endPendingChange leaves the row on screen. Gives the count of rejected changes
// and throws nothing for them, unlike save.
int CachedDataset::applyUpdates(int maxErrors)
{
    requireOpen();
    endPendingChange();
    const ApplyResult result = applyLog(maxErrors);
    return result.rejected;
}

// A column is writable only when it has a base field in this dataset's table. Each one carries
// whether it is a key and whether it is of the TextBlob or Other kind.
StatementBuilder CachedDataset::statementBuilder() const
{
    const QString table = tableName();
    std::vector<WritableColumn> writable;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const fb::Column &col = m_columns[i];
        if (!col.field.isEmpty() && col.relation.compare(table, Qt::CaseInsensitive) == 0)
            writable.push_back({static_cast<int>(i), col.field, col.name,
                                m_keyColumns.contains(col.name, Qt::CaseInsensitive),
                                col.kind == fb::ColumnKind::TextBlob || col.kind == fb::ColumnKind::Other});
    }
    return StatementBuilder(table, std::move(writable), m_finding);
}

// The last errors are cleared first, so they describe this apply only. An empty log gives an empty
// result without needing a connection.
ApplyResult CachedDataset::applyLog(int maxErrors)
{
    m_lastApplyErrors.clear();
    if (pendingChanges() == 0)
        return {};
    if (!m_connection)
        throw DatasetError(QStringLiteral("%1: no database connection").arg(m_name));
    ApplyResult result = ChangeResolver(*m_connection).apply(m_cache.loggedChanges(statementBuilder()), maxErrors);
    m_lastApplyErrors = result.errors;
    // The changes the server took are passed back to the cache.
    m_cache.accept(result.accepted);
    return result;
}

void CachedDataset::save(int maxErrors)
{
    requireOpen();
    if (!endPendingChange())
        return;
    ApplyResult result;
    try {
        result = applyLog(maxErrors);
    } catch (const fb::DatabaseError &e) {
        // Nothing reached the server (or nobody can tell that it did): every
        // change of the log is refused for the same cause.
        const fb::ServerFault fault = fb::classify(e);
        const QString reason = fault == fb::ServerFault::None ? ChangeResolver::NotAccepted : fb::faultReason(fault);
        // Every logged change gets the same fault and reason, with the error's message as detail.
        for (quint64 sequence : m_cache.loggedSequences())
            result.rejections.push_back({sequence, fault, reason, e.message()});
    }
    if (!result.rejections.empty())
        handBack(result.rejections);
}

// Always throws, using the latest rejection the cache reports. When the cache puts a change back
// on the buffer, the state returns to Insert or Edit to match it.
void CachedDataset::handBack(const std::vector<Rejection> &rejections)
{
    const RowCache::HandedBack back = m_cache.handBack(rejections);
    if (m_cache.change() != RowCache::Change::None)
        setState(m_cache.change() == RowCache::Change::Insert ? DatasetState::Insert : DatasetState::Edit);
    rowsMoved();
    const Rejection &latest = *back.latest;
    throw SaveRefused(back.kind, latest.fault, latest.reason, latest.detail);
}

void CachedDataset::refresh()
{
    requireOpen();
    if (!endPendingChange())
        return;
    // A re-read would replace the cached rows that still hold unsent changes.
    if (pendingChanges() > 0)
        throw DatasetError(kMustApply);
    std::vector<CachedRow> rows;
    fetchAll(rows, true);
    // Rows other workstations added or removed ahead of the current one
    // must not swap the row the user was on for another.
    std::vector<int> keys;
    // Only key columns present in the new result take part in finding the row to land on.
    for (const QString &column : m_keyColumns) {
        const int c = fieldIndex(column);
        if (c >= 0)
            keys.push_back(c);
    }
    const RowCache::Landing landing = m_cache.landingIn(rows, keys);
    // The current row went away on the server: what its details hold typed
    // is entered while it is still the current one.
    if (landing.moved)
        m_link.detailsLeaving();
    m_cache.reset(std::move(rows), landing.index);
    Q_EMIT reset();
    Q_EMIT currentChanged(m_cache.current());
    if (landing.moved)
        afterScroll(*this);
}

qint64 CachedDataset::cacheBytes() const
{
    return m_cache.heapBytes();
}

// The user-facing message is Portuguese and carries the reason. The kind, fault, reason and detail
// are kept for handlers.
SaveRefused::SaveRefused(Kind kind, fb::ServerFault fault, QString reason, QString detail)
    : Error(QStringLiteral("Não foi possível gravar: %1.").arg(reason)), m_kind(kind), m_fault(fault),
      m_reason(std::move(reason)), m_detail(std::move(detail))
{
}

// Reports busy for the scope's lifetime, so onBusy(false) also runs when the save throws.
BusyScope::BusyScope(CachedDataset &ds) : m_ds(ds)
{
    if (m_ds.onBusy)
        m_ds.onBusy(true);
}

BusyScope::~BusyScope()
{
    if (m_ds.onBusy)
        m_ds.onBusy(false);
}

// ---------------------------------------------------------------- master and detail

void CachedDataset::setMaster(CachedDataset &master, const QString &masterColumn, const QString &detailColumn,
                              const QString &parameterType)
{
    // Following the master is handled wholly by m_link, as are masterKey, followMaster and
    // followsMaster.
    m_link.link(*this, master, masterColumn, detailColumn, parameterType);
}

QString CachedDataset::masterKey() const
{
    return m_link.masterKey(*this);
}

void CachedDataset::followMaster()
{
    m_link.follow(*this);
}

bool CachedDataset::followsMaster() const
{
    return m_link.follows(*this);
}

} // namespace cadv
