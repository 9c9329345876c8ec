#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace cadv {

class CachedDataset;

// An after-event of a dataset that several can listen to: the data module's
// save rule, the vehicle rules, a detail dataset, a panel. Listeners run in
// the order they were added; one added with an owner stops being called
// when the owner is destroyed. A listener may add or remove listeners, and
// may move the dataset again (its own events then run nested).
class DatasetEvent {
public:
    using Listener = std::function<void(CachedDataset &)>;

    // A null owner: the listener lasts as long as the dataset.
    void add(QObject *owner, Listener listener) { m_listeners.push_back({owner, owner != nullptr, std::move(listener)}); }
    void add(Listener listener) { add(nullptr, std::move(listener)); }
    // Runs before the listeners already there: for a rule that must see the
    // row before the save rule sends it.
    void addFirst(QObject *owner, Listener listener)
    {
        m_listeners.insert(m_listeners.begin(), {owner, owner != nullptr, std::move(listener)});
    }
    void removeOwnedBy(const QObject *owner)
    {
        std::erase_if(m_listeners, [owner](const Entry &e) { return e.owned && e.owner == owner; });
    }
    void clear() { m_listeners.clear(); }
    bool isEmpty() const { return m_listeners.empty(); }

    void operator()(CachedDataset &ds)
    {
        std::erase_if(m_listeners, [](const Entry &e) { return e.owned && !e.owner; });
        // A copy: a listener may change the list while it runs.
        const auto listeners = m_listeners;
        for (const Entry &e : listeners) {
            if (!e.owned || e.owner)
                e.listener(ds);
        }
    }

private:
    struct Entry {
        QPointer<QObject> owner;
        bool owned = false;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
};

} // namespace cadv
