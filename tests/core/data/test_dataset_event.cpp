/*
 * Checks the listener lists that CachedDataset events hold, and what happens to lists tied to a
 * vehicle when they cannot follow it. addFirst puts a listener ahead of those added before, and
 * add appends. A listener goes away when its QObject owner is destroyed, and changes made during a
 * run count from the next run. A failing listener neither stops the rest nor hides the failure.
 * The datasets here have no connection, and VehicleWithLists fills them from memory with openWith.
 */
#include "core/data/CachedDataset.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cadv;


TEST(DatasetEvent, ListenersRunInOrderAndGoWithTheirOwner)
{
    // The dataset has no connection, SQL or table, because only its events are used.
    CachedDataset ds(QStringLiteral("T"), nullptr, QString(), TableDeclaration({}, {}, {}), RowFinding::KeyOnly);
    QStringList heard;
    auto panel = std::make_unique<QObject>();
    ds.afterScroll.add([&](CachedDataset &) { heard << "module"; });
    ds.afterScroll.add(panel.get(), [&](CachedDataset &) { heard << "panel"; });
    // addFirst runs ahead of listeners already added, so rules comes first even though it was
    // added last.
    ds.afterScroll.addFirst(nullptr, [&](CachedDataset &) { heard << "rules"; });
    ds.afterScroll(ds);
    EXPECT_EQ(heard, (QStringList{"rules", "module", "panel"}));

    heard.clear();
    // Destroying the owner removes its listener, so panel is no longer heard.
    panel.reset();
    ds.afterScroll(ds);
    EXPECT_EQ(heard, (QStringList{"rules", "module"}));
}

TEST(DatasetEvent, AListenerMayChangeTheListWhileItRuns)
{
    CachedDataset ds(QStringLiteral("T"), nullptr, QString(), TableDeclaration({}, {}, {}), RowFinding::KeyOnly);
    QObject owner;
    int later = 0, own = 0;
    // This listener removes itself through its owner and adds another while the event is running.
    ds.afterPost.add(&owner, [&](CachedDataset &d) {
        ++own;
        d.afterPost.removeOwnedBy(&owner);
        d.afterPost.add([&](CachedDataset &) { ++later; });
    });
    ds.afterPost(ds);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(later, 0) << "added during the run: heard from the next one on";
    // On the second run the removed listener is gone and the added one is heard.
    ds.afterPost(ds);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(later, 1);
}

TEST(DatasetEvent, AFailingListenerSkipsNoneAndItsFailureGoesOnOnce)
{
    CachedDataset ds(QStringLiteral("T"), nullptr, QString(), TableDeclaration({}, {}, {}), RowFinding::KeyOnly);
    QStringList heard;
    ds.afterScroll.add([&](CachedDataset &) {
        heard << "first";
        throw DatasetError(QStringLiteral("first"));
    });
    ds.afterScroll.add([&](CachedDataset &) {
        heard << "second";
        throw DatasetError(QStringLiteral("second"));
    });
    ds.afterScroll.add([&](CachedDataset &) { heard << "third"; });
    // Both throwing listeners and the third one still run, and only the first failure reaches the
    // caller, once.
    try {
        ds.afterScroll(ds);
        ADD_FAILURE() << "the failure went nowhere";
    } catch (const DatasetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("first"));
    }
    EXPECT_EQ(heard, (QStringList{"first", "second", "third"}));
}

namespace {

using fb::Column;
using fb::ColumnKind;

// Vehicles and two lists that hang off them, held in memory: with no
// connection a list cannot be read, as when the server is away.
struct VehicleWithLists {
    VehicleWithLists()
    {
        // Both lists are tied to vehicles through CODIGO, with varchar(20) as the cast type of the
        // key.
        for (CachedDataset *list : {&synonyms, &items})
            list->setMaster(vehicles, QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), QStringLiteral("varchar(20)"));
        // Opening the vehicles makes the lists try to follow; with no connection that can fail,
        // and the catch lets the fixture go on.
        try {
            vehicles.openWith({Column::of(QStringLiteral("CODIGO"), ColumnKind::Text, 13, 0, QStringLiteral("V")),
                               Column::of(QStringLiteral("NOME"), ColumnKind::Text, 20, 0, QStringLiteral("V"))},
                              {{QStringLiteral("000001"), QStringLiteral("Creme")},
                               {QStringLiteral("000002"), QStringLiteral("Gel")}});
        } catch (const DatasetError &) {
        }
        // The lists as they were before: on the first vehicle's rows.
        for (CachedDataset *list : {&synonyms, &items})
            list->openWith({Column::of(QStringLiteral("APELIDO"), ColumnKind::Text, 40, 0, QStringLiteral("S"))},
                           {{QStringLiteral("Base lisa")}});
    }
    CachedDataset vehicles{QStringLiteral("V"), nullptr, QStringLiteral("select CODIGO, NOME from V order by NOME"),
                           TableDeclaration(QStringLiteral("V"), {QStringLiteral("CODIGO")}, {QStringLiteral("NOME")}), RowFinding::KeyOnly};
    CachedDataset synonyms{QStringLiteral("S"), nullptr, QStringLiteral("select APELIDO, CODIGO from S"),
                           TableDeclaration(QStringLiteral("S"), {QStringLiteral("APELIDO")}, {}), RowFinding::KeyOnly};
    CachedDataset items{QStringLiteral("I"), nullptr, QStringLiteral("select APELIDO, CODIGO from I"),
                        TableDeclaration(QStringLiteral("I"), {QStringLiteral("APELIDO")}, {}), RowFinding::KeyOnly};
};

} // namespace

TEST(DatasetEvent, ListsThatCouldNotFollowTheirVehicleAreClosedEveryOne)
{
    VehicleWithLists v;
    QStringList heardOn;
    for (CachedDataset *list : {&v.synonyms, &v.items})
        list->beforeFollow.add([&](CachedDataset &) { heardOn << v.vehicles.text(QStringLiteral("CODIGO")); });

    // Moving to the second vehicle makes both lists try to read and fail, but the move itself
    // still happens.
    EXPECT_THROW(v.vehicles.next(), DatasetError);
    EXPECT_EQ(v.vehicles.text(QStringLiteral("CODIGO")), QStringLiteral("000002"));
    // Each heard the move while the first vehicle was still the current one.
    EXPECT_EQ(heardOn, (QStringList{"000001", "000001"}));
    // Every list is closed and stops following, and keeps the new key so that it reads the second
    // vehicle's rows when shown again.
    for (CachedDataset *list : {&v.synonyms, &v.items}) {
        EXPECT_FALSE(list->isOpen()) << list->name().toStdString() << " still shows the first vehicle's rows";
        EXPECT_FALSE(list->followsMaster());
        EXPECT_EQ(list->masterKey(), QStringLiteral("000002")) << "read again for the second vehicle when shown";
    }
}
