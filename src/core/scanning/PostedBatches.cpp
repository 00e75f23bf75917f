/*
 * Keeps, per station, the digest of the last batch it posted and answers whether a given digest is
 * that one.
 */
#include "PostedBatches.h"

#include "store/Database.h"

namespace tovan::scanning {

void PostedBatches::record(const QString& station, const QString& digest, const QDateTime& when) {
    // The upsert on Station leaves one row per station, so recording a new batch forgets the
    // earlier digest.
    m_db.exec(
        QStringLiteral("INSERT INTO stationbatch (Station, Digest, Posted) VALUES (?, ?, ?) ON CONFLICT (Station) "
                       "DO UPDATE SET Digest = excluded.Digest, Posted = excluded.Posted"),
        {station, digest, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

bool PostedBatches::posted(const QString& station, const QString& digest) {
    // An empty digest never counts as posted.
    if (digest.isEmpty())
        return false;
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM stationbatch WHERE Station = ? AND Digest = ?"),
                        {station, digest})
                .isNull();
}

} // namespace tovan::scanning
