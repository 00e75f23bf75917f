/*
 * Runs generateDemo against SQLite-backed Database files whose tables and indexes come from
 * Catalogue, and checks that the generated rows keep the rules the application's storage relies
 * on. initTestCase fills one shared database with 120 animals from seed 7, and most slots only
 * query that database: both record halves, tub placement, activity stamps, feeding gaps, breeding
 * links, clutches, hatchlings and the usersetup counters. The remaining slots each build fresh
 * files in the same temporary directory. They compare SHA-256 row digests to show output depends
 * only on the seed, pre-load rows and counters to show generation adds to them, and feed bad
 * setups to show generation throws, leaves no transaction open and changes no row.
 */
#include "demo/DemoGenerator.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>

using tovan::demo::DemoOptions;
using tovan::demo::DemoSummary;
using tovan::demo::generateDemo;
using tovan::store::Catalogue;
using tovan::store::Database;
using tovan::store::FieldType;
using tovan::store::quoteIdentifier;

namespace {

// Fixed reference day given as DemoOptions::today, so generated dates and the "nothing after
// today" checks do not depend on the clock.
const QDate Today(2025, 6, 15);

// Starting values for the usersetup row. They are QVariant so a data row can pass a null or
// non-numeric value. The "1" defaults make every series start at 1, which the counter checks on
// the shared database rely on.
struct Counters {
    QVariant nextcode = QStringLiteral("1");
    QVariant nextrackcode = QStringLiteral("1");
    QVariant nextmorphcode = QStringLiteral("1");
};

// Opens a database at path, creates every catalogue table with its indexes, then optionally
// inserts the single usersetup row holding the three counters, with NextIDNumber fixed at 1.
// Passing setupRow as false leaves usersetup empty so the refusal test can cover that case.
std::unique_ptr<Database> makeDatabase(const QString& path, const Counters& counters = {},
                                       bool setupRow = true) {
    auto db = Database::open(path);
    for (const auto& def : Catalogue::tables()) {
        db->createTable(def);
        db->createIndexes(def);
    }
    if (setupRow)
        db->exec(QStringLiteral(
                     "INSERT INTO usersetup (Name, nextcode, nextrackcode, nextmorphcode, NextIDNumber) "
                     "VALUES ('Test Keeper', ?, ?, ?, 1)"),
                 {counters.nextcode, counters.nextrackcode, counters.nextmorphcode});
    return db;
}

// Every option set carries the same Today, so two calls with equal animals and seed ask the
// generator for identical work.
DemoOptions options(int animals, quint32 seed) {
    DemoOptions o;
    o.animals = animals;
    o.seed = seed;
    o.today = Today;
    return o;
}

// Hashes each catalogue table's name followed by all its rows in rowid order, so two databases
// match only when they hold the same values inserted in the same order. A non-null value adds its
// QMetaType id and then its text, so integer 1 and text "1" hash differently. A null adds one
// fixed byte instead. A second fixed byte after every value stops neighbours from merging, so a
// row of "12","3" differs from one of "1","23".
QByteArray digest(Database& db) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto& def : Catalogue::tables()) {
        hash.addData(def.sqlName.toUtf8());
        for (const QVariantList& row :
             db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(def.sqlName)))) {
            for (const QVariant& v : row) {
                hash.addData(v.isNull() ? QByteArray("\x01")
                                        : QByteArray::number(v.typeId()) + v.toString().toUtf8());
                hash.addData(QByteArray("\x1f"));
            }
        }
    }
    return hash.result();
}

// Reads a single-value query as int. A NULL result, such as max() over no rows, becomes 0 through
// QVariant::toInt.
int count(Database& db, const char* sql, const QVariantList& params = {}) {
    return db.scalar(QLatin1String(sql), params).toInt();
}

} // namespace

// QTest runs the private slots in declaration order. initTestCase runs first, and every slot that
// reads m_db or m_summary depends on the data it generated.
class DemoGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameSeedGivesTheSameRows();
    void summaryCountsTheRowsWritten();
    void everyAnimalHasBothHalvesAndOneCode();
    void tubsAndAnimalsAgreeOnPlaces();
    void activitiesFollowTheStoringRules();
    void feedingsComeEveryFiveToFourteenDays();
    void weightsGrowFromHatching();
    void breedingRecordsNameAMaleOfTheSameKind();
    void everyClutchActivityHasItsClutch();
    void hatchlingsComeFromTrackedClutches();
    void countersMovePastEveryCodeGiven();
    void addsToWhatIsAlreadyThere();
    void refusesAndChangesNothing_data();
    void refusesAndChangesNothing();

private:
    // Holds every database file the tests create. m_db is declared after it, so m_db is destroyed
    // first and its file is closed before the directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    // Counts returned by the shared generation, checked against the real table counts.
    DemoSummary m_summary;
};

