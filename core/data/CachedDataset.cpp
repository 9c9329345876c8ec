#include "core/data/CachedDataset.h"

#include "core/data/ConnectionSetup.h"
#include "core/data/FieldInput.h"
#include "core/data/KeyedRead.h"
#include "core/data/StatementBuilder.h"
#include "core/data/TextOrder.h"

#include <algorithm>

namespace cadv {

namespace {

const QString kEmptyDataset = QStringLiteral("Cannot perform this operation on an empty dataset");
const QString kNotEditing = QStringLiteral("Dataset not in edit or insert mode");
const QString kMustApply = QStringLiteral("Must apply updates before refreshing data");
const QString kClosed = QStringLiteral("Cannot perform this operation on a closed dataset");

bool isBlank(const Value &v)
{
    if (isNull(v))
        return true;
    if (auto s = std::get_if<QString>(&v))
        return s->isEmpty();
    return false;
}

qint64 valueHeapBytes(const Value &v)
{
    if (auto s = std::get_if<QString>(&v)) {
        if (s->isEmpty())
            return 0;
        return 16 + s->capacity() * 2; // header of the shared block plus the characters
    }
    return 0;
}

} // namespace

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

void CachedDataset::setSql(const QString &sql, std::vector<Value> params)
{
    if (m_state != DatasetState::Closed)
        throw DatasetError(QStringLiteral("Cannot change the query of an open dataset"));
    m_sql = sql;
    m_params = std::move(params);
}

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

Value CachedDataset::value(int column) const
{
    requireOpen();
    if (m_state == DatasetState::Insert || m_state == DatasetState::Edit) {
        if (m_editUnread && isDeferred(column))
            readDeferred(m_current, false);
        return m_editBuffer.at(static_cast<size_t>(column));
    }
    if (m_current < 0)
        return std::monostate{};
    if (m_rows[static_cast<size_t>(m_current)].unread && isDeferred(column))
        readDeferred(m_current, false);
    return m_rows[static_cast<size_t>(m_current)].values.at(static_cast<size_t>(column));
}

const Value &CachedDataset::valueAt(int row, int column) const
{
    if (row == m_current && (m_state == DatasetState::Insert || m_state == DatasetState::Edit)) {
        if (m_editUnread && isDeferred(column))
            readDeferred(m_current, false);
        return m_editBuffer.at(static_cast<size_t>(column));
    }
    const CachedRow &cached = m_rows.at(static_cast<size_t>(row));
    if (cached.unread && isDeferred(column))
        readDeferred(row, false);
    return cached.values.at(static_cast<size_t>(column));
}

bool CachedDataset::isDeferred(int column) const
{
    return std::find(m_deferredIndexes.begin(), m_deferredIndexes.end(), column) != m_deferredIndexes.end();
}

bool CachedDataset::readDeferred(int index, bool mustRead) const
{
    // What the open left on the server comes into the cache; to the caller
    // the row has held it all along.
    auto &self = const_cast<CachedDataset &>(*this);
    CachedRow &row = self.m_rows.at(static_cast<size_t>(index));
    const bool editing = index == m_current && (m_state == DatasetState::Insert || m_state == DatasetState::Edit);
    const bool editUnread = editing && m_editUnread;
    if (!row.unread && !editUnread)
        return true;
    // Found by its key as stored: a changed key is not on the server yet.
    const Row &stored = row.original ? *row.original : row.values;
    QStringList read;
    for (int c : m_deferredIndexes)
        read << m_columns[static_cast<size_t>(c)].field;
    std::vector<KeyValue> key;
    for (const QString &name : m_keyColumns) {
        const auto c = static_cast<size_t>(fieldIndex(name));
        key.emplace_back(m_columns[c].field, stored[c]);
    }
    Row values;
    try {
        values = readByKey(*m_connection, tableName(), read, key);
    } catch (const Error &) {
        // Shown empty for now and asked again next time; a save that would
        // write the column cannot go on without it.
        if (mustRead)
            throw;
        return false;
    }
    for (size_t k = 0; k < values.size(); ++k) {
        const auto c = static_cast<size_t>(m_deferredIndexes[k]);
        // Unread everywhere means unchanged everywhere: every copy gets the stored value.
        if (row.unread) {
            row.values[c] = values[k];
            if (row.original)
                (*row.original)[c] = values[k];
        }
        if (editUnread) {
            self.m_editBuffer[c] = values[k];
            self.m_editStart[c] = values[k];
        }
    }
    row.unread = false;
    if (editing)
        self.m_editUnread = false;
    return true;
}

Value CachedDataset::convertFor(int column, const Value &v) const
{
    return convertToColumn(m_columns.at(static_cast<size_t>(column)), v);
}

void CachedDataset::setValue(int column, const Value &v)
{
    if (m_state != DatasetState::Insert && m_state != DatasetState::Edit)
        throw DatasetError(kNotEditing);
    Value converted = convertFor(column, v);
    // The stored value first: the save compares against it.
    if (m_editUnread && isDeferred(column))
        readDeferred(m_current, true);
    m_editBuffer.at(static_cast<size_t>(column)) = std::move(converted);
    Q_EMIT rowChanged(m_current);
}

// ---------------------------------------------------------------- open/close

void CachedDataset::fetchAll(std::vector<CachedRow> &into)
{
    if (!m_connection)
        throw DatasetError(QStringLiteral("%1: no database connection").arg(m_name));
    m_connection->run([&](fb::Attachment &att) {
        into.clear();
        // The lists reopened on every move only read: a read-only transaction
        // ends without the server writing its state down.
        auto tr = att.startTransaction(m_keepPrepared ? fb::Attachment::Access::ReadOnly
                                                      : fb::Attachment::Access::ReadWrite);
        {
            std::unique_ptr<fb::Statement> own;
            fb::Statement &stmt = m_keepPrepared ? att.prepared(*tr, m_sql)
                                                 : *(own = std::make_unique<fb::Statement>(*tr, m_sql));
            stmt.bindAll(m_params);
            m_columns = stmt.outputs();
            resolveDeferred();
            const size_t n = m_columns.size();
            std::vector<bool> skip(n, false);
            for (int c : m_deferredIndexes)
                skip[static_cast<size_t>(c)] = true;
            const bool unread = !m_deferredIndexes.empty();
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
        tr->commit();
    });
    resolveOrder();
}

void CachedDataset::resolveDeferred()
{
    m_deferredIndexes.clear();
    if (m_deferred.isEmpty() || m_keyColumns.isEmpty() || tableName().isEmpty())
        return;
    for (const QString &c : m_keyColumns) {
        if (fieldIndex(c) < 0)
            return;
    }
    for (const QString &c : m_deferred) {
        const int i = fieldIndex(c);
        if (i >= 0 && m_columns[static_cast<size_t>(i)].relation.compare(tableName(), Qt::CaseInsensitive) == 0)
            m_deferredIndexes.push_back(i);
    }
}

void CachedDataset::resolveOrder()
{
    m_orderIndexes.clear();
    for (const QString &c : m_orderColumns) {
        const int i = fieldIndex(c);
        if (i >= 0)
            m_orderIndexes.push_back(i);
    }
}

void CachedDataset::open()
{
    if (m_state != DatasetState::Closed)
        return;
    std::vector<CachedRow> rows;
    fetchAll(rows);
    enterBrowse(std::move(rows));
}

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
    m_deferredIndexes.clear();
    resolveOrder();
    std::vector<CachedRow> cached(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        cached[i].values = std::move(rows[i]);
    std::stable_sort(cached.begin(), cached.end(),
                     [this](const CachedRow &a, const CachedRow &b) { return compareRows(a.values, b.values) < 0; });
    enterBrowse(std::move(cached));
}

void CachedDataset::enterBrowse(std::vector<CachedRow> rows)
{
    m_rows = std::move(rows);
    m_deleted.clear();
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    setState(DatasetState::Browse);
    Q_EMIT reset();
    Q_EMIT currentChanged(m_current);
    afterOpen(*this);
    if (!m_rows.empty())
        afterScroll(*this);
}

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
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_deleted.clear();
    m_deleteStatements.clear();
    m_editBuffer.clear();
    m_editUnread = false;
    m_current = -1;
    m_bof = m_eof = true;
    setState(DatasetState::Closed);
    Q_EMIT reset();
}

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
    for (auto &w : m_writers)
        w.second();
}

