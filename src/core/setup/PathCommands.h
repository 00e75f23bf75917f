#pragma once

#include <QString>
#include <optional>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::setup {

// The setup window's path commands. Each asks for a folder, says what will happen and writes its
// line of hh.ini (only that line: whatever else the window holds is still the keeper's to keep
// or cancel). Picking nothing changes nothing.
namespace PathCommands {

// The base folder for the next start (hh.ini line 2); the program must close when one is given.
std::optional<QString> setDataPath(app::Session& session, app::Prompter& prompter);
// The report export folder (hh.ini line 3).
std::optional<QString> setReportExportPath(app::Session& session, app::Prompter& prompter);

} // namespace PathCommands
} // namespace tovan::setup
