/*
 * Times one scanner batch of 1,000 text lines, parsed and posted by StationRun, against plain SQL
 * inserting the same rows. batch builds the lines from existing codes, and save records the
 * species and rack fields that putBack restores. Each of five runs posts through StationRun,
 * copies the activity and clutch rows it wrote, and calls putBack. It then replays those rows and
 * the stock draws with prepared statements and calls putBack again. Phase timings come from the
 * progress callback, and the medians of each side and each phase are printed.
 */
#include "ScanBench.h"

#include "BenchPrompter.h"
#include "BenchReport.h"
#include "app/Session.h"
#include "ids/ScanCodes.h"
#include "scanning/StationRun.h"
#include "scanning/StationSession.h"
#include "store/Database.h"
#include "store/Transaction.h"

#include <QElapsedTimer>
#include <algorithm>
#include <map>
#include <sqlite3.h>
#include <vector>

using namespace tovan;

namespace {

const QString Food = QStringLiteral("BENCH-SCAN-FOOD");
const QString Station = QStringLiteral("Station20");
const QDate PostDate(2000, 1, 2);
constexpr int Lines = 1000;

// Fields that putBack restores: each species' NextClutchNo keyed by rowid, and each bench rack's
// lastwater and lastspot.
struct Saved {
    QList<QVariantList> species; // rowid, NextClutchNo
    QList<QVariantList> racks;   // Rackid, lastwater, lastspot
};

// Up to n scan codes of exactly nine characters for animals of that sex, in code order; fewer come
// back when the collection holds fewer.
QStringList codes(store::Database& db, const QString& sex, int n) {
    QStringList out;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT c.Code FROM mastercodes c JOIN master m ON m.Id = c.Id "
                                                        "WHERE m.Sex = ? AND length(c.Code) = 9 ORDER BY c.Code LIMIT ?"),
                                         {sex, n}))
        out << r.at(0).toString();
    return out;
}

// Feedings (some twice, some with a state), a refusal batch over fed animals, pairings with the
// male on the next line, clutches with counts, weights, and rack lines over full 50-tub racks.
QStringList batch(store::Database& db, const QString& foodCode) {
    // batch needs at least 600 female codes and one male code, because female indices run up to
    // 599 and every male index is taken modulo the count.
    const QStringList females = codes(db, QStringLiteral("F"), 900);
    const QStringList males = codes(db, QStringLiteral("M"), 100);
    const QList<QVariantList> racks = db.rows(
        QStringLiteral("SELECT r.code FROM rack r WHERE r.Rackid LIKE 'BENCH-RACK-%' AND r.code IS NOT NULL AND "
                       "(SELECT count(*) FROM tubs t WHERE t.Rackid = r.Rackid AND t.Animalid <> '') = 50 "
                       "ORDER BY r.Rackid LIMIT 10"));
    QStringList lines;
    const QString feed = QStringLiteral("FEED") + foodCode + QStringLiteral("^");
    // Feed lines: i = 0 gives code + FEED..^FEED..^STATEPK^, being divisible by 3 and 4, while i =
    // 1 gives a single FEED. Of the 450 lines, 150 feed twice and 113 carry STATEPK.
    for (int i = 0; i < 450; ++i)
        lines << females.at(i) + feed + (i % 3 == 0 ? feed : QString()) + (i % 4 == 0 ? QStringLiteral("STATEPK^") : QString());
    // REFU starts the refusal batch; the 100 codes after it are females 1, 5, ... 397, all of them
    // fed above.
    lines << QStringLiteral("REFU");
    for (int i = 0; i < 100; ++i)
        lines << females.at(i * 4 + 1);
    for (int i = 0; i < 100; ++i)
        lines << females.at(450 + i) + QStringLiteral("PAIR^") << males.at(i % males.size());
    for (int i = 0; i < 50; ++i) {
        // Clutch counts cycle from 4 to 12, and only even i add a male line, giving 75 lines.
        lines << females.at(550 + i) + QStringLiteral("KLCH^") + QString::number(4 + i % 9);
        if (i % 2 == 0)
            lines << males.at(i % males.size());
    }
    for (const QVariantList& r : racks)
        lines << QStringLiteral("RACK") + r.at(0).toString() + (lines.size() % 2 ? QStringLiteral("WATR^SPOT^") : QStringLiteral("WATR^"));
    // Weights fill the rest up to 1,000. There are 826 lines plus 0 to 10 rack lines before them,
    // so 164 to 174 weight lines follow, with values from 900 up.
    for (int i = 600; lines.size() < Lines; ++i)
        lines << females.at(i % females.size()) + QStringLiteral("WGHT^") + QString::number(300 + i);
    return lines;
}

