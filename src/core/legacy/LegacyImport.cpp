/*
 * Imports an older data folder, or a backup zip of one, into a fresh data folder. A zip is first
 * unpacked into a temporary folder, and run then calls itself on that folder. Each catalogue table
 * whose file is present is opened and its fields are matched by name, ignoring case, before
 * anything is written. Rows are then copied into a new store built in a staging folder beside the
 * target, and the upgrade steps run on it there. Only when all of that succeeds are the files
 * moved into the target, settings first and the store last; on a throw, Staging removes the
 * half-built folder.
 */
#include "LegacyImport.h"

#include "BackupArchive.h"
#include "LegacyError.h"
#include "NotesPrompter.h"
#include "ParadoxTable.h"
#include "app/SettingsFiles.h"
#include "app/WorkFolder.h"
#include "store/Catalogue.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "store/upgrade/ListUpgrade.h"
#include "store/upgrade/NewDataFolder.h"
#include "store/upgrade/SchemaUpgrade.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <vector>

namespace tovan::legacy {

namespace {

// One older table ready for copying. columns and layout.fields run in step: columns[i] is the
// source field read for layout.fields[i]. layout is the catalogue definition cut down to the
// fields the older file has.
struct SourceTable {
    const store::TableDef* def;
    QString fileName;
    std::unique_ptr<ParadoxTable> table;
    QList<int> columns;       // source field index of each kept field
    store::TableDef layout;   // our table with the fields the older one has
};

// Returns the name as it is on disk, so a case-insensitive match can still be opened on a
// case-sensitive file system. An empty string means there is no such file.
QString findFile(const QStringList& names, const QString& wanted) {
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

// Builds in a folder beside the target and removes it unless released.
class Staging {
public:
    explicit Staging(const QString& path) : m_path(path) {}
    // Runs on every way out of run, throws included, so nothing left in the staging folder
    // outlives the import.
    ~Staging() {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    QString path() const { return m_path; }

private:
    QString m_path;
};

// A file of the same name in the target is removed first, since QFile::rename does not overwrite.
// A failed rename throws and leaves the files already moved where they are.
void moveInto(const QString& fromDir, const QString& toDir, const QStringList& names) {
    if (!QDir().mkpath(toDir))
        throw LegacyError(QStringLiteral("Cannot create the data folder %1").arg(QDir::toNativeSeparators(toDir)));
    for (const QString& name : names) {
        QFile::remove(QDir(toDir).filePath(name));
        if (!QFile::rename(QDir(fromDir).filePath(name), QDir(toDir).filePath(name)))
            throw LegacyError(QStringLiteral("Cannot move %1 into %2").arg(name, QDir::toNativeSeparators(toDir)));
    }
}

} // namespace

QStringList LegacySummary::lines() const {
    QStringList out;
    for (const LegacyTableCount& t : tables) {
        out << QStringLiteral("%1: %2 rows").arg(t.fileName).arg(t.rows);
        if (!t.emptyFields.isEmpty())
            out << QStringLiteral("  fields left empty: %1").arg(t.emptyFields.join(QLatin1String(", ")));
    }
    out << QStringLiteral("Photos carried: %1").arg(photos);
    if (upgradeSteps > 0)
        out << QStringLiteral("Upgrade steps run: %1").arg(upgradeSteps);
    if (!copiedFiles.isEmpty())
        out << QStringLiteral("Settings files copied: %1").arg(copiedFiles.join(QLatin1String(", ")));
    for (const QString& w : warnings)
        out << QStringLiteral("Warning: %1").arg(w);
    return out;
}

LegacySummary LegacyImport::run(const QString& sourceFolder, const app::Folders& target, app::Prompter& prompter,
                                const QStringList& markerLines, const Progress& progress) {
    // A file rather than a folder is taken to be a backup zip. The target is checked before
    // unpacking, so a refusal costs no unpack; the recursive call checks it again.
    if (QFileInfo(sourceFolder).isFile()) {
        if (QFileInfo::exists(target.databaseFile()))
            throw LegacyError(QStringLiteral("%1 already holds a data folder. Choose a new base folder for the import.")
                                  .arg(QDir::toNativeSeparators(target.base)));
        app::WorkFolder unpacked(QDir::tempPath(), QStringLiteral("tovan-older-data"));
        if (!unpacked.isValid())
            throw LegacyError(QStringLiteral("Cannot make a temporary folder to unpack the backup in."));
        BackupArchive::unpack(sourceFolder, unpacked.path());
        // The recursive call returns before unpacked goes out of scope, so the unpacked folder is
        // there for the whole import.
        return run(unpacked.path(), target, prompter, markerLines, progress);
    }
    const QDir source(sourceFolder);
    if (!source.exists())
        throw LegacyError(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(sourceFolder)));
    if (QFileInfo::exists(target.databaseFile()))
        throw LegacyError(QStringLiteral("%1 already holds a data folder. Choose a new base folder for the import.")
                              .arg(QDir::toNativeSeparators(target.base)));
    // Only regular files, sorted by name; findFile matches each catalogue file name against this
    // list.
    const QStringList names = source.entryList(QDir::Files, QDir::Name);

    // Every table is opened and its fields matched before anything is written.
    LegacySummary summary;
    std::vector<SourceTable> tables;
    for (const store::TableDef& def : store::Catalogue::tables()) {
        const QString fileName = findFile(names, def.fileName);
        if (fileName.isEmpty())
            continue;
        // layout starts as a copy of def; its fields are emptied and then refilled in the
        // catalogue's order with only those the older file has.
        SourceTable t{&def, fileName, std::make_unique<ParadoxTable>(source.filePath(fileName)), {}, def};
        t.layout.fields.clear();
        LegacyTableCount count{fileName, t.table->rowCount(), {}};
        QStringList leftOut;
        const QList<ParadoxField>& fields = t.table->fields();
        for (const ParadoxField& f : fields)
            if (std::none_of(def.fields.begin(), def.fields.end(), [&](const store::FieldDef& d) {
                    return d.name.compare(f.name, Qt::CaseInsensitive) == 0;
                }))
                leftOut << f.name;
        for (const store::FieldDef& d : def.fields) {
            int found = -1;
            // If two source fields match one name, ignoring case, the later one is used, since the
            // loop does not stop at the first match.
            for (int i = 0; i < fields.size(); ++i)
                if (fields.at(i).name.compare(d.name, Qt::CaseInsensitive) == 0)
                    found = i;
            if (found < 0) {
                count.emptyFields << d.name;
                continue;
            }
            t.columns << found;
            t.layout.fields << d;
        }
        // A key over a field the older table lacks would refuse its rows; the upgrade steps add it.
        for (const QString& k : def.primaryKey)
            if (!t.layout.field(k))
                t.layout.primaryKey.clear();
        if (!leftOut.isEmpty())
            summary.warnings << QStringLiteral("%1 has fields this program does not know, left out: %2")
                                    .arg(fileName, leftOut.join(QLatin1String(", ")));
        summary.tables << count;
        tables.push_back(std::move(t));
    }
    if (tables.empty())
        throw LegacyError(QStringLiteral("%1 holds none of the table files of a data folder (Master.db, Activity.db, ...).")
                              .arg(QDir::toNativeSeparators(sourceFolder)));

    // Every table's bar can be laid out before the first row is read.
    if (progress)
        for (const SourceTable& t : tables)
            progress(t.fileName, 0, t.table->rowCount());

    const QString base = QDir::cleanPath(target.base);
    // cleanPath drops a trailing separator, so a base of "/data/Herp/" stages in
    // "/data/Herp.importing", a sibling of the target rather than a folder inside it.
    Staging staging(base + QStringLiteral(".importing"));
    // Removed first, so leftovers of an earlier broken import cannot mix into this one.
    QDir(staging.path()).removeRecursively();
    const app::Folders aside = app::Folders::forBase(target.program, staging.path());
    if (!QDir().mkpath(aside.data))
        throw LegacyError(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(aside.data)));

