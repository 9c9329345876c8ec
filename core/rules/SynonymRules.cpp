/*
 * Enforces the rules of the synonyms list on its dataset hooks and on two entry points: a new row
 * takes the current vehicle's CODIGO, every post goes through `beforeStore` unless `validate` has
 * just run the same checks (`m_checked`), and a refused save is cancelled and either told at once
 * or, while `closingWalk` runs, gathered into `m_gathering`. `validate` stores the row on screen
 * and learns from `m_refused` whether the server refused it. `closingWalk` posts the screen row,
 * then rewrites or deletes every listed row in one server transaction and reports all failures in
 * one message.
 */
#include "core/rules/SynonymRules.h"

#include "core/data/ConnectionSetup.h"
#include "core/data/FieldInput.h"
#include "core/firebird/ServerFault.h"
#include "core/text/DescriptionNormalization.h"

#include <QHash>
#include <QSet>
#include <utility>

namespace cadv {

namespace {

const QString kApelido = QStringLiteral("APELIDO");
const QString kCodigo = QStringLiteral("CODIGO");
const QString kGrupo = QStringLiteral("GRUPO");
// Run before every check so that rows left with no synonym never take part; `validate` and the
// closing walk's transaction both start with it.
const QString kCleanUpSql = QStringLiteral("Delete from Sinonimo where Apelido is null");
// Wider than any description: nothing matches, nothing fails.
const QString kComponentSql = QStringLiteral("Select Componente from Componen where Componente = cast(? as varchar(50))");

// True while the list holds an unposted insert or edit, which is when a post is due and `edit()`
// is not needed.
bool changing(const CachedDataset &ds)
{
    return ds.state() == DatasetState::Insert || ds.state() == DatasetState::Edit;
}

// In the closing walk such a row is deleted instead of being normalized and written back.
bool isBlankSynonym(const QString &synonym)
{
    return synonym.isEmpty() || synonym.startsWith(QLatin1Char(' '));
}

// Why a synonym was not kept, in the clerk's words.
QString reasonOf(fb::ServerFault fault)
{
    // A duplicate gets its own wording; any other fault takes the classified reason, or a general
    // one when the classification gives no text.
    if (fault == fb::ServerFault::DuplicateKey)
        return QStringLiteral("esse sinônimo já está cadastrado para outro componente");
    const QString reason = fb::faultReason(fault);
    return reason.isEmpty() ? QStringLiteral("o banco de dados não aceitou a gravação") : reason;
}

QString reasonOf(const std::exception &e)
{
    // Input errors already carry a message meant for the user; anything else is read as a server
    // fault.
    if (isInputError(e))
        return static_cast<const Error &>(e).message();
    return reasonOf(fb::classify(e));
}

} // namespace

SynonymRules::SynonymRules(const Datasets &datasets, std::function<void(const QString &)> tell)
    : m_data(datasets), m_tell(std::move(tell))
{
    CachedDataset &syn = m_data.synonyms;
    // Owned by `m_listening`, so the listener goes with these rules; with no open vehicle the code
    // is set to an empty `Value`.
    syn.afterInsert.add(&m_listening, [this](CachedDataset &ds) {
        ds.setValue(kCodigo, m_data.vehicles.isOpen() ? m_data.vehicles.value(kCodigo) : Value{});
    });
    // Assigned rather than added: these rules hold the list's only before-post and save-refused
    // handlers.
    syn.beforePost = [this](CachedDataset &ds) { beforeStore(ds); };
    syn.onSaveRefused = [this](CachedDataset &ds, const SaveRefused &refused) { saveRefused(ds, refused); };
}

QString SynonymRules::normalizedSynonym(const QString &typed)
{
    // The cut matches the `varchar(50)` cast of the component lookup; a 60-character name keeps
    // its first 50 characters.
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
    return m_data.vehicles.isOpen() ? m_data.vehicles.text(QStringLiteral("COMPONENTE")) : QString();
}

// Exact comparison with the first row returned; no row gives an empty result.
bool SynonymRules::isComponent(const QString &synonym)
{
    m_data.query.run(kComponentSql, {synonym});
    const QString found =
        m_data.query.hasRow() ? valueToString(m_data.query.value(QStringLiteral("COMPONENTE"))) : QString();
    return found == synonym;
}

// The current vehicle answers without a query when its code matches; otherwise the table is asked,
// and an unknown code gives an empty group.
QString SynonymRules::groupOf(const QString &code)
{
    const CachedDataset &vehicles = m_data.vehicles;
    if (vehicles.isOpen() && vehicles.text(kCodigo) == code)
        return vehicles.text(kGrupo);
    // The row was typed for a vehicle that is no longer the current one.
    m_data.query.run(QStringLiteral("select GRUPO from COMPONEN where CODIGO = cast(? as varchar(20))"), {code});
    return m_data.query.hasRow() ? valueToString(m_data.query.value(kGrupo)) : QString();
}

void SynonymRules::stamp(CachedDataset &ds, const QString &synonym)
{
    // The code the row got when it was started names its vehicle.
    QString code = ds.text(kCodigo);
    if (code.isEmpty() && m_data.vehicles.isOpen())
        code = m_data.vehicles.text(kCodigo);
    ds.setValue(kApelido, synonym);
    ds.setValue(kCodigo, code);
    ds.setValue(kGrupo, groupOf(code));
}

// `std::exchange` reads and clears the flag together, so only the one post started by `validate`
// skips the checks.
void SynonymRules::beforeStore(CachedDataset &ds)
{
    if (std::exchange(m_checked, false))
        return;
    const QString typed = ds.text(kApelido);
    if (typed.trimmed().isEmpty()) {
        // Nothing typed: a new row goes, as closing drops it; a stored
        // synonym that was emptied keeps what it holds (the delete key
        // removes one).
        ds.cancel();
        throw AbortPost();
    }
    const QString synonym = normalizedSynonym(typed);
    if (isComponent(synonym)) {
        ds.cancel();
        m_tell(componentMessage(synonym));
        throw AbortPost();
    }
    stamp(ds, synonym);
}

// Setting `m_refused` is how `validate` learns that its `post()` was refused without an exception.
void SynonymRules::saveRefused(CachedDataset &ds, const SaveRefused &refused)
{
    m_refused = true;
    const QString synonym = ds.text(kApelido);
    const QString reason = refused.fault() == fb::ServerFault::DuplicateKey ? reasonOf(refused.fault())
                                                                            : refused.reason();
    // The refused change goes: a new row disappears, a changed one shows
    // what the server holds; a refused delete is back in the list already.
    ds.cancel();
    // During the closing walk the reason is kept for the single message at the end.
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

// A new row only needs cancelling; a stored one has its typed changes cancelled and is then
// deleted, unless the list is empty.
void SynonymRules::discardCurrent()
{
    CachedDataset &syn = m_data.synonyms;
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
    if (m_data.synonyms.isOpen() && !changing(m_data.synonyms))
        m_data.synonyms.edit();
}

bool SynonymRules::validate()
{
    CachedDataset &syn = m_data.synonyms;
    const QString synonym = normalizedSynonym(syn.text(kApelido));
    bool component = false;
    try {
        // The cleanup and the lookup run before anything is stored, so a failure here leaves the
        // row as typed.
        executeDirect(*m_data.synonyms.connection(), kCleanUpSql);
        component = isComponent(synonym);
    } catch (const fb::DatabaseError &e) {
        // Nothing was stored: the synonym stays as typed, for Enter again.
        m_tell(notStoredMessage(synonym, vehicleDescription()) + QStringLiteral(": ") + reasonOf(e) +
               QStringLiteral("."));
        return false;
    }
    if (component) {
        m_tell(componentMessage(synonym));
        // The component's text is thrown away and a row is put in edit state again for the next
        // synonym.
        discardCurrent();
        editAgain();
        return false;
    }

    // Reset before the post: `saveRefused` sets it again if the server refuses.
    m_refused = false;
    try {
        if (!changing(syn))
            syn.edit();
        stamp(syn, synonym);
        // Makes the `beforeStore` that `post()` triggers skip the checks made above.
        m_checked = true;
        syn.post();
    } catch (const std::exception &e) {
        m_refused = true;
        m_tell(notStoredMessage(synonym, vehicleDescription()) + QStringLiteral(": ") + reasonOf(e) +
               QStringLiteral("."));
        syn.cancel();
        // A change still pending in the cache after the failure is taken back, the last one first.
        if (syn.pendingChanges() > 0)
            syn.revertLastChange();
    }
    // Cleared again in case `post()` threw before `beforeStore` consumed the flag, which would let
    // the next post skip its checks.
    m_checked = false;
    const bool stored = !m_refused;
    editAgain();
    return stored;
}

void SynonymRules::closingWalk()
{
    CachedDataset &syn = m_data.synonyms;
    QStringList notStored;
    // The row on screen first, with the checks of any row that is left.
    m_gathering = &notStored;
    try {
        if (changing(syn))
            syn.post();
    } catch (const std::exception &e) {
        notStored << normalizedSynonym(syn.text(kApelido)) + QStringLiteral(": ") + reasonOf(e);
        syn.cancel();
    }
    m_gathering = nullptr;

    // Then the whole list as read, without reading it again after each row.
    struct Listed {
        // A copy of each row as read, so the server writes below do not change what is walked.
        QString synonym, code, group;
    };
    std::vector<Listed> listed;
    QSet<QString> synonyms;
    // One group lookup per distinct code: ten rows of the same vehicle cost at most one query.
    QHash<QString, QString> groups;
    if (syn.isOpen()) {
        const int a = syn.fieldIndexOrThrow(kApelido);
        const int c = syn.fieldIndexOrThrow(kCodigo);
        const int g = syn.fieldIndexOrThrow(kGrupo);
        for (int r = 0; r < syn.recordCount(); ++r) {
            Listed row{valueToString(syn.valueAt(r, a)), valueToString(syn.valueAt(r, c)),
                       valueToString(syn.valueAt(r, g))};
            synonyms.insert(row.synonym);
            if (!groups.contains(row.code))
                groups.insert(row.code, groupOf(row.code));
            listed.push_back(std::move(row));
        }
    }

    QStringList components;
    QStringList refused;
    try {
        BusyScope busy(syn);
        // One transaction: a refused row is refused by itself (the server
        // undoes only its statement), the others are kept together.
        m_data.synonyms.connection()->run([&](fb::Attachment &att) {
            // Cleared at each entry of the lambda, so only what its last run gathered is reported.
            components.clear();
            refused.clear();
            auto tr = att.startTransaction();
            fb::Statement(*tr, kCleanUpSql).execute();
            fb::Statement lookup(*tr, kComponentSql);
            fb::Statement update(*tr, QStringLiteral("update SINONIMO set APELIDO = ?, CODIGO = ?, GRUPO = ? "
                                                     "where APELIDO = ?"));
            fb::Statement remove(*tr, QStringLiteral("delete from SINONIMO where APELIDO = ?"));
            // Rows are deleted by the text they are stored under, not by the normalized one.
            const auto drop = [&](const QString &synonym) {
                remove.bind(0, synonym);
                remove.execute();
            };
            for (const Listed &row : listed) {
                if (isBlankSynonym(row.synonym)) {
                    drop(row.synonym);
                    continue;
                }
                const QString synonym = normalizedSynonym(row.synonym);
                lookup.bind(0, synonym);
                QString found;
                if (auto rs = lookup.open(); rs->next())
                    found = valueToString(rs->value(0));
                // A synonym equal to a component's description is deleted and named at the end.
                if (found == synonym) {
                    components << synonym;
                    drop(row.synonym);
                    continue;
                }
                const QString group = groups.value(row.code);
                // Already normalized and with the right group: nothing to write.
                if (synonym == row.synonym && group == row.group)
                    continue;
                // The same synonym of the same vehicle, written otherwise.
                if (synonym != row.synonym && synonyms.contains(synonym)) {
                    drop(row.synonym);
                    continue;
                }
                try {
                    // Keyed by the stored text; the new text joins `synonyms`, so a later row
                    // normalizing to it is dropped.
                    update.bindAll({synonym, row.code, group, row.synonym});
                    update.execute();
                    synonyms.insert(synonym);
                } catch (const fb::DatabaseError &e) {
                    // A lost connection ends the whole run; any other refusal is kept for this row
                    // alone and the walk goes on.
                    if (fb::isConnectionLost(e))
                        throw;
                    refused << synonym + QStringLiteral(": ") + reasonOf(fb::classify(e));
                }
            }
            tr->commit();
        });
        // Added only once the transaction has run without an exception.
        notStored << refused;
    } catch (const std::exception &e) {
        // Nothing of the walk was kept; every row stays as it was stored.
        notStored << QStringLiteral("os sinônimos não foram conferidos: ") + reasonOf(e);
        // The deletes of component rows were not kept either, so no component message is shown.
        components.clear();
    }
    // One message per component synonym, then one message naming every synonym not stored.
    for (const QString &synonym : components)
        m_tell(componentMessage(synonym));
    if (!notStored.isEmpty()) {
        m_tell(QStringLiteral("Os sinônimos abaixo não foram gravados como sinônimos de %1:\n\n%2")
                   .arg(vehicleDescription(), notStored.join(QLatin1Char('\n'))));
    }
}

} // namespace cadv
