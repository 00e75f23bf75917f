#pragma once

#include "Rack.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace tovan::app {
class Prompter;
}
namespace tovan::store {
class Database;
}

namespace tovan::racks {

// Racks and their tubs: creating, reading, the selection marks, clearing and deleting. Every
// command that writes more than one row is one transaction; every statement binds its values.
class RackStore {
public:
    static constexpr int MaxTubs = 999;

    struct Created {
        bool created = false;
        QString refusal; // for the keeper; empty when created
        Rack rack;
    };

    static QString tooLargeMessage();                  // "Rack is too Large."
    static QString emptyIdMessage();
    static QString usedIdMessage(const QString& rackId);
    static QString noSizeMessage();
    static QString clearQuestion(const QString& rackId);
    static QString deleteQuestion(const QString& rackId);
    static QString noRackMessage(const QString& rackId);

    explicit RackStore(store::Database& db) : m_db(db) {}

    // The rack, its columns x rows empty tubs numbered row by row, and its scan code, together.
    // Refused: an empty or used ID (two racks of one ID would share their tubs), a size below
    // one tub or above MaxTubs.
    Created create(const QString& rackId, int columns, int rows);

    QStringList ids();       // table order
    QStringList sortedIds(); // alphabetical
    std::optional<Rack> rack(const QString& rackId);
    QList<Tub> tubs(const QString& rackId); // by tub number
    std::optional<Tub> tub(const QString& rackId, int number);
    // The rack and tub that hold the animal, if any.
    std::optional<Tub> tubOf(const QString& animalId);
    // Occupied tubs' animal IDs by tub number (the rack's cage cards).
    QStringList animalIds(const QString& rackId);

    // "Select/Deselect": True becomes False, anything else True. False when there is no such tub.
    bool toggleMark(const QString& rackId, int number);
    // Marks every occupied tub of the rack; returns how many.
    int selectAll(const QString& rackId);
    // Closing the rack window: every tub unmarked and its prepared feeding dropped.
    void resetWorkingData();

    // Both empty the rack's tubs and take its animals out of it, in one transaction; delete also
    // removes the rack and its tubs. Each asks first (OK/Abort) and does nothing on Abort; false
    // also for an unknown rack (with a message).
    bool clear(const QString& rackId, app::Prompter& prompter);
    bool remove(const QString& rackId, app::Prompter& prompter);

private:
    void emptyRack(const QString& rackId);

    store::Database& m_db;
};

} // namespace tovan::racks
