#include "CliContext.h"

#include "backup/BackupCommands.h"
#include "backup/BackupFolder.h"

#include <QDir>
#include <QFileInfo>

namespace tovan::cli {

// backup [--to DIR]: an archive of the data folder in the backup folder of backup2.ini, or DIR.
int backupCommand(CliContext& c) {
    QString folder;
    QStringList args = c.args;
    if (!args.isEmpty() && args.first() == QLatin1String("--to") && args.size() == 2) {
        folder = args.at(1);
    } else if (!args.isEmpty()) {
        return c.refuse(QStringLiteral("backup takes no arguments other than --to DIR."));
    }
    auto s = c.openSession();
    if (folder.isEmpty())
        folder = backup::BackupFolder::configured(s->files());
    const auto path = backup::BackupCommands(*s, c.prompter).backup(folder, folder);
    if (!path)
        return 1;
    c.out << QDir::toNativeSeparators(*path) << Qt::endl;
    return 0;
}

// backups [--in DIR]: the archives of the backup folder with their sizes, then the folder size.
int backupsCommand(CliContext& c) {
    QString folder;
    if (c.args.size() == 2 && c.args.first() == QLatin1String("--in"))
        folder = c.args.at(1);
    else if (!c.args.isEmpty())
        return c.refuse(QStringLiteral("backups takes no arguments other than --in DIR."));
    auto s = c.openSession();
    if (folder.isEmpty())
        folder = backup::BackupFolder::configured(s->files());
    c.out << QDir::toNativeSeparators(folder) << Qt::endl;
    for (const QString& name : backup::BackupFolder::archives(folder))
        c.out << name << '\t' << QFileInfo(QDir(folder).filePath(name)).size() << Qt::endl;
    c.out << QStringLiteral("Folder Size: ") << backup::BackupFolder::sizeText(backup::BackupFolder::size(folder))
          << Qt::endl;
    return 0;
}

// restore ARCHIVE [--yes]: puts the archive back into the data folder.
int restoreCommand(CliContext& c) {
    QStringList args = c.args;
    const bool yes = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.size() != 1)
        return c.refuse(QStringLiteral("restore takes the archive to restore from (and --yes to answer Yes)."));
    const QString archive = QFileInfo(args.first()).absoluteFilePath();
    if (!QFileInfo(archive).isFile())
        return c.refuse(QStringLiteral("There is no file %1.").arg(QDir::toNativeSeparators(archive)));
    auto s = c.openSession();
    CliPrompter yesPrompter(c.out, c.err, true);
    app::Prompter& prompter = yes ? static_cast<app::Prompter&>(yesPrompter) : c.prompter;
    return backup::BackupCommands(*s, prompter).restore(archive) ? 0 : 1;
}

} // namespace tovan::cli
