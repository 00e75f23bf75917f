/*
 * Builds a catalogue collection once: 1,000 animals, each with a generated JPEG card photo, 200
 * weighings and 10 feedings. It then times two catalogue reports, each rendered and written to PDF
 * through the report engine, beside plain SQLite reading the rows those reports draw on.
 * ensureCollection must run before the reports, and it skips itself when the master table already
 * holds exactly Animals rows. renderAndWrite takes separate medians of three runs for rendering
 * and for PDF writing, and print turns the resulting Timing into two output lines. The plain side
 * opens a second, read-only SQLite connection on the same store file and finalizes its statements
 * before closing it.
 */
#include "CatalogueBench.h"

#include "BenchPrompter.h"
#include "BenchTimer.h"
#include "app/Session.h"
#include "reports/engine/FileReportEngine.h"
#include "reports/engine/RenderedReport.h"
#include "store/Database.h"
#include "store/Transaction.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <random>
#include <sqlite3.h>

using namespace tovan;

namespace {

constexpr int Animals = 1000;
constexpr int MeasurementsEach = 200; // 200,000 in all
constexpr int FeedingsEach = 10;
// Every animal gets this species; the plain weights query below writes the same name literally, so
// the two must change together.
const QString Species = QStringLiteral("Python regius");

// A camera-like card photo, different for every animal so nothing can be shared between cards.
QByteArray photo(int n, std::mt19937& rng) {
    QImage image(1200, 900, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1200, 900);
    // All colours and shapes draw from the one seeded generator, so each photo differs from the
    // others yet comes out the same whenever the collection is rebuilt.
    g.setColorAt(0, QColor::fromHsv(int(rng() % 360), 90, 200));
    g.setColorAt(1, QColor::fromHsv(int(rng() % 360), 160, 90));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv(int(rng() % 360), int(rng() % 255), int(rng() % 255)));
        // Centres fall anywhere on the image; horizontal radii run from 10 to 209 and vertical
        // ones from 10 to 129.
        p.drawEllipse(QPoint(int(rng() % 1200), int(rng() % 900)), int(rng() % 200) + 10, int(rng() % 120) + 10);
    }
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 60));
    // The animal's Id is painted in the middle: n = 7 gives BC-0007.
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("BC-%1").arg(n, 4, 10, QLatin1Char('0')));
    // The painter must be ended before saving, since it still has the image as its paint device.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving into a QBuffer gives the JPEG bytes in memory, at quality 85, without touching disk.
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// 1,000 ball pythons in racks with a card photo each, 10 feedings and 200 weighings each.
void ensureCollection(store::Database& db, QTextStream& out) {
    // Makes the collection a one-time cost, so a folder left by an earlier run is reused. Any
    // count other than 1,000 falls through and inserts every animal again on top of whatever rows
    // are already there.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM master")).toInt() == Animals)
        return;
    QElapsedTimer t;
    t.start();
    // Seed 7 makes the photos and weights identical every time the collection is built.
    std::mt19937 rng(7);
    // One transaction around all 213,000 inserts (213 per animal), so the store commits once
    // rather than after each row.
    store::Transaction tx(db);
    const QDate start(2021, 1, 4);
    qint64 photoBytes = 0;
    for (int n = 1; n <= Animals; ++n) {
        const QString id = QStringLiteral("BC-%1").arg(n, 4, 10, QLatin1Char('0'));
        // Fifty animals to a rack, in tubs 1 to 50: n = 51 goes to Rack 02, tub 1.
        const QString rack = QStringLiteral("Rack %1").arg((n - 1) / 50 + 1, 2, 10, QLatin1Char('0'));
        // Odd n are female; n divisible by 3 gets Mojave Spider and the rest get Pastel.
        db.exec(QStringLiteral("INSERT INTO master (Id, Name, Sex, Species, CommonName, Morph, DOB, DateIn, SireID, "
                               "SireName, DamID, DamName, rackid, tubid, Sold, Dead, Inactive) VALUES (?, ?, ?, ?, "
                               "'Ball Python', ?, '2020-06-01', '2020-09-15', 'S-1', 'Sol', 'D-1', 'Dawn', ?, ?, 0, 0, 0)"),
                {id, QStringLiteral("Snake %1").arg(n), n % 2 ? QStringLiteral("F") : QStringLiteral("M"), Species,
                 n % 3 ? QStringLiteral("Pastel") : QStringLiteral("Mojave Spider"), rack, (n - 1) % 50 + 1});
        db.exec(QStringLiteral("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 7)"), {id});
        const QByteArray picture = photo(n, rng);
        photoBytes += picture.size();
        // Cardphoto = 1 is what the plain photos query selects on.
        db.exec(QStringLiteral("INSERT INTO photos (Id, Stamp, Photo, Cardphoto, cofo) VALUES (?, '20240101000000', ?, 1, 0)"),
                {id, picture});
        for (int i = 0; i < MeasurementsEach; ++i) {
            // Weekly weighings from 2021-01-04. Weight grows by 9 g a week from 60 g, plus 0 to 39
            // g of noise, so i = 10 gives 150 to 189 g. Length is 30 + i/2 cm.
            const QDate d = start.addDays(i * 7);
            db.exec(QStringLiteral("INSERT INTO activity (Id, Date, Activity, Stamp, Month, Year, Weight, WeightUnit, "
                                   "Length, LengthUnit) VALUES (?, ?, 'Measurements', ?, ?, ?, ?, 'g', ?, 'cm')"),
                    {id, d.toString(Qt::ISODate), QString(d.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("120000")),
                     d.toString(QStringLiteral("MM")), d.toString(QStringLiteral("yyyy")), 60 + i * 9 + int(rng() % 40),
                     30 + i / 2});
        }
        for (int i = 0; i < FeedingsEach; ++i) {
            // Feedings step back weekly from day 1397 (i = 0) to day 1334 (i = 9) after the start,
            // so the newest feeding comes after the last weighing on day 1393.
            const QDate d = start.addDays(MeasurementsEach * 7 - i * 7 - 3);
            db.exec(QStringLiteral("INSERT INTO activity (Id, Date, Activity, Stamp, Month, Year, FoodType, FoodState, "
                                   "FoodQty, TotalAssociatedCost) VALUES (?, ?, 'Feed', ?, ?, ?, 'Small Rat', 'FT', 1, 2.5)"),
                    {id, d.toString(Qt::ISODate), QString(d.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("130000")),
                     d.toString(QStringLiteral("MM")), d.toString(QStringLiteral("yyyy"))});
        }
    }
    // The elapsed time printed below includes this commit.
    tx.commit();
    out << QStringLiteral("catalogue collection: %1 animals with photos (%2 MB), %3 measurements in %4 s")
               .arg(Animals)
               .arg(double(photoBytes) / 1e6, 0, 'f', 0)
               .arg(Animals * MeasurementsEach)
               .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1)
        << Qt::endl;
}

