/*
 * Times today's feeding pick list built by feeding::PickListBuilder against a hand-written SQLite
 * version of the same walk. It measures once on the bench store and again on a copy whose activity
 * history is doubled. The copy is made once and marked with doubled.ok, so later runs reuse it.
 * measure runs each side seven times, the plain side on its own connection. It keeps the plain
 * side's counts so the report can show how many records each animal needs read as the history
 * grows.
 */
#include "PickListBench.h"

#include "BenchReport.h"
#include "BenchTimer.h"
#include "feeding/PickListBuilder.h"
#include "records/CollectionFilter.h"
#include "store/Database.h"
#include "store/Transaction.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <sqlite3.h>

using namespace tovan;

namespace {

// Counts from the last plain run: animals considered, feedpick rows written and activity records
// stepped.
struct PlainRun {
    int candidates = 0;
    int rows = 0;
    qint64 recordsRead = 0;
};

QByteArray columnText(sqlite3_stmt* st, int c) {
    // Takes exactly column_bytes bytes; a NULL column gives a null QByteArray.
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

// The list of today in plain SQL: the candidates in one join, each animal's records newest first,
// the same walk inline, the rows inserted in one transaction.
PlainRun plainToday(sqlite3* db, const QDate& today) {
    PlainRun run;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The list is rebuilt from nothing each run, inside the same transaction as the inserts.
    sqlite3_exec(db, "DELETE FROM feedpick", nullptr, nullptr, nullptr);
    sqlite3_stmt *animals = nullptr, *records = nullptr, *insert = nullptr;
    // Joins each animal to its first master2 row by rowid, so duplicate master2 rows for one Id
    // still give one candidate. Inactive animals, those with a DOD or DateOut, and those without a
    // FeedingInterval are left out.
    sqlite3_prepare_v2(
        db,
        "SELECT m.Id, m.Name, m.Species, s.FeedingInterval FROM master m JOIN master2 s "
        "ON s.rowid = (SELECT rowid FROM master2 WHERE Id = m.Id ORDER BY rowid LIMIT 1) "
        "WHERE ifnull(m.Inactive, 0) <> 1 AND ifnull(s.DOD, '') = '' AND ifnull(s.DateOut, '') = '' "
        "AND s.FeedingInterval IS NOT NULL ORDER BY m.Id, m.rowid",
        -1, &animals, nullptr);
    // The + before Activity keeps SQLite from using an index on that column. Ordering by Id and
    // Stamp descending puts the newest record first.
    sqlite3_prepare_v2(
        db,
        "SELECT Activity, Date, FoodType, FoodState, FoodQty, (Regurge = 0 AND FoodRefused = 0) "
        "FROM activity WHERE Id = ? AND +Activity IN ('Feed', 'Opaque', 'Shed') "
        "ORDER BY Id DESC, Stamp DESC",
        -1, &records, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO feedpick (Id, Name, Species, Ldate, Ftype, Fstate, Fqty, Interval, Daydiff, "
        "blue) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
        -1, &insert, nullptr);
    while (sqlite3_step(animals) == SQLITE_ROW) {
        ++run.candidates;
        sqlite3_reset(records);
        // Binds the candidate's Id value as it stands, keeping its storage type.
        sqlite3_bind_value(records, 1, sqlite3_column_value(animals, 0));
        bool shedSeen = false;
        QByteArray last;
        while (sqlite3_step(records) == SQLITE_ROW) {
            ++run.recordsRead;
            const QByteArray kind = columnText(records, 0);
            const QByteArray date = columnText(records, 1);
            // The last column is 1 only when both Regurge and FoodRefused are 0; a NULL in either
            // makes it NULL, which does not count as a success.
            const bool success =
                sqlite3_column_type(records, 5) == SQLITE_INTEGER && sqlite3_column_int(records, 5) == 1;
            // Every successful feed on the newest feeding date becomes a row; the first success on
            // an older date ends the walk.
            if (kind == "Feed" && success) {
                if (last.isNull())
                    last = date;
                else if (date != last)
                    break;
                sqlite3_reset(insert);
                for (int c = 0; c < 3; ++c)
                    sqlite3_bind_value(insert, c + 1, sqlite3_column_value(animals, c));
                sqlite3_bind_value(insert, 4, sqlite3_column_value(records, 1));
                sqlite3_bind_value(insert, 5, sqlite3_column_value(records, 2));
                sqlite3_bind_value(insert, 6, sqlite3_column_value(records, 3));
                const int qty = sqlite3_column_int(records, 4);
                // A quantity of 0, or a NULL that reads as 0, is listed as 1.
                sqlite3_bind_int(insert, 7, qty == 0 ? 1 : qty);
                sqlite3_bind_value(insert, 8, sqlite3_column_value(animals, 3));
                // Days since the feeding: fed 2024-05-01 with today 2024-05-08 gives 7.
                sqlite3_bind_int64(insert, 9,
                                   QDate::fromString(QString::fromLatin1(date), Qt::ISODate).daysTo(today));
                sqlite3_step(insert);
                ++run.rows;
            } else if (!shedSeen) {
                if (kind == "Opaque")
                    break;
                if (kind == "Shed")
                    shedSeen = true;
            }
        }
    }
    for (sqlite3_stmt* st : {animals, records, insert})
        sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return run;
}

// Every record again, shifted back by the span of the history so the copies come first in key
// order: the same last records, twice the records behind them.
void doubleHistory(store::Database& db) {
    // The span is the days from the oldest record to the newest plus one, so the copies end the
    // day before the oldest original. A history from 2021-01-01 to 2021-01-10 gives 10, and the
    // copies run from 2020-12-22 to 2020-12-31.
    const int span =
        db.scalar(QStringLiteral("SELECT CAST(julianday(max(Date)) - julianday(min(Date)) AS INTEGER) + 1 "
                                 "FROM activity"))
            .toInt();
    const QString shift = QStringLiteral("'-%1 days'").arg(span);
    QStringList columns, values;
    // Stamp starts with yyyyMMdd. Its date part is rebuilt as an ISO date, shifted back, and put
    // in front of the unchanged rest; every other column is copied as is.
    for (const store::FieldDef& f : db.layout(QStringLiteral("activity")).fields) {
        const QString c = store::quoteIdentifier(f.name);
        columns << c;
        if (f.name == QLatin1String("Date"))
            values << QStringLiteral("date(%1, %2)").arg(c, shift);
        else if (f.name == QLatin1String("Stamp"))
            values << QStringLiteral(
                          "strftime('%Y%m%d', date(substr(%1, 1, 4) || '-' || substr(%1, 5, 2) || '-' || "
                          "substr(%1, 7, 2), %2)) || substr(%1, 9)")
                          .arg(c, shift);
        else
            values << c;
    }
    store::Transaction tx(db);
    // OR IGNORE skips any copy that would clash with a unique key.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO activity (%1) SELECT %2 FROM activity")
                .arg(columns.join(QLatin1String(", ")), values.join(QLatin1String(", "))));
    tx.commit();
}

struct Figures {
    double ours = 0;
    double plain = 0;
    int rows = 0;
    PlainRun plainRun;
    qint64 activities = 0;
};

Figures measure(store::Database& db) {
    Figures f;
    const QDateTime now = QDateTime::currentDateTime();
    const records::CollectionFilter all;
    // Seven timed runs; rows keeps the count from the last build.
    f.ours = medianMs(
        7, [&] { f.rows = feeding::PickListBuilder(db).build(feeding::PickListKind::Today, all, now); });
    sqlite3* raw = nullptr;
    sqlite3_open_v2(db.path().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(raw, store::Database::BusyTimeoutMs);
    // With synchronous=FULL, each plain commit waits for a full sync to disk.
    sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    f.plain = medianMs(7, [&] { f.plainRun = plainToday(raw, now.date()); });
    sqlite3_close(raw);
    f.activities = db.scalar(QStringLiteral("SELECT count(*) FROM activity")).toLongLong();
    return f;
}

} // namespace

void benchPickLists(QTextStream& out, store::Database& db, const QString& folder) {
    const Figures once = measure(db);
    report(out, QStringLiteral("today's pick list"), once.ours, once.plain);

    const QString copyFolder = folder + QStringLiteral("/double");
    const QString copy = copyFolder + QStringLiteral("/hh.sqlite3");
    const QString done = copyFolder + QStringLiteral("/doubled.ok");
    // doubled.ok is written only after doubleHistory finishes, so a copy interrupted midway is
    // rebuilt from scratch.
    if (!QFile::exists(done)) {
        QElapsedTimer t;
        t.start();
        QDir(copyFolder).removeRecursively();
        QDir().mkpath(copyFolder);
        QFile::copy(db.path(), copy);
        auto doubled = store::Database::open(copy);
        doubleHistory(*doubled);
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
        out << QStringLiteral("  (copy with twice the history made in %1 s)")
                   .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1)
            << Qt::endl;
    }
    auto doubled = store::Database::open(copy);
    const Figures twice = measure(*doubled);
    report(out, QStringLiteral("  the same with twice the history"), twice.ours, twice.plain);
    out << QStringLiteral("  (%1 rows from %2 candidates; records read per candidate %3 on %4 activity rows, "
                          "%5 on %6; target under 500 ms)")
               .arg(once.rows)
               .arg(once.plainRun.candidates)
               .arg(double(once.plainRun.recordsRead) / std::max(1, once.plainRun.candidates), 0, 'f', 2)
               .arg(once.activities)
               .arg(double(twice.plainRun.recordsRead) / std::max(1, twice.plainRun.candidates), 0, 'f', 2)
               .arg(twice.activities)
        << Qt::endl;
}
