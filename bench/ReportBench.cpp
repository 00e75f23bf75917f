/*
 * Times a lifetime activity report, rendered and written to PDF, over the first animals that
 * together hold about 10,000 activity rows. It compares that with a second, read-only SQLite
 * handle reading the same joined rows. The ID list becomes a selection formula for the report
 * engine. The pages from the last render feed both the PDF timing and the printed page count.
 */
#include "ReportBench.h"

#include "BenchTimer.h"
#include "app/Session.h"
#include "reports/engine/FileReportEngine.h"
#include "reports/engine/RenderedReport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace tovan;

void benchActivityReport(QTextStream& out, app::Session& session) {
    store::Database& db = session.db();
    constexpr int wantedRows = 10000;
    // The first animals, in ID order, that hold 10,000 activity rows between them: the ID-list
    // selection the main window hands over.
    QStringList ids;
    int rows = 0;
    // The join leaves out animals with no activity. The check comes before each animal is added,
    // so the total reaches or passes 10,000: counts of 4,000, 4,000 and 3,000 give three animals
    // and 11,000 rows.
    for (const QVariantList& r : db.rows(QStringLiteral(
             "SELECT m.Id, count(*) FROM master m JOIN activity a ON a.Id = m.Id GROUP BY m.Id ORDER BY m.Id"))) {
        if (rows >= wantedRows)
            break;
        ids << r.at(0).toString();
        rows += r.at(1).toInt();
    }
    // Builds {Master.Id} in [ "A", "B" ] across several lines and doubles any quote inside an ID,
    // so an ID B"2 is written as "B""2".
    QStringList formula;
    for (int i = 0; i < ids.size(); ++i)
        formula << (i == 0 ? QStringLiteral("{Master.Id} in [ \"") : QStringLiteral(", \"")) +
                       QString(ids.at(i)).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    formula << QStringLiteral("]");

    const QString file = session.folders().baseFile(QStringLiteral("Reports/lifetimeactivityall.rpt"));
    auto engine = reports::makeFileReportEngine();
    reports::RunInput in;
    in.db = &db;
    in.dataFolder = session.folders().data;
    in.ownSelection = false;
    in.formulaLines = formula;
    QTemporaryDir scratch;
    const QString pdf = scratch.filePath(QStringLiteral("activity.pdf"));

    reports::RenderedReport rendered;
    // rendered keeps the last of the three renders, and writePdf is timed on it.
    const double renderMs = medianMs(3, [&] { rendered = engine->load(file)->render(in); });
    const double pdfMs = medianMs(3, [&] { reports::writePdf(rendered, pdf); });

    sqlite3* raw = nullptr;
    // A second handle on the same file, opened read-only, so the plain side runs apart from db's
    // connection.
    sqlite3_open_v2(db.path().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    QStringList marks;
    // One ? per ID; the IDs are bound in the same order inside the timed loop, because the earlier
    // reset does not rebind them.
    for (int i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("SELECT m.Id, m.Name, m.Species, m.CommonName, m.Morph, m.Sex, m.DOB, "
                                          "a.Date, a.Activity, a.FoodQty, a.FoodType, a.FoodState, a.FoodRefused, "
                                          "a.Regurge, a.PairedWith, a.Weight, a.WeightUnit, a.Length, a.LengthUnit, "
                                          "a.TotalAssociatedCost, a.Notes FROM master m JOIN activity a ON m.Id = a.Id "
                                          "WHERE m.Id IN (%1) ORDER BY m.Id, a.Date DESC, a.Stamp DESC")
                               .arg(marks.join(QLatin1Char(',')))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr);
    int plainRows = 0;
    const double plainMs = medianMs(3, [&] {
        sqlite3_reset(st);
        for (int i = 0; i < ids.size(); ++i) {
            const QByteArray id = ids.at(i).toUtf8();
            sqlite3_bind_text(st, i + 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        }
        plainRows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                (void)sqlite3_column_text(st, c);
            ++plainRows;
        }
    });
    sqlite3_finalize(st);
    sqlite3_close(raw);

    // A width of -44 left-aligns the title in 44 columns; the plain figure covers reading rows
    // only, with no layout or PDF.
    out << QStringLiteral("%1  ours %2 ms   plain SQL %3 ms (reading the rows only)")
               .arg(QStringLiteral("activity report to PDF (render + write)"), -44)
               .arg(renderMs + pdfMs, 8, 'f', 1)
               .arg(plainMs, 8, 'f', 1)
        << Qt::endl;
    // The PDF size is whole kilobytes, by integer division of the byte count.
    out << QStringLiteral("  (%1 animals, %2 activity rows, %3 pages; render %4 ms, PDF %5 ms, %6 KB; target under 5 s)")
               .arg(ids.size())
               .arg(plainRows)
               .arg(rendered.pages.size())
               .arg(renderMs, 0, 'f', 0)
               .arg(pdfMs, 0, 'f', 0)
               .arg(QFileInfo(pdf).size() / 1024)
        << Qt::endl;
}
