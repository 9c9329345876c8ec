/*
 * Checks that a second setMaster detaches the detail from its first master. Moving the first
 * master then runs no follow. Moving the second runs beforeFollow, takes its key and rewrites the
 * detail's SQL with a where clause on the link column. The read then fails because there is no
 * connection.
 */
#include "core/data/CachedDataset.h"

#include <gtest/gtest.h>

using namespace cadv;
using fb::Column;
using fb::ColumnKind;

namespace {

// Held in memory, with no connection: a detail that tries to follow cannot
// be read, as when the server is away.
void openVehicles(CachedDataset &vehicles)
{
    // A DatasetError from openWith is ignored, so both masters keep their two rows. The checks
    // later expect second to move from 000001 to 000002.
    try {
        vehicles.openWith({Column::of(QStringLiteral("CODIGO"), ColumnKind::Text, 13, 0, QStringLiteral("V"))},
                          {{QStringLiteral("000001")}, {QStringLiteral("000002")}});
    } catch (const DatasetError &) {
    }
}

} // namespace

TEST(MasterLink, ALinkToAnotherMasterLeavesTheFirstOneAlone)
{
    CachedDataset first{QStringLiteral("A"), nullptr, QStringLiteral("select CODIGO from V order by CODIGO"),
                        TableDeclaration(QStringLiteral("V"), {QStringLiteral("CODIGO")}, {QStringLiteral("CODIGO")}), RowFinding::KeyOnly};
    CachedDataset second{QStringLiteral("B"), nullptr, QStringLiteral("select CODIGO from V order by CODIGO"),
                         TableDeclaration(QStringLiteral("V"), {QStringLiteral("CODIGO")}, {QStringLiteral("CODIGO")}), RowFinding::KeyOnly};
    CachedDataset list{QStringLiteral("S"), nullptr, QStringLiteral("select APELIDO, CODIGO from S"),
                       TableDeclaration(QStringLiteral("S"), {QStringLiteral("APELIDO")}, {}), RowFinding::KeyOnly};
    list.setMaster(first, QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), QStringLiteral("varchar(20)"));
    list.setMaster(second, QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), QStringLiteral("varchar(20)"));
    EXPECT_EQ(list.master(), &second);
    openVehicles(first);
    openVehicles(second);
    list.openWith({Column::of(QStringLiteral("APELIDO"), ColumnKind::Text, 40, 0, QStringLiteral("S"))},
                  {{QStringLiteral("Base lisa")}});
    QStringList heardOn;
    // beforeFollow runs while second is still on its old row. So heardOn records 000001, even
    // though the new key is 000002.
    list.beforeFollow.add([&](CachedDataset &) { heardOn << second.text(QStringLiteral("CODIGO")); });

    first.next();
    EXPECT_TRUE(heardOn.isEmpty());
    EXPECT_TRUE(list.isOpen()) << "the first master still moved the list";

    // The follow fails when it reads the detail, but the new key and SQL are already set by then.
    EXPECT_THROW(second.next(), DatasetError); // the list cannot be read without a server
    EXPECT_EQ(heardOn, QStringList{"000001"});
    EXPECT_EQ(list.masterKey(), QStringLiteral("000002"));
    // The cast uses the type given to setMaster.
    EXPECT_EQ(list.sql(), QStringLiteral("select APELIDO, CODIGO from S where CODIGO = cast(? as varchar(20))"));
}
