#pragma once

#include <QMainWindow>

class QLabel;
class QProgressBar;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

// The frame of the program: shows the session's collection and closes it down.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);

    // The steps run once the window is on screen (list upgrades, the animal pass).
    void runShowSteps();
    void refreshSummary();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    app::Session& m_session;
    app::Prompter& m_prompter;
    QLabel* m_summary;
    QProgressBar* m_gauge;
    bool m_shutDown = false;
};

} // namespace tovan::ui
