#pragma once

#include "archive/ZipArchive.h"

#include <QDateTime>
#include <QString>

namespace tovan::app {
struct Folders;
}
namespace tovan::store {
class Database;
}

namespace tovan::backup {

// One backup archive of a data folder: the store as a consistent snapshot (taken through
// SQLite's online backup, so another workstation may go on writing) that has passed the
// integrity check, and every other file directly in the data folder as it is. Subfolders stay out.
// The store's copy is made in a work folder in the backup folder, after the space for it and the
// archive is found free; a killed backup's work folder goes at the next backup.
namespace DatabaseBackup {

// The name of the work folders (with the store's copy) a backup makes in its backup folder.
QString workName();
// The store's entry in an archive.
QString storeEntry();
// The store's own journal files, never archived nor restored.
bool isJournal(const QString& fileName);

// Writes folder/THD47_....thd (the folder is created when missing), its comment the program's
// ProgramVersion::description(), and returns its path.
// Throws archive::ZipError or store::StoreError; a failed run leaves no archive behind.
QString make(store::Database& live, const app::Folders& folders, const QString& folder, const QDateTime& at,
             const archive::ZipProgress& progress = {});

// Free bytes a backup needs in its folder: the store's copy and an archive of at most what it packs.
qint64 spaceNeeded(qint64 storeBytes, qint64 otherBytes);
// Throws archive::ZipError saying how much is needed when available (-1: unknown) is less.
void refuseWithoutSpace(const QString& folder, qint64 needed, qint64 available);

// Copies the open store into a new file at path and checks it.
void snapshot(store::Database& live, const QString& path);
// Throws StoreError unless PRAGMA integrity_check answers ok.
void checkIntegrity(const QString& path);

} // namespace DatabaseBackup

} // namespace tovan::backup
