/*
 * Exports every table as CSV into a folder the keeper picks, then reports the counts of tables,
 * rows and pictures. A failure becomes a warning built from the error's text.
 */
#include "CsvExportCommand.h"

#include "WaitCursor.h"
#include "app/Session.h"
#include "csv/CsvExport.h"
#include "store/StoreError.h"

#include <QDir>

namespace tovan::ui {

void exportAllTablesAsCsv(app::Session& session, app::Prompter& prompter) {
    const auto folder = prompter.pickFolder(QStringLiteral("Export All Tables as CSV"), session.exportFolder());
    // A cancelled pick or an empty path ends the command with no message.
    if (!folder || folder->isEmpty())
        return;
    try {
        csv::CsvExportSummary done;
        {
            const WaitCursor busy;
            done = csv::CsvExport::exportAll(session.db(), *folder);
        }
        prompter.information(QStringLiteral("%1 tables with %2 rows, and %3 pictures, were written to %4")
                                 .arg(done.tables)
                                 .arg(done.rows)
                                 .arg(done.files)
                                 .arg(QDir::toNativeSeparators(*folder)));
    } catch (const std::exception& e) {
        prompter.warning(store::errorText(e));
    }
}

} // namespace tovan::ui
