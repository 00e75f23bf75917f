/*
 * Builds the print request for a pick list. It takes the catalogue entry that matches the kind and
 * attaches a fillTables step that rebuilds feedpick from the session's database and collection
 * filter when the report runs.
 */
#include "PickListPrint.h"

#include "app/Session.h"
#include "reports/run/ReportCatalogue.h"

namespace tovan::feeding {

reports::ReportRequest PickListPrint::request(app::Session& session, PickListKind kind, const QDateTime& listDate,
                                              PickListBuilder::Progress progress) {
    const reports::ReportCatalogue catalogue(session.reportJobs(), session.files());
    const QString dateFormat = session.db().dateTextFormat();
    reports::ReportRequest r = kind == PickListKind::Today    ? catalogue.pickListToday(listDate, dateFormat)
                               : kind == PickListKind::Future ? catalogue.pickListFuture(listDate, dateFormat)
                                                              : catalogue.pickListProblem();
    // session is captured by reference, so it must outlive the request; progress is moved in and
    // reused by each run of fillTables.
    r.fillTables = [&session, kind, listDate, progress = std::move(progress)] {
        PickListBuilder(session.db()).build(kind, session.collectionFilter(), listDate, progress);
    };
    return r;
}

} // namespace tovan::feeding