void CachedDataset::addRecordWriter(QObject *owner, std::function<void()> writer)
{
    m_writers.emplace_back(owner, std::move(writer));
    if (owner) {
        connect(owner, &QObject::destroyed, this, [this](QObject *gone) {
            std::erase_if(m_writers, [gone](const auto &w) { return w.first == gone; });
        });
    }
}

bool CachedDataset::endPendingChange()
{
    if (m_state != DatasetState::Insert && m_state != DatasetState::Edit)
        return true;
    writeControls();
    if (rowIsChanged())
        post();
    else
        cancel();
    // A refused save put the row back on screen: the operation that asked
    // for the post must not move away from it.
    return m_state != DatasetState::Insert && m_state != DatasetState::Edit;
}

void CachedDataset::leavingRow()
{
    m_link.detailsLeaving();
    if (beforeScroll)
        beforeScroll(*this);
}

bool CachedDataset::rowIsChanged() const
{
    if (m_state != DatasetState::Insert && m_state != DatasetState::Edit)
        return false;
    for (size_t i = 0; i < m_editBuffer.size(); ++i) {
        if (!sameValue(m_editBuffer[i], m_editStart[i]))
            return true;
    }
    return false;
}

void CachedDataset::scrollTo(int index, bool bof, bool eof)
{
    leavingRow();
    if (!m_rows.empty())
        m_current = std::clamp(index, 0, recordCount() - 1);
    // Set before anyone hears of the move, so that views read them right.
    m_bof = bof || m_rows.empty();
    m_eof = eof || m_rows.empty();
    Q_EMIT currentChanged(m_current);
    afterScroll(*this);
}

