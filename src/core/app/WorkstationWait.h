#pragma once

#include "store/BusyWait.h"

#include <QString>

namespace tovan::store {
class Database;
}

namespace tovan::app {

class Prompter;

// Another workstation holding the data for writing: the keeper is told and asked whether to go
// on waiting, instead of the command failing at the end of the busy timeout.
class WorkstationWait {
public:
    static QString question(); // begins "Waiting for another workstation ..."
    // A busy wait that asks through prompter; Yes waits once more.
    static store::BusyWait asking(Prompter& prompter);

    // Asks through prompter while it lives; the connection's earlier busy wait comes back after.
    WorkstationWait(store::Database& db, Prompter& prompter);
    ~WorkstationWait();
    WorkstationWait(const WorkstationWait&) = delete;
    WorkstationWait& operator=(const WorkstationWait&) = delete;

private:
    store::Database& m_db;
    store::BusyWait m_before;
};

} // namespace tovan::app