Saved save(store::Database& db) {
    return {db.rows(QStringLiteral("SELECT rowid, NextClutchNo FROM species")),
            db.rows(QStringLiteral("SELECT Rackid, lastwater, lastspot FROM rack WHERE Rackid LIKE 'BENCH-RACK-%'"))};
}

void putBack(store::Database& db, const Saved& saved) {
    store::Transaction tx(db);
    // Removes every activity and clutch row dated 2000-01-02, whichever side wrote it, along with
    // any other record on that date.
    db.exec(QStringLiteral("DELETE FROM activity WHERE Date = '2000-01-02'"));
    db.exec(QStringLiteral("DELETE FROM clutch WHERE Date = '2000-01-02'"));
    db.exec(QStringLiteral("UPDATE fooditems SET Onhand = 1000000, Value = 500000 WHERE Itemname = ?"), {Food});
    // Restores the saved values row by row, so each run starts from the same NextClutchNo values.
    for (const QVariantList& s : saved.species)
        db.exec(QStringLiteral("UPDATE species SET NextClutchNo = ? WHERE rowid = ?"), {s.at(1), s.at(0)});
    for (const QVariantList& r : saved.racks)
        db.exec(QStringLiteral("UPDATE rack SET lastwater = ?, lastspot = ? WHERE Rackid = ?"), {r.at(1), r.at(2), r.at(0)});
    tx.commit();
}

// Every column of the rows a run wrote, to insert them again with plain SQL.
std::vector<std::vector<QVariant>> rowsOf(store::Database& db, const QString& table) {
    std::vector<std::vector<QVariant>> out;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT * FROM %1 WHERE Date = '2000-01-02'").arg(table)))
        out.emplace_back(r.begin(), r.end());
    return out;
}