void CachedDataset::first()
{
    requireOpen();
    if (!endPendingChange())
        return;
    scrollTo(0, true, false);
}

void CachedDataset::last()
{
    requireOpen();
    if (!endPendingChange())
        return;
    scrollTo(recordCount() - 1, false, true);
}

void CachedDataset::next()
{
    requireOpen();
    if (!endPendingChange())
        return;
    const bool atEnd = m_current >= recordCount() - 1;
    scrollTo(m_current + 1, false, atEnd);
}

void CachedDataset::prior()
{
    requireOpen();
    if (!endPendingChange())
        return;
    const bool atStart = m_current <= 0;
    scrollTo(m_current - 1, atStart, false);
}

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
    leavingRow();
    Value wanted;
    try {
        wanted = convertFor(c, v);
    } catch (const Error &) {
        return false;
    }
    // Text against text without the general comparison: a search makes its
    // hit current by code among tens of thousands of vehicles.
    const QString *wantedText = std::get_if<QString>(&wanted);
    const auto matches = [&](const Value &cell) {
        if (wantedText) {
            const QString *text = std::get_if<QString>(&cell);
            return text ? text->size() == wantedText->size() && *text == *wantedText : sameValue(cell, wanted);
        }
        return sameValue(cell, wanted);
    };
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (matches(m_rows[i].values[static_cast<size_t>(c)])) {
            m_current = static_cast<int>(i);
            m_bof = m_eof = false;
            Q_EMIT currentChanged(m_current);
            afterScroll(*this);
            return true;
        }
    }
    return false;
}

bool CachedDataset::findKey(const std::vector<Value> &values)
{
    requireOpen();
    if (!endPendingChange())
        return false;
    leavingRow();
    const size_t n = std::min(values.size(), m_orderIndexes.size());
    if (n == 0)
        return false;
    Row key(n);
    try {
        for (size_t k = 0; k < n; ++k)
            key[k] = convertFor(m_orderIndexes[k], values[k]);
    } catch (const Error &) {
        return false;
    }
    auto cmp = [&](const CachedRow &row) {
        for (size_t k = 0; k < n; ++k) {
            const int r = compareValues(row.values[static_cast<size_t>(m_orderIndexes[k])], key[k]);
            if (r != 0)
                return r;
        }
        return 0;
    };
    auto it = std::partition_point(m_rows.begin(), m_rows.end(), [&](const CachedRow &row) { return cmp(row) < 0; });
    if (it == m_rows.end() || cmp(*it) != 0)
        return false;
    m_current = static_cast<int>(it - m_rows.begin());
    m_bof = m_eof = false;
    Q_EMIT currentChanged(m_current);
    afterScroll(*this);
    return true;
}

