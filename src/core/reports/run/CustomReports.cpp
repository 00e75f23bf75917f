/*
 * Lists and starts the keeper's own .rpt files. folder() names the folder, reportFiles() lists it,
 * and request() turns the chosen path into a run on the custom viewer's job.
 */
#include "CustomReports.h"

#include "app/Prompter.h"

#include <QDir>

namespace tovan::reports::CustomReports {

// This is plain concatenation, so base must already end in a separator.
QString folder(const QString& base) { return base + QStringLiteral("customreports/"); }

QStringList reportFiles(const QString& folder) {
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.rpt")});
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList(); // name filters ignore case
}

std::optional<ReportRequest> request(ReportJob& job, const QString& chosenFile, app::Prompter& prompter) {
    if (chosenFile.isEmpty()) {
        prompter.information(QStringLiteral("Please select a report to execute."));
        return std::nullopt;
    }
    ReportRequest r;
    r.job = &job;
    r.reportFile = chosenFile;
    return r;
}

} // namespace tovan::reports::CustomReports
