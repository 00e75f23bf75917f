#pragma once

#include "CommandGuard.h"
#include "DesktopPrompter.h"

#include <QApplication>

namespace tovan::ui {

// The desktop program's application: every event and queued slot is delivered through the
// command guard, so a failing window command is reported and the program keeps running.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    DesktopPrompter m_prompter; // over whichever window is asking
    CommandGuard m_guard{m_prompter};
};

} // namespace tovan::ui
