/*
 * Binds the vehicle record's rules to the vehicles dataset's events and keeps the screen, which
 * may be null, in step with them: insert and edit lock the main buttons and unlock the record,
 * post and cancel do the reverse. A new row receives the next free numeric code and a set of
 * defaults, a post normalizes the description and aborts when it or the code is blank, and a
 * delete queues the deletes of the vehicle's lists. When the server refuses a new row's code as a
 * duplicate, `onSaveRefused` posts again under fresh codes, routing each nested refusal into
 * `m_retryRefusal` while `m_retryingCode` is set.
 */
#include "core/rules/VehicleRules.h"

#include "core/text/DescriptionNormalization.h"

namespace cadv {

const QString VehicleRules::BlankMessage = QStringLiteral("Descrição e/ou Código em branco. Cadastro será Cancelado.");

// Zero-padded to six digits; longer numbers keep all their digits: 42 gives "000042", 1234567
// gives "1234567".
QString formatComponentCode(qint64 number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

VehicleRules::VehicleRules(CachedDataset &vehicles, PlainQuery &query, VehicleScreen *screen)
    : m_vehicles(vehicles), m_query(query), m_screen(screen)
{
    CachedDataset &v = m_vehicles;
    v.beforeInsert = [this](CachedDataset &) {
        if (!m_screen)
            return;
        m_screen->mainButtonLock();
        m_screen->recordFieldUnlock();
        m_screen->prepareDescriptionForInsert();
    };
    v.afterInsert.add(&m_listening, [this](CachedDataset &ds) { setDefaults(ds); });
    // Editing without the record panel in view leaves the screen alone.
    v.beforeEdit = [this](CachedDataset &) {
        if (!m_screen || !m_screen->recordPanelVisible())
            return;
        m_screen->mainButtonLock();
        m_screen->recordFieldUnlock();
        m_screen->prepareDescriptionForEdit();
    };
    v.beforePost = [this](CachedDataset &ds) { checkBeforePost(ds); };
    // Turns the cache's own error into a message for the user, with the description and code of
    // the row.
    v.onPostError = [this](CachedDataset &ds, const Error &e) {
        if (m_screen)
            m_screen->showMessage(
                postErrorMessage(e, ds.text(QStringLiteral("COMPONENTE")), ds.text(QStringLiteral("CODIGO"))));
    };
    // Back to browsing: the record locked again, the main buttons free.
    // After a post the data module's save follows every listener.
    auto backToBrowse = [this](CachedDataset &) {
        if (!m_screen)
            return;
        m_screen->recordFieldLock();
        m_screen->mainButtonUnlock();
    };
    v.afterPost.add(&m_listening, backToBrowse);
    v.afterCancel.add(&m_listening, backToBrowse);
    v.beforeDelete = [this](CachedDataset &ds) { cascadeDelete(ds); };
    v.onSaveRefused = [this](CachedDataset &ds, const SaveRefused &refused) { onSaveRefused(ds, refused); };
    v.onBusy = [this](bool on) {
        if (m_screen)
            m_screen->busy(on);
    };
}

qint64 VehicleRules::nextComponentCode()
{
    // Only codes made of digits count, compared as numbers: a code such as
    // "99" or "A1" must not restart the numbering. Eighteen digits still fit
    // the server's 64-bit integers.
    m_query.run(QStringLiteral("select max(cast(CODIGO as bigint)) as UltCod from Componen "
                                      "where CODIGO similar to '[0-9]{1,18}'"));
    bool ok = false;
    // No numeric code gives a null maximum, which fails the conversion, so numbering starts at 1;
    // a maximum of 123 gives 124.
    qint64 next = valueToString(m_query.value(QStringLiteral("UltCod"))).toLongLong(&ok);
    next = (ok ? next : 0) + 1;
    // The same number may be written another way ("100" against "000100").
    while (m_query.run(QStringLiteral("select 1 from Componen where CODIGO = ?"), {formatComponentCode(next)}))
        ++next;
    return next;
}

void VehicleRules::setDefaults(CachedDataset &ds)
{
    // Remembered so a duplicate-key refusal is retried only while the row still carries this
    // proposed code.
    m_proposedCode = formatComponentCode(nextComponentCode());
    ds.setValue(QStringLiteral("CODIGO"), m_proposedCode);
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
    // The normalized description is written back before the check, so it stays on the row even
    // when the post is aborted.
    const QString description = normalizeDescription(ds.text(QStringLiteral("COMPONENTE")));
    ds.setValue(QStringLiteral("COMPONENTE"), description);
    if (description.isEmpty() || ds.text(QStringLiteral("CODIGO")).isEmpty()) {
        if (m_screen)
            m_screen->showMessage(BlankMessage);
        // Cancelling before the abort discards the blank row instead of leaving it in insert or
        // edit state.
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

QString VehicleRules::refusalMessage(const SaveRefused &refused, const QString &description, const QString &code)
{
    if (refused.kind() == SaveRefused::Kind::Delete) {
        return QStringLiteral("Não foi possível excluir o veículo \"%1\" (código %2): %3.")
            .arg(description, code, refused.reason());
    }
    return QStringLiteral("Não foi possível gravar o veículo \"%1\" (código %2): %3.\n\n"
                          "O que foi digitado continua na tela: corrija e grave de novo, ou cancele para descartar.")
        .arg(description, code, refused.reason());
}

QString VehicleRules::postErrorMessage(const Error &error, const QString &description, const QString &code)
{
    const QString kept = QStringLiteral("\n\nO que foi digitado continua na tela: corrija e grave de novo, ou cancele "
                                        "para descartar.");
    // A missing required value is tested first, as its message names the column; other errors not
    // of the dataset keep their own message.
    if (const auto *missing = dynamic_cast<const RequiredValueMissing *>(&error)) {
        return QStringLiteral("Não foi possível gravar o veículo \"%1\" (código %2): o campo %3 precisa ser preenchido.")
                   .arg(description, code, missing->column()) + kept;
    }
    if (dynamic_cast<const DatasetError *>(&error))
        return QStringLiteral("Não foi possível gravar o veículo \"%1\" (código %2).").arg(description, code) + kept;
    return error.message();
}

QString VehicleRules::codeChangedMessage(const QString &description, const QString &taken, const QString &stored)
{
    return QStringLiteral("O código %1 foi usado por outra estação de trabalho antes desta gravação. "
                          "O veículo \"%2\" foi gravado com o código %3.")
        .arg(taken, description, stored);
}

void VehicleRules::onSaveRefused(CachedDataset &ds, const SaveRefused &refused)
{
    // A refusal raised by the `post()` below is only recorded; the loop decides what follows.
    if (m_retryingCode) {
        m_retryRefusal = refused;
        return;
    }
    // A new vehicle whose code another workstation took since it was shown
    // goes under the next free code; a code the user typed is the user's.
    const QString shown = ds.text(QStringLiteral("CODIGO"));
    SaveRefused last = refused;
    // At most 20 retries, and only for a new row refused as a duplicate key that is still in
    // insert state with the code these rules proposed.
    for (int attempt = 0; attempt < 20 && last.kind() == SaveRefused::Kind::Insert &&
                          last.fault() == fb::ServerFault::DuplicateKey && ds.state() == DatasetState::Insert &&
                          ds.text(QStringLiteral("CODIGO")) == m_proposedCode;
         ++attempt) {
        try {
            m_proposedCode = formatComponentCode(nextComponentCode());
        } catch (const fb::DatabaseError &) {
            // A failed code query ends the retries; the last refusal is told below.
            break; // the refusal below tells the user
        }
        ds.setValue(QStringLiteral("CODIGO"), m_proposedCode);
        // Cleared before the post: a value present afterwards means this attempt was refused too.
        m_retryRefusal.reset();
        m_retryingCode = true;
        try {
            ds.post();
        } catch (...) {
            // The flag is cleared before the exception leaves, so later refusals are handled
            // normally.
            m_retryingCode = false;
            throw;
        }
        m_retryingCode = false;
        // Stored under the new code: the user is told which code replaced the one shown.
        if (!m_retryRefusal) {
            if (m_screen)
                m_screen->showMessage(codeChangedMessage(ds.text(QStringLiteral("COMPONENTE")), shown,
                                                         ds.text(QStringLiteral("CODIGO"))));
            return;
        }
        last = *m_retryRefusal;
    }
    if (!m_screen)
        return;
    // The row is still unsaved, so the record is opened again for correction or cancelling.
    if (ds.state() == DatasetState::Insert || ds.state() == DatasetState::Edit) {
        // Back to insert or edit state, as the screen was before the post.
        m_screen->mainButtonLock();
        m_screen->recordFieldUnlock();
    }
    m_screen->showMessage(refusalMessage(last, ds.text(QStringLiteral("COMPONENTE")), ds.text(QStringLiteral("CODIGO"))));
}

} // namespace cadv
