#pragma once

#include "core/data/ChangeResolver.h"
#include "core/data/StatementBuilder.h"
#include "core/firebird/Value.h"

#include <optional>
#include <vector>

namespace cadv {

// What a logged change did to its row.
enum class ChangeKind { Insert, Update, Delete };

// The rows of a dataset, kept in its declared order, with the cursor on
// them, the buffer of the row being inserted or edited and the changes not
// yet sent. Pure data: it tells nobody, reads nothing from a server and
// knows nothing of columns beyond their places; the dataset around it runs
// the events and tells the views after each operation.
class RowCache {
public:
    using Row = std::vector<Value>;

    struct CachedRow {
        Row values;
        std::optional<Row> original; // as read from the server; none for rows inserted here
        bool modified = false;
        quint64 sequence = 0;        // order of the pending change
        bool unread = false;         // its deferred columns are still only on the server
    };

    // The change the edit buffer holds.
    enum class Change { None, Insert, Edit };

    // ---- contents
    // Every row anew (an open, a re-read), the cursor on `current` (clamped;
    // -1 when there is no row), at bof when that is the first, nothing
    // logged and nothing in the buffer.
    void reset(std::vector<CachedRow> rows, int current = 0);
    // Empty, its memory given back: the dataset closed.
    void clear();
    // The row places that give the order, most significant first.
    void setOrder(std::vector<int> columns) { m_order = std::move(columns); }
    const std::vector<int> &order() const { return m_order; }
    // Rows in the order (stable: equal rows keep theirs).
    void sortInOrder(std::vector<CachedRow> &rows) const;
    int compareRows(const Row &a, const Row &b) const;
    int size() const { return static_cast<int>(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    const CachedRow &at(int index) const { return m_rows.at(static_cast<size_t>(index)); }
    // The row as the server holds it: what finds it there.
    const Row &storedValues(int index) const;
    // Estimated heap held by the rows.
    qint64 heapBytes() const;

    // ---- cursor
    int current() const { return m_current; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // To `index` (clamped) with the given bounds; with no row both bounds hold.
    void moveTo(int index, bool bof, bool eof);
    // Where the cursor lands in `rows`, a re-read of these rows: on the row
    // with the current row's values at `keyColumns` when it is still there,
    // else at the same position, then `moved` (another row than before).
    struct Landing {
        int index = -1;
        bool moved = false;
    };
    Landing landingIn(const std::vector<CachedRow> &rows, const std::vector<int> &keyColumns) const;

    // ---- search (the values already of the columns' types)
    // The first row whose `column` holds `wanted`; -1 when none.
    int locate(int column, const Value &wanted) const;
    // The row whose leading order columns hold `key` exactly; -1 when none
    // or when there is no order.
    int findKey(const Row &key) const;
    // The first row whose first order column is equal to or after `value`,
    // or size() when every row is before it; -1 without order or rows.
    int findNearest(const Value &value) const;

    // ---- edit buffer
    Change change() const { return m_change; }
    const Row &buffer() const { return m_buffer; }
    void setBufferValue(int column, Value value) { m_buffer.at(static_cast<size_t>(column)) = std::move(value); }
    // A column of the buffer differs from its value when the change began.
    bool bufferChanged() const;
    // The buffer still lacks the row's deferred columns.
    bool bufferUnread() const { return m_bufferUnread; }
    // A new empty row of `width` values at the cursor (or after the last
    // row), current and in the buffer.
    void beginInsert(bool atEnd, size_t width);
    // The current row into the buffer.
    void beginEdit();
    // The buffer into its row: the change is logged (an edit that changed
    // nothing is not) and the row goes to its place in the order, current.
    void store();
    // The buffer dropped; an inserted row goes with it, the cursor on the
    // row after it (or the last one).
    void cancelChange();

    // ---- deferred columns
    // The row at `index` (or the buffer over it) still lacks its deferred columns.
    bool unread(int index) const;
    // Their stored `values` (at `columns`) into the row, the stored copy and
    // the buffer over it wherever they are still unread.
    void fillDeferred(int index, const std::vector<int> &columns, const Row &values);

    // ---- the change log
    int pendingChanges() const;
    int queuedStatements() const;
    // The current row goes; its delete is logged with the statements to
    // send before it, unless the row was inserted here and never stored.
    void removeCurrent(std::vector<QueuedStatement> statements);
    // Takes back the change of the row at `index`: a row inserted here
    // disappears, a changed one gets its stored values and place back; the
    // cursor follows it. False when the row has no change.
    bool revert(int index);
    // Takes back the most recent change, a delete included (the row comes
    // back as stored, current). False when nothing is logged.
    bool revertLatest();
    // The log oldest first, as `builder` writes it.
    std::vector<LoggedChange> loggedChanges(const StatementBuilder &builder) const;
    // Every logged change, rows in their order, then deletes.
    std::vector<quint64> loggedSequences() const;
    // Changes the server kept leave the log.
    void accept(const std::vector<quint64> &sequences);
    // Puts the refused changes back; each leaves the log. The latest is the
    // one the user just made and is returned: a refused insert or update
    // goes into the buffer again with the values typed (over the row as
    // stored, back in its place), a refused delete's row comes back; that
    // row becomes current. Every older one is undone: an insert disappears,
    // an update gets its stored values, a delete's row comes back; the
    // cursor stays on the row it was on. Needs at least one rejection.
    struct HandedBack {
        const Rejection *latest;
        ChangeKind kind;
    };
    HandedBack handBack(const std::vector<Rejection> &rejections);

private:
    struct DeletedRow {
        Row original;
        quint64 sequence;
        std::vector<QueuedStatement> statements; // queued by the before-delete rule
        bool unread = false;
    };
    // Moves the row at `index` to its place in the order; returns that place.
    int placeInOrder(int index);
    void revertRow(int index);
    int rowWithChange(quint64 sequence) const;
    // A deleted row back among the rows, in its place; returns that place.
    int restoreDeleted(std::vector<DeletedRow>::iterator deleted, int near);
    void handBackRow(int index, bool latest);

    std::vector<int> m_order;
    std::vector<CachedRow> m_rows;
    std::vector<DeletedRow> m_deleted;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    Change m_change = Change::None;
    Row m_buffer;               // the row being inserted or edited
    Row m_bufferStart;          // its values when the change began
    bool m_bufferUnread = false; // both still lack the deferred columns
    quint64 m_sequence = 0;
};

} // namespace cadv
