#include "SecondaryWindow.h"

#include <QApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace tovan::ui::SecondaryWindow {

namespace {

const char* const placedProperty = "tovanPlaced";

} // namespace

void centreOver(QWidget* window, const QWidget* opener) {
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QRect frame(QPoint(0, 0), window->frameGeometry().size());
    const QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    frame.moveCenter(opener ? opener->frameGeometry().center() : area.center());
    if (area.isValid()) {
        // Its title bar stays reachable when the opener stands at the edge of the screen.
        frame.moveRight(qMin(frame.right(), area.right()));
        frame.moveBottom(qMin(frame.bottom(), area.bottom()));
        frame.moveLeft(qMax(frame.left(), area.left()));
        frame.moveTop(qMax(frame.top(), area.top()));
    }
    window->move(frame.topLeft());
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
