#pragma once

#include <QString>
#include <optional>

namespace tovan::app {
class HhIni;
}
namespace tovan::store {
class Database;
}

namespace tovan::feeding {

// What a feeding costs from the stock of its food item, and drawing the stock when a new "Feed"
// is stored. Only while feeder inventory tracking is on (hh.ini line 4).
class FeedingCost {
public:
    struct Quote {
        std::optional<double> cost; // rounded to cents; nothing when no cost is computed
        QString costText;           // "0.00" form of the cost, empty without one
        QString shortage;           // to show the keeper; it never blocks storing
    };

    explicit FeedingCost(store::Database& db) : m_db(db) {}

    static bool trackingOn(const app::HhIni& hh);
    static QString shortageMessage(qint64 onhand, qint64 quantity);
    // Money to cents, halves away from zero: 3.335 is 3.34 although the double sits just below.
    static double roundMoney(double value);
    static QString formatMoney(double value); // "0.00"

    // The cost of feeding `quantity` of the item named `itemName`: Value / Onhand x quantity.
    // Nothing when tracking is off, in edit mode, without an item record, when Onhand is below
    // the quantity (then with the shortage message) or when Onhand or Value is zero.
    Quote quote(const QString& itemName, qint64 quantity, bool tracking, bool editMode);

    // Onhand -= quantity and Value -= cost on the item's record (the first of that name); the
    // stock may go below zero. False when there is no such item. Runs in the caller's transaction.
    bool draw(const QString& itemName, qint64 quantity, double cost);

private:
    store::Database& m_db;
};

} // namespace tovan::feeding
