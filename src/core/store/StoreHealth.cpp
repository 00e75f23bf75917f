/*
 * Judges whether a store file holds this program's tables by comparing the tables the database
 * reports against the catalogue. missingTables is the shared first step. problems turns its result
 * into check lines. unfitStore adds a field-by-field comparison of each present table for
 * restores. refuseDamaged throws before a start-up would create anything. A missing working table
 * is never counted as lost by unfitStore or refuseDamaged, and each refusal message ends with the
 * same restore hint naming the backup folder.
 */
#include "StoreHealth.h"

#include "Catalogue.h"
#include "StoreError.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace tovan::store::StoreHealth {

namespace {

// The folder is shown with the platform's native separators, so with backslashes on Windows.
QString restoreHint(const QString& backupFolder) {
    return QStringLiteral("Nothing was changed. Restore the Data folder from your most recent backup (kept in %1).")
        .arg(QDir::toNativeSeparators(backupFolder));
}

} // namespace

bool isWorkingTable(const QString& sqlName) {
    static const QSet<QString> working{QStringLiteral("feedpick"), QStringLiteral("scan"), QStringLiteral("reports")};
    return working.contains(sqlName);
}

QStringList missingTables(Database& db) {
    QSet<QString> present;
    // Names from the file are lower-cased before comparison, so a table stored as UserSetup still
    // counts as usersetup; the catalogue's sqlName values are matched as they stand.
    for (const QString& name : db.tableNames())
        present.insert(name.toLower());
    QStringList out;
    for (const TableDef& def : Catalogue::tables())
        if (!present.contains(def.sqlName))
            out << def.sqlName;
    return out;
}

QStringList problems(Database& db) {
    QStringList out;
    const QStringList missing = missingTables(db);
    for (const QString& t : missing)
        out << QStringLiteral("table %1 (%2) is missing").arg(Catalogue::get(t).fileName, t);
    // The row count is asked only when usersetup exists, so the count query never runs against a
    // table the file lacks.
    if (!missing.contains(QStringLiteral("usersetup"))) {
        const int rows = db.scalar(QStringLiteral("SELECT count(*) FROM usersetup")).toInt();
        if (rows != 1)
            out << QStringLiteral("usersetup.DB has %1 setup rows (expected 1)").arg(rows);
    }
    return out;
}

QStringList unfitStore(Database& db) {
    const QStringList missing = missingTables(db);
    // A file with none of the catalogue tables gets this single reason and no other lines, since a
    // field comparison would say nothing more.
    if (missing.size() == Catalogue::tables().size())
        return {QStringLiteral("none of its tables belong to this program")};
    QStringList out;
    QStringList lost;
    for (const QString& t : missing)
        if (!isWorkingTable(t))
            lost << Catalogue::get(t).fileName;
    if (!lost.isEmpty())
        out << QStringLiteral("it lacks %1 %2").arg(lost.size() == 1 ? QStringLiteral("the table") : QStringLiteral("the tables"),
                                                   lost.join(QLatin1String(", ")));
    for (const TableDef& def : Catalogue::tables()) {
        if (missing.contains(def.sqlName))
            continue;
        const TableDef& found = db.layout(def.sqlName);
        QStringList lacking;
        for (const FieldDef& f : def.fields) {
            // Only fields with an empty addedBy count, the fields the header calls common to every
            // layout of the table; names are matched ignoring case.
            if (!f.addedBy.isEmpty())
                continue;
            const bool present = std::any_of(found.fields.begin(), found.fields.end(), [&](const FieldDef& g) {
                return g.name.compare(f.name, Qt::CaseInsensitive) == 0;
            });
            if (!present)
                lacking << f.name;
        }
        if (lacking.isEmpty())
            continue;
        // At most five names are listed: with eight lacking fields the line reads A, B, C, D, E
        // and 3 more.
        const int shown = 5;
        QString names = QStringList(lacking.mid(0, shown)).join(QLatin1String(", "));
        if (lacking.size() > shown)
            names += QStringLiteral(" and %1 more").arg(lacking.size() - shown);
        out << QStringLiteral("its table %1 is not shaped as ours (it lacks %2)").arg(def.fileName, names);
    }
    if (!missing.contains(QStringLiteral("usersetup"))) {
        const int rows = db.scalar(QStringLiteral("SELECT count(*) FROM usersetup")).toInt();
        if (rows != 1)
            out << QStringLiteral("usersetup.DB has %1 setup rows (expected 1)").arg(rows);
    }
    return out;
}

void refuseEmptyFile(const QString& path, const QString& backupFolder) {
    throw DamagedStoreError(path,
                     QStringLiteral("The data file %1 is empty (0 bytes): it holds none of your records. %2")
                         .arg(QDir::toNativeSeparators(path), restoreHint(backupFolder)));
}

void refuseDamaged(Database& db, const QString& backupFolder) {
    const QStringList missing = missingTables(db);
    // Checked first, so a foreign file gets its own message instead of a list of every keeper
    // table.
    if (missing.size() == Catalogue::tables().size())
        throw DamagedStoreError(db.path(),
                         QStringLiteral("The file %1 is not a Tovan data file: none of its tables belong to this "
                                        "program. Nothing was changed. Check the base folder of your data, or "
                                        "restore the Data folder from a backup (kept in %2).")
                             .arg(QDir::toNativeSeparators(db.path()), QDir::toNativeSeparators(backupFolder)));
    QStringList lost;
    for (const QString& t : missing)
        if (!isWorkingTable(t))
            lost << Catalogue::get(t).fileName;
    // The wording follows the count: one lost table reads 'the table X, which holds', two read
    // 'the tables X, Y, which hold'. When only working tables are missing, nothing is thrown and
    // the caller may go on.
    if (!lost.isEmpty())
        throw DamagedStoreError(db.path(),
                         QStringLiteral("The data file %1 is damaged: it lacks %2 %3, which %4 your records. %5")
                             .arg(QDir::toNativeSeparators(db.path()),
                                  lost.size() == 1 ? QStringLiteral("the table") : QStringLiteral("the tables"),
                                  lost.join(QLatin1String(", ")),
                                  lost.size() == 1 ? QStringLiteral("holds") : QStringLiteral("hold"),
                                  restoreHint(backupFolder)));
}

} // namespace tovan::store::StoreHealth
