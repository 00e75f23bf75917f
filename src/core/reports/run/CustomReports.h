#pragma once

#include "ReportRequest.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tovan::app {
class Prompter;
}

namespace tovan::reports {

// The keeper's own report files, run by the custom report viewer with what is saved in them:
// no selection, no prompt values, no report group.
namespace CustomReports {

// base folder + "customreports/"
QString folder(const QString& base);
// The "*.rpt" files of one folder (any case of the extension), by name.
QStringList reportFiles(const QString& folder);
// The run of the chosen file (a full path) on the viewer's job; with nothing chosen the keeper
// is told "Please select a report to execute." and there is no run.
std::optional<ReportRequest> request(ReportJob& job, const QString& chosenFile, app::Prompter& prompter);

} // namespace CustomReports
} // namespace tovan::reports
