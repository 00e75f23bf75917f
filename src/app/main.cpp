#include "app/MainWindow.h"
#include "app/DesktopPrompter.h"
#include "app/Session.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QTimer>

using namespace tovan;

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

    ui::DesktopPrompter prompter;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<app::Session> session;
    try {
        session = app::Session::start(options, prompter);
    } catch (const store::StoreError& e) {
        QApplication::restoreOverrideCursor();
        prompter.warning(e.message());
        return 1;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        prompter.warning(QString::fromUtf8(e.what()));
        return 1;
    }
    QApplication::restoreOverrideCursor();

    ui::MainWindow window(*session, prompter);
    prompter.setParent(&window);
    window.show();
    QTimer::singleShot(0, &window, &ui::MainWindow::runShowSteps);
    const int rc = QApplication::exec();
    return rc;
}
