/*
 * Imports an older data folder as one command. It asks for the source, then for a new base folder
 * offered beside the open one. It runs the import under a progress window and a wait cursor, then
 * shows the summary. If any step is declined or fails, no folder is returned.
 */
#include "LegacyImportCommand.h"

#include "LegacyImportProgress.h"
#include "LegacyImportSummary.h"
#include "app/Session.h"
#include "legacy/LegacyImport.h"
#include "legacy/LegacySourcePick.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QDir>

namespace tovan::ui {

std::optional<QString> importOlderDataFolder(app::Session& session, app::Prompter& prompter, QWidget* parent) {
    const auto source = legacy::LegacySourcePick::ask(prompter, QDir::homePath());
    if (!source)
        return std::nullopt;
    // The open data folder keeps its records: the import makes a data folder of its own.
    QDir beside(session.folders().base);
    // The folder picker starts at the parent of the open base folder.
    beside.cdUp();
    const auto picked = prompter.pickFolder(
        QStringLiteral("Choose a New Base Folder for the Imported Data"),
        beside.absolutePath());
    // A cancelled pick or a blank path ends the command before anything is read.
    if (!picked || picked->trimmed().isEmpty())
        return std::nullopt;
    const app::Folders target =
        app::Folders::forBase(session.folders().program, app::Folders::withSeparator(QDir(*picked).absolutePath()));

    legacy::LegacySummary summary;
    try {
        LegacyImportProgress progress(parent);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor restores the cursor when the try block is left, including when the import
        // throws, so the warning is shown with a normal cursor.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        summary = legacy::LegacyImport::run(*source, target, prompter, session.hhIni().lines(),
                                            [&](const QString& table, qint64 done, qint64 total) {
                                                progress.step(table, done, total);
                                            });
    } catch (const std::exception& e) {
        // The progress window has closed by this point, at the end of the try block.
        prompter.warning(store::errorText(e) + QStringLiteral("\n\nNothing was imported."));
        return std::nullopt;
    }
    LegacyImportSummary shown(summary, target.data, LegacyImportSummary::Offer::OpenNow, parent);
    // The base folder is returned only when the keeper accepts the summary's offer.
    if (shown.exec() != QDialog::Accepted)
        return std::nullopt;
    return target.base;
}

} // namespace tovan::ui
