#pragma once

#include "Photo.h"

#include <QDateTime>
#include <QList>

namespace tovan::store {
class Database;
}

namespace tovan::photos {

// The queries and storing rules of Photos.db. Rows are addressed by their row id together with the
// animal's ID, so two photos that happen to share a stamp are never confused. Every method that
// changes several rows runs in one transaction; failures throw store::StoreError.
class PhotoStore {
public:
    enum class Mark { CardPhoto, Cofo };
    enum class FirstResult { AlreadyFirst, Set, StampConflict };

    explicit PhotoStore(store::Database& db) : m_db(db) {}

    // The animal's photos in key order (Id, Stamp), pictures left out.
    QList<Photo> list(const QString& id);
    QByteArray picture(qint64 rowid);

    // Stores a new or changed photo (picture, date, comments) with the stamp of `now`: the next
    // second no other photo of the animal has, keeping the first photo's mark. Sets p.stamp and,
    // for a new photo, p.rowid. Refused when the animal is no longer in Master.db.
    void store(Photo& p, const QDateTime& now);
    void remove(const QString& id, qint64 rowid);
    // The only photo of the animal with the mark.
    void mark(Mark which, const QString& id, qint64 rowid);
    // Makes the photo the animal's first: it takes the first mark, the photo that had it gets its
    // plain stamp back.
    FirstResult setFirst(const QString& id, qint64 rowid);

private:
    QString freeStamp(const QString& id, QDateTime when, qint64 rowid);
    [[noreturn]] static void gone();

    store::Database& m_db;
};

} // namespace tovan::photos
