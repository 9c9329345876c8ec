/*
 * Keeps a dataset's rows in one vector sorted by the order columns, together with the cursor, the
 * edit buffer and a log of unsent changes. beginInsert or beginEdit fills the buffer,
 * setBufferValue changes it, and store writes it back into the row, logs the change under a number
 * from m_sequence and moves the row to its sorted place. removeCurrent moves stored rows into
 * m_deleted. loggedChanges turns the modified and deleted rows into statements in the order the
 * changes were made. accept drops the changes the server kept, and handBack restores the ones it
 * refused. Because one counter numbers every change, sequences from rows and from deletes can be
 * compared directly.
 */
#include "core/data/RowCache.h"

#include "core/data/TextOrder.h"

#include <algorithm>

namespace cadv {

namespace {

// Only text owns heap here; for example, a string with capacity 10 counts 16 + 10 × 2 = 36 bytes,
// and an empty string counts nothing.
qint64 valueHeapBytes(const Value &v)
{
    if (auto s = std::get_if<QString>(&v)) {
        if (s->isEmpty())
            return 0;
        return 16 + s->capacity() * 2; // header of the shared block plus the characters
    }
    return 0;
}

qint64 rowHeapBytes(const RowCache::Row &row)
{
    // The row vector counts by capacity, so slots that are reserved but unused are included.
    qint64 bytes = static_cast<qint64>(row.capacity() * sizeof(Value));
    for (const Value &v : row)
        bytes += valueHeapBytes(v);
    return bytes;
}

} // namespace

// ---------------------------------------------------------------- contents

void RowCache::reset(std::vector<CachedRow> rows, int current)
{
    m_rows = std::move(rows);
    m_deleted.clear();
    // The start index is clamped: with 3 rows and current 7 the cursor lands on 2, and with no
    // rows it is -1.
    m_current = m_rows.empty() ? -1 : std::clamp(current, 0, size() - 1);
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    m_change = Change::None;
    m_buffer.clear();
    m_bufferStart.clear();
    m_bufferUnread = false;
}

void RowCache::clear()
{
    // reset leaves the old capacity in place; shrink_to_fit then releases the vector's buffer.
    reset({});
    m_rows.shrink_to_fit();
}

void RowCache::sortInOrder(std::vector<CachedRow> &rows) const
{
    // A stable sort keeps rows that are equal on the order columns in the order they were read.
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const CachedRow &a, const CachedRow &b) { return compareRows(a.values, b.values) < 0; });
}

int RowCache::compareRows(const Row &a, const Row &b) const
{
    // Compares column by column in order of significance; with no order columns every pair of rows
    // compares equal.
    for (int c : m_order) {
        const int r = compareValues(a[static_cast<size_t>(c)], b[static_cast<size_t>(c)]);
        if (r != 0)
            return r;
    }
    return 0;
}

int RowCache::placeInOrder(int index)
{
    if (m_order.empty())
        return index;
    // The row is taken out, and the rest must still be sorted for partition_point to work. It goes
    // back in after the last row that compares equal or lower, so it ends up last among its
    // equals. For example, with the other rows keyed 1, 3, 5 and this row keyed 3, it lands at
    // index 2.
    CachedRow row = std::move(m_rows[static_cast<size_t>(index)]);
    m_rows.erase(m_rows.begin() + index);
    auto it = std::partition_point(m_rows.begin(), m_rows.end(),
                                   [&](const CachedRow &other) { return compareRows(other.values, row.values) <= 0; });
    it = m_rows.insert(it, std::move(row));
    return static_cast<int>(it - m_rows.begin());
}

const RowCache::Row &RowCache::storedValues(int index) const
{
    const CachedRow &row = at(index);
    // Only a modified stored row carries original, which holds the values as read. Unmodified rows
    // and rows inserted here answer with their current values.
    return row.original ? *row.original : row.values;
}

qint64 RowCache::heapBytes() const
{
    // Counts the CachedRow slots by capacity, then the heap of each row's values and of its
    // original copy.
    qint64 bytes = static_cast<qint64>(m_rows.capacity() * sizeof(CachedRow));
    for (const CachedRow &row : m_rows) {
        bytes += rowHeapBytes(row.values);
        if (row.original)
            bytes += rowHeapBytes(*row.original);
    }
    return bytes;
}

