/*
 * Sends a dataset's logged changes to the server in one transaction and sorts them into accepted
 * and rejected sequences. apply runs inside the connection's run; send executes one change's
 * queued statements and then its own, and turns a failure into a rejection through reject, except
 * a lost connection, which it rethrows. A change touching more than one row, or rejections beyond
 * maxErrors, rolls everything back; otherwise the transaction commits.
 */
#include "core/data/ChangeResolver.h"

#include "core/data/ConnectionSetup.h"
#include "core/data/FieldInput.h"
#include "core/firebird/Firebird.h"

#include <optional>

namespace cadv {

const QString ChangeResolver::NotAccepted = QStringLiteral("o servidor não aceitou a gravação");
const QString ChangeResolver::RecordChanged = QStringLiteral("Record not found or changed by another user");
const QString ChangeResolver::TooManyRecords = QStringLiteral("Update affected more than 1 record.");

namespace {

void reject(ApplyResult &result, const LoggedChange &change, fb::ServerFault fault, const Error *error,
            const QString &detail)
{
    // The reason comes from the fault's class first, then from a value refusal's own message, and
    // NotAccepted otherwise.
    QString reason = fb::faultReason(fault);
    // Our own refusals of a value (too long, not in Windows-1252) are
    // already written for the user.
    if (reason.isEmpty() && error &&
        (dynamic_cast<const BadTextError *>(error) || dynamic_cast<const ConvertError *>(error)))
        reason = error->message();
    if (reason.isEmpty())
        reason = ChangeResolver::NotAccepted;
    ++result.rejected;
    result.rejections.push_back({change.sequence, fault, reason, detail});
    // Only the detail goes into errors, so lastApplyErrors keeps the server's text rather than the
    // reason.
    result.errors << detail;
}

// Sends one change; the rows it touched, or nothing when it was refused.
std::optional<quint64> send(fb::Transaction &tr, const LoggedChange &change, ApplyResult &result)
{
    try {
        // The statements queued before this change run first, in the same transaction, so they
        // stand or fall with it.
        for (const auto &[text, values] : change.before) {
            fb::Statement stmt(tr, text);
            stmt.bindAll(values);
            stmt.execute();
        }
        const ResolverStatement &statement = change.statement;
        fb::Statement stmt(tr, statement.sql);
        for (size_t p = 0; p < statement.params.size(); ++p)
            stmt.bind(static_cast<int>(p), statement.params[p], statement.columns[p]);
        // The count of rows the statement touched; the caller judges it against the one row a key
        // should find.
        return stmt.execute();
    } catch (const fb::DatabaseError &e) {
        // The transaction went with the connection: the whole apply is
        // tried again, or refused, by the caller.
        if (fb::isConnectionLost(e))
            throw;
        reject(result, change, fb::classify(e), &e, e.message());
    } catch (const Error &e) {
        reject(result, change, fb::ServerFault::None, &e, e.message());
    }
    return std::nullopt;
}

} // namespace

ApplyResult ChangeResolver::apply(const std::vector<LoggedChange> &changes, int maxErrors)
{
    if (changes.empty())
        return {};
    return m_connection.run([&](fb::Attachment &att) -> ApplyResult {
        ApplyResult attempt;
        auto tr = att.startTransaction();
        const auto giveUp = [&] {
            tr->rollback();
            // The rollback undid every accepted change, so none may be reported as kept; the
            // rejections stay.
            attempt.accepted.clear();
            return attempt;
        };
        for (const LoggedChange &change : changes) {
            // A change without a statement is accepted without touching the server.
            if (change.statement.isEmpty()) {
                attempt.accepted.push_back(change.sequence);
                continue;
            }
            const std::optional<quint64> touched = send(*tr, change, attempt);
            if (touched && *touched > 1) {
                // Several rows answer to one row's key: nothing of this apply may stay.
                reject(attempt, change, fb::ServerFault::MoreThanOne, nullptr, TooManyRecords);
                return giveUp();
            }
            if (touched && *touched == 0)
                reject(attempt, change, fb::ServerFault::ChangedElsewhere, nullptr, RecordChanged);
            if (!touched || *touched == 0) {
                // With maxErrors 0 the first rejection gives up (1 > 0); with -1 the apply never
                // gives up.
                if (maxErrors >= 0 && attempt.rejected > maxErrors)
                    return giveUp();
                continue;
            }
            attempt.accepted.push_back(change.sequence);
        }
        tr->commit();
        return attempt;
    });
}

} // namespace cadv
