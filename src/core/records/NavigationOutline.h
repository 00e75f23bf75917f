#pragma once

#include "app/SettingsFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tovan::store {
class Database;
}

namespace tovan::records {

// One species of the outline with its animal IDs. An empty species holds the animals that have
// none: they stand at the top of the outline with no species line above them.
struct OutlineGroup {
    QString species;
    QStringList ids;
    bool operator==(const OutlineGroup&) const = default;
};

// The navigation outline in Data/tree.ini: the active animals by species, a species line followed
// by a tab and an ID per animal.
class NavigationOutline {
public:
    static QString fileName(); // "tree.ini" in the data folder

    // The lines for the active animals, ordered by species, then ID.
    static QStringList build(store::Database& db);
    // Builds and writes the outline (an empty file when no animal is active). Throws
    // std::runtime_error when the file cannot be written, leaving the old one in place.
    static void write(store::Database& db, const app::SettingsFiles& files);

    // The outline read back, or nothing when the file does not exist.
    static std::optional<QList<OutlineGroup>> read(const app::SettingsFiles& files);
    static QList<OutlineGroup> parse(const QStringList& lines);
};

} // namespace tovan::records
