/*
 * Carries out the backup window's commands and the shut-down question by calling DatabaseBackup,
 * DatabaseRestore and BackupFolder. Each failure becomes a warning through the prompter, and the
 * result comes back as an optional path or a bool. Backup and restore are split into parts that a
 * caller may run one by one, in the same order restore() uses.
 */
#include "BackupCommands.h"

#include "BackupFolder.h"
#include "DatabaseBackup.h"
#include "DatabaseRestore.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>

namespace tovan::backup {

namespace {
using Where = app::SettingsFiles::Where;
} // namespace

std::optional<QString> BackupCommands::backup(const QString& folder, const QString& shownFolder,
                                              const archive::ZipProgress& progress, const QDateTime& at) {
    // makeBackup already warned on failure, so only a made backup reaches the closing messages.
    auto path = makeBackup(folder, progress, at);
    if (path)
        backupComplete(shownFolder);
    return path;
}

std::optional<QString> BackupCommands::makeBackup(const QString& folder, const archive::ZipProgress& progress,
                                                  const QDateTime& at) {
    try {
        return DatabaseBackup::make(m_session.db(), m_session.folders(), folder, at, progress);
    } catch (const std::exception& e) {
        m_prompter.warning(QStringLiteral("The backup was not made. ") + store::errorText(e));
        return std::nullopt;
    }
}

void BackupCommands::backupComplete(const QString& shownFolder) {
    m_prompter.message(QStringLiteral("Backup process is complete."));
    // The size checked is that of shownFolder, which can differ from the folder written to.
    if (BackupFolder::exceedsWarning(BackupFolder::size(shownFolder)))
        m_prompter.message(
            QStringLiteral("Backups have exceeded 512 MB of disk space.  You may want to delete some."));
}

bool BackupCommands::restore(const QString& archive, const archive::ZipProgress& progress) {
    // Because of the short circuit, runRestore runs only after a Yes, and the closing message
    // follows only a restore that succeeded.
    if (!confirmRestore(archive) || !runRestore(archive, progress))
        return false;
    restoreComplete();
    return true;
}

bool BackupCommands::confirmRestore(const QString& archive) {
    if (archive.isEmpty()) {
        m_prompter.message(QStringLiteral("Please Select a Backup to Restore."));
        return false;
    }
    m_prompter.message(QStringLiteral("Restore Process Starting."));
    m_prompter.message(QStringLiteral("Data will be Restored from ") + QDir::toNativeSeparators(archive));
    // The default is No, so accepting the question without choosing does not restore.
    return m_prompter.confirm(QStringLiteral("Are you sure you want to restore from this backup?"),
                              app::Prompter::Default::No);
}

bool BackupCommands::runRestore(const QString& archive, const archive::ZipProgress& progress) {
    try {
        // The restore is given the lines of the session's hh ini along with the database and
        // settings files.
        DatabaseRestore::run(archive, m_session.db(), m_session.files(), m_prompter, m_session.hhIni().lines(),
                             progress);
    } catch (const std::exception& e) {
        m_prompter.warning(QStringLiteral("Nothing was restored. ") + store::errorText(e));
        return false;
    }
    return true;
}

void BackupCommands::restoreComplete() { m_prompter.message(QStringLiteral("Restore process is complete.")); }

bool BackupCommands::deleteArchive(const QString& archive) {
    if (archive.isEmpty()) {
        m_prompter.message(QStringLiteral("You did not select a file to delete"));
        return false;
    }
    if (!m_prompter.confirm(QStringLiteral("Are you sure you want to permanently delete this backup?"),
                            app::Prompter::Default::No))
        return false;
    QFile file(archive);
    // A failed removal is reported with QFile's error text, and the method returns false.
    if (!file.remove()) {
        m_prompter.warning(QStringLiteral("The backup %1 cannot be deleted: %2.")
                               .arg(QDir::toNativeSeparators(archive), file.errorString()));
        return false;
    }
    return true;
}

void BackupCommands::setLocation(const QString& folder) {
    BackupFolder::setConfigured(m_session.files(), folder);
    // The message reads the configured folder back rather than echoing the argument, so it shows
    // what was stored.
    m_prompter.message(QStringLiteral("Backup Path has been is set to: ") +
                       BackupFolder::configured(m_session.files()));
}

bool BackupCommands::backupAtShutDown() {
    const app::SettingsFiles& files = m_session.files();
    // backup.ini takes precedence over backupremind.ini; with neither flag set no backup runs and
    // no question is asked.
    if (files.flag(Where::Program, QStringLiteral("backup.ini")))
        return true;
    if (files.flag(Where::Program, QStringLiteral("backupremind.ini")))
        return m_prompter.confirm(QStringLiteral("Would you like to backup the database now?"));
    return false;
}

} // namespace tovan::backup
