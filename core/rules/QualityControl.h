#pragma once

#include "core/firebird/Value.h"

#include <QString>

namespace cadv {

class CachedDataset;
class DatabaseConnection;

// The quality-control tests of a vehicle: the join of ENSAIOS and
// ESPECIFICACOES ordered by test name, their delete, and the suite's QC
// program that adds them.
namespace qualityControl {

// The list's select, the vehicle code bound.
QString testsSql();

// Closes `tests`, narrows it to the vehicle `code` and opens it.
void openTests(CachedDataset &tests, const QString &code);

// Deletes every ENSAIOS row of the component and QC requirement, in a
// transaction of its own; the requirement itself stays. Returns the rows
// deleted.
quint64 deleteTest(DatabaseConnection &connection, const QString &componentCode, const Value &specificationCode);

// The QC program in `programDirectory` (with its trailing separator):
// "Vantrelo.exe", or "Vantrelo" where programs have no extension; empty
// when neither is there.
QString programPath(const QString &programDirectory);

// Starts `program` with the vehicle code as its only argument, detached,
// without a shell and without waiting. Answers whether it started.
bool startProgram(const QString &program, const QString &code);

} // namespace qualityControl
} // namespace cadv
