#pragma once

#include <QDateTime>
#include <QStringList>

namespace tovan::app {
class SettingsFiles;
}

namespace tovan::backup::BackupFolder {

// Past this a finished backup suggests deleting some.
constexpr qint64 WarningBytes = qint64(512) * 1024 * 1024;

// "THD47_2026Dec13at094502.thd": English short month whatever the locale, so names sort and read
// the same on every computer.
QString archiveName(const QDateTime& at);

// Line 1 of backup2.ini (written with base folder + "backups" when missing).
QString configured(const app::SettingsFiles& files);
// Writes the folder, without a trailing separator, as line 1 of backup2.ini.
void setConfigured(const app::SettingsFiles& files, const QString& folder);

// Every file in the folder and its subfolders: what the backups take on the disk, work folders
// of interrupted runs included.
qint64 size(const QString& folder);
// "12.34 MBytes"
QString sizeText(qint64 bytes);
bool exceedsWarning(qint64 bytes);
// The *.zip and *.thd files in the folder, by name.
QStringList archives(const QString& folder);

} // namespace tovan::backup::BackupFolder
