#include "app/AboutWindow.h"
#include "app/DesktopPrompter.h"
#include "app/GuardedApplication.h"
#include "app/LegacyImportProgress.h"
#include "app/LegacyImportSummary.h"
#include "app/MainWindow.h"
#include "app/MissingDataFolder.h"
#include "app/Session.h"
#include "app/WorkstationWait.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QFileInfo>

using namespace tovan;

using store::errorText;

int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tovan"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tovan Husbandry Database"));

    app::StartupOptions options;
    const QStringList args = application.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--base"))
            options.baseOverride = args.at(++i);
        else if (args.at(i) == QLatin1String("--workstation"))
            options.workstation = args.at(++i);
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The About window is the splash unless splash.ini is in the workstation folder.
    const QString program = options.resolved().workstation;
    if (!QFileInfo::exists(program + QStringLiteral("splash.ini"))) {
        ui::AboutWindow::showOnce(program, ui::AboutWindow::Lifetime::Splash);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    ui::DesktopPrompter prompter;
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