// If the temporary directory is invalid, QVERIFY ends this slot before any data exists, and every
// later check on m_db then fails.
void DemoGeneratorTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_db = makeDatabase(m_dir.filePath(QStringLiteral("shared.sqlite3")));
    m_summary = generateDemo(*m_db, options(120, 7));
}

// a and b use the same seed and c a different one. Only a receives a progress callback, so equal
// digests for a and b also show that reporting progress does not change what is written.
void DemoGeneratorTest::sameSeedGivesTheSameRows() {
    QList<QPair<int, int>> calls;
    auto a = makeDatabase(m_dir.filePath(QStringLiteral("a.sqlite3")));
    generateDemo(*a, options(60, 3), [&calls](int done, int total) { calls << qMakePair(done, total); });
    auto b = makeDatabase(m_dir.filePath(QStringLiteral("b.sqlite3")));
    generateDemo(*b, options(60, 3));
    auto c = makeDatabase(m_dir.filePath(QStringLiteral("c.sqlite3")));
    generateDemo(*c, options(60, 4));

    // More than 1000 activities means the digest comparison covers a large body of rows, not
    // near-empty tables.
    QVERIFY(count(*a, "SELECT count(*) FROM activity") > 1000);
    QCOMPARE(digest(*a), digest(*b));
    // A different seed must change at least one stored value.
    QVERIFY(digest(*a) != digest(*c));

    QVERIFY(!calls.isEmpty());
    // The last report is (60, 60): total equals the requested animal count, and the run finishes
    // by reporting it complete.
    QCOMPARE(calls.last(), qMakePair(60, 60));
    // Reports may repeat a value but must never move backwards.
    for (int i = 1; i < calls.size(); ++i)
        QVERIFY(calls.at(i).first >= calls.at(i - 1).first);
}

// Each summary field must equal the rows actually present. The shared database started with only
// the usersetup row, so every counted row came from the generator.
void DemoGeneratorTest::summaryCountsTheRowsWritten() {
    Database& db = *m_db;
    QCOMPARE(m_summary.animals, 120);
    QCOMPARE(count(db, "SELECT count(*) FROM master"), 120);
    QCOMPARE(m_summary.activities, count(db, "SELECT count(*) FROM activity"));
    QCOMPARE(m_summary.clutches, count(db, "SELECT count(*) FROM clutch"));
    QCOMPARE(m_summary.racks, count(db, "SELECT count(*) FROM rack"));
    QCOMPARE(m_summary.species, count(db, "SELECT count(*) FROM species"));
    QCOMPARE(m_summary.morphs, count(db, "SELECT count(*) FROM morph"));
    QCOMPARE(m_summary.foodItems, count(db, "SELECT count(*) FROM fooditems"));
    // At least seven species and at least one clutch, so the later per-species and clutch checks
    // have data to test.
    QVERIFY(m_summary.species >= 7);
    QVERIFY(m_summary.clutches > 0);
}

// master and master2 share Id. Each of the 120 animals needs exactly one row in each, plus exactly
// one code, with all codes distinct and each pointing at an existing animal.
void DemoGeneratorTest::everyAnimalHasBothHalvesAndOneCode() {
    Database& db = *m_db;
    QCOMPARE(count(db, "SELECT count(*) FROM master2"), 120);
    QCOMPARE(count(db, "SELECT count(*) FROM master m JOIN master2 s ON s.Id = m.Id"), 120);

    QCOMPARE(count(db, "SELECT count(*) FROM mastercodes"), 120);
    QCOMPARE(count(db, "SELECT count(DISTINCT Code) FROM mastercodes"), 120);
    QCOMPARE(count(db, "SELECT count(DISTINCT c.Id) FROM mastercodes c JOIN master m ON m.Id = c.Id"), 120);
    // Nine GLOB digit classes require exactly nine digits with no sign or spaces, for example
    // "000000500".
    QCOMPARE(count(db, "SELECT count(*) FROM mastercodes WHERE Code NOT GLOB "
                       "'[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'"),
             0);

    // Sold and Dead follow the second half, as saving an animal sets them.
    QCOMPARE(count(db, "SELECT count(*) FROM master m JOIN master2 s ON s.Id = m.Id "
                       "WHERE m.Sold <> (s.SoldPrice IS NOT NULL) OR m.Dead <> (s.DOD IS NOT NULL)"),
             0);
    // This and the next two checks require each status to occur at least once, so the flag
    // consistency check above is not satisfied trivially.
    QVERIFY(count(db, "SELECT count(*) FROM master WHERE Sold = 1 AND soldto IS NOT NULL") > 0);
    QVERIFY(count(db, "SELECT count(*) FROM master WHERE Dead = 1") > 0);
    QVERIFY(count(db, "SELECT count(*) FROM master WHERE Inactive = 1") > 0);
    // Sex is always one of M, F or U; the IS NULL arm is needed because NOT IN on a null yields
    // null, not true.
    QCOMPARE(count(db, "SELECT count(*) FROM master WHERE Sex NOT IN ('M', 'F', 'U') OR Sex IS NULL"), 0);
    // The join must produce exactly 120 rows. Each animal's species name must match its species
    // row, and its morph must exist under that common name. A missing row would lower the count,
    // and a duplicated species or morph row would raise it.
    QCOMPARE(count(db, "SELECT count(*) FROM master m JOIN species s ON s.CommonName = m.CommonName "
                       "JOIN morph x ON x.CommonName = m.CommonName AND x.Morph = m.Morph "
                       "WHERE s.Species = m.Species"),
             120);
    // BETWEEN is inclusive, so every animal's interval lies in 5..14 days, and none is left empty.
    QCOMPARE(count(db, "SELECT count(*) FROM master2 WHERE FeedingInterval IS NULL "
                       "OR FeedingInterval NOT BETWEEN 5 AND 14"),
             0);
}