// ---------------------------------------------------------------- cursor

void RowCache::moveTo(int index, bool bof, bool eof)
{
    // With no rows the index is left as it is, and both bounds are forced true.
    if (!m_rows.empty())
        m_current = std::clamp(index, 0, size() - 1);
    m_bof = bof || m_rows.empty();
    m_eof = eof || m_rows.empty();
}

RowCache::Landing RowCache::landingIn(const std::vector<CachedRow> &rows, const std::vector<int> &keyColumns) const
{
    Landing landing;
    // Starts from the same position clamped to the new size: with the cursor on 8 and 5 new rows,
    // it lands on 4.
    landing.index = rows.empty() ? -1 : std::clamp(m_current, 0, static_cast<int>(rows.size()) - 1);
    // Without a current row or key columns, only the position is kept and moved stays false.
    if (m_current < 0 || keyColumns.empty() || landing.index < 0)
        return landing;
    const Row &before = m_rows[static_cast<size_t>(m_current)].values;
    const auto sameKey = [&](const CachedRow &row) {
        return std::all_of(keyColumns.begin(), keyColumns.end(), [&](int c) {
            return sameValue(row.values[static_cast<size_t>(c)], before[static_cast<size_t>(c)]);
        });
    };
    // Linear search; the first row whose key columns all match wins. If none matches, the clamped
    // position stays and moved is set.
    const auto found = std::find_if(rows.begin(), rows.end(), sameKey);
    if (found != rows.end())
        landing.index = static_cast<int>(found - rows.begin());
    else
        landing.moved = true;
    return landing;
}

// ---------------------------------------------------------------- search

int RowCache::locate(int column, const Value &wanted) const
{
    // Text against text without the general comparison: a search makes its
    // hit current by code among tens of thousands of vehicles.
    const QString *wantedText = std::get_if<QString>(&wanted);
    // A text cell is compared directly, with the cheap length check first; a cell that is not text
    // falls back to the general sameValue.
    const auto matches = [&](const Value &cell) {
        if (wantedText) {
            const QString *text = std::get_if<QString>(&cell);
            return text ? text->size() == wantedText->size() && *text == *wantedText : sameValue(cell, wanted);
        }
        return sameValue(cell, wanted);
    };
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Linear scan in row order, so the first match is returned even when later rows match too.
        if (matches(m_rows[i].values[static_cast<size_t>(column)]))
            return static_cast<int>(i);
    }
    return -1;
}

int RowCache::findKey(const Row &key) const
{
    // The key may cover only the leading order columns: with three order columns and a two-value
    // key, only the first two are compared. Key values beyond the order are ignored.
    const size_t n = std::min(key.size(), m_order.size());
    if (n == 0)
        return -1;
    auto cmp = [&](const CachedRow &row) {
        for (size_t k = 0; k < n; ++k) {
            const int r = compareValues(row.values[static_cast<size_t>(m_order[k])], key[k]);
            if (r != 0)
                return r;
        }
        return 0;
    };
    // Binary search for the first row not below the key, which relies on the rows being sorted in
    // the order. Of several rows that match the prefix, the first is returned.
    auto it = std::partition_point(m_rows.begin(), m_rows.end(), [&](const CachedRow &row) { return cmp(row) < 0; });
    if (it == m_rows.end() || cmp(*it) != 0)
        return -1;
    return static_cast<int>(it - m_rows.begin());
}

int RowCache::findNearest(const Value &value) const
{
    if (m_order.empty() || m_rows.empty())
        return -1;
    const auto col = static_cast<size_t>(m_order.front());
    // A lower bound on the first order column alone; it returns size() when every row is below the
    // value.
    auto it = std::partition_point(m_rows.begin(), m_rows.end(),
                                   [&](const CachedRow &row) { return compareValues(row.values[col], value) < 0; });
    return static_cast<int>(it - m_rows.begin());
}

// ---------------------------------------------------------------- edit buffer

