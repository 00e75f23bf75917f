#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace tovan::photos {

// One Photos.db row. Listed rows leave `picture` empty (pictures are read one at a time, when
// shown); `hasPicture` tells whether the stored row has one.
struct Photo {
    qint64 rowid = -1; // the stored row; -1 for a photo not stored yet
    QString id;
    QString stamp;
    QByteArray picture;
    QDate dateTaken;
    QString comments;
    bool cardPhoto = false;
    bool cofo = false;
    bool hasPicture = false;

    bool stored() const { return rowid >= 0; }
};

} // namespace tovan::photos
