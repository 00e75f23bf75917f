/*
 * Restores a backup archive into the live data folder in a fixed order. First the entries are
 * listed and bounded; oversized settings files and archives without the store entry are refused.
 * Everything is then unpacked into a staging work folder, where the store copy must pass the
 * integrity and fitness checks before anything live changes. After that, replaceTables rebuilds
 * each known table from the attached copy in one transaction, the other files are copied over
 * their namesakes, and the layout and schema upgrade steps run on the live store.
 */
#include "DatabaseRestore.h"

#include "BackupFolder.h"
#include "DatabaseBackup.h"
#include "app/SettingsFiles.h"
#include "app/WorkFolder.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/StoreHealth.h"
#include "store/Transaction.h"
#include "store/upgrade/NewDataFolder.h"
#include "store/upgrade/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>

namespace tovan::backup::DatabaseRestore {

namespace {

// The schema name under which the unpacked store copy is attached to the live connection for the
// copy statements.
const QString alias = QStringLiteral("restored");

// The archived layout, with the indexes the program relies on for a table it knows.
store::TableDef archivedLayout(store::Database& archived, const QString& table) {
    // Fields come from the archived file, and sqlName takes the table name as the archive lists
    // it.
    store::TableDef def = archived.layout(table);
    def.sqlName = table;
    if (const store::TableDef* known = store::Catalogue::findCarried(table))
        def.indexes = known->indexes;
    return def;
}

QStringList replaceTables(store::Database& live, const QString& storeCopy, const archive::ZipProgress& progress) {
    QStringList tables;
    // Opened only to read layouts, then closed by reset before the same file is attached.
    std::unique_ptr<store::Database> archived = store::Database::open(storeCopy);
    QList<store::TableDef> layouts;
    // Only the program's tables come back; anything else the file holds is no record of ours. An
    // older archive without the genes of the morphs leaves the keeper's present ones.
    for (const QString& name : archived->tableNames())
        if (store::Catalogue::findCarried(name))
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
            // Each table is dropped, created from its layout, filled, then indexed, so the indexes
            // are built once over the finished rows.
            live.exec(QStringLiteral("DROP TABLE IF EXISTS main.") + name);
            // Cached layouts are stale once a table is dropped or created.
            live.forgetLayouts();
            live.createTable(def);
            QStringList columns;
            for (const store::FieldDef& f : def.fields)
                columns << store::quoteIdentifier(f.name);
            const QString list = columns.join(QLatin1String(", "));
            // The same column list names both the target and the source columns, so values land by
            // field name, not by position in the archived table.
            live.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1").arg(name, list, alias));
            live.createIndexes(def);
            tables << def.sqlName;
            if (progress)
                progress(1.0, double(i + 1) / double(layouts.size()));
        }
        tx.commit();
    } catch (...) {
        // Reached after tx has left scope uncommitted; the alias is detached and the same
        // exception passes on.
        live.forgetLayouts();
        live.exec(QStringLiteral("DETACH DATABASE ") + alias);
        throw;
    }
    live.forgetLayouts();
    live.exec(QStringLiteral("DETACH DATABASE ") + alias);
    return tables;
}

// The archived store must be one start-up would open, or it would replace good tables with
// another program's.
void refuseForeignStore(const QString& storeCopy, const QString& archivePath) {
    QStringList faults;
    {
        std::unique_ptr<store::Database> archived = store::Database::open(storeCopy);
        // Scoped so the archived file is closed before the result is used, on a throw too.
        faults = store::StoreHealth::unfitStore(*archived);
    }
    if (!faults.isEmpty())
        throw archive::ZipError(QStringLiteral("The archive %1 does not hold a data file of this program: %2.")
                                    .arg(QDir::toNativeSeparators(archivePath), faults.join(QLatin1String("; "))));
}

