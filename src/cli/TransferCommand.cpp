/*
 * Exports one animal to a transfer file or imports one, from the command line. Both commands drop
 * --yes from the arguments and use a prompter built to answer yes when it was given, and both
 * leave the transfer itself to AnimalTransfer.
 */
#include "CliContext.h"

#include "transfer/AnimalTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tovan::cli {

// export-animal ID FILE [--yes]: the animal's transfer file, copied to FILE.
int exportAnimalCommand(CliContext& c) {
    QStringList args = c.args;
    const bool yes = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.size() != 2)
        return c.refuse(QStringLiteral("export-animal takes the animal's ID and the file to write."));
    auto s = c.openSession();
    CliPrompter yesPrompter(c.out, c.err, true);
    app::Prompter& prompter = yes ? static_cast<app::Prompter&>(yesPrompter) : c.prompter;
    const auto archive = transfer::AnimalTransfer(*s, prompter).exportAnimal(args.at(0));
    if (!archive)
        return 1;
    // The archive that AnimalTransfer made is copied to FILE unless both paths resolve to the same
    // file.
    const QString target = QFileInfo(args.at(1)).absoluteFilePath();
    if (target != QFileInfo(*archive).absoluteFilePath()) {
        // QFile::copy does not overwrite, so an existing FILE is removed first.
        QFile::remove(target);
        if (!QFile::copy(*archive, target))
            return c.refuse(QStringLiteral("The file %1 cannot be written.").arg(QDir::toNativeSeparators(target)));
    }
    c.out << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

// import-animal FILE [--yes]: adds the animal of a transfer file, with a new scan code.
int importAnimalCommand(CliContext& c) {
    QStringList args = c.args;
    const bool yes = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.size() != 1)
        return c.refuse(QStringLiteral("import-animal takes the transfer file to import."));
    const QString file = QFileInfo(args.first()).absoluteFilePath();
    // The file must exist as a regular file before a session is opened.
    if (!QFileInfo(file).isFile())
        return c.refuse(QStringLiteral("There is no file %1.").arg(QDir::toNativeSeparators(file)));
    auto s = c.openSession();
    CliPrompter yesPrompter(c.out, c.err, true);
    app::Prompter& prompter = yes ? static_cast<app::Prompter&>(yesPrompter) : c.prompter;
    return transfer::AnimalTransfer(*s, prompter).importAnimal(file) ? 0 : 1;
}

} // namespace tovan::cli
