#pragma once

#include <QString>

namespace tovan::app {
class Prompter;
class Session;
class SettingsFiles;
} // namespace tovan::app

namespace tovan::setup {

// What preparing the setup options does at every start of the desktop program, outside any
// window: the backup folder, the feeder inventory question while hh.ini has no answer, and this
// computer's copies of the report printer settings.
namespace SetupStart {

void run(app::Session& session, app::Prompter& prompter);

// Line 1 of backup2.ini; when the file is missing, base folder + "backups", written there.
QString backupFolder(const app::SettingsFiles& files);
// The same without writing anything, for a message about a store that cannot be opened.
QString knownBackupFolder(const app::SettingsFiles& files);
// Asked only while hh.ini line 4 is " "; the answer is written to hh.ini at once.
void askFeederTracking(app::Session& session, app::Prompter& prompter);

} // namespace SetupStart
} // namespace tovan::setup
