/*
 * Checks RowCache on its own. A cache holds rows of (name, code) sorted by its order columns, and
 * a buffer for an insert or edit that store() puts back in order. It offers nearest and exact
 * searches and a log of pending changes that handBack undoes when they are refused. The helpers
 * build a cache by calling setOrder, sortInOrder and reset, in that order. They store rows through
 * beginInsert, or moveTo and beginEdit, then setBufferValue and store.
 */
#include "core/data/RowCache.h"

#include <gtest/gtest.h>

using namespace cadv;

namespace {

using Row = RowCache::Row;

// Wraps the values in a CachedRow, leaving its other fields at their defaults.
RowCache::CachedRow stored(Row values)
{
    RowCache::CachedRow row;
    row.values = std::move(values);
    return row;
}

// Rows of (name, code), ordered by name as the server's collation orders text.
RowCache cacheOf(const QStringList &names)
{
    std::vector<RowCache::CachedRow> rows;
    for (qsizetype i = 0; i < names.size(); ++i)
        rows.push_back(stored({names[i], QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'))}));
    RowCache cache;
    cache.setOrder({0});
    // Rows are sorted by column 0 before reset takes them, so the cache starts in order.
    cache.sortInOrder(rows);
    cache.reset(std::move(rows));
    return cache;
}

QStringList names(const RowCache &cache)
{
    QStringList out;
    for (int r = 0; r < cache.size(); ++r)
        out << valueToString(cache.at(r).values[0]);
    return out;
}

void storeInsert(RowCache &cache, const QString &name, const QString &code)
{
    cache.beginInsert(false, 2);
    cache.setBufferValue(0, name);
    cache.setBufferValue(1, code);
    cache.store();
}

void storeEdit(RowCache &cache, int index, int column, const QString &value)
{
    cache.moveTo(index, false, false);
    cache.beginEdit();
    cache.setBufferValue(column, value);
    cache.store();
}

} // namespace

TEST(RowCache, AStoredRowTakesItsPlaceInTheOrderAndStaysCurrent)
{
    struct Case {
        const char *what;
        int edited; // -1: a new row
        int column;
        QString value;
        QStringList order;
        int current;
        int pending;
    };
    const QStringList start{"Creme", "Gel", "Locao"};
    // Inserting "Emulsao" while on row 1 puts it between Creme and Gel at index 1. An equal name
    // "Gel" goes after the existing one, at 2. Editing Creme to Xarope moves it to index 2.
    // Storing the value a row already has adds no pending change.
    const Case cases[] = {
        {"new row between two", -1, 0, "Emulsao", {"Creme", "Emulsao", "Gel", "Locao"}, 1, 1},
        {"new row after an equal one", -1, 0, "Gel", {"Creme", "Gel", "Gel", "Locao"}, 2, 1},
        {"edited name moves to the end", 0, 0, "Xarope", {"Gel", "Locao", "Xarope"}, 2, 1},
        {"edited name moves to the front", 2, 0, "Agua", {"Agua", "Creme", "Gel"}, 0, 1},
        {"other column edited keeps the place", 1, 1, "000009", {"Creme", "Gel", "Locao"}, 1, 1},
        {"same value stored is no change", 1, 0, "Gel", {"Creme", "Gel", "Locao"}, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RowCache cache = cacheOf(start);
        if (c.edited < 0) {
            cache.moveTo(1, false, false);
            storeInsert(cache, c.value, QStringLiteral("000099"));
        } else {
            storeEdit(cache, c.edited, c.column, c.value);
        }
        // After store, the cursor follows the row, the buffer is empty and no change is open.
        EXPECT_EQ(names(cache), c.order);
        EXPECT_EQ(cache.current(), c.current);
        EXPECT_EQ(valueToString(cache.at(cache.current()).values[static_cast<size_t>(c.column)]), c.value);
        EXPECT_EQ(cache.pendingChanges(), c.pending);
        EXPECT_EQ(cache.change(), RowCache::Change::None);
        EXPECT_TRUE(cache.buffer().empty());
    }
}

TEST(RowCache, NearestAndExactSearchFollowTheServersTextOrder)
{
    // Byte order of Windows-1252: capitals, then small letters, then accented letters.
    RowCache cache = cacheOf({"gel", "Ácido", "Creme", "Gel", "Gel neutro", "Óleo"});
    ASSERT_EQ(names(cache), (QStringList{"Creme", "Gel", "Gel neutro", "gel", "Ácido", "Óleo"}));
    // findNearest returns the index of the first row not before the text, or size() when every row
    // is before it. findKey and locate return -1 unless a row is equal. "Gel " sorts between "Gel"
    // and "Gel neutro", giving 2. "Zz" sorts before the small-letter "gel", giving 3. "Ö" and "ÿ"
    // sort after all rows, giving 6.
    const struct {
        QString typed;
        int nearest; // size(): every row is before it
        int exact;
    } cases[] = {
        {"", 0, -1},          {"A", 0, -1},       {"Gel", 1, 1},     {"Gel ", 2, -1}, {"Gel neutro", 2, 2},
        {"Zz", 3, -1},        {"gel", 3, 3},      {"ge", 3, -1},     {"Á", 4, -1},    {"Ácido", 4, 4},
        {"Ö", 6, -1},         {"ÿ", 6, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(cache.findNearest(c.typed), c.nearest);
        EXPECT_EQ(cache.findKey({c.typed}), c.exact);
        EXPECT_EQ(cache.locate(0, c.typed), c.exact);
    }
    // Code 000002 belongs to "Ácido", the second name given, which sorts to index 4.
    EXPECT_EQ(cache.locate(1, QStringLiteral("000002")), 4) << "any column, in the cache's order";

    RowCache unordered;
    unordered.reset({stored({QStringLiteral("Gel")})});
    // A cache never given order columns has no nearest row and finds no key.
    EXPECT_EQ(unordered.findNearest(QStringLiteral("Gel")), -1) << "no order, no nearest row";
    EXPECT_EQ(unordered.findKey({QStringLiteral("Gel")}), -1);
}

TEST(RowCache, ExactKeyOverSeveralOrderColumns)
{
    // A manual's pages: subject, then page number.
    std::vector<RowCache::CachedRow> rows;
    const std::pair<const char *, int> pages[] = {{"Cadastro", 2}, {"Busca", 1}, {"Cadastro", 1}, {"Busca", 3}};
    for (const auto &[subject, page] : pages)
        rows.push_back(stored({QString::fromUtf8(subject), qint64(page)}));
    RowCache cache;
    // Sorted by subject and then page, the rows are Busca 1, Busca 3, Cadastro 1, Cadastro 2. A
    // key with only the subject finds the first Cadastro, at 2. A value beyond the order columns
    // is ignored, so the extra key finds Cadastro 2 at 3.
    cache.setOrder({0, 1});
    cache.sortInOrder(rows);
    cache.reset(std::move(rows));
    const struct {
        Row key;
        int found;
    } cases[] = {
        {{QStringLiteral("Busca"), qint64(3)}, 1},
        {{QStringLiteral("Cadastro"), qint64(1)}, 2},
        {{QStringLiteral("Cadastro"), qint64(3)}, -1},
        {{QStringLiteral("Cadastro")}, 2}, // the leading column alone: the first of its rows
        {{QStringLiteral("Cadastro"), qint64(2), QStringLiteral("extra")}, 3},
        {{}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cache.findKey(c.key), c.found) << valueToString(c.key.empty() ? Value() : c.key[0]).toStdString();
}

TEST(RowCache, ARefusedChangeComesBackAndLeavesTheLog)
{
    enum class Op { Insert, Update, Delete };
    const struct {
        const char *what;
        Op op;
        ChangeKind kind;
        RowCache::Change change; // what the buffer holds again
        QStringList rows;        // the row as stored, back in its place
        int current;
        QString buffered; // the name typed, in the buffer again
    } cases[] = {
        {"insert", Op::Insert, ChangeKind::Insert, RowCache::Change::Insert, {"Creme", "Emulsao", "Gel", "Locao"}, 1,
         "Emulsao"},
        {"update", Op::Update, ChangeKind::Update, RowCache::Change::Edit, {"Creme", "Gel", "Locao"}, 0, "Xarope"},
        {"delete", Op::Delete, ChangeKind::Delete, RowCache::Change::None, {"Creme", "Gel", "Locao"}, 1, ""},
    };
    // Each operation logs exactly one change, and handBack gets one rejection for it. Afterwards
    // nothing is pending or queued. An insert stays in place with its values back in an Insert
    // buffer. An update puts the stored Creme back at 0, with Xarope in an Edit buffer. A deleted
    // row returns at index 1 with no buffer.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RowCache cache = cacheOf({"Creme", "Gel", "Locao"});
        if (c.op == Op::Insert) {
            storeInsert(cache, QStringLiteral("Emulsao"), QStringLiteral("000099"));
        } else if (c.op == Op::Update) {
            storeEdit(cache, 0, 0, QStringLiteral("Xarope"));
        } else {
            cache.moveTo(1, false, false);
            cache.removeCurrent({{QStringLiteral("delete from SINONIMO where CODIGO = ?"), {QStringLiteral("000002")}}});
            ASSERT_EQ(cache.queuedStatements(), 1);
        }
        const std::vector<quint64> logged = cache.loggedSequences();
        ASSERT_EQ(logged.size(), 1u);
        // The rejection refers to the change by the sequence number the log gave it.
        const std::vector<Rejection> refused{{logged[0], fb::ServerFault::None, QStringLiteral("recusada"), {}}};

        const RowCache::HandedBack back = cache.handBack(refused);
        EXPECT_EQ(back.kind, c.kind);
        EXPECT_EQ(back.latest, &refused[0]);
        EXPECT_EQ(cache.pendingChanges(), 0);
        EXPECT_EQ(cache.queuedStatements(), 0);
        EXPECT_EQ(cache.change(), c.change);
        EXPECT_EQ(names(cache), c.rows);
        EXPECT_EQ(cache.current(), c.current);
        if (c.change != RowCache::Change::None) {
            EXPECT_EQ(valueToString(cache.buffer()[0]), c.buffered);
            // The buffer counts as changed, so storing it again logs one pending change.
            EXPECT_TRUE(cache.bufferChanged()) << "leaving the row stores it again";
            cache.store();
            EXPECT_EQ(cache.pendingChanges(), 1);
        }
    }
}

TEST(RowCache, OlderRefusedChangesAreUndoneAroundTheLatest)
{
    RowCache cache = cacheOf({"Creme", "Gel", "Locao", "Pomada"});
    cache.moveTo(3, false, false);
    cache.removeCurrent({});                            // Pomada
    storeEdit(cache, 0, 0, QStringLiteral("Xarope"));   // Creme
    storeInsert(cache, QStringLiteral("Base"), QStringLiteral("000099"));
    storeEdit(cache, 1, 1, QStringLiteral("000077"));   // Gel (Base, Gel, Locao, Xarope), the latest
    ASSERT_EQ(names(cache), (QStringList{"Base", "Gel", "Locao", "Xarope"}));
    std::vector<Rejection> refused;
    for (quint64 sequence : cache.loggedSequences())
        refused.push_back({sequence, fb::ServerFault::None, QStringLiteral("recusada"), {}});

    // All four changes are refused. The delete of Pomada, the edit of Creme and the insert of Base
    // are undone, so the rows return to the start. The latest change, the code edit of Gel, is
    // kept in the buffer. Row 1 still holds 000002 as stored, while the buffer holds 000077.
    const RowCache::HandedBack back = cache.handBack(refused);
    EXPECT_EQ(back.kind, ChangeKind::Update);
    EXPECT_EQ(names(cache), (QStringList{"Creme", "Gel", "Locao", "Pomada"}));
    EXPECT_EQ(cache.current(), 1) << "on the latest change's row";
    EXPECT_EQ(valueToString(cache.at(1).values[1]), QStringLiteral("000002")) << "as stored under the buffer";
    EXPECT_EQ(valueToString(cache.buffer()[1]), QStringLiteral("000077"));
    EXPECT_EQ(cache.pendingChanges(), 0);
}

TEST(RowCache, TheCursorAfterRemoves)
{
    const struct {
        int at;
        int current;
        QStringList left;
    } cases[] = {{0, 0, {"Gel", "Locao"}}, {1, 1, {"Creme", "Locao"}}, {2, 1, {"Creme", "Gel"}}};
    for (const auto &c : cases) {
        RowCache cache = cacheOf({"Creme", "Gel", "Locao"});
        cache.moveTo(c.at, false, false);
        cache.removeCurrent({});
        EXPECT_EQ(cache.current(), c.current) << c.at;
        EXPECT_EQ(names(cache), c.left) << c.at;
        EXPECT_FALSE(cache.eof()) << c.at;
    }

    // Removing both rows leaves no current row and sets eof. Moving in an empty cache sets both
    // bof and eof. Each remove counts as pending even with no statements. revertLatest brings back
    // the last row removed, Gel, as row 0.
    RowCache cache = cacheOf({"Creme", "Gel"});
    cache.moveTo(0, true, false);
    cache.removeCurrent({});
    cache.removeCurrent({});
    EXPECT_EQ(cache.current(), -1);
    EXPECT_TRUE(cache.eof());
    cache.moveTo(5, false, false);
    EXPECT_TRUE(cache.bof() && cache.eof()) << "an empty cache is at both ends";
    EXPECT_EQ(cache.pendingChanges(), 2);

    EXPECT_TRUE(cache.revertLatest());
    EXPECT_EQ(names(cache), QStringList{"Gel"});
    EXPECT_EQ(cache.current(), 0);
}
