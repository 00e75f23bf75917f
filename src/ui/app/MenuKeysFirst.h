#pragma once

#include <QObject>

class QWidget;

namespace tovan::ui {

// The main window's menu keys come before a focused text box's own use of them: Ctrl+Ins opens
// Record Activity and Ctrl+Del deletes the animal even from the Name field. Select all (Ctrl+A)
// stays the text box's. PageUp and PageDown are menu keys too (previous and next animal) except in
// a grid or a text of several lines, which scroll with them.
class MenuKeysFirst : public QObject {
public:
    // Watches the keys of the window's widgets for as long as the window lives.
    explicit MenuKeysFirst(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};

} // namespace tovan::ui
