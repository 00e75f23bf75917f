/*
 * Stores, reads, edits and deletes activity records in Activity.db, converting ActivityRecord to
 * and from the stored forms of whichever fields the file's layout has. New records go through
 * storeNew, which checks the kind, date, animal and food quantity. In one transaction it then
 * quotes and draws stock for a feeding's cost, creates a clutch record for a clutch kind and calls
 * store, which derives Stamp, Month and Year by origin. Records are keyed by Id and Stamp, and
 * uniqueStamp keeps that pair distinct by appending a tie counter. update re-keys the Stamp when
 * the date moves, and remove deletes a linked clutch record only after the prompter confirms.
 */
#include "ActivityStore.h"

#include "ActivityKinds.h"
#include "ActivityKindsList.h"
#include "KindRules.h"
#include "app/ProgramFlags.h"
#include "app/Prompter.h"
#include "breeding/ClutchRecords.h"
#include "feeding/FeedingCost.h"
#include "store/Database.h"
#include "store/FieldValue.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QRegularExpression>
#include <utility>

namespace tovan::activity {

using store::Database;
using store::FieldValue;
using store::StoreError;

namespace {

const QString Table = QStringLiteral("activity");
const QString FileName = QStringLiteral("Activity.db");
const QString DateKey = QStringLiteral("yyyyMMdd");
// The highest tie counter uniqueStamp appends; with the bare stamp that allows 1000 stamps per Id
// and time before it gives up.
constexpr int MaxTies = 999;

using Values = QList<std::pair<QString, QVariant>>;

// Absent optionals become null QVariants, so the field is stored empty.
QVariant opt(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant();
}
QVariant opt(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}
// Empty text is stored as an empty field rather than as an empty string.
QVariant text(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Pairs each record member with its field name. storedForm drops names the file's layout lacks, so
// this list may name more fields than a file has. Flags are always given as bools, never as null.
Values fieldsOf(const ActivityRecord& r) {
    return {{QStringLiteral("Id"), text(r.id)},
            {QStringLiteral("Date"), r.date.isValid() ? QVariant(r.date) : QVariant()},
            {QStringLiteral("Activity"), text(r.activity)},
            {QStringLiteral("Notes"), text(r.notes)},
            {QStringLiteral("FoodType"), text(r.foodType)},
            {QStringLiteral("FoodState"), text(r.foodState)},
            {QStringLiteral("Regurge"), QVariant(r.regurge)},
            {QStringLiteral("ForceFeed"), QVariant(r.forceFeed)},
            {QStringLiteral("OverNight"), QVariant(r.overNight)},
            {QStringLiteral("FoodRefused"), QVariant(r.foodRefused)},
            {QStringLiteral("FoodQty"), opt(r.foodQty)},
            {QStringLiteral("Stamp"), text(r.stamp)},
            {QStringLiteral("Month"), text(r.month)},
            {QStringLiteral("Year"), text(r.year)},
            {QStringLiteral("TotalAssociatedCost"), opt(r.totalAssociatedCost)},
            {QStringLiteral("Length"), opt(r.length)},
            {QStringLiteral("Weight"), opt(r.weight)},
            {QStringLiteral("LengthUnit"), text(r.lengthUnit)},
            {QStringLiteral("WeightUnit"), text(r.weightUnit)},
            {QStringLiteral("PairedWith"), text(r.pairedWith)},
            {QStringLiteral("NumEggsLaid"), opt(r.numEggsLaid)},
            {QStringLiteral("NumEggsGood"), opt(r.numEggsGood)},
            {QStringLiteral("NumEggsBad"), opt(r.numEggsBad)},
            {QStringLiteral("NumEggsQuestionable"), opt(r.numEggsQuestionable)},
            {QStringLiteral("ClutchID"), text(r.clutchId)},
            {QStringLiteral("User1"), text(r.user1)},
            {QStringLiteral("User2"), text(r.user2)},
            {QStringLiteral("Scented"), QVariant(r.scented)}};
}

// Names (quoted) and stored values of the fields the file has; too long a text is refused whole.
std::pair<QStringList, QVariantList> storedForm(Database& db, const ActivityRecord& r) {
    // The layout is the open file's own, so which fields are written, and how each is converted,
    // follows the file.
    const store::TableDef& layout = db.layout(Table);
    QStringList names;
    QVariantList values;
    for (const auto& [name, value] : fieldsOf(r)) {
        const store::FieldDef* field = layout.field(name);
        // A field missing from this file is left out of both lists, which keeps names and values
        // aligned.
        if (!field)
            continue;
        names << store::quoteIdentifier(field->name);
        values << FieldValue::fromValue(FileName, *field, value, db.dateTextFormat());
    }
    return {names, values};
}

// Reads records field by field from a SELECT of every layout field, in layout order.
class RowReader {
public:
    explicit RowReader(Database& db) : m_layout(db.layout(Table)) {
        QStringList quoted;
        for (const store::FieldDef& f : m_layout.fields)
            quoted << store::quoteIdentifier(f.name);
        // Every layout field is selected, including fields the record has no member for; read()
        // reaches the columns only by position.
        m_columns = quoted.join(QLatin1String(", "));
        // m_pos holds, for each record member in the order read() pulls them, that field's column
        // index in the SELECT, or -1 when the file lacks the field. This name list and the
        // assignment order in read() must change together, or values land in the wrong members.
        for (const char* name : {"Id",          "Date",       "Activity",
                                 "Notes",       "FoodType",   "FoodState",
                                 "Regurge",     "ForceFeed",  "OverNight",
                                 "FoodRefused", "FoodQty",    "Stamp",
                                 "Month",       "Year",       "TotalAssociatedCost",
                                 "Length",      "Weight",     "LengthUnit",
                                 "WeightUnit",  "PairedWith", "NumEggsLaid",
                                 "NumEggsGood", "NumEggsBad", "NumEggsQuestionable",
                                 "ClutchID",    "User1",      "User2",
                                 "Scented"})
            m_pos << m_layout.fieldIndex(QLatin1String(name));
    }
    QString columns() const { return m_columns; }

    // The plain stored forms are read directly (an animal's whole log is read at once); anything
    // else, as an older file or another tool may have written it, goes through FieldValue.
    ActivityRecord read(const store::Statement& st) const {
        int n = 0;
        // Each call consumes the next position. A missing field yields a null value and no field
        // definition, and each typed reader below returns empty text, nullopt, false or an invalid
        // date before it would use the definition.
        auto next = [&](QVariant& v) -> const store::FieldDef* {
            const int p = m_pos.at(n++);
            if (p < 0) {
                v = QVariant();
                return nullptr;
            }
            v = st.value(p);
            return &m_layout.fields.at(p);
        };
        QVariant v;
        auto s = [&] {
            next(v);
            return v.toString();
        };
        auto i = [&]() -> std::optional<int> {
            const store::FieldDef* f = next(v);
            if (v.isNull())
                return std::nullopt;
            // Integers stored as native 64-bit values are narrowed directly; any other form is
            // converted by FieldValue using the field's definition.
            return v.typeId() == QMetaType::LongLong ? int(v.toLongLong())
                                                     : FieldValue::toValue(*f, v).toInt();
        };
        auto d = [&]() -> std::optional<double> {
            const store::FieldDef* f = next(v);
            if (v.isNull())
                return std::nullopt;
            // Both stored reals and stored integers are taken directly as doubles.
            return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                       ? v.toDouble()
                       : FieldValue::toValue(*f, v).toDouble();
        };
        auto b = [&] {
            const store::FieldDef* f = next(v);
            if (v.isNull())
                return false;
            // A stored integer is true when it is non-zero; other forms go through FieldValue.
            return v.typeId() == QMetaType::LongLong ? v.toLongLong() != 0
                                                     : FieldValue::toValue(*f, v).toBool();
        };
        auto date = [&] {
            const store::FieldDef* f = next(v);
            if (v.isNull())
                return QDate();
            const QString t = v.toString();
            // Fast path for a ten-character year-month-day text with dashes at positions 4 and 7.
            // All three parts must parse as numbers and form a valid date; otherwise FieldValue
            // converts the text, so an impossible day falls back instead of failing.
            if (t.size() == 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-')) {
                bool y = false, m = false, dd = false;
                const QStringView tv(t);
                const QDate quick(tv.left(4).toInt(&y), tv.mid(5, 2).toInt(&m), tv.mid(8, 2).toInt(&dd));
                if (y && m && dd && quick.isValid())
                    return quick;
            }
            return FieldValue::toValue(*f, v).toDate();
        };
        // The members are assigned in the same order as the names in the constructor.
        ActivityRecord r;
        r.id = s();
        r.date = date();
        r.activity = s();
        r.notes = s();
        r.foodType = s();
        r.foodState = s();
        r.regurge = b();
        r.forceFeed = b();
        r.overNight = b();
        r.foodRefused = b();
        r.foodQty = i();
        r.stamp = s();
        r.month = s();
        r.year = s();
        r.totalAssociatedCost = d();
        r.length = d();
        r.weight = d();
        r.lengthUnit = s();
        r.weightUnit = s();
        r.pairedWith = s();
        r.numEggsLaid = i();
        r.numEggsGood = i();
        r.numEggsBad = i();
        r.numEggsQuestionable = i();
        r.clutchId = s();
        r.user1 = s();
        r.user2 = s();
        r.scented = b();
        return r;
    }

private:
    // This is a reference into the Database's layout; the reader lives only inside select, for one
    // statement.
    const store::TableDef& m_layout;
    QString m_columns;
    QList<int> m_pos;
};

QList<ActivityRecord> select(Database& db, const QString& where, const QVariantList& params) {
    const RowReader reader(db);
    // The where text is spliced into the SQL, so callers here pass only fixed clauses and put the
    // values in params.
    store::Statement st(db, QStringLiteral("SELECT %1 FROM activity %2").arg(reader.columns(), where));
    st.bindAll(params);
    QList<ActivityRecord> out;
    while (st.next())
        out.append(reader.read(st));
    return out;
}

void setMonthYear(ActivityRecord& r, const QDate& from) {
    // An invalid date clears Month and Year rather than leaving the values the record came with.
    r.month = from.isValid() ? from.toString(QStringLiteral("MM")) : QString();
    r.year = from.isValid() ? from.toString(QStringLiteral("yyyy")) : QString();
}

} // namespace

QString ActivityStore::emptyKindMessage() {
    return QStringLiteral("You did not enter an activity type.");
}
QString ActivityStore::badQuantityMessage() {
    return QStringLiteral("Food Qty Must be a Numeric Value.");
}
QString ActivityStore::noAnimalMessage(const QString& id) {
    return QStringLiteral("No animal has the ID %1.").arg(id);
}
// Uses the same MaxFoodQty bound that quantityInRange checks.
QString ActivityStore::quantityRangeMessage() {
    return QStringLiteral("Food Qty must be a whole number from 0 to %1.").arg(MaxFoodQty);
}

namespace {
bool quantityInRange(const ActivityRecord& r) {
    // Kinds that carry no food pass, as do food records without a quantity; storeNew refuses a
    // missing quantity separately. For a food kind both 0 and MaxFoodQty are accepted, and -1 is
    // not.
    return !KindRules::isFoodKind(r.activity) || !r.foodQty ||
           (*r.foodQty >= 0 && *r.foodQty <= ActivityStore::MaxFoodQty);
}
} // namespace

QString ActivityStore::deleteClutchQuestion() {
    return QStringLiteral("There is a Clutch Record for this activity that will be deleted also. Are you "
                          "sure you want to delete?");
}

// The plain question, followed by which clutch and which record will go, with the date in the
// file's date text format.
QString ActivityStore::deleteClutchQuestion(const ActivityRecord& r, const QString& dateFormat) {
    return deleteClutchQuestion() + QStringLiteral("\n\nClutch %1 and the %2 record of %3 of %4 will be deleted.")
                                        .arg(r.clutchId, r.activity, r.id, r.date.toString(dateFormat));
}

ActivityStore::ActivityStore(Database& db, Clock clock) : m_db(db), m_clock(std::move(clock)) {
    // A null clock falls back to the current local date and time, which supplies the time part of
    // new stamps.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

ActivityStore::Origin ActivityStore::originOf(const app::ProgramFlags& flags) {
    // The flags are tested in this order, so a run that sets several of them counts first as a
    // record rewrite, then as rack posting, then as station posting.
    if (flags.recordRewrite)
        return Origin::RecordRewrite;
    if (flags.rackPosting)
        return Origin::RackPosting;
    if (flags.stationPosting)
        return Origin::StationPosting;
    return Origin::Ordinary;
}

QString ActivityStore::uniqueStamp(const QString& id, const QString& prefix, const QString& time) {
    const QString base = prefix + time;
    store::Statement exists(m_db, QStringLiteral("SELECT 1 FROM activity WHERE Id = ? AND Stamp = ?"));
    QString stamp = base;
    // The bare stamp is tried first, then the same stamp with /001, /002 and so on. If the bare
    // stamp and /001 both exist, the third pass returns the stamp ending in /002. Once /999 is
    // also taken, it throws instead of looping further.
    for (int tie = 1;; ++tie) {
        // One prepared statement is reset and rebound for each candidate.
        exists.reset();
        exists.bindAll({id, stamp});
        if (!exists.next())
            return stamp;
        if (tie > MaxTies)
            throw StoreError(
                StoreError::Kind::DuplicateKey,
                QStringLiteral("%1 has more than %2 records stored at %3; wait a moment and store again.")
                    .arg(id)
                    .arg(MaxTies)
                    .arg(time));
        stamp = base + QLatin1Char('/') + QString::number(tie).rightJustified(3, QLatin1Char('0'));
    }
}

void ActivityStore::insertRow(const ActivityRecord& record) {
    const auto [names, values] = storedForm(m_db, record);
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    // There is one placeholder per stored field, and the values are bound in the same order as the
    // names.
    m_db.exec(QStringLiteral("INSERT INTO activity (%1) VALUES (%2)")
                  .arg(names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
              values);
}

ActivityRecord ActivityStore::store(ActivityRecord r, Origin origin, const QDate& governingDate) {
    store::Transaction tx(m_db);
    switch (origin) {
    case Origin::RecordRewrite:
        // A rewrite keeps the record's own Stamp, Month and Year as given.
        break;
    case Origin::StationPosting:
        // Station posting keeps the given Stamp and derives Month and Year from the record's date.
        setMonthYear(r, r.date);
        break;
    case Origin::Ordinary:
    case Origin::RackPosting:
        if (!governingDate.isValid())
            throw StoreError(
                StoreError::Kind::Conversion,
                QStringLiteral("An activity record of %1 cannot be stored without its date.").arg(r.id));
        // The Stamp is the governing date as yyyyMMdd followed by the clock's time in
        // StoringTimeFormat, plus a tie suffix when that key is already taken for this Id.
        r.stamp = uniqueStamp(r.id, governingDate.toString(DateKey), m_clock().toString(StoringTimeFormat));
        // Rack posting files Month and Year under the governing date; ordinary storing files them
        // under the record's own date.
        setMonthYear(r, origin == Origin::RackPosting ? governingDate : r.date);
        break;
    }
    // Only a rewrite or station posting can reach this point with an empty Stamp, since the other
    // origins have just set one.
    if (r.stamp.isEmpty())
        throw StoreError(
            StoreError::Kind::Conversion,
            QStringLiteral("An activity record of %1 cannot be stored without its Stamp.").arg(r.id));
    insertRow(r);
    tx.commit();
    return r;
}

ActivityStore::Stored ActivityStore::storeNew(ActivityRecord r, const NewActivity& how) {
    Stored out;
    // A rewrite skips every check below and goes straight to store with the given origin and
    // governing date.
    if (how.origin == Origin::RecordRewrite) {
        out.record = store(std::move(r), how.origin, how.governingDate);
        out.stored = true;
        return out;
    }
    // Each refusal returns the result with stored left false and the reason set. Any shortage
    // message gathered before a later refusal is kept.
    auto refuse = [&out](const QString& why) {
        out.refusal = why;
        return out;
    };
    if (r.activity.isEmpty())
        return refuse(emptyKindMessage());
    // An empty kinds list means the kinds present now. The listed spelling replaces the typed one,
    // so the stored kind matches the list.
    const std::optional<QString> kind =
        ActivityKindsList::listed(how.kinds.isEmpty() ? ActivityKinds::present() : how.kinds, r.activity);
    if (!kind)
        return refuse(ActivityKindsList::notListedMessage(r.activity));
    r.activity = *kind;
    if (!r.date.isValid())
        return refuse(QStringLiteral("The activity needs its date."));
    // The animal's Sex is fetched once, both to prove the animal exists in master and for the
    // female-only rule.
    const QList<QVariantList> animal =
        m_db.rows(QStringLiteral("SELECT Sex FROM master WHERE Id = ? LIMIT 1"), {r.id});
    // An empty Id is refused with the same message as an unknown one.
    if (r.id.isEmpty() || animal.isEmpty())
        return refuse(noAnimalMessage(r.id));
    const bool ordinary = how.origin == Origin::Ordinary;
    // The female-only rule applies only to ordinary storing; rack and station posting skip it.
    if (ordinary)
        if (const auto refusal = KindRules::femaleOnlyRefusal(r.activity, animal.first().at(0).toString()))
            return refuse(*refusal);

    const bool feed = r.activity == QLatin1String("Feed");
    // A food kind without a quantity is refused here, before the range check, which lets a missing
    // quantity through.
    if (KindRules::isFoodKind(r.activity) && !r.foodQty)
        return refuse(badQuantityMessage());
    if (!quantityInRange(r))
        return refuse(quantityRangeMessage());
    // An ordinary Regurge record is always marked as regurgitated and costs nothing.
    if (ordinary && r.activity == QLatin1String("Regurge")) {
        r.regurge = true;
        r.totalAssociatedCost = 0.0;
    }
    // One command: the clutch record and its counters, the stock and the record stand or fall
    // together, and the cost is read from the stock that is drawn.
    store::Transaction tx(m_db);
    feeding::FeedingCost cost(m_db);
    // Quoting reads the stock without drawing it; the draw happens only after every refusal below
    // has been passed.
    if (feed && how.costFromStock) {
        if (!r.totalAssociatedCost)
            r.totalAssociatedCost = 0.0; // as a new record starts when no cost can be computed
        const feeding::FeedingCost::Quote q = cost.quote(r.foodType, *r.foodQty, how.feederTracking, false);
        // A quote without a cost keeps the cost already on the record, or 0 when it had none.
        if (q.cost)
            r.totalAssociatedCost = q.cost;
        // A shortage is passed back as a message and does not stop the record from being stored.
        if (!q.shortage.isEmpty())
            out.messages << q.shortage;
    }
    const bool clutch = ordinary && KindRules::isClutchKind(r.activity);
    if (clutch) {
        // The window starts the counts at 0 and keeps the total as their sum.
        for (std::optional<int>* n : {&r.numEggsGood, &r.numEggsBad, &r.numEggsQuestionable})
            if (!*n)
                *n = 0;
        // For example, 5 good, 1 bad and no questionable count give 0 questionable and 6 laid; any
        // laid count passed in is overwritten.
        r.numEggsLaid = *r.numEggsGood + *r.numEggsBad + *r.numEggsQuestionable;
        if (r.clutchId.isEmpty()) {
            // Why no ID could be composed tells the keeper what to fix; else the general message.
            const QString why = breeding::ClutchRecords(m_db).composeClutchId(r.id, r.date, false).refusal;
            return refuse(why.isEmpty() ? breeding::ClutchRecords::emptyClutchIdMessage() : why);
        }
    }

    if (clutch) {
        // The clutch record is created before the activity row is inserted, inside the same
        // transaction; a refusal here returns before the commit.
        breeding::ClutchRecords::Created created = breeding::ClutchRecords(m_db).createFor(r);
        if (!created.refusal.isEmpty())
            return refuse(created.refusal);
        out.clutch = std::move(created.record);
    }
    // Stock is drawn only when feeder tracking is on, at the cost decided above, or 0 when there
    // is none.
    if (feed && how.feederTracking)
        cost.draw(r.foodType, *r.foodQty, r.totalAssociatedCost.value_or(0.0));
    // Without a governing date, the record's own date governs the Stamp.
    const QDate governing = how.governingDate.isValid() ? how.governingDate : r.date;
    out.record = store(std::move(r), how.origin, governing);
    tx.commit();
    out.stored = true;
    return out;
}

ActivityRecord ActivityStore::update(const ActivityRecord& edited) {
    // The range check comes before the transaction. Unlike in storeNew, failures here are thrown
    // as errors rather than returned as refusals.
    if (!quantityInRange(edited))
        throw StoreError(StoreError::Kind::Conversion, quantityRangeMessage());
    store::Transaction tx(m_db);
    const std::optional<ActivityRecord> before = read(edited.id, edited.stamp);
    if (!before)
        throw StoreError(
            StoreError::Kind::NotFound,
            QStringLiteral("%1 has no activity record with the stamp %2.").arg(edited.id, edited.stamp));
    ActivityRecord r = edited;
    // Month and Year always follow the edited date, whatever the record's origin.
    setMonthYear(r, r.date);
    const QString oldKey = before->date.isValid() ? before->date.toString(DateKey) : QString();
    // The Stamp is re-keyed only when the date really changes and the old Stamp begins with the
    // old date key; a Stamp of any other form is kept as it was.
    if (r.date.isValid() && r.date != before->date && !oldKey.isEmpty() && before->stamp.startsWith(oldKey)) {
        // The tie suffix is dropped so that uniqueStamp can choose a new one. An old Stamp made of
        // the old key, a time and /002 becomes the new key with the same time, plus /001 or higher
        // only if that is taken.
        static const QRegularExpression tie(QStringLiteral("/\\d{3}$"));
        QString time = before->stamp.mid(oldKey.size());
        time.remove(tie);
        r.stamp = uniqueStamp(r.id, r.date.toString(DateKey), time);
    }
    auto [names, values] = storedForm(m_db, r);
    QStringList sets;
    for (const QString& n : names)
        sets << n + QStringLiteral(" = ?");
    // The WHERE values follow the SET values and name the row as it was stored, so a re-keyed
    // Stamp still finds its row.
    values << before->id << before->stamp;
    m_db.exec(QStringLiteral("UPDATE activity SET %1 WHERE Id = ? AND Stamp = ?")
                  .arg(sets.join(QLatin1String(", "))),
              values);
    tx.commit();
    return r;
}

std::optional<ActivityRecord> ActivityStore::read(const QString& id, const QString& stamp) {
    const QList<ActivityRecord> found =
        select(m_db, QStringLiteral("WHERE Id = ? AND Stamp = ?"), {id, stamp});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<ActivityRecord> ActivityStore::list(const QString& id) {
    // Id then Stamp, the key order that the activity list shows.
    return select(m_db, QStringLiteral("WHERE Id = ? ORDER BY Id, Stamp"), {id});
}

std::optional<ActivityRecord> ActivityStore::lastOfKind(const QString& id, const QString& kind) {
    // Picks the highest Stamp of that kind for the animal, not the latest Date field.
    const QList<ActivityRecord> found =
        select(m_db, QStringLiteral("WHERE Id = ? AND Activity = ? ORDER BY Id DESC, Stamp DESC LIMIT 1"),
               {id, kind});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

bool ActivityStore::markNewestFeedRefused(const QString& id) {
    store::Transaction tx(m_db);
    // Newest here means the latest Date, with Stamp deciding between records of one date, unlike
    // lastOfKind, which goes by Stamp alone.
    const QList<QVariantList> newest = m_db.rows(
        QStringLiteral("SELECT Date, Stamp FROM activity WHERE Id = ? AND Activity = 'Feed' "
                       "ORDER BY Date DESC, Stamp DESC LIMIT 1"),
        {id});
    if (newest.isEmpty())
        return false;
    const store::FieldDef* refused = m_db.layout(Table).field(QStringLiteral("FoodRefused"));
    // A file without FoodRefused has nothing to mark, so this returns false, as when no feeding
    // exists.
    if (!refused)
        return false;
    // IS is used rather than =, so a row whose Date or Stamp is null still matches the values just
    // read.
    m_db.exec(QStringLiteral("UPDATE activity SET FoodRefused = ? WHERE Id = ? AND Date IS ? AND Stamp IS ?"),
              {FieldValue::fromValue(FileName, *refused, QVariant(true), m_db.dateTextFormat()), id,
               newest.first().at(0), newest.first().at(1)});
    tx.commit();
    return true;
}

bool ActivityStore::hasClutchRecord(const ActivityRecord& record) {
    // A record with no ClutchID is never linked, so no query is made.
    if (record.clutchId.isEmpty())
        return false;
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM clutch WHERE FemaleID = ? AND ClutchID = ? LIMIT 1"),
                        {record.id, record.clutchId})
                .isNull();
}

ActivityStore::Removal ActivityStore::remove(const QString& id, const QString& stamp,
                                             app::Prompter& prompter) {
    const std::optional<ActivityRecord> record = read(id, stamp);
    if (!record)
        return Removal::NotFound;
    const bool withClutch = hasClutchRecord(*record);
    // The question is asked before any write; a declined delete leaves both records untouched.
    if (withClutch &&
        !prompter.confirm(deleteClutchQuestion(*record, m_db.dateTextFormat()), app::Prompter::Default::No))
        return Removal::Declined;
    // The clutch row and the activity row are deleted in one transaction, the clutch first.
    store::Transaction tx(m_db);
    if (withClutch)
        breeding::ClutchRecords(m_db).remove(record->id, record->clutchId);
    m_db.exec(QStringLiteral("DELETE FROM activity WHERE Id = ? AND Stamp = ?"), {id, stamp});
    tx.commit();
    return Removal::Removed;
}

} // namespace tovan::activity
