#pragma once

#include <QDateTime>
#include <QString>

namespace tovan::store {
class Database;
}

namespace tovan::scanning {

// The digest of the batch each station last posted (the working table stationbatch). A run writes
// it in its own transaction, so a kept batch file left behind by a stop right after the commit is
// known as posted and never offered again.
class PostedBatches {
public:
    explicit PostedBatches(store::Database& db) : m_db(db) {}

    void record(const QString& station, const QString& digest, const QDateTime& when);
    bool posted(const QString& station, const QString& digest);

private:
    store::Database& m_db;
};

} // namespace tovan::scanning
