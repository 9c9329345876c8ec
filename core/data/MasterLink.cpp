#include "core/data/MasterLink.h"

#include "core/data/CachedDataset.h"

namespace cadv {

namespace {

// Bound as text, as the master shows it: a vehicle without a code yet
// narrows the list to the rows with an empty code.
QString currentMasterKey(const CachedDataset &master, const QString &column)
{
    // The master's text for the column is used only while a row is current or being inserted;
    // otherwise the key is an empty string.
    return master.currentIndex() >= 0 || master.state() == DatasetState::Insert ? master.text(column) : QString();
}

} // namespace

void MasterLink::link(CachedDataset &detail, CachedDataset &master, const QString &masterColumn,
                      const QString &detailColumn, const QString &parameterType)
{
    // On relinking, the detail is removed from the old master's scroll listeners and detail list,
    // so that master neither reopens it nor warns it again.
    if (m_master) {
        m_master->afterScroll.removeOwnedBy(&detail);
        std::erase(m_master->m_link.m_details, QPointer<CachedDataset>(&detail));
    }
    m_master = &master;
    m_masterColumn = masterColumn;
    // The detail's SQL is captured here with one parameter cast to `parameterType`; bound() later
    // recognises the detail by this exact text.
    m_detailSql = detail.sql() + QStringLiteral(" where ") + detailColumn + QStringLiteral(" = cast(? as ") +
        parameterType + QLatin1Char(')');
    detail.setKeepPrepared(true);
    // Each scroll of the master makes the detail follow; registering the detail as owner is what
    // lets the removal above undo this.
    master.afterScroll.add(&detail, [&detail](CachedDataset &) { detail.followMaster(); });
    master.m_link.m_details.emplace_back(&detail);
}

CachedDataset *MasterLink::master() const
{
    return m_master;
}

bool MasterLink::bound(const CachedDataset &detail) const
{
    // A detail still running the linked SQL with its single parameter counts as bound; a detail
    // given other SQL does not.
    return m_master && detail.sql() == m_detailSql && detail.params().size() == 1;
}

QString MasterLink::masterKey(const CachedDataset &detail) const
{
    return bound(detail) ? valueToString(detail.params().front()) : QString();
}

void MasterLink::follow(CachedDataset &detail) const
{
    if (!m_master)
        return;
    const QString key = currentMasterKey(*m_master, m_masterColumn);
    // The detail is closed, given the linked SQL with the current key as its one parameter, and
    // reopened, in that order.
    detail.close();
    detail.setSql(m_detailSql, {key});
    detail.open();
}

bool MasterLink::follows(const CachedDataset &detail) const
{
    // bound() checks m_master first, and && stops there, so m_master is never dereferenced when
    // null.
    return detail.isOpen() && bound(detail) && masterKey(detail) == currentMasterKey(*m_master, m_masterColumn);
}

void MasterLink::detailsLeaving() const
{
    // A copy: a listener may reopen a detail, which is no new link.
    const auto details = m_details;
    // Only the first failure is kept and rethrown once every open detail has been told; later
    // failures are dropped.
    std::exception_ptr failure;
    for (const QPointer<CachedDataset> &d : details) {
        // QPointer becomes null when its dataset is destroyed, so deleted details are skipped
        // along with closed ones.
        if (!d || !d->isOpen())
            continue;
        try {
            d->beforeFollow(*d);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace cadv
