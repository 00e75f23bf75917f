/*
 * Writes an older, Paradox-format data folder once with the test fixture's writer, then times
 * legacy::LegacyImport bringing it into a freshly cleared target folder. It also tracks how often
 * the progress callback fires and the longest gap between calls. written.flag is created only
 * after all three tables are written, so an interrupted write is done again on the next run. The
 * total time is split at the last progress call into row work and the time after it.
 */
#include "LegacyBench.h"

#include "ParadoxFixture.h"
#include "app/Folders.h"
#include "legacy/LegacyImport.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

using namespace tovan;

namespace {

// 10,000 animals × 200 = 2,000,000 activity rows.
constexpr int Animals = 10000;
constexpr int ActivitiesPerAnimal = 200;

void writeSource(const QString& dir) {
    QDir().mkpath(dir);
    QList<QVariantList> master;
    QList<QVariantList> master2;
    for (int a = 0; a < Animals; ++a) {
        // Zero-padded to five digits, B00000 to B09999; the activity rows use the same format so
        // their Ids match.
        const QString id = QStringLiteral("B%1").arg(a, 5, 10, QLatin1Char('0'));
        master << QVariantList{id, QStringLiteral("Animal %1").arg(a), QStringLiteral("Python regius"),
                               QStringLiteral("Ball Python"), a % 2 ? QStringLiteral("M") : QStringLiteral("F"),
                               QDate(2015, 1, 1).addDays(a % 2000), QStringLiteral("Hatched here, fed well."),
                               a % 10 == 0};
        // FeedingInterval cycles from 7 to 13.
        master2 << QVariantList{id, 7 + a % 7};
    }
    test::writeParadoxTable(dir + QStringLiteral("/Master.db"),
                            {{QStringLiteral("Id"), 'A', 50}, {QStringLiteral("Name"), 'A', 50},
                             {QStringLiteral("Species"), 'A', 100}, {QStringLiteral("CommonName"), 'A', 75},
                             {QStringLiteral("Sex"), 'A', 1}, {QStringLiteral("DOB"), 'D'},
                             {QStringLiteral("Notes"), 'M', 40}, {QStringLiteral("Sold"), 'L'}},
                            master);
    test::writeParadoxTable(dir + QStringLiteral("/Master2.db"),
                            {{QStringLiteral("Id"), 'A', 50}, {QStringLiteral("FeedingInterval"), 'I'}}, master2);
    // Activity rows come from this callback, one row number at a time, instead of from a list; it
    // returns false past the last row.
    const auto activity = [](int r, QVariantList& values) {
        if (r >= Animals * ActivitiesPerAnimal)
            return false;
        // Row r is record n of animal r / 200: r = 401 is record 1 of B00002, dated 2016-01-08.
        const int a = r / ActivitiesPerAnimal;
        const int n = r % ActivitiesPerAnimal;
        const QDate date = QDate(2016, 1, 1).addDays(n * 7);
        values = {QStringLiteral("B%1").arg(a, 5, 10, QLatin1Char('0')), date,
                  n % 5 ? QStringLiteral("Feeding") : QStringLiteral("Shed"),
                  QString(date.toString(Qt::ISODate) + QStringLiteral(" 08:00:00.%1").arg(n)), 1, 250.0 + n};
        return true;
    };
    test::writeParadoxTable(dir + QStringLiteral("/Activity.db"),
                            {{QStringLiteral("Id"), 'A', 10}, {QStringLiteral("Date"), 'D'},
                             {QStringLiteral("Activity"), 'A', 20}, {QStringLiteral("Stamp"), 'A', 30},
                             {QStringLiteral("FoodQty"), 'I'}, {QStringLiteral("Weight"), 'N'}},
                            activity, 1252, 8);
    // Written last, so its presence means every table was written in full.
    QFile done(dir + QStringLiteral("/written.flag"));
    done.open(QIODevice::WriteOnly);
}

} // namespace

void benchLegacyImport(QTextStream& out, const QString& folder, app::Prompter& prompter) {
    const QString source = folder + QStringLiteral("/legacy");
    if (!QFile::exists(source + QStringLiteral("/written.flag"))) {
        QElapsedTimer w;
        w.start();
        writeSource(source);
        out << QStringLiteral("older folder written with pxlib in %1 s").arg(double(w.elapsed()) / 1000.0, 0, 'f', 1)
            << Qt::endl;
    }
    const QString base = folder + QStringLiteral("/legacy-target");
    // Cleared on every run so the import always lands in an empty folder.
    QDir(base).removeRecursively();
    const app::Folders target = app::Folders::forBase(folder + QStringLiteral("/ws"), base);
    int moves = 0;
    qint64 longestPauseMs = 0;
    qint64 lastProgressMs = 0;
    QElapsedTimer sincePrevious;
    sincePrevious.start();
    QElapsedTimer t;
    t.start();
    const legacy::LegacySummary summary =
        legacy::LegacyImport::run(source, target, prompter, {}, [&](const QString&, qint64, qint64) {
            ++moves;
            // restart returns the milliseconds since the previous call (since the start for the
            // first call), so the maximum is the longest stretch without progress.
            longestPauseMs = qMax(longestPauseMs, sincePrevious.restart());
            // Time of the latest progress call, used to split the total in the second output line.
            lastProgressMs = t.elapsed();
        });
    const double seconds = double(t.elapsed()) / 1000.0;
    qint64 rows = 0;
    for (const legacy::LegacyTableCount& c : summary.tables)
        rows += c.rows;
    out << QStringLiteral("import older folder (%1 rows)  %2 s (target under 60 s), progress moved %3 times, "
                          "longest pause %4 ms")
               .arg(rows)
               .arg(seconds, 0, 'f', 1)
               .arg(moves)
               .arg(longestPauseMs)
        << Qt::endl;
    out << QStringLiteral("  rows read and stored in %1 s; upgrade steps and moving into place %2 s")
               .arg(double(lastProgressMs) / 1000.0, 0, 'f', 1)
               .arg(seconds - double(lastProgressMs) / 1000.0, 0, 'f', 1)
        << Qt::endl;
}
