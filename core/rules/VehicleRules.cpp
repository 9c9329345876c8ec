#include "core/rules/VehicleRules.h"

#include "core/text/DescriptionNormalization.h"

namespace cadv {

const QString VehicleRules::BlankMessage = QStringLiteral("Descrição e/ou Código em branco. Cadastro será Cancelado.");

QString formatComponentCode(qint64 number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

VehicleRules::VehicleRules(TDM &dm, VehicleScreen *screen) : m_dm(dm), m_screen(screen)
{
    CachedDataset &v = m_dm.Componentes;
    v.beforeInsert = [this](CachedDataset &) {
        if (!m_screen)
            return;
        m_screen->mainButtonLock();
        m_screen->recordFieldUnlock();
        m_screen->prepareDescriptionForInsert();
    };
    v.afterInsert.add(&m_listening, [this](CachedDataset &ds) { setDefaults(ds); });
    v.beforeEdit = [this](CachedDataset &) {
        if (!m_screen || !m_screen->recordPanelVisible())
            return;
        m_screen->mainButtonLock();
        m_screen->recordFieldUnlock();
        m_screen->prepareDescriptionForEdit();
    };
    v.beforePost = [this](CachedDataset &ds) { checkBeforePost(ds); };
    v.onPostError = [this](CachedDataset &, const Error &e) {
        if (m_screen)
            m_screen->showMessage(e.message());
    };
    // Back to browsing: the record locked again, the main buttons free.
    // After a post this comes before the data module's save rule.
    auto backToBrowse = [this](CachedDataset &) {
        if (!m_screen)
            return;
        m_screen->recordFieldLock();
        m_screen->mainButtonUnlock();
    };
    v.afterPost.addFirst(&m_listening, backToBrowse);
    v.afterCancel.add(&m_listening, backToBrowse);
    v.beforeDelete = [this](CachedDataset &ds) { cascadeDelete(ds); };
}

qint64 VehicleRules::nextComponentCode()
{
    m_dm.SQLQuery1.run(QStringLiteral("select Max(CODIGO) as UltCod from Componen"));
    bool ok = false;
    const qint64 greatest = valueToString(m_dm.SQLQuery1.value(QStringLiteral("UltCod"))).toLongLong(&ok);
    return (ok ? greatest : 0) + 1;
}

void VehicleRules::setDefaults(CachedDataset &ds)
{
    ds.setValue(QStringLiteral("CODIGO"), formatComponentCode(nextComponentCode()));
    ds.setValue(QStringLiteral("GRUPO"), QStringLiteral("VEI"));
    ds.setValue(QStringLiteral("UNID"), QStringLiteral("g"));
    ds.setValue(QStringLiteral("UNID_VENDA"), QStringLiteral("mg"));
    ds.setValue(QStringLiteral("DIVISORUNID"), qint64(1));
    ds.setValue(QStringLiteral("USAR_FORMPRECO"), QStringLiteral("S"));
    ds.setValue(QStringLiteral("FATORCORRECAO"), qint64(1));
    ds.setValue(QStringLiteral("FATORDILUICAO"), qint64(1));
    ds.setValue(QStringLiteral("DENSIDADE"), qint64(1));
    ds.setValue(QStringLiteral("GRUPOF"), QStringLiteral("N"));
    ds.setValue(QStringLiteral("USOCONTINUO"), QStringLiteral("N"));
    ds.setValue(QStringLiteral("USAEXCIPIENTE"), QStringLiteral("S"));
    ds.setValue(QStringLiteral("CONTROLADA"), QStringLiteral("Não"));
    if (m_screen)
        m_screen->focusDescription();
}

void VehicleRules::checkBeforePost(CachedDataset &ds)
{
    const QString description = normalizeDescription(ds.text(QStringLiteral("COMPONENTE")));
    ds.setValue(QStringLiteral("COMPONENTE"), description);
    if (description.isEmpty() || ds.text(QStringLiteral("CODIGO")).isEmpty()) {
        if (m_screen)
            m_screen->showMessage(BlankMessage);
        ds.cancel();
        throw AbortPost{};
    }
}

void VehicleRules::cascadeDelete(CachedDataset &ds)
{
    // Sent with the vehicle's own delete, in its transaction: a delete the
    // server refuses leaves the vehicle's lists in place. The code is bound as
    // wide as a vehicle code can be; the list columns are narrower.
    const QString code = ds.text(QStringLiteral("CODIGO"));
    ds.addApplyStatement(QStringLiteral("delete from Sinonimo where Codigo     = cast(? as varchar(20))"), {code});
    ds.addApplyStatement(QStringLiteral("delete from Incompat where Codigo     = cast(? as varchar(20))"), {code});
    ds.addApplyStatement(QStringLiteral("delete from ItensAss where CodigoComp = cast(? as varchar(20))"), {code});
}

} // namespace cadv
