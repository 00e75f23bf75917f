#pragma once

#include <QAction>
#include <QPushButton>

namespace tovan::ui {

// A push button found by its name; it never becomes the dialog's default, so Enter in a text
// box does not press it.
inline QPushButton* commandButton(QWidget* owner, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A button that runs the command and is enabled exactly when the command is.
inline void followCommand(QAbstractButton* button, QAction* command) {
    Q_ASSERT(button);
    if (!button)
        return;
    button->setEnabled(command->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, command, &QAction::trigger);
    QObject::connect(command, &QAction::changed, button, [button, command] { button->setEnabled(command->isEnabled()); });
}

} // namespace tovan::ui
