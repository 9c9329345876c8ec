#pragma once

#include "core/data/TDM.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace cadv {

// The rules of the current vehicle's synonyms (`Sinonimos`): a new row gets
// the vehicle's code at once; a synonym is stored normalized with the
// vehicle's code and group, unless it is the description of a component; a
// change the server refuses is told and taken back, so that it never waits
// in the list to fail every later save.
class SynonymRules {
public:
    // `tell` shows a message to the user.
    SynonymRules(TDM &dm, std::function<void(const QString &)> tell);
    SynonymRules(const SynonymRules &) = delete;
    SynonymRules &operator=(const SynonymRules &) = delete;

    // The validation of the current row: refused as a component's
    // description (and deleted or discarded), or stored in its normalized
    // form. Rows left with an empty synonym by anyone are cleaned up first,
    // unless `cleanUp` is false (the closing walk cleans up once). The list
    // is left in edit state, on a new row when it became empty. Answers
    // whether the synonym was stored.
    bool validate(bool cleanUp = true);

    // Closing: every row is checked, found again by its synonym, since each
    // save re-reads the list; rows with no synonym or one that begins with a
    // blank are deleted. Synonyms that could not be stored are named in one
    // message at the end instead of one message each.
    void closingWalk();

    // The normalized synonym, cut where the validation cuts it.
    static QString normalizedSynonym(const QString &typed);
    static QString componentMessage(const QString &synonym);
    static QString notStoredMessage(const QString &synonym, const QString &vehicle);

private:
    void discardCurrent();
    void editAgain();
    void saveRefused(CachedDataset &ds, const SaveRefused &refused);
    QString vehicleDescription() const;

    TDM &m_dm;
    std::function<void(const QString &)> m_tell;
    // During the closing walk refusals are gathered, "synonym: reason".
    QStringList *m_gathering = nullptr;
    bool m_refused = false;
    QObject m_listening;
};

} // namespace cadv
