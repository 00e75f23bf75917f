#pragma once

#include "archive/ZipArchive.h"

#include <QStringList>

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app
namespace tovan::store {
class Database;
}

namespace tovan::backup {

// Puts a backup archive back into the live data folder. The archive is checked whole first
// (plain entry names, bounded size, no settings file of megabytes, the store entry passes the
// integrity check and is a store start-up would open: the program's tables with their fields and
// one setup row); then each of the program's tables the archived store holds replaces the live
// table of that name in one transaction (tables the archive lacks stay, tables of no use to the
// program are left out), the archive's other files overwrite their namesakes (copied in blocks),
// and the upgrade steps run so that an archive of an older layout comes up to date. A refused
// archive changes nothing. The unpacked copy is made beside the base folder; one left by a
// killed restore goes at the next.
namespace DatabaseRestore {

// Far more than any collection needs, small enough that a hostile archive cannot fill the disk.
constexpr qint64 MaxUnpacked = qint64(16) * 1024 * 1024 * 1024;

struct Outcome {
    QStringList tables; // the tables replaced
    QStringList files;  // the other files written
    bool upgraded = true;
};

// Throws archive::ZipError or store::StoreError when the archive is refused or cannot be used.
Outcome run(const QString& archivePath, store::Database& live, const app::SettingsFiles& files,
            app::Prompter& prompter, const QStringList& markerLines, const archive::ZipProgress& progress = {});

} // namespace DatabaseRestore

} // namespace tovan::backup
