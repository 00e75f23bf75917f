/*
 * Times two rack workloads against hand-written SQLite on the same connection: reading a full rack
 * with its tubs and cell text, and posting a feeding for every tub of that rack. ensureRacks
 * builds the bench racks once and fills them with unplaced animals, and fullRack picks the first
 * rack whose 50 tubs are all occupied. putBack undoes each posting, so every run starts from the
 * same stock, tubs and activity. The feeding runs alternate our post and the plain SQL post, with
 * putBack after each, and the medians of nine single timings are reported.
 */
#include "RackBench.h"

#include "BenchPrompter.h"
#include "BenchReport.h"
#include "BenchTimer.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "racks/RackFeedings.h"
#include "racks/RackStore.h"
#include "racks/TubCell.h"
#include "store/Database.h"
#include "store/Transaction.h"

#include <QDate>
#include <algorithm>
#include <vector>
#include <sqlite3.h>

using namespace tovan;

namespace {

// Item that the feedings draw from: benchRacks inserts it with 1,000,000 on hand worth 500,000
// when absent, and putBack resets it to those figures.
const QString Food = QStringLiteral("BENCH-RACK-FOOD");
const QDate PostDate(2000, 1, 1);
// 500 racks of 10 by 5, so each rack has Columns * Rows = 50 tubs, numbered 1 to 50.
constexpr int Racks = 500;
constexpr int Columns = 10;
constexpr int Rows = 5;

// Zero-padded to three digits, so names sort in creation order: rackName(7) is BENCH-RACK-007, and
// ORDER BY Rackid in fullRack returns the lowest-numbered rack.
QString rackName(int i) {
    return QStringLiteral("BENCH-RACK-%1").arg(i, 3, 10, QLatin1Char('0'));
}

// 500 racks of 50 tubs, the animals placed in them in ID order until either runs out.
void ensureRacks(store::Database& db) {
    // Skips all setup once all 500 bench racks exist; a partial set falls through, and only the
    // missing racks are created below.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM rack WHERE Rackid LIKE 'BENCH-RACK-%'")).toInt() == Racks)
        return;
    racks::RackStore store(db);
    store::Transaction tx(db);
    for (int i = 0; i < Racks; ++i)
        if (!store.rack(rackName(i)))
            store.create(rackName(i), Columns, Rows);
    // Animals with no rack and no tub row yet, so a rerun after a partial fill never places an
    // animal twice.
    const QList<QVariantList> free = db.rows(
        QStringLiteral("SELECT Id FROM master WHERE ifnull(rackid, '') = '' AND NOT EXISTS "
                       "(SELECT 1 FROM tubs WHERE Animalid = master.Id) ORDER BY Id"));
    qsizetype next = 0;
    for (int i = 0; i < Racks && next < free.size(); ++i)
        for (int n = 1; n <= Columns * Rows && next < free.size(); ++n) {
            // Occupied tubs keep their animal; only empty ones take the next free ID.
            if (store.tub(rackName(i), n)->occupied())
                continue;
            const QString id = free.at(next++).at(0).toString();
            // Both sides of the placement are written: the tub row names the animal, and the
            // master row names the rack and tub.
            db.exec(QStringLiteral("UPDATE tubs SET Animalid = ? WHERE Rackid = ? AND Tubid = ?"), {id, rackName(i), n});
            db.exec(QStringLiteral("UPDATE master SET rackid = ?, tubid = ? WHERE Id = ?"), {rackName(i), n, id});
        }
    tx.commit();
}

// The first rack whose every tub holds an animal.
QString fullRack(store::Database& db) {
    // QString::arg fills both %1 with 50. count(Animalid) counts non-null IDs and sum(Animalid <>
    // '') counts non-empty ones, so a rack with a single NULL or empty tub fails the HAVING. The
    // result is an empty string when no rack qualifies.
    return db.scalar(QStringLiteral("SELECT Rackid FROM tubs WHERE Rackid LIKE 'BENCH-RACK-%' GROUP BY Rackid "
                                    "HAVING count(Animalid) = %1 AND sum(Animalid <> '') = %1 ORDER BY Rackid LIMIT 1")
                         .arg(Columns * Rows))
        .toString();
}

// Undoes one posting. It removes the Feed records of the rack's animals whose Stamp starts with
// 20000101, which covers the plain side's 20000101plain-N stamps. It then restores the stock
// figures and clears each tub's flag and food, so the next run's selectAll and setFood start from
// blank tubs.
void putBack(store::Database& db, const QString& rackId) {
    store::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM activity WHERE Stamp LIKE '20000101%' AND Activity = 'Feed' AND Id IN "
                           "(SELECT Animalid FROM tubs WHERE Rackid = ?)"),
            {rackId});
    db.exec(QStringLiteral("UPDATE fooditems SET Onhand = 1000000, Value = 500000 WHERE Itemname = ?"), {Food});
    db.exec(QStringLiteral("UPDATE tubs SET Flagged = 0, Foodtype = NULL, Foodstate = NULL, Foodqty = 0 WHERE Rackid = ?"),
            {rackId});
    tx.commit();
}

} // namespace

