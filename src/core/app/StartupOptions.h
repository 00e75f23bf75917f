#pragma once

#include <QString>

namespace tovan::app {

struct StartupOptions {
    QString workstation;  // the workstation (program) folder; empty: TOVAN_WORKSTATION or ~/.config/tovan/
    QString baseOverride; // a base folder for this run only; hh.ini is not changed
    QString defaultBase;  // used when hh.ini names no base folder; empty: ~/Tovan/

    // Fills the empty folders from the environment and the user's home.
    StartupOptions resolved() const;
};

} // namespace tovan::app
