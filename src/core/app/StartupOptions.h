#pragma once

#include <QString>
#include <functional>

namespace tovan::app {

struct StartupOptions {
    // What start-up does when the base folder holds no store: ask the keeper (the desktop), make
    // a new data folder there (`tovan-cli init`), or refuse with a message (every other command).
    enum class MissingStore { Ask, Create, Refuse };

    QString workstation;  // the workstation (program) folder; empty: TOVAN_WORKSTATION or ~/.config/tovan/
    QString baseOverride; // a base folder for this run only; hh.ini is not changed
    QString defaultBase;  // used when hh.ini names no base folder; empty: ~/Tovan/
    MissingStore missingStore = MissingStore::Ask;
    // Told how far an older data folder imported at the missing data folder's question has come:
    // each table's file name, rows read and rows in all.
    std::function<void(const QString& table, qint64 done, qint64 total)> importProgress;
    // Called when that import has ended, however it ended.
    std::function<void()> importEnded;

    // Fills the empty folders from the environment and the user's home.
    StartupOptions resolved() const;
    // The base folder a start with these (resolved) options opens: the override, else hh.ini's
    // line 2, else the default. Reads hh.ini, writes nothing.
    QString plannedBase() const;
};

} // namespace tovan::app