// Plain SQL: every row of the statement stepped, every column read; the number of rows.
int readAll(sqlite3_stmt* st) {
    // Reading every column as a blob makes SQLite hand over each value, photo bytes included, so
    // the plain side pays the full fetch cost.
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            (void)sqlite3_column_blob(st, c);
        ++rows;
    }
    // The reset lets the same prepared statement be stepped again in the next timed run.
    sqlite3_reset(st);
    return rows;
}

// Medians of the two phases of one report, plus the page count and the size of the PDF file last
// written.
struct Timing {
    double renderMs = 0, pdfMs = 0;
    int pages = 0;
    qint64 pdfBytes = 0;
};

Timing renderAndWrite(app::Session& session, const QString& file, const reports::RunInput& in, const QString& pdf) {
    auto engine = reports::makeFileReportEngine();
    Timing t;
    reports::RenderedReport rendered;
    // Loading and rendering are timed together, and the rendering from the last run is kept, so
    // this step must come before writePdf.
    t.renderMs = medianMs(3, [&] { rendered = engine->load(session.folders().baseFile(file))->render(in); });
    // Each run rewrites the same path; the size read below is that of the third file.
    t.pdfMs = medianMs(3, [&] { reports::writePdf(rendered, pdf); });
    t.pages = int(rendered.pages.size());
    t.pdfBytes = QFileInfo(pdf).size();
    return t;
}

// The first line shows the sum of render and PDF time; the detail line picks its target by whether
// the label contains "cards".
void print(QTextStream& out, const QString& what, const Timing& t, double plainMs, const QString& note) {
    out << QStringLiteral("%1  ours %2 ms   plain SQL %3 ms (reading the rows only)")
               .arg(what, -44)
               .arg(t.renderMs + t.pdfMs, 8, 'f', 1)
               .arg(plainMs, 8, 'f', 1)
        << Qt::endl;
    out << QStringLiteral("  (%1; %2 pages; render %3 ms, PDF %4 ms, %5 KB; %6)")
               .arg(note)
               .arg(t.pages)
               .arg(t.renderMs, 0, 'f', 0)
               .arg(t.pdfMs, 0, 'f', 0)
               .arg(t.pdfBytes / 1024)
               .arg(what.contains(QStringLiteral("cards")) ? QStringLiteral("target under 5 s to PDF")
                                                           : QStringLiteral("target under 2 s"))
        << Qt::endl;
}

} // namespace

