/*
 * Posts a station's scan rows as activity records. post loads every animal and male code of the
 * run into m_animals with one query, then passes each row to postRow with its index as the running
 * number, reports progress, and deletes the station's rows. postRow maps the row's code to an
 * animal Id and reads the leading command word. It then fills an ActivityRecord by the word's
 * quantity field: feeding with food item, state and refusal; length or egg counts with partner and
 * morph; weight with partner only. Each problem is logged and only that row is skipped; food
 * lookups are cached in m_foods for the run.
 */
#include "StationPoster.h"

#include "ScanRows.h"
#include "ScanWords.h"
#include "activity/ActivityStore.h"
#include "breeding/ClutchRecords.h"
#include "ids/ScanCodes.h"
#include "store/Database.h"
#include "store/Transaction.h"

#include <utility>

namespace tovan::scanning {

using activity::ActivityRecord;
using activity::ActivityStore;

QString StationPoster::noMasterMessage(const QString& code) {
    return QStringLiteral("Scan error.  No Master Record for ") + code;
}
QString StationPoster::noFoodMessage(const QString& foodCode) {
    return QStringLiteral("Scan error.  No Food Item ") + foodCode;
}
QString StationPoster::noMaleMessage(const QString& maleCode) {
    return QStringLiteral("Scan error.  No Male Record for ") + maleCode;
}
QString StationPoster::noMorphMessage(const QString& animalId, const QString& morphCode) {
    return QStringLiteral("Scan error.  No Morph Key for ") + animalId + QLatin1Char(' ') + morphCode;
}

// The clock is read once per posted row for the time part of its stamp, so a fixed clock gives
// repeatable stamps.
StationPoster::StationPoster(store::Database& db, Clock clock) : m_db(db), m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

// The number is zero-padded to six digits, e.g. 42 gives "000042"; rightJustified does not
// truncate, so a number over 999999 gives seven digits and breaks the fixed width.
QString StationPoster::stamp(const QDate& date, const QDateTime& now, int number) {
    return date.toString(QStringLiteral("yyyyMMdd")) + now.toString(ActivityStore::StoringTimeFormat) +
           QString::number(number).rightJustified(6, QLatin1Char('0'));
}

StationPoster::Result StationPoster::post(const QString& station, const Settings& settings,
                                          const Progress& posting, const Progress& deleting) {
    Result out;
    ScanRows table(m_db);
    const QList<ScanRow> rows = table.read(station);
    // Every code of the run in one read; a code given twice is the animal of its first row.
    m_animals.clear();
    m_foods.clear();
    for (const QVariantList& r :
         m_db.rows(QStringLiteral("SELECT Code, Id FROM mastercodes WHERE Code IN (SELECT Codeid FROM scan WHERE "
                                  "Station = ?1 UNION SELECT Male FROM scan WHERE Station = ?1) ORDER BY rowid"),
                   {station}))
        if (!m_animals.contains(r.at(0).toString()))
            m_animals.insert(r.at(0).toString(), r.at(1).toString());
    // The row index n, from 0, is both the loop position and the stamp's running number; posting
    // is told n + 1 of total.
    const int total = int(rows.size());
    for (int n = 0; n < total; ++n) {
        postRow(rows.at(n), n, settings, out);
        if (posting)
            posting(n + 1, total);
    }
    // The station's rows are removed after every row has been tried, including rows that only
    // logged an error; deleting is reported once, as total of total.
    table.remove(station);
    if (deleting)
        deleting(total, total);
    return out;
}

// Only the map loaded in post is searched, so a code missing from mastercodes at the start of the
// run yields nullopt without another read.
std::optional<QString> StationPoster::animalOf(const QString& code) const {
    const auto it = m_animals.constFind(code);
    if (it == m_animals.cend())
        return std::nullopt;
    return *it;
}

// A miss is stored too, as nullopt, so an unknown food code is queried once per run but logged on
// every row that uses it.
std::optional<QString> StationPoster::foodNamed(const QString& code) {
    const QString key = code.toUpper(); // looked up ignoring letter case
    auto it = m_foods.find(key);
    if (it == m_foods.end())
        it = m_foods.insert(key, ids::ScanCodes(m_db).foodItem(code));
    return *it;
}

void StationPoster::postRow(const ScanRow& row, int number, const Settings& settings, Result& out) {
    ids::ScanCodes codes(m_db);
    const std::optional<QString> animal = animalOf(row.codeid);
    // The master check comes before the command word, so an unknown code is logged even on a row
    // that would otherwise be passed over.
    if (!animal) {
        out.log << noMasterMessage(row.codeid);
        return;
    }
    const CommandWord* word = ScanWords::leading(row.act);
    if (!word || !word->station)
        return; // any other text is passed over
    ActivityStore store(m_db);
    // A refusal changes the animal's newest feeding and writes no record, so it does not add to
    // out.stored.
    if (word->word == ScanWords::Refusal) {
        store.markNewestFeedRefused(*animal);
        return;
    }
    if (word->kind.isEmpty())
        return; // a state word left on its own

    ActivityRecord r;
    r.id = *animal;
    r.date = settings.date;
    r.activity = word->kind;
    r.stamp = stamp(settings.date, m_clock(), number);
    r.foodQty = 0;
    r.totalAssociatedCost = 0.0;
    // A clutch record and its counter stand or fall with their activity record.
    std::optional<store::Transaction> clutchTx;
    ActivityStore::NewActivity how;
    how.origin = ActivityStore::Origin::StationPosting;
    how.governingDate = settings.date;
    how.feederTracking = settings.feederTracking;
    how.kinds = settings.kinds;

    // The partner and the partner's morph, from the male's code and the morph key.
    auto partner = [&](bool withMorph) {
        if (!row.male.isEmpty()) {
            if (const auto male = animalOf(row.male)) {
                r.pairedWith = *male;
                if (withMorph)
                    r.user2 = m_db.scalar(QStringLiteral("SELECT Morph FROM master WHERE Id = ? LIMIT 1"), {*male})
                                  .toString();
            } else {
                out.log << noMaleMessage(row.male);
            }
        }
        if (withMorph && !row.mmorph.isEmpty()) {
            if (const auto morph = codes.morph(row.mmorph))
                r.user2 = *morph;
            else
                out.log << noMorphMessage(*animal, row.mmorph);
        }
    };

    switch (word->quantity) {
    case QuantityField::FoodQty: {
        // The food code is the text after the leading Feed word of the act.
        const QString foodCode = row.act.mid(ScanWords::Feed.size());
        if (const auto item = foodNamed(foodCode))
            r.foodType = *item;
        else
            out.log << noFoodMessage(foodCode);
        // Without a state word the run's feeder state setting decides; a given word is uppercased
        // before it is mapped.
        r.foodState = row.fstate.isEmpty() ? ScanWords::defaultFoodState(settings.feederState)
                                           : ScanWords::activityFoodState(row.fstate.toUpper());
        // Only "Y", in either case, marks the feeding refused; any other text, empty included,
        // leaves it unrefused.
        r.foodRefused = row.refu.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
        r.foodQty = row.qty;
        how.costFromStock = true;
        break;
    }
    case QuantityField::Length:
        partner(true);
        r.length = row.qty;
        break;
    // One scanned count fills both eggs laid and eggs good.
    case QuantityField::EggCounts: {
        partner(true);
        r.numEggsLaid = row.qty;
        r.numEggsGood = row.qty;
        breeding::ClutchRecords clutches(m_db);
        const breeding::ClutchRecords::Composed id = clutches.composeClutchId(*animal, settings.date, true);
        // A refused clutch Id stops the row before anything is written, so no activity or clutch
        // record exists for it.
        if (!id.refusal.isEmpty()) {
            out.log << QStringLiteral("Scan error.  ") + id.refusal;
            return;
        }
        r.clutchId = id.clutchId;
        // The transaction is opened before createFor so the clutch record and its counter join the
        // activity write that follows.
        clutchTx.emplace(m_db);
        breeding::ClutchRecords::Created made = clutches.createFor(r, breeding::ClutchRecords::Source::Scanned);
        if (!made.record) {
            out.log << QStringLiteral("Scan error.  ") + made.refusal;
            return;
        }
        break;
    }
    case QuantityField::Weight:
        partner(false);
        r.weight = row.qty;
        break;
    // A command word without a quantity field stores nothing.
    case QuantityField::None:
        return;
    }
    const ActivityStore::Stored stored = store.storeNew(r, how);
    // On a refusal the clutch transaction is left uncommitted, and the row is neither counted nor
    // given messages.
    if (!stored.stored) {
        out.log << QStringLiteral("Scan error.  %1 (%2)").arg(stored.refusal, row.codeid);
        return;
    }
    if (clutchTx)
        clutchTx->commit();
    ++out.stored;
    out.messages << stored.messages;
}

} // namespace tovan::scanning
