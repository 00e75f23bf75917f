/*
 * Turns an exception that escaped one event delivery into a single warning to the keeper.
 * commandName reads the command's caption from the receiver. failed rethrows the exception to put
 * it into words, failureMessage frames those words, and the prompter shows the result. A flag
 * shared across calls sends any failure that happens while that box is open to the log instead of
 * a second box.
 */
#include "CommandGuard.h"

#include "app/Prompter.h"
#include "store/StoreError.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QtGlobal>

namespace tovan::ui {

namespace {
QString withoutMnemonic(QString text) {
    // Each "&" and the character after it become that character. So "Post &Feedings" reads "Post
    // Feedings" and "&&" reads "&".
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    return text.replace(mark, QStringLiteral("\\1")).trimmed();
}
} // namespace

QString CommandGuard::failureMessage(const QString& command, const QString& why) {
    // With no known name the message reads "The command stopped: …".
    const QString what = command.isEmpty() ? QStringLiteral("The command") : command;
    return QStringLiteral("%1 stopped: %2\n\nNothing was stored.").arg(what, why.trimmed());
}

QString CommandGuard::commandName(QObject* receiver) {
    if (auto* button = qobject_cast<QAbstractButton*>(receiver))
        return withoutMnemonic(button->text());
    if (auto* action = qobject_cast<QAction*>(receiver))
        return withoutMnemonic(action->text());
    if (auto* menu = qobject_cast<QMenu*>(receiver))
        if (QAction* chosen = menu->activeAction())
            return withoutMnemonic(chosen->text());
    return {};
}

void CommandGuard::failed(const QString& command, std::exception_ptr failure) noexcept {
    QString why;
    try {
        // The exception is rethrown so it can be caught by type. Anything that is not a
        // std::exception gets a fixed reason.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        why = store::errorText(e);
    } catch (...) {
        why = QStringLiteral("an unexpected failure.");
    }
    const QString text = failureMessage(command, why);
    // A failure while the message is up (a paint of the window behind it) is not shown again.
    if (m_reporting) {
        qWarning("%s", qPrintable(text));
        return;
    }
    // The warning box runs its own event loop, so a delivery inside it can fail and reach this
    // method again before the box closes.
    m_reporting = true;
    try {
        m_prompter.warning(text);
    } catch (...) {
        qWarning("%s", qPrintable(text));
    }
    m_reporting = false;
}

} // namespace tovan::ui
