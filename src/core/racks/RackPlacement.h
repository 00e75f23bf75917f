#pragma once

#include <QString>
#include <QStringList>

namespace tovan::app {
class Prompter;
}
namespace tovan::store {
class Database;
}

namespace tovan::racks {

// Putting animals into tubs and taking them out. An animal's place is held by the tub
// (Animalid) and by the animal (rackid, tubid); every command here changes both in one
// transaction. Refusals are shown through the prompter and change nothing.
class RackPlacement {
public:
    static QString occupiedMessage(); // "Please Remove the Current Animal First."
    static QString elsewhereMessage();
    static QString currentLocationMessage(const QString& rackId, int tub);
    static QString noTubMessage();
    static QString movedMessage(const QString& rackId, int tub);
    static QString unknownCodeMessage(const QString& line);
    static QString noAnimalMessage(const QString& animalId);
    static QString scanStartMessage();
    static QString scanBlankMessage();

    explicit RackPlacement(store::Database& db) : m_db(db) {}

    // The rack window's "Place Animal in Bin": refused when the tub holds an animal or the animal
    // sits in any tub already.
    bool place(const QString& rackId, int tub, const QString& animalId, app::Prompter& prompter);
    // Takes the animal out of every tub that holds it and clears its place; false when it was in
    // none and its record named no place.
    bool removeAnimal(const QString& animalId);
    // "Remove Animal from Bin" on a tub; false when the tub holds no animal.
    bool removeFromTub(const QString& rackId, int tub);
    // The General tab's rack and bin boxes: moves the animal from wherever it is (saying so) into
    // the tub, which must exist and hold no other animal.
    bool moveTo(const QString& animalId, const QString& rackId, int tub, app::Prompter& prompter);

    // Build Rack With Scanner: one scanned animal code per tub from tub 1 on. A first line that is
    // empty comes from a scanner that types Enter before each code and is skipped; otherwise the
    // first line is tub 1. An empty line leaves its tub as it is; lines beyond the last tub are
    // ignored. One transaction; the refusals of single lines are shown after it. Returns how many
    // animals were placed.
    int buildWithScanner(const QString& rackId, const QStringList& lines, app::Prompter& prompter);

private:
    void setPlace(const QString& animalId, const QString& rackId, int tub);
    bool refusePlacement(const QString& rackId, int tub, const QString& animalId, QStringList& messages);

    store::Database& m_db;
};

} // namespace tovan::racks
