#pragma once

#include "feeding/FeederInventory.h"

#include <QMainWindow>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

class FoodItemsWindow;

// "Feeder Inventory": the stock of one food item at a time (quantity, value, reorder data,
// preferred vendor), edited directly, and the stock changes "Add Qty to Inventory", "Sell off
// Inventory" and "Waste Feeders", each committed or cancelled. Stays on top, exists at most once
// and is released when closed. With feeder inventory tracking off it says so and closes.
class FeederInventoryWindow : public QMainWindow {
    Q_OBJECT

public:
    FeederInventoryWindow(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    ~FeederInventoryWindow() override;

    // Shows the open one (raised) or a new one; nothing (nullptr) when tracking is off.
    static FeederInventoryWindow* showOnce(app::Session& session, app::Prompter& prompter,
                                           QWidget* parent = nullptr);
    static FeederInventoryWindow* current() { return s_open.data(); }

    // False when opening was refused: showing it closes it again.
    bool isReady() const { return m_ready; }
    // The right-click menu of "Preferred Vendor", built afresh.
    QMenu* vendorMenu();

public slots:
    // The food list and records again (the Food Items window closed).
    void reload();
    void closeWindow();

signals:
    // "Add New Vendor" in the vendor menu: the vendors window is the main window's.
    void addVendorRequested();
    // "New Item" or "Delete Item" showed the Food Items window over this one.
    void foodItemsShown(FoodItemsWindow* window);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Field = feeding::FeederInventory::Field;
    void buildControls();
    QLineEdit* fieldBox(Field field, const QString& name);
    void showRecord();
    void showChange();
    void chooseItem(const QString& name);
    void fieldEdited(Field field);
    void beginChange(feeding::FeederInventory::StockCommand command);
    void commitChange();
    void cancelChange();
    void openFoodItems();
    void report(const std::exception& e);

    static QPointer<FeederInventoryWindow> s_open;
    app::Session& m_session;
    app::Prompter& m_prompter;
    feeding::FeederInventory m_inventory;
    bool m_ready = false;
    bool m_quiet = false;

    QComboBox* m_itemBox = nullptr;
    QLineEdit* m_nameField = nullptr;
    QList<QPair<Field, QLineEdit*>> m_fields;
    QList<QPushButton*> m_stockButtons;
    QLabel* m_qtyLabel = nullptr;
    QLineEdit* m_qtyBox = nullptr;
    QLabel* m_costLabel = nullptr;
    QLineEdit* m_costBox = nullptr;
    QPushButton* m_commitButton = nullptr;
    QLabel* m_changeTitle = nullptr;
    QMenu* m_vendorMenu = nullptr;
    QList<QAction*> m_itemActions;
};

} // namespace tovan::ui
