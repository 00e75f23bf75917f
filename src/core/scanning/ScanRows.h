#pragma once

#include <QList>
#include <QString>

namespace tovan::store {
class Database;
}

namespace tovan::scanning {

// One scan.DB row: a command parsed from a station's lines, waiting to be posted.
struct ScanRow {
    int num = 0;
    QString station;
    QString codeid; // the animal code
    QString act;    // the command as scanned: FEED with its food code, REFU, WGHT, a word, any text
    QString fstate; // LV, PK, FT or empty
    QString refu;   // "Y" or empty
    int qty = 0;
    QString male;   // the male's animal code
    QString mmorph; // the partner's morph code

    bool operator==(const ScanRow&) const = default;
};

// scan.DB rows of one station; the station name is always a bound value, so workstations
// running other stations never touch these rows.
class ScanRows {
public:
    explicit ScanRows(store::Database& db) : m_db(db) {}

    QList<ScanRow> read(const QString& station); // table order
    void append(const QList<ScanRow>& rows);
    int remove(const QString& station);

    static QString csvHeader(); // Num,Station,Codeid,Act,Fstate,Refu,Qty,Male,Mmorph
    static QString csvLine(const ScanRow& row);

private:
    store::Database& m_db;
};

} // namespace tovan::scanning