void CachedDataset::findNearest(const QString &text)
{
    requireOpen();
    if (!endPendingChange())
        return;
    if (m_orderIndexes.empty() || m_rows.empty()) {
        scrollTo(m_current, m_bof, m_eof);
        return;
    }
    const auto col = static_cast<size_t>(m_orderIndexes.front());
    const Value key = text;
    auto it = std::partition_point(m_rows.begin(), m_rows.end(),
                                   [&](const CachedRow &row) { return compareValues(row.values[col], key) < 0; });
    const int index = it == m_rows.end() ? recordCount() - 1 : static_cast<int>(it - m_rows.begin());
    scrollTo(index, index == 0, it == m_rows.end());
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

void CachedDataset::insertAt(bool atEnd)
{
    requireOpen();
    if (!endPendingChange())
        return;
    if (beforeInsert)
        beforeInsert(*this);
    leavingRow();
    const int at = atEnd ? recordCount() : (m_current < 0 ? 0 : m_current);
    CachedRow row;
    row.values.assign(m_columns.size(), std::monostate{});
    m_rows.insert(m_rows.begin() + at, row);
    m_current = at;
    m_editBuffer = row.values;
    m_editStart = row.values;
    m_editUnread = false;
    m_bof = m_eof = false;
    setState(DatasetState::Insert);
    Q_EMIT layoutChanged();
    Q_EMIT currentChanged(m_current);
    afterInsert(*this);
    afterScroll(*this);
}

void CachedDataset::edit()
{
    requireOpen();
    if (m_state == DatasetState::Insert || m_state == DatasetState::Edit)
        return;
    if (m_rows.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    m_editBuffer = m_rows[static_cast<size_t>(m_current)].values;
    m_editStart = m_editBuffer;
    m_editUnread = m_rows[static_cast<size_t>(m_current)].unread;
    setState(DatasetState::Edit);
}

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

void CachedDataset::storeRow()
{
    // The rule that rejects a row must run before anything in the cache changes.
    for (const QString &column : m_required) {
        const int c = fieldIndex(column);
        if (c >= 0 && isBlank(m_editBuffer[static_cast<size_t>(c)]))
            throw RequiredValueMissing(m_columns[static_cast<size_t>(c)].name);
    }
    CachedRow &row = m_rows[static_cast<size_t>(m_current)];
    const bool inserting = m_state == DatasetState::Insert;
    bool changed = inserting;
    for (size_t i = 0; i < m_editBuffer.size() && !changed; ++i)
        changed = !sameValue(m_editBuffer[i], row.values[i]);
    if (changed) {
        if (inserting) {
            row.original.reset();
            row.modified = true;
        } else if (!row.modified) {
            row.original = row.values; // the values as read, for finding the row again
            row.modified = true;
        }
        if (inserting || row.sequence == 0)
            row.sequence = ++m_sequence;
    }
    row.values = std::move(m_editBuffer);
    m_editBuffer.clear();
    m_editStart.clear();
    m_editUnread = false;
    setState(DatasetState::Browse);
    m_current = placeInOrder(m_current);
    m_bof = m_eof = false;
    Q_EMIT layoutChanged();
    Q_EMIT currentChanged(m_current);
}

int CachedDataset::compareRows(const Row &a, const Row &b) const
{
    for (int c : m_orderIndexes) {
        const int r = compareValues(a[static_cast<size_t>(c)], b[static_cast<size_t>(c)]);
        if (r != 0)
            return r;
    }
    return 0;
}

int CachedDataset::placeInOrder(int index)
{
    if (m_orderIndexes.empty())
        return index;
    CachedRow row = std::move(m_rows[static_cast<size_t>(index)]);
    m_rows.erase(m_rows.begin() + index);
    auto it = std::partition_point(m_rows.begin(), m_rows.end(),
                                   [&](const CachedRow &other) { return compareRows(other.values, row.values) <= 0; });
    it = m_rows.insert(it, std::move(row));
    return static_cast<int>(it - m_rows.begin());
}

void CachedDataset::cancel()
{
    if (m_state != DatasetState::Insert && m_state != DatasetState::Edit)
        return;
    const bool inserting = m_state == DatasetState::Insert;
    if (beforeCancel)
        beforeCancel(*this);
    if (inserting) {
        leavingRow();
        m_rows.erase(m_rows.begin() + m_current);
        if (m_current >= recordCount())
            m_current = recordCount() - 1;
    }
    m_editBuffer.clear();
    m_editStart.clear();
    m_editUnread = false;
    setState(DatasetState::Browse);
    Q_EMIT layoutChanged();
    Q_EMIT currentChanged(m_current);
    afterCancel(*this);
    if (inserting)
        afterScroll(*this);
}

void CachedDataset::remove()
{
    requireOpen();
    if (m_state == DatasetState::Insert || m_state == DatasetState::Edit) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw DatasetError(kEmptyDataset);
    m_deleteStatements.clear();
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
    CachedRow &row = m_rows[static_cast<size_t>(m_current)];
    // A row never stored has nothing on the server to delete, and nothing
    // that hangs on it there either: its statements go with it.
    const bool insertedHere = row.modified && !row.original;
    if (!insertedHere)
        m_deleted.push_back({row.modified ? *row.original : row.values, ++m_sequence, std::move(statements), row.unread});
    m_rows.erase(m_rows.begin() + m_current);
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    m_eof = m_rows.empty();
    Q_EMIT layoutChanged();
    Q_EMIT currentChanged(m_current);
    afterChange(afterDelete, true);
    afterScroll(*this);
}

void CachedDataset::addApplyStatement(const QString &sql, std::vector<Value> params)
{
    if (!m_deleting)
        throw DatasetError(QStringLiteral("%1: statements go only with a row's delete").arg(m_name));
    m_deleteStatements.emplace_back(sql, std::move(params));
}

int CachedDataset::queuedStatements() const
{
    int n = 0;
    for (const auto &d : m_deleted)
        n += static_cast<int>(d.statements.size());
    return n;
}

int CachedDataset::pendingChanges() const
{
    int n = static_cast<int>(m_deleted.size());
    for (const auto &r : m_rows)
        n += r.modified ? 1 : 0;
    return n;
}

void CachedDataset::revertRow(int index)
{
    CachedRow &row = m_rows[static_cast<size_t>(index)];
    if (!row.original) {
        m_rows.erase(m_rows.begin() + index);
        m_current = std::min(index, recordCount() - 1);
        m_bof = m_current <= 0;
        m_eof = m_rows.empty();
    } else {
        row.values = std::move(*row.original);
        row.original.reset();
        row.modified = false;
        row.sequence = 0;
        m_current = placeInOrder(index);
        m_bof = m_eof = false;
    }
    Q_EMIT layoutChanged();
    Q_EMIT currentChanged(m_current);
}

bool CachedDataset::revertRecord()
{
    requireOpen();
    cancel();
    if (m_current < 0 || !m_rows[static_cast<size_t>(m_current)].modified)
        return false;
    revertRow(m_current);
    return true;
}

bool CachedDataset::revertLastChange()
{
    requireOpen();
    cancel();
    int row = -1;
    quint64 latest = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].modified && m_rows[i].sequence > latest) {
            latest = m_rows[i].sequence;
            row = static_cast<int>(i);
        }
    }
    auto deleted = std::max_element(m_deleted.begin(), m_deleted.end(),
                                    [](const DeletedRow &a, const DeletedRow &b) { return a.sequence < b.sequence; });
    if (deleted != m_deleted.end() && deleted->sequence > latest) {
        CachedRow back;
        back.values = std::move(deleted->original);
        back.unread = deleted->unread;
        m_deleted.erase(deleted);
        const int at = m_current < 0 ? 0 : m_current;
        m_rows.insert(m_rows.begin() + at, std::move(back));
        m_current = placeInOrder(at);
        m_bof = m_eof = false;
        Q_EMIT layoutChanged();
        Q_EMIT currentChanged(m_current);
        return true;
    }
    if (row < 0)
        return false;
    revertRow(row);
    return true;
}