bool RowCache::bufferChanged() const
{
    // Assumes m_bufferStart has the length of m_buffer; each place that fills the buffer sets both
    // together.
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        if (!sameValue(m_buffer[i], m_bufferStart[i]))
            return true;
    }
    return false;
}

void RowCache::beginInsert(bool atEnd, size_t width)
{
    // At the end the new row follows the last one; otherwise it goes before the current row, or at
    // 0 when there is no cursor.
    const int at = atEnd ? size() : (m_current < 0 ? 0 : m_current);
    CachedRow row;
    // Every column starts null. The buffer and its start are equal copies, so bufferChanged stays
    // false until a value is set.
    row.values.assign(width, std::monostate{});
    m_buffer = row.values;
    m_bufferStart = row.values;
    m_bufferUnread = false;
    // The empty row sits in m_rows while the insert is open; cancelChange removes it again.
    m_rows.insert(m_rows.begin() + at, std::move(row));
    m_current = at;
    m_bof = m_eof = false;
    m_change = Change::Insert;
}

void RowCache::beginEdit()
{
    const CachedRow &row = at(m_current);
    m_buffer = row.values;
    m_bufferStart = m_buffer;
    // The buffer takes over the row's unread flag, so fillDeferred can still complete the buffer
    // later.
    m_bufferUnread = row.unread;
    m_change = Change::Edit;
}

void RowCache::store()
{
    CachedRow &row = m_rows[static_cast<size_t>(m_current)];
    const bool inserting = m_change == Change::Insert;
    // An insert always counts as a change; an edit compares the buffer with the row and stops at
    // the first difference.
    bool changed = inserting;
    for (size_t i = 0; i < m_buffer.size() && !changed; ++i)
        changed = !sameValue(m_buffer[i], row.values[i]);
    if (changed) {
        if (inserting) {
            row.original.reset();
            row.modified = true;
        } else if (!row.modified) {
            row.original = row.values; // the values as read, for finding the row again
            row.modified = true;
        }
        // An edited row keeps the sequence of its first change. For example, after editing A (1),
        // then B (2), then A again, A stays at 1 in the log. An insert gets a new number.
        if (inserting || row.sequence == 0)
            row.sequence = ++m_sequence;
    }
    // The buffer replaces the values even when nothing changed; an unchanged edit simply logs
    // nothing.
    row.values = std::move(m_buffer);
    m_buffer.clear();
    m_bufferStart.clear();
    m_bufferUnread = false;
    m_change = Change::None;
    // The row moves to its sorted place and the cursor follows it.
    m_current = placeInOrder(m_current);
    m_bof = m_eof = false;
}

void RowCache::cancelChange()
{
    // Only an insert put a row in m_rows; an edit never touched the row, so dropping the buffer is
    // enough.
    if (m_change == Change::Insert) {
        m_rows.erase(m_rows.begin() + m_current);
        // The cursor falls back to the last row, or to -1 when no row is left.
        if (m_current >= size())
            m_current = size() - 1;
    }
    m_buffer.clear();
    m_bufferStart.clear();
    m_bufferUnread = false;
    m_change = Change::None;
}

// ---------------------------------------------------------------- deferred columns

bool RowCache::unread(int index) const
{
    // While a change is open, the buffer over the current row counts as unread too.
    const bool underBuffer = index == m_current && m_change != Change::None;
    return at(index).unread || (underBuffer && m_bufferUnread);
}

void RowCache::fillDeferred(int index, const std::vector<int> &columns, const Row &values)
{
    CachedRow &row = m_rows.at(static_cast<size_t>(index));
    const bool underBuffer = index == m_current && m_change != Change::None;
    // The buffer is filled only while it still lacks the columns. Buffer and start get the same
    // value, so bufferChanged is unaffected.
    const bool intoBuffer = underBuffer && m_bufferUnread;
    for (size_t k = 0; k < values.size(); ++k) {
        const auto c = static_cast<size_t>(columns[k]);
        // Unread everywhere means unchanged everywhere: every copy gets the stored value.
        if (row.unread) {
            row.values[c] = values[k];
            if (row.original)
                (*row.original)[c] = values[k];
        }
        if (intoBuffer) {
            m_buffer[c] = values[k];
            m_bufferStart[c] = values[k];
        }
    }
    row.unread = false;
    if (underBuffer)
        m_bufferUnread = false;
}

