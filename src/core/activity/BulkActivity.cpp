/*
 * Drives the bulk activity window without widgets. open resets the form; setKind, setFoodType and
 * setQuantity fill the food boxes and quote the per-animal cost through FeedingCost; store turns
 * the form into one ActivityRecord per checked animal. The form is the state all of them share,
 * and the food setters quote only once setKind has made the kind "Feed". store runs every check,
 * the female-only rule across all checked animals included, before writing anything. Only then
 * does it hand each record to ActivityStore::storeNew inside a single transaction.
 */
#include "BulkActivity.h"

#include "ActivityKindsList.h"
#include "KindRules.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "feeding/FeedingCost.h"
#include "store/Database.h"
#include "store/Transaction.h"

namespace tovan::activity {

namespace {
const QString Feed = QStringLiteral("Feed");

// toInt rejects empty text and decimals, so "1.5" or "" gives nothing, while " 3 " gives 3 and
// "-2" passes as -2.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}
} // namespace

// Built once on first call; the kinds are compared exactly, so a kind in another letter case is
// not excluded.
const QStringList& BulkActivity::excludedKinds() {
    static const QStringList kinds{
        QStringLiteral("Clutch (Live Birth)"), QStringLiteral("Clutch (Eggs Laid)"), QStringLiteral("Ovulation"),
        QStringLiteral("Copulation"),          QStringLiteral("Courting"),           QStringLiteral("Pairing"),
        QStringLiteral("Cycled"),              QStringLiteral("Cooling"),            QStringLiteral("Burmation"),
        QStringLiteral("Regurge"),
    };
    return kinds;
}

// Keeps the list's order: ["Feed", "Pairing", "Shed"] gives ["Feed", "Shed"].
QStringList BulkActivity::offeredKinds(const QStringList& kindsList) {
    QStringList out;
    for (const QString& k : kindsList)
        if (!excludedKinds().contains(k))
            out << k;
    return out;
}

QList<BulkActivity::Animal> BulkActivity::animals(store::Database& db) {
    QList<Animal> out;
    // An empty Inactive is not inactive.
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("SELECT Id, Name FROM master WHERE COALESCE(Inactive, 0) = 0 ORDER BY Id ASC"));
    // Each row holds the two selected columns in order: Id at 0, Name at 1.
    for (const QVariantList& r : rows)
        out.append({r.at(0).toString(), r.at(1).toString()});
    return out;
}

QString BulkActivity::badCostMessage() { return QStringLiteral("Total Associated Cost must be a number."); }

// The ids are joined with ", ", so ["F-1", "F-2"] reads "F-1, F-2".
QString BulkActivity::femaleOnlyMessage(const QString& kind, const QStringList& ids) {
    return QStringLiteral("\"%1\" may not be recorded for these animals: %2.\nUncheck them and press OK again.")
        .arg(kind, ids.join(QLatin1String(", ")));
}

BulkActivity::BulkActivity(app::Session& session, app::Prompter& prompter, ActivityStore::Clock clock)
    : m_session(session), m_prompter(prompter), m_clock(std::move(clock)) {}

void BulkActivity::open(const QDate& defaultDate) {
    // Replacing the whole form drops the kind, notes and cost left from the last time the window
    // was used.
    m_form = Form{};
    m_form.date = defaultDate;
}

void BulkActivity::setKind(const QString& kind, const QString& shownAnimal) {
    // Every kind change restarts the cost at "0"; a kind other than "Feed" also clears the food
    // boxes and is not quoted.
    m_form.kind = kind;
    m_form.cost = QStringLiteral("0");
    if (kind != Feed) {
        m_form.foodType.clear();
        m_form.foodState.clear();
        m_form.quantity = QStringLiteral("0");
        return;
    }
    m_form.foodType.clear();
    m_form.foodState.clear();
    // A feeding starts at one item unless the shown animal's last "Feed" recorded a quantity;
    // lastOfKind only reads, so the store is made here without a clock.
    m_form.quantity = QStringLiteral("1");
    if (!shownAnimal.isEmpty())
        if (const auto last = ActivityStore(m_session.db()).lastOfKind(shownAnimal, Feed)) {
            m_form.foodType = last->foodType;
            m_form.foodState = last->foodState;
            if (last->foodQty)
                m_form.quantity = QString::number(*last->foodQty);
        }
    // "L" is used when there was no earlier feeding or it carried no state.
    if (m_form.foodState.isEmpty())
        m_form.foodState = QStringLiteral("L");
    // With no food type from the last feeding, computeCost returns at once and the cost stays "0".
    computeCost();
}

