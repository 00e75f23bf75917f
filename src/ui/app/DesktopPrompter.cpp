/*
 * Answers the prompter interface with Qt message boxes, file and folder dialogs and a calendar
 * dialog. Each prompt takes its parent from owner(), which first closes the splash and then asks
 * SecondaryWindow for the asking window. Message boxes go through show() and run(). These put an
 * arrow cursor over any busy cursor while the box is open, then give activation and focus back. A
 * dialog that returns an empty result counts as cancelled and gives no value.
 */
#include "DesktopPrompter.h"

#include "AboutWindow.h"
#include "SecondaryWindow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

// The window that asked. A question at start belongs to no window: the splash, which would hide it
// or take it along when it goes, steps aside first.
QWidget* DesktopPrompter::owner() const {
    AboutWindow::closeSplash();
    return SecondaryWindow::askingWindow(m_parent);
}

QMessageBox::StandardButton DesktopPrompter::show(QMessageBox::Icon icon, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton def) {
    QWidget* owner = this->owner();
    // The application's display name is the title of every box.
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, owner);
    box.setDefaultButton(def);
    return QMessageBox::StandardButton(run(box));
}

// A message shown during a long command must not keep the busy cursor. Once the box closes, the
// keys go back to the window and box that had them: the window manager may hand the focus to
// another window (a disabled main window behind a modal one).
int DesktopPrompter::run(QDialog& box) {
    // QPointer becomes null if the widget is deleted while the box runs its event loop. The checks
    // below then skip it.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // With no focused widget, the box's parent is the window that gets activated afterwards.
    const QPointer<QWidget> window = focus ? focus->window() : box.parentWidget();
    // This is pushed on Qt's cursor stack and popped right after the box closes, so any busy
    // cursor under it comes back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    QApplication::restoreOverrideCursor();
    // Only a window that is still visible and enabled is activated. A window disabled behind
    // another modal window is left alone.
    if (window && window->isVisible() && window->isEnabled()) {
        window->activateWindow();
        if (focus && focus->isVisible())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return answer;
}

void DesktopPrompter::message(const QString& text) { show(QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok); }
void DesktopPrompter::information(const QString& text) {
    show(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}
void DesktopPrompter::warning(const QString& text) { show(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok); }
int DesktopPrompter::choose(const QString& text, const QStringList& choices) {
    // Every choice is an accept-role button, and the first one is the default. The return value is
    // the clicked button's place in choices, so clicking "Replace" among {"Keep", "Replace"} gives
    // 1. It gives -1 when no choice button was clicked, including when choices is empty.
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    owner());
    QList<QAbstractButton*> buttons;
    for (const QString& c : choices)
        buttons << box.addButton(c, QMessageBox::AcceptRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    run(box);
    return int(buttons.indexOf(box.clickedButton()));
}

bool DesktopPrompter::confirm(const QString& text, Default byDefault) {
    // Default::No makes No the default button; any other value makes Yes the default. The answer
    // is true only for Yes.
    return show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                byDefault == Default::No ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}
bool DesktopPrompter::okAbort(const QString& text, Default byDefault) {
    return show(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Abort,
                byDefault == Default::No ? QMessageBox::Abort : QMessageBox::Ok) == QMessageBox::Ok;
}
bool DesktopPrompter::okCancel(const QString& text, Default byDefault) {
    return show(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel,
                byDefault == Default::No ? QMessageBox::Cancel : QMessageBox::Ok) == QMessageBox::Ok;
}

std::optional<QString> DesktopPrompter::openFile(const QString& caption, const QString& folder, const QString& filter) {
    // An empty file name from the dialog means it was cancelled.
    const QString f = QFileDialog::getOpenFileName(owner(), caption, folder, filter);
    return f.isEmpty() ? std::nullopt : std::optional<QString>(f);
}

std::optional<QString> DesktopPrompter::saveFile(const QString& caption, const QString& suggested,
                                                 const QString& filter) {
    const QString f = QFileDialog::getSaveFileName(owner(), caption, suggested, filter);
    return f.isEmpty() ? std::nullopt : std::optional<QString>(f);
}

std::optional<QString> DesktopPrompter::pickFolder(const QString& caption, const QString& folder) {
    const QString f = QFileDialog::getExistingDirectory(owner(), caption, folder);
    return f.isEmpty() ? std::nullopt : std::optional<QString>(f);
}

std::optional<QDate> DesktopPrompter::pickDate(const QString& caption, const QDate& initial) {
    // The layout, calendar and buttons are children of this dialog on the stack and go with it.
    QDialog dialog(owner());
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    // An invalid initial date opens the calendar on today.
    calendar->setSelectedDate(initial.isValid() ? initial : QDate::currentDate());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a date (double-click or Enter) accepts the dialog just as OK does.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

} // namespace tovan::ui
