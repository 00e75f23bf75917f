#pragma once

class QWidget;

namespace tovan::ui::SecondaryWindow {

// Centres a window on the window that opened it, kept on the opener's screen.
void centreOver(QWidget* window, const QWidget* opener);

// Shows a window that another window opened (and parents): centred over its opener the first
// time, unless it was placed already (a kept layout); then raised and given the focus.
void showOver(QWidget* window, const QWidget* opener);

// The window a message, question or file dialog belongs to: the modal window in front, else the
// active window, else the given one.
QWidget* askingWindow(QWidget* fallback);

// Closes the visible windows this window opened, so each stores what it holds; false when one
// of them stays open (its message said why).
bool closeOpened(QWidget* window);

} // namespace tovan::ui::SecondaryWindow
