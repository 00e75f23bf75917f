#pragma once

#include <QString>

namespace tovan::activity {

// What the main window shares with the Record Activity window for a run: whether that window
// edits a stored record (the cost rule quotes nothing then) and the food item that live
// scanning read last, waiting to be fed by the next "Feed". The session keeps one of these.
struct EntryFlags {
    bool editMode = false;
    QString pendingFood; // empty when none is waiting
};

} // namespace tovan::activity
