#pragma once

#include "Cli.h"
#include "TestFolders.h"

#include <QTextStream>

namespace tovan::test {

// One tovan-cli command line run in-process on the test's folders.
struct CliRun {
    int status;
    QString out;
    QString err;
};

inline CliRun runTool(const TestFolders& f, QStringList args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    args = QStringList{QStringLiteral("--workstation"), f.workstation(), QStringLiteral("--base"), f.base()} + args;
    const int status = cli::runCli(args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

} // namespace tovan::test