void DemoGeneratorTest::tubsAndAnimalsAgreeOnPlaces() {
    Database& db = *m_db;
    // More than half of the 120 animals must sit in a tub.
    const int placed = count(db, "SELECT count(*) FROM master WHERE rackid IS NOT NULL");
    QVERIFY(placed > 60);
    // rackid and tubid are set together or not at all.
    QCOMPARE(count(db, "SELECT count(*) FROM master WHERE (rackid IS NULL) <> (tubid IS NULL)"), 0);
    // Every placed animal's tub row names that same animal back, matching on rack, tub and Id.
    QCOMPARE(count(db,
                   "SELECT count(*) FROM master m JOIN tubs t ON t.Rackid = m.rackid AND t.Tubid = m.tubid "
                   "AND t.Animalid = m.Id"),
             placed);
    // Occupied tubs equal placed animals, so no tub names an animal that is not placed there.
    QCOMPARE(count(db, "SELECT count(*) FROM tubs WHERE Animalid IS NOT NULL"), placed);
    // Each rack/tub pair is unique. The '/' keeps rack "1" tub 12 apart from rack "11" tub 2.
    QCOMPARE(count(db, "SELECT count(DISTINCT Rackid || '/' || Tubid) FROM tubs"),
             count(db, "SELECT count(*) FROM tubs"));
    // Sold or dead animals hold no tub.
    QCOMPARE(count(db, "SELECT count(*) FROM master WHERE rackid IS NOT NULL AND (Sold = 1 OR Dead = 1)"), 0);

    // Every rack is a full grid of tubs numbered 1 .. C x R.
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT Rackid, C, R, code FROM rack"))) {
        // With C = 3 and R = 4 the rack needs 12 tubs. A count of 12 with minimum 1 and maximum
        // 12, plus the pair uniqueness above, leaves only tubs 1 through 12 with no gaps.
        const int tubs = r.at(1).toInt() * r.at(2).toInt();
        const QVariantList span = db.rows(QStringLiteral("SELECT count(*), min(Tubid), max(Tubid) FROM tubs "
                                                         "WHERE Rackid = ?"),
                                          {r.at(0)})
                                      .first();
        QCOMPARE(span.at(0).toInt(), tubs);
        QCOMPARE(span.at(1).toInt(), 1);
        QCOMPARE(span.at(2).toInt(), tubs);
        // Rack codes are five characters, matching the width of the rack counter checked later.
        QCOMPARE(r.at(3).toString().size(), 5);
    }
}

