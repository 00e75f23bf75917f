/*
 * Prepares and posts rack feedings with the tubs table as the state between steps: prepare copies
 * each marked tub's last Feed into its food columns, setFood edits one marked tub, and post turns
 * every marked tub into a stored Feed activity. post stores whatever the food columns hold, so
 * prepare and any edits come first. Posting raises the session's rack-posting flag for its whole
 * length, writes every record in one transaction, and shows its messages only after that
 * transaction ends.
 */
#include "RackFeedings.h"

#include "RackStore.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "feeding/FeedingCost.h"
#include "app/ProgramFlags.h"
#include "records/CollectionFilter.h"
#include "store/Database.h"
#include "store/FilterExpression.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

namespace tovan::racks {

QString RackFeedings::preparedMessage() {
    return QStringLiteral("Feedings have been generated for selected animals in the rack.  Please verify the data "
                          "before posting to activity history.");
}
QString RackFeedings::postQuestion() {
    return QStringLiteral(
        "Are you sure all information on feedings is correct and that you want to post the feeding records?");
}
QString RackFeedings::postedMessage() {
    return QStringLiteral("Posting of Feeding Records is Complete.");
}
QString RackFeedings::noMasterMessage(const QString& animalId) {
    return QStringLiteral("Could not locate Master Record for ") + animalId;
}
QString RackFeedings::neverFedMessage(const QStringList& tubs) {
    return QStringLiteral("Never fed, so their feeding is empty: %1.  Choose their food with Change Food Item (right "
                          "click on the tub), or deselect them, before posting.")
        .arg(tubs.join(QLatin1String(", ")));
}
const QStringList& RackFeedings::foodStates() {
    // Built once and returned by reference on every call.
    static const QStringList states{QStringLiteral("L"), QStringLiteral("PK"), QStringLiteral("FT")};
    return states;
}
QString RackFeedings::badStateMessage(const QString& state) {
    return QStringLiteral("The food state %1 is not one of L, PK and FT.").arg(state);
}

RackFeedings::RackFeedings(app::Session& session, activity::ActivityStore::Clock clock)
    : m_session(session), m_clock(std::move(clock)) {}

RackFeedings::Prepared RackFeedings::prepare(const QString& rackId) {
    store::Database& db = m_session.db();
    activity::ActivityStore activities(db, m_clock);
    Prepared prepared;
    store::Transaction tx(db);
    for (const Tub& t : RackStore(db).tubs(rackId)) {
        // Only an explicit true counts; an unset mark and false are both skipped.
        if (t.flagged != true)
            continue;
        const std::optional<activity::ActivityRecord> last = activities.lastOfKind(t.animalId, QStringLiteral("Feed"));
        // Missing or empty fields become NULL, so a never-fed tub ends with empty type and state
        // and quantity 0.
        const QVariant type = last && !last->foodType.isEmpty() ? QVariant(last->foodType) : QVariant();
        const QVariant state = last && !last->foodState.isEmpty() ? QVariant(last->foodState) : QVariant();
        const int qty = last ? last->foodQty.value_or(0) : 0;
        db.exec(QStringLiteral("UPDATE tubs SET Foodtype = ?, Foodstate = ?, Foodqty = ? WHERE Rackid = ? AND Tubid = ?"),
                {type, state, qty, rackId, t.number});
        ++prepared.count;
        // A marked tub with no animal counts as prepared but is not listed as never fed.
        if (!last && t.occupied())
            prepared.neverFed << QStringLiteral("Bin %1 (%2)").arg(t.number).arg(t.animalId);
    }
    tx.commit();
    return prepared;
}

bool RackFeedings::setFood(const QString& rackId, int tub, const QString& foodType, const QString& foodState,
                           int quantity) {
    store::Database& db = m_session.db();
    // The Flagged = 1 condition makes an unmarked or unknown tub change nothing, which changes()
    // then reports as false.
    db.exec(QStringLiteral("UPDATE tubs SET Foodtype = ?, Foodstate = ?, Foodqty = ? WHERE Rackid = ? AND Tubid = ? "
                           "AND Flagged = 1"),
            {foodType.isEmpty() ? QVariant() : QVariant(foodType), foodState.isEmpty() ? QVariant() : QVariant(foodState),
             quantity, rackId, tub});
    return db.changes() > 0;
}

RackFeedings::Posted RackFeedings::post(const QString& rackId, const QDate& date, app::Prompter& prompter) {
    store::Database& db = m_session.db();
    activity::ActivityStore activities(db, m_clock);
    activity::ActivityStore::NewActivity how;
    how.origin = activity::ActivityStore::Origin::RackPosting;
    how.governingDate = date;
    how.feederTracking = feeding::FeedingCost::trackingOn(m_session.hhIni());
    how.costFromStock = true;

    // The destructor clears the flag, so it is reset even when posting throws.
    struct RackPostingMode {
        app::ProgramFlags& flags;
        explicit RackPostingMode(app::ProgramFlags& f) : flags(f) { flags.rackPosting = true; }
        ~RackPostingMode() { flags.rackPosting = false; }
    } mode(m_session.flags());

    Posted out;
    {
        store::Transaction tx(db);
        // Only an animal the main window lists is fed: one hidden by the collection filter (sold,
        // deceased, inactive) is skipped with the message.
        const store::FilterExpression shown = store::FilterExpression::parse(
            m_session.collectionFilter().filterText(), db.layout(QStringLiteral("master")), db.dateTextFormat());
        // The filter's SQL is spliced in once and its parameters follow the Id when bound, so one
        // statement serves every tub.
        store::Statement known(db, QStringLiteral("SELECT 1 FROM master WHERE Id = ? AND (%1)").arg(shown.sql()));
        for (const Tub& t : RackStore(db).tubs(rackId)) {
            if (t.flagged != true)
                continue;
            known.reset();
            known.bindAll(QVariantList{t.animalId} + shown.params());
            // A marked tub with no animal also gets the no-master message, with an empty ID.
            if (t.animalId.isEmpty() || !known.next()) {
                out.messages << noMasterMessage(t.animalId);
                continue;
            }
            activity::ActivityRecord r;
            r.id = t.animalId;
            r.date = date;
            r.activity = QStringLiteral("Feed");
            r.foodType = t.foodType;
            r.foodState = t.foodState;
            // An unset quantity is posted as 0.
            r.foodQty = t.foodQty.value_or(0);
            activity::ActivityStore::Stored stored = activities.storeNew(r, how);
            // A refusal throws out of the whole rack before commit, not just this tub.
            if (!stored.stored)
                throw store::StoreError(store::StoreError::Kind::Conversion, stored.refusal);
            // The store's own messages, a stock shortage among them, are appended in tub order.
            out.messages << stored.messages;
            ++out.count;
        }
        tx.commit();
    }
    // Shown only once the transaction scope has closed, so no prompt waits while it is open; if
    // posting throws, none are shown.
    for (const QString& m : out.messages)
        prompter.message(m);
    return out;
}

} // namespace tovan::racks