// ---------------------------------------------------------------- the change log

int RowCache::pendingChanges() const
{
    // Each modified row counts once, however often it was edited, and so does each delete.
    int n = static_cast<int>(m_deleted.size());
    for (const CachedRow &r : m_rows)
        n += r.modified ? 1 : 0;
    return n;
}

int RowCache::queuedStatements() const
{
    int n = 0;
    for (const DeletedRow &d : m_deleted)
        n += static_cast<int>(d.statements.size());
    return n;
}

void RowCache::removeCurrent(std::vector<QueuedStatement> statements)
{
    CachedRow &row = m_rows[static_cast<size_t>(m_current)];
    // A row never stored has nothing on the server to delete, and nothing
    // that hangs on it there either: its statements go with it.
    const bool insertedHere = row.modified && !row.original;
    // A row inserted here disappears without any log entry, and its queued statements are dropped.
    if (!insertedHere)
        m_deleted.push_back({row.modified ? *row.original : row.values, ++m_sequence, std::move(statements), row.unread});
    m_rows.erase(m_rows.begin() + m_current);
    // The cursor moves to the row that followed, or to the last row when the last was removed.
    if (m_current >= size())
        m_current = size() - 1;
    m_eof = m_rows.empty();
}

void RowCache::revertRow(int index)
{
    CachedRow &row = m_rows[static_cast<size_t>(index)];
    // Only modified rows reach this point, so a row without original is an insert made here.
    if (!row.original) {
        m_rows.erase(m_rows.begin() + index);
        // The cursor lands on the row that followed the removed one, or on the last row.
        m_current = std::min(index, size() - 1);
        m_bof = m_current <= 0;
        m_eof = m_rows.empty();
    } else {
        row.values = std::move(*row.original);
        row.original.reset();
        row.modified = false;
        // Sequence 0 marks a row that is not in the log.
        row.sequence = 0;
        m_current = placeInOrder(index);
        m_bof = m_eof = false;
    }
}

bool RowCache::revert(int index)
{
    if (index < 0 || !at(index).modified)
        return false;
    revertRow(index);
    return true;
}

int RowCache::restoreDeleted(std::vector<DeletedRow>::iterator deleted, int near)
{
    CachedRow back;
    // The row comes back unmodified, with its values as read and its unread flag.
    back.values = std::move(deleted->original);
    back.unread = deleted->unread;
    m_deleted.erase(deleted);
    // Inserted at `near` first; with no order placeInOrder leaves it there.
    m_rows.insert(m_rows.begin() + near, std::move(back));
    return placeInOrder(near);
}

bool RowCache::revertLatest()
{
    // Finds the modified row with the highest sequence.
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
    // A delete wins only when it is newer: with an edit at 4 and a delete at 5, the deleted row
    // comes back.
    if (deleted != m_deleted.end() && deleted->sequence > latest) {
        m_current = restoreDeleted(deleted, m_current < 0 ? 0 : m_current);
        m_bof = m_eof = false;
        return true;
    }
    if (row < 0)
        return false;
    revertRow(row);
    return true;
}

std::vector<LoggedChange> RowCache::loggedChanges(const StatementBuilder &builder) const
{
    std::vector<LoggedChange> changes;
    for (const CachedRow &row : m_rows) {
        // An update becomes an empty statement when the values equal original again, for example
        // after an edit that was typed back.
        if (row.modified)
            changes.push_back({row.sequence, {},
                               row.original ? builder.update(row.values, *row.original) : builder.insert(row.values)});
    }
    for (const DeletedRow &gone : m_deleted)
        changes.push_back({gone.sequence, gone.statements, builder.remove(gone.original)});
    // Sequences come from one counter, so this order is the order in which the changes were made.
    std::sort(changes.begin(), changes.end(),
              [](const LoggedChange &a, const LoggedChange &b) { return a.sequence < b.sequence; });
    return changes;
}