void DemoGeneratorTest::activitiesFollowTheStoringRules() {
    Database& db = *m_db;
    // For a Date of the form YYYY-MM-DD, Stamp starts with YYYYMMDD, Month is MM and Year is YYYY,
    // all compared as text. The length check that follows adds the stamp's layout: 8 digits, a
    // 10-character date, one separator, and a 12-character time read from position 20, giving 31.
    QCOMPARE(count(db, "SELECT count(*) FROM activity WHERE substr(Stamp, 1, 8) <> replace(Date, '-', '') "
                       "OR Month <> substr(Date, 6, 2) OR Year <> substr(Date, 1, 4)"),
             0);
    // After the eight digits comes the storing date and time of that day.
    QCOMPARE(count(db, "SELECT count(*) FROM activity WHERE length(Stamp) <> 31 "
                       "OR substr(Stamp, 9, 10) <> Date OR strftime('%H:%M:%f', substr(Stamp, 20)) IS NULL"),
             0);
    // No activity lies after the fixed reference day.
    QCOMPARE(count(db, "SELECT count(*) FROM activity WHERE Date > ?", {Today}), 0);

    // Nothing is logged before arrival or after the animal died or left.
    QCOMPARE(
        count(db,
              "SELECT count(*) FROM activity a JOIN master m ON m.Id = a.Id "
              "JOIN master2 s ON s.Id = a.Id WHERE a.Date < m.DateIn "
              "OR (s.DOD IS NOT NULL AND a.Date > s.DOD) OR (s.DateOut IS NOT NULL AND a.Date > s.DateOut)"),
        0);
    // Each activity belongs to an existing animal. The check above also keeps activities inside
    // each animal's stay, from DateIn until DOD or DateOut.
    QCOMPARE(count(db, "SELECT count(*) FROM activity WHERE Id NOT IN (SELECT Id FROM master)"), 0);

    // Food kinds name a stocked item; other kinds carry no food.
    QCOMPARE(count(db,
                   "SELECT count(*) FROM activity WHERE Activity IN ('Feed', 'Regurge') AND "
                   "(FoodType NOT IN (SELECT Itemname FROM fooditems) OR FoodQty < 1 "
                   "OR TotalAssociatedCost IS NULL OR coalesce(FoodState, 'FT') NOT IN ('FT', 'L', 'PK'))"),
             0);
    // Activities other than Feed and Regurge carry neither a food type nor a quantity. The check
    // above requires each feeding to name a stocked item with quantity at least 1 and a cost, and
    // treats a null FoodState as FT.
    QCOMPARE(count(db, "SELECT count(*) FROM activity WHERE Activity NOT IN ('Feed', 'Regurge') AND "
                       "(FoodType IS NOT NULL OR FoodQty IS NOT NULL)"),
             0);
    // A Regurge activity always sets its Regurge flag to 1.
    QCOMPARE(count(db, "SELECT count(*) FROM activity WHERE Activity = 'Regurge' AND Regurge <> 1"), 0);
    // This and the next check require at least one refused feeding and one measurement with
    // positive weight and length, so those paths are exercised.
    QVERIFY(count(db, "SELECT count(*) FROM activity WHERE Activity = 'Feed' AND FoodRefused = 1") > 0);
    QVERIFY(count(db, "SELECT count(*) FROM activity WHERE Activity = 'Measurements' "
                      "AND Weight > 0 AND Length > 0") > 0);

    // Snakes go opaque some days before they shed.
    QVERIFY(count(db,
                  "SELECT count(*) FROM activity o JOIN activity s ON s.Id = o.Id AND s.Activity = 'Shed' "
                  "AND julianday(s.Date) - julianday(o.Date) BETWEEN 5 AND 9 WHERE o.Activity = 'Opaque'") >
            0);

    // Booleans are never empty anywhere the generator writes.
    for (const auto& def : Catalogue::tables()) {
        // Walks every Boolean field of every catalogue table. Both %2 placeholders take the same
        // column name, so one arg fills the null test and the range test.
        for (const auto& f : def.fields) {
            if (f.type != FieldType::Boolean)
                continue;
            const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL OR %2 NOT IN (0, 1)")
                                    .arg(quoteIdentifier(def.sqlName), quoteIdentifier(f.name));
            // The query string is built before this skip but is never run for usersetup.
            if (def.sqlName == QLatin1String("usersetup"))
                continue; // the fixture's own row
            // The failure message names the offending table.column.
            QVERIFY2(db.scalar(sql).toInt() == 0, qPrintable(def.sqlName + QLatin1Char('.') + f.name));
        }
    }
}

// lag() over each animal's feedings, ordered by Stamp, gives the days since that animal's previous
// feeding. Each animal's first feeding has a null gap and is filtered out.
void DemoGeneratorTest::feedingsComeEveryFiveToFourteenDays() {
    Database& db = *m_db;
    const QList<QVariantList> gaps = db.rows(QStringLiteral(
        "SELECT min(gap), max(gap), count(*) FROM (SELECT julianday(Date) - julianday(lag(Date) OVER "
        "(PARTITION BY Id ORDER BY Stamp)) AS gap FROM activity WHERE Activity = 'Feed') WHERE gap IS NOT "
        "NULL"));
    // More than 1000 gaps, so the range checks below rest on many samples.
    QVERIFY(gaps.first().at(2).toInt() > 1000);
    // The minimum must be exactly 5, so the short end of the range is actually reached.
    QCOMPARE(gaps.first().at(0).toInt(), 5);
    // Only the upper bound is checked for the maximum. The check that follows measures each stay
    // up to DOD, DateOut or Today, in that order through coalesce, and requires at least one Feed
    // for every active animal kept more than 30 days.
    QVERIFY(gaps.first().at(1).toInt() <= 14);

    // Every animal that stayed a few weeks has been fed.
    QCOMPARE(count(db,
                   "SELECT count(*) FROM master m JOIN master2 s ON s.Id = m.Id "
                   "WHERE julianday(coalesce(s.DOD, s.DateOut, ?)) - julianday(m.DateIn) > 30 "
                   "AND NOT EXISTS (SELECT 1 FROM activity a WHERE a.Id = m.Id AND a.Activity = 'Feed') "
                   "AND m.Inactive = 0",
                   {Today}),
             0);
}

