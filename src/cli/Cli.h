#pragma once

#include <QStringList>
#include <QTextStream>

namespace tovan::cli {

// Runs one command line (without the program name); returns the exit status:
// 0 done, 1 refused or failed (the reason printed), 2 a usage error.
int runCli(const QStringList& args, QTextStream& out, QTextStream& err);
// The command word of a command line ("report"), after the global options.
QString commandOf(const QStringList& args);

} // namespace tovan::cli
