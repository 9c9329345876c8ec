#pragma once

#include <QString>

#include <exception>

// Why the server (or the cache's resolver) refused to keep a change, in
// terms a pharmacy clerk can act on. Every refusal the program tells goes
// through here, so the same fault always reads the same way.
namespace cadv::fb {

enum class ServerFault {
    None,             // not a refusal the program recognizes
    DuplicateKey,     // the code (or another unique value) is already in use
    ChangedElsewhere, // the row was deleted, or its key changed, at another workstation
    MoreThanOne,      // more than one row answers to the row's key
    Locked,           // another workstation holds the row, or changed it while this save waited
    ConnectionLost,   // the server could not be reached, or went away
    Constraint,       // a value the database does not accept (required, reference, check)
};

// Classifies a Firebird error by its status codes and SQLSTATE.
class DatabaseError;
ServerFault classify(const DatabaseError &error);
// Any error: DatabaseError by its codes; others are None.
ServerFault classify(const std::exception &error);

bool isConnectionLost(const DatabaseError &error);

// The same error, told in Portuguese: the server cannot be reached now.
// Keeps the codes, so that it classifies as before.
DatabaseError connectionLostError(const DatabaseError &cause);

// Why a database file of the workstation itself (opened without a server)
// could not be used, by the error's codes.
enum class FileFault {
    Other,
    ReadOnly,     // the file (or its medium) cannot be written
    NotADatabase, // damaged, cut short, or no database at all
};
FileFault classifyFileFault(const DatabaseError &error);

// The reason in the clerk's words, without the record's name: a clause that
// follows "Não foi possível gravar ...: ". Empty for None.
QString faultReason(ServerFault fault);

} // namespace cadv::fb