// Picks animals whose first measurement came within 150 days of DOB and whose measurements span
// more than a year.
void DemoGeneratorTest::weightsGrowFromHatching() {
    Database& db = *m_db;
    // Animals first weighed young and followed for a year must have put on weight.
    const QList<QVariantList> young = db.rows(QStringLiteral(
        "SELECT a.Id FROM activity a JOIN master m ON m.Id = a.Id WHERE a.Activity = 'Measurements' "
        "AND m.DOB IS NOT NULL GROUP BY a.Id HAVING julianday(min(a.Date)) - julianday(m.DOB) < 150 "
        "AND julianday(max(a.Date)) - julianday(min(a.Date)) > 365"));
    // The set must not be empty, or the loop below would check nothing.
    QVERIFY(!young.isEmpty());
    for (const QVariantList& r : young) {
        // Measurements are ordered by Stamp, so first and last are the earliest and latest
        // records.
        const QList<QVariantList> w = db.rows(
            QStringLiteral("SELECT Weight, Length FROM activity WHERE Id = ? AND Activity = 'Measurements' "
                           "ORDER BY Stamp"),
            {r.at(0)});
        // The last weight must exceed 1.5 times the first: a first weight of 50 needs a last
        // weight above 75. Length only has to increase strictly.
        QVERIFY2(w.last().at(0).toDouble() > 1.5 * w.first().at(0).toDouble(),
                 qPrintable(r.at(0).toString()));
        QVERIFY2(w.last().at(1).toDouble() > w.first().at(1).toDouble(), qPrintable(r.at(0).toString()));
    }
}

void DemoGeneratorTest::breedingRecordsNameAMaleOfTheSameKind() {
    Database& db = *m_db;
    // Pairings and ovulations must exist, so the rule check below is not satisfied trivially.
    QVERIFY(count(db, "SELECT count(*) FROM activity WHERE Activity = 'Pairing'") > 0);
    QVERIFY(count(db, "SELECT count(*) FROM activity WHERE Activity = 'Ovulation'") > 0);
    // Every breeding-kind activity belongs to a female. PairedWith names an existing male of the
    // same common name, and User2 holds his morph. The LEFT JOIN makes a missing male show as a
    // null m.Id, and IS NOT treats two nulls as equal.
    QCOMPARE(count(db, "SELECT count(*) FROM activity a JOIN master f ON f.Id = a.Id "
                       "LEFT JOIN master m ON m.Id = a.PairedWith "
                       "WHERE a.Activity IN ('Pairing', 'Copulation', 'Separate', 'Follicles', 'Ovulation', "
                       "'Post Ovulation Shed', 'Clutch (Eggs Laid)', 'Clutch (Live Birth)') AND "
                       "(f.Sex <> 'F' OR m.Id IS NULL OR m.Sex <> 'M' OR m.CommonName <> f.CommonName "
                       "OR a.User2 IS NOT m.Morph)"),
             0);
    // PairedWith is filled only on the breeding kinds listed above.
    QCOMPARE(count(db,
                   "SELECT count(*) FROM activity WHERE PairedWith IS NOT NULL AND Activity NOT IN "
                   "('Pairing', 'Copulation', 'Separate', 'Follicles', 'Ovulation', 'Post Ovulation Shed', "
                   "'Clutch (Eggs Laid)', 'Clutch (Live Birth)')"),
             0);
}