void BulkActivity::setFoodType(const QString& name) {
    m_form.foodType = name;
    if (m_form.kind == Feed)
        computeCost();
}

void BulkActivity::setQuantity(const QString& text) {
    m_form.quantity = text;
    if (m_form.kind == Feed)
        computeCost();
}

void BulkActivity::computeCost() {
    // When the quantity is not a whole number or no food type is chosen, the last quoted cost is
    // kept; typing "1." leaves the previous quote in the box.
    const std::optional<int> qty = wholeNumber(m_form.quantity);
    if (!qty || m_form.foodType.isEmpty())
        return;
    const feeding::FeedingCost::Quote q = feeding::FeedingCost(m_session.db())
                                              .quote(m_form.foodType, *qty,
                                                     feeding::FeedingCost::trackingOn(m_session.hhIni()), false);
    // A stock shortage is only reported; the cost box changes only when the quote carries a cost.
    if (!q.shortage.isEmpty())
        m_prompter.message(q.shortage);
    if (q.cost)
        m_form.cost = q.costText;
}

// The checks run in this order: kind, quantity (for "Feed" only), cost, then the female-only rule.
// Each failure shows one message and returns with stored false, so the window stays open with
// everything typed.
BulkActivity::Result BulkActivity::store(const QStringList& checkedIds) {
    Result out;
    const QString& kind = m_form.kind;
    if (kind.isEmpty()) {
        m_prompter.message(ActivityStore::emptyKindMessage());
        return out;
    }
    const bool feed = kind == Feed;
    std::optional<int> qty;
    if (feed) {
        qty = wholeNumber(m_form.quantity);
        if (!qty) {
            m_prompter.message(ActivityStore::badQuantityMessage());
            return out;
        }
    }
    double cost = 0.0;
    // A blank cost counts as 0 and "abc" is refused; "2.50" stores 2.5 on every animal.
    if (!m_form.cost.trimmed().isEmpty()) {
        bool ok = false;
        cost = m_form.cost.trimmed().toDouble(&ok);
        if (!ok) {
            m_prompter.message(badCostMessage());
            return out;
        }
    }

    store::Database& db = m_session.db();
    QStringList forbidden;
    for (const QString& id : checkedIds) {
        // An Id missing from master reads as an empty Sex, which only the clutch kinds refuse.
        const QString sex =
            db.scalar(QStringLiteral("SELECT Sex FROM master WHERE Id = ? LIMIT 1"), {id}).toString();
        if (KindRules::femaleOnlyRefusal(kind, sex))
            forbidden << id;
    }
    if (!forbidden.isEmpty()) {
        m_prompter.message(femaleOnlyMessage(kind, forbidden));
        return out;
    }

    // One NewActivity serves every animal. Because the window already quoted the cost into the
    // form, costFromStock stays false. The kinds list makes storeNew refuse a kind the keeper does
    // not list.
    ActivityStore::NewActivity how;
    how.origin = ActivityStore::Origin::Ordinary;
    how.governingDate = m_form.date;
    how.kinds = ActivityKindsList::current(m_session.files());
    how.feederTracking = feeding::FeedingCost::trackingOn(m_session.hhIni());
    ActivityStore activities(db, m_clock);
    {
        // One command: a record that cannot be stored takes the others and their draws with it.
        store::Transaction tx(db);
        // Records are stored in checkedIds order. Returning on a refusal skips tx.commit(), so the
        // records and stock draws already made for earlier animals are not kept.
        for (const QString& id : checkedIds) {
            ActivityRecord r;
            r.id = id;
            r.date = m_form.date;
            r.activity = kind;
            r.notes = m_form.notes;
            r.totalAssociatedCost = cost;
            // Only a feeding carries food fields; other kinds are stored with no food type, state
            // or quantity.
            if (feed) {
                r.foodType = m_form.foodType;
                r.foodState = m_form.foodState;
                r.foodQty = qty;
            }
            const ActivityStore::Stored s = activities.storeNew(r, how);
            if (!s.stored) {
                m_prompter.message(QStringLiteral("%1: %2\nNothing was stored.").arg(id, s.refusal));
                return out;
            }
        }
        // An exception from storeNew leaves this block before the commit, the same way a refusal
        // does.
        tx.commit();
    }
    out.stored = true;
    // An empty selection commits nothing yet reports stored with a count of 0, so the window
    // closes.
    out.count = int(checkedIds.size());
    return out;
}

} // namespace tovan::activity
