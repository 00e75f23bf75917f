/*
 * Names backup archives, reads and writes the backup folder setting, and measures a backup folder:
 * its total size in bytes, that size as megabyte text, whether it passes the warning limit, and
 * which archives it holds.
 */
#include "BackupFolder.h"

#include "app/SettingsFiles.h"
#include "setup/SetupStart.h"

#include <QDir>
#include <QDirIterator>
#include <QLocale>

namespace tovan::backup::BackupFolder {

QString archiveName(const QDateTime& at) {
    // The English locale keeps the short month name the same whatever the system language is.
    return QStringLiteral("THD47_") + QLocale(QLocale::English).toString(at, QStringLiteral("yyyyMMMdd'at'HHmmss")) +
           QStringLiteral(".thd");
}

QString configured(const app::SettingsFiles& files) { return setup::SetupStart::backupFolder(files); }

void setConfigured(const app::SettingsFiles& files, const QString& folder) {
    // cleanPath drops a trailing separator and redundant parts before native separators are put
    // in.
    QString line = QDir::toNativeSeparators(QDir::cleanPath(folder));
    files.writeLines(app::SettingsFiles::Where::Program, QStringLiteral("backup2.ini"), {line});
}

qint64 size(const QString& folder) {
    qint64 total = 0;
    // Symbolic links are skipped; hidden and system files in every subfolder count. A missing
    // folder gives 0.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += it.nextFileInfo().size();
    return total;
}

QString sizeText(qint64 bytes) {
    // Binary megabytes: 13107200 bytes is 12.5 times 1048576, shown as "12.50 MBytes".
    return QString::number(double(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MBytes");
}

// Strictly greater: exactly WarningBytes does not warn.
bool exceedsWarning(qint64 bytes) { return bytes > WarningBytes; }

QStringList archives(const QString& folder) {
    QStringList out;
    // Only direct entries count, and the suffix matches in any case.
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ||
            name.endsWith(QLatin1String(".thd"), Qt::CaseInsensitive))
            out << name;
    return out;
}

} // namespace tovan::backup::BackupFolder