std::vector<quint64> RowCache::loggedSequences() const
{
    std::vector<quint64> sequences;
    for (const CachedRow &row : m_rows) {
        if (row.modified)
            sequences.push_back(row.sequence);
    }
    for (const DeletedRow &d : m_deleted)
        sequences.push_back(d.sequence);
    return sequences;
}

void RowCache::accept(const std::vector<quint64> &sequences)
{
    // Linear lookup; any sequence missing from the list stays logged.
    const auto kept = [&](quint64 sequence) {
        return std::find(sequences.begin(), sequences.end(), sequence) != sequences.end();
    };
    for (CachedRow &row : m_rows) {
        // The current values of an accepted row are now what the server holds.
        if (row.modified && kept(row.sequence)) {
            row.modified = false;
            row.original.reset();
            row.sequence = 0;
        }
    }
    std::erase_if(m_deleted, [&](const DeletedRow &d) { return kept(d.sequence); });
}

int RowCache::rowWithChange(quint64 sequence) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].modified && m_rows[i].sequence == sequence)
            return static_cast<int>(i);
    }
    return -1;
}

RowCache::HandedBack RowCache::handBack(const std::vector<Rejection> &rejections)
{
    // front() requires at least one rejection. The kind starts as Update and is overwritten when
    // the latest rejection is handled.
    HandedBack result{&rejections.front(), ChangeKind::Update};
    for (const Rejection &r : rejections) {
        if (r.sequence > result.latest->sequence)
            result.latest = &r;
    }
    for (const Rejection &r : rejections) {
        const bool latest = &r == result.latest;
        const auto deleted = std::find_if(m_deleted.begin(), m_deleted.end(),
                                          [&](const DeletedRow &d) { return d.sequence == r.sequence; });
        // A refused delete is found by its sequence; its row is restored at the end and then moved
        // to its place.
        if (deleted != m_deleted.end()) {
            const int at = restoreDeleted(deleted, size());
            if (latest) {
                result.kind = ChangeKind::Delete;
                m_current = at;
            } else if (at <= m_current) {
                ++m_current;
            }
            continue;
        }
        const int i = rowWithChange(r.sequence);
        // A rejection that matches no logged change is skipped.
        if (i < 0)
            continue;
        if (latest)
            result.kind = this->at(i).original ? ChangeKind::Update : ChangeKind::Insert;
        handBackRow(i, latest);
    }
    // Both bounds are false unless no row is left.
    m_bof = m_eof = m_rows.empty();
    return result;
}

void RowCache::handBackRow(int index, bool latest)
{
    CachedRow &row = m_rows[static_cast<size_t>(index)];
    const bool inserted = !row.original;
    // The typed values are copied before they are overwritten, so they can go back into the
    // buffer.
    Row typed = row.values;
    row.modified = false;
    row.sequence = 0;
    if (latest) {
        int at = index;
        // An update falls back to its stored values and its place. An insert stays where it is,
        // still holding the typed values.
        if (!inserted) {
            row.values = *row.original;
            row.original.reset();
            at = placeInOrder(index);
        }
        m_current = at;
        // Leaving the row without a post or cancel tries to store it again.
        m_bufferStart = inserted ? Row(typed.size(), std::monostate{}) : m_rows[static_cast<size_t>(at)].values;
        m_buffer = std::move(typed);
        // The buffer takes over the row's unread flag so its deferred columns can still be filled.
        m_bufferUnread = m_rows[static_cast<size_t>(at)].unread;
        m_change = inserted ? Change::Insert : Change::Edit;
    } else if (inserted) {
        // An older insert disappears; when it lay before the cursor, the cursor moves up one.
        m_rows.erase(m_rows.begin() + index);
        if (index < m_current)
            --m_current;
    } else {
        row.values = *row.original;
        row.original.reset();
        const int at = placeInOrder(index);
        // Keeps the cursor on the same row when the reverted row moves across it. For example,
        // with the cursor on 4 and row 2 moving to 6, rows 3 to 6 shift up and the cursor becomes
        // 3.
        if (index < m_current && at >= m_current)
            --m_current;
        else if (index > m_current && at <= m_current)
            ++m_current;
    }
}

} // namespace cadv
