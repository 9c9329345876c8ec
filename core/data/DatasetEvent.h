#pragma once

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <vector>

namespace cadv {

class CachedDataset;

// An after-event of a dataset that several can listen to: the data module's
// save rule, the vehicle rules, a detail dataset, a panel. Listeners run in
// the order they were added; one added with an owner stops being called
// when the owner is destroyed. A listener may add or remove listeners, and
// may move the dataset again (its own events then run nested).
//
// A listener that fails skips nobody: the others still run (a list that
// could not follow its vehicle must not leave the next one on the old
// vehicle's rows), and the first failure then goes on to the caller, once.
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
        std::exception_ptr failure;
        for (const Entry &e : listeners) {
            if (e.owned && !e.owner)
                continue;
            try {
                e.listener(ds);
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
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
