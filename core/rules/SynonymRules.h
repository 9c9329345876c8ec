#pragma once

#include "core/data/CachedDataset.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace cadv {

// The rules of the current vehicle's synonyms (`Sinonimos`): a new row gets
// the vehicle's code at once; a synonym is stored normalized with the
// vehicle's code and group, unless it is the description of a component; a
// change the server refuses is told and taken back, so that it never waits
// in the list to fail every later save.
//
// However a row is stored (Enter, leaving it by the keys or a click, closing
// the panel), it goes through the same checks: the search finds a synonym
// only by its normalized text and the vehicles' group.
class SynonymRules {
public:
    // The list, its vehicles and a query on their connection.
    struct Datasets {
        CachedDataset &synonyms;
        CachedDataset &vehicles;
        PlainQuery &query;
    };

    // `tell` shows a message to the user.
    SynonymRules(const Datasets &datasets, std::function<void(const QString &)> tell);
    SynonymRules(const SynonymRules &) = delete;
    SynonymRules &operator=(const SynonymRules &) = delete;

    // The validation of the current row: refused as a component's
    // description (and deleted or discarded), or stored in its normalized
    // form. Rows left with an empty synonym by anyone are cleaned up first.
    // The list is left in edit state, on a new row when it became empty.
    // Answers whether the synonym was stored.
    bool validate();

    // Closing: the row on screen is stored (or dropped when empty), then
    // every row of the list is checked in one pass over the list as read and
    // one transaction, each row's refusal on its own; rows with no synonym
    // or one that begins with a blank are deleted. Synonyms that could not
    // be stored are named in one message at the end instead of one each.
    void closingWalk();

    // The normalized synonym, cut where the validation cuts it.
    static QString normalizedSynonym(const QString &typed);
    static QString componentMessage(const QString &synonym);
    static QString notStoredMessage(const QString &synonym, const QString &vehicle);

private:
    // The before-post rule: a row stored by leaving it gets the checks of
    // the validation, an empty new row is dropped.
    void beforeStore(CachedDataset &ds);
    // Whether a component has exactly this description.
    bool isComponent(const QString &synonym);
    // Writes the synonym, its vehicle's code and group into the row.
    void stamp(CachedDataset &ds, const QString &synonym);
    QString groupOf(const QString &code);
    void discardCurrent();
    void editAgain();
    void saveRefused(CachedDataset &ds, const SaveRefused &refused);
    QString vehicleDescription() const;

    Datasets m_data;
    std::function<void(const QString &)> m_tell;
    // During the closing walk refusals are gathered, "synonym: reason".
    QStringList *m_gathering = nullptr;
    bool m_refused = false;
    // The row being posted went through the validation already.
    bool m_checked = false;
    QObject m_listening;
};

} // namespace cadv
