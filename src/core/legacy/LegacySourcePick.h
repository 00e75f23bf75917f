#pragma once

#include "app/Prompter.h"

#include <QString>
#include <optional>

namespace tovan::legacy {

// Asks where the older data is: its folder (the one holding Master.db, Activity.db, ...), or a
// backup file of it. The same question for the first start and the File menu.
class LegacySourcePick {
public:
    // The folder or backup file picked; none when the keeper cancelled.
    static std::optional<QString> ask(app::Prompter& prompter, const QString& startFolder);
};

} // namespace tovan::legacy