void DemoGeneratorTest::everyClutchActivityHasItsClutch() {
    Database& db = *m_db;
    const int clutchActivities = count(
        db, "SELECT count(*) FROM activity WHERE Activity IN ('Clutch (Eggs Laid)', 'Clutch (Live Birth)')");
    // At least one clutch activity must exist.
    QVERIFY(clutchActivities > 0);
    // Clutch rows equal clutch activities and ClutchIDs are all distinct, so each activity has its
    // own clutch. The join below also requires NumEggsLaid to equal good + bad + questionable, and
    // the totals go to the egg columns or the live-birth columns depending on the activity kind.
    QCOMPARE(count(db, "SELECT count(*) FROM clutch"), clutchActivities);
    QCOMPARE(count(db, "SELECT count(DISTINCT ClutchID) FROM clutch"), clutchActivities);
    // One clutch row per activity, agreeing on parents, date, kind and counts.
    QCOMPARE(
        count(db,
              "SELECT count(*) FROM activity a JOIN clutch c ON c.FemaleID = a.Id "
              "AND c.ClutchID = a.ClutchID WHERE c.MaleID = a.PairedWith AND c.malemorph = a.User2 "
              "AND c.Date = a.Date AND a.NumEggsLaid = a.NumEggsGood + a.NumEggsBad + a.NumEggsQuestionable "
              "AND ((a.Activity = 'Clutch (Eggs Laid)' AND c.LiveOrEggs = 'Eggs' "
              "      AND c.N_eggslaidtotal = a.NumEggsLaid AND c.N_eggslaidgood = a.NumEggsGood) "
              "  OR (a.Activity = 'Clutch (Live Birth)' AND c.LiveOrEggs = 'Live' "
              "      AND c.N_totallive = a.NumEggsLaid AND c.N_goodlive = a.NumEggsGood))"),
        clutchActivities);

    // Egg clutches: projected hatch from the species' incubation days, and a five-digit barcode.
    // Live births: neither.
    QCOMPARE(count(db, "SELECT count(*) FROM clutch c JOIN master f ON f.Id = c.FemaleID "
                       "JOIN species s ON s.CommonName = f.CommonName WHERE c.LiveOrEggs = 'Eggs' AND "
                       "(c.ProjectedHatchDate IS NOT date(c.Date, '+' || s.IncubationDays || ' days') "
                       " OR c.barcode NOT GLOB '[0-9][0-9][0-9][0-9][0-9]')"),
             0);
    // The egg-clutch check above requires ProjectedHatchDate to be exactly IncubationDays after
    // Date. A 60-day species laid on some day must project 60 days later, and IS NOT makes a null
    // projection fail.
    QCOMPARE(count(db, "SELECT count(*) FROM clutch WHERE LiveOrEggs = 'Live' "
                       "AND (barcode IS NOT NULL OR ProjectedHatchDate IS NOT NULL)"),
             0);

    // The ID is prefix, two-digit year, "-", clutch number, "*", female.
    const QList<QVariantList> ids =
        db.rows(QStringLiteral("SELECT c.ClutchID, s.ClutchPrefix, c.Date, c.FemaleID FROM clutch c JOIN "
                               "master f ON f.Id = c.FemaleID "
                               "JOIN species s ON s.CommonName = f.CommonName"));
    // Equal size shows every clutch's female has a species row, since the inner joins would drop
    // any that do not.
    QCOMPARE(ids.size(), clutchActivities);
    for (const QVariantList& r : ids) {
        // Date is YYYY-MM-DD, so mid(2, 2) takes the last two digits of the year. Prefix "PY" with
        // a year ending in 24 must start "PY24-".
        QVERIFY2(r.at(0).toString().startsWith(r.at(1).toString() + r.at(2).toString().mid(2, 2) +
                                               QLatin1Char('-')),
                 qPrintable(r.at(0).toString()));
        // Only the ends are checked; the clutch number between "-" and "*" is not parsed.
        QVERIFY2(r.at(0).toString().endsWith(QLatin1Char('*') + r.at(3).toString()),
                 qPrintable(r.at(0).toString()));
    }
}

void DemoGeneratorTest::hatchlingsComeFromTrackedClutches() {
    Database& db = *m_db;
    // Hatchlings are the animals whose second half carries a ClutchID.
    const int hatchlings = count(db, "SELECT count(*) FROM master2 WHERE ClutchID IS NOT NULL");
    QVERIFY(hatchlings > 0);
    // Every hatchling must come from a tracked clutch and carry its dam and sire. DOB is the first
    // egg piping for egg clutches and the clutch date for live births, and arrival equals birth.
    // Next, coalesce picks FinalNumberHatchlings for eggs, or FinalNumberLiveBorn otherwise, as
    // the exact number of animals a tracked clutch must have.
    QCOMPARE(count(db, "SELECT count(*) FROM master m JOIN master2 s ON s.Id = m.Id "
                       "JOIN clutch c ON c.ClutchID = s.ClutchID WHERE c.TrackingGenerated = 1 "
                       "AND m.DamID = c.FemaleID AND m.SireID = c.MaleID "
                       "AND m.DOB = CASE c.LiveOrEggs WHEN 'Eggs' THEN c.FirstEggPiping ELSE c.Date END "
                       "AND m.DateIn = m.DOB"),
             hatchlings);
    // A tracked clutch has exactly its final number of animals; the others have none.
    QCOMPARE(count(db, "SELECT count(*) FROM clutch c WHERE "
                       "(SELECT count(*) FROM master2 s WHERE s.ClutchID = c.ClutchID) <> "
                       "CASE WHEN c.TrackingGenerated = 1 "
                       "THEN coalesce(c.FinalNumberHatchlings, c.FinalNumberLiveBorn) ELSE 0 END"),
             0);
    // The dam's line is copied from the dam's own record.
    QCOMPARE(
        count(db,
              "SELECT count(*) FROM master2 s JOIN master h ON h.Id = s.Id JOIN master d ON d.Id = h.DamID "
              "WHERE s.DGrandDamID IS NOT d.DamID OR s.DGrandSireID IS NOT d.SireID "
              "OR h.DamName IS NOT d.Name"),
        0);
}

