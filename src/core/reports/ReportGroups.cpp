/*
 * Lists the report groups in a fixed order: three come from the inline helpers so their text is
 * shared, and the rest are literal names.
 */
#include "ReportGroups.h"

namespace tovan::reports {

QStringList reportGroups() {
    return {activityGroup(),                     chartsGroup(),
            QStringLiteral("Cage Card 4x6"),     QStringLiteral("Cage Card 4x6 All"),
            QStringLiteral("Cage Card 5x7"),     QStringLiteral("Cage Card 5x7 All"),
            QStringLiteral("Cage Label 5164"),   QStringLiteral("Clutch Label"),
            QStringLiteral("Barcode Labels"),    barcodeLabelGroup()};
}

} // namespace tovan::reports
