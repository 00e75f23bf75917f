#include "DatabaseRestore.h"

#include "DatabaseBackup.h"
#include "app/SettingsFiles.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "store/upgrade/NewDataFolder.h"
#include "store/upgrade/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace tovan::backup::DatabaseRestore {

namespace {

const QString alias = QStringLiteral("restored");

// The archived layout, with the indexes the program relies on for a table it knows.
store::TableDef archivedLayout(store::Database& archived, const QString& table) {
    store::TableDef def = archived.layout(table);
    def.sqlName = table;
    if (const store::TableDef* known = store::Catalogue::find(table))
        def.indexes = known->indexes;
    return def;
}

QStringList replaceTables(store::Database& live, const QString& storeCopy, const archive::ZipProgress& progress) {
    QStringList tables;
    std::unique_ptr<store::Database> archived = store::Database::open(storeCopy);
    const QStringList names = archived->tableNames();
    QList<store::TableDef> layouts;
    for (const QString& name : names)
        layouts << archivedLayout(*archived, name);
    archived.reset();

    // The live file's tables are rebuilt from the layout read above, never from SQL text the
    // archive carries.
    live.exec(QStringLiteral("ATTACH DATABASE ? AS ") + alias, {storeCopy});
    try {
        store::Transaction tx(live);
        for (int i = 0; i < layouts.size(); ++i) {
            const store::TableDef& def = layouts.at(i);
            const QString name = store::quoteIdentifier(def.sqlName);
            live.exec(QStringLiteral("DROP TABLE IF EXISTS main.") + name);
            live.forgetLayouts();
            live.createTable(def);
            QStringList columns;
            for (const store::FieldDef& f : def.fields)
                columns << store::quoteIdentifier(f.name);
            const QString list = columns.join(QLatin1String(", "));
            live.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1").arg(name, list, alias));
            live.createIndexes(def);
            tables << def.sqlName;
            if (progress)
                progress(1.0, double(i + 1) / double(layouts.size()));
        }
        tx.commit();
    } catch (...) {
        live.forgetLayouts();
        live.exec(QStringLiteral("DETACH DATABASE ") + alias);
        throw;
    }
    live.forgetLayouts();
    live.exec(QStringLiteral("DETACH DATABASE ") + alias);
    return tables;
}

void copyFile(const QString& from, const QString& to) {
    QFile in(from);
    QSaveFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size() ||
        !out.commit())
        throw archive::ZipError(QStringLiteral("The file %1 cannot be written: %2.")
                                    .arg(QDir::toNativeSeparators(to), out.errorString()));
}

} // namespace

Outcome run(const QString& archivePath, store::Database& live, const app::SettingsFiles& files,
            app::Prompter& prompter, const QStringList& markerLines, const archive::ZipProgress& progress) {
    const QList<archive::ZipEntry> entries = archive::ZipArchive::checkedEntries(archivePath, MaxUnpacked);
    bool hasStore = false;
    for (const archive::ZipEntry& e : entries)
        hasStore = hasStore || e.name == DatabaseBackup::storeEntry();
    if (!hasStore)
        throw archive::ZipError(QStringLiteral("The archive %1 is not a backup of this program: it holds no %2.")
                                    .arg(QDir::toNativeSeparators(archivePath), DatabaseBackup::storeEntry()));

    const app::Folders& folders = files.folders();
    QTemporaryDir staging(folders.base + QStringLiteral(".restore-XXXXXX"));
    if (!staging.isValid())
        throw archive::ZipError(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(staging.path()));
    archive::ZipArchive::extractAll(archivePath, staging.path(), MaxUnpacked, progress);
    const QString storeCopy = staging.filePath(DatabaseBackup::storeEntry());
    try {
        DatabaseBackup::checkIntegrity(storeCopy);
    } catch (const store::StoreError& e) {
        throw archive::ZipError(QStringLiteral("The archive's %1 is damaged: %2")
                                    .arg(DatabaseBackup::storeEntry(), e.message()));
    }

    Outcome out;
    out.tables = replaceTables(live, storeCopy, progress);
    for (const archive::ZipEntry& e : entries) {
        if (e.name == DatabaseBackup::storeEntry() || DatabaseBackup::isJournal(e.name))
            continue;
        copyFile(staging.filePath(e.name), folders.dataFile(e.name));
        out.files << e.name;
    }
    store::NewDataFolder::ensureLayout(live);
    store::UpgradeContext ctx{live, files, prompter, markerLines};
    out.upgraded = store::SchemaUpgrade::run(ctx);
    return out;
}

} // namespace tovan::backup::DatabaseRestore
