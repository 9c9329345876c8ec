#include "core/data/CachedDataset.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cadv;


TEST(DatasetEvent, ListenersRunInOrderAndGoWithTheirOwner)
{
    CachedDataset ds(QStringLiteral("T"), nullptr, QString(), {}, RowFinding::KeyOnly);
    QStringList heard;
    auto panel = std::make_unique<QObject>();
    ds.afterScroll.add([&](CachedDataset &) { heard << "module"; });
    ds.afterScroll.add(panel.get(), [&](CachedDataset &) { heard << "panel"; });
    ds.afterScroll.addFirst(nullptr, [&](CachedDataset &) { heard << "rules"; });
    ds.afterScroll(ds);
    EXPECT_EQ(heard, (QStringList{"rules", "module", "panel"}));

    heard.clear();
    panel.reset();
    ds.afterScroll(ds);
    EXPECT_EQ(heard, (QStringList{"rules", "module"}));
}

TEST(DatasetEvent, AListenerMayChangeTheListWhileItRuns)
{
    CachedDataset ds(QStringLiteral("T"), nullptr, QString(), {}, RowFinding::KeyOnly);
    QObject owner;
    int later = 0, own = 0;
    ds.afterPost.add(&owner, [&](CachedDataset &d) {
        ++own;
        d.afterPost.removeOwnedBy(&owner);
        d.afterPost.add([&](CachedDataset &) { ++later; });
    });
    ds.afterPost(ds);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(later, 0) << "added during the run: heard from the next one on";
    ds.afterPost(ds);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(later, 1);
}
