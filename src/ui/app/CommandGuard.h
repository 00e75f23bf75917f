#pragma once

#include <QEvent>
#include <QString>
#include <exception>

class QObject;

namespace tovan::app {
class Prompter;
}

namespace tovan::ui {

// Stands between Qt and every handler: a failure that leaves a window command (a store error,
// another workstation holding the lock too long) ends that command, not the program. The
// command's transactions have rolled back on the way out, so the keeper is told what stopped and
// that nothing was stored, and goes on working.
class CommandGuard {
public:
    explicit CommandGuard(app::Prompter& prompter) : m_prompter(prompter) {}

    // Runs one delivery of `event` to `receiver`; a failure leaving it is shown and the event
    // counts as not handled.
    template <typename Delivery>
    bool deliver(QObject* receiver, QEvent* event, Delivery&& delivery) noexcept {
        // Named before it runs: a window the command closes may take the receiver with it.
        QString command;
        if (startsCommand(event))
            command = commandName(receiver);
        try {
            return delivery();
        } catch (...) {
            failed(command, std::current_exception());
        }
        return false;
    }

    // "Post Feedings stopped: <why>\n\nNothing was stored." (the command's name when known).
    static QString failureMessage(const QString& command, const QString& why);
    // A button's caption, a menu's chosen item or a shortcut's action, without its & mark; empty for
    // anything else.
    static QString commandName(QObject* receiver);

private:
    static bool startsCommand(const QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
        }
    }
    void failed(const QString& command, std::exception_ptr failure) noexcept;

    app::Prompter& m_prompter;
    bool m_reporting = false;
};

} // namespace tovan::ui
