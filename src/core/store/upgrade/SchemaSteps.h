#pragma once

#include "UpgradeContext.h"

#include <QStringList>
#include <functional>

namespace tovan::store {

struct SchemaStep {
    QString version;       // the marker is "v" + version + ".ini"
    QStringList before;    // messages shown before the change
    QStringList after;     // messages shown once it is done
    std::function<void(UpgradeContext&)> change;
};

const QList<SchemaStep>& schemaSteps();
// True when the data has every column the step adds (steps that add none count as applied).
bool stepApplied(Database& db, const QString& version);

} // namespace tovan::store
