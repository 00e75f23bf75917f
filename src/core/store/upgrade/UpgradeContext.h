#pragma once

#include "app/Prompter.h"
#include "app/SettingsFiles.h"
#include "store/Database.h"

#include <QStringList>
#include <functional>

namespace tovan::store {

// What an upgrade step works with.
struct UpgradeContext {
    Database& db;
    const app::SettingsFiles& files;
    app::Prompter& prompter;
    QStringList markerLines;                      // written into each marker; never read back
    std::function<void(int done, int total)> progress = {};
};

} // namespace tovan::store
