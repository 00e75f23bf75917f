/*
 * Prices a feeding from its food item's stock, and takes that stock down when the feeding is
 * stored, both on the first fooditems row of the item name. quote reads Onhand and Value and gives
 * a shortage text when stock is short; otherwise the cost is Value / Onhand × quantity, rounded to
 * cents. draw subtracts the quantity and that cost from the same row, and the static helpers keep
 * money figures to cents.
 */
#include "FeedingCost.h"

#include "app/HhIni.h"
#include "store/Database.h"
#include "store/Transaction.h"

#include <cmath>

namespace tovan::feeding {

bool FeedingCost::trackingOn(const app::HhIni& hh) {
    // Tracking is on only for the text "true" in any case, with blanks around it allowed; an empty
    // field or any other text means off.
    return hh.feederTracking().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString FeedingCost::shortageMessage(qint64 onhand, qint64 quantity) {
    return QStringLiteral("You do not have enough inventory to preform this action. Items on hand is ") +
           QString::number(onhand) + QStringLiteral(" and feed qty is ") + QString::number(quantity);
}

double FeedingCost::roundMoney(double value) {
    const double scaled = value * 100.0;
    // A nudge of a few units in the last place takes 333.49999999999994 (3.335) to the half it means.
    const double nudge = std::abs(scaled) * 1e-12 + 1e-9;
    const double rounded = std::round(scaled + (scaled >= 0 ? nudge : -nudge)) / 100.0;
    // -0.0 compares equal to 0.0, so a tiny negative such as -0.001, which rounds to -0.0, comes
    // back as plain zero.
    return rounded == 0.0 ? 0.0 : rounded; // never "-0.00"
}

QString FeedingCost::formatMoney(double value) {
    return QString::number(roundMoney(value), 'f', 2);
}

FeedingCost::Quote FeedingCost::quote(const QString& itemName, qint64 quantity, bool tracking,
                                      bool editMode) {
    Quote q;
    if (!tracking || editMode)
        return q;
    const QList<QVariantList> rows = m_db.rows(
        QStringLiteral("SELECT Onhand, Value FROM fooditems WHERE Itemname = ? ORDER BY rowid LIMIT 1"),
        {itemName});
    if (rows.isEmpty())
        return q;
    // Empty fields read as 0, as the inventory window shows them.
    const qint64 onhand = rows.first().at(0).toLongLong();
    const double value = rows.first().at(1).toDouble();
    // This is checked before the zero test, so an item with 0 on hand that is fed 1 still gets the
    // shortage message.
    if (onhand < quantity) {
        q.shortage = shortageMessage(onhand, quantity);
        return q;
    }
    if (onhand == 0 || value == 0.0)
        return q;
    // Example: Value 12.00, Onhand 4 and quantity 3 give 12 / 4 × 3 = 9, so costText is "9.00".
    q.cost = roundMoney(value / double(onhand) * double(quantity));
    q.costText = formatMoney(*q.cost);
    return q;
}

bool FeedingCost::draw(const QString& itemName, qint64 quantity, double cost) {
    store::Transaction tx(m_db);
    const QList<QVariantList> rows =
        m_db.rows(QStringLiteral(
                      "SELECT rowid, Onhand, Value FROM fooditems WHERE Itemname = ? ORDER BY rowid LIMIT 1"),
                  {itemName});
    if (rows.isEmpty())
        return false;
    const QVariantList& r = rows.first();
    // Value is money: kept to cents, so repeated draws do not leave 19.999999999999996 behind.
    m_db.exec(QStringLiteral("UPDATE fooditems SET Onhand = ?, Value = ? WHERE rowid = ?"),
              {r.at(1).toLongLong() - quantity, roundMoney(r.at(2).toDouble() - cost), r.at(0)});
    tx.commit();
    return true;
}

} // namespace tovan::feeding
