/*
 * Starts the command-line tool, making a GUI application only for report output and handing the
 * arguments after the program name to runCli.
 */
#include "Cli.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Laying out report text needs fonts, which need a GUI application; no screen is needed.
    std::unique_ptr<QCoreApplication> app;
    // args serves only this choice; runCli gets the application's own argument list minus the
    // program name.
    if (tovan::cli::commandOf(args) == QLatin1String("report") || args.contains(QStringLiteral("--pdf"))) {
        // offscreen is set only when the caller chose no platform, and before the application
        // object is made.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tovan-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return tovan::cli::runCli(QCoreApplication::arguments().mid(1), out, err);
}
