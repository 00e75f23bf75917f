/*
 * Makes one backup archive of a data folder. It lists the files directly in the data folder,
 * skipping the store and its journals, and checks that the backup folder's disk has room. It then
 * copies the live store page by page into a work folder, checks the copy, and packs it first,
 * followed by the other files, into a named archive. storeEntry, isJournal and checkIntegrity also
 * serve the restore side to read such archives back.
 */
#include "DatabaseBackup.h"

#include "BackupFolder.h"
#include "app/Folders.h"
#include "app/ProgramVersion.h"
#include "app/WorkFolder.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <sqlite3.h>

namespace tovan::backup::DatabaseBackup {

namespace {

// Closes the connection when it leaves scope, on every throw path too. sqlite3_open_v2 may hand
// back a handle even when it fails, and closing a null handle does nothing.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close(db); }
};

QString engineMessage(sqlite3* db, const QString& what) {
    // A null handle means SQLite could not even allocate a connection, so there is no connection
    // to ask for a message.
    return what + QStringLiteral(": ") + QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

} // namespace

QString workName() { return QStringLiteral(".snapshot"); }

QString storeEntry() { return QStringLiteral("hh.sqlite3"); }

bool isJournal(const QString& fileName) {
    // Matches, for example, "hh.sqlite3-wal" or "HH.SQLITE3-SHM" in any case, but never the store
    // file itself.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fileName.compare(storeEntry() + QLatin1String(suffix), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void snapshot(store::Database& live, const QString& path) {
    Handle dest;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &dest.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        throw store::StoreError(engineMessage(dest.db, QStringLiteral("Cannot create %1").arg(path)));
    sqlite3_backup* run = sqlite3_backup_init(dest.db, "main", live.handle(), "main");
    if (!run)
        throw store::StoreError(engineMessage(dest.db, QStringLiteral("Cannot copy the store")));
    // All pages in one step: a write by another workstation meanwhile waits for the read lock
    // rather than restarting the copy.
    int rc = SQLITE_OK;
    do {
        // -1 asks for every remaining page at once. BUSY or LOCKED sleeps 100 ms and retries; any
        // other code ends the loop.
        rc = sqlite3_backup_step(run, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(100);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Finished before the result is judged, so the backup object is released on failure too; rc
    // still holds the last step's code.
    sqlite3_backup_finish(run);
    if (rc != SQLITE_DONE)
        throw store::StoreError(QStringLiteral("Cannot copy the store: ") +
                                archive::ZipArchive::writeFailure(path, QString::fromUtf8(sqlite3_errstr(rc))));
}

void checkIntegrity(const QString& path) {
    Handle db;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw store::StoreError(engineMessage(db.db, QStringLiteral("Cannot open %1").arg(path)));
    sqlite3_stmt* st = nullptr;
    // The quick check reads every page and record, which is what a copy can get wrong; matching
    // indexes against their tables is the full check of `tovan-cli check` on the live store.
    if (sqlite3_prepare_v2(db.db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
        throw store::StoreError(engineMessage(db.db, QStringLiteral("The store copy cannot be checked")));
    QStringList answers;
    int rc;
    // At most five answers are kept for the message. Stopping at the fifth leaves rc at
    // SQLITE_ROW, which is not treated as an engine failure.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW && answers.size() < 5)
        answers << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw store::StoreError(engineMessage(db.db, QStringLiteral("The store copy cannot be checked")));
    // A sound file answers with the single row "ok"; anything else, including no row at all,
    // throws.
    if (answers != QStringList{QStringLiteral("ok")})
        throw store::StoreError(QStringLiteral("The store failed its integrity check: ") +
                                answers.join(QStringLiteral("; ")));
}

// Worked example: a 100 MB store and 10 MB of other files need 210 MB, that is, the copy plus an
// archive of up to 110 MB.
qint64 spaceNeeded(qint64 storeBytes, qint64 otherBytes) { return 2 * storeBytes + otherBytes; }

void refuseWithoutSpace(const QString& folder, qint64 needed, qint64 available) {
    // -1 (unknown) lets the backup go ahead, and exactly enough space is enough.
    if (available < 0 || available >= needed)
        return;
    throw archive::ZipError(
        QStringLiteral("The disk of the backup folder %1 is too full: a backup of this data folder needs about %2 "
                       "free there (a copy of the store while it is packed, and the archive), and %3 is free. Free "
                       "some space (delete older backups) or choose another backup folder.")
            .arg(QDir::toNativeSeparators(folder), BackupFolder::sizeText(needed), BackupFolder::sizeText(available)));
}

QString make(store::Database& live, const app::Folders& folders, const QString& folder, const QDateTime& at,
             const archive::ZipProgress& progress) {
    if (!QDir().mkpath(folder))
        throw archive::ZipError(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(folder));
    QList<archive::ZipSource> files;
    qint64 otherBytes = 0;
    // Only files directly in the data folder count, hidden and system ones included, in name
    // order; subfolders are not entered.
    for (const QFileInfo& f : QDir(folders.data).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (f.fileName() == storeEntry() || isJournal(f.fileName()))
            continue;
        files << archive::ZipSource{f.fileName(), f.filePath()};
        otherBytes += f.size();
    }
    // The store's size comes from the live connection: for example, 1000 pages of 4096 bytes are
    // 4096000 bytes.
    const qint64 storeBytes = live.scalar(QStringLiteral("PRAGMA page_count")).toLongLong() *
                              live.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    // Work folders of killed runs go before the space is counted.
    app::WorkFolder::removeLeftovers(folder, workName());
    // Measured after the leftovers are removed, so the space they held counts as free.
    const QStorageInfo disk(folder);
    refuseWithoutSpace(folder, spaceNeeded(storeBytes, otherBytes), disk.isValid() ? disk.bytesAvailable() : -1);

    app::WorkFolder work(folder, workName());
    if (!work.isValid())
        throw archive::ZipError(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(work.path()));
    const QString copy = work.filePath(storeEntry());
    // The copy is checked before it is packed, so a damaged copy throws rather than ending up in
    // an archive.
    snapshot(live, copy);
    checkIntegrity(copy);

    // Prepended, so the store is the archive's first entry, ahead of the name-sorted other files.
    files.prepend(archive::ZipSource{storeEntry(), copy});
    const QString path = QDir(folder).filePath(BackupFolder::archiveName(at));
    // The comment names the program that wrote it, as its About window and --version do.
    archive::ZipArchive::create(path, files, progress, app::ProgramVersion::description());
    return path;
}

} // namespace tovan::backup::DatabaseBackup
