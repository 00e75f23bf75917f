#pragma once

#include "ClutchRecord.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tovan::activity {
struct ActivityRecord;
}
namespace tovan::store {
class Database;
}
namespace tovan::app {
class Prompter;
}

namespace tovan::breeding {

// Clutch.DB: composing a clutch ID, creating the clutch record of a new clutch-kind activity,
// reading and editing a clutch. Writes run in the caller's transaction (a savepoint) or their own.
class ClutchRecords {
public:
    struct Composed {
        QString clutchId;
        QString refusal; // why no ID could be composed; empty when composed
    };
    struct Created {
        std::optional<ClutchRecord> record;
        QString refusal; // why nothing was created
    };

    static QString emptyClutchIdMessage(); // "Please enter Clutch Activity Data."
    static QString noSpeciesMessage(const QString& femaleId, const QString& species);

    explicit ClutchRecords(store::Database& db) : m_db(db) {}

    // ClutchPrefix + "yy" of the date + "-" + NextClutchNo + "*" + the female's ID, from the first
    // species record (table order) whose Species is the female's. With initialiseCounter (the
    // kind being set) an empty NextClutchNo is first set to 1 and stored.
    Composed composeClutchId(const QString& femaleId, const QDate& date, bool initialiseCounter);

    // The clutch record of a new clutch-kind activity, stored before the activity: counts, sire
    // and morph from the activity, NextClutchNo advanced, for eggs a barcode and the projected
    // hatch date. Refused, storing nothing, without a ClutchID or for another kind.
    // A scanned clutch (station posting) has no barcode, its good, bad and questionable counts at
    // 0 with the total from NumEggsLaid, and the incubation type of its kind.
    enum class Source { Entered, Scanned };
    Created createFor(const activity::ActivityRecord& activity, Source source = Source::Entered);

    // Storing a whole record. Refused (the message returned) when ClutchID is empty, unless a
    // record rewrite copies it as it is.
    std::optional<QString> insert(const ClutchRecord& record, bool rewrite = false);

    // The first record (table order) with this female and clutch ID.
    std::optional<ClutchRecord> read(const QString& femaleId, const QString& clutchId);

    // Stores the fields the Clutch Data tab edits (counts, dates, notes, final numbers, sires 2-5,
    // incubation type, male morph) into the record (FemaleID, ClutchID) of `edited`; the rest
    // stays as created. Refused like insert; a record that is not there throws StoreError.
    std::optional<QString> update(const ClutchRecord& edited, bool rewrite = false);

    // Deletes the clutch records of this female and clutch ID; returns how many.
    int remove(const QString& femaleId, const QString& clutchId);
    // The clutch records window's Delete Record: asks first (naming the clutch), then removes the
    // clutch record alone; its activity record stays. Nothing when the answer is No.
    static QString deleteQuestion(const QString& femaleId, const QString& clutchId);
    std::optional<int> removeAsked(app::Prompter& prompter, const QString& femaleId, const QString& clutchId);

private:
    struct SpeciesRow {
        qint64 rowid = 0;
        QString prefix;
        std::optional<qint64> nextClutchNo;
        std::optional<qint64> incubationDays;
    };
    std::optional<SpeciesRow> speciesOf(const QString& femaleId, QString* species = nullptr);

    store::Database& m_db;
};

} // namespace tovan::breeding