int CachedDataset::applyUpdates(int maxErrors)
{
    requireOpen();
    endPendingChange();
    const ApplyResult result = applyLog(maxErrors);
    return result.rejected;
}

std::vector<LoggedChange> CachedDataset::loggedChanges() const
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
    const StatementBuilder builder(table, std::move(writable), m_finding);
    std::vector<LoggedChange> changes;
    for (const CachedRow &row : m_rows) {
        if (row.modified)
            changes.push_back({row.sequence, {},
                               row.original ? builder.update(row.values, *row.original) : builder.insert(row.values)});
    }
    for (const DeletedRow &gone : m_deleted)
        changes.push_back({gone.sequence, gone.statements, builder.remove(gone.original)});
    std::sort(changes.begin(), changes.end(),
              [](const LoggedChange &a, const LoggedChange &b) { return a.sequence < b.sequence; });
    return changes;
}

ApplyResult CachedDataset::applyLog(int maxErrors)
{
    m_lastApplyErrors.clear();
    if (pendingChanges() == 0)
        return {};
    if (!m_connection)
        throw DatasetError(QStringLiteral("%1: no database connection").arg(m_name));
    ApplyResult result = ChangeResolver(*m_connection).apply(loggedChanges(), maxErrors);
    m_lastApplyErrors = result.errors;

    // Changes the server kept leave the log.
    const auto kept = [&](quint64 sequence) {
        return std::find(result.accepted.begin(), result.accepted.end(), sequence) != result.accepted.end();
    };
    for (CachedRow &row : m_rows) {
        if (row.modified && kept(row.sequence)) {
            row.modified = false;
            row.original.reset();
            row.sequence = 0;
        }
    }
    std::erase_if(m_deleted, [&](const DeletedRow &d) { return kept(d.sequence); });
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
        for (const CachedRow &row : m_rows) {
            if (row.modified)
                result.rejections.push_back({row.sequence, fault, reason, e.message()});
        }
        for (const DeletedRow &d : m_deleted)
            result.rejections.push_back({d.sequence, fault, reason, e.message()});
    }
    if (!result.rejections.empty())
        handBack(result.rejections);
}