// In blocks, so a large file costs no more memory than a small one.
void copyFile(const QString& from, const QString& to) {
    QFile in(from);
    // QSaveFile writes to a temporary file and replaces the target only at commit; a throw before
    // commit leaves the old file as it was.
    QSaveFile out(to);
    const auto refuse = [&](const QString& why) {
        throw archive::ZipError(QStringLiteral("The file %1 cannot be written: %2.").arg(QDir::toNativeSeparators(to), why));
    };
    if (!in.open(QIODevice::ReadOnly))
        refuse(in.errorString());
    if (!out.open(QIODevice::WriteOnly))
        refuse(out.errorString());
    // One 1 MiB buffer is reused for every block.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(block.data(), block.size());
        // A negative count is a read error; zero is the end of the file.
        if (got < 0)
            refuse(in.errorString());
        if (got == 0)
            break;
        if (out.write(block.constData(), got) != got)
            refuse(archive::ZipArchive::writeFailure(to, out.errorString()));
    }
    if (!out.commit())
        refuse(archive::ZipArchive::writeFailure(to, out.errorString()));
}

// A member larger than its kind of file can be is refused before anything is unpacked.
void refuseOversized(const QList<archive::ZipEntry>& entries, const QString& archivePath) {
    for (const archive::ZipEntry& e : entries)
        if (app::SettingsFiles::isSettingsFile(e.name) && e.size > app::SettingsFiles::maxBytes(e.name))
            throw archive::ZipError(QStringLiteral("The archive %1 holds %2 of %3, far more than a settings file "
                                                   "holds (at most %4); it is not a backup of a data folder.")
                                        .arg(QDir::toNativeSeparators(archivePath), e.name,
                                             BackupFolder::sizeText(e.size),
                                             BackupFolder::sizeText(app::SettingsFiles::maxBytes(e.name))));
}

} // namespace

Outcome run(const QString& archivePath, store::Database& live, const app::SettingsFiles& files,
            app::Prompter& prompter, const QStringList& markerLines, const archive::ZipProgress& progress) {
    // Entries are listed and checked against MaxUnpacked (16 GiB) before any byte is unpacked.
    const QList<archive::ZipEntry> entries = archive::ZipArchive::checkedEntries(archivePath, MaxUnpacked);
    refuseOversized(entries, archivePath);
    bool hasStore = false;
    for (const archive::ZipEntry& e : entries)
        hasStore = hasStore || e.name == DatabaseBackup::storeEntry();
    if (!hasStore)
        throw archive::ZipError(QStringLiteral("The archive %1 is not a backup of this program: it holds no %2. "
                                               "A backup made by the older program is brought in with File > "
                                               "\"Import Older Data Folder…\" into a new base folder.")
                                    .arg(QDir::toNativeSeparators(archivePath), DatabaseBackup::storeEntry()));

    const app::Folders& folders = files.folders();
    const QFileInfo base(QDir::cleanPath(folders.base));
    // Staging sits beside the base folder: base "/x/Data" stages in "/x/Data.restore". cleanPath
    // removes any trailing separator, so the file name is not empty.
    app::WorkFolder staging(base.absolutePath(), base.fileName() + QStringLiteral(".restore"));
    if (!staging.isValid())
        throw archive::ZipError(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(staging.path()));
    archive::ZipArchive::extractAll(archivePath, staging.path(), MaxUnpacked, progress);
    const QString storeCopy = staging.filePath(DatabaseBackup::storeEntry());
    try {
        // A damaged store is reported as a damaged archive rather than as a store error.
        DatabaseBackup::checkIntegrity(storeCopy);
    } catch (const store::StoreError& e) {
        throw archive::ZipError(QStringLiteral("The archive's %1 is damaged: %2")
                                    .arg(DatabaseBackup::storeEntry(), e.message()));
    }
    refuseForeignStore(storeCopy, archivePath);

    Outcome out;
    // This is the first live change; every refusal comes before it.
    out.tables = replaceTables(live, storeCopy, progress);
    for (const archive::ZipEntry& e : entries) {
        // The store and any journal files in the archive are not copied as plain files.
        if (e.name == DatabaseBackup::storeEntry() || DatabaseBackup::isJournal(e.name))
            continue;
        copyFile(staging.filePath(e.name), folders.dataFile(e.name));
        out.files << e.name;
    }
    // The layout step runs before the upgrade, which brings older restored tables up to the
    // current layout; upgraded carries its result.
    store::NewDataFolder::ensureLayout(live);
    store::UpgradeContext ctx{live, files, prompter, markerLines};
    out.upgraded = store::SchemaUpgrade::run(ctx);
    return out;
}

} // namespace tovan::backup::DatabaseRestore
