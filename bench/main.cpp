// Speed figures of our layers on a large generated collection, each beside plain SQL doing the
// same work on the same file.
#include "BenchTimer.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "demo/DemoGenerator.h"
#include "store/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <random>
#include <sqlite3.h>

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

    sqlite3_finalize(findAnimal);
    sqlite3_finalize(readActivity);
    sqlite3_finalize(listPlain);
    sqlite3_close(raw);
    return 0;
}