void DemoGeneratorTest::countersMovePastEveryCodeGiven() {
    Database& db = *m_db;
    // The shared database has exactly one usersetup row, inserted by makeDatabase.
    const QVariantList setup =
        db.rows(QStringLiteral("SELECT nextcode, nextrackcode, nextmorphcode FROM usersetup")).first();
    // Starting from 1 with nothing skipped, each counter stands right after its largest code.
    QCOMPARE(
        setup.at(0).toString(),
        QString::number(
            db.scalar(QStringLiteral("SELECT max(CAST(Code AS INTEGER)) FROM mastercodes")).toInt() + 1));
    // CAST drops leading zeros, so a largest rack code "00009" expects nextrackcode "10".
    QCOMPARE(setup.at(1).toString(),
             QString::number(
                 db.scalar(QStringLiteral("SELECT max(CAST(code AS INTEGER)) FROM rack")).toInt() + 1));
    // Morph codes, food item codes and clutch barcodes take numbers from one five-digit series.
    // max() over the union finds the highest number used, and live-birth clutches add only nulls,
    // which max ignores.
    const int fiveDigit =
        db.scalar(QStringLiteral("SELECT max(n) FROM (SELECT CAST(Code AS INTEGER) n FROM morph "
                                 "UNION ALL SELECT CAST(code AS INTEGER) FROM fooditems "
                                 "UNION ALL SELECT CAST(barcode AS INTEGER) FROM clutch)"))
            .toInt();
    QCOMPARE(setup.at(2).toString(), QString::number(fiveDigit + 1));
    // The shared series never repeats a number among morphs, food items and clutches.
    QCOMPARE(count(db, "SELECT count(*) FROM (SELECT Code c FROM morph UNION ALL SELECT code FROM fooditems "
                       "UNION ALL SELECT barcode FROM clutch WHERE barcode IS NOT NULL)"),
             count(db, "SELECT count(DISTINCT c) FROM (SELECT Code c FROM morph UNION ALL SELECT code FROM "
                       "fooditems UNION ALL SELECT barcode FROM clutch WHERE barcode IS NOT NULL)"));
    // Food items use five-digit codes and always have a stock level and value.
    QCOMPARE(count(db, "SELECT count(*) FROM fooditems WHERE code NOT GLOB '[0-9][0-9][0-9][0-9][0-9]' "
                       "OR Onhand IS NULL OR Value IS NULL"),
             0);

    // Each species' next clutch number is past the clutches numbered so far.
    const QList<QVariantList> species =
        db.rows(QStringLiteral("SELECT CommonName, ClutchPrefix, NextClutchNo, Hatchling FROM species"));
    // Holds only because the shared database started empty. A species with 4 clutches must show
    // NextClutchNo 5, and one with 6 hatchlings must show Hatchling 7.
    for (const QVariantList& s : species) {
        const int clutches = count(db,
                                   "SELECT count(*) FROM clutch c JOIN master f ON f.Id = c.FemaleID "
                                   "WHERE f.CommonName = ?",
                                   {s.at(0)});
        QCOMPARE(s.at(2).toInt(), clutches + 1);
        const int hatchlings = count(db,
                                     "SELECT count(*) FROM master m JOIN master2 s ON s.Id = m.Id "
                                     "WHERE s.ClutchID IS NOT NULL AND m.CommonName = ?",
                                     {s.at(0)});
        QCOMPARE(s.at(3).toInt(), hatchlings + 1);
    }
}

