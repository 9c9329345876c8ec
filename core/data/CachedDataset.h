#pragma once

#include "core/base/Error.h"
#include "core/data/ChangeResolver.h"
#include "core/data/DeferredColumns.h"
#include "core/data/DatasetEvent.h"
#include "core/data/MasterLink.h"
#include "core/data/PlainQuery.h"
#include "core/data/RowCache.h"
#include "core/data/SavePolicy.h"
#include "core/data/StatementBuilder.h"
#include "core/firebird/Firebird.h"
#include "core/firebird/ServerFault.h"
#include "core/firebird/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace cadv {

class DatabaseConnection;

// Errors of the cache and of its resolver; their texts are the ones the
// rest of the suite shows and expects.
class DatasetError : public Error {
public:
    using Error::Error;
    QString typeName() const override { return QStringLiteral("DatasetError"); }
};

// A row stored with a required column empty. The message is the cache's
// own; the rule that tells the user names the column in Portuguese.
class RequiredValueMissing : public DatasetError {
public:
    RequiredValueMissing(const QString &column)
        : DatasetError(QStringLiteral("Field '%1' must have a value").arg(column)), m_column(column)
    {
    }
    QString typeName() const override { return QStringLiteral("RequiredValueMissing"); }
    const QString &column() const { return m_column; }

private:
    QString m_column;
};

// Thrown by a before-post rule to end the post there; the dataset swallows it.
class AbortPost {};

// A change the server did not keep, handed back by a save: the row is on
// screen again (a refused insert or edit back in insert or edit state with
// the user's values, a refused delete back in the cache) and out of the
// change log, so it never rides along with a later save.
class SaveRefused : public Error {
public:
    using Kind = ChangeKind;
    SaveRefused(Kind kind, fb::ServerFault fault, QString reason, QString detail);
    QString typeName() const override { return QStringLiteral("SaveRefused"); }
    Kind kind() const { return m_kind; }
    fb::ServerFault fault() const { return m_fault; }
    // Why, in the clerk's words: a clause to put after the record's name.
    const QString &reason() const { return m_reason; }
    // The server's or the cache's own text, for the record; never shown as the reason.
    const QString &detail() const { return m_detail; }

private:
    Kind m_kind;
    fb::ServerFault m_fault;
    QString m_reason;
    QString m_detail;
};

enum class DatasetState { Closed, Browse, Insert, Edit };

// What a dataset is over, declared where it is set up rather than read out
// of its select: the table its resolver writes to (columns of any other
// table are only read), the columns that find a stored row, and the order
// its cache keeps, as the select's "order by" gives it (the cache's search
// and the place of a stored row go by it).
struct TableDeclaration {
    TableDeclaration(QString name, QStringList keys, QStringList order)
        : table(std::move(name)), keyColumns(std::move(keys)), orderColumns(std::move(order))
    {
    }
    QString table;
    QStringList keyColumns;
    QStringList orderColumns;
};

// A query on one connection with a local cache of all its rows, a log of the
// changes not yet sent and a resolver that writes them back by key; event
// hooks carry the program's rules. Single-threaded, like the whole program.
class CachedDataset : public QObject {
    Q_OBJECT
public:
    using Row = std::vector<Value>;
    using Hook = std::function<void(CachedDataset &)>;

    CachedDataset(QString name, DatabaseConnection *connection, QString sql, TableDeclaration table,
                  RowFinding finding, QObject *parent = nullptr);
    ~CachedDataset() override;

    const QString &name() const { return m_name; }
    DatabaseConnection *connection() const { return m_connection; }
    const QString &sql() const { return m_sql; }
    // Only while closed. Values of the query's "?" marks go in `params`.
    void setSql(const QString &sql, std::vector<Value> params = {});
    const std::vector<Value> &params() const { return m_params; }
    // The select is prepared once per connection and kept, for datasets
    // reopened on every move (details, search lists). A detail keeps its
    // select prepared from setMaster on.
    void setKeepPrepared(bool keep) { m_keepPrepared = keep; }
    const QStringList &keyColumns() const { return m_keyColumns; }
    RowFinding rowFinding() const { return m_finding; }
    // When the changes reach the server; on demand unless declared.
    void setSavePolicy(const SavePolicy &policy) { m_savePolicy = policy; }
    const SavePolicy &savePolicy() const { return m_savePolicy; }
    // Columns that must hold a value when a row is stored; the key columns
    // unless set otherwise.
    void setRequiredColumns(const QStringList &columns) { m_required = columns; }
    const QStringList &requiredColumns() const { return m_required; }
    // The table the resolver writes to, as declared.
    const QString &tableName() const { return m_table; }
    // The cache's order, as declared.
    const QStringList &orderColumns() const { return m_orderColumns; }
    // Columns an open leaves on the server (the technical sheet): a row's are
    // read by its key when first asked for, and a save writes them only when
    // they changed. Needs key columns; without them they are read at open.
    void setDeferredColumns(const QStringList &columns) { m_deferred.declare(columns); }

