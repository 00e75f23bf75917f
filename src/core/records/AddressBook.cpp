/*
 * Wraps one store table, the vendors or the customers as chosen by kind, so their windows move,
 * edit, post and drop one record at a time. Typed values and flags first open an edit through
 * beginEdit(), and save() checks the name before posting.
 */
#include "AddressBook.h"

#include "store/Database.h"
#include "store/StoreError.h"

namespace tovan::records {

AddressBook::AddressBook(store::Database& db, Kind kind)
    : m_kind(kind),
      m_table(db, kind == Kind::Vendors ? QStringLiteral("vendor.db") : QStringLiteral("customer.DB")) {
    // The window opens on the first record.
    m_table.first();
}

QStringList AddressBook::textFields() {
    return {QStringLiteral("Name"),    QStringLiteral("Address1"), QStringLiteral("Address2"),
            QStringLiteral("City"),    QStringLiteral("State"),    QStringLiteral("Zip"),
            QStringLiteral("Zip4"),    QStringLiteral("Contact"),  QStringLiteral("Website"),
            QStringLiteral("Email"),   QStringLiteral("Phone"),    QStringLiteral("Phone2"),
            QStringLiteral("Fax"),     QStringLiteral("Comments"), QStringLiteral("Country")};
}

QStringList AddressBook::vendorFlags() {
    return {QStringLiteral("AVendor"), QStringLiteral("FVendor"), QStringLiteral("CVendor"),
            QStringLiteral("SVendor")};
}

int AddressBook::width(const QString& field) const {
    const int pos = m_table.fieldIndex(field);
    // A field the table lacks has width 0.
    return pos < 0 ? 0 : m_table.layout().fields.at(pos).width;
}

QStringList AddressBook::animalVendorNames(store::Database& db) {
    QStringList out;
    // Names sort without regard to case, and the exact name breaks ties between names that differ
    // only in case.
    for (const QVariantList& r :
         db.rows(QStringLiteral("SELECT Name FROM vendor WHERE AVendor = 1 ORDER BY Name COLLATE NOCASE, Name")))
        out << r.at(0).toString();
    return out;
}

void AddressBook::beginEdit() {
    if (!editing())
        m_table.edit();
}

void AddressBook::setText(const QString& field, const QString& text) {
    beginEdit();
    m_table.setText(field, text);
}

void AddressBook::setFlag(const QString& field, bool on) {
    beginEdit();
    m_table.setValue(field, on);
}

void AddressBook::startNew() {
    // A changed record is posted first; a refusal keeps it on screen.
    if (editing() && m_table.isModified())
        save();
    else if (editing())
        m_table.cancel();
    m_table.insert();
}

void AddressBook::edit() {
    beginEdit();
}

void AddressBook::save() {
    if (!editing())
        return;
    // The store refuses an empty name too, but in its own words.
    if (m_table.asText(QStringLiteral("Name")).trimmed().isEmpty())
        throw store::StoreError(nameRequiredMessage());
    m_table.post();
}

void AddressBook::cancel() {
    m_table.cancel();
    // Read again so the fields show the stored values once the edit is dropped.
    m_table.refresh();
}

void AddressBook::removeCurrent() {
    // Browsing an empty table leaves nothing to drop; a new record is removed even when the table
    // has no stored rows.
    if (!inserting() && m_table.isEmpty())
        return;
    m_table.remove(); // a new record is only dropped
    m_table.refresh();
}

} // namespace tovan::records
