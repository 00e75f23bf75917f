#include "app/AboutWindow.h"
#include "app/DesktopPrompter.h"
#include "app/GuardedApplication.h"
#include "app/LegacyImportProgress.h"
#include "app/LegacyImportSummary.h"
#include "app/MainWindow.h"
#include "app/MissingDataFolder.h"
#include "app/OpenedFile.h"
#include "app/ProgramVersion.h"
#include "app/Session.h"
#include "app/WorkstationWait.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <cstring>

using namespace tovan;

using store::errorText;

namespace {

const char* programUsage =
    "usage: tovan [--base DIR] [--workstation DIR] [FILE]\n"
    "  --base DIR         open this base folder (the folder that holds Data and Reports) for this run;\n"
    "                     hh.ini is not changed\n"
    "  --workstation DIR  the workstation folder with hh.ini and the flag files (default\n"
    "                     ~/.config/tovan/, or the folder TOVAN_WORKSTATION names)\n"
    "  FILE               a .thd file to open: a backup archive asks where to restore it, an animal\n"
    "                     transfer file offers its import\n"
    "  --version          print the version and the day it was built\n"
    "  --help             print this text\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before any window system is needed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", qPrintable(app::ProgramVersion::description()));
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(programUsage, stdout);
            return 0;
        }
    }

    ui::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tovan"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tovan Husbandry Database"));
    QApplication::setApplicationVersion(app::ProgramVersion::number());
    // The desktop matches the windows to tovan.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tovan"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tovan")));

    app::StartupOptions options;
    QString opened; // a file to restore or import once the main window is up
    const QStringList args = application.arguments(); // without Qt's own options
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if ((a == QLatin1String("--base") || a == QLatin1String("--workstation")) && i + 1 < args.size())
            (a == QLatin1String("--base") ? options.baseOverride : options.workstation) = args.at(++i);
        else if (!a.startsWith(QLatin1Char('-')) && opened.isEmpty())
            opened = QFileInfo(a).absoluteFilePath();
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The About window is the splash unless splash.ini is in the workstation folder.
    const QString program = options.resolved().workstation;
    if (!QFileInfo::exists(program + QStringLiteral("splash.ini"))) {
        ui::AboutWindow::showOnce(program, ui::AboutWindow::Lifetime::Splash);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    ui::DesktopPrompter prompter;
    // A backup is restored into the base folder the keeper names now, opened for this run.
    if (!opened.isEmpty() && app::OpenedFile::identify(opened).kind == app::OpenedFile::Kind::Backup) {
        const auto into = app::OpenedFile::restoreInto(opened, options.resolved().plannedBase(), prompter);
        if (!into)
            opened.clear();
        else if (QDir::cleanPath(QFileInfo(*into).absoluteFilePath()) !=
                 QDir::cleanPath(QFileInfo(options.resolved().plannedBase()).absoluteFilePath()))
            options.baseOverride = *into;
    }
    // An older data folder imported at the missing data folder's question shows its bars here.
    std::unique_ptr<ui::LegacyImportProgress> importing;
    options.importProgress = [&importing](const QString& table, qint64 done, qint64 total) {
        if (!importing)
            importing = std::make_unique<ui::LegacyImportProgress>();
        importing->step(table, done, total);
    };
    options.importEnded = [&importing] { importing.reset(); };
    int rc = 0;
    // Runs again on another data folder when the keeper opens one just imported from the File menu.
    for (;;) {
        std::unique_ptr<app::Session> session;
        std::unique_ptr<ui::MainWindow> window;
        try {
            session = app::Session::start(options, prompter);
            // A command that finds the data held by another workstation waits while the keeper agrees.
            store::setBusyWait(session->db(), app::WorkstationWait::asking(prompter));
            window = std::make_unique<ui::MainWindow>(*session, prompter);
        } catch (const app::StartCancelled&) {
            return 0; // the keeper chose Quit at the missing data folder
        } catch (const std::exception& e) {
            QApplication::restoreOverrideCursor();
            prompter.warning(errorText(e));
            return 1;
        }
        QApplication::restoreOverrideCursor();

        prompter.setParent(window.get());
        window->show(); // showing runs the show steps
        if (const auto& imported = session->importedAtStart()) {
            ui::LegacyImportSummary summary(*imported, session->folders().data, ui::LegacyImportSummary::Offer::Nothing,
                                            window.get());
            summary.exec();
        }
        if (!opened.isEmpty()) {
            window->openFile(opened);
            opened.clear();
        }
        rc = QApplication::exec();
        const auto reopen = window->reopenBase();
        prompter.setParent(nullptr);
        window.reset();
        if (!reopen)
            break;
        // The next start opens it too, unless this run was given its base folder.
        if (options.baseOverride.isEmpty())
            session->changeHhIni({{1, *reopen}});
        else
            options.baseOverride = *reopen;
        session.reset();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return rc;
}
