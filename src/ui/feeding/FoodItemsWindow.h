#pragma once

#include "feeding/FoodItemsList.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

// "Food Items": the food list (Data/fooditems.ini) with a text box to add names, delete, and
// move lines up or down. Stays on top, exists at most once and is released when closed; closing
// writes the list and emits foodListChanged.
class FoodItemsWindow : public QWidget {
    Q_OBJECT

public:
    FoodItemsWindow(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    ~FoodItemsWindow() override;

    // Shows the open one (raised) or a new one.
    static FoodItemsWindow* showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    static FoodItemsWindow* current() { return s_open.data(); }

public slots:
    void addToList();
    void deleteSelected();
    void moveUp();
    void moveDown();

signals:
    // The list was written on closing: food type boxes and shown food items read it again.
    void foodListChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fill(int selectRow);
    int selectedRow() const;
    void updateButtons();

    static QPointer<FoodItemsWindow> s_open;
    app::Prompter& m_prompter;
    feeding::FoodItemsList m_list;
    QListWidget* m_view;
    QLineEdit* m_nameBox;
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QPushButton* m_upButton;
    QPushButton* m_downButton;
};

} // namespace tovan::ui
