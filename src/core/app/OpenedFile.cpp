/*
 * Tells the two kinds of .thd archive apart by what they hold, and asks where a backup is
 * restored. identify lists the entries within the restore size limit and checks them in order: a
 * backup first, then an animal transfer, else a reason for the keeper. restoreInto turns a
 * three-button choice and an optional folder pick into a base folder or nothing.
 */
#include "OpenedFile.h"

#include "Prompter.h"
#include "archive/ZipArchive.h"
#include "backup/DatabaseBackup.h"
#include "backup/DatabaseRestore.h"
#include "transfer/AnimalTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <utility>

namespace tovan::app {

OpenedFile::Identified OpenedFile::identify(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        return {Kind::Other, QStringLiteral("The file %1 does not exist.").arg(shown)};
    const QString neither =
        QStringLiteral("The file %1 is neither a backup nor an animal transfer file of Tovan Husbandry Database.")
            .arg(shown);
    QList<archive::ZipEntry> entries;
    try {
        // An archive that cannot be read or passes the size limit ends here, with its own message
        // after the general one.
        entries = archive::ZipArchive::checkedEntries(path, backup::DatabaseRestore::MaxUnpacked);
    } catch (const archive::ZipError& e) {
        return {Kind::Other, neither + QLatin1Char(' ') + e.message()};
    }
    QStringList names;
    for (const archive::ZipEntry& e : entries)
        names << e.name;
    // The store entry alone makes a backup, in any letter case, whatever else the archive holds.
    if (names.contains(backup::DatabaseBackup::storeEntry(), Qt::CaseInsensitive))
        return {Kind::Backup, {}};
    const QStringList transfer = transfer::AnimalTransfer::entryNames();
    // Starts false, so an archive with no entries is never a transfer file; names are compared
    // case-sensitively, and the first transfer table must be among them.
    bool onlyTransferTables = !names.isEmpty();
    for (const QString& n : std::as_const(names))
        onlyTransferTables = onlyTransferTables && transfer.contains(n);
    if (onlyTransferTables && names.contains(transfer.first()))
        return {Kind::AnimalTransfer, {}};
    return {Kind::Other, neither};
}

std::optional<QString> OpenedFile::restoreInto(const QString& archive, const QString& plannedBase, Prompter& prompter) {
    const int answer = prompter.choose(
        QStringLiteral("Where should the backup %1 be restored? Restoring replaces the tables of a data folder with "
                       "the backup's.\n\nThe program is about to open the base folder %2.")
            .arg(QFileInfo(archive).fileName(), QDir::toNativeSeparators(plannedBase)),
        {QStringLiteral("Restore Into This Folder"), QStringLiteral("Choose Another Folder..."),
         QStringLiteral("Do Not Restore")});
    if (answer == 0)
        return plannedBase;
    // Do Not Restore and -1 (closed, or a prompter that cannot ask) both decline.
    if (answer != 1)
        return std::nullopt;
    const auto picked = prompter.pickFolder(QStringLiteral("Base folder to restore the backup into"), plannedBase);
    // A cancelled or empty pick also declines.
    if (!picked || picked->isEmpty())
        return std::nullopt;
    return *picked;
}

} // namespace tovan::app
