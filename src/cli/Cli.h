#pragma once

#include <QStringList>
#include <QTextStream>

namespace tovan::cli {

// Runs one command line (without the program name); returns the exit status:
// 0 done, 1 refused or failed (the reason printed), 2 a usage error.
int runCli(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace tovan::cli
