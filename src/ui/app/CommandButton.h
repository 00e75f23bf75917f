#pragma once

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

} // namespace tovan::ui
