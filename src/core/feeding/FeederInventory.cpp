/*
 * Drives the feeder inventory window over the fooditems table. open() gives every listed food name
 * a row, then choose() loads one row's five editable values into a stored copy and an edit buffer.
 * Direct edits change only the buffer, and store() writes it back in a transaction as changes
 * against the row as it is now. Stock changes run begin(), then commit() or cancel(). While one is
 * open, reload() and a second begin() leave the state alone.
 */
#include "FeederInventory.h"

#include "FoodItemsList.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "store/Database.h"
#include "store/FieldValue.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <cmath>
#include <limits>

namespace tovan::feeding {

using store::StoreError;

namespace {

const QStringList& fieldNames() {
    // The order must follow the Field enum, since index() is the enum's integer and is used for
    // this list, m_stored and m_buffer alike. ItemsToReorder therefore maps to the User2 column.
    static const QStringList names{QStringLiteral("Onhand"), QStringLiteral("Value"), QStringLiteral("Reorder"),
                                   QStringLiteral("Vendor"), QStringLiteral("User2")};
    return names;
}

// Money is kept to the cent; the nudge rounds a half cent up even when the double sits just below it.
double cents(double v) {
    // As an example, 2.675 is held as 2.67499999…, which times 100 gives 267.4999…. The nudge
    // lifts it past 267.5, so llround gives 268 and the result is 2.68. llround rounds halves away
    // from zero, so the negative nudge mirrors this for negative amounts.
    return double(std::llround(v * 100.0 + (v >= 0 ? 1e-7 : -1e-7))) / 100.0;
}

bool fitsInteger(qint64 v) {
    // Quantities are computed in 64 bits and checked against the 32-bit signed range before they
    // are written.
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

} // namespace

QString FeederInventory::trackingOffMessage() {
    return QStringLiteral(
        "Please open the setup screen from the main window and check the Use Feeder Inventory Tracking Box.");
}

QString FeederInventory::itemsAddedMessage(const QStringList& names) {
    // All new names are joined with ", " into this single text.
    return QStringLiteral("New Items were added to the Feeder Inventory Database: %1.  Please update QTY on hand, "
                          "Value and ReOrder at #.")
        .arg(names.join(QLatin1String(", ")));
}

QString FeederInventory::chooseItemMessage() {
    return QStringLiteral("You MUST Select an Inventory Item.");
}

QString FeederInventory::badQuantityMessage() {
    return QStringLiteral("Item Qty: must be a whole number of items, 0 or more (for example 12).");
}

QString FeederInventory::badCostMessage() {
    return QStringLiteral("Cost Each must be an amount of 0 or more (for example 2.50).");
}

QString FeederInventory::caption(Field field) {
    switch (field) {
    case Field::Onhand: return QStringLiteral("Qty On Hand");
    case Field::Value: return QStringLiteral("Inventory Value");
    case Field::Reorder: return QStringLiteral("ReOrder At (reminder qty)");
    case Field::Vendor: return QStringLiteral("Preferred Vendor");
    // The trailing space is part of this caption. badFieldMessage() trims it.
    case Field::ItemsToReorder: return QStringLiteral("Number of Items to ReOrder ");
    }
    // This is reached only for a value outside the enum, such as one made by a cast.
    return {};
}

QString FeederInventory::badFieldMessage(Field field) {
    const QString name = caption(field).trimmed();
    switch (field) {
    case Field::Value: return name + QStringLiteral(" must be an amount (for example 25.00).");
    // The limit of 100 matches the one setVendor() enforces.
    case Field::Vendor: return name + QStringLiteral(" may be at most 100 characters long.");
    // Onhand, Reorder and ItemsToReorder fall here.
    default: return name + QStringLiteral(" must be a whole number.");
    }
}

FeederInventory::FeederInventory(app::Session& session) : m_session(session) {}

bool FeederInventory::open(app::Prompter& prompter) {
    if (!FoodItemsList::trackingOn(m_session)) {
        prompter.message(trackingOffMessage());
        return false;
    }
    m_items = FoodItemsList::read(m_session.files());
    store::Database& db = m_session.db();
    QStringList added;
    {
        // All inserts run in one transaction and become visible together at commit.
        store::Transaction tx(db);
        for (const QString& name : std::as_const(m_items)) {
            // A name that already has a row is skipped, and an invalid scalar result is taken as
            // no row.
            if (db.scalar(QStringLiteral("SELECT 1 FROM fooditems WHERE Itemname = ? LIMIT 1"), {name}).isValid())
                continue;
            db.exec(QStringLiteral("INSERT INTO fooditems (Itemname, Onhand, Value, Reorder, Vendor, User1, User2, "
                                   "User3) VALUES (?, 0, 0, 0, NULL, NULL, 0, 0)"),
                    {name});
            added << name;
        }
        tx.commit();
    }
    // One message for all of them: a new food list may name dozens.
    if (!added.isEmpty())
        prompter.information(itemsAddedMessage(added));
    m_change = Change::None;
    // On an empty list value(0) gives an empty name. readChosen() then loads nothing and
    // hasRecord() is false.
    choose(m_items.value(0));
    return true;
}

void FeederInventory::reload() {
    m_items = FoodItemsList::read(m_session.files());
    // The list is refreshed even during a stock change, but the buffer holding that change is not
    // touched.
    if (m_change != Change::None)
        return;
    store();
    choose(m_items.contains(m_chosen) ? m_chosen : m_items.value(0));
}

bool FeederInventory::choose(const QString& name) {
    // If store() throws, m_chosen has not changed yet, so the previous item stays chosen.
    store();
    m_chosen = name;
    readChosen();
    return hasRecord();
}

void FeederInventory::readChosen() {
    m_rowid.reset();
    m_code.clear();
    // Five null values are set up so text() and edited() can index them even with no row.
    m_stored = QVariantList(fieldNames().size());
    m_editing = false;
    if (!m_chosen.isEmpty()) {
        // With duplicate names, ORDER BY rowid takes the oldest row.
        const QList<QVariantList> rows = m_session.db().rows(
            QStringLiteral("SELECT rowid, code, Onhand, Value, Reorder, Vendor, User2 FROM fooditems "
                           "WHERE Itemname = ? ORDER BY rowid LIMIT 1"),
            {m_chosen});
        if (!rows.isEmpty()) {
            const QVariantList& r = rows.first();
            m_rowid = r.at(0).toLongLong();
            m_code = r.at(1).toString();
            // Dropping rowid and code leaves the five values in Field order.
            m_stored = r.mid(2);
        }
    }
    m_buffer = m_stored;
}

QString FeederInventory::text(Field field) const {
    const QVariant v = m_buffer.value(index(field));
    if (v.isNull())
        return {};
    switch (field) {
    // For example, 12.5 is shown as "12.50".
    case Field::Value: return QString::number(v.toDouble(), 'f', 2);
    case Field::Vendor: return v.toString();
    default: return QString::number(v.toLongLong());
    }
}

bool FeederInventory::setText(Field field, const QString& text, app::Prompter& prompter) {
    // Text equal to what is shown does nothing, so re-entering a displayed value does not mark the
    // record as edited.
    if (!hasRecord() || text == this->text(field))
        return true;
    store::Database& db = m_session.db();
    const store::FieldDef* def = db.layout(QStringLiteral("fooditems")).field(fieldNames().at(index(field)));
    QVariant v;
    try {
        // Conversion follows the column's definition in the table layout. On a StoreError the
        // buffer is left unchanged.
        v = store::FieldValue::fromText(QStringLiteral("fooditems"), *def, text.trimmed(), db.dateTextFormat());
    } catch (const StoreError&) {
        prompter.warning(badFieldMessage(field));
        return false;
    }
    m_buffer[index(field)] = v;
    m_editing = true;
    return true;
}

bool FeederInventory::setVendor(const QString& name) {
    if (!hasRecord() || name.size() > 100)
        return false;
    // An empty name becomes a null vendor.
    m_buffer[index(Field::Vendor)] = name.isEmpty() ? QVariant() : QVariant(name);
    m_editing = true;
    return true;
}

bool FeederInventory::edited(Field field) const {
    const QVariant& was = m_stored.at(index(field));
    const QVariant& now = m_buffer.at(index(field));
    // Null against non-null counts as an edit, and two nulls do not.
    if (was.isNull() || now.isNull())
        return was.isNull() != now.isNull();
    switch (field) {
    case Field::Value: return was.toDouble() != now.toDouble();
    case Field::Vendor: return was.toString() != now.toString();
    default: return was.toLongLong() != now.toLongLong();
    }
}

// It does nothing unless edits are pending and a row is loaded.
void FeederInventory::store() {
    if (!m_editing || !m_rowid)
        return;
    store::Database& db = m_session.db();
    store::Transaction tx(db);
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("SELECT Onhand, Value, Reorder, Vendor, User2 FROM fooditems WHERE rowid = ?"), {*m_rowid});
    // After this path hasRecord() is false and the edits are gone.
    if (rows.isEmpty()) {
        // Deleted meanwhile (the Food Items window, another workstation): nothing left to store into.
        m_rowid.reset();
        discardEdits();
        throw StoreError(StoreError::Kind::NotFound,
                         QStringLiteral("The food item %1 is no longer in the inventory table; its changes "
                                        "were not stored.")
                             .arg(m_chosen));
    }
    // The window is not modal: feedings and other workstations change the stock while it is
    // open. Quantity and value move by what was changed here, from what is stored now; the other
    // fields are written only when edited here.
    QVariantList values = rows.first();
    // For example, 10 was read and 15 typed, so the delta is +5. If a feeding meanwhile left 8
    // stored, 13 is written.
    if (edited(Field::Onhand)) {
        const qint64 delta = m_buffer.at(index(Field::Onhand)).toLongLong() - m_stored.at(index(Field::Onhand)).toLongLong();
        const qint64 onhand = values.at(index(Field::Onhand)).toLongLong() + delta;
        // Throwing here skips the commit and leaves the buffer and m_editing as they were.
        if (!fitsInteger(onhand))
            throw StoreError(StoreError::Kind::Conversion,
                             QStringLiteral("The quantity on hand of %1 would be out of range; nothing was stored.")
                                 .arg(m_chosen));
        values[index(Field::Onhand)] = onhand;
    }
    if (edited(Field::Value)) {
        const double delta = m_buffer.at(index(Field::Value)).toDouble() - m_stored.at(index(Field::Value)).toDouble();
        values[index(Field::Value)] = cents(values.at(index(Field::Value)).toDouble() + delta);
    }
    // These fields are overwritten only when edited here. Otherwise the stored value read above is
    // kept.
    for (Field field : {Field::Reorder, Field::Vendor, Field::ItemsToReorder})
        if (edited(field))
            values[index(field)] = m_buffer.at(index(field));
    db.exec(QStringLiteral("UPDATE fooditems SET Onhand = ?, Value = ?, Reorder = ?, Vendor = ?, User2 = ? "
                           "WHERE rowid = ?"),
            values + QVariantList{*m_rowid});
    tx.commit();
    // Both copies take the merged values, including changes made elsewhere.
    m_stored = values;
    m_buffer = values;
    m_editing = false;
}

void FeederInventory::discardEdits() {
    m_buffer = m_stored;
    m_editing = false;
}

bool FeederInventory::begin(StockCommand command, app::Prompter& prompter) {
    if (m_change != Change::None)
        return false;
    if (!hasRecord()) {
        prompter.message(chooseItemMessage());
        return false;
    }
    // Edits typed before the change are kept: Cancel abandons only the change.
    store();
    m_change = command == StockCommand::AddQuantity ? Change::Addition : Change::Removal;
    // SellOff and Waste both subtract. Only Waste skips the cost, so wasting changes the quantity
    // but not the value.
    m_asksCost = command != StockCommand::Waste;
    m_editing = true;
    return true;
}

bool FeederInventory::commit(const QString& quantity, const QString& costEach, app::Prompter& prompter) {
    if (m_change == Change::None)
        return false;
    bool ok = false;
    const int qty = quantity.trimmed().toInt(&ok);
    if (!ok || qty < 0) {
        prompter.warning(badQuantityMessage());
        return false;
    }
    double cost = 0;
    if (m_asksCost) {
        cost = costEach.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(cost) || cost < 0) {
            prompter.warning(badCostMessage());
            return false;
        }
    }
    const qint64 onhand = m_buffer.at(index(Field::Onhand)).toLongLong(); // empty counts as 0
    const double value = m_buffer.at(index(Field::Value)).toDouble();
    const int sign = m_change == Change::Addition ? 1 : -1;
    // For example, with 10 on hand worth 20.00, adding 12 at 2.50 gives 22 and cents(20 + 30) =
    // 50.00.
    const qint64 newOnhand = onhand + sign * qint64(qty);
    if (!fitsInteger(newOnhand)) {
        prompter.warning(badQuantityMessage());
        return false;
    }
    m_buffer[index(Field::Onhand)] = newOnhand;
    m_buffer[index(Field::Value)] = cents(value + sign * cost * qty);
    m_editing = true;
    try {
        store();
    } catch (...) {
        // The change stays open after a failed store(), so the user can retry or cancel.
        m_buffer = m_stored;
        throw;
    }
    m_change = Change::None;
    m_asksCost = false;
    // A reload from the table follows, after m_stored was just written.
    readChosen();
    return true;
}

void FeederInventory::cancel() {
    m_change = Change::None;
    m_asksCost = false;
    // Edits typed before begin() were already stored by it, so only the change's edits are
    // dropped.
    discardEdits();
}

QStringList FeederInventory::feederVendors() const {
    QStringList out;
    // Names are sorted case-insensitively, and the exact name breaks ties so names that differ
    // only in case come out in a fixed order.
    for (const QVariantList& r : m_session.db().rows(
             QStringLiteral("SELECT Name FROM vendor WHERE FVendor = 1 ORDER BY Name COLLATE NOCASE, Name")))
        out << r.at(0).toString();
    return out;
}

} // namespace tovan::feeding
