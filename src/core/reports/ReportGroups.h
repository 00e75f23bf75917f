#pragma once

#include <QStringList>

namespace tovan::reports {

// Report groups with per-computer printer settings in reports.db.
QStringList reportGroups();

} // namespace tovan::reports
