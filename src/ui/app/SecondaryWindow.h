#pragma once

#include <QtCore/qnamespace.h>

class QWidget;

namespace tovan::ui::SecondaryWindow {

// The flags of a window another window opens. A dialog, since an X11 window manager keeps only a
// dialog (a transient window) in front of its opener, a modal one too when a message closes, and
// never over other programs as stay-on-top would; with a window's title bar buttons.
inline constexpr Qt::WindowFlags windowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// Centres a window on the window that opened it, kept on the opener's screen.
void centreOver(QWidget* window, const QWidget* opener);

// Moves a window that grew (or was placed by hand) back inside its screen, its title bar first.
void keepOnScreen(QWidget* window);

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
