#include "MenuKeysFirst.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tovan::ui {

namespace {

bool scrollsByPage(QWidget* widget) {
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            return true;
    return false;
}

bool editsText(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(widget))
        return !rich->isReadOnly();
    return qobject_cast<QAbstractSpinBox*>(widget) != nullptr;
}

// The window whose keys the action answers (a dialog's actions are the dialog's own).
const QWidget* ownerWindow(const QAction* action) {
    const QObject* o = action->parent();
    while (o && !o->isWidgetType())
        o = o->parent();
    return o ? static_cast<const QWidget*>(o)->window() : nullptr;
}

} // namespace

MenuKeysFirst::MenuKeysFirst(QWidget* window) : QObject(window), m_window(window) {
    // A text box takes its keys before any filter on the window sees them: watch them all.
    qApp->installEventFilter(this);
}

bool MenuKeysFirst::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    if ((pressed == QKeySequence(Qt::Key_PageUp) || pressed == QKeySequence(Qt::Key_PageDown)) &&
        scrollsByPage(widget)) {
        key->accept(); // the grid or text keeps the key
        return true;
    }
    if (key->matches(QKeySequence::SelectAll) && editsText(widget)) {
        key->accept();
        return true;
    }
    for (const QAction* action : m_window->findChildren<QAction*>()) {
        if (ownerWindow(action) == m_window && action->isEnabled() && action->shortcuts().contains(pressed)) {
            key->ignore(); // not the text box's: the shortcut runs
            return true;
        }
    }
    return false;
}

} // namespace tovan::ui