    // ---- state and data
    DatasetState state() const { return m_state; }
    bool isOpen() const { return m_state != DatasetState::Closed; }
    bool isEmpty() const { return m_cache.empty(); }
    int recordCount() const { return m_cache.size(); }
    int currentIndex() const { return m_cache.current(); } // -1 when empty or closed
    const std::vector<fb::Column> &columns() const { return m_columns; }
    int fieldIndex(const QString &column) const; // -1 when absent
    int fieldIndexOrThrow(const QString &column) const;

    // The current row's value (in insert or edit: the row being changed).
    Value value(int column) const;
    Value value(const QString &column) const { return value(fieldIndexOrThrow(column)); }
    QString text(const QString &column) const { return valueToString(value(column)); }
    // Any row of the cache, for views.
    const Value &valueAt(int row, int column) const;
    // Only in insert or edit. Converts the value to the column's type and
    // refuses text that is too long or outside Windows-1252, naming the column.
    void setValue(int column, const Value &value);
    void setValue(const QString &column, const Value &v) { setValue(fieldIndexOrThrow(column), v); }

    // ---- navigation
    void open();
    // Opens on rows held in memory as if the query had returned them (put in
    // the query's order), with the events of an open: for rules tested
    // without a database. Such a dataset has no server to apply to.
    void openWith(std::vector<fb::Column> columns, std::vector<Row> rows);
    void close();
    void first();
    void prior();
    void next();
    void last();
    bool bof() const { return m_cache.bof(); }
    bool eof() const { return m_cache.eof(); }
    // Goes to the row at `index` (views), with the scroll events.
    void moveTo(int index);
    bool locate(const QString &column, const Value &value);
    // Exact match on the order columns.
    bool findKey(const std::vector<Value> &values);
    // First row whose first order column is equal to or after `text`.
    void findNearest(const QString &text);

    // ---- changes
    void insert();
    // As insert, with the new row after the last one.
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    // Error limit: -1 for none. Returns the number of rejected changes,
    // which stay in the log.
    int applyUpdates(int maxErrors);
    // The apply of a save rule: as applyUpdates, but refused changes leave
    // the log and come back on screen (see SaveRefused, which it throws);
    // an apply that cannot reach the server refuses the whole log likewise.
    void save(int maxErrors);
    // Runs the query again. The current row stays the one with the same key
    // when it is still there, else the one at the same position; when that
    // is another row than before, the move is heard (afterScroll), so that
    // whatever follows the current row (the related lists) follows it too.
    void refresh();
    int pendingChanges() const;
    // In insert or edit: a column differs from its value when the change
    // began (values an after-insert rule set count). What decides whether
    // leaving the row posts it or drops it.
    bool rowIsChanged() const;
    // Takes back the current row's logged change: a row inserted here
    // disappears, a changed row gets its stored values back (and its place in
    // the order). An edit not yet posted is cancelled first. Answers whether
    // there was a change to take back. Views hear of it; no scroll events run.
    bool revertRecord();
    // Takes back the most recent logged change, a delete included: the
    // deleted row comes back, as stored, and becomes current.
    bool revertLastChange();
    // Only from a before-delete rule: a statement sent just before that row's
    // delete, in its transaction, so that it stands or falls with it; dropped
    // with the delete when the row was never stored or the delete is refused.
    void addApplyStatement(const QString &sql, std::vector<Value> params);
    int queuedStatements() const;
    // Messages of the changes the last apply rejected.
    const QStringList &lastApplyErrors() const { return m_lastApplyErrors; }

    // Controls bound to the row write their shown values into it before a post
    // and before an operation leaves insert or edit state.
    void addRecordWriter(QObject *owner, std::function<void()> writer);

    // ---- events (the program's rules)
    // A before-rule is single: it may veto (a before-post rule by throwing
    // AbortPost). After-events take any number of listeners.
    DatasetEvent afterOpen;
    Hook beforeScroll;
    DatasetEvent afterScroll;
    Hook beforeInsert;
    DatasetEvent afterInsert;
    Hook beforeEdit;
    Hook beforePost;
    DatasetEvent afterPost;
    std::function<void(CachedDataset &, const Error &)> onPostError;
    // A save rule's apply was refused (the row is back on screen): tells the
    // user. Without it the refusal goes on to the action that posted or deleted.
    std::function<void(CachedDataset &, const SaveRefused &)> onSaveRefused;
    // A save is under way (true) or over (false): the wait cursor.
    std::function<void(bool)> onBusy;
    Hook beforeCancel;
    DatasetEvent afterCancel;
    Hook beforeDelete;
    DatasetEvent afterDelete;
    Hook beforeClose;

