#include "Cli.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tovan-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return tovan::cli::runCli(app.arguments().mid(1), out, err);
}
