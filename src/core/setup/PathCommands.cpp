/*
 * Each command says what to do and asks for a folder through pickFolder, returning nothing and
 * writing nothing when none was picked. Otherwise it announces the path, writes one hh.ini line
 * through Session::changeHhIni and confirms it.
 */
#include "PathCommands.h"

#include "app/Folders.h"
#include "app/Prompter.h"
#include "app/Session.h"

#include <QFileInfo>

namespace tovan::setup::PathCommands {

namespace {

// A picked folder, or the folder of a picked file (the program file on a shared drive).
std::optional<QString> pickFolder(app::Prompter& prompter, const QString& start) {
    const auto picked = prompter.pickFolder(QStringLiteral("Browse to the desired location."), start);
    // A cancelled or blank pick counts as nothing picked.
    if (!picked || picked->trimmed().isEmpty())
        return std::nullopt;
    const QFileInfo info(*picked);
    // A picked file stands for the folder that holds it; either way the result is passed through
    // Folders::withSeparator.
    return app::Folders::withSeparator(info.isFile() ? info.absolutePath() : *picked);
}

} // namespace

std::optional<QString> setDataPath(app::Session& session, app::Prompter& prompter) {
    prompter.message(
        QStringLiteral("Browse to the shared Tovan base folder (the folder that holds Data and Reports) and open it "
                       "to set the path."));
    // Browsing starts from the current base folder.
    const auto folder = pickFolder(prompter, session.folders().base);
    if (!folder)
        return std::nullopt;
    prompter.message(QStringLiteral("Path will be set to ") + *folder + QStringLiteral(" You must restart Tovan now."));
    session.changeHhIni({{1, *folder}});
    prompter.message(*folder + QStringLiteral(" has been set.  Tovan will now close."));
    return folder;
}

std::optional<QString> setReportExportPath(app::Session& session, app::Prompter& prompter) {
    prompter.message(QStringLiteral("Browse to the location desired and open it to set the path.  The folder "
                                    "should already exist."));
    const auto folder = pickFolder(prompter, session.exportFolder());
    if (!folder)
        return std::nullopt;
    prompter.message(QStringLiteral("Path will be set to ") + *folder);
    session.changeHhIni({{2, *folder}});
    prompter.message(*folder + QStringLiteral(" has been set."));
    return folder;
}

} // namespace tovan::setup::PathCommands