    // ---- master and detail
    // Makes this dataset a detail of `master`: whenever the master's current
    // row changes, it is reopened on its rows whose `detailColumn` equals the
    // master's `masterColumn`, the value bound as `parameterType`. The select
    // given at construction (without "where") is the one narrowed.
    void setMaster(CachedDataset &master, const QString &masterColumn, const QString &detailColumn,
                   const QString &parameterType);
    CachedDataset *master() const { return m_link.master(); }
    // Reopens on the master's current row (its code empty when it has none).
    void followMaster();
    // The master's value the rows were read for: the vehicle a related list
    // belongs to, whatever the master shows meanwhile. Empty before the
    // first follow.
    QString masterKey() const;
    // Open on the rows of the master's current row: a list that could not
    // follow a move is closed, and one opened otherwise is not the master's.
    bool followsMaster() const;
    // Heard by a detail while its master still stands on the row the detail
    // belongs to, just before the master leaves that row (a move, a new or
    // dropped row, a delete, a re-read that lands elsewhere): a row typed
    // into the detail gets its entry here, for the row it was typed for.
    // The detail is reopened on the master's new row after the move.
    DatasetEvent beforeFollow;

    // Estimated heap held by the cache, for the benchmark.
    qint64 cacheBytes() const;

Q_SIGNALS:
    // For views: the whole cache was replaced (open, refresh, close).
    void reset();
    // A row was added, removed or moved (insert, cancel, post, delete).
    void layoutChanged();
    void rowChanged(int row);
    void currentChanged(int row);
    void stateChanged(cadv::DatasetState state);

private:
    friend class MasterLink;
    using CachedRow = RowCache::CachedRow;
    ApplyResult applyLog(int maxErrors);
    StatementBuilder statementBuilder() const;
    [[noreturn]] void handBack(const std::vector<Rejection> &rejections);
    // The listeners of an after-post or after-delete event, then the save
    // the policy declares; a refused save is told by onSaveRefused.
    void afterChange(DatasetEvent &event, bool deleted);
    void saveByPolicy(bool deleted);

    void insertAt(bool atEnd);
    // The master is about to leave its current row: its details hear it
    // first, then its own before-scroll rule.
    void leavingRow();
    void requireOpen() const;
    bool changing() const { return m_state == DatasetState::Insert || m_state == DatasetState::Edit; }
    // False when the change could not be stored and is still on screen.
    bool endPendingChange();
    void scrollTo(int index, bool bof, bool eof);
    // The cursor landed on `index` by a search: the move is heard.
    void landOn(int index);
    // The rows moved or went (views), then the cursor.
    void rowsMoved();
    // `again`: a re-read of the open rows.
    void fetchAll(std::vector<CachedRow> &into, bool again);
    // Reads the deferred columns of the row at `index` (the current one in
    // insert or edit: its edit buffer too). False when they could not be read.
    bool readDeferred(int index, bool mustRead) const;
    void resolveOrder();
    void enterBrowse(std::vector<CachedRow> rows);
    void storeRow(); // validation + log + reposition
    void writeControls();
    void setState(DatasetState s);
    Value convertFor(int column, const Value &v) const;

    QString m_name;
    DatabaseConnection *m_connection;
    QString m_sql;
    std::vector<Value> m_params;
    bool m_keepPrepared = false;
    std::vector<QueuedStatement> m_deleteStatements; // of the delete under way
    bool m_deleting = false;
    QString m_table;
    QStringList m_keyColumns;
    QStringList m_required;
    RowFinding m_finding;
    SavePolicy m_savePolicy;
    QStringList m_orderColumns;
    DeferredColumns m_deferred; // resolved by the last open; none when read at open

    DatasetState m_state = DatasetState::Closed;
    std::vector<fb::Column> m_columns;
    RowCache m_cache;
    QStringList m_lastApplyErrors;
    std::vector<std::pair<QObject *, std::function<void()>>> m_writers;
    MasterLink m_link;
};

// Tells the screen a save is under way while it lives.
class BusyScope {
public:
    explicit BusyScope(CachedDataset &ds);
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    CachedDataset &m_ds;
};

} // namespace cadv
