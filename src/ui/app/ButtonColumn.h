#pragma once

#include <QWidget>

class QAction;
class QPushButton;

namespace tovan::ui {

// The column of command buttons at the main window's right edge. A button runs the menu command it
// follows and is enabled exactly when that command is; a button that follows none stays disabled
// (its feature is not in this version yet). The column is as wide as its widest caption needs, so no
// caption is cut whatever the font or scale.
class ButtonColumn : public QWidget {
    Q_OBJECT

public:
    explicit ButtonColumn(QWidget* parent = nullptr);
    void follow(const QString& buttonName, QAction* command);
    QPushButton* button(const QString& name) const;
};

} // namespace tovan::ui
