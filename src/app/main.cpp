#include "app/AboutWindow.h"
#include "app/DesktopPrompter.h"
#include "app/MainWindow.h"
#include "app/MissingDataFolder.h"
#include "app/Session.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QFileInfo>

using namespace tovan;

using store::errorText;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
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
        ui::AboutWindow::showOnce(program);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    ui::DesktopPrompter prompter;
    std::unique_ptr<app::Session> session;
    std::unique_ptr<ui::MainWindow> window;
    try {
        session = app::Session::start(options, prompter);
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
    const int rc = QApplication::exec();
    window.reset();
    return rc;
}
