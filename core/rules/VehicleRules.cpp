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
    v.afterInsert = [this](CachedDataset &ds) { setDefaults(ds); };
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
    m_dm.onVehiclePosted = [this] {
        if (!m_screen)
            return;
        m_screen->recordFieldLock();
        m_screen->mainButtonUnlock();
    };
    v.afterCancel = [this](CachedDataset &) {
        if (!m_screen)
            return;
        m_screen->recordFieldLock();
        m_screen->mainButtonUnlock();
    };
    v.beforeDelete = [this](CachedDataset &ds) { cascadeDelete(ds); };
    v.afterScroll = [this](CachedDataset &) { reloadRelatedLists(); };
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

void VehicleRules::reloadRelatedLists()
{
    const QString code = m_dm.Componentes.currentIndex() >= 0 || m_dm.Componentes.state() == DatasetState::Insert
                             ? m_dm.Componentes.text(QStringLiteral("CODIGO"))
                             : QString();
    m_dm.Incompat.close();
    m_dm.Incompat.setSql(QStringLiteral("select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT where CODIGO = cast(? as varchar(20))"),
                         {code});
    m_dm.Incompat.open();
    m_dm.ItensAss.close();
    m_dm.ItensAss.setSql(QStringLiteral("select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, "
                                        "CODIGODOITEMASS from ITENSASS where CODIGOCOMP = cast(? as varchar(20))"),
                         {code});
    m_dm.ItensAss.open();
    m_dm.Sinonimos.close();
    m_dm.Sinonimos.setSql(QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO where CODIGO = cast(? as varchar(20))"), {code});
    m_dm.Sinonimos.open();
}

} // namespace cadv
