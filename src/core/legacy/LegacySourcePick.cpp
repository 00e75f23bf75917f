/*
 * Asks the keeper whether the older data is a folder or a backup file, then opens the matching
 * picker at startFolder.
 */
#include "LegacySourcePick.h"

namespace tovan::legacy {

namespace {
// Values follow the order of the choices list. Cancel, index 2, matches neither, so nothing is
// picked.
enum Choice { DataFolder, BackupFile };
} // namespace

std::optional<QString> LegacySourcePick::ask(app::Prompter& prompter, const QString& startFolder) {
    const int choice = prompter.choose(
        QStringLiteral("Where is the older data?\n\nChoose its data folder (the folder that holds Master.db, "
                       "Activity.db and the other table files), or a backup file of it (THD47_....thd, or a .zip)."),
        {QStringLiteral("Its Data Folder..."), QStringLiteral("A Backup File..."), QStringLiteral("Cancel")});
    std::optional<QString> picked;
    if (choice == DataFolder)
        picked = prompter.pickFolder(QStringLiteral("Choose the Older Data Folder"), startFolder);
    else if (choice == BackupFile)
        picked = prompter.openFile(QStringLiteral("Choose the Backup File of the Older Data"), startFolder,
                                   QStringLiteral("Backup files (*.thd *.THD *.zip *.ZIP);;All files (*)"));
    // A cancelled picker and an all-blank path both read as no answer.
    if (!picked || picked->trimmed().isEmpty())
        return std::nullopt;
    return picked;
}

} // namespace tovan::legacy
