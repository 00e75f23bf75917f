#pragma once

#include "ActivityRecord.h"
#include "breeding/ClutchRecord.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace tovan::app {
class Prompter;
struct ProgramFlags;
} // namespace tovan::app
namespace tovan::store {
class Database;
}

namespace tovan::activity {

// Storing, editing and deleting Activity.db records: the one way every writer stores a record.
//
// The Stamp is the governing date as "yyyyMMdd" followed by the storing time as
// "yyyy-MM-dd HH:mm:ss.zzz" (this form sorts in storing order, unlike a regional date). When an
// animal already has that key (a second record in the same millisecond), "/001", "/002" ... is
// appended: a longer text sorts after its prefix and before the next millisecond, so the key
// order stays the storing order.
class ActivityStore {
public:
    // Who stores the record decides what is derived (the program flags of the run).
    enum class Origin {
        Ordinary,       // Record Activity window, quick-post, bulk, live scanning
        RackPosting,    // rack feedings: everything from the rack window's date
        StationPosting, // station posting: Stamp kept as given, Month/Year from Date
        RecordRewrite,  // ID change, import: nothing derived
    };
    using Clock = std::function<QDateTime()>;

    struct NewActivity {
        Origin origin = Origin::Ordinary;
        QDate governingDate;         // the window's date; invalid means the record's Date
        bool feederTracking = false; // hh.ini line 4 (FeedingCost::trackingOn)
        // Apply the cost rule here, for writers without a cost box of their own (the window
        // quotes while the keeper types and passes the cost in the record).
        bool costFromStock = false;
        // The keeper's kinds list (ActivityKindsList::current); empty: the twenty-five named kinds.
        // A kind not in it is refused; one in another letter case is stored as listed.
        QStringList kinds;
    };
    struct Stored {
        bool stored = false;
        QString refusal;       // why nothing was stored (for the keeper); empty when stored
        ActivityRecord record; // as stored: Stamp, Month, Year, cost, counts
        std::optional<breeding::ClutchRecord> clutch; // the clutch record created with it
        QStringList messages; // to show through the Prompter (a stock shortage); never blocking
    };
    enum class Removal { Removed, Declined, NotFound };

    static inline const QString StoringTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    static QString emptyKindMessage();   // "You did not enter an activity type."
    static QString badQuantityMessage(); // "Food Qty Must be a Numeric Value."
    // A feeding of 0 to MaxFoodQty items (0: offered nothing, costs and draws nothing); more is a
    // typing slip (and would wrap the stock), less is no feeding.
    static constexpr int MaxFoodQty = 10000;
    static QString quantityRangeMessage();
    static QString noAnimalMessage(const QString& id);
    static QString deleteClutchQuestion();
    // As asked: names the clutch and the record ("Clutch BP24-3*F-1 and the Clutch (Eggs Laid)
    // record of F-1 of 03/05/2024 will be deleted."); dates in the entry format.
    static QString deleteClutchQuestion(const ActivityRecord& record, const QString& dateFormat);

    // Without a clock the system clock is read.
    explicit ActivityStore(store::Database& db, Clock clock = {});

    static Origin originOf(const app::ProgramFlags& flags);

    // Derives by origin and inserts; returns the record as stored. Ordinary and rack posting need
    // a valid governing date; station posting and rewrites need the Stamp they carry. Engine
    // errors (too long a text ...) throw StoreError and store nothing.
    ActivityRecord store(ActivityRecord record, Origin origin, const QDate& governingDate);

    // A new record as the writer's OK stores it, in one transaction: for the ordinary origin the
    // female-only rule and, for a clutch kind, its clutch record (the ClutchID composed already,
    // the total set to the sum of the counts); for a "Feed" with tracking on the stock draw; then
    // the record. Rack and station posting make no clutch record here; a rewrite only inserts.
    // A refusal or failure leaves nothing behind.
    Stored storeNew(ActivityRecord record, const NewActivity& how);

    // Stores an edited record over the one with key (edited.id, edited.stamp). Month and Year
    // follow the Date. The Stamp is kept, except that when the Date changes a Stamp that began
    // with the old date begins with the new one (the storing time kept): the key order must stay
    // the date order that the activity list and the pick lists read. Draws no stock and makes no
    // clutch. Returns the record as stored; a missing record or a food quantity out of range
    // throws StoreError.
    ActivityRecord update(const ActivityRecord& edited);

    std::optional<ActivityRecord> read(const QString& id, const QString& stamp);
    // An animal's records in key order (Id, Stamp).
    QList<ActivityRecord> list(const QString& id);
    // The animal's last record of this kind in key order (the window's "last feeding").
    std::optional<ActivityRecord> lastOfKind(const QString& id, const QString& kind);

    // A refusal scanned after the feeding: the animal's newest "Feed" record by Date (the later
    // stored of one day) gets FoodRefused True. False when the animal was never fed.
    bool markNewestFeedRefused(const QString& id);

    bool hasClutchRecord(const ActivityRecord& record);
    // Deletes the record; when it has a clutch record the keeper is asked first and, on Yes, the
    // clutch record goes with it. One transaction.
    Removal remove(const QString& id, const QString& stamp, app::Prompter& prompter);

private:
    QString uniqueStamp(const QString& id, const QString& prefix, const QString& time);
    void insertRow(const ActivityRecord& record);

    store::Database& m_db;
    Clock m_clock;
};

} // namespace tovan::activity