void DemoGeneratorTest::addsToWhatIsAlreadyThere() {
    // Counters start high enough that a wrongly restarted series would collide with the rows added
    // below.
    Counters counters;
    counters.nextcode = QStringLiteral("500");
    counters.nextrackcode = QStringLiteral("7");
    counters.nextmorphcode = QStringLiteral("12");
    auto db = makeDatabase(m_dir.filePath(QStringLiteral("existing.sqlite3")), counters);
    // An existing species with prefix PY whose numbering has already advanced: next clutch 5, next
    // hatchling 20.
    db->exec(QStringLiteral(
        "INSERT INTO species (CommonName, Species, IncubationDays, NextClutchNo, ClutchPrefix, "
        "Hatchling) VALUES ('Ball Python', 'Python regius', 60, 5, 'PY', 20)"));
    db->exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Expression, Code) "
                            "VALUES ('Ball Python', 'Pastel', 'Co-dominant', '00003')"));
    db->exec(QStringLiteral(
        "INSERT INTO fooditems (Itemname, Onhand, Value, code) VALUES ('Small Rat', 10, 30, '00004')"));
    db->exec(QStringLiteral("INSERT INTO master (Id, CommonName, Sold, Dead, Inactive) "
                            "VALUES ('py-0001', 'Ball Python', 0, 0, 0)"));
    // The existing animal code sits just below nextcode 500, so the first new code should follow
    // it directly.
    db->exec(QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES ('000000499', 'py-0001')"));
    // The existing rack code 00006 sits just below nextrackcode 7; morph 00003 and food 00004 sit
    // below nextmorphcode 12.
    db->exec(QStringLiteral("INSERT INTO rack (Rackid, C, R, code) VALUES ('PY Rack 1', 2, 2, '00006')"));

    const DemoSummary summary = generateDemo(*db, options(60, 5));

    // Existing species, morph, food item and rack are reused, not inserted again.
    QCOMPARE(count(*db, "SELECT count(*) FROM species WHERE CommonName = 'Ball Python'"), 1);
    QCOMPARE(count(*db, "SELECT count(*) FROM morph WHERE CommonName = 'Ball Python' AND Morph = 'Pastel'"),
             1);
    QCOMPARE(count(*db, "SELECT count(*) FROM fooditems WHERE Itemname = 'Small Rat'"), 1);
    QCOMPARE(count(*db, "SELECT count(*) FROM rack WHERE Rackid = 'PY Rack 1'"), 1);
    // The summary counts only species the generator added, so the one already present is left out.
    QCOMPARE(summary.species, count(*db, "SELECT count(*) FROM species") - 1);
    QCOMPARE(summary.animals, 60);
    // 60 new animals plus the one already there.
    QCOMPARE(count(*db, "SELECT count(*) FROM master"), 61);

    // The existing prefix and numbering carry on, and no ID clashes with the one there, ignoring case.
    QVERIFY(count(*db, "SELECT count(*) FROM master WHERE CommonName = 'Ball Python' AND Id LIKE 'PY-%'") >
            0);
    // The lower() comparison rules out a new Id that differs from 'py-0001' only in letter case.
    QCOMPARE(count(*db, "SELECT count(*) FROM master WHERE lower(Id) = 'py-0001'"), 1);
    QCOMPARE(count(*db, "SELECT count(*) FROM clutch c JOIN master f ON f.Id = c.FemaleID "
                        "WHERE f.CommonName = 'Ball Python' AND c.ClutchID NOT LIKE 'PY%'"),
             0);
    // The species' clutch counter may rise but never falls back below its stored 5.
    QVERIFY(count(*db, "SELECT NextClutchNo FROM species WHERE CommonName = 'Ball Python'") >= 5);

    // New codes start at the counters as they stood.
    QCOMPARE(db->scalar(QStringLiteral("SELECT min(Code) FROM mastercodes WHERE Id <> 'py-0001'")).toString(),
             QStringLiteral("000000500"));
    QCOMPARE(db->scalar(QStringLiteral("SELECT min(code) FROM rack WHERE Rackid <> 'PY Rack 1'")).toString(),
             QStringLiteral("00007"));
    QCOMPARE(db->scalar(QStringLiteral("SELECT min(Code) FROM morph WHERE Code <> '00003'")).toString(),
             QStringLiteral("00012"));
}

// Each row describes a setup that generateDemo must refuse: a missing usersetup row, a bad or
// empty nextcode, an exhausted five-digit series, or zero animals.
void DemoGeneratorTest::refusesAndChangesNothing_data() {
    QTest::addColumn<bool>("setupRow");
    QTest::addColumn<QVariant>("nextcode");
    QTest::addColumn<QVariant>("nextmorphcode");
    QTest::addColumn<int>("animals");

    const QVariant one = QStringLiteral("1");
    QTest::newRow("no usersetup row") << false << one << one << 10;
    QTest::newRow("empty nextcode") << true << QVariant() << one << 10;
    QTest::newRow("nextcode not a number") << true << QVariant(QStringLiteral("12a")) << one << 10;
    // Ninety-odd new morph codes cannot fit below 99999.
    QTest::newRow("five-digit series exhausted") << true << one << QVariant(QStringLiteral("99950")) << 10;
    QTest::newRow("no animals") << true << one << one << 0;
}

// Every data row builds its own file, named after the row's tag, so one row cannot see another's
// data.
void DemoGeneratorTest::refusesAndChangesNothing() {
    QFETCH(bool, setupRow);
    QFETCH(QVariant, nextcode);
    QFETCH(QVariant, nextmorphcode);
    QFETCH(int, animals);

    Counters counters;
    counters.nextcode = nextcode;
    counters.nextmorphcode = nextmorphcode;
    auto db = makeDatabase(m_dir.filePath(QStringLiteral("refused-%1.sqlite3").arg(QTest::currentDataTag())),
                           counters, setupRow);
    // Digest taken before the call, after the fixture has written its rows.
    const QByteArray before = digest(*db);
    bool refused = false;
    // Either StoreError or std::invalid_argument counts as a refusal. Any other exception escapes
    // the slot and fails the test.
    try {
        generateDemo(*db, options(animals, 1));
    } catch (const tovan::store::StoreError&) {
        refused = true;
    } catch (const std::invalid_argument&) {
        refused = true;
    }
    QVERIFY(refused);
    // The refusal must leave no transaction open on the connection.
    QVERIFY(!db->inTransaction());
    // An unchanged digest shows that no row was added, changed or removed before the refusal.
    QCOMPARE(digest(*db), before);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(DemoGeneratorTest)
#include "DemoGeneratorTest.moc"
