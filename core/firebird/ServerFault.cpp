/*
 * Sorts a Firebird error into the program's categories and gives the clerk's wording for each.
 * Each test is made on the error's status codes, which include every code of the status and not
 * only the first, and falls back to the SQLSTATE class. classify tries the categories in a fixed
 * order, and the first match decides. classifyFileFault reads the same codes for files opened
 * without a server. faultReason turns a category into the clause that finishes a failed-save
 * message.
 */
#include "core/firebird/ServerFault.h"

#include "core/firebird/Firebird.h"

#include <ibase.h>

namespace cadv::fb {

bool isConnectionLost(const DatabaseError &error)
{
    // Built once, on the first call. Any one of these codes anywhere in the status is enough to
    // count the error as a lost connection.
    static const qint64 codes[] = {isc_network_error, isc_net_read_err,       isc_net_write_err,
                                   isc_conn_lost,     isc_lost_db_connection, isc_att_shutdown,
                                   isc_shutdown,      isc_net_connect_err,    isc_net_connect_listen_err};
    for (qint64 c : codes) {
        if (error.hasCode(c))
            return true;
    }
    // SQLSTATE class 08 is the SQL standard's connection-exception class. It catches lost links
    // that carry none of the codes above.
    return error.sqlState().startsWith(QLatin1String("08"));
}

DatabaseError connectionLostError(const DatabaseError &cause)
{
    // Only the message changes. The codes and SQLSTATE are copied unchanged, so isConnectionLost
    // and classify still report ConnectionLost for the result.
    return DatabaseError(QStringLiteral("Não foi possível falar com o servidor de banco de dados: a conexão foi perdida. "
                                        "Verifique a rede e o servidor e tente de novo; o programa se conecta outra vez "
                                        "sozinho."),
                         cause.gdsCode(), cause.sqlCode(), cause.sqlState(), cause.codes());
}

ServerFault classify(const DatabaseError &error)
{
    // Tested first, so an error that carries both a network code and, say, a deadlock code counts
    // as ConnectionLost rather than Locked.
    if (isConnectionLost(error))
        return ServerFault::ConnectionLost;
    // A row held past the lock timeout and a row changed by a transaction
    // that committed while this one waited both come as "deadlock" with
    // "update conflicts with concurrent update": the same for the clerk.
    if (error.hasCode(isc_lock_timeout) || error.hasCode(isc_update_conflict) || error.hasCode(isc_deadlock))
        return ServerFault::Locked;
    if (error.hasCode(isc_unique_key_violation) || error.hasCode(isc_no_dup))
        return ServerFault::DuplicateKey;
    // SQLSTATE class 23 is the standard's integrity-constraint class. It is checked only after the
    // duplicate-key codes, so a unique violation stays DuplicateKey.
    if (error.hasCode(isc_foreign_key) || error.hasCode(isc_check_constraint) || error.hasCode(isc_not_valid) ||
        error.hasCode(isc_not_valid_for) || error.hasCode(isc_not_valid_for_var) ||
        error.sqlState().startsWith(QLatin1String("23")))
        return ServerFault::Constraint;
    return ServerFault::None;
}

ServerFault classify(const std::exception &error)
{
    // dynamic_cast also matches subclasses such as CommitOutcomeUnknown, which keep the codes of
    // their cause.
    if (auto db = dynamic_cast<const DatabaseError *>(&error))
        return classify(*db);
    return ServerFault::None;
}

FileFault classifyFileFault(const DatabaseError &error)
{
    if (error.hasCode(isc_no_priv) || error.hasCode(isc_read_only_database))
        return FileFault::ReadOnly;
    // Garbage is "not a valid database"; a file shorter than its header
    // fails its first read.
    if (error.hasCode(isc_bad_db_format) || error.hasCode(isc_io_read_err))
        return FileFault::NotADatabase;
    return FileFault::Other;
}

QString faultReason(ServerFault fault)
{
    switch (fault) {
    case ServerFault::None:
        return {};
    case ServerFault::DuplicateKey:
        return QStringLiteral("o código já está em uso em outro cadastro");
    case ServerFault::ChangedElsewhere:
        return QStringLiteral("o cadastro foi excluído, ou teve o código mudado, em outra estação de trabalho");
    case ServerFault::MoreThanOne:
        return QStringLiteral("há mais de um cadastro com o mesmo código no banco de dados");
    case ServerFault::Locked:
        return QStringLiteral("outra estação de trabalho está alterando este cadastro; confira e grave de novo "
                              "em alguns instantes");
    case ServerFault::ConnectionLost:
        return QStringLiteral("a conexão com o servidor foi perdida; verifique a rede e o servidor e grave de novo");
    case ServerFault::Constraint:
        return QStringLiteral("um dos valores não é aceito pelo banco de dados (campo obrigatório ou referência "
                              "a um cadastro que não existe)");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

} // namespace cadv::fb
