#pragma once

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

// File > "Export All Tables as CSV…": asks for a new or empty folder, writes every table into it
// and says what was written.
void exportAllTablesAsCsv(app::Session& session, app::Prompter& prompter);

} // namespace tovan::ui