void CachedDataset::handBack(const std::vector<Rejection> &rejections)
{
    // The latest change is the one the user just made: it goes back on
    // screen; any older refused change is undone in the cache.
    const Rejection *latest = &rejections.front();
    for (const Rejection &r : rejections) {
        if (r.sequence > latest->sequence)
            latest = &r;
    }
    auto rowOf = [this](quint64 sequence) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].modified && m_rows[i].sequence == sequence)
                return static_cast<int>(i);
        }
        return -1;
    };
    auto deletedOf = [this](quint64 sequence) {
        for (size_t i = 0; i < m_deleted.size(); ++i) {
            if (m_deleted[i].sequence == sequence)
                return static_cast<int>(i);
        }
        return -1;
    };
    SaveRefused::Kind kind = SaveRefused::Kind::Update;
    for (const Rejection &r : rejections) {
        const bool focus = &r == latest;
        if (const int d = deletedOf(r.sequence); d >= 0) {
            CachedRow back;
            back.values = m_deleted[static_cast<size_t>(d)].original;
            back.unread = m_deleted[static_cast<size_t>(d)].unread;
            m_deleted.erase(m_deleted.begin() + d);
            m_rows.push_back(std::move(back));
            const int at = placeInOrder(recordCount() - 1);
            if (focus) {
                kind = SaveRefused::Kind::Delete;
                m_current = at;
            } else if (at <= m_current) {
                ++m_current;
            }
            continue;
        }
        const int i = rowOf(r.sequence);
        if (i < 0)
            continue;
        CachedRow &row = m_rows[static_cast<size_t>(i)];
        const bool inserted = !row.original;
        Row typed = row.values;
        row.modified = false;
        row.sequence = 0;
        if (focus) {
            kind = inserted ? SaveRefused::Kind::Insert : SaveRefused::Kind::Update;
            int at = i;
            if (!inserted) {
                row.values = *row.original;
                row.original.reset();
                at = placeInOrder(i);
            }
            m_current = at;
            m_editBuffer = std::move(typed);
            // Leaving the row without a post or cancel tries to store it again.
            m_editStart = inserted ? Row(m_columns.size(), std::monostate{}) : m_rows[static_cast<size_t>(at)].values;
            m_editUnread = m_rows[static_cast<size_t>(at)].unread;
            setState(inserted ? DatasetState::Insert : DatasetState::Edit);
        } else if (inserted) {
            m_rows.erase(m_rows.begin() + i);
            if (i < m_current)
                --m_current;
        } else {
            row.values = *row.original;
            row.original.reset();
            const int at = placeInOrder(i);
            if (i < m_current && at >= m_current)
                --m_current;
            else if (i > m_current && at <= m_current)
                ++m_current;
        }
    }
    m_bof = m_eof = m_rows.empty();
    Q_EMIT layoutChanged();
    Q_EMIT currentChanged(m_current);
    throw SaveRefused(kind, latest->fault, latest->reason, latest->detail);
}

