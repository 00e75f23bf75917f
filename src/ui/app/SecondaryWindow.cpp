#include "SecondaryWindow.h"

#include <QApplication>
#include <QMargins>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace tovan::ui::SecondaryWindow {

namespace {

const char* const placedProperty = "tovanPlaced";

// The frame inside the screen's free area; a frame taller or wider than it keeps its title bar
// and left edge on the screen.
QRect inside(QRect frame, const QRect& area) {
    if (!area.isValid())
        return frame;
    frame.moveRight(qMin(frame.right(), area.right()));
    frame.moveBottom(qMin(frame.bottom(), area.bottom()));
    frame.moveLeft(qMax(frame.left(), area.left()));
    frame.moveTop(qMax(frame.top(), area.top()));
    return frame;
}

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The title bar and borders a window not shown yet will get: as its opener's (or the active
// window's), which the same window manager framed. Without them a window placed at the screen's
// edge would lose its bottom, or its title bar, once framed.
QMargins decorationToCome(const QWidget* window, const QWidget* opener) {
    if (window->isVisible() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {}; // framed already, or never
    const QWidget* framed[] = {opener ? opener->window() : nullptr, QApplication::activeWindow()};
    for (const QWidget* w : framed) {
        if (!w || !w->isVisible())
            continue;
        const QRect f = w->frameGeometry();
        const QRect g = w->geometry();
        return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
    }
    return {};
}

} // namespace

void centreOver(QWidget* window, const QWidget* opener) {
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QRect frame(QPoint(0, 0), window->frameGeometry().size().grownBy(decorationToCome(window, opener)));
    const QRect area = availableArea(opener ? opener : window);
    frame.moveCenter(opener && opener->isVisible() ? opener->frameGeometry().center() : area.center());
    // Its title bar stays reachable when the opener stands at the edge of the screen.
    window->move(inside(frame, area).topLeft());
}

void keepOnScreen(QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect placed = inside(frame, availableArea(window));
    if (placed != frame)
        window->move(placed.topLeft());
}

void showOver(QWidget* window, const QWidget* opener) {
    if (!window->property(placedProperty).toBool()) {
        window->setProperty(placedProperty, true);
        if (!window->testAttribute(Qt::WA_Moved))
            centreOver(window, opener);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* askingWindow(QWidget* fallback) {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return fallback;
}

bool closeOpened(QWidget* window) {
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible() && !child->close())
            return false;
    }
    return true;
}

} // namespace tovan::ui::SecondaryWindow
