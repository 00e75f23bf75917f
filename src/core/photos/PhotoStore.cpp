/*
 * Reads and writes the photos table, one animal at a time; most changes address a row by rowid
 * together with Id. store picks a free stamp through freeStamp, keeps the first mark of a stored
 * photo, and writes in a transaction that also checks the animal is still in master; mark and
 * setFirst likewise run in one transaction. An update that touches no row throws NotFound through
 * gone before commit. list returns metadata only; picture fetches one row's bytes separately.
 */
#include "PhotoStore.h"

#include "PhotoStamp.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

namespace tovan::photos {

namespace {

// Empty text and invalid dates are written as SQL NULL rather than as empty values.
QVariant orNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
QVariant orNull(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }

} // namespace

void PhotoStore::gone() {
    throw store::StoreError(store::StoreError::Kind::NotFound,
                            QStringLiteral("The photo is no longer in the database."));
}

QList<Photo> PhotoStore::list(const QString& id) {
    QList<Photo> out;
    // The last column tells whether picture bytes exist without loading them; ordering by Stamp
    // puts the first-marked stamp ahead of plain ones, with rowid breaking ties.
    const auto rows = m_db.rows(
        QStringLiteral("SELECT rowid, Stamp, DateTaken, Comments, Cardphoto, cofo, "
                       "Photo IS NOT NULL AND length(Photo) > 0 "
                       "FROM photos WHERE Id = ? ORDER BY Stamp, rowid"),
        {id});
    out.reserve(rows.size());
    for (const QVariantList& r : rows) {
        Photo p;
        p.rowid = r.at(0).toLongLong();
        p.id = id;
        p.stamp = r.at(1).toString();
        // A NULL or non-ISO date comes back as an invalid QDate.
        p.dateTaken = QDate::fromString(r.at(2).toString(), Qt::ISODate);
        p.comments = r.at(3).toString();
        p.cardPhoto = r.at(4).toBool();
        p.cofo = r.at(5).toBool();
        p.hasPicture = r.at(6).toBool();
        out << p;
    }
    return out;
}

QByteArray PhotoStore::picture(qint64 rowid) {
    return m_db.scalar(QStringLiteral("SELECT Photo FROM photos WHERE rowid = ?"), {rowid}).toByteArray();
}

QString PhotoStore::freeStamp(const QString& id, QDateTime when, qint64 rowid) {
    // Two photos stored within one second would share their key; the later one takes the next second.
    for (;;) {
        const QString stamp = PhotoStamp::of(when);
        // Both the plain and the first-marked form are checked, so a new stamp never equals the
        // first photo's; the photo's own row is excluded, so storing it again may keep its stamp.
        // If 12:00:00 is taken, 12:00:01 is tried next.
        const int taken = m_db.scalar(QStringLiteral("SELECT count(*) FROM photos WHERE Id = ? "
                                                     "AND (Stamp = ? OR Stamp = ?) AND rowid <> ?"),
                                      {id, stamp, PhotoStamp::asFirst(stamp), rowid})
                              .toInt();
        if (!taken)
            return stamp;
        when = when.addSecs(1);
    }
}

void PhotoStore::store(Photo& p, const QDateTime& now) {
    store::Transaction tx(m_db);
    // The existence check and the write share one transaction.
    if (!m_db.scalar(QStringLiteral("SELECT count(*) FROM master WHERE Id = ?"), {p.id}).toInt())
        throw store::StoreError(store::StoreError::Kind::NotFound,
                                QStringLiteral("The animal ") + p.id +
                                    QStringLiteral(" is no longer in the database; the photo was not stored."));
    QString stamp = freeStamp(p.id, now, p.rowid);
    // A new photo never gets the first mark here; a stored one keeps it only if it already had it.
    if (p.stored() && PhotoStamp::isFirst(p.stamp))
        stamp = PhotoStamp::asFirst(stamp);
    // An empty picture is stored as NULL, which list then reports as no picture.
    const QVariant picture = p.picture.isEmpty() ? QVariant() : QVariant(p.picture);
    if (p.stored()) {
        m_db.exec(QStringLiteral("UPDATE photos SET Stamp = ?, Photo = ?, DateTaken = ?, Comments = ? "
                                 "WHERE rowid = ? AND Id = ?"),
                  {stamp, picture, orNull(p.dateTaken), orNull(p.comments), p.rowid, p.id});
        // No changed row means the row is gone or belongs to another animal.
        if (m_db.changes() == 0)
            gone();
    } else {
        m_db.exec(QStringLiteral("INSERT INTO photos (Id, Stamp, Photo, DateTaken, Comments, Cardphoto, cofo) "
                                 "VALUES (?, ?, ?, ?, ?, 0, 0)"),
                  {p.id, stamp, picture, orNull(p.dateTaken), orNull(p.comments)});
    }
    // p is updated only after commit, so a throw leaves the caller's Photo as it was.
    const qint64 rowid = p.stored() ? p.rowid : m_db.lastInsertRowId();
    tx.commit();
    p.rowid = rowid;
    p.stamp = stamp;
    p.hasPicture = !p.picture.isEmpty();
}

void PhotoStore::remove(const QString& id, qint64 rowid) {
    // Deleting a row that no longer exists changes nothing and raises no error.
    m_db.exec(QStringLiteral("DELETE FROM photos WHERE rowid = ? AND Id = ?"), {rowid, id});
}

void PhotoStore::mark(Mark which, const QString& id, qint64 rowid) {
    const QString column = which == Mark::CardPhoto ? QStringLiteral("Cardphoto") : QStringLiteral("cofo");
    store::Transaction tx(m_db);
    // Clears the column on every photo of the animal, then sets it on one, so at most one carries
    // it; column is one of two fixed names, never caller text.
    m_db.exec(QStringLiteral("UPDATE photos SET %1 = 0 WHERE Id = ?").arg(column), {id});
    m_db.exec(QStringLiteral("UPDATE photos SET %1 = 1 WHERE rowid = ? AND Id = ?").arg(column), {rowid, id});
    if (m_db.changes() == 0)
        gone();
    tx.commit();
}

PhotoStore::FirstResult PhotoStore::setFirst(const QString& id, qint64 rowid) {
    const QString order = QStringLiteral("SELECT rowid, Stamp FROM photos WHERE Id = ? ORDER BY Stamp, rowid");
    store::Transaction tx(m_db);
    const auto rows = m_db.rows(order, {id});
    QString current;
    bool found = false;
    // Finds the target's current stamp; an empty result leaves found false and ends in gone, so
    // rows.first() below is never reached on an empty list.
    for (const QVariantList& r : rows)
        if (r.at(0).toLongLong() == rowid) {
            current = r.at(1).toString();
            found = true;
        }
    if (!found)
        gone();
    // Already at the head of the key order, so nothing is written.
    if (rows.first().at(0).toLongLong() == rowid)
        return FirstResult::AlreadyFirst;

    const qint64 firstRow = rows.first().at(0).toLongLong();
    const QString first = rows.first().at(1).toString();
    // The previous holder gets its plain stamp back; if that equals the target's plain stamp the
    // two would collide, so the request is refused before any write.
    if (PhotoStamp::isFirst(first)) {
        const QString demoted = PhotoStamp::plain(first);
        if (demoted == PhotoStamp::plain(current))
            return FirstResult::StampConflict;
        m_db.exec(QStringLiteral("UPDATE photos SET Stamp = ? WHERE rowid = ?"), {demoted, firstRow});
    }
    m_db.exec(QStringLiteral("UPDATE photos SET Stamp = ? WHERE rowid = ?"), {PhotoStamp::asFirst(current), rowid});
    // Stamps from elsewhere (empty ones, say) can still sort before the mark: then nothing changes.
    if (m_db.rows(order, {id}).first().at(0).toLongLong() != rowid)
        return FirstResult::StampConflict;
    // Committed only when the target really sorts first; on either conflict return the transaction
    // is left uncommitted.
    tx.commit();
    return FirstResult::Set;
}

} // namespace tovan::photos