void CachedDataset::refresh()
{
    requireOpen();
    if (!endPendingChange())
        return;
    if (pendingChanges() > 0)
        throw DatasetError(kMustApply);
    std::vector<CachedRow> rows;
    fetchAll(rows);
    // Rows other workstations added or removed ahead of the current one
    // must not swap the row the user was on for another.
    std::vector<int> keys;
    for (const QString &column : m_keyColumns) {
        const int c = fieldIndex(column);
        if (c >= 0)
            keys.push_back(c);
    }
    Row before;
    if (m_current >= 0 && !keys.empty()) {
        for (int c : keys)
            before.push_back(m_rows[static_cast<size_t>(m_current)].values[static_cast<size_t>(c)]);
    }
    const auto hasKey = [&](const CachedRow &row) {
        for (size_t k = 0; k < keys.size(); ++k) {
            if (!sameValue(row.values[static_cast<size_t>(keys[k])], before[k]))
                return false;
        }
        return true;
    };
    int current = rows.empty() ? -1 : std::clamp(m_current, 0, static_cast<int>(rows.size()) - 1);
    bool moved = false;
    if (!before.empty() && current >= 0) {
        const auto found = std::find_if(rows.begin(), rows.end(), hasKey);
        if (found != rows.end())
            current = static_cast<int>(found - rows.begin());
        else
            moved = true;
    }
    // The current row went away on the server: what its details hold typed
    // is entered while it is still the current one.
    if (moved)
        m_link.detailsLeaving();
    m_rows = std::move(rows);
    m_current = current;
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    Q_EMIT reset();
    Q_EMIT currentChanged(m_current);
    if (moved)
        afterScroll(*this);
}

qint64 CachedDataset::cacheBytes() const
{
    qint64 bytes = static_cast<qint64>(m_rows.capacity() * sizeof(CachedRow));
    for (const auto &row : m_rows) {
        bytes += static_cast<qint64>(row.values.capacity() * sizeof(Value));
        for (const Value &v : row.values)
            bytes += valueHeapBytes(v);
        if (row.original) {
            bytes += static_cast<qint64>(row.original->capacity() * sizeof(Value));
            for (const Value &v : *row.original)
                bytes += valueHeapBytes(v);
        }
    }
    return bytes;
}

SaveRefused::SaveRefused(Kind kind, fb::ServerFault fault, QString reason, QString detail)
    : Error(QStringLiteral("Não foi possível gravar: %1.").arg(reason)), m_kind(kind), m_fault(fault),
      m_reason(std::move(reason)), m_detail(std::move(detail))
{
}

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

// ---------------------------------------------------------------- plain queries

bool PlainQuery::run(const QString &sql, const std::vector<Value> &params)
{
    m_row.reset();
    m_columns.clear();
    m_connection->run([&](fb::Attachment &att) {
        auto tr = att.startTransaction();
        {
            fb::Statement stmt(*tr, sql);
            stmt.bindAll(params);
            m_columns = stmt.outputs();
            auto rs = stmt.open();
            if (rs->next()) {
                std::vector<Value> row;
                for (size_t i = 0; i < m_columns.size(); ++i)
                    row.push_back(rs->value(static_cast<int>(i)));
                m_row = std::move(row);
            }
        }
        tr->commit();
    });
    return m_row.has_value();
}

Value PlainQuery::value(int column) const
{
    if (!m_row)
        return std::monostate{};
    return m_row->at(static_cast<size_t>(column));
}

Value PlainQuery::value(const QString &column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return value(static_cast<int>(i));
    }
    throw DatasetError(QStringLiteral("Field '%1' not found").arg(column));
}

quint64 executeDirect(DatabaseConnection &connection, const QString &sql, const std::vector<Value> &params)
{
    return connection.run([&](fb::Attachment &att) { return att.executeCommitted(sql, params); });
}

} // namespace cadv
