/*
 * Builds a store holding every catalogue table but only the fields with an empty addedBy, creating
 * the file's parent folder first.
 */
#include "OldLayout.h"

#include "store/Catalogue.h"

#include <QDir>
#include <QFileInfo>

namespace tovan::test {

std::unique_ptr<store::Database> createOldestLayout(const QString& dbPath) {
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    auto db = store::Database::open(dbPath);
    for (const store::TableDef& def : store::Catalogue::tables())
        db->createTable(def, [](const store::FieldDef& f) { return f.addedBy.isEmpty(); });
    return db;
}

} // namespace tovan::test
