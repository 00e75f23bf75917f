#pragma once

#include "PickListBuilder.h"
#include "reports/run/ReportRequest.h"

#include <QDateTime>

namespace tovan::app {
class Session;
}

namespace tovan::feeding {

// A pick list as the Feeding menu prints it. feedpick.db is one table shared by every workstation,
// so the list is built inside the report run's own transaction: the report reads exactly the rows
// its build made, never another workstation's list built in between.
class PickListPrint {
public:
    // The request for the general job; running it builds the list (under the session's collection
    // filter, days counted to `listDate`) and prints it. `listDate` is the pick-list date: now for
    // today's and the problem list, the chosen date for the future list.
    static reports::ReportRequest request(app::Session& session, PickListKind kind, const QDateTime& listDate,
                                          PickListBuilder::Progress progress = {});
};

} // namespace tovan::feeding
