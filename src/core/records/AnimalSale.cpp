/*
 * Gives the customers window's sale controls the current animal's sale fields and writes a sale
 * into it. Every field passes through AnimalRecord, so the edit state and the Save derivations are
 * the main window's. begin() opens edit before the controls write; complete() writes price, date
 * and customer, then saves.
 */
#include "AnimalSale.h"

#include "AnimalRecord.h"
#include "app/Prompter.h"
#include "store/StoreError.h"

namespace tovan::records {

QString AnimalSale::caption() {
    return QStringLiteral("Animal ") + m_record.id() + QLatin1Char(' ') + m_record.text(QStringLiteral("Name")) +
           QLatin1Char(' ') + m_record.text(QStringLiteral("CommonName"));
}

QString AnimalSale::price() { return m_record.text(QStringLiteral("SoldPrice")); }

QString AnimalSale::dateText() { return m_record.text(QStringLiteral("DateOut")); }

void AnimalSale::begin() {
    // Skipped for an empty collection, and when the second half is already in edit, so an edit in
    // progress is left as it is.
    if (!m_record.isEmpty() && !m_record.secondHalfEditing())
        m_record.edit();
}

bool AnimalSale::complete(const QString& price, const QString& dateText, const QString& customer,
                          app::Prompter& prompter) {
    if (m_record.isEmpty()) {
        prompter.warning(QStringLiteral("There is no animal to sell."));
        return false;
    }
    // A refused value throws StoreError; values written before it stay in the record and Save is
    // not run.
    try {
        m_record.setText(QStringLiteral("SoldPrice"), price.trimmed());
        m_record.setText(QStringLiteral("DateOut"), dateText.trimmed());
        m_record.setText(QStringLiteral("soldto"), customer);
    } catch (const store::StoreError& e) {
        prompter.warning(store::errorText(e));
        return false;
    }
    // SavedAskRack counts as a completed sale here; only Failed returns false.
    return m_record.save() != AnimalRecord::SaveResult::Failed;
}

} // namespace tovan::records
