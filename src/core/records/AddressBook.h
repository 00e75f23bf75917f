#pragma once

#include "store/Table.h"

#include <QStringList>

namespace tovan::store {
class Database;
}

namespace tovan::records {

// The vendors (vendor.db) or the customers (customer.DB) as their windows browse and edit them:
// one record at a time, typed text starting an edit, posting refused with the store's reason.
class AddressBook {
public:
    enum class Kind { Vendors, Customers };

    AddressBook(store::Database& db, Kind kind);

    Kind kind() const { return m_kind; }
    // The text fields both tables share, in field order.
    static QStringList textFields();
    // The vendor kinds: animal, feeder, caging, supplies.
    static QStringList vendorFlags();
    // The vendor listing, under the base folder.
    static QString vendorListReport() { return QStringLiteral("Reports/vendorlisting.rpt"); }
    static QString nameRequiredMessage() { return QStringLiteral("Please enter a name before saving."); }
    int width(const QString& field) const;

    // Names of the animal vendors (AVendor true) by name: the source fields' vendor menu.
    static QStringList animalVendorNames(store::Database& db);

    // Moving posts a changed record first (a refusal throws and stays put).
    void first() { m_table.first(); }
    void prior() { m_table.prior(); }
    void next() { m_table.next(); }
    void last() { m_table.last(); }
    bool isEmpty() { return m_table.isEmpty(); }
    bool atFirst() { return m_table.isEmpty() || m_table.recNo() <= 0; }
    bool atLast() { return m_table.isEmpty() || m_table.recNo() >= m_table.recordCount() - 1; }
    int count() { return m_table.recordCount(); }

    QString text(const QString& field) { return m_table.asText(field); }
    bool flag(const QString& field) { return m_table.asBool(field); }
    // Start an edit when browsing; a refused value throws and leaves the record as it was.
    void setText(const QString& field, const QString& text);
    void setFlag(const QString& field, bool on);

    bool editing() const { return m_table.state() != store::Table::State::Browse; }
    bool inserting() const { return m_table.state() == store::Table::State::Insert; }
    void startNew();
    void edit();
    // Posts an edited or new record; nothing when browsing. Throws StoreError when refused,
    // the edit kept so nothing typed is lost.
    void save();
    // Drops the edit and reads the record again.
    void cancel();
    // The current record, at once; nothing when there is none.
    void removeCurrent();

private:
    void beginEdit();

    Kind m_kind;
    store::Table m_table;
};

} // namespace tovan::records
