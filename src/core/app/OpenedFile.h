#pragma once

#include <QString>
#include <optional>

namespace tovan::app {

class Prompter;

// A file the desktop hands the program (a double-click on a .thd file, `tovan FILE`): a backup
// archive is restored, an animal transfer file offered for import. Both are .thd zip archives,
// so they are told apart by what they hold, not by their names.
class OpenedFile {
public:
    enum class Kind { Backup, AnimalTransfer, Other };
    struct Identified {
        Kind kind = Kind::Other;
        QString why; // for Other: what to tell the keeper
    };
    static Identified identify(const QString& path);

    // Before start, for a backup: into which base folder it goes. The keeper takes the base the
    // program is about to open, picks another, or declines (nothing: the program starts as usual
    // and nothing is restored).
    static std::optional<QString> restoreInto(const QString& archive, const QString& plannedBase, Prompter& prompter);
};

} // namespace tovan::app
