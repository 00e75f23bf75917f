#include "RackReports.h"

#include "RackStore.h"
#include "reports/run/Selection.h"

namespace tovan::racks::RackReports {

QString cageCardFile(CardSize size) {
    return size == CardSize::FourBySix ? QStringLiteral("Reports/cagecards4x6.rpt")
                                       : QStringLiteral("Reports/cagecards5x7.rpt");
}

reports::ReportRequest cageCards(store::Database& db, const QString& rackId, CardSize size, reports::ReportJob& job) {
    reports::ReportRequest r;
    r.job = &job;
    r.reportFile = cageCardFile(size);
    r.keepLoaded = true;
    // The formula refuses an empty list; no animal has an empty ID, so this one selects none.
    const QStringList ids = RackStore(db).animalIds(rackId);
    r.selection = reports::Selection::idList(ids.isEmpty() ? QStringList{QString()} : ids);
    return r;
}

reports::ReportRequest maintenance(reports::ReportJob& job) {
    reports::ReportRequest r;
    r.job = &job;
    r.reportFile = QString::fromLatin1(maintenanceFile());
    return r;
}

} // namespace tovan::racks::RackReports