void benchRacks(QTextStream& out, app::Session& session) {
    store::Database& db = session.db();
    ensureRacks(db);
    if (db.scalar(QStringLiteral("SELECT 1 FROM fooditems WHERE Itemname = ?"), {Food}).isNull())
        db.exec(QStringLiteral("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES (?, 1000000, 500000)"), {Food});
    const QString rackId = fullRack(db);
    if (rackId.isEmpty()) {
        out << "racks: no full rack (too few animals)" << Qt::endl;
        return;
    }
    // UTF-8 copy made once, outside the timed loops, so the plain side does not pay for the
    // conversion on each pass.
    const QByteArray rackUtf8 = rackId.toUtf8();
    sqlite3* h = db.handle();

    // Drawing: the rack, its tubs and every cell's text.
    racks::RackStore store(db);
    // Summed by both drawing loops and read at the end, so the reads have an observable result.
    qsizetype chars = 0;
    const double drawOurs = medianMs(31, [&] {
        const racks::Rack r = *store.rack(rackId);
        for (const racks::Tub& t : store.tubs(rackId))
            chars += racks::TubCell::text(t).size();
        chars += r.columns;
    });
    // Prepared once outside medianMs, so only reset, bind, step and the column reads are timed.
    sqlite3_stmt* rackSt = nullptr;
    sqlite3_stmt* tubSt = nullptr;
    sqlite3_prepare_v2(h, "SELECT Rackid, C, R FROM rack WHERE Rackid = ? LIMIT 1", -1, &rackSt, nullptr);
    sqlite3_prepare_v2(h, "SELECT Tubid, Animalid, Flagged, Foodtype, Foodstate, Foodqty FROM tubs WHERE Rackid = ? "
                          "ORDER BY Tubid", -1, &tubSt, nullptr);
    const double drawPlain = medianMs(31, [&] {
        for (sqlite3_stmt* st : {rackSt, tubSt}) {
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, rackUtf8.constData(), int(rackUtf8.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    chars += sqlite3_column_bytes(st, c);
        }
    });
    sqlite3_finalize(rackSt);
    sqlite3_finalize(tubSt);
    report(out, QStringLiteral("draw a 50-tub rack (500 racks)"), drawOurs, drawPlain);

    // Posting a feeding of the whole rack with stock, after Select All and a food for every tub;
    // tracking is switched on for the run and back as it was after.
    const QString tracking = session.hhIni().feederTracking();
    // The value saved in tracking is written back under the same key after the nine runs.
    session.changeHhIni({{3, QStringLiteral("true")}});
    BenchPrompter quiet;
    racks::RackFeedings feedings(session);
    std::vector<double> ours, plain;
    // Nine runs, each timed once per side; after sorting, element 4 of each vector is the median
    // reported below.
    for (int run = 0; run < 9; ++run) {
        // Selection and food for all 50 tubs are set outside the timing, because putBack cleared
        // them after the previous run.
        store.selectAll(rackId);
        for (int n = 1; n <= Columns * Rows; ++n)
            feedings.setFood(rackId, n, Food, QStringLiteral("FT"), 2);
        ours.push_back(medianMs(1, [&] { feedings.post(rackId, PostDate, quiet); }));
        putBack(db, rackId);

        plain.push_back(medianMs(1, [&] {
            sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_stmt *tubs = nullptr, *stock = nullptr, *draw = nullptr, *insert = nullptr;
            sqlite3_prepare_v2(h, "SELECT Animalid FROM tubs WHERE Rackid = ? ORDER BY Tubid", -1, &tubs, nullptr);
            sqlite3_prepare_v2(h, "SELECT Onhand, Value FROM fooditems WHERE Itemname = ? LIMIT 1", -1, &stock, nullptr);
            sqlite3_prepare_v2(h, "UPDATE fooditems SET Onhand = Onhand - 2, Value = Value - ? WHERE Itemname = ?", -1,
                               &draw, nullptr);
            sqlite3_prepare_v2(h, "INSERT INTO activity (Id, Date, Activity, FoodType, FoodState, FoodQty, Stamp, "
                                  "Month, Year, TotalAssociatedCost) VALUES (?, '2000-01-01', 'Feed', ?, 'FT', 2, ?, "
                                  "'01', '2000', ?)", -1, &insert, nullptr);
            const QByteArray food = Food.toUtf8();
            sqlite3_bind_text(tubs, 1, rackUtf8.constData(), int(rackUtf8.size()), SQLITE_TRANSIENT);
            int i = 0;
            while (sqlite3_step(tubs) == SQLITE_ROW) {
                sqlite3_reset(stock);
                sqlite3_bind_text(stock, 1, food.constData(), int(food.size()), SQLITE_TRANSIENT);
                sqlite3_step(stock);
                // Cost per tub is value per unit times 2 units: 500,000 / 1,000,000 * 2 = 1.0 for
                // the first tub. After that draw, 499,999 / 999,998 * 2 is 1.0 again, so every
                // record costs 1.0.
                const double cost = sqlite3_column_double(stock, 1) / sqlite3_column_double(stock, 0) * 2;
                sqlite3_reset(draw);
                sqlite3_bind_double(draw, 1, cost);
                sqlite3_bind_text(draw, 2, food.constData(), int(food.size()), SQLITE_TRANSIENT);
                sqlite3_step(draw);
                // The stamps run from 20000101plain-0 to 20000101plain-49, distinct per row, and
                // all match the LIKE '20000101%' in putBack.
                const QByteArray stamp = QByteArrayLiteral("20000101plain-") + QByteArray::number(i++);
                sqlite3_reset(insert);
                // The animal ID is bound straight from the tubs cursor's current row, which stays
                // valid until that cursor steps again.
                sqlite3_bind_value(insert, 1, sqlite3_column_value(tubs, 0));
                sqlite3_bind_text(insert, 2, food.constData(), int(food.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 3, stamp.constData(), int(stamp.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(insert, 4, cost);
                sqlite3_step(insert);
            }
            for (sqlite3_stmt* st : {tubs, stock, draw, insert})
                sqlite3_finalize(st);
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        }));
        putBack(db, rackId);
    }
    session.changeHhIni({{3, tracking}});
    std::sort(ours.begin(), ours.end());
    std::sort(plain.begin(), plain.end());
    report(out, QStringLiteral("post a feeding of a full 50-tub rack"), ours[ours.size() / 2], plain[plain.size() / 2]);
    // A sum of sizes is never negative, so this only gives chars a use and prints nothing.
    if (chars < 0)
        out << chars;
}
