#pragma once

#include <QPointer>
#include <QString>
#include <vector>

namespace cadv {

class CachedDataset;

// The master/detail link of a dataset. As a detail it is reopened on its
// rows whose `detailColumn` equals its master's `masterColumn` (bound as
// `parameterType`) whenever the master's current row changes; as a master
// its details hear, just before it leaves its row, that they are about to
// follow (CachedDataset::beforeFollow).
class MasterLink {
public:
    // `detail` is the dataset holding this link; a link it had is dropped.
    void link(CachedDataset &detail, CachedDataset &master, const QString &masterColumn,
              const QString &detailColumn, const QString &parameterType);
    CachedDataset *master() const;
    // Reopens `detail` on the master's current row (its code empty when it has none).
    void follow(CachedDataset &detail) const;
    // The master's value the detail's rows were read for; empty before the first follow.
    QString masterKey(const CachedDataset &detail) const;
    bool follows(const CachedDataset &detail) const;
    // As a master: every open detail hears it is about to follow; one
    // listener's failure skips none of the others and goes on afterwards.
    void detailsLeaving() const;

private:
    bool bound(const CachedDataset &detail) const;

    QPointer<CachedDataset> m_master;
    QString m_masterColumn;
    QString m_detailSql;
    std::vector<QPointer<CachedDataset>> m_details;
};

} // namespace cadv