    // Settings and flag files (markers among them) travel as they are.
    for (const QString& n : names) {
        if (!app::SettingsFiles::isSettingsFile(n))
            continue;
        // Size is checked before copying, so an oversized file never reaches the staging folder.
        if (QFileInfo(source.filePath(n)).size() > app::SettingsFiles::maxBytes(n))
            throw LegacyError(QStringLiteral("%1 is %2 KB, far more than a settings file holds; it is not one of the "
                                             "data folder's settings. Move it out of %3 and import again.")
                                  .arg(n)
                                  .arg(QFileInfo(source.filePath(n)).size() / 1024)
                                  .arg(QDir::toNativeSeparators(sourceFolder)));
        if (!QFile::copy(source.filePath(n), QDir(aside.data).filePath(n)))
            throw LegacyError(QStringLiteral("Cannot copy %1").arg(n));
        summary.copiedFiles << n;
    }

    {
        // db goes out of scope at the end of this block, before its file is moved into the target.
        auto db = store::Database::open(aside.databaseFile());
        try {
            // commit is reached only when every row of every table has gone in.
            store::Transaction tx(*db);
            for (SourceTable& t : tables) {
                db->createTable(t.layout);
                QStringList cols;
                for (const store::FieldDef& f : t.layout.fields)
                    cols << store::quoteIdentifier(f.name);
                // Placeholders follow layout order, so bind(c + 1) below fills each one with the
                // value of source field columns[c].
                store::Statement insert(*db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(store::quoteIdentifier(t.def->sqlName), cols.join(QLatin1String(", ")),
                                                      QStringList(cols.size(), QStringLiteral("?")).join(QLatin1String(", "))));
                const int rows = t.table->rowCount();
                const bool isPhotos = t.def->sqlName == QLatin1String("photos");
                for (int r = 0; r < rows; ++r) {
                    // Reports at rows 0, 1000, 2000 and so on; the call after the loop reports the
                    // end.
                    if (progress && r % 1000 == 0)
                        progress(t.fileName, r, rows);
                    const QVariantList values = t.table->row(r);
                    insert.reset();
                    for (int c = 0; c < t.columns.size(); ++c) {
                        const QVariant& v = values.at(t.columns.at(c));
                        // the animals' photos; a logo or other picture is not one
                        if (isPhotos && v.typeId() == QMetaType::QByteArray &&
                            t.layout.fields.at(c).type == store::FieldType::Image)
                            ++summary.photos;
                        insert.bind(c + 1, v);
                    }
                    try {
                        // A failing row is reported with its file and its 1-based row number: the
                        // tenth row reads "row 10".
                        insert.next();
                    } catch (const store::StoreError& e) {
                        throw LegacyError(QStringLiteral("%1, row %2: %3").arg(t.fileName).arg(r + 1).arg(e.message()));
                    }
                }
                if (progress)
                    progress(t.fileName, rows, rows);
            }
            tx.commit();
        } catch (const store::StoreError& e) {
            throw LegacyError(e.message());
        }
        store::NewDataFolder::ensureLayout(*db);
        const app::SettingsFiles files(aside);
        // Counted before the steps run, since running them leaves none pending.
        summary.upgradeSteps =
            int(store::SchemaUpgrade::pending(*db, files).size() + store::ListUpgrade::pending(files).size());
        // Notes and warnings from the steps are collected here; questions still reach the keeper.
        NotesPrompter notes(prompter);
        store::UpgradeContext ctx{*db, files, notes, markerLines};
        // The list steps a first start runs when its main window shows are run here too, so the
        // keeper meets no upgrade notes after the import either.
        const bool upgraded = store::SchemaUpgrade::run(ctx) && store::ListUpgrade::run(ctx, {});
        // Any warning counts as a failure even when both runs returned true.
        if (!upgraded || !notes.warnings().isEmpty())
            throw LegacyError(QStringLiteral("The older data could not be brought up to date; nothing was imported. %1")
                                  .arg(notes.warnings().join(QLatin1Char(' ')))
                                  .trimmed());

    }

    // Settings first, the store last: a data folder counts as made once its store is there.
    const QStringList made = QDir(aside.data).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList settings = made;
    // Taken out of the first move so that the store arrives alone and last.
    settings.removeAll(QStringLiteral("hh.sqlite3"));
    moveInto(aside.data, target.data, settings);
    moveInto(aside.data, target.data, {QStringLiteral("hh.sqlite3")});
    return summary;
}

} // namespace tovan::legacy
