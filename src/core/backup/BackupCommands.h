#pragma once

#include "archive/ZipArchive.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::backup {

// The four commands of the backup window and the question at shut-down, with their messages.
// The window, the shut-down and tovan-cli all come here.
class BackupCommands {
public:
    BackupCommands(app::Session& session, app::Prompter& prompter) : m_session(session), m_prompter(prompter) {}

    // Into folder (the window gives the one of backup2.ini); afterwards the size of shownFolder
    // (the window's list) is checked against the warning. The archive's path, or nothing when it
    // failed (said).
    std::optional<QString> backup(const QString& folder, const QString& shownFolder,
                                  const archive::ZipProgress& progress = {},
                                  const QDateTime& at = QDateTime::currentDateTime());
    // The two halves of backup(), for a window that shows the busy cursor around the first.
    std::optional<QString> makeBackup(const QString& folder, const archive::ZipProgress& progress = {},
                                      const QDateTime& at = QDateTime::currentDateTime());
    void backupComplete(const QString& shownFolder);

    // archive empty: nothing selected. True when restored.
    bool restore(const QString& archive, const archive::ZipProgress& progress = {});
    // The three parts of restore(): the messages and question, the run, the closing message.
    bool confirmRestore(const QString& archive);
    bool runRestore(const QString& archive, const archive::ZipProgress& progress = {});
    void restoreComplete();
    bool deleteArchive(const QString& archive);
    void setLocation(const QString& folder);

    // At shut-down: backup.ini runs a backup without asking, else backupremind.ini asks.
    bool backupAtShutDown();

private:
    app::Session& m_session;
    app::Prompter& m_prompter;
};

} // namespace tovan::backup
