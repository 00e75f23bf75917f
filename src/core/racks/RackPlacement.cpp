/*
 * Places animals in rack tubs and takes them out, keeping the tub's Animalid and the animal's
 * master rackid/tubid in step. Commands open a store::Transaction, collect refusal messages from
 * checks made inside it, and commit only when nothing was refused. The messages are shown through
 * the Prompter once the transaction scope has closed. refusePlacement holds the shared checks and
 * setPlace does the two writes. placeScans runs the scanner build line by line, serving both
 * scanPlan, which never commits, and buildWithScanner, which does.
 */
#include "RackPlacement.h"

#include "RackStore.h"
#include "app/Prompter.h"
#include "ids/ScanCodes.h"
#include "store/Database.h"
#include "store/Transaction.h"

namespace tovan::racks {

QString RackPlacement::occupiedMessage() {
    return QStringLiteral("Please Remove the Current Animal First.");
}
QString RackPlacement::elsewhereMessage() {
    return QStringLiteral(
        "This Animal is already in another location.  You must remove it from the current location first.");
}
QString RackPlacement::currentLocationMessage(const QString& rackId, int tub) {
    return QStringLiteral("The current location is Rack ") + rackId + QStringLiteral(" Bin ") +
           QString::number(tub) + QStringLiteral(".");
}
QString RackPlacement::noTubMessage() {
    return QStringLiteral("Rack or Tub not found.  Please check configuration on Rack Ops screen.");
}
QString RackPlacement::movedMessage(const QString& rackId, int tub) {
    return QStringLiteral("Location changed from Rack ") + rackId + QStringLiteral(" Bin ") + QString::number(tub) +
           QStringLiteral(".");
}
QString RackPlacement::unknownCodeMessage(const QString& line) {
    return QStringLiteral("Code ") + line + QStringLiteral(" not located in system.");
}
QString RackPlacement::noAnimalMessage(const QString& animalId) {
    return QStringLiteral("No animal has the ID %1.").arg(animalId);
}
QString RackPlacement::scanStartMessage() {
    return QStringLiteral(
        "Start Scanning at Tub 1 {in the top row} and scan from left to right, then move to the next row.");
}
QString RackPlacement::scanBlankMessage() {
    return QStringLiteral("If you need to leave a tub empty, press enter to create a blank line.");
}

void RackPlacement::setPlace(const QString& animalId, const QString& rackId, int tub) {
    // Only the row with the lowest rowid for this rack and tub number takes the animal, so
    // duplicated tub rows are never both filled.
    m_db.exec(QStringLiteral("UPDATE tubs SET Animalid = ? WHERE rowid = (SELECT rowid FROM tubs WHERE Rackid = ? "
                             "AND Tubid = ? ORDER BY rowid LIMIT 1)"),
              {animalId, rackId, tub});
    // The animal's own record gets the same place; if no master row has this Id, nothing changes
    // there.
    m_db.exec(QStringLiteral("UPDATE master SET rackid = ?, tubid = ? WHERE Id = ?"), {rackId, tub, animalId});
}

// Returns true on refusal, after appending the reasons. The checks run in order: tub exists, tub
// empty, animal in no tub, animal exists in master. Only the first failing check adds messages,
// two of them for an animal placed elsewhere.
bool RackPlacement::refusePlacement(const QString& rackId, int tub, const QString& animalId, QStringList& messages) {
    RackStore racks(m_db);
    const std::optional<Tub> target = racks.tub(rackId, tub);
    if (!target) {
        messages << noTubMessage();
        return true;
    }
    if (target->occupied()) {
        messages << occupiedMessage();
        return true;
    }
    // An animal already sitting in this very tub was caught by the occupied check above.
    if (const std::optional<Tub> there = racks.tubOf(animalId)) {
        messages << elsewhereMessage() << currentLocationMessage(there->rackId, there->number);
        return true;
    }
    if (m_db.scalar(QStringLiteral("SELECT 1 FROM master WHERE Id = ? LIMIT 1"), {animalId}).isNull()) {
        messages << noAnimalMessage(animalId);
        return true;
    }
    return false;
}

bool RackPlacement::place(const QString& rackId, int tub, const QString& animalId, app::Prompter& prompter) {
    QStringList messages;
    {
        store::Transaction tx(m_db);
        // On refusal the transaction goes out of scope uncommitted, so nothing is written.
        if (!refusePlacement(rackId, tub, animalId, messages)) {
            setPlace(animalId, rackId, tub);
            tx.commit();
        }
    }
    // Shown after the transaction, so no dialog waits while the store is locked.
    for (const QString& m : messages)
        prompter.message(m);
    // The result is true only when no check refused.
    return messages.isEmpty();
}

bool RackPlacement::removeAnimal(const QString& animalId) {
    // Without this guard, the tubs update below would match every tub whose Animalid is an empty
    // string.
    if (animalId.isEmpty())
        return false;
    store::Transaction tx(m_db);
    m_db.exec(QStringLiteral("UPDATE tubs SET Animalid = NULL WHERE Animalid = ?"), {animalId});
    int changed = m_db.changes();
    // The IS NOT NULL condition keeps changes() from counting a record that already had no place,
    // so the result is false when nothing really changed.
    m_db.exec(QStringLiteral("UPDATE master SET rackid = NULL, tubid = NULL WHERE Id = ? AND "
                             "(rackid IS NOT NULL OR tubid IS NOT NULL)"),
              {animalId});
    changed += m_db.changes();
    tx.commit();
    return changed > 0;
}

bool RackPlacement::removeFromTub(const QString& rackId, int tub) {
    const std::optional<Tub> t = RackStore(m_db).tub(rackId, tub);
    // A missing tub and an empty tub both give false without a transaction.
    if (!t || !t->occupied())
        return false;
    return removeAnimal(t->animalId);
}

bool RackPlacement::moveTo(const QString& animalId, const QString& rackId, int tub, app::Prompter& prompter) {
    RackStore racks(m_db);
    QStringList messages;
    bool moved = false;
    {
        store::Transaction tx(m_db);
        const std::optional<Tub> target = racks.tub(rackId, tub);
        // Unlike place, the target may already hold this same animal, and an animal sitting
        // elsewhere is moved rather than refused.
        if (!target)
            messages << noTubMessage();
        else if (target->occupied() && target->animalId != animalId)
            messages << occupiedMessage();
        else if (m_db.scalar(QStringLiteral("SELECT 1 FROM master WHERE Id = ? LIMIT 1"), {animalId}).isNull())
            messages << noAnimalMessage(animalId);
        if (messages.isEmpty()) {
            // The old tub is emptied before setPlace fills the new one. Moving into the tub the
            // animal already occupies still reports "Location changed from" that tub.
            if (const std::optional<Tub> before = racks.tubOf(animalId)) {
                messages << movedMessage(before->rackId, before->number);
                m_db.exec(QStringLiteral("UPDATE tubs SET Animalid = NULL WHERE Animalid = ?"), {animalId});
            }
            setPlace(animalId, rackId, tub);
            tx.commit();
            moved = true;
        }
    }
    for (const QString& m : messages)
        prompter.message(m);
    // The result can be true while movedMessage was still shown, since that message reports a
    // success, not a refusal.
    return moved;
}

bool RackPlacement::startsEmpty(const QStringList& lines) {
    // A first line holding only whitespace counts as empty.
    return !lines.isEmpty() && lines.first().trimmed().isEmpty();
}

std::optional<QList<RackPlacement::ScanLine>> RackPlacement::placeScans(const QString& rackId, const QStringList& lines,
                                                                        EmptyFirstLine emptyFirst) {
    const std::optional<Rack> rack = RackStore(m_db).rack(rackId);
    if (!rack)
        return std::nullopt;
    const qsizetype first = startsEmpty(lines) && emptyFirst == EmptyFirstLine::LeadingEnter ? 1 : 0;
    ids::ScanCodes codes(m_db);
    QList<ScanLine> out;
    for (int n = 1; n <= rack->tubCount() && first + n - 1 < lines.size(); ++n) {
        ScanLine s;
        s.tub = n;
        s.code = lines.at(first + n - 1).trimmed();
        if (!s.code.isEmpty()) {
            if (const std::optional<QString> animal = codes.animalId(s.code)) {
                s.animalId = *animal;
                // Each placement is written at once, so a later line scanning the same code is
                // refused by tubOf as already in a tub.
                if (!refusePlacement(rackId, n, *animal, s.refusals))
                    setPlace(*animal, rackId, n);
            } else {
                // An unknown code keeps animalId empty, so placed() is false for that line.
                s.refusals << unknownCodeMessage(s.code);
            }
        }
        out << s;
    }
    return out;
}

QList<RackPlacement::ScanLine> RackPlacement::scanPlan(const QString& rackId, const QStringList& lines,
                                                       EmptyFirstLine emptyFirst) {
    // The placements are made and rolled back, so the plan follows every rule of the build,
    // a code scanned twice included.
    store::Transaction tx(m_db);
    // An unknown rack gives an empty list. The transaction is never committed, so every placement
    // made by placeScans is dropped.
    return placeScans(rackId, lines, emptyFirst).value_or(QList<ScanLine>{});
}

int RackPlacement::buildWithScanner(const QString& rackId, const QStringList& lines, app::Prompter& prompter,
                                    EmptyFirstLine emptyFirst) {
    QStringList messages;
    int placed = 0;
    {
        store::Transaction tx(m_db);
        const std::optional<QList<ScanLine>> done = placeScans(rackId, lines, emptyFirst);
        if (!done) {
            // Returning here leaves the transaction uncommitted, and the refusals collected so far
            // are not shown.
            prompter.message(RackStore::noRackMessage(rackId));
            return 0;
        }
        for (const ScanLine& s : *done) {
            messages << s.refusals;
            // Only lines with an animal and no refusals are counted, so empty and unknown lines
            // add nothing.
            placed += s.placed() ? 1 : 0;
        }
        tx.commit();
    }
    for (const QString& m : messages)
        prompter.message(m);
    return placed;
}

} // namespace tovan::racks
