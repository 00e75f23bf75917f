/*
 * Creates, reads, edits and deletes rows of the clutch table through the Database, and composes
 * clutch IDs from the female's species row. Record fields become name/value pairs, are filtered
 * against the table's layout and converted by FieldValue before any SQL text is built. Rows read
 * back are converted the other way, by position in the layout. createFor advances the species
 * counter and inserts the clutch inside one transaction that it commits only after the insert
 * succeeds. update and remove each open their own transaction, and removeAsked asks through the
 * Prompter before it removes anything.
 */
#include "ClutchRecords.h"

#include "activity/ActivityRecord.h"
#include "activity/KindRules.h"
#include "app/Prompter.h"
#include "ids/ScanCodes.h"
#include "store/Database.h"
#include "store/FieldValue.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <utility>

namespace tovan::breeding {

using store::Database;
using store::FieldValue;
using store::StoreError;

namespace {

// Used only for layout lookups; the SQL statements below spell "clutch" themselves, so both must
// change together.
const QString Table = QStringLiteral("clutch");
const QString FileName = QStringLiteral("Clutch.DB");

using Values = QList<std::pair<QString, QVariant>>;

// An empty optional is stored as NULL, not 0; fromRow's integer reader turns NULL back into an
// empty optional.
QVariant opt(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant();
}
// An empty string is stored as NULL, so after a round trip an empty text and a NULL column read
// back the same.
QVariant text(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}
QVariant date(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// The fields the Clutch Data tab lets the keeper change.
Values editable(const ClutchRecord& r) {
    // update writes only these pairs, so an edit never touches FemaleID, MaleID, ClutchID, Date,
    // LiveOrEggs, TrackingGenerated or barcode.
    return {{QStringLiteral("N_goodlive"), opt(r.goodLive)},
            {QStringLiteral("N_badlive"), opt(r.badLive)},
            {QStringLiteral("N_qlive"), opt(r.questionableLive)},
            {QStringLiteral("N_totallive"), opt(r.totalLive)},
            {QStringLiteral("N_eggslaidgood"), opt(r.eggsGood)},
            {QStringLiteral("N_eggslaidbad"), opt(r.eggsBad)},
            {QStringLiteral("N_eggslaidq"), opt(r.eggsQuestionable)},
            {QStringLiteral("N_eggslaidtotal"), opt(r.eggsTotal)},
            {QStringLiteral("FirstEggPiping"), date(r.firstEggPiping)},
            {QStringLiteral("LastEggPiping"), date(r.lastEggPiping)},
            {QStringLiteral("ProjectedHatchDate"), date(r.projectedHatchDate)},
            {QStringLiteral("Notes"), text(r.notes)},
            {QStringLiteral("FinalNumberHatchlings"), opt(r.finalNumberHatchlings)},
            {QStringLiteral("FinalNumberLiveBorn"), opt(r.finalNumberLiveBorn)},
            {QStringLiteral("Sire2"), text(r.sire2)},
            {QStringLiteral("Sire3"), text(r.sire3)},
            {QStringLiteral("Sire4"), text(r.sire4)},
            {QStringLiteral("Sire5"), text(r.sire5)},
            {QStringLiteral("IncubationType"), text(r.incubationType)},
            {QStringLiteral("malemorph"), text(r.maleMorph)}};
}

Values allFields(const ClutchRecord& r) {
    // The identity and creation fields, written only by insert. TrackingGenerated is always a bool
    // and never NULL, so a new record stores false explicitly.
    Values v{{QStringLiteral("FemaleID"), text(r.femaleId)},
             {QStringLiteral("MaleID"), text(r.maleId)},
             {QStringLiteral("ClutchID"), text(r.clutchId)},
             {QStringLiteral("Date"), date(r.date)},
             {QStringLiteral("LiveOrEggs"), text(r.liveOrEggs)},
             {QStringLiteral("TrackingGenerated"), QVariant(r.trackingGenerated)},
             {QStringLiteral("barcode"), text(r.barcode)}};
    // The full list is these seven fields followed by the editable ones.
    return v + editable(r);
}

// Values in the store's form; a field the file does not have is left out, too long a text refused.
std::pair<QStringList, QVariantList> storedForm(Database& db, const Values& values) {
    const store::TableDef& layout = db.layout(Table);
    QStringList names;
    QVariantList stored;
    for (const auto& [name, value] : values) {
        const store::FieldDef* field = layout.field(name);
        // Names and values are appended together, so the two lists stay the same length and stay
        // aligned for the placeholders.
        if (!field)
            continue;
        names << store::quoteIdentifier(field->name);
        stored << FieldValue::fromValue(FileName, *field, value, db.dateTextFormat());
    }
    return {names, stored};
}

// `row` holds every field of the file's layout, in its order.
ClutchRecord fromRow(Database& db, const QVariantList& row) {
    const store::TableDef& layout = db.layout(Table);
    // A name the layout lacks reads as a null QVariant: s gives "", i gives no value, d gives an
    // invalid date and toBool gives false.
    auto get = [&](const char* name) -> QVariant {
        const int i = layout.fieldIndex(QLatin1String(name));
        // The index into row is the layout index, which only holds because read selects every
        // layout field in layout order.
        return i < 0 ? QVariant() : FieldValue::toValue(layout.fields.at(i), row.at(i));
    };
    auto s = [&](const char* n) { return get(n).toString(); };
    auto i = [&](const char* n) -> std::optional<int> {
        const QVariant v = get(n);
        // Only NULL becomes an empty optional; a stored 0 stays 0.
        return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    };
    auto d = [&](const char* n) { return get(n).toDate(); };
    ClutchRecord r;
    r.femaleId = s("FemaleID");
    r.maleId = s("MaleID");
    r.clutchId = s("ClutchID");
    r.date = d("Date");
    r.liveOrEggs = s("LiveOrEggs");
    r.trackingGenerated = get("TrackingGenerated").toBool();
    r.goodLive = i("N_goodlive");
    r.badLive = i("N_badlive");
    r.questionableLive = i("N_qlive");
    r.totalLive = i("N_totallive");
    r.eggsGood = i("N_eggslaidgood");
    r.eggsBad = i("N_eggslaidbad");
    r.eggsQuestionable = i("N_eggslaidq");
    r.eggsTotal = i("N_eggslaidtotal");
    r.firstEggPiping = d("FirstEggPiping");
    r.lastEggPiping = d("LastEggPiping");
    r.projectedHatchDate = d("ProjectedHatchDate");
    r.notes = s("Notes");
    r.finalNumberHatchlings = i("FinalNumberHatchlings");
    r.finalNumberLiveBorn = i("FinalNumberLiveBorn");
    r.sire2 = s("Sire2");
    r.sire3 = s("Sire3");
    r.sire4 = s("Sire4");
    r.sire5 = s("Sire5");
    r.incubationType = s("IncubationType");
    r.maleMorph = s("malemorph");
    r.barcode = s("barcode");
    return r;
}

} // namespace

// Shared by createFor, insert and update as their refusal for an empty ClutchID.
QString ClutchRecords::emptyClutchIdMessage() {
    return QStringLiteral("Please enter Clutch Activity Data.");
}

QString ClutchRecords::noSpeciesMessage(const QString& femaleId, const QString& species) {
    // An empty species gets the first wording. A species name that matches no species row gets the
    // second wording.
    if (species.isEmpty())
        return QStringLiteral(
                   "%1 has no species, so her clutch cannot be numbered. Give her a species first.")
            .arg(femaleId);
    return QStringLiteral("No species record has the species \"%1\" of %2, so her clutch cannot be numbered. "
                          "Add the species to the species list first.")
        .arg(species, femaleId);
}

std::optional<ClutchRecords::SpeciesRow> ClutchRecords::speciesOf(const QString& femaleId, QString* species) {
    // A null result converts to an empty name, which takes the no-species path.
    const QString name =
        m_db.scalar(QStringLiteral("SELECT Species FROM master WHERE Id = ? LIMIT 1"), {femaleId}).toString();
    // Filled before any early return, so the caller can name the species even when no species row
    // matches.
    if (species)
        *species = name;
    if (name.isEmpty())
        return std::nullopt;
    // Several common names may share one scientific name: the first in table order numbers the clutch.
    const QList<QVariantList> rows = m_db.rows(
        QStringLiteral(
            "SELECT rowid, ClutchPrefix, NextClutchNo, IncubationDays FROM species WHERE Species = ? "
            "ORDER BY rowid LIMIT 1"),
        {name});
    // Here *species is already set and not empty, which lets noSpeciesMessage choose its second
    // wording.
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList& r = rows.first();
    SpeciesRow s;
    s.rowid = r.at(0).toLongLong();
    s.prefix = r.at(1).toString();
    // NULL counters stay empty, so a never-numbered species is told apart from one stored as 0.
    if (!r.at(2).isNull())
        s.nextClutchNo = r.at(2).toLongLong();
    if (!r.at(3).isNull())
        s.incubationDays = r.at(3).toLongLong();
    return s;
}

ClutchRecords::Composed ClutchRecords::composeClutchId(const QString& femaleId, const QDate& date,
                                                       bool initialiseCounter) {
    // Checked before any lookup, so an undated clutch never writes the species counter.
    if (!date.isValid())
        return {{}, QStringLiteral("The clutch needs its date before its ID can be composed.")};
    QString species;
    std::optional<SpeciesRow> s = speciesOf(femaleId, &species);
    if (!s)
        return {{}, noSpeciesMessage(femaleId, species)};
    // Only with initialiseCounter does composing write anything; otherwise it only reads.
    if (initialiseCounter && !s->nextClutchNo) {
        // A counter is written before its number is used, in a transaction of its own.
        store::Transaction tx(m_db);
        m_db.exec(QStringLiteral("UPDATE species SET NextClutchNo = 1 WHERE rowid = ?"), {s->rowid});
        tx.commit();
        s->nextClutchNo = 1;
    }
    // With prefix "BP", a date whose two-digit year is 24 and female "F12", a counter of 4 gives
    // "BP24-4*F12", and no counter gives "BP24-*F12".
    const QString number = s->nextClutchNo ? QString::number(*s->nextClutchNo) : QString();
    return {s->prefix + date.toString(QStringLiteral("yy")) + QLatin1Char('-') + number + QLatin1Char('*') +
                femaleId,
            {}};
}

ClutchRecords::Created ClutchRecords::createFor(const activity::ActivityRecord& activity, Source source) {
    // Only the exact activity text "Clutch (Eggs Laid)" takes the eggs branch; every other clutch
    // kind is filled as Live.
    const bool scanned = source == Source::Scanned;
    const bool eggs = activity.activity == QLatin1String("Clutch (Eggs Laid)");
    // Both checks come before the transaction, so a refusal here writes nothing.
    if (!activity::KindRules::isClutchKind(activity.activity))
        return {std::nullopt,
                QStringLiteral("A clutch record is made by a clutch activity only, not by \"%1\".")
                    .arg(activity.activity)};
    if (activity.clutchId.isEmpty())
        return {std::nullopt, emptyClutchIdMessage()};

    // Opened before the counter write so the counter advance and the insert commit together; every
    // return before commit leaves the transaction uncommitted.
    store::Transaction tx(m_db);
    ClutchRecord c;
    c.clutchId = activity.clutchId;
    c.femaleId = activity.id;
    c.maleId = activity.pairedWith;
    c.maleMorph = activity.user2;
    c.date = activity.date;
    // A female without a matching species row still gets a clutch record; only the counter advance
    // and the projected hatch date are skipped.
    const std::optional<SpeciesRow> s = speciesOf(activity.id);
    // For example, a NextClutchNo of 4 is stored as 5.
    if (s) {
        // An empty counter reads as 0: a clutch ID typed by hand used no number.
        m_db.exec(QStringLiteral("UPDATE species SET NextClutchNo = ? WHERE rowid = ?"),
                  {s->nextClutchNo.value_or(0) + 1, s->rowid});
    }
    if (eggs) {
        c.liveOrEggs = QStringLiteral("Eggs");
        // A scanned clutch keeps only the total; good, bad and questionable start at 0.
        c.eggsGood = scanned ? 0 : activity.numEggsGood;
        c.eggsBad = scanned ? 0 : activity.numEggsBad;
        c.eggsQuestionable = scanned ? 0 : activity.numEggsQuestionable;
        c.eggsTotal = activity.numEggsLaid;
        if (scanned)
            c.incubationType = QStringLiteral("Artificial");
        else
            c.barcode = ids::ScanCodes(m_db).newClutchCode();
        // The activity date plus the species' IncubationDays, for example plus 60 days; skipped
        // when either is missing.
        if (s && s->incubationDays && activity.date.isValid())
            c.projectedHatchDate = activity.date.addDays(*s->incubationDays);
    } else {
        c.liveOrEggs = QStringLiteral("Live");
        c.goodLive = scanned ? 0 : activity.numEggsGood;
        c.badLive = scanned ? 0 : activity.numEggsBad;
        c.questionableLive = scanned ? 0 : activity.numEggsQuestionable;
        c.totalLive = activity.numEggsLaid;
        if (scanned) {
            c.incubationType = QStringLiteral("Maternal");
            if (s && s->incubationDays && activity.date.isValid())
                c.projectedHatchDate = activity.date.addDays(*s->incubationDays);
        }
    }
    // On refusal the function returns before commit, so the counter advance is not committed.
    if (const auto refused = insert(c))
        return {std::nullopt, *refused};
    tx.commit();
    // The record returned is the one built here, not one read back from the store.
    return {c, {}};
}

std::optional<QString> ClutchRecords::insert(const ClutchRecord& record, bool rewrite) {
    // rewrite lets a record with an empty ClutchID through, so it can be copied as it is.
    if (record.clutchId.isEmpty() && !rewrite)
        return emptyClutchIdMessage();
    const auto [names, values] = storedForm(m_db, allFields(record));
    QStringList marks;
    // One placeholder per column that survived the layout filter.
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    m_db.exec(QStringLiteral("INSERT INTO clutch (%1) VALUES (%2)")
                  .arg(names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
              values);
    return std::nullopt;
}

std::optional<ClutchRecord> ClutchRecords::read(const QString& femaleId, const QString& clutchId) {
    QStringList quoted;
    // Every layout field in layout order, which is the shape fromRow expects.
    for (const store::FieldDef& f : m_db.layout(Table).fields)
        quoted << store::quoteIdentifier(f.name);
    const QList<QVariantList> rows = m_db.rows(
        QStringLiteral("SELECT %1 FROM clutch WHERE FemaleID = ? AND ClutchID = ? ORDER BY rowid LIMIT 1")
            .arg(quoted.join(QLatin1String(", "))),
        {femaleId, clutchId});
    if (rows.isEmpty())
        return std::nullopt;
    return fromRow(m_db, rows.first());
}

std::optional<QString> ClutchRecords::update(const ClutchRecord& edited, bool rewrite) {
    if (edited.clutchId.isEmpty() && !rewrite)
        return emptyClutchIdMessage();
    store::Transaction tx(m_db);
    // IS with text() binds an empty ID as NULL and matches NULL columns, so a rewritten record
    // with an empty ClutchID can still be found.
    const QVariant rowid = m_db.scalar(
        QStringLiteral(
            "SELECT rowid FROM clutch WHERE FemaleID IS ? AND ClutchID IS ? ORDER BY rowid LIMIT 1"),
        {text(edited.femaleId), text(edited.clutchId)});
    // The throw happens before commit, so nothing is changed.
    if (rowid.isNull())
        throw StoreError(
            StoreError::Kind::NotFound,
            QStringLiteral("There is no clutch record %1 of %2.").arg(edited.clutchId, edited.femaleId));
    auto [names, values] = storedForm(m_db, editable(edited));
    QStringList sets;
    for (const QString& n : names)
        sets << n + QStringLiteral(" = ?");
    // rowid goes last to match the WHERE placeholder that follows the SET placeholders.
    values << rowid;
    m_db.exec(QStringLiteral("UPDATE clutch SET %1 WHERE rowid = ?").arg(sets.join(QLatin1String(", "))),
              values);
    tx.commit();
    return std::nullopt;
}

int ClutchRecords::remove(const QString& femaleId, const QString& clutchId) {
    store::Transaction tx(m_db);
    // Every matching row is deleted, unlike read and update, which act on the first one only.
    m_db.exec(QStringLiteral("DELETE FROM clutch WHERE FemaleID = ? AND ClutchID = ?"), {femaleId, clutchId});
    // Read straight after the DELETE and before commit, so it counts that statement's rows only.
    const int n = m_db.changes();
    tx.commit();
    return n;
}

QString ClutchRecords::deleteQuestion(const QString& femaleId, const QString& clutchId) {
    return QStringLiteral("Are you Sure?  The Clutch Actvity record will NOT be deleted.  This feature should only be "
                          "used in the event that a Clutch record exists without a matching Activity record for "
                          "that Clutch.") +
           QStringLiteral("\n\nClutch record to delete: %1 of %2.").arg(clutchId, femaleId);
}

std::optional<int> ClutchRecords::removeAsked(app::Prompter& prompter, const QString& femaleId,
                                              const QString& clutchId) {
    // Declining returns no value, which the caller can tell apart from a count of 0 removed.
    if (!prompter.confirm(deleteQuestion(femaleId, clutchId), app::Prompter::Default::No))
        return std::nullopt;
    return remove(femaleId, clutchId);
}

} // namespace tovan::breeding
