#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace cadv {

class CachedDataset;

struct WorkstationClaimResult {
    // DATBASNAM of the claimed row; empty when no workstation belongs to the
    // user, and also when the claimed row has none.
    QString databaseName;
    // First two characters of ESTACAO; empty unless a row was claimed.
    QString workstation;
    // The main window's new caption; empty unless a row was claimed.
    QString caption;
    // The message to show when no row belongs to the user; empty otherwise.
    QString message;
    // Messages of a claim the server refused to store.
    QStringList saveErrors;

    bool claimed() const { return !caption.isEmpty(); }
};

// Looks up the user's row of ESTACOES through `workstations`, `Estacoes` (its query is
// replaced) and marks it as in use at `now`. Database errors propagate.
WorkstationClaimResult claimWorkstation(CachedDataset &workstations, const QString &currentUser, const QDateTime &now);

// The main window's caption once workstation `workstation` is claimed.
QString workstationCaption(const QString &currentUser, const QString &workstation);

// The message shown when no workstation row belongs to `currentUser`.
QString noWorkstationMessage(const QString &currentUser);

} // namespace cadv