void benchCatalogueReports(QTextStream& out, const QString& folder, BenchPrompter& prompter) {
    app::StartupOptions options;
    options.workstation = folder + QStringLiteral("/catalogue/ws");
    // Separate workstation and base folders under FOLDER/catalogue keep this collection apart from
    // the main bench store.
    options.baseOverride = folder + QStringLiteral("/catalogue/base");
    // Create lets the session make a new store on the first run, when the folder is still empty.
    options.missingStore = app::StartupOptions::MissingStore::Create;
    auto session = app::Session::start(options, prompter);
    store::Database& db = session->db();
    ensureCollection(db, out);
    // Scratch folder for the PDFs; it is removed together with its files when it goes out of
    // scope.
    QTemporaryDir scratch;

    sqlite3* raw = nullptr;
    sqlite3_open_v2(db.path().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Each statement this lambda returns must be finalized before the connection closes, which the
    // loop at the end does.
    const auto prepare = [raw](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
        return st;
    };

    // 1. "4x6 Index Cards (all animals)": the file's own selection, every animal, one card a page.
    reports::RunInput cards;
    cards.db = &db;
    cards.dataFolder = session->folders().data;
    const Timing cardTime = renderAndWrite(*session, QStringLiteral("Reports/cagecards4x6.rpt"), cards,
                                           scratch.filePath(QStringLiteral("cards.pdf")));
    // The plain counterpart of the cards reads three things: every animal with its master2 half in
    // rack and tub order, every card photo, and the latest Feed and Measurements records.
    sqlite3_stmt* animals = prepare("SELECT m.*, m2.* FROM master m LEFT JOIN master2 m2 ON m.Id = m2.Id "
                                    "ORDER BY m.rackid, m.tubid, m.Id");
    sqlite3_stmt* photos = prepare("SELECT Id, Stamp, Photo FROM photos WHERE Cardphoto = 1 ORDER BY Id, Stamp");
    // row_number restarts for each pair of Id and Activity with the newest Stamp first, so n <= 3
    // keeps up to three of each kind, which is up to six rows per animal.
    sqlite3_stmt* lastOnes = prepare("SELECT * FROM (SELECT a.*, row_number() OVER (PARTITION BY Id, Activity ORDER BY "
                                     "Stamp DESC) AS n FROM activity a WHERE Activity IN ('Feed', 'Measurements')) "
                                     "WHERE n <= 3");
    // All three statements run in each timed pass, so the plain figure is their sum.
    const double cardPlain = medianMs(3, [&] {
        readAll(animals);
        readAll(photos);
        readAll(lastOnes);
    });
    // avg yields a real number, and toInt truncates it to whole KB.
    print(out, QStringLiteral("4x6 cage cards with photos to PDF"), cardTime, cardPlain,
          QStringLiteral("%1 animals, a %2 KB photo each").arg(Animals).arg(
              db.scalar(QStringLiteral("SELECT avg(length(Photo)) / 1024 FROM photos")).toInt()));

    // 2. "Growth Chart (species)" as the menu runs it for an animal of the species.
    reports::RunInput chart;
    chart.db = &db;
    chart.dataFolder = session->folders().data;
    // Leaves the file's own selection aside; the formula below decides which records go in.
    chart.ownSelection = false;
    // The dates are left to a parameter instead of being written into the formula.
    chart.formulaLines = {QStringLiteral("{Master.species} = \"%1\" and {Activity.Activity} = \"Measurements\" and "
                                         "{Activity.Date} = {?DateRange}").arg(Species)};
    reports::ParameterValue range;
    range.from = QDate(2020, 1, 1);
    // Wide enough to hold every weighing, which run from early 2021 into late 2024 here.
    range.to = QDate(2026, 12, 31);
    chart.parameters.insert(0, range);
    const Timing chartTime = renderAndWrite(*session, QStringLiteral("Reports/growthchartspecies.rpt"), chart,
                                            scratch.filePath(QStringLiteral("chart.pdf")));
    // The species, Inactive flag and date range are written literally, so they must follow
    // Species, the inserted Inactive value of 0, and the range above.
    sqlite3_stmt* weights = prepare("SELECT m.Id, m.Name, m.CommonName, m.Species, m.Morph, m.Sex, a.Date, a.Weight, "
                                    "a.WeightUnit, a.Length, a.LengthUnit, a.Notes FROM master m JOIN activity a ON "
                                    "m.Id = a.Id WHERE m.Species = 'Python regius' AND m.Inactive = 0 AND a.Activity = "
                                    "'Measurements' AND a.Date BETWEEN '2020-01-01' AND '2026-12-31' "
                                    "ORDER BY m.Id, a.Date, a.Stamp");
    int measured = 0;
    // measured keeps the row count of the last pass; nothing writes between passes, so every pass
    // returns the same count.
    const double chartPlain = medianMs(3, [&] { measured = readAll(weights); });
    print(out, QStringLiteral("species growth chart"), chartTime, chartPlain,
          QStringLiteral("%1 measurements of %2 animals").arg(measured).arg(Animals));

    // Statements are finalized first because sqlite3_close refuses to close a connection that
    // still has unfinalized statements.
    for (sqlite3_stmt* st : {animals, photos, lastOnes, weights})
        sqlite3_finalize(st);
    sqlite3_close(raw);
}
