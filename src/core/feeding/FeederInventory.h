#pragma once

#include <QStringList>
#include <QVariant>
#include <optional>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::feeding {

// What the Feeder Inventory window does to the fooditems records: the record of the chosen food
// item, edited directly and stored when another item is chosen or the window closes, and the
// stock changes (add a quantity at a cost, sell off, waste), each begun, then committed or
// cancelled.
class FeederInventory {
public:
    enum class Field { Onhand, Value, Reorder, Vendor, ItemsToReorder };
    enum class StockCommand { AddQuantity, SellOff, Waste };
    enum class Change { None, Addition, Removal };

    static QString trackingOffMessage();
    static QString itemsAddedMessage(const QStringList& names);
    static QString chooseItemMessage();
    static QString badQuantityMessage();
    static QString badCostMessage();
    static QString badFieldMessage(Field field);
    static QString caption(Field field);

    explicit FeederInventory(app::Session& session);

    // Opening the window. With tracking off shows why and returns false (the window closes).
    // Otherwise every listed name without a record gets one (no code), each with its message,
    // then one summary; the first name is chosen.
    bool open(app::Prompter& prompter);
    // The food list and the records again (the Food Items window closed), keeping the chosen
    // item when it is still listed. A stock change in progress is left alone.
    void reload();

    QStringList items() const { return m_items; }
    QString chosen() const { return m_chosen; }
    bool hasRecord() const { return m_rowid.has_value(); }
    // The item's scan code, empty without one.
    QString code() const { return m_code; }

    // Choosing an item: an edited record is stored first. Returns whether the item has a record.
    bool choose(const QString& name);

    // The shown text of a field: numbers as typed, Value with two decimals, empty as "".
    QString text(Field field) const;
    bool isEditing() const { return m_editing; }
    // A direct edit. Text a field cannot hold is refused with a message and changes nothing.
    bool setText(Field field, const QString& text, app::Prompter& prompter);
    // The vendor menu: writes the name while an item with a record is chosen.
    bool setVendor(const QString& name);
    // Stores an edited record; nothing when none is edited.
    void store();
    // Drops direct edits not yet stored.
    void discardEdits();

    // "Add Qty to Inventory", "Sell off Inventory", "Waste Feeders". Refused with a message
    // without a chosen item or while a change is begun.
    bool begin(StockCommand command, app::Prompter& prompter);
    Change change() const { return m_change; }
    // Whether "Cost Each" is asked for the change begun (not for a waste).
    bool asksCost() const { return m_asksCost; }
    // Applies the change and stores the record. A quantity that is not a whole number, or a cost
    // that is not a number, is refused with a message; the change stays open and nothing is
    // stored. With "Cost Each" not asked its text is ignored and counts as 0.
    bool commit(const QString& quantity, const QString& costEach, app::Prompter& prompter);
    // Abandons the change begun, with the edits made during it.
    void cancel();

    // Names of the feeder vendors (FVendor true) by name, for the vendor menu.
    QStringList feederVendors() const;

private:
    static int index(Field field) { return int(field); }
    void readChosen();
    bool edited(Field field) const; // the buffer differs from what was read

    app::Session& m_session;
    QStringList m_items;
    QString m_chosen;
    std::optional<qint64> m_rowid;
    QString m_code;
    QVariantList m_stored; // Onhand, Value, Reorder, Vendor, User2 as stored
    QVariantList m_buffer; // the same, as edited
    bool m_editing = false;
    Change m_change = Change::None;
    bool m_asksCost = false;
};

} // namespace tovan::feeding
