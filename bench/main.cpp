// Speed figures of our layers on a large generated collection, each beside plain SQL doing the
// same work on the same file.
#include "BenchTimer.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "demo/DemoGenerator.h"
#include "records/AnimalRecord.h"
#include "records/CollectionFilter.h"
#include "search/AnimalSearch.h"
#include "store/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <random>
#include <sqlite3.h>
#include <vector>

using namespace tovan;

namespace {

class SilentPrompter : public app::Prompter {
public:
    void message(const QString&) override {}
    void information(const QString&) override {}
    void warning(const QString& text) override { QTextStream(stderr) << text << Qt::endl; }
    bool confirm(const QString&) override { return false; }
    bool okAbort(const QString&) override { return false; }
    bool okCancel(const QString&) override { return false; }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> pickFolder(const QString&, const QString&) override { return {}; }
    std::optional<QDate> pickDate(const QString&, const QDate&) override { return {}; }
};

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

void report(QTextStream& out, const QString& what, double ours, double plain) {
    out << QStringLiteral("%1  ours %2 ms   plain SQL %3 ms   ratio %4")
               .arg(what, -44)
               .arg(ours, 8, 'f', 3)
               .arg(plain, 8, 'f', 3)
               .arg(plain > 0 ? ours / plain : 0.0, 5, 'f', 1)
        << Qt::endl;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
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
    SilentPrompter prompter;

    {
        auto session = app::Session::start(options, prompter);
        session->runShowSteps(prompter);
        if (session->db().scalar(QStringLiteral("SELECT count(*) FROM master")).toInt() == 0) {
            QElapsedTimer t;
            t.start();
            demo::DemoOptions d;
            d.animals = animals;
            d.seed = 1;
            const auto sum = demo::generateDemo(session->db(), d);
            out << QStringLiteral("demo: %1 animals, %2 activities in %3 s")
                       .arg(sum.animals)
                       .arg(sum.activities)
                       .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1)
                << Qt::endl;
        }
    }
    const QByteArray dbPath = (folder + QStringLiteral("/base/Data/hh.sqlite3")).toUtf8();

    auto session = app::Session::start(options, prompter);
    store::Database& db = session->db();
    out << QStringLiteral("collection: %1 animals, %2 activity rows")
               .arg(db.scalar(QStringLiteral("SELECT count(*) FROM master")).toInt())
               .arg(db.scalar(QStringLiteral("SELECT count(*) FROM activity")).toLongLong())
        << Qt::endl;

    // 1. Opening the store with the upgrade check.
    const double openOurs = medianMs(15, [&] { app::Session::start(options, prompter); });
    const double openPlain = medianMs(15, [&] {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(dbPath.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = prepare(raw, "SELECT count(*) FROM sqlite_master");
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_close(raw);
    });
    report(out, QStringLiteral("open store (with upgrade check)"), openOurs, openPlain);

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
    const double locateOurs = medianMs(int(sample.size()), [&] {
        const QString& id = sample.at(index++ % sample.size());
        master.findKey(id);
        activity.setRange({QStringLiteral("Id")}, {id}, true);
        for (activity.first(); !activity.eof(); activity.next()) {
            for (int c = 0; c < activity.fieldCount(); ++c)
                (void)activity.asText(c);
            ++activityRows;
        }
    });
    sqlite3* raw = nullptr;
    sqlite3_open_v2(dbPath.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* findAnimal = prepare(raw, "SELECT * FROM master WHERE Id = ?");
    sqlite3_stmt* readActivity = prepare(raw, "SELECT * FROM activity WHERE Id = ? COLLATE NOCASE ORDER BY Id, Stamp");
    index = 0;
    const double locatePlain = medianMs(int(sample.size()), [&] {
        const QByteArray id = sample.at(index++ % sample.size()).toUtf8();
        plainRows(raw, findAnimal, id);
        plainRows(raw, readActivity, id);
    });
    report(out, QStringLiteral("locate animal + read its activity list"), locateOurs, locatePlain);
    out << QStringLiteral("  (%1 activity rows per animal on average)").arg(activityRows / int(sample.size()))
        << Qt::endl;

    // 3. Listing the animals under a collection filter (whole records, as the cursor reads them).
    const double listOurs = medianMs(10, [&] {
        store::Table list(db, QStringLiteral("Master.db"));
        list.setFilter(QStringLiteral("Sold = 'False'"));
        for (list.first(); !list.eof(); list.next()) {
            (void)list.asText(0);
            (void)list.asText(1);
        }
    });
    sqlite3_stmt* listPlain = prepare(raw, "SELECT * FROM master WHERE Sold = 0 ORDER BY Id");
    const double listPlainMs = medianMs(10, [&] { plainRows(raw, listPlain, QByteArray()); });
    report(out, QStringLiteral("list animals under 'Hide Sold Animals'"), listOurs, listPlainMs);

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
    return 0;
}
