#pragma once

#include "UpgradeContext.h"

#include <QString>
#include <QStringList>

namespace tovan::store {

// The recorded steps that bring an older data folder up to the present table layout. A step runs
// when its marker file is missing, or when the marker is there but the data lacks the step's
// columns (an older backup restored over a newer folder). Each step is one transaction: a failed
// step changes nothing and writes no marker.
class SchemaUpgrade {
public:
    static QStringList versions();                 // "13", "19", "22", ... in running order
    static QString markerName(const QString& version) { return QLatin1Char('v') + version + QLatin1String(".ini"); }
    static QStringList pending(Database& db, const app::SettingsFiles& files);
    // Runs the pending steps in order; stops at the first failure (its message shown) and returns false.
    static bool run(UpgradeContext& ctx);
    // Marks every step done (a new data folder is created at the present layout).
    static void writeAllMarkers(const app::SettingsFiles& files, const QStringList& lines);
};

} // namespace tovan::store