// Only null, 64-bit integer and double keep their type; any other value is bound as UTF-8 text.
void bindValue(sqlite3_stmt* st, int i, const QVariant& v) {
    if (v.isNull())
        sqlite3_bind_null(st, i);
    else if (v.typeId() == QMetaType::LongLong)
        sqlite3_bind_int64(st, i, v.toLongLong());
    else if (v.typeId() == QMetaType::Double)
        sqlite3_bind_double(st, i, v.toDouble());
    else {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

void plainInsert(sqlite3* h, const char* table, const std::vector<std::vector<QVariant>>& rows) {
    if (rows.empty())
        return;
    // One ? per column of the first row, so three columns give INSERT INTO t VALUES (?, ?, ?). The
    // values arrive in SELECT * order, which is the table's own column order.
    QByteArray sql = QByteArrayLiteral("INSERT INTO ") + table + " VALUES (";
    for (size_t i = 0; i < rows.front().size(); ++i)
        sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    for (const auto& row : rows) {
        sqlite3_reset(st);
        for (size_t i = 0; i < row.size(); ++i)
            bindValue(st, int(i) + 1, row[i]);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
}

} // namespace

void benchScanStation(QTextStream& out, app::Session& session) {
    store::Database& db = session.db();
    // The food item and its scan code are made once and kept between runs; the code goes into
    // every FEED token.
    QString foodCode = db.scalar(QStringLiteral("SELECT code FROM fooditems WHERE Itemname = ?"), {Food}).toString();
    if (foodCode.isEmpty()) {
        store::Transaction tx(db);
        foodCode = ids::ScanCodes(db).newFoodItemCode();
        db.exec(QStringLiteral("INSERT INTO fooditems (Itemname, code, Onhand, Value) VALUES (?, ?, 1000000, 500000)"),
                {Food, foodCode});
        tx.commit();
    }
    const QStringList lines = batch(db, foodCode);
    const Saved saved = save(db);
    const QString tracking = session.hhIni().feederTracking();
    session.changeHhIni({{3, QStringLiteral("true")}});
    BenchPrompter quiet;
    scanning::StationSession station(session.files(), quiet);
    // The station must be taken before StationRun uses it; if it is held, the bench stops with a
    // message.
    if (station.take(Station) != scanning::StationSession::Take::Taken) {
        out << "scan station: " << Station << " is held" << Qt::endl;
        return;
    }
    sqlite3* h = db.handle();
    std::vector<double> ours, plain;
    std::map<QString, std::vector<double>> phases; // up to the next phase; the last up to the commit
    scanning::StationRun::Outcome last;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        QString phase;
        double phaseStart = 0;
        // Measures how long each progress title lasts. A title seen at 0 ms, another at 120 ms and
        // the end at 300 ms give 120 and 180. A repeated title is ignored, so only a change of
        // title splits the time.
        const auto progress = [&](const QString& title, int, int) {
            if (title == phase)
                return;
            const double at = double(t.nsecsElapsed()) / 1e6;
            if (!phase.isEmpty())
                phases[phase].push_back(at - phaseStart);
            phase = title;
            phaseStart = at;
        };
        last = scanning::StationRun(session, station, quiet).process(lines, PostDate, 0, progress);
        ours.push_back(double(t.nsecsElapsed()) / 1e6);
        // Closes the last phase at the moment process returns.
        phases[phase].push_back(ours.back() - phaseStart);
        const auto activity = rowsOf(db, QStringLiteral("activity"));
        const auto clutches = rowsOf(db, QStringLiteral("clutch"));
        // Counted before putBack, this sets how many one-unit stock draws the plain side makes.
        const int feeds = db.scalar(QStringLiteral("SELECT count(*) FROM activity WHERE Date = '2000-01-02' AND "
                                                   "Activity = 'Feed'"))
                              .toInt();
        putBack(db, saved);

        t.restart();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        plainInsert(h, "activity", activity);
        plainInsert(h, "clutch", clutches);
        sqlite3_stmt* draw = nullptr;
        // Each Feed draws one unit worth 0.5, the ratio that putBack restores (500,000 /
        // 1,000,000).
        sqlite3_prepare_v2(h, "UPDATE fooditems SET Onhand = Onhand - 1, Value = Value - 0.5 WHERE Itemname = ?", -1,
                           &draw, nullptr);
        const QByteArray food = Food.toUtf8();
        for (int i = 0; i < feeds; ++i) {
            sqlite3_reset(draw);
            sqlite3_bind_text(draw, 1, food.constData(), int(food.size()), SQLITE_TRANSIENT);
            sqlite3_step(draw);
        }
        sqlite3_finalize(draw);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        plain.push_back(double(t.nsecsElapsed()) / 1e6);
        putBack(db, saved);
    }
    session.changeHhIni({{3, tracking}});
    station.release();
    std::sort(ours.begin(), ours.end());
    std::sort(plain.begin(), plain.end());
    out << QStringLiteral("scan station: %1 lines, %2 scan rows, %3 records, %4 log lines%5")
               .arg(lines.size())
               .arg(last.rows)
               .arg(last.stored)
               .arg(last.log.size())
               .arg(last.committed ? QString() : QStringLiteral(" (failed: ") + last.failure + QLatin1Char(')'))
        << Qt::endl;
    // std::map orders the phases by title, not by when they ran. Each printed figure is the median
    // of the timings recorded for that title.
    for (auto& [title, times] : phases) {
        std::sort(times.begin(), times.end());
        out << QStringLiteral("  %1 %2 ms").arg(title, -28).arg(times[times.size() / 2], 8, 'f', 1) << Qt::endl;
    }
    report(out, QStringLiteral("parse and post 1,000 station lines"), ours[ours.size() / 2], plain[plain.size() / 2]);
}
