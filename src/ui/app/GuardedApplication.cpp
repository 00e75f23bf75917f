/*
 * Sends every notify through the guard, which calls QApplication::notify and reports any exception
 * that escapes it.
 */
#include "GuardedApplication.h"

namespace tovan::ui {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return m_guard.deliver(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

} // namespace tovan::ui
