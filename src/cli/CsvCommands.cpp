/*
 * Implements export-csv and import-csv. Each takes exactly one folder argument, opens a session,
 * hands the store to the CSV exporter or importer, then prints the summary's counts of tables,
 * rows and files.
 */
#include "CliContext.h"

#include "csv/CsvExport.h"
#include "csv/CsvImport.h"

#include <QDir>

namespace tovan::cli {

int exportCsvCommand(CliContext& c) {
    if (c.args.size() != 1)
        return c.refuse(QStringLiteral("export-csv takes the folder to write, new or empty."));
    auto s = c.openSession();
    const csv::CsvExportSummary done = csv::CsvExport::exportAll(s->db(), c.args.first());
    c.out << QStringLiteral("%1 tables, %2 rows and %3 files written to %4")
                 .arg(done.tables)
                 .arg(done.rows)
                 .arg(done.files)
                 .arg(QDir::toNativeSeparators(c.args.first()))
          << Qt::endl;
    return 0;
}

int importCsvCommand(CliContext& c) {
    if (c.args.size() != 1)
        return c.refuse(QStringLiteral("import-csv takes the folder an export wrote."));
    // Only import checks that the folder exists before opening a session; export is handed a
    // folder that may still have to be made.
    if (!QFileInfo(c.args.first()).isDir())
        return c.refuse(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(c.args.first())));
    auto s = c.openSession();
    const csv::CsvImportSummary done = csv::CsvImport::importAll(s->db(), c.args.first(), c.prompter);
    // Each name the import skipped is reported on its own line before the totals.
    for (const QString& name : done.ignored)
        c.out << QStringLiteral("Left out %1: it names no table.").arg(name) << Qt::endl;
    c.out << QStringLiteral("%1 tables, %2 rows and %3 files read into %4")
                 .arg(done.tables)
                 .arg(done.rows)
                 .arg(done.files)
                 .arg(QDir::toNativeSeparators(s->folders().databaseFile()))
          << Qt::endl;
    return 0;
}

} // namespace tovan::cli
