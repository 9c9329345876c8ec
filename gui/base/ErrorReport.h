#pragma once

#include <QString>
#include <exception>

namespace cadv {

// The general error report: an error nobody handled is shown with its type,
// message and the call stack, and appended to the report file in the
// suite's folder. The action that raised it stops; the program goes on.
void reportError(const std::exception &error);
// `cause`, the failure's own text (an engine's words, say), goes to the
// details and the report file only.
void reportError(const QString &typeName, const QString &message, const QString &cause = {});

// A failure of an operation the user started: a value he typed that its
// column refuses is his to correct and is told in a plain message; any
// other error goes to the general report; one already told (AlreadyTold)
// is not told again.
void tellFailure(const std::exception &error);

QString errorReportFile();

} // namespace cadv
