#pragma once

#include <QStringList>

namespace tovan::reports {

// Report groups with per-computer printer settings in reports.db.
QStringList reportGroups();

// The groups the program names in its runs.
inline QString activityGroup() { return QStringLiteral("Activity and Financial Reports"); }
inline QString chartsGroup() { return QStringLiteral("Charts"); }
inline QString barcodeLabelGroup() { return QStringLiteral("Main Screen Barcode Label"); }

} // namespace tovan::reports
