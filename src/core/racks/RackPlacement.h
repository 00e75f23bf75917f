#pragma once

#include <QString>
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

    // How an empty first line of Build Rack With Scanner is read: a scanner that types Enter
    // before each code (the line is skipped, the next one is tub 1), or tub 1 left as it is.
    enum class EmptyFirstLine { LeadingEnter, TubOneEmpty };
    static bool startsEmpty(const QStringList& lines);

    // One scanned line and the tub it lands in.
    struct ScanLine {
        int tub = 0;
        QString code;         // the line as scanned (trimmed); empty: the tub is left as it is
        QString animalId;     // the code's animal; empty for an empty line or an unknown code
        QStringList refusals; // why the animal is not placed; empty when it is (or the line is empty)
        bool placed() const { return !animalId.isEmpty() && refusals.isEmpty(); }
    };
    // What buildWithScanner would do with these lines, tub by tub, without changing anything.
    QList<ScanLine> scanPlan(const QString& rackId, const QStringList& lines,
                             EmptyFirstLine emptyFirst = EmptyFirstLine::LeadingEnter);

    // Build Rack With Scanner: one scanned animal code per tub from tub 1 on (an empty first line
    // read as `emptyFirst` says). An empty line leaves its tub as it is; lines beyond the last tub
    // are ignored. One transaction; the refusals of single lines are shown after it. Returns how
    // many animals were placed.
    int buildWithScanner(const QString& rackId, const QStringList& lines, app::Prompter& prompter,
                         EmptyFirstLine emptyFirst = EmptyFirstLine::LeadingEnter);

private:
    // Places the lines' animals inside the caller's transaction; nothing for an unknown rack.
    std::optional<QList<ScanLine>> placeScans(const QString& rackId, const QStringList& lines, EmptyFirstLine emptyFirst);
    void setPlace(const QString& animalId, const QString& rackId, int tub);
    bool refusePlacement(const QString& rackId, int tub, const QString& animalId, QStringList& messages);

    store::Database& m_db;
};

} // namespace tovan::racks
