/*
 * Runs the start-of-program setup steps in order: makes sure backup2.ini names a folder, asks the
 * feeder tracking question while hh.ini has no answer, and copies the report templates for this
 * computer, with debug messages before and after.
 */
#include "SetupStart.h"

#include "ReportSettings.h"
#include "app/Prompter.h"
#include "app/Session.h"

namespace tovan::setup::SetupStart {

namespace {
using Where = app::SettingsFiles::Where;
const QString backupFile = QStringLiteral("backup2.ini");
} // namespace

QString knownBackupFolder(const app::SettingsFiles& files) {
    // The file's first line, or an empty string when the file has no lines.
    if (const auto lines = files.lines(Where::Program, backupFile))
        return lines->value(0);
    return files.folders().base + QStringLiteral("backups");
}

QString backupFolder(const app::SettingsFiles& files) {
    const QString folder = knownBackupFolder(files);
    // The folder is written only when files.flag is false for backup2.ini; otherwise the file is
    // left as it is.
    if (!files.flag(Where::Program, backupFile))
        files.writeLines(Where::Program, backupFile, {folder});
    return folder;
}

void askFeederTracking(app::Session& session, app::Prompter& prompter) {
    if (session.hhIni().feederTracking() != app::HhIni::NotSet)
        return;
    const bool on = prompter.confirm(
        QStringLiteral("Feeder Inventory Tracking is now available in Tovan.  Would you like to initialize it now?"));
    session.changeHhIni({{3, on ? QStringLiteral("true") : QStringLiteral("false")}});
    prompter.message(on ? QStringLiteral("Feeder Inventory Tracking has been Activated. Please select Feeder "
                                         "Inventory from the Edit Menu.")
                        : QStringLiteral("You may activate Feeder Inventory Tracking from the system setup menu at "
                                         "any time."));
}

void run(app::Session& session, app::Prompter& prompter) {
    session.debugMessage(prompter, QStringLiteral("starting setup params"));
    backupFolder(session.files());
    askFeederTracking(session, prompter);
    // The count of added rows is not used here.
    ReportSettings(session.db()).copyTemplates(session.computerName());
    session.debugMessage(prompter, QStringLiteral("setup params complete"));
}

} // namespace tovan::setup::SetupStart
