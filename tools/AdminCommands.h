#pragma once

#include <QStringList>
#include <QTextStream>

namespace cadv::admin {

// Runs one admin subcommand; `args` excludes the program name. Output that
// scripts read goes to `out`, messages to `err`. Returns the exit status.
int run(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace cadv::admin
