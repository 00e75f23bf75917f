// Speed figures of our layers on a large generated collection, each beside plain SQL doing the
// same work on the same file.
#include "BenchPrompter.h"
#include "BenchReport.h"
#include "BenchTimer.h"
#include "CatalogueBench.h"
#include "DataOutBench.h"
#include "HatchlingBench.h"
#include "LegacyBench.h"
#include "PickListBench.h"
#include "RackBench.h"
#include "ReportBench.h"
#include "ScanBench.h"
#include "activity/ActivityStore.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "demo/DemoGenerator.h"
#include "records/AnimalRecord.h"
#include "records/CollectionFilter.h"
#include "search/AnimalSearch.h"
#include "store/Table.h"
#include "store/Transaction.h"

#include <QGuiApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <random>
#include <sqlite3.h>
#include <vector>

using namespace tovan;

namespace {

// Plain SQL: prepare, bind text, step every row reading every column.
int plainRows(sqlite3* db, sqlite3_stmt* st, const QByteArray& param) {
    sqlite3_reset(st);
    if (!param.isNull())
        sqlite3_bind_text(st, 1, param.constData(), int(param.size()), SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            (void)sqlite3_column_text(st, c);
        ++rows;
    }
    (void)db;
    return rows;
}

// Plain SQL: the first row's text column, or an empty array when there is no row.
QByteArray plainFirstText(sqlite3_stmt* st, int column) {
    QByteArray text;
    if (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            (void)sqlite3_column_text(st, c);
        text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, column)));
    }
    return text;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    return st;
}

