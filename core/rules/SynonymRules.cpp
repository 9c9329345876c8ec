#include "core/rules/SynonymRules.h"

#include "core/data/FieldInput.h"
#include "core/text/DescriptionNormalization.h"

namespace cadv {

namespace {

const QString kApelido = QStringLiteral("APELIDO");
const QString kCodigo = QStringLiteral("CODIGO");
const QString kGrupo = QStringLiteral("GRUPO");

bool changing(const CachedDataset &ds)
{
    return ds.state() == DatasetState::Insert || ds.state() == DatasetState::Edit;
}

// Why a synonym was not kept, in the clerk's words.
QString reasonOf(const SaveRefused &refused)
{
    if (refused.fault() == fb::ServerFault::DuplicateKey)
        return QStringLiteral("esse sinônimo já está cadastrado para outro componente");
    return refused.reason();
}

QString reasonOf(const std::exception &e)
{
    if (isInputError(e))
        return static_cast<const Error &>(e).message();
    return QStringLiteral("o banco de dados não aceitou a gravação");
}

} // namespace

SynonymRules::SynonymRules(TDM &dm, std::function<void(const QString &)> tell) : m_dm(dm), m_tell(std::move(tell))
{
    CachedDataset &syn = m_dm.Sinonimos;
    syn.afterInsert.add(&m_listening, [this](CachedDataset &ds) {
        ds.setValue(kCodigo, m_dm.Componentes.isOpen() ? m_dm.Componentes.value(kCodigo) : Value{});
    });
    syn.onSaveRefused = [this](CachedDataset &ds, const SaveRefused &refused) { saveRefused(ds, refused); };
}

QString SynonymRules::normalizedSynonym(const QString &typed)
{
    return normalizeDescription(typed).left(50);
}

QString SynonymRules::componentMessage(const QString &synonym)
{
    return QStringLiteral("\"") + synonym +
           QStringLiteral("\" é um componente já cadastrado e não pode ser usado como sinônimo de outro componente");
}

QString SynonymRules::notStoredMessage(const QString &synonym, const QString &vehicle)
{
    return QStringLiteral("Não foi possível cadastrar <") + synonym + QStringLiteral("> como sinônimo de ") + vehicle;
}

QString SynonymRules::vehicleDescription() const
{
    return m_dm.Componentes.isOpen() ? m_dm.Componentes.text(QStringLiteral("COMPONENTE")) : QString();
}

void SynonymRules::saveRefused(CachedDataset &ds, const SaveRefused &refused)
{
    m_refused = true;
    const QString synonym = ds.text(kApelido);
    const QString reason = reasonOf(refused);
    // The refused change goes: a new row disappears, a changed one shows
    // what the server holds; a refused delete is back in the list already.
    ds.cancel();
    if (m_gathering) {
        m_gathering->append(synonym + QStringLiteral(": ") + reason);
        return;
    }
    if (refused.kind() == SaveRefused::Kind::Delete) {
        m_tell(QStringLiteral("Não foi possível excluir o sinônimo <%1>: %2.").arg(synonym, reason));
        return;
    }
    m_tell(notStoredMessage(synonym, vehicleDescription()) + QStringLiteral(": ") + reason + QStringLiteral("."));
}

void SynonymRules::discardCurrent()
{
    CachedDataset &syn = m_dm.Sinonimos;
    if (syn.state() == DatasetState::Insert) {
        syn.cancel();
        return;
    }
    // A stored synonym goes from the table, whatever was typed over it.
    syn.cancel();
    if (!syn.isEmpty())
        syn.remove();
}

void SynonymRules::editAgain()
{
    // On an empty list this starts a new row, which takes the vehicle's code.
    if (m_dm.Sinonimos.isOpen() && !changing(m_dm.Sinonimos))
        m_dm.Sinonimos.edit();
}

bool SynonymRules::validate(bool cleanUp)
{
    CachedDataset &syn = m_dm.Sinonimos;
    if (cleanUp)
        executeDirect(m_dm.sqlcon1, QStringLiteral("Delete from Sinonimo where Apelido is null"));
    const QString synonym = normalizedSynonym(syn.text(kApelido));
    // Wider than any description: nothing matches, nothing fails.
    m_dm.SQLQuery1.run(QStringLiteral("Select Componente from Componen where Componente = cast(? as varchar(50))"),
                       {synonym});
    const QString found =
        m_dm.SQLQuery1.hasRow() ? valueToString(m_dm.SQLQuery1.value(QStringLiteral("COMPONENTE"))) : QString();
    if (found == synonym) {
        m_tell(componentMessage(synonym));
        discardCurrent();
        editAgain();
        return false;
    }

    m_refused = false;
    try {
        if (!changing(syn))
            syn.edit();
        syn.setValue(kApelido, synonym);
        syn.setValue(kCodigo, m_dm.Componentes.value(kCodigo));
        syn.setValue(kGrupo, m_dm.Componentes.value(kGrupo));
        syn.post();
    } catch (const std::exception &e) {
        m_refused = true;
        if (m_gathering)
            m_gathering->append(synonym + QStringLiteral(": ") + reasonOf(e));
        else
            m_tell(notStoredMessage(synonym, vehicleDescription()) + QStringLiteral(": ") + reasonOf(e) +
                   QStringLiteral("."));
        syn.cancel();
        if (syn.pendingChanges() > 0)
            syn.revertLastChange();
    }
    const bool stored = !m_refused;
    editAgain();
    return stored;
}

void SynonymRules::closingWalk()
{
    CachedDataset &syn = m_dm.Sinonimos;
    QStringList notStored;
    m_gathering = &notStored;
    QStringList keys;
    QString walking;
    try {
        if (changing(syn))
            syn.post();
        const int c = syn.fieldIndexOrThrow(kApelido);
        for (int r = 0; r < syn.recordCount(); ++r)
            keys << valueToString(syn.valueAt(r, c));
        executeDirect(m_dm.sqlcon1, QStringLiteral("Delete from Sinonimo where Apelido is null"));
        for (const QString &key : keys) {
            walking = key;
            if (!syn.locate(kApelido, key))
                continue;
            if (key.isEmpty() || key.startsWith(QLatin1Char(' ')))
                syn.remove();
            else
                validate(false);
            if (changing(syn))
                syn.cancel();
            walking.clear();
        }
    } catch (const std::exception &e) {
        // The walk ends here; what it did not reach stays as it was stored.
        if (!walking.isEmpty())
            notStored << walking + QStringLiteral(": ") + reasonOf(e);
    }
    m_gathering = nullptr;
    if (!notStored.isEmpty()) {
        m_tell(QStringLiteral("Os sinônimos abaixo não foram gravados como sinônimos de %1:\n\n%2")
                   .arg(vehicleDescription(), notStored.join(QLatin1Char('\n'))));
    }
}

} // namespace cadv
