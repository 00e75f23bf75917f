#pragma once

#include "reports/run/ReportRequest.h"

namespace tovan::store {
class Database;
}

namespace tovan::racks {

// The rack window's report runs: the cage cards of every animal in the rack.
namespace RackReports {

enum class CardSize { FourBySix, FiveBySeven };

QString cageCardFile(CardSize size); // "Reports/cagecards4x6.rpt", "Reports/cagecards5x7.rpt"
// On the caller's job, not closed first; an empty rack selects no animal.
reports::ReportRequest cageCards(store::Database& db, const QString& rackId, CardSize size,
                                 reports::ReportJob& job);

// "Rack Maint. Due Report" / "Print Rack Maintenance Report": the report decides from rack.db
// which chores are due; no selection, no group.
inline const char* maintenanceFile() { return "Reports/rackmaint.rpt"; }
reports::ReportRequest maintenance(reports::ReportJob& job);

} // namespace RackReports
} // namespace tovan::racks
