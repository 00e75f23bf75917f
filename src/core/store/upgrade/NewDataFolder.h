#pragma once

#include "app/SettingsFiles.h"
#include "store/Database.h"

namespace tovan::store {

// A data folder at the present layout, ready for a first animal.
class NewDataFolder {
public:
    // Creates Data/hh.sqlite3 (built aside and renamed into place, so an interrupted creation
    // leaves no half-made store), the kinds and food lists when missing, the shipped report
    // files in the base folder's Reports, and every marker.
    static void create(const app::SettingsFiles& files, const QStringList& markerLines);
    // Creates any of the seventeen tables the file lacks (the report settings with their template
    // rows), the program's own working tables, and the indexes the program relies on. At start
    // only working tables can be missing.
    static void ensureLayout(Database& db);
};

} // namespace tovan::store
