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
namespace DatabaseBackup {

// The store's entry in an archive.
QString storeEntry();
// The store's own journal files, never archived nor restored.
bool isJournal(const QString& fileName);

// Writes folder/THD47_....thd (the folder is created when missing) and returns its path.
// Throws archive::ZipError or store::StoreError; a failed run leaves no archive behind.
QString make(store::Database& live, const app::Folders& folders, const QString& folder, const QDateTime& at,
             const archive::ZipProgress& progress = {});

// Copies the open store into a new file at path and checks it.
void snapshot(store::Database& live, const QString& path);
// Throws StoreError unless PRAGMA integrity_check answers ok.
void checkIntegrity(const QString& path);

} // namespace DatabaseBackup

} // namespace tovan::backup
