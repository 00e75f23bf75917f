#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

// File > "Import Older Data Folder…": the open data folder is left as it is; the older data comes
// into a new data folder under a base folder the keeper chooses, with a bar per table and the
// summary at the end. Returns that base folder when the keeper asked to open it at once.
std::optional<QString> importOlderDataFolder(app::Session& session, app::Prompter& prompter, QWidget* parent);

} // namespace tovan::ui
