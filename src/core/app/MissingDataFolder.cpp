/*
 * Settles where the data lives when the base folder holds no Data/hh.sqlite3. The Create and
 * Refuse modes answer without asking. Otherwise settle loops over a four-way question until the
 * keeper creates a store in the current folder, imports into it through the given Importer, picks
 * a folder that already has a store, or quits. The second value of the outcome is true only for
 * the two create paths.
 */
#include "MissingDataFolder.h"

#include "Folders.h"
#include "legacy/LegacySourcePick.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>

namespace tovan::app {

namespace {

// The values follow the order of the button texts passed to choose, so an index of 0 means create
// here.
enum Choice { CreateHere, ImportHere, ChooseAnother, Quit };

QString dataFolderText(const QString& base) {
    // Only the Data path is wanted here, so the program folder is passed empty; it is shown in
    // native separators.
    return QDir::toNativeSeparators(Folders::forBase(QString(), base).data);
}

QString question(const QString& base, bool firstStart) {
    return QStringLiteral("No data folder was found at %1.\n\n%2\n\nWhat would you like to do?")
        .arg(dataFolderText(base),
             firstStart ? QStringLiteral("This looks like the first start of Tovan on this computer: a new data "
                                         "folder can be made there, empty or with the records of an older data "
                                         "folder (or of a backup file of one).")
                        : QStringLiteral("If your data is kept on a shared or removable drive, check that it is "
                                         "connected and choose its folder. A new data folder there starts an empty "
                                         "collection, or one with the records of an older data folder."));
}

// The keeper may pick the base folder or the Data folder inside it.
std::optional<QString> baseWithStore(const QString& picked) {
    // A picked folder that already holds Data/hh.sqlite3 is itself the base.
    const QString folder = Folders::withSeparator(QDir(picked).absolutePath());
    if (MissingDataFolder::hasStore(folder))
        return folder;
    QDir dir(folder);
    // A picked folder named "Data" in any letter case that holds hh.sqlite3 yields its parent:
    // "/media/x/Data" gives "/media/x/". When cdUp fails at a root, nothing is found.
    if (dir.dirName().compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0 &&
        QFileInfo::exists(folder + QStringLiteral("hh.sqlite3")) && dir.cdUp())
        return Folders::withSeparator(dir.absolutePath());
    return std::nullopt;
}

} // namespace

bool MissingDataFolder::hasStore(const QString& base) {
    // The store counts as present whenever the file exists, whatever it holds.
    return QFileInfo::exists(Folders::forBase(QString(), base).databaseFile());
}

MissingDataFolder::Outcome MissingDataFolder::settle(const QString& base, StartupOptions::MissingStore mode,
                                                     bool firstStart, Prompter& prompter,
                                                     const Importer& importer) {
    using Mode = StartupOptions::MissingStore;
    if (mode == Mode::Create)
        return {base, true};
    if (mode == Mode::Refuse)
        throw store::StoreError(
            store::StoreError::Kind::NotFound,
            QStringLiteral("No data folder was found at %1. Nothing was created. Run \"tovan-cli init\" to create "
                           "a new data folder there, or name the base folder of your data with --base.")
                .arg(dataFolderText(base)));
    // Both change only when the keeper picks a folder without a store; later questions then name
    // that folder and use the second text.
    QString current = base;
    bool first = firstStart;
    for (;;) {
        const int choice = prompter.choose(
            question(current, first),
            {QStringLiteral("Start with an empty data folder"), QStringLiteral("Import an older data folder..."),
             QStringLiteral("Choose another folder..."), QStringLiteral("Quit")});
        if (choice == CreateHere)
            return {current, true};
        if (choice == ImportHere) {
            const auto source = legacy::LegacySourcePick::ask(prompter, QDir::homePath());
            // Closing the source pick returns to the question.
            if (!source)
                continue;
            try {
                importer(*source, current);
                return {current, false};
            } catch (const std::exception& e) {
                prompter.warning(store::errorText(e) + QStringLiteral("\n\nNothing was imported."));
                continue;
            }
        }
        // Quit, or any index outside the four, ends the start with StartCancelled.
        if (choice != ChooseAnother)
            throw StartCancelled();
        const auto picked = prompter.pickFolder(QStringLiteral("Choose the Base Folder of Your Data"), current);
        if (!picked)
            continue;
        if (const auto found = baseWithStore(*picked))
            return {*found, false};
        // The picked folder becomes the folder the question names, so choosing to create next
        // makes the store under its Data folder.
        current = Folders::withSeparator(QDir(*picked).absolutePath());
        first = false;
    }
}

} // namespace tovan::app
