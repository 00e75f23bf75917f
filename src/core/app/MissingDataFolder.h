#pragma once

#include "Prompter.h"
#include "StartupOptions.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace tovan::app {

// The keeper chose to quit at start: nothing was made or changed.
class StartCancelled : public std::runtime_error {
public:
    StartCancelled() : std::runtime_error("start cancelled") {}
};

// Start-up on a base folder that holds no store (an unmounted shared folder, a changed hh.ini):
// a new data folder is made only when asked for, so a keeper's data is never replaced by an
// empty one in silence.
class MissingDataFolder {
public:
    struct Outcome {
        QString base;        // the base folder to open, ending with a separator
        bool create = false; // make a new data folder there
    };
    // Brings the older data folder (or backup file) `source` into a new data folder of `base`;
    // throws, with nothing made, when it cannot.
    using Importer = std::function<void(const QString& source, const QString& base)>;

    static bool hasStore(const QString& base);
    // base holds no store. By mode: asks until a folder with a store is chosen, creation is asked
    // for (Outcome), an older data folder was imported there, or the keeper quits
    // (StartCancelled); creates; or refuses (StoreError).
    static Outcome settle(const QString& base, StartupOptions::MissingStore mode, bool firstStart,
                          Prompter& prompter, const Importer& importer);
};

} // namespace tovan::app
