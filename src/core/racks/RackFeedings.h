#pragma once

#include "activity/ActivityStore.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::racks {

// Feeding a rack: each marked tub gets its animal's last feeding proposed, single tubs may be
// corrected, and posting stores one "Feed" per marked tub through the activity store in rack
// posting mode (dated with the rack window's date, stock drawn while tracking is on).
class RackFeedings {
public:
    struct Posted {
        int count = 0;        // Feed records stored
        QStringList messages; // shown to the keeper, in tub order
    };

    static QString preparedMessage();
    static QString postQuestion();
    static QString postedMessage(); // "Posting of Feeding Records is Complete."
    static QString noMasterMessage(const QString& animalId);
    // The marked tubs whose animal was never fed: posting them as prepared stores empty feedings.
    static QString neverFedMessage(const QStringList& tubs);

    struct Prepared {
        int count = 0;        // tubs prepared
        QStringList neverFed; // "Bin n (ID)" of those with no Feed to propose
    };
    static const QStringList& foodStates(); // "L", "PK", "FT"
    static QString badStateMessage(const QString& state);

    // Without a clock the store reads the system clock.
    explicit RackFeedings(app::Session& session, activity::ActivityStore::Clock clock = {});

    // Writes the last feeding (or empty, empty, 0) into every marked tub of the rack; unmarked
    // tubs stay as they are. One transaction.
    Prepared prepare(const QString& rackId);
    // The food editor's OK on one tub; false (nothing changed) when the tub is not marked.
    bool setFood(const QString& rackId, int tub, const QString& foodType, const QString& foodState, int quantity);
    // Posts every marked tub of the rack dated `date`, in one transaction: a tub whose animal has
    // no record, or is hidden by the collection filter, is skipped with a message, a stock shortage is reported and costs 0. The messages
    // are shown after the transaction and returned.
    Posted post(const QString& rackId, const QDate& date, app::Prompter& prompter);

private:
    app::Session& m_session;
    activity::ActivityStore::Clock m_clock;
};

} // namespace tovan::racks
