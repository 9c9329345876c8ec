/*
 * Tests ChangeResolver::apply on logs of LoggedChange entries run against demo data with two extra
 * seeded synonyms. Each entry has a sequence number, optional statements to run before it, and a
 * statement with its parameters. The result lists the accepted sequences, and each refusal with
 * its sequence, fault, detail and reason. The tests compare table dumps from before and after to
 * see what was actually committed. Refusals within the limit are set aside while the rest commits.
 * Past the limit, or when a change touches several rows, nothing is committed.
 */
#include "core/data/ChangeResolver.h"
#include "core/data/ConnectionSetup.h"
#include "tests/support/TableDump.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace cadv;
using test::dumpDifferences;
using test::dumpTables;

namespace {

class ChangeResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection.setDatabase(db.path());
        for (const char *s : {"Creme base", "Gel base"})
            db.attachment().executeCommitted(
                QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, '000001', 'VEI')"),
                {QString::fromLatin1(s)});
    }

    // Every parameter is labelled with the column APELIDO, and the before list is left empty.
    static LoggedChange change(quint64 sequence, const char *sql, std::vector<Value> params)
    {
        std::vector<QString> columns(params.size(), QStringLiteral("APELIDO"));
        return {sequence, {}, {QString::fromLatin1(sql), std::move(params), std::move(columns)}};
    }
    static LoggedChange insertSynonym(quint64 sequence, const QString &alias)
    {
        return change(sequence, "insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, '000002', 'VEI')", {alias});
    }

    test::ScratchDatabase db{DemoData::Demo};
    DatabaseConnection connection{QStringLiteral("MiroDados")};
};

} // namespace

// The cascade entry runs its before statement, which sets GRUPO of "Creme base" to XXX, and then
// deletes "Gel base". Entry 2 repeats an existing key and entry 4 names a row that does not exist,
// so both are refused. Entry 5 has an empty statement and is still counted as accepted. The dumps
// must show exactly the changes from entries 1 and 3.
TEST_F(ChangeResolverTest, RefusedChangesAreSetAsideAndTheRestIsKept)
{
    const auto before = dumpTables(db.attachment());
    LoggedChange cascade = change(3, "delete from SINONIMO where APELIDO = ?", {QStringLiteral("Gel base")});
    cascade.before = {{QStringLiteral("update SINONIMO set GRUPO = 'XXX' where APELIDO = ?"), {QStringLiteral("Creme base")}}};
    const std::vector<LoggedChange> log = {
        insertSynonym(1, QStringLiteral("Novo apelido")),
        insertSynonym(2, QStringLiteral("Creme base")), // its key is taken
        cascade,
        change(4, "update SINONIMO set GRUPO = 'VEI' where APELIDO = ?", {QStringLiteral("Ninguém")}),
        {5, {}, {}}, // an update that changed no column
    };
    const ApplyResult result = ChangeResolver(connection).apply(log, -1);

    EXPECT_EQ(result.rejected, 2);
    ASSERT_EQ(result.rejections.size(), 2u);
    EXPECT_EQ(result.rejections[0].sequence, 2u);
    EXPECT_EQ(result.rejections[0].fault, fb::ServerFault::DuplicateKey);
    EXPECT_FALSE(result.rejections[0].reason.isEmpty());
    EXPECT_EQ(result.rejections[1].sequence, 4u);
    EXPECT_EQ(result.rejections[1].fault, fb::ServerFault::ChangedElsewhere);
    EXPECT_EQ(result.rejections[1].detail, ChangeResolver::RecordChanged);
    EXPECT_EQ(result.errors.size(), 2);
    EXPECT_EQ(result.accepted, (std::vector<quint64>{1, 3, 5}));
    const QString changed = dumpDifferences(before, dumpTables(db.attachment()));
    EXPECT_TRUE(changed.contains(QStringLiteral("+ SINONIMO: APELIDO=Novo apelido|CODIGO=000002|GRUPO=VEI")));
    EXPECT_TRUE(changed.contains(QStringLiteral("- SINONIMO: APELIDO=Gel base")));
    EXPECT_TRUE(changed.contains(QStringLiteral("+ SINONIMO: APELIDO=Creme base|CODIGO=000001|GRUPO=XXX")));
    EXPECT_EQ(changed.count(QLatin1Char('\n')), 3) << changed.toStdString();
}

// With limit 0 a single refusal is already past the limit. An update by CODIGO 000001 matches both
// seeded rows and is refused as MoreThanOne even with no limit. In either case the insert of
// sequence 1 that ran first is not kept.
TEST_F(ChangeResolverTest, NothingStaysPastTheErrorLimitOrWhenOneKeyFindsSeveralRows)
{
    const auto before = dumpTables(db.attachment());
    struct Case {
        const char *name;
        LoggedChange failing;
        int maxErrors;
        fb::ServerFault fault;
    };
    const Case cases[] = {
        {"refused past the limit", insertSynonym(2, QStringLiteral("Gel base")), 0, fb::ServerFault::DuplicateKey},
        {"several rows, no limit", change(2, "update SINONIMO set GRUPO = 'XXX' where CODIGO = ?", {QStringLiteral("000001")}),
         -1, fb::ServerFault::MoreThanOne},
    };
    for (const Case &c : cases) {
        const ApplyResult result =
            ChangeResolver(connection).apply({insertSynonym(1, QStringLiteral("Novo apelido")), c.failing}, c.maxErrors);
        EXPECT_TRUE(result.accepted.empty()) << c.name;
        ASSERT_EQ(result.rejections.size(), 1u) << c.name;
        EXPECT_EQ(result.rejections[0].sequence, 2u) << c.name;
        EXPECT_EQ(result.rejections[0].fault, c.fault) << c.name;
        EXPECT_EQ(dumpDifferences(before, dumpTables(db.attachment())), QString()) << c.name;
    }
}
