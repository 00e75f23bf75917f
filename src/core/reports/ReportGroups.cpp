#include "ReportGroups.h"

namespace tovan::reports {

QStringList reportGroups() {
    return {QStringLiteral("Activity and Financial Reports"), QStringLiteral("Charts"),
            QStringLiteral("Cage Card 4x6"),     QStringLiteral("Cage Card 4x6 All"),
            QStringLiteral("Cage Card 5x7"),     QStringLiteral("Cage Card 5x7 All"),
            QStringLiteral("Cage Label 5164"),   QStringLiteral("Clutch Label"),
            QStringLiteral("Barcode Labels"),    QStringLiteral("Main Screen Barcode Label")};
}

} // namespace tovan::reports
