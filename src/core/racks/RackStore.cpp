/*
 * Reads and writes the rack and tubs tables. It creates a rack with one numbered tub row per
 * position, looks up racks and tubs, toggles tub flags, resets per-tub working data, and empties
 * or deletes a rack after the keeper confirms. Tub rows come through one column list and are
 * converted by tubFrom, so every tub query must select TubColumns in that order. Lookups that
 * could match duplicate rows take the lowest rowid.
 */
#include "RackStore.h"

#include "app/Prompter.h"
#include "ids/ScanCodes.h"
#include "store/Database.h"
#include "store/Transaction.h"

namespace tovan::racks {

namespace {

// tubFrom reads these columns by position, so their order here must match its indexes 0 to 6.
const QString TubColumns = QStringLiteral("Rackid, Tubid, Animalid, Flagged, Foodtype, Foodstate, Foodqty");

Tub tubFrom(const QVariantList& r) {
    Tub t;
    t.rackId = r.at(0).toString();
    t.number = r.at(1).toInt();
    t.animalId = r.at(2).toString();
    // A NULL Flagged or Foodqty leaves the Tub's default value in place.
    if (!r.at(3).isNull())
        t.flagged = r.at(3).toBool();
    t.foodType = r.at(4).toString();
    t.foodState = r.at(5).toString();
    if (!r.at(6).isNull())
        t.foodQty = r.at(6).toInt();
    return t;
}

} // namespace

QString RackStore::tooLargeMessage() {
    return QStringLiteral("Rack is too Large.");
}
QString RackStore::emptyIdMessage() {
    return QStringLiteral("Please enter a Rack ID.");
}
QString RackStore::usedIdMessage(const QString& rackId) {
    return QStringLiteral("There is already a rack with the ID %1.  Please choose another Rack ID.").arg(rackId);
}
QString RackStore::noSizeMessage() {
    return QStringLiteral("A rack needs at least one column and one row.");
}
QString RackStore::clearQuestion(const QString& rackId) {
    return QStringLiteral("Are you sure you want to clear the rack ") + rackId + QStringLiteral(" of the tub info?");
}
QString RackStore::deleteQuestion(const QString& rackId) {
    return QStringLiteral("Are you sure you want to delete the rack ") + rackId +
           QStringLiteral(" and all of the tub info?");
}
QString RackStore::noRackMessage(const QString& rackId) {
    return QStringLiteral("There is no rack with the ID %1.").arg(rackId);
}

RackStore::Created RackStore::create(const QString& rackId, int columns, int rows) {
    Created out;
    // An ID of only whitespace is refused, but a valid ID is stored as given, untrimmed.
    if (rackId.trimmed().isEmpty()) {
        out.refusal = emptyIdMessage();
        return out;
    }
    if (columns < 1 || rows < 1) {
        out.refusal = noSizeMessage();
        return out;
    }
    // The product is computed in 64 bits, so two large size values cannot wrap around to a small
    // number before the compare.
    if (qint64(columns) * rows > MaxTubs) {
        out.refusal = tooLargeMessage();
        return out;
    }
    store::Transaction tx(m_db);
    // Returning here leaves the transaction uncommitted, so nothing is written for a used ID.
    if (!m_db.scalar(QStringLiteral("SELECT 1 FROM rack WHERE Rackid = ? LIMIT 1"), {rackId}).isNull()) {
        out.refusal = usedIdMessage(rackId);
        return out;
    }
    Rack r;
    r.id = rackId;
    r.columns = columns;
    r.rows = rows;
    // The scan code is drawn inside the transaction, together with the insert that stores it.
    r.code = ids::ScanCodes(m_db).newRackCode();
    m_db.exec(QStringLiteral("INSERT INTO rack (Rackid, C, R, code) VALUES (?, ?, ?, ?)"),
              {r.id, r.columns, r.rows, r.code});
    // Tubs left over from an earlier rack of this ID would be counted twice.
    m_db.exec(QStringLiteral("DELETE FROM tubs WHERE Rackid = ?"), {rackId});
    // Tubs are numbered 1 to columns*rows, the range RackSheet and placeScans expect.
    for (int n = 1; n <= r.tubCount(); ++n)
        m_db.exec(QStringLiteral("INSERT INTO tubs (Rackid, Tubid) VALUES (?, ?)"), {rackId, n});
    tx.commit();
    out.created = true;
    out.rack = r;
    return out;
}

QStringList RackStore::ids() {
    QStringList out;
    // The IDs come back in insertion order; sortedIds sorts a copy case-insensitively.
    for (const QVariantList& r : m_db.rows(QStringLiteral("SELECT Rackid FROM rack ORDER BY rowid")))
        out << r.at(0).toString();
    return out;
}

QStringList RackStore::sortedIds() {
    QStringList out = ids();
    out.sort(Qt::CaseInsensitive);
    return out;
}

std::optional<Rack> RackStore::rack(const QString& rackId) {
    const QList<QVariantList> rows =
        m_db.rows(QStringLiteral("SELECT Rackid, C, R, lastspot, spotdue, lastwater, waterdue, lastsub, subdue, "
                                 "code FROM rack WHERE Rackid = ? ORDER BY rowid LIMIT 1"),
                  {rackId});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList& v = rows.first();
    Rack r;
    r.id = v.at(0).toString();
    r.columns = v.at(1).toInt();
    r.rows = v.at(2).toInt();
    r.lastSpot = v.at(3).toString();
    // A NULL interval reads as 0, which dueNote treats as no schedule.
    r.spotDue = v.at(4).toInt();
    r.lastWater = v.at(5).toString();
    r.waterDue = v.at(6).toInt();
    r.lastSub = v.at(7).toString();
    r.subDue = v.at(8).toInt();
    r.code = v.at(9).toString();
    return r;
}

QList<Tub> RackStore::tubs(const QString& rackId) {
    QList<Tub> out;
    for (const QVariantList& r :
         m_db.rows(QStringLiteral("SELECT %1 FROM tubs WHERE Rackid = ? ORDER BY Tubid").arg(TubColumns), {rackId}))
        out << tubFrom(r);
    return out;
}

std::optional<Tub> RackStore::tub(const QString& rackId, int number) {
    const QList<QVariantList> rows = m_db.rows(
        QStringLiteral("SELECT %1 FROM tubs WHERE Rackid = ? AND Tubid = ? ORDER BY rowid LIMIT 1").arg(TubColumns),
        {rackId, number});
    if (rows.isEmpty())
        return std::nullopt;
    return tubFrom(rows.first());
}

std::optional<Tub> RackStore::tubOf(const QString& animalId) {
    if (animalId.isEmpty())
        return std::nullopt;
    const QList<QVariantList> rows = m_db.rows(
        QStringLiteral("SELECT %1 FROM tubs WHERE Animalid = ? ORDER BY rowid LIMIT 1").arg(TubColumns), {animalId});
    if (rows.isEmpty())
        return std::nullopt;
    return tubFrom(rows.first());
}

QStringList RackStore::animalIds(const QString& rackId) {
    QStringList out;
    for (const QVariantList& r : m_db.rows(
             QStringLiteral("SELECT Animalid FROM tubs WHERE Rackid = ? AND Animalid <> '' ORDER BY Tubid"), {rackId}))
        out << r.at(0).toString();
    return out;
}

bool RackStore::toggleMark(const QString& rackId, int number) {
    // A NULL Flagged also becomes 1 through the ELSE branch.
    m_db.exec(QStringLiteral("UPDATE tubs SET Flagged = CASE WHEN Flagged = 1 THEN 0 ELSE 1 END "
                             "WHERE rowid = (SELECT rowid FROM tubs WHERE Rackid = ? AND Tubid = ? ORDER BY rowid LIMIT 1)"),
              {rackId, number});
    return m_db.changes() > 0;
}

int RackStore::selectAll(const QString& rackId) {
    // Only occupied tubs are flagged. The return value counts the rows updated, including ones
    // already flagged.
    m_db.exec(QStringLiteral("UPDATE tubs SET Flagged = 1 WHERE Rackid = ? AND Animalid <> ''"), {rackId});
    return m_db.changes();
}

void RackStore::resetWorkingData() {
    // This applies across every rack. The WHERE clause touches only rows that differ from the
    // reset state; IS NOT also treats a NULL Flagged or Foodqty as differing.
    m_db.exec(QStringLiteral("UPDATE tubs SET Flagged = 0, Foodtype = NULL, Foodstate = NULL, Foodqty = 0 "
                             "WHERE Flagged IS NOT 0 OR Foodtype IS NOT NULL OR Foodstate IS NOT NULL "
                             "OR Foodqty IS NOT 0"));
}

void RackStore::emptyRack(const QString& rackId) {
    m_db.exec(QStringLiteral("UPDATE tubs SET Animalid = NULL WHERE Rackid = ?"), {rackId});
    // Master records naming this rack lose their place even when no tub of the rack holds them.
    m_db.exec(QStringLiteral("UPDATE master SET tubid = NULL, rackid = NULL WHERE rackid = ?"), {rackId});
}

bool RackStore::clear(const QString& rackId, app::Prompter& prompter) {
    if (!rack(rackId)) {
        prompter.message(noRackMessage(rackId));
        return false;
    }
    // Nothing changes unless okAbort returns true.
    if (!prompter.okAbort(clearQuestion(rackId), app::Prompter::Default::No))
        return false;
    store::Transaction tx(m_db);
    emptyRack(rackId);
    tx.commit();
    return true;
}

bool RackStore::remove(const QString& rackId, app::Prompter& prompter) {
    if (!rack(rackId)) {
        prompter.message(noRackMessage(rackId));
        return false;
    }
    if (!prompter.okAbort(deleteQuestion(rackId), app::Prompter::Default::No))
        return false;
    store::Transaction tx(m_db);
    // emptyRack runs first so master records lose their place before the tub and rack rows are
    // deleted.
    emptyRack(rackId);
    m_db.exec(QStringLiteral("DELETE FROM tubs WHERE Rackid = ?"), {rackId});
    m_db.exec(QStringLiteral("DELETE FROM rack WHERE Rackid = ?"), {rackId});
    tx.commit();
    return true;
}

} // namespace tovan::racks