// Medians of two workloads run turn about, so a burst of other disk work on the machine falls on
// both sides alike (a commit's syncs vary from 1 to 20 ms here while others build).
std::pair<double, double> interleavedMedianMs(int runs, const std::function<void()>& a,
                                              const std::function<void()>& b) {
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i)
        for (auto [work, times] : {std::pair{&a, &ta}, std::pair{&b, &tb}}) {
            QElapsedTimer t;
            t.start();
            (*work)();
            times->push_back(double(t.nsecsElapsed()) / 1e6);
        }
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    // Reports lay out text, which needs a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream out(stdout);
    QString folder = QDir::tempPath() + QStringLiteral("/tovan-bench");
    int animals = 10000;
    const QStringList args = application.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--folder"))
            folder = args.at(++i);
        else if (args.at(i) == QLatin1String("--animals"))
            animals = args.at(++i).toInt();
    }
    app::StartupOptions options;
    options.workstation = folder + QStringLiteral("/ws");
    options.baseOverride = folder + QStringLiteral("/base");
    options.missingStore = app::StartupOptions::MissingStore::Create;
    BenchPrompter prompter;
    // The older-folder import on its own: it writes a large table set the first time.
    if (args.contains(QStringLiteral("--legacy"))) {
        benchLegacyImport(out, folder, prompter);
        return 0;
    }

    // The catalogue's printing on a collection of its own: also alone with --catalogue.
    if (args.contains(QStringLiteral("--catalogue"))) {
        benchCatalogueReports(out, folder, prompter);
        return 0;
    }

    {
        auto session = app::Session::start(options, prompter);
        session->runShowSteps(prompter);
        if (session->db().scalar(QStringLiteral("SELECT count(*) FROM master")).toInt() == 0) {
            QElapsedTimer t;
            t.start();
            demo::DemoOptions d;
            d.animals = animals;
            d.seed = 1;
            const auto sum = demo::generateDemo(*session, d);
            out << QStringLiteral("demo: %1 animals, %2 activities in %3 s")
                       .arg(sum.animals)
                       .arg(sum.activities)
                       .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1)
                << Qt::endl;
        }
    }
    // The scanning station on its own (with the racks its rack lines read).
    if (args.contains(QStringLiteral("--scan"))) {
        auto session = app::Session::start(options, prompter);
        benchRacks(out, *session);
        benchScanStation(out, *session);
        return 0;
    }
    const QByteArray dbPath = (folder + QStringLiteral("/base/Data/hh.sqlite3")).toUtf8();

    auto session = app::Session::start(options, prompter);
    store::Database& db = session->db();
    out << QStringLiteral("collection: %1 animals, %2 activity rows")
               .arg(db.scalar(QStringLiteral("SELECT count(*) FROM master")).toInt())
               .arg(db.scalar(QStringLiteral("SELECT count(*) FROM activity")).toLongLong())
        << Qt::endl;

    // 1. Opening the store with the upgrade check.
    // Each pair of workloads runs turn about: the side that ran first would pay for a cold cache.
    const auto [openOurs, openPlain] = interleavedMedianMs(
        41, [&] { app::Session::start(options, prompter); },
        [&] {
            sqlite3* raw = nullptr;
            sqlite3_open_v2(dbPath.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_stmt* st = prepare(raw, "SELECT count(*) FROM sqlite_master");
            sqlite3_step(st);
            sqlite3_finalize(st);
            sqlite3_close(raw);
        });
    report(out, QStringLiteral("open store (with upgrade check)"), openOurs, openPlain);

    // 1b. The main window's collection: the store opened, the animal list under the saved filter
    // with its count, the first animal's two halves and scan code, as the main window shows them.
    // Run with --animals 100000 for the large collection (target under 1 s there).
    int shownCount = 0;
    const double collectionOurs = medianMs(5, [&] {
        auto shown = app::Session::start(options, prompter);
        shown->collectionFilter().click(records::CollectionFilter::HideSold);
        records::AnimalRecord first(*shown, prompter);
        shownCount = first.master().recordCount();
        for (store::Table* half : {&first.master(), &first.master2()})
            for (int c = 0; c < half->fieldCount(); ++c)
                (void)half->asText(c);
        (void)first.scanCode();
    });
    const double collectionPlain = medianMs(5, [&] {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(dbPath.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* ids = prepare(raw, "SELECT rowid FROM master WHERE Sold = 0 ORDER BY Id");
        std::vector<qint64> rows;
        while (sqlite3_step(ids) == SQLITE_ROW)
            rows.push_back(sqlite3_column_int64(ids, 0));
        sqlite3_finalize(ids);
        sqlite3_stmt* firstRow = prepare(raw, "SELECT * FROM master WHERE rowid = ?");
        sqlite3_bind_int64(firstRow, 1, rows.empty() ? 0 : rows.front());
        const QByteArray id = plainFirstText(firstRow, 0);
        sqlite3_finalize(firstRow);
        for (const char* sql : {"SELECT * FROM master2 WHERE Id = ?", "SELECT Code FROM mastercodes WHERE Id = ?"}) {
            sqlite3_stmt* st = prepare(raw, sql);
            sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            plainFirstText(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(raw);
    });
    report(out, QStringLiteral("open the main window's collection"), collectionOurs, collectionPlain);
    out << QStringLiteral("  (%1 animals shown under 'Hide Sold Animals'; target under 1000 ms)").arg(shownCount)
        << Qt::endl;

    // 2. Locating an animal and reading its activity list, as moving to another animal does.
    QStringList ids;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT Id FROM master ORDER BY Id")))
        ids << r.at(0).toString();
    std::mt19937 rng(42);
    QStringList sample;
    for (int i = 0; i < 200; ++i)
        sample << ids.at(int(rng() % quint32(ids.size())));

    store::Table master(db, QStringLiteral("Master.db"));
    store::Table activity(db, QStringLiteral("Activity.db"));
    int activityRows = 0;
    int index = 0;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(dbPath.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* findAnimal = prepare(raw, "SELECT * FROM master WHERE Id = ?");
    sqlite3_stmt* readActivity = prepare(raw, "SELECT * FROM activity WHERE Id = ? COLLATE NOCASE ORDER BY Id, Stamp");
    int plainIndex = 0;
    const auto [locateOurs, locatePlain] = interleavedMedianMs(
        int(sample.size()),
        [&] {
            const QString& id = sample.at(index++ % sample.size());
            master.findKey(id);
            activity.setRange({QStringLiteral("Id")}, {id}, true);
            for (activity.first(); !activity.eof(); activity.next()) {
                for (int c = 0; c < activity.fieldCount(); ++c)
                    (void)activity.asText(c);
                ++activityRows;
            }
        },
        [&] {
            const QByteArray id = sample.at(plainIndex++ % sample.size()).toUtf8();
            plainRows(raw, findAnimal, id);
            plainRows(raw, readActivity, id);
        });
    report(out, QStringLiteral("locate animal + read its activity list"), locateOurs, locatePlain);
    out << QStringLiteral("  (%1 activity rows per animal on average)").arg(activityRows / int(sample.size()))
        << Qt::endl;

    // 3. Listing the animals under a collection filter (whole records, as the cursor reads them).
    sqlite3_stmt* listPlain = prepare(raw, "SELECT * FROM master WHERE Sold = 0 ORDER BY Id");
    const auto [listOurs, listPlainMs] = interleavedMedianMs(
        10,
        [&] {
            store::Table list(db, QStringLiteral("Master.db"));
            list.setFilter(QStringLiteral("Sold = 'False'"));
            for (list.first(); !list.eof(); list.next()) {
                (void)list.asText(0);
                (void)list.asText(1);
            }
        },
        [&] { plainRows(raw, listPlain, QByteArray()); });
    report(out, QStringLiteral("list animals under 'Hide Sold Animals'"), listOurs, listPlainMs);
    if (animals > 10000) {
        // The large collection answers how the main window opens and lists; the per-animal steps
        // and the copies of the pick-list step are measured on the 10,000-animal collection.
        sqlite3_finalize(findAnimal);
        sqlite3_finalize(readActivity);
        sqlite3_finalize(listPlain);
        sqlite3_close(raw);
        return 0;
    }

    // 4. Moving to the next animal as the main window does: the record's two halves, its scan code,
    // its clutch history and its activity list. Once through the whole collection: clutches belong to a
    // few species, so a short stretch of IDs would miss them.
    const int moves = int(ids.size());
    records::AnimalRecord record(*session, prompter);
    store::Table moveActivity(db, QStringLiteral("Activity.db"));
    int moveActivityRows = 0;
    int moveClutchRows = 0;
    const double nextOurs = medianMs(moves, [&] {
        if (record.atLast())
            record.first();
        else
            record.next();
        for (store::Table* half : {&record.master(), &record.master2()})
            for (int c = 0; c < half->fieldCount(); ++c)
                (void)half->asText(c);
        (void)record.scanCode();
        if (const auto clutches = record.clutchHistory())
            moveClutchRows += int(clutches->size());
        moveActivity.setRange({QStringLiteral("Id")}, {record.id()}, true);
        for (moveActivity.first(); !moveActivity.eof(); moveActivity.next()) {
            for (int c = 0; c < moveActivity.fieldCount(); ++c)
                (void)moveActivity.asText(c);
            ++moveActivityRows;
        }
    });
    sqlite3_stmt* nextAnimal = prepare(raw, "SELECT * FROM master WHERE Id > ? ORDER BY Id LIMIT 1");
    sqlite3_stmt* firstAnimal = prepare(raw, "SELECT * FROM master ORDER BY Id LIMIT 1");
    sqlite3_stmt* secondHalf = prepare(raw, "SELECT * FROM master2 WHERE Id = ?");
    sqlite3_stmt* animalCode = prepare(raw, "SELECT Code FROM mastercodes WHERE Id = ? ORDER BY rowid LIMIT 1");
    sqlite3_stmt* femaleClutches = prepare(raw, "SELECT * FROM clutch WHERE FemaleID = ? ORDER BY Date");
    sqlite3_stmt* maleClutches = prepare(raw, "SELECT * FROM clutch WHERE MaleID = ? ORDER BY Date");
    sqlite3_stmt* unsexedClutches = prepare(raw, "SELECT * FROM clutch WHERE FemaleID = ?");
    QByteArray plainCurrent;
    const double nextPlain = medianMs(moves, [&] {
        sqlite3_reset(nextAnimal);
        sqlite3_bind_text(nextAnimal, 1, plainCurrent.constData(), int(plainCurrent.size()), SQLITE_TRANSIENT);
        QByteArray row = plainFirstText(nextAnimal, 0);
        QByteArray sex = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(nextAnimal, 6)));
        if (row.isEmpty()) {
            sqlite3_reset(firstAnimal);
            row = plainFirstText(firstAnimal, 0);
            sex = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(firstAnimal, 6)));
        }
        plainCurrent = row;
        plainRows(raw, secondHalf, plainCurrent);
        plainRows(raw, animalCode, plainCurrent);
        if (sex == "F")
            plainRows(raw, femaleClutches, plainCurrent);
        else if (sex == "M")
            plainRows(raw, maleClutches, plainCurrent);
        else if (sex == "U")
            plainRows(raw, unsexedClutches, plainCurrent);
        plainRows(raw, readActivity, plainCurrent);
    });
    report(out, QStringLiteral("next animal + code, clutches, activity list"), nextOurs, nextPlain);
    out << QStringLiteral("  (%1 activity rows, %2 clutches per move on average; target under 10 ms)")
               .arg(double(moveActivityRows) / moves, 0, 'f', 0)
               .arg(double(moveClutchRows) / moves, 0, 'f', 2)
        << Qt::endl;
    // The table layer's figures alone, for profiling it.
    if (args.contains(QStringLiteral("--table")))
        return 0;

    // 5. The Find window: a search by common name and sex under 'Hide Sold Animals', the grid's first
    // screen of rows, and one keystroke in the search box.
    const QString commonName =
        db.scalar(QStringLiteral("SELECT CommonName FROM master GROUP BY CommonName ORDER BY count(*) DESC LIMIT 1"))
            .toString();
    records::CollectionFilter hideSold;
    hideSold.click(records::CollectionFilter::HideSold);
    search::SearchCriteria criteria;
    criteria.filterType = search::FilterType::CommonName;
    criteria.listText = commonName;
    criteria.sex = search::SexFilter::Female;
    search::AnimalSearch finder(db);
    constexpr int gridRows = 20;
    finder.run(criteria, hideSold);
    const int found = finder.rowCount();
    // The last keystroke of an ID far down the list.
    const QString typed = finder.id(found * 3 / 4);
    int landedOn = -1;
    const double findOurs = medianMs(30, [&] {
        finder.run(criteria, hideSold);
        for (int r = 0; r < std::min(gridRows, finder.rowCount()); ++r)
            (void)finder.rowTexts(r);
        landedOn = finder.incremental(typed.left(typed.size() - 1), typed).row;
    });
    sqlite3_stmt* findPlain = prepare(raw,
                                      "SELECT m.rowid, s.rowid, m.Id, m.Name FROM master m "
                                      "JOIN master2 s ON s.Id = m.Id "
                                      "WHERE m.Sold = 0 AND m.CommonName = ? AND m.Sex = 'F' ORDER BY m.Id, s.rowid");
    sqlite3_stmt* findRow = prepare(raw, "SELECT m.*, s.* FROM master m LEFT JOIN master2 s ON s.rowid = ?2 "
                                         "WHERE m.rowid = ?1");
    const QByteArray commonNameUtf8 = commonName.toUtf8();
    int plainLandedOn = -1;
    const double findPlainMs = medianMs(30, [&] {
        struct Hit {
            qint64 master;
            qint64 master2;
            QString id;
            QString name;
        };
        std::vector<Hit> hits;
        sqlite3_reset(findPlain);
        sqlite3_bind_text(findPlain, 1, commonNameUtf8.constData(), int(commonNameUtf8.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(findPlain) == SQLITE_ROW)
            hits.push_back({sqlite3_column_int64(findPlain, 0), sqlite3_column_int64(findPlain, 1),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(findPlain, 2))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(findPlain, 3)))});
        for (int r = 0; r < std::min(gridRows, int(hits.size())); ++r) {
            sqlite3_reset(findRow);
            sqlite3_bind_int64(findRow, 1, hits[size_t(r)].master);
            sqlite3_bind_int64(findRow, 2, hits[size_t(r)].master2);
            plainFirstText(findRow, 0);
        }
        plainLandedOn = -1;
        for (size_t r = 0; r < hits.size(); ++r)
            if (hits[r].id.startsWith(typed, Qt::CaseInsensitive)) {
                plainLandedOn = int(r);
                break;
            }
    });
    report(out, QStringLiteral("find: search, first grid screen, keystroke"), findOurs, findPlainMs);
    out << QStringLiteral("  (%1 female %2 shown of %3 animals; typing \"%4\" lands on row %5, plain SQL on row %6; "
                          "target under 50 ms)")
               .arg(found)
               .arg(commonName)
               .arg(ids.size())
               .arg(typed)
               .arg(landedOn)
               .arg(plainLandedOn)
        << Qt::endl;

    for (sqlite3_stmt* st : {findAnimal, readActivity, listPlain, nextAnimal, firstAnimal, secondHalf, animalCode,
                             femaleClutches, maleClutches, unsexedClutches, findPlain, findRow})
        sqlite3_finalize(st);
    sqlite3_close(raw);

    // 6. Storing one feeding as the Record Activity window's OK does (cost from the stock, stock
    // drawn, record stored, one transaction), and the activity list of an animal with 2,000 records.
    // The demo's animals have a few hundred records each, so the long-lived one is added here once.
    const QString longLived = QStringLiteral("BENCH-2000");
    const QString feeder = QStringLiteral("BENCH-FEED");
    const QString benchFood = QStringLiteral("Bench Rat");
    activity::ActivityStore activities(db);
    {
        store::Transaction tx(db);
        for (const QString& id : {longLived, feeder}) {
            if (db.scalar(QStringLiteral("SELECT 1 FROM master WHERE Id = ?"), {id}).isNull()) {
                db.exec(QStringLiteral("INSERT INTO master (Id, Name, Sex, Species, Sold, Dead, Inactive) "
                                       "VALUES (?, 'Bench', 'F', 'Python regius', 0, 0, 0)"),
                        {id});
                db.exec(QStringLiteral("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 7)"), {id});
            }
        }
        const int have =
            db.scalar(QStringLiteral("SELECT count(*) FROM activity WHERE Id = ?"), {longLived}).toInt();
        const QDate start(2019, 1, 1);
        for (int i = have; i < 2000; ++i) {
            activity::ActivityRecord r;
            r.id = longLived;
            r.date = start.addDays(i);
            r.activity = i % 3 == 0 ? QStringLiteral("Shed") : QStringLiteral("Feed");
            r.foodType = r.activity == QLatin1String("Feed") ? QStringLiteral("Small Rat") : QString();
            r.foodQty = r.activity == QLatin1String("Feed") ? std::optional<int>(1) : std::nullopt;
            r.notes = QStringLiteral("bench record %1").arg(i);
            activities.store(r, activity::ActivityStore::Origin::Ordinary, r.date);
        }
        db.exec(QStringLiteral("DELETE FROM fooditems WHERE Itemname = ?"), {benchFood});
        db.exec(QStringLiteral("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES (?, 1000000, 2500000)"),
                {benchFood});
        db.exec(QStringLiteral("DELETE FROM activity WHERE Id = ?"), {feeder});
        tx.commit();
    }
    activity::ActivityStore::NewActivity how;
    how.feederTracking = true;
    how.costFromStock = true;
    constexpr int feedings = 200;
    int refused = 0;
    const auto storeFeed = [&] {
        activity::ActivityRecord r;
        r.id = feeder;
        r.date = QDate(2024, 3, 5);
        r.activity = QStringLiteral("Feed");
        r.foodType = benchFood;
        r.foodState = QStringLiteral("FT");
        r.foodQty = 2;
        if (!activities.storeNew(r, how).stored)
            ++refused;
    };

    sqlite3* rw = nullptr;
    sqlite3_open_v2(dbPath.constData(), &rw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(rw, store::Database::BusyTimeoutMs);
    sqlite3_exec(rw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt* itemRead = prepare(rw, "SELECT rowid, Onhand, Value FROM fooditems WHERE Itemname = ? LIMIT 1");
    sqlite3_stmt* itemWrite = prepare(rw, "UPDATE fooditems SET Onhand = ?, Value = ? WHERE rowid = ?");
    sqlite3_stmt* stampTaken = prepare(rw, "SELECT 1 FROM activity WHERE Id = ? AND Stamp = ?");
    sqlite3_stmt* feedInsert = prepare(rw,
                                       "INSERT INTO activity (Id, Date, Activity, FoodType, FoodState, Regurge, "
                                       "ForceFeed, OverNight, FoodRefused, FoodQty, Stamp, Month, Year, "
                                       "TotalAssociatedCost, Scented) VALUES (?, '2024-03-05', 'Feed', ?, 'FT', 0, 0, "
                                       "0, 0, 2, ?, '03', '2024', ?, 0)");
    const QByteArray food = benchFood.toUtf8();
    const QByteArray plainFeeder = QByteArrayLiteral("BENCH-PLAIN");
    int plainSerial = 0;
    const auto plainFeed = [&](bool ownTransaction) {
        if (ownTransaction)
            sqlite3_exec(rw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_reset(itemRead);
        sqlite3_bind_text(itemRead, 1, food.constData(), int(food.size()), SQLITE_TRANSIENT);
        sqlite3_step(itemRead);
        const qint64 row = sqlite3_column_int64(itemRead, 0);
        const qint64 onhand = sqlite3_column_int64(itemRead, 1);
        const double value = sqlite3_column_double(itemRead, 2);
        sqlite3_reset(itemRead);
        const double cost = std::round(value / double(onhand) * 2 * 100) / 100;
        sqlite3_reset(itemWrite);
        sqlite3_bind_int64(itemWrite, 1, onhand - 2);
        sqlite3_bind_double(itemWrite, 2, value - cost);
        sqlite3_bind_int64(itemWrite, 3, row);
        sqlite3_step(itemWrite);
        const QByteArray stamp = (QStringLiteral("20240305") + QDateTime::currentDateTime().toString(
                                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
                                  QStringLiteral("/%1").arg(++plainSerial))
                                     .toUtf8();
        sqlite3_reset(stampTaken);
        sqlite3_bind_text(stampTaken, 1, plainFeeder.constData(), int(plainFeeder.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stampTaken, 2, stamp.constData(), int(stamp.size()), SQLITE_TRANSIENT);
        sqlite3_step(stampTaken);
        sqlite3_reset(stampTaken);
        sqlite3_reset(feedInsert);
        sqlite3_bind_text(feedInsert, 1, plainFeeder.constData(), int(plainFeeder.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(feedInsert, 2, food.constData(), int(food.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(feedInsert, 3, stamp.constData(), int(stamp.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(feedInsert, 4, cost);
        sqlite3_step(feedInsert);
        sqlite3_reset(feedInsert);
        if (ownTransaction)
            sqlite3_exec(rw, "COMMIT", nullptr, nullptr, nullptr);
    };
    const auto [feedOurs, feedPlain] = interleavedMedianMs(feedings, storeFeed, [&] { plainFeed(true); });
    report(out, QStringLiteral("store one Feed: cost, stock draw, record"), feedOurs, feedPlain);
    const int feedRows = db.scalar(QStringLiteral("SELECT count(*) FROM activity WHERE Id = ?"), {feeder}).toInt();
    out << QStringLiteral("  (%1 feedings stored, %2 refused; one transaction each, synchronous=FULL; "
                          "target under 10 ms)")
               .arg(feedRows)
               .arg(refused)
        << Qt::endl;
    // The same work inside one enclosing transaction that is rolled back: what the layers cost
    // without the commit's disk syncs, which both sides pay alike.
    double feedOursNoSync = 0;
    {
        store::Transaction outer(db);
        feedOursNoSync = medianMs(feedings, storeFeed);
    }
    sqlite3_exec(rw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const double feedPlainNoSync = medianMs(feedings, [&] { plainFeed(false); });
    sqlite3_exec(rw, "ROLLBACK", nullptr, nullptr, nullptr);
    report(out, QStringLiteral("  the same without the commit's disk syncs"), feedOursNoSync, feedPlainNoSync);

    int listed = 0;
    const double listLongOurs = medianMs(100, [&] { listed = int(activities.list(longLived).size()); });
    sqlite3_stmt* longList = prepare(rw, "SELECT * FROM activity WHERE Id = ? ORDER BY Id, Stamp");
    const QByteArray longId = longLived.toUtf8();
    int plainListed = 0;
    const double listLongPlain = medianMs(100, [&] { plainListed = plainRows(rw, longList, longId); });
    report(out, QStringLiteral("activity list of an animal, every field"), listLongOurs, listLongPlain);
    out << QStringLiteral("  (%1 records, plain SQL %2; target under 10 ms)").arg(listed).arg(plainListed)
        << Qt::endl;

    for (sqlite3_stmt* st : {itemRead, itemWrite, stampTaken, feedInsert, longList})
        sqlite3_finalize(st);
    sqlite3_close(rw);
    // 7. A lifetime activity report of 10,000 rows to PDF.
    benchActivityReport(out, *session);

    // The bench folder keeps its shape from run to run: only the long-lived animal stays.
    {
        store::Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM activity WHERE Id IN (?, ?)"), {feeder, QStringLiteral("BENCH-PLAIN")});
        db.exec(QStringLiteral("DELETE FROM fooditems WHERE Itemname = ?"), {benchFood});
        tx.commit();
    }

    // 7. Today's pick list on the collection, and on a copy with twice the history.
    benchPickLists(out, db, folder);

    // 8. Backup and restore of the whole folder; an animal's transfer file both ways.
    benchDataOut(out, *session, folder, longLived);
    // 8. A rack drawn and a whole rack fed, with 500 racks.
    benchRacks(out, *session);
    benchHatchlingGeneration(out, *session, prompter, dbPath);
    // 9. A scanning station's 1,000 lines parsed and posted (uses the racks above).
    benchScanStation(out, *session);
    // 10. Cage cards with photos and the species growth chart, on their own collection.
    benchCatalogueReports(out, folder, prompter);
    return 0;
}
