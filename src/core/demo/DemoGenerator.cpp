/*
 * Builds a reproducible demonstration collection into the program's store from one seed and
 * today's date. Generator::run first reads the setup row and the existing species, morphs and
 * foods, then plans every animal in memory: founders, their breeding seasons and clutches,
 * hatchlings from some of those clutches, and recent arrivals that bring the count up to the
 * number asked for. It then writes reference rows, animals with their simulated activity,
 * clutches, racks and finally the advanced counters. All planning and writing share one Rng, so
 * any change to the order of draws changes what a given seed produces. generateDemo wraps the run
 * in a transaction and a larger page cache, and the session overload adds new food names to the
 * session's food list.
 */
#include "DemoGenerator.h"

#include "DemoSeeds.h"
#include "activity/ActivityEntry.h"
#include "app/Session.h"
#include "feeding/FoodItemsList.h"

#include "ids/CodeNumber.h"

#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tovan::demo {

using store::Catalogue;
using store::Database;
using store::Statement;
using store::StoreError;
using store::TableDef;

namespace {

// Marks an absent cost, weight or length; it is tested with std::isnan, since NaN never compares
// equal to itself, and orNull turns it into a SQL null.
constexpr double None = std::numeric_limits<double>::quiet_NaN();

// Founders arrive spread over this many days before today; with the activity rates below this gives
// about two hundred activity rows per animal.
constexpr int HistoryDays = 1800;
// run reserves round(animals × 0.12) places for hatchlings; planHatchlings may fill fewer, and
// recent founders make up the difference.
constexpr double HatchlingShare = 0.12; // of the animals asked for, at most
// pickMale requires a male to still be in the collection this many days after the season date, so
// a whole pairing run can use him.
constexpr int MaleLeadDays = 45;        // a male must stay at least this long after a season starts

// mt19937's output is fixed by the standard; the distributions are our own so that a seed gives the
// same collection with any standard library.
class Rng {
public:
    // Seeded once from DemoOptions::seed; every random choice in the generator goes through this
    // one engine in a fixed order.
    explicit Rng(quint32 seed) : m_engine(seed) {}
    // Scales one 32-bit draw by the span and keeps the high 32 bits, which gives a value from lo
    // to hi inclusive; e.g. between(0, 9) has span 10, so draw 0 gives 0 and draw 4294967295 gives
    // 9. The span is computed in 64 bits so lo and hi far apart do not overflow.
    int between(int lo, int hi) { // both ends included
        const quint64 span = quint64(qint64(hi) - qint64(lo) + 1);
        return int(qint64(lo) + qint64((quint64(m_engine()) * span) >> 32));
    }
    // Divides by 2^32, so the result is at least 0 and below 1.
    double unit() { return double(m_engine()) / 4294967296.0; }
    double real(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // True with probability p: p = 0 never passes and p = 1 always does, because unit() stays
    // below 1.
    bool chance(double p) { return unit() < p; }
    // Uniform index over the vector; the vector must not be empty.
    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[size_t(between(0, int(items.size()) - 1))];
    }

private:
    std::mt19937 m_engine;
};

// The order of these values matters twice: kindName indexes its table by the value, and
// isBreedingKind treats Pairing and every value after it as breeding.
enum class Kind : quint8 {
    Feed,
    Regurge,
    Shed,
    Opaque,
    Measurements,
    Defecate,
    CageMaintenance,
    Observation,
    Medication,
    Pairing,
    Copulation,
    Separate,
    Follicles,
    Ovulation,
    PostOvulationShed,
    ClutchEggs,
    ClutchLive,
};

// The texts are the activity names written to the Activity column; the array must list them in the
// exact order of Kind.
const QString& kindName(Kind kind) {
    static const QString names[] = {QStringLiteral("Feed"),
                                    QStringLiteral("Regurge"),
                                    QStringLiteral("Shed"),
                                    QStringLiteral("Opaque"),
                                    QStringLiteral("Measurements"),
                                    QStringLiteral("Defecate"),
                                    QStringLiteral("Cage Maintenance"),
                                    QStringLiteral("Observation"),
                                    QStringLiteral("Medication"),
                                    QStringLiteral("Pairing"),
                                    QStringLiteral("Copulation"),
                                    QStringLiteral("Separate"),
                                    QStringLiteral("Follicles"),
                                    QStringLiteral("Ovulation"),
                                    QStringLiteral("Post Ovulation Shed"),
                                    QStringLiteral("Clutch (Eggs Laid)"),
                                    QStringLiteral("Clutch (Live Birth)")};
    return names[int(kind)];
}

// Covers Pairing through ClutchLive, the kinds that carry a male index and so bind PairedWith.
bool isBreedingKind(Kind kind) {
    return kind >= Kind::Pairing;
}
// Only these two kinds carry a clutch index in Event::clutch.
bool isClutchKind(Kind kind) {
    return kind == Kind::ClutchEggs || kind == Kind::ClutchLive;
}

// In the order of the program's own food states: "L", "PK", "FT".
enum State : qint8 { NoState = -1, Live = 0, PreKilled = 1, FrozenThawed = 2 };

// The list comes from ActivityEntry::foodStates once; state must be 0, 1 or 2, so callers check
// for NoState first.
const QString& stateCode(int state) {
    static const QStringList codes = activity::ActivityEntry::foodStates();
    return codes.at(state);
}

// One activity row to be written. Fields unused by a kind keep their defaults: state NoState, food
// and male and clutch -1, and the doubles NaN, which writeAnimals skips when binding.
struct Event {
    QDate date;
    Kind kind = Kind::Observation;
    qint8 state = NoState;
    bool refused = false;
    bool overnight = false;
    bool scented = false;
    int food = -1;
    int qty = 0;
    int male = -1;   // animal index, breeding kinds
    int clutch = -1; // clutch index, clutch kinds
    double cost = None;
    double weight = None;
    double length = None;
    const char* note = nullptr;
};

// Gives an event with only date and kind set; callers fill the fields the kind needs.
Event makeEvent(QDate date, Kind kind) {
    Event e;
    e.date = date;
    e.kind = kind;
    return e;
}

// An animal as planned, before it is written. Indices (species, morph, clutch, rack) point into
// the generator's vectors; breeding holds its pairing and clutch events, and gravid holds the date
// ranges in which feed raises the refusal rate.
struct Animal {
    int species = 0;
    int morph = 0; // index into the species' morphs
    QString id;
    QString name;
    char sex = 'U';
    QDate born; // the true hatch date; growth follows it even when DOB is not recorded
    bool dobKnown = true;
    QDate dateIn;
    QDate lastDay; // the last day the animal is in the collection and logged
    QDate dod;
    QDate dateOut;
    bool dead = false;
    bool sold = false;
    bool inactive = false;
    bool founder = true;
    double size = 1.0; // individual factor on the adult weight
    double cost = None, market = None, soldPrice = None, asking = None;
    int feedingInterval = 0;
    qint8 preferredState = FrozenThawed;
    QString source, soldTo, locality, notes, origin, previd, bloodline, microchip, microchipInfo;
    QString damName, sireName, damId, sireId, damSource, sireSource;
    QString grandSireId, grandSireName, grandSireSource, grandDamId, grandDamName, grandDamSource;
    QString dGrandDamId, dGrandSireId, dGrandDamName, dGrandSireName, dGrandDamSource, dGrandSireSource;
    int clutch = -1; // the clutch a hatchling comes from
    double hatchWeight = None;
    std::vector<Event> breeding;
    std::vector<std::pair<QDate, QDate>> gravid;
    int rack = -1;
    int tub = 0;
    bool fed = false; // lastFeed holds the latest feeding
    Event lastFeed;
};

// A clutch as planned. good, bad and questionable split the young or eggs laid; finalCount is the
// number born or hatched, and tracking marks clutches whose young became animals.
struct Clutch {
    int female = -1;
    int male = -1;
    QDate date;
    bool live = false;
    int good = 0, bad = 0, questionable = 0;
    QDate firstPip, lastPip;
    int finalCount = -1; // -1 while not hatched
    bool tracking = false;
    QString clutchId;
    QString barcode;
    QString incubationType;
    const char* note = nullptr;
    int total() const { return good + bad + questionable; }
};

// A seed species together with what the store already holds for it. existing, rowid and the fill
// flags decide which rows writeReference inserts and what writeCounters updates; nextClutchNo,
// hatchling and nextRackNo advance as clutches, hatchling ids and racks are made.
struct SpeciesUse {
    const SpeciesSeed* seed = nullptr;
    QString common, scientific, prefix;
    qint64 rowid = 0; // 0 until written
    bool existing = false;
    bool fillPrefix = false, fillIncubation = false;
    int incubationDays = 0; // as the row has it; 0 for none
    int nextClutchNo = 1;
    int hatchling = 1;
    int nextRackNo = 1;
    QStringList morphs;
    std::vector<int> males; // founder indices
    int openRack = -1;
};

// A seed food item; unitCost is taken from the stored row when one exists, and code is set only
// for items still to be inserted.
struct FoodUse {
    QString name;
    double unitCost = 0;
    double grams = 0;
    int vendor = 0;
    bool existing = false;
    QString code;
};

// A rack being filled: occupant has columns × rows entries, and next is the index of the next tub
// to use.
struct Rack {
    QString id;
    QString code;
    int columns = 0, rows = 0;
    int species = 0;
    std::vector<int> occupant; // animal index per tub, -1 when empty
    int next = 0;
};

// A scan code series: `next` is the number the next code gets; codes have leading zeros to `width`.
class Counter {
public:
    // field names the usersetup column the series is read from and written back to.
    Counter(const char* field, int width) : field(field), width(width) {}
    const char* field;
    int width;
    qint64 next = 1;

    // Returns the current number formatted to width and then advances, so the value written back
    // by writeCounters is the first one not yet used.
    QString take() { return ids::CodeNumber::format(next++, width); }
};

// emptyIsOne passes 1 rather than 0 as the third argument of CodeNumber::parseCounter.
qint64 parseCounter(const QVariant& value, const char* field, bool emptyIsOne) {
    return ids::CodeNumber::parseCounter(value.toString(), QLatin1String(field), emptyIsOne ? 1 : 0);
}

// Rounds to cents, e.g. 3.456 gives 3.46.
double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}
// Rounds to the nearest multiple of step but never below step: roundTo(173, 5) gives 175, and
// roundTo(2, 5) rounds to 0 and is raised to 5.
double roundTo(double v, double step) {
    return std::max(step, std::round(v / step) * step);
}

// Empty texts, invalid dates and NaN numbers are all written as null rather than as empty values.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}
QVariant orNull(double v) {
    return std::isnan(v) ? QVariant() : QVariant(v);
}
QVariant orNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// Pads to three digits, e.g. 7 gives "007"; longer numbers are kept whole, so 1234 stays "1234".
QString threeDigits(int n) {
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}

// Takes the first character of each space-separated word and keeps at most three, e.g. "a b c d"
// gives "abc"; runs of spaces add nothing.
QString initialsOf(const char* name) {
    QString out;
    bool start = true;
    for (const char* p = name; *p; ++p) {
        if (*p == ' ') {
            start = true;
        } else if (start) {
            out += QLatin1Char(*p);
            start = false;
        }
    }
    return out.left(3);
}

// Lists every field of the table in its definition order with one positional mark each, the same
// order Row stores its values in.
QString insertSql(const TableDef& def) {
    QStringList cols, marks;
    for (const auto& f : def.fields) {
        cols << store::quoteIdentifier(f.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(store::quoteIdentifier(def.sqlName), cols.join(QLatin1String(", ")),
             marks.join(QLatin1String(", ")));
}

// One row in a table's field order, filled by field name.
class Row {
public:
    // Starts with one null value per field, so fields never set are inserted as null. It keeps a
    // reference to def, which must outlive the row.
    explicit Row(const TableDef& def) : m_def(def), m_values(def.fields.size()) {}
    // A field name not in the table throws StoreError NotFound instead of being silently dropped.
    Row& set(const char* field, const QVariant& value) {
        const int i = m_def.fieldIndex(QLatin1String(field));
        if (i < 0)
            throw StoreError(StoreError::Kind::NotFound,
                             QStringLiteral("%1 has no field %2").arg(m_def.sqlName, QLatin1String(field)));
        m_values[i] = value;
        return *this;
    }
    // Flags are stored as the integers 1 and 0.
    Row& flag(const char* field, bool value) { return set(field, value ? 1 : 0); }
    // Binds every value in field order to a statement built by insertSql for the same table, then
    // runs it; the reset allows one statement to insert many rows.
    void insert(Statement& st) {
        st.reset();
        st.bindAll(m_values);
        st.next();
    }

private:
    const TableDef& m_def;
    QVariantList m_values;
};

// Column positions of the activity table, looked up once: two million rows are bound by position.
struct ActivityColumns {
    // Throws StoreError NotFound when a column is missing, so a table definition without one fails
    // before any activity row is written.
    explicit ActivityColumns(const TableDef& def) {
        auto at = [&def](const char* name) {
            const int i = def.fieldIndex(QLatin1String(name));
            if (i < 0)
                throw StoreError(StoreError::Kind::NotFound,
                                 QStringLiteral("activity has no field %1").arg(QLatin1String(name)));
            // One past the field index: the positional binds in writeAnimals use this numbering.
            return i + 1;
        };
        id = at("Id"), date = at("Date"), activity = at("Activity"), notes = at("Notes");
        foodType = at("FoodType"), foodState = at("FoodState"), regurge = at("Regurge");
        forceFeed = at("ForceFeed"), overNight = at("OverNight"), foodRefused = at("FoodRefused");
        foodQty = at("FoodQty"), stamp = at("Stamp"), month = at("Month"), year = at("Year");
        cost = at("TotalAssociatedCost"), length = at("Length"), weight = at("Weight");
        pairedWith = at("PairedWith"), eggsLaid = at("NumEggsLaid"), eggsGood = at("NumEggsGood");
        eggsBad = at("NumEggsBad"), eggsQuestionable = at("NumEggsQuestionable"), clutchId = at("ClutchID");
        user2 = at("User2"), scented = at("Scented");
    }
    int id, date, activity, notes, foodType, foodState, regurge, forceFeed, overNight, foodRefused, foodQty,
        stamp, month, year, cost, length, weight, pairedWith, eggsLaid, eggsGood, eggsBad, eggsQuestionable,
        clutchId, user2, scented;
};

// The activity date as yyyymmdd, then the storing date and time.
QString stampText(const QDate& date, int msOfDay) {
    // Large enough for the 29 characters written, even with years beyond four digits.
    char buf[128];
    const int y = date.year(), m = date.month(), d = date.day();
    // The date appears twice, first packed and then separated; e.g. 5 March 2021 at 64800123 ms
    // gives "202103052021-03-05 18:00:00.123".
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, y, m, d,
                  msOfDay / 3600000, msOfDay / 60000 % 60, msOfDay / 1000 % 60, msOfDay % 1000);
    return QString::fromLatin1(buf);
}

class Generator {
public:
    // The seed, today and the animal count are copied out of options; progress may be empty.
    Generator(Database& db, const DemoOptions& options, std::function<void(int, int)> progress)
        : m_db(db), m_rng(options.seed), m_today(options.today), m_total(options.animals),
          m_progress(std::move(progress)) {}

    DemoSummary run();

private:
    void loadSetup();
    void prepareSpecies();
    void prepareFoods();
    void prepareTrade();
    void planFounders(int count, bool recent);
    void planFounder(Animal& a, bool recent);
    QString nextAnimalId(const SpeciesUse& s);
    void planBreeding(int female);
    int pickMale(int species, const QDate& season);
    Event* addBreeding(Animal& a, Kind kind, const QDate& date, int male);
    void addClutch(int female, int male, const QDate& date);
    void numberClutches();
    void planHatchlings(int budget);
    void writeReference();
    void writeGenes();
    void writeAnimals();
    void writeClutches();
    void writeRacks();
    void writeCounters();

    void place(int index);
    void simulate(int index, std::vector<Event>& events);
    void feed(Animal& a, const QDate& date, int count, std::vector<Event>& events);
    double adultWeight(const Animal& a) const;
    double weightAt(const Animal& a, const QDate& date) const;
    double lengthAt(const Animal& a, const QDate& date) const;
    // The seed pointer is set in prepareSpecies, so this is only valid after that step.
    const SpeciesSeed& seedOf(const Animal& a) const { return *m_species[size_t(a.species)].seed; }
    int foodNamed(const char* name) const;
    // Base price times the morph's factor, varied by 0.8 to 1.25 and rounded to a multiple of 5
    // with 5 as the least.
    double price(const Animal& a) {
        return roundTo(seedOf(a).basePrice * seedOf(a).morphs[size_t(a.morph)].price * m_rng.real(0.8, 1.25),
                       5);
    }
    // True for animals still in the collection; place and writeAnimals use it to decide who gets a
    // cage.
    bool present(const Animal& a) const { return !a.dead && !a.sold && !a.inactive; }

    Database& m_db;
    Rng m_rng;
    QDate m_today;
    int m_total;
    std::function<void(int, int)> m_progress;

    // The usersetup row read by loadSetup; writeCounters updates this same row.
    qint64 m_setupRow = 0;
    QString m_owner;
    Counter m_animalCodes{"nextcode", 9};
    Counter m_rackCodes{"nextrackcode", 5};
    // One series shared by new morphs, new food items and egg clutch barcodes, in that order of
    // taking.
    Counter m_codes{"nextmorphcode", 5};
    qint64 m_nextIdNumber = 1;
    // Ids and rack names are kept in lower case so that new ones avoid existing ones regardless of
    // case.
    QSet<QString> m_usedIds;   // lower case
    QSet<QString> m_usedRacks; // lower case

    std::vector<SpeciesUse> m_species;
    // Parallel to m_species: the seed share of each species, used as a weight when picking a
    // founder's species.
    std::vector<int> m_speciesWeights;
    std::vector<std::pair<int, int>> m_newMorphs; // (species, morph) rows to add
    QStringList m_newMorphCodes;
    std::vector<FoodUse> m_foods;
    // Indices into m_foods for rodent prey; feed walks a ladder in this order and keeps the last
    // item small enough.
    std::vector<int> m_ratLadder, m_miceLadder;
    // Indices into m_foods for the insect and diet feeders, set by prepareFoods.
    int m_crickets = -1, m_mealworms = -1, m_dubia = -1, m_superworms = -1, m_gecko = -1;
    QStringList m_customers;

    std::vector<Animal> m_animals;
    std::vector<Clutch> m_clutches;
    std::vector<Rack> m_racks;
    DemoSummary m_summary;
};

// The steps depend on each other's order: species and foods must be ready before animals are
// planned, clutches need numbered ids before hatchlings take their clutch's place, and counters
// are written last because the writes advance them.
DemoSummary Generator::run() {
    if (m_total < 1)
        throw std::invalid_argument("The number of animals must be at least 1.");
    if (!m_today.isValid())
        throw std::invalid_argument("The date of today is not valid.");

    loadSetup();
    prepareSpecies();
    prepareFoods();
    prepareTrade();

    // E.g. 100 animals gives 12 hatchling places and 88 founders; 1 animal gives 0 and 1.
    const int hatchlingTarget = int(std::lround(m_total * HatchlingShare));
    const int founders = m_total - hatchlingTarget;
    planFounders(founders, false);
    // Only the first, non-recent founders can breed, and only females start seasons; recent
    // arrivals are planned afterwards and are never in a species' male list.
    for (int i = 0; i < founders; ++i)
        if (m_animals[size_t(i)].sex == 'F')
            planBreeding(i);
    // Runs before planHatchlings because hatchling rows record their clutch id and need sire and
    // dam ids already assigned.
    numberClutches();
    planHatchlings(hatchlingTarget);
    // planHatchlings adds no more young than the budget allows, so this count is never negative
    // and the collection ends at exactly m_total animals.
    planFounders(m_total - int(m_animals.size()), true);

    // A first report of zero done, before any row is written.
    if (m_progress)
        m_progress(0, m_total);
    writeReference();
    writeAnimals();
    writeClutches();
    writeRacks();
    writeCounters();
    // Lists every food the demo uses, existing ones included, for the session to add to its list.
    for (const FoodUse& f : m_foods)
        m_summary.foods << f.name;
    return m_summary;
}

// Reads the counters and owner from the first usersetup row, and every existing animal id and rack
// id so new ones can avoid them.
void Generator::loadSetup() {
    const QList<QVariantList> rows = m_db.rows(QStringLiteral(
        "SELECT rowid, nextcode, nextrackcode, nextmorphcode, NextIDNumber, Name FROM usersetup "
        "ORDER BY rowid LIMIT 1"));
    // A store without a setup row cannot be filled; the error stops the run before anything is
    // written.
    if (rows.isEmpty())
        throw StoreError(StoreError::Kind::NotFound, QStringLiteral("usersetup has no row."));
    const QVariantList& r = rows.first();
    m_setupRow = r.at(0).toLongLong();
    m_animalCodes.next = parseCounter(r.at(1), "nextcode", false);
    m_rackCodes.next = parseCounter(r.at(2), "nextrackcode", true);
    m_codes.next = parseCounter(r.at(3), "nextmorphcode", true);
    // A null or non-positive NextIDNumber starts the animal numbering at 1.
    m_nextIdNumber = r.at(4).isNull() ? 1 : std::max<qint64>(1, r.at(4).toLongLong());
    m_owner = r.at(5).toString().trimmed();

    for (const QVariantList& row : m_db.rows(QStringLiteral("SELECT Id FROM master")))
        m_usedIds.insert(row.at(0).toString().toLower());
    for (const QVariantList& row : m_db.rows(QStringLiteral("SELECT Rackid FROM rack")))
        m_usedRacks.insert(row.at(0).toString().toLower());
}

// Builds m_species from the seed list, matching each seed to the first stored species row with the
// same common name, and queues the seed morphs that row does not yet have.
void Generator::prepareSpecies() {
    QSet<QString> existingMorphs;
    for (const QVariantList& r : m_db.rows(QStringLiteral("SELECT CommonName, Morph FROM morph")))
        existingMorphs.insert(r.at(0).toString() + QLatin1Char('\n') + r.at(1).toString());

    for (const SpeciesSeed& seed : speciesSeeds()) {
        SpeciesUse s;
        s.seed = &seed;
        s.common = QLatin1String(seed.common);
        s.scientific = QLatin1String(seed.scientific);
        s.prefix = QLatin1String(seed.prefix);
        s.incubationDays = seed.incubationDays;
        const QList<QVariantList> rows = m_db.rows(
            QStringLiteral(
                "SELECT rowid, Species, IncubationDays, NextClutchNo, ClutchPrefix, Hatchling FROM species "
                "WHERE CommonName = ? ORDER BY rowid LIMIT 1"),
            {s.common});
        // An existing row wins for scientific name, incubation days, clutch and hatchling counters
        // and prefix; blank or null values there are taken from the seed, and the fill flags note
        // which ones writeCounters must write back.
        if (!rows.isEmpty()) {
            const QVariantList& r = rows.first();
            s.existing = true;
            s.rowid = r.at(0).toLongLong();
            if (!r.at(1).toString().trimmed().isEmpty())
                s.scientific = r.at(1).toString();
            if (r.at(2).isNull())
                s.fillIncubation = seed.incubationDays > 0;
            else
                s.incubationDays = r.at(2).toInt();
            // Counters below 1, or null ones read as 0, restart at 1.
            s.nextClutchNo = std::max(1, r.at(3).toInt());
            if (r.at(4).toString().trimmed().isEmpty())
                s.fillPrefix = true;
            else
                s.prefix = r.at(4).toString().trimmed();
            s.hatchling = std::max(1, r.at(5).toInt());
        }
        for (size_t m = 0; m < seed.morphs.size(); ++m) {
            s.morphs << QLatin1String(seed.morphs[m].name);
            if (!existingMorphs.contains(s.common + QLatin1Char('\n') + s.morphs.last())) {
                m_newMorphs.emplace_back(int(m_species.size()), int(m));
                // Codes are taken now, in seed order, so morph codes come before food and barcode
                // codes in the shared series.
                m_newMorphCodes << m_codes.take();
            }
        }
        m_speciesWeights.push_back(seed.share);
        m_species.push_back(std::move(s));
    }
}

// Builds m_foods from the seed foods, reads the stored price of items already present, and
// resolves the ladder and feeder indices by name.
void Generator::prepareFoods() {
    for (const FoodSeed& seed : foodSeeds()) {
        FoodUse f;
        f.name = QLatin1String(seed.name);
        f.unitCost = seed.unitCost;
        f.grams = seed.grams;
        f.vendor = seed.vendor;
        const QList<QVariantList> rows = m_db.rows(
            QStringLiteral("SELECT Onhand, Value FROM fooditems WHERE Itemname = ? ORDER BY rowid LIMIT 1"),
            {f.name});
        if (!rows.isEmpty()) {
            f.existing = true;
            const double onhand = rows.first().at(0).toDouble(), value = rows.first().at(1).toDouble();
            // E.g. 20 on hand valued at 50 gives a unit cost of 2.5; a zero or missing count or
            // value keeps the seed price.
            if (onhand > 0 && value > 0)
                f.unitCost = value / onhand;
        } else {
            f.code = m_codes.take();
        }
        m_foods.push_back(f);
    }
    // The ladder order matters: feed chooses the last entry whose weight fits, so the items run
    // from smallest to largest.
    for (const char* name : {"Fuzzy Mouse", "Hopper Mouse", "Small Mouse", "Medium Mouse", "Large Mouse",
                             "Small Rat", "Medium Rat", "Large Rat", "Jumbo Rat", "Rabbit"})
        m_ratLadder.push_back(foodNamed(name));
    for (const char* name : {"Pinky Mouse", "Fuzzy Mouse", "Hopper Mouse", "Small Mouse", "Medium Mouse",
                             "Large Mouse", "Jumbo Mouse"})
        m_miceLadder.push_back(foodNamed(name));
    m_crickets = foodNamed("Crickets");
    m_mealworms = foodNamed("Mealworms");
    m_dubia = foodNamed("Dubia Roaches");
    m_superworms = foodNamed("Superworms");
    m_gecko = foodNamed("Crested Gecko Diet");
}

// A linear search by exact name; a name not among the seed foods throws logic_error.
int Generator::foodNamed(const char* name) const {
    for (size_t i = 0; i < m_foods.size(); ++i)
        if (m_foods[i].name == QLatin1String(name))
            return int(i);
    throw std::logic_error("unknown food item");
}

// Draws first and last name pairs until there are 40 different names; duplicates are drawn again.
void Generator::prepareTrade() {
    QSet<QString> taken;
    while (m_customers.size() < 40) {
        const QString name = QLatin1String(m_rng.pick(firstNames())) + QLatin1Char(' ') +
                             QLatin1String(m_rng.pick(lastNames()));
        if (!taken.contains(name)) {
            taken.insert(name);
            m_customers << name;
        }
    }
}

// Numbers are the shared NextIDNumber, padded to four digits, so 12 gives the prefix, a hyphen and
// "0012". Numbers whose id is taken are skipped but still used up, and the chosen id is reserved
// at once.
QString Generator::nextAnimalId(const SpeciesUse& s) {
    for (;;) {
        const QString id = s.prefix + QLatin1Char('-') +
                           QString::number(m_nextIdNumber++).rightJustified(4, QLatin1Char('0'));
        if (!m_usedIds.contains(id.toLower())) {
            m_usedIds.insert(id.toLower());
            return id;
        }
    }
}

// Plans count founders and appends them to m_animals. recent founders arrived in the last 90 days,
// keep their place to today and are not offered as breeding males.
void Generator::planFounders(int count, bool recent) {
    if (count <= 0)
        return;
    std::vector<Animal> planned;
    planned.resize(size_t(count));
    for (Animal& a : planned)
        planFounder(a, recent);
    // Numbered in order of arrival, as a keeper entering them would have.
    std::stable_sort(planned.begin(), planned.end(),
                     [](const Animal& x, const Animal& y) { return x.dateIn < y.dateIn; });
    for (Animal& a : planned) {
        // Ids are given after the sort so earlier arrivals get lower numbers.
        a.id = nextAnimalId(m_species[size_t(a.species)]);
        if (!recent && a.sex == 'M')
            m_species[size_t(a.species)].males.push_back(int(m_animals.size()));
        m_animals.push_back(std::move(a));
    }
}

// Draws every trait of one founder; its id is given later by planFounders.
void Generator::planFounder(Animal& a, bool recent) {
    int total = 0;
    for (int w : m_speciesWeights)
        total += w;
    // Weighted choice: with weights 5, 3 and 2, r = 6 passes the first weight (6 ≥ 5, leaving 1)
    // and stops at species 1 because 1 < 3.
    int r = m_rng.between(0, total - 1);
    a.species = 0;
    while (r >= m_speciesWeights[size_t(a.species)]) {
        r -= m_speciesWeights[size_t(a.species)];
        ++a.species;
    }
    const SpeciesSeed& sp = seedOf(a);
    a.founder = true;
    // Recent arrivals came 0 to 90 days ago; others 7 to HistoryDays days ago.
    a.dateIn = m_today.addDays(-(recent ? m_rng.between(0, 90) : m_rng.between(7, HistoryDays)));
    const double stage = m_rng.unit();
    // Half arrive young (45 to 200 days old), a quarter at 200 to 700 days and a quarter older.
    const int ageIn = stage < 0.5    ? m_rng.between(45, 200)
                      : stage < 0.75 ? m_rng.between(200, 700)
                                     : m_rng.between(700, 2500);
    a.born = a.dateIn.addDays(-ageIn);
    // The date of birth is always recorded for animals under 700 days at arrival, and for 60% of
    // older ones; born is kept either way for growth.
    a.dobKnown = ageIn < 700 || m_rng.chance(0.6);
    // Animals under 300 days old today stay unsexed 35% of the time; the rest are female 55% of
    // the time.
    a.sex = (a.born.daysTo(m_today) < 300 && m_rng.chance(0.35)) ? 'U' : (m_rng.chance(0.55) ? 'F' : 'M');
    // 30% take the first morph and the rest one of the others.
    a.morph = m_rng.chance(0.3) ? 0 : m_rng.between(1, int(sp.morphs.size()) - 1);
    a.size = m_rng.real(0.85, 1.15);
    if (m_rng.chance(0.55))
        a.name = QLatin1String(m_rng.pick(petNames()));
    const int src = m_rng.between(0, int(breeders().size()) - 1);
    a.source = QLatin1String(breeders()[size_t(src)]);
    a.origin = m_rng.chance(0.9) ? QStringLiteral("Captive Bred") : QStringLiteral("Captive Hatched");
    if (!sp.localities.empty() && m_rng.chance(0.3))
        a.locality = QLatin1String(m_rng.pick(sp.localities));
    a.cost = price(a);
    a.market = roundTo(a.cost * m_rng.real(0.9, 1.4), 5);
    // Younger arrivals are fed every 5 to 7 days, older ones every 7 to 14.
    a.feedingInterval = ageIn < 200 ? m_rng.between(5, 7) : m_rng.between(7, 14);
    a.preferredState = m_rng.chance(0.8) ? FrozenThawed : (m_rng.chance(0.5) ? PreKilled : Live);
    if (m_rng.chance(0.25))
        a.notes = QLatin1String(m_rng.pick(animalNotes()));

    // Previous id, parents and bloodline all carry the breeder's initials or name; the four
    // grandparents are filled in for half of these animals.
    if (m_rng.chance(0.4)) { // the breeder's records came along
        const QString tag = initialsOf(breeders()[size_t(src)]);
        a.previd = tag + QLatin1Char('-') + QString::number(m_rng.between(100, 9999));
        a.damName = QLatin1String(m_rng.pick(petNames()));
        a.sireName = QLatin1String(m_rng.pick(petNames()));
        a.damId = tag + QLatin1Char('-') + QString::number(m_rng.between(100, 9999));
        a.sireId = tag + QLatin1Char('-') + QString::number(m_rng.between(100, 9999));
        a.damSource = a.sireSource = a.source;
        a.bloodline = a.source + QStringLiteral(" line");
        if (m_rng.chance(0.5)) {
            auto someone = [&](QString& id, QString& name, QString& source) {
                id = tag + QLatin1Char('-') + QString::number(m_rng.between(100, 9999));
                name = QLatin1String(m_rng.pick(petNames()));
                source = a.source;
            };
            someone(a.grandSireId, a.grandSireName, a.grandSireSource);
            someone(a.grandDamId, a.grandDamName, a.grandDamSource);
            someone(a.dGrandSireId, a.dGrandSireName, a.dGrandSireSource);
            someone(a.dGrandDamId, a.dGrandDamName, a.dGrandDamSource);
        }
    }
    // Only animals over a year old at arrival can be chipped, 15% of them.
    if (ageIn > 365 && m_rng.chance(0.15)) {
        QString chip = QStringLiteral("985");
        for (int i = 0; i < 12; ++i)
            chip += QLatin1Char(char('0' + m_rng.between(0, 9)));
        a.microchip = chip;
        a.microchipInfo = QStringLiteral("Implanted by %1.").arg(a.source);
    }

    // lastDay starts at today and is pulled back for animals that died, were sold or went
    // inactive; breeding and activity stop at it.
    a.lastDay = m_today;
    const int span = int(a.dateIn.daysTo(m_today));
    // One draw picks the fate by cumulative limits: below 0.05 dead, below 0.17 sold, below 0.21
    // inactive, and each only when the animal has been here long enough. A draw that fails its
    // span test falls through to the later branches, ending with a 20% chance of an asking price.
    const double fate = m_rng.unit();
    if (recent) {
        // just arrived: still here
    } else if (span > 90 && fate < 0.05) {
        a.dead = true;
        // Death comes at least 30 days after arrival and at most today, since span is the days up
        // to today.
        a.dod = a.dateIn.addDays(m_rng.between(30, span));
        a.lastDay = a.dod;
    } else if (span > 120 && fate < 0.17) {
        a.sold = true;
        // Sale comes 60 days or more after arrival, at most today, for 85% to 105% of the market
        // value.
        a.dateOut = a.dateIn.addDays(m_rng.between(60, span));
        a.lastDay = a.dateOut;
        a.soldTo = m_customers.at(m_rng.between(0, int(m_customers.size()) - 1));
        a.soldPrice = roundTo(a.market * m_rng.real(0.85, 1.05), 5);
    } else if (span > 120 && fate < 0.21) {
        a.inactive = true;
        a.lastDay = a.dateIn.addDays(m_rng.between(60, span));
        a.notes = QStringLiteral("Out on breeding loan.");
    } else if (m_rng.chance(0.2)) {
        a.asking = a.market;
    }
}

// A male is eligible when he is in the collection on the season date, stays MaleLeadDays beyond
// it, and is at least 70% of maturity age; e.g. matureDays 1000 needs 700 days. Returns -1 when
// none qualifies.
int Generator::pickMale(int species, const QDate& season) {
    std::vector<int> eligible;
    const SpeciesUse& s = m_species[size_t(species)];
    for (int m : s.males) {
        const Animal& male = m_animals[size_t(m)];
        if (male.dateIn <= season && male.lastDay >= season.addDays(MaleLeadDays) &&
            male.born.daysTo(season) >= s.seed->matureDays * 7 / 10)
            eligible.push_back(m);
    }
    return eligible.empty() ? -1 : m_rng.pick(eligible);
}

// Events after the female's last day are dropped and give nullptr. The pointer is into a vector
// and only valid until the next push, so callers use it at once.
Event* Generator::addBreeding(Animal& a, Kind kind, const QDate& date, int male) {
    if (date > a.lastDay)
        return nullptr;
    Event e = makeEvent(date, kind);
    e.male = male;
    a.breeding.push_back(e);
    return &a.breeding.back();
}

// Plans one female's seasons year by year: pairings with one male, then for snakes ovulation and a
// clutch, for other species a run of clutches. Dates past her last day are dropped by addBreeding
// and addClutch.
void Generator::planBreeding(int female) {
    Animal& a = m_animals[size_t(female)];
    const SpeciesSeed& sp = seedOf(a);
    // The first year is always skipped by the 30-day check, since its season falls before arrival.
    for (int year = a.dateIn.year() - 1; year <= a.lastDay.year(); ++year) {
        const QDate season = QDate(year, sp.pairMonth, 1).addDays(m_rng.between(0, 20));
        if (season < a.dateIn.addDays(30))
            continue;
        if (season > a.lastDay)
            break;
        // Each season needs a mature female and then passes only 65% of the time.
        if (a.born.daysTo(season) < sp.matureDays || !m_rng.chance(0.65))
            continue;
        const int male = pickMale(a.species, season);
        if (male < 0)
            continue;
        QDate d = season, last = season;
        // Two to four pairings, 7 to 14 days apart, each sometimes followed by copulation on the
        // day and a separation one to three days later; last keeps the date of the final pairing.
        const int pairings = m_rng.between(2, 4);
        for (int k = 0; k < pairings; ++k) {
            addBreeding(a, Kind::Pairing, d, male);
            if (m_rng.chance(0.7))
                addBreeding(a, Kind::Copulation, d, male);
            if (m_rng.chance(0.5))
                addBreeding(a, Kind::Separate, d.addDays(m_rng.between(1, 3)), male);
            last = d;
            d = d.addDays(m_rng.between(7, 14));
        }
        if (sp.snake) {
            // Ovulation follows the last pairing by 10 to 40 days, the shed by 14 to 20 more, and
            // laying by layMin to layMax days after the shed.
            const QDate ovulation = last.addDays(m_rng.between(10, 40));
            if (sp.follicleChecks) {
                // Ultrasound checks; Length holds the follicle size.
                for (QDate f = season.addDays(m_rng.between(10, 25)); f < ovulation;
                     f = f.addDays(m_rng.between(20, 35))) {
                    const double size = std::round(m_rng.real(1.5, 3.8) * 10.0) / 10.0;
                    if (Event* e = addBreeding(a, Kind::Follicles, f, male))
                        e->length = size;
                }
            }
            addBreeding(a, Kind::Ovulation, ovulation, male);
            const QDate shed = ovulation.addDays(m_rng.between(14, 20));
            addBreeding(a, Kind::PostOvulationShed, shed, male);
            const QDate lay = shed.addDays(m_rng.between(sp.layMin, sp.layMax));
            // From ovulation to laying the female counts as gravid, which raises her refusal rate
            // in feed.
            a.gravid.emplace_back(ovulation, lay);
            addClutch(female, male, lay);
        } else {
            // Each clutch is laid layMin to layMax days after the previous one, the first counted
            // from the last pairing; the female counts as gravid for the ten days before each
            // laying.
            QDate lay = last.addDays(m_rng.between(sp.layMin, sp.layMax));
            const int clutches = m_rng.between(sp.clutchesMin, sp.clutchesMax);
            for (int k = 0; k < clutches; ++k) {
                a.gravid.emplace_back(lay.addDays(-10), lay);
                addClutch(female, male, lay);
                lay = lay.addDays(m_rng.between(sp.layMin, sp.layMax));
            }
        }
    }
}

// A clutch dated after the female's last day adds nothing, neither a clutch nor its event.
void Generator::addClutch(int female, int male, const QDate& date) {
    Animal& a = m_animals[size_t(female)];
    if (date > a.lastDay)
        return;
    const SpeciesSeed& sp = seedOf(a);
    Clutch c;
    c.female = female;
    c.male = male;
    c.date = date;
    // Species with no incubation days in the seed give birth to live young.
    c.live = sp.incubationDays == 0;
    const int total = m_rng.between(sp.youngMin, sp.youngMax);
    // The min keeps at least one young or egg not bad; e.g. a total of 10 has bad 0 to 2 half the
    // time and 0 otherwise.
    c.bad = std::min(total - 1, m_rng.chance(0.5) ? m_rng.between(0, std::max(1, total / 5)) : 0);
    // One is questionable only when more than one remain after the bad ones, and then only 20% of
    // the time.
    c.questionable = (total - c.bad > 1 && m_rng.chance(0.2)) ? 1 : 0;
    c.good = total - c.bad - c.questionable;
    if (c.live) {
        c.finalCount = c.good;
        c.incubationType = QStringLiteral("Maternal");
    } else {
        c.incubationType = (sp.follicleChecks && m_rng.chance(0.1)) ? QStringLiteral("Maternal")
                                                                    : QStringLiteral("Artificial");
        // Hatching falls within three days either side of the incubation length; clutches due
        // after today stay unhatched with finalCount -1.
        const QDate pip = date.addDays(sp.incubationDays + m_rng.between(-3, 3));
        if (pip <= m_today) {
            c.firstPip = pip;
            c.lastPip = std::min(pip.addDays(m_rng.between(0, 3)), m_today);
            // Up to two good eggs fail 30% of the time; the count never goes below 0.
            c.finalCount = std::max(0, c.good - (m_rng.chance(0.3) ? m_rng.between(1, 2) : 0));
        }
    }
    if (m_rng.chance(0.1))
        c.note = c.live ? "Litter born overnight, all cleaned up." : "Eggs candled at one week.";
    Event e = makeEvent(date, c.live ? Kind::ClutchLive : Kind::ClutchEggs);
    e.male = male;
    // The event refers to the clutch by the index it gets in the push below.
    e.clutch = int(m_clutches.size());
    a.breeding.push_back(e);
    m_clutches.push_back(c);
}

// Assigns clutch ids in laying order, per species from its nextClutchNo, and a barcode to each egg
// clutch.
void Generator::numberClutches() {
    std::vector<int> order(m_clutches.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Clutch numbers and barcodes follow the laying dates, as they would have been recorded.
    std::stable_sort(order.begin(), order.end(), [this](int x, int y) {
        return m_clutches[size_t(x)].date < m_clutches[size_t(y)].date;
    });
    for (int i : order) {
        Clutch& c = m_clutches[size_t(i)];
        const Animal& female = m_animals[size_t(c.female)];
        SpeciesUse& s = m_species[size_t(female.species)];
        // E.g. prefix "P", a 2021 clutch numbered 3 from female "P-0042" gives "P21-3*P-0042".
        c.clutchId = s.prefix + QString::number(c.date.year() % 100).rightJustified(2, QLatin1Char('0')) +
                     QLatin1Char('-') + QString::number(s.nextClutchNo++) + QLatin1Char('*') + female.id;
        if (!c.live)
            c.barcode = m_codes.take();
    }
}

// Turns some hatched clutches into animals, using at most budget places: clutches are taken in
// random order, each one that fits is kept 70% of the time, and a clutch is either taken whole or
// skipped.
void Generator::planHatchlings(int budget) {
    std::vector<int> hatched;
    for (size_t i = 0; i < m_clutches.size(); ++i)
        if (m_clutches[i].finalCount > 0)
            hatched.push_back(int(i));
    // A Fisher–Yates shuffle drawn from Rng, so the order depends only on the seed.
    for (size_t i = hatched.size(); i > 1; --i)
        std::swap(hatched[i - 1], hatched[size_t(m_rng.between(0, int(i) - 1))]);
    std::vector<int> chosen;
    for (int i : hatched) {
        Clutch& c = m_clutches[size_t(i)];
        if (c.finalCount <= budget && m_rng.chance(0.7)) {
            c.tracking = true;
            budget -= c.finalCount;
            chosen.push_back(i);
        }
    }
    // Young are numbered in birth order: the birth date for live clutches, first pip for eggs.
    std::stable_sort(chosen.begin(), chosen.end(), [this](int x, int y) {
        const Clutch &a = m_clutches[size_t(x)], &b = m_clutches[size_t(y)];
        return (a.live ? a.date : a.firstPip) < (b.live ? b.date : b.firstPip);
    });

    for (int ci : chosen) {
        // Copies, not references: pushing hatchlings into m_animals can reallocate it and would
        // leave references to the dam and sire dangling.
        const Clutch c = m_clutches[size_t(ci)];
        const Animal dam = m_animals[size_t(c.female)];
        const Animal sire = m_animals[size_t(c.male)];
        SpeciesUse& s = m_species[size_t(dam.species)];
        const QDate born = c.live ? c.date : c.firstPip;
        for (int n = 0; n < c.finalCount; ++n) {
            Animal h;
            h.founder = false;
            h.species = dam.species;
            h.morph = m_rng.chance(0.5) ? dam.morph : sire.morph;
            h.born = born;
            h.dateIn = born;
            h.size = m_rng.real(0.85, 1.15);
            h.clutch = ci;
            h.source = m_owner;
            h.origin = QStringLiteral("Captive Bred");
            h.locality = dam.locality;
            h.damName = dam.name;
            h.damId = dam.id;
            h.damSource = dam.source;
            h.sireName = sire.name;
            h.sireId = sire.id;
            h.sireSource = sire.source;
            // The dam's parents become the dam-side grandparents and the sire's parents the
            // sire-side ones, so three generations follow from recorded founders.
            h.dGrandDamName = dam.damName, h.dGrandDamId = dam.damId, h.dGrandDamSource = dam.damSource;
            h.dGrandSireName = dam.sireName, h.dGrandSireId = dam.sireId, h.dGrandSireSource = dam.sireSource;
            h.grandSireId = sire.sireId, h.grandSireName = sire.sireName, h.grandSireSource = sire.sireSource;
            h.grandDamId = sire.damId, h.grandDamName = sire.damName, h.grandDamSource = sire.damSource;
            h.hatchWeight = std::round(s.seed->hatchWeight * m_rng.real(0.85, 1.15) * 10.0) / 10.0;
            h.feedingInterval = m_rng.between(5, 7);
            h.preferredState = FrozenThawed;
            h.market = price(h);
            h.asking = h.market;
            h.lastDay = m_today;
            // 75% are sold 45 to 180 days after birth when that date has passed; of the rest, 4%
            // die 10 to 60 days after birth, again only if that date has passed.
            const QDate sale = born.addDays(m_rng.between(45, 180));
            if (sale <= m_today && m_rng.chance(0.75)) {
                h.sold = true;
                h.dateOut = sale;
                h.lastDay = sale;
                h.soldTo = m_customers.at(m_rng.between(0, int(m_customers.size()) - 1));
                h.soldPrice = roundTo(h.market * m_rng.real(0.85, 1.0), 5);
            } else if (m_rng.chance(0.04)) {
                const QDate death = born.addDays(m_rng.between(10, 60));
                if (death <= m_today) {
                    h.dead = true;
                    h.dod = death;
                    h.lastDay = death;
                    h.notes = QStringLiteral("Failed to thrive.");
                }
            }
            // Sexed once they are old enough to probe or pop reliably.
            h.sex = born.daysTo(h.lastDay) > 180 ? (m_rng.chance(0.5) ? 'F' : 'M') : 'U';
            const QString yy = QString::number(born.year() % 100).rightJustified(2, QLatin1Char('0'));
            // Ids are two-digit birth year, prefix and a three-digit hatchling number, the number
            // advancing until the id is free.
            for (;;) {
                h.id = yy + QLatin1Char('-') + s.prefix + QLatin1Char('-') + threeDigits(s.hatchling++);
                if (!m_usedIds.contains(h.id.toLower()))
                    break;
            }
            m_usedIds.insert(h.id.toLower());
            m_animals.push_back(std::move(h));
        }
    }
}

// Unsexed animals take the midpoint of the female and male weights, scaled by the individual size
// factor.
double Generator::adultWeight(const Animal& a) const {
    const SpeciesSeed& sp = seedOf(a);
    const double w = a.sex == 'F'   ? sp.femaleWeight
                     : a.sex == 'M' ? sp.maleWeight
                                    : (sp.femaleWeight + sp.maleWeight) / 2;
    return w * a.size;
}

// Approaches adult weight exponentially with a time constant of matureDays / 2.2, so at maturity
// it has covered about 89% of the way; e.g. hatch 50 g and adult 1500 g gives about 1339 g. Dates
// before birth count as age 0.
double Generator::weightAt(const Animal& a, const QDate& date) const {
    const SpeciesSeed& sp = seedOf(a);
    const double age = double(std::max<qint64>(0, a.born.daysTo(date)));
    const double tau = sp.matureDays / 2.2;
    return sp.hatchWeight + (adultWeight(a) - sp.hatchWeight) * (1.0 - std::exp(-age / tau));
}

// The same curve with a time constant of matureDays / 2.8, about 94% of the way at maturity; adult
// length scales with the cube root of size, so size 1.15 adds about 5%.
double Generator::lengthAt(const Animal& a, const QDate& date) const {
    const SpeciesSeed& sp = seedOf(a);
    const double age = double(std::max<qint64>(0, a.born.daysTo(date)));
    const double tau = sp.matureDays / 2.8;
    const double adult = sp.adultLength * std::cbrt(a.size);
    return sp.hatchLength + (adult - sp.hatchLength) * (1.0 - std::exp(-age / tau));
}

// Adds one feeding event, and possibly a regurgitation or defecation after it, and records it as
// the animal's latest feeding for its tub row. count is the number of feedings already given.
void Generator::feed(Animal& a, const QDate& date, int count, std::vector<Event>& events) {
    const SpeciesSeed& sp = seedOf(a);
    const double w = weightAt(a, date);
    Event e = makeEvent(date, Kind::Feed);
    switch (sp.diet) {
    case Diet::Rats:
    case Diet::Mice: {
        const std::vector<int>& ladder = sp.diet == Diet::Rats ? m_ratLadder : m_miceLadder;
        // The ladder fallback is its first item when nothing is light enough.
        const double target = w * 0.12; // prey of about an eighth of the snake's weight
        e.food = ladder.front();
        for (int f : ladder)
            if (m_foods[size_t(f)].grams <= target)
                e.food = f;
        const double g = m_foods[size_t(e.food)].grams;
        // E.g. target 120 g with a 40 g item gives 3, with a 50 g item 2, with a 100 g item 1.
        e.qty = target >= 3 * g ? 3 : target >= 2 * g ? 2 : 1;
        e.state = m_rng.chance(0.9) ? a.preferredState : qint8(m_rng.between(0, 2));
        // Only frozen-thawed prey can be scented, with the species' probability.
        e.scented = e.state == FrozenThawed && m_rng.chance(sp.scented);
        break;
    }
    case Diet::Gecko:
        e.food = m_rng.chance(0.6) ? m_crickets : m_mealworms;
        // Insect counts follow weight and are clamped, 3 to 12 for this diet and 5 to 30 for the
        // next.
        e.qty = std::clamp(int(std::lround(w / 7)), 3, 12);
        e.state = Live;
        break;
    case Diet::Dragon: {
        const int pick = m_rng.between(0, 2);
        e.food = pick == 0 ? m_crickets : pick == 1 ? m_dubia : m_superworms;
        e.qty = std::clamp(int(std::lround(w / 15)), 5, 30);
        e.state = Live;
        break;
    }
    case Diet::Crested:
        if (m_rng.chance(0.8)) {
            // Prepared diet keeps state NoState, so no food state is written for it.
            e.food = m_gecko;
            e.qty = 1;
        } else {
            e.food = m_crickets;
            e.qty = m_rng.between(3, 6);
            e.state = Live;
        }
        break;
    }
    e.cost = round2(m_foods[size_t(e.food)].unitCost * e.qty);

    // Later rules override earlier ones: breeding-season males, then gravid females at 0.75, then
    // a hatchling's first two meals at 0.25, which wins even inside a gravid range.
    double refusal = sp.refusal;
    const int month = date.month();
    if (a.sex == 'M' && sp.follicleChecks && a.born.daysTo(date) > sp.matureDays &&
        (month >= 11 || month <= 2))
        refusal = 0.4; // males off food through the breeding season
    for (const auto& [from, to] : a.gravid)
        if (date >= from && date <= to)
            refusal = 0.75;
    if (!a.founder && count < 2)
        refusal = 0.25;
    e.refused = m_rng.chance(refusal);
    if (e.refused) {
        // Leaving prey in overnight applies only to live prey.
        e.overnight = e.state == Live && m_rng.chance(0.3);
        if (m_rng.chance(0.15))
            e.note = "Refused, will try again next week.";
    }
    events.push_back(e);
    // Kept even when refused, so the tub shows the last offer.
    a.lastFeed = e;
    a.fed = true;

    if (e.refused)
        return;
    // A regurgitation or defecation is added only when it falls on or before the animal's last
    // day.
    if (m_rng.chance(0.004)) {
        Event r = e;
        r.kind = Kind::Regurge;
        r.date = date.addDays(1);
        r.note = "Regurgitated the next day, temperatures checked.";
        if (r.date <= a.lastDay)
            events.push_back(r);
    } else if (m_rng.chance(0.35)) {
        const QDate d = date.addDays(m_rng.between(3, 6));
        if (d <= a.lastDay)
            events.push_back(makeEvent(d, Kind::Defecate));
    }
}

// Fills events with one animal's whole history from arrival to its last day: its planned breeding
// events, then sheds, feedings, measurements, cage maintenance, observations and medications,
// sorted by date. It also resets fed, which feed sets again.
void Generator::simulate(int index, std::vector<Event>& events) {
    Animal& a = m_animals[size_t(index)];
    const SpeciesSeed& sp = seedOf(a);
    events.clear();
    a.fed = false;
    const QDate start = a.dateIn, end = a.lastDay;
    if (start > end)
        return;
    events.insert(events.end(), a.breeding.begin(), a.breeding.end());

    // Founders first shed 3 to 30 days after arrival, hatchlings 7 to 12 days after birth.
    QDate d = a.founder ? start.addDays(m_rng.between(3, 30)) : a.born.addDays(m_rng.between(7, 12));
    const QDate firstShed = d;
    while (d <= end) {
        if (sp.snake && m_rng.chance(0.85)) {
            // Snakes usually turn opaque 5 to 9 days before a shed; a date before arrival is
            // dropped.
            const QDate opaque = d.addDays(-m_rng.between(5, 9));
            if (opaque >= start)
                events.push_back(makeEvent(opaque, Kind::Opaque));
        }
        Event shed = makeEvent(d, Kind::Shed);
        if (m_rng.chance(0.05))
            shed.note = m_rng.pick(shedNotes());
        events.push_back(shed);
        // Animals under half maturity shed every 28 to 42 days, older ones every 42 to 70.
        const bool young = a.born.daysTo(d) < sp.matureDays / 2;
        d = d.addDays(young ? m_rng.between(28, 42) : m_rng.between(42, 70));
    }

    // Hatchlings take their first meal after their first shed.
    d = a.founder ? start.addDays(m_rng.between(1, 6)) : firstShed.addDays(m_rng.between(1, 4));
    for (int count = 0; d <= end; ++count) {
        feed(a, d, count, events);
        int base = a.feedingInterval;
        // In the first third of maturity the interval is at most 7 days; the jittered interval is
        // always kept between 5 and 14.
        if (a.born.daysTo(d) < sp.matureDays / 3)
            base = std::min(base, 7);
        d = d.addDays(std::clamp(base + m_rng.between(-2, 2), 5, 14));
    }

    for (d = a.founder ? start.addDays(m_rng.between(0, 10)) : a.born; d <= end;
         d = d.addDays(m_rng.between(25, 40))) {
        Event m = makeEvent(d, Kind::Measurements);
        const double w = weightAt(a, d) * m_rng.real(0.97, 1.03);
        // Weights under 100 g keep one decimal, heavier ones are whole; lengths are rounded to
        // halves.
        m.weight = w < 100 ? std::round(w * 10.0) / 10.0 : std::round(w);
        m.length = std::round(lengthAt(a, d) * 2.0) / 2.0;
        events.push_back(m);
    }
    for (d = start.addDays(m_rng.between(5, 30)); d <= end; d = d.addDays(m_rng.between(25, 45)))
        events.push_back(makeEvent(d, Kind::CageMaintenance));
    for (d = start.addDays(m_rng.between(30, 200)); d <= end; d = d.addDays(m_rng.between(60, 240))) {
        Event o = makeEvent(d, Kind::Observation);
        o.note = m_rng.pick(observationNotes());
        events.push_back(o);
    }
    // Each window of 300 to 430 days holds a medication only 15% of the time.
    for (d = start.addDays(m_rng.between(60, 400)); d <= end; d = d.addDays(m_rng.between(300, 430))) {
        if (m_rng.chance(0.15)) {
            Event med = makeEvent(d, Kind::Medication);
            med.note = m_rng.pick(medicationNotes());
            events.push_back(med);
        }
    }
    // The stable sort keeps insertion order within a day, so breeding events come before sheds and
    // feedings on the same date.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& x, const Event& y) { return x.date < y.date; });
}

// Gives an animal the next tub in its species' open rack, opening a new rack when there is none or
// it is full.
void Generator::place(int index) {
    Animal& a = m_animals[size_t(index)];
    SpeciesUse& s = m_species[size_t(a.species)];
    if (s.openRack < 0 ||
        m_racks[size_t(s.openRack)].next >= int(m_racks[size_t(s.openRack)].occupant.size())) {
        Rack r;
        for (;;) {
            // Rack names are prefix, " Rack " and a number, skipping names already used in any
            // case.
            r.id = s.prefix + QStringLiteral(" Rack ") + QString::number(s.nextRackNo++);
            if (!m_usedRacks.contains(r.id.toLower()))
                break;
        }
        m_usedRacks.insert(r.id.toLower());
        r.code = m_rackCodes.take();
        r.columns = s.seed->rackColumns;
        r.rows = s.seed->rackRows;
        r.species = a.species;
        r.occupant.assign(size_t(r.columns * r.rows), -1);
        s.openRack = int(m_racks.size());
        m_racks.push_back(std::move(r));
    }
    Rack& r = m_racks[size_t(s.openRack)];
    // A few tubs stay free for quarantine and shuffling animals around.
    if (r.next + 1 < int(r.occupant.size()) && m_rng.chance(0.08))
        ++r.next;
    r.occupant[size_t(r.next)] = index;
    a.rack = s.openRack;
    // The tub number is the occupant index plus one.
    a.tub = ++r.next; // numbered row by row from 1
}

// The genes of the demonstration's morph lists; a starter species' plain genes (read from its
// Expression texts) give way to them, so its allele groups hold. A bare store without the
// program's own tables gets none.
void Generator::writeGenes() {
    // Stores without the morphgene table get no gene rows.
    if (!m_db.hasTable(QStringLiteral("morphgene")))
        return;
    // An existing gene row for the same morph is overwritten and its SexLinked value cleared.
    Statement insert(m_db, QStringLiteral("INSERT INTO morphgene (CommonName, Morph, Inheritance, SuperName, "
                                          "Lethal, Locus, Combinations) VALUES (?, ?, ?, ?, ?, ?, ?) "
                                          "ON CONFLICT (CommonName, Morph) DO UPDATE SET "
                                          "Inheritance = excluded.Inheritance, SuperName = excluded.SuperName, "
                                          "Lethal = excluded.Lethal, SexLinked = NULL, Locus = excluded.Locus, "
                                          "Combinations = excluded.Combinations"));
    // Empty seed texts are written as null.
    const auto orNull = [](const char* text) { return *text ? QVariant(QString::fromUtf8(text)) : QVariant(); };
    for (const SpeciesUse& s : m_species)
        for (const GeneSeed& g : geneSeeds()) {
            // Only genes whose species and morph are among the demo's morphs are written.
            if (s.common != QLatin1String(g.common) || !s.morphs.contains(QLatin1String(g.morph)))
                continue;
            insert.reset();
            // A combination is stored as "combinedWith=combination", and only when the combination
            // text is not empty.
            insert.bindAll({s.common, QString::fromUtf8(g.morph), QString::fromUtf8(g.inheritance), orNull(g.superName),
                            g.lethal, orNull(g.locus),
                            *g.combination ? QVariant(QStringLiteral("%1=%2").arg(QLatin1String(g.combinedWith),
                                                                                   QLatin1String(g.combination)))
                                           : QVariant()});
            insert.next();
        }
}

// Inserts what the store lacks: new species (keeping their rowid for writeCounters), new morphs
// with codes reserved earlier, genes, vendors, customers and new food items with stock.
void Generator::writeReference() {
    Statement speciesInsert(m_db, insertSql(Catalogue::get(QStringLiteral("species"))));
    for (SpeciesUse& s : m_species) {
        if (s.existing)
            continue;
        Row row(Catalogue::get(QStringLiteral("species")));
        // The counters start at 1 here; writeCounters later writes the values the run reached.
        row.set("CommonName", s.common)
            .set("Species", s.scientific)
            .set("IncubationDays", s.incubationDays > 0 ? QVariant(s.incubationDays) : QVariant())
            .set("NextClutchNo", 1)
            .set("ClutchPrefix", s.prefix)
            .set("Hatchling", 1);
        row.insert(speciesInsert);
        s.rowid = m_db.lastInsertRowId();
        ++m_summary.species;
    }

    Statement morphInsert(m_db, insertSql(Catalogue::get(QStringLiteral("morph"))));
    for (size_t i = 0; i < m_newMorphs.size(); ++i) {
        const auto [species, morph] = m_newMorphs[i];
        const SpeciesUse& s = m_species[size_t(species)];
        Row row(Catalogue::get(QStringLiteral("morph")));
        row.set("CommonName", s.common)
            .set("Morph", s.morphs.at(morph))
            .set("Expression", QLatin1String(s.seed->morphs[size_t(morph)].expression))
            .set("Code", m_newMorphCodes.at(int(i)));
        row.insert(morphInsert);
        ++m_summary.morphs;
    }
    writeGenes();

    QSet<QString> vendors, customers;
    for (const QVariantList& r : m_db.rows(QStringLiteral("SELECT Name FROM vendor")))
        vendors.insert(r.at(0).toString());
    for (const QVariantList& r : m_db.rows(QStringLiteral("SELECT Name FROM customer")))
        customers.insert(r.at(0).toString());
    Statement vendorInsert(m_db, insertSql(Catalogue::get(QStringLiteral("vendor"))));
    Statement customerInsert(m_db, insertSql(Catalogue::get(QStringLiteral("customer"))));
    // Fills the address fields with random street, place and phone; the mail name is the
    // lower-cased name without spaces or dots, cut to 40 characters.
    auto address = [this](Row& row, const QString& name) {
        const Place& p = m_rng.pick(places());
        QString mail = name.toLower();
        mail.remove(QLatin1Char(' ')).remove(QLatin1Char('.'));
        row.set("Name", name)
            .set("Address1", QStringLiteral("%1 %2 Street")
                                 .arg(m_rng.between(10, 9800))
                                 .arg(QLatin1String(m_rng.pick(lastNames()))))
            .set("City", QLatin1String(p.city))
            .set("State", QLatin1String(p.state))
            .set("Zip", QLatin1String(p.zip))
            .set("Email", QString(mail.left(40) + QStringLiteral("@example.com")))
            .set("Phone",
                 QStringLiteral("555-%1-%2").arg(m_rng.between(200, 999)).arg(m_rng.between(1000, 9999)))
            .set("Country", QStringLiteral("USA"));
    };
    auto addVendor = [&](const char* name, bool animals, bool feeders) {
        const QString n = QLatin1String(name);
        // Names already stored, or added earlier in this run, are skipped, so a name in both lists
        // is inserted once.
        if (vendors.contains(n))
            return;
        vendors.insert(n);
        Row row(Catalogue::get(QStringLiteral("vendor")));
        address(row, n);
        row.flag("AVendor", animals).flag("FVendor", feeders).flag("CVendor", false).flag("SVendor", false);
        row.insert(vendorInsert);
    };
    for (const char* b : breeders())
        addVendor(b, true, false);
    for (const char* f : feederVendors())
        addVendor(f, false, true);
    for (const QString& c : std::as_const(m_customers)) {
        if (customers.contains(c))
            continue;
        Row row(Catalogue::get(QStringLiteral("customer")));
        address(row, c);
        row.insert(customerInsert);
    }

    Statement foodInsert(m_db, insertSql(Catalogue::get(QStringLiteral("fooditems"))));
    for (const FoodUse& f : m_foods) {
        if (f.existing)
            continue;
        // Items of 100 g or more get 5 to 60 on hand, smaller ones 50 to 500; the reorder level is
        // a quarter of that but at least 5.
        const int onhand = f.grams >= 100 ? m_rng.between(5, 60) : m_rng.between(50, 500);
        const int reorder = std::max(5, onhand / 4);
        Row row(Catalogue::get(QStringLiteral("fooditems")));
        row.set("Itemname", f.name)
            .set("Onhand", onhand)
            .set("Value", round2(onhand * f.unitCost))
            .set("Reorder", reorder)
            .set("Vendor", QLatin1String(feederVendors()[size_t(f.vendor)]))
            .set("User2", reorder * 4)
            .set("User3", 0.0)
            .set("code", f.code);
        row.insert(foodInsert);
        ++m_summary.foodItems;
    }
}

// For each animal in order: place it, simulate its history, then write its master, master2 and
// code rows and all its activity rows. Racks therefore fill in animal order, and progress is
// reported after each animal.
void Generator::writeAnimals() {
    const TableDef& masterDef = Catalogue::get(QStringLiteral("master"));
    const TableDef& master2Def = Catalogue::get(QStringLiteral("master2"));
    const TableDef& codesDef = Catalogue::get(QStringLiteral("mastercodes"));
    const TableDef& activityDef = Catalogue::get(QStringLiteral("activity"));
    Statement masterInsert(m_db, insertSql(masterDef));
    Statement master2Insert(m_db, insertSql(master2Def));
    Statement codeInsert(m_db, insertSql(codesDef));
    Statement act(m_db, insertSql(activityDef));
    // Looked up once so each activity row binds by position instead of searching names.
    const ActivityColumns col(activityDef);

    static const QString months[] = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                     QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"),
                                     QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"),
                                     QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};
    const QVariant no(0), yes(1);
    std::vector<Event> events;
    // Reused for every animal so its storage is kept across animals.
    events.reserve(2048);

    for (size_t i = 0; i < m_animals.size(); ++i) {
        Animal& a = m_animals[i];
        const SpeciesUse& s = m_species[size_t(a.species)];
        // Only animals still here today can be placed, and 10% of them stay in display enclosures.
        if (present(a) && a.lastDay == m_today && m_rng.chance(0.9))
            place(int(i));
        simulate(int(i), events);

        QString location, cage;
        // Racked animals are in the reptile room in the species' tub; present unracked ones in the
        // display room; animals gone have no location.
        if (a.rack >= 0) {
            location = QStringLiteral("Reptile Room");
            cage = QLatin1String(s.seed->tub);
        } else if (present(a)) {
            location = QStringLiteral("Display Room");
            cage = QStringLiteral("Display enclosure");
        }
        Row m(masterDef);
        m.set("Id", a.id)
            .set("Name", orNull(a.name))
            .set("Species", s.scientific)
            .set("CommonName", s.common)
            .set("Locality", orNull(a.locality))
            .set("Morph", s.morphs.at(a.morph))
            .set("Sex", QString(QLatin1Char(a.sex)))
            .set("DOB", a.dobKnown ? QVariant(a.born) : QVariant())
            .set("DateIn", a.dateIn)
            .set("Source", orNull(a.source))
            .set("Notes", orNull(a.notes))
            .set("DamName", orNull(a.damName))
            .set("SireName", orNull(a.sireName))
            .set("DamID", orNull(a.damId))
            .set("SireID", orNull(a.sireId))
            .set("Cost", orNull(a.cost))
            .flag("Sold", a.sold)
            .flag("Dead", a.dead)
            .flag("Inactive", a.inactive)
            .set("Market", orNull(a.market))
            .set("rackid", a.rack >= 0 ? QVariant(m_racks[size_t(a.rack)].id) : QVariant())
            .set("tubid", a.rack >= 0 ? QVariant(a.tub) : QVariant())
            .set("location", orNull(location))
            .set("bloodline", orNull(a.bloodline))
            .set("origin", orNull(a.origin))
            .set("previd", orNull(a.previd))
            .set("cagetype", orNull(cage))
            .set("soldto", orNull(a.soldTo));
        m.insert(masterInsert);

        const Clutch* from = a.clutch >= 0 ? &m_clutches[size_t(a.clutch)] : nullptr;
        Row m2(master2Def);
        // This row writes Sold and Inactive as 0 for every animal; the real flags are in the
        // master row.
        m2.set("Id", a.id)
            .set("DateOut", orNull(a.dateOut))
            .set("DOD", orNull(a.dod))
            .flag("Sold", false)
            .set("SoldPrice", orNull(a.soldPrice))
            .set("Siresource", orNull(a.sireSource))
            .set("Damsource", orNull(a.damSource))
            .set("GrandSireID", orNull(a.grandSireId))
            .set("GrandSireName", orNull(a.grandSireName))
            .set("GrandSireSource", orNull(a.grandSireSource))
            .set("GrandDamID", orNull(a.grandDamId))
            .set("GrandDamName", orNull(a.grandDamName))
            .set("GrandDamSource", orNull(a.grandDamSource))
            .set("AskingPrice", orNull(a.asking))
            .set("FeedingInterval", a.feedingInterval)
            .flag("Inactive", false)
            .set("MicroChipID", orNull(a.microchip))
            .set("MicroChipInfo", orNull(a.microchipInfo))
            .set("ClutchID", from ? QVariant(from->clutchId) : QVariant())
            .set("DGrandDamID", orNull(a.dGrandDamId))
            .set("DGrandSireID", orNull(a.dGrandSireId))
            .set("DGrandDamName", orNull(a.dGrandDamName))
            .set("DGrandSireName", orNull(a.dGrandSireName))
            .set("DGrandDamSource", orNull(a.dGrandDamSource))
            .set("DGrandSireSource", orNull(a.dGrandSireSource))
            .set("IncubationType", from ? orNull(from->incubationType) : QVariant())
            .set("IncubationDuration",
                 from && !from->live ? QVariant(int(from->date.daysTo(from->firstPip))) : QVariant())
            .set("Hatchweight", orNull(a.hatchWeight));
        m2.insert(master2Insert);

        Row code(codesDef);
        // Each animal takes the next number of the nextcode series.
        code.set("Code", m_animalCodes.take()).set("Id", a.id);
        code.insert(codeInsert);

        const QVariant id(a.id);
        QDate day;
        int ms = 0;
        for (const Event& e : events) {
            // Entered in the evening of the activity date; later records of the day a little later.
            if (e.date != day) {
                day = e.date;
                // The first record of a day falls between 17:00 and 20:00, each later one 20
                // seconds to 5 minutes after the previous.
                ms = 17 * 3600000 + m_rng.between(0, 3 * 3600000);
            } else {
                ms += m_rng.between(20000, 300000);
            }
            act.reset();
            act.bind(col.id, id);
            act.bind(col.date, e.date);
            act.bind(col.activity, kindName(e.kind));
            // Optional columns are bound only when the event has a value for them.
            if (e.note)
                act.bind(col.notes, QString::fromLatin1(e.note));
            const bool food = e.kind == Kind::Feed || e.kind == Kind::Regurge;
            if (food) {
                act.bind(col.foodType, m_foods[size_t(e.food)].name);
                if (e.state != NoState)
                    act.bind(col.foodState, stateCode(e.state));
                act.bind(col.foodQty, e.qty);
                act.bind(col.cost, e.cost);
            }
            act.bind(col.regurge, e.kind == Kind::Regurge ? yes : no);
            act.bind(col.forceFeed, no);
            act.bind(col.overNight, e.overnight ? yes : no);
            act.bind(col.foodRefused, e.refused ? yes : no);
            act.bind(col.scented, e.scented ? yes : no);
            act.bind(col.stamp, stampText(e.date, ms));
            act.bind(col.month, months[e.date.month() - 1]);
            act.bind(col.year, QString::number(e.date.year()));
            if (!std::isnan(e.weight))
                act.bind(col.weight, e.weight);
            if (!std::isnan(e.length))
                act.bind(col.length, e.length);
            if (isBreedingKind(e.kind)) {
                // Breeding events record the male's id and, in User2, his morph.
                const Animal& male = m_animals[size_t(e.male)];
                act.bind(col.pairedWith, male.id);
                act.bind(col.user2, m_species[size_t(male.species)].morphs.at(male.morph));
            }
            if (isClutchKind(e.kind)) {
                const Clutch& c = m_clutches[size_t(e.clutch)];
                act.bind(col.eggsLaid, c.total());
                act.bind(col.eggsGood, c.good);
                act.bind(col.eggsBad, c.bad);
                act.bind(col.eggsQuestionable, c.questionable);
                act.bind(col.clutchId, c.clutchId);
            }
            act.next();
        }
        m_summary.activities += int(events.size());
        ++m_summary.animals;
        if (m_progress)
            m_progress(m_summary.animals, m_total);
    }
}

// Writes every planned clutch; live births fill the live columns and egg clutches the egg, piping,
// projected hatch and barcode columns.
void Generator::writeClutches() {
    const TableDef& def = Catalogue::get(QStringLiteral("clutch"));
    Statement insert(m_db, insertSql(def));
    for (const Clutch& c : m_clutches) {
        const Animal& female = m_animals[size_t(c.female)];
        const Animal& male = m_animals[size_t(c.male)];
        const SpeciesUse& s = m_species[size_t(female.species)];
        Row row(def);
        row.set("FemaleID", female.id)
            .set("MaleID", male.id)
            .set("ClutchID", c.clutchId)
            .set("Date", c.date)
            .set("LiveOrEggs", c.live ? QStringLiteral("Live") : QStringLiteral("Eggs"))
            .flag("TrackingGenerated", c.tracking)
            .set("Notes", c.note ? QVariant(QString::fromLatin1(c.note)) : QVariant())
            .set("IncubationType", c.incubationType)
            .set("malemorph", m_species[size_t(male.species)].morphs.at(male.morph));
        if (c.live) {
            row.set("N_goodlive", c.good)
                .set("N_badlive", c.bad)
                .set("N_qlive", c.questionable)
                .set("N_totallive", c.total())
                .set("FinalNumberLiveBorn", c.finalCount);
        } else {
            row.set("N_eggslaidgood", c.good)
                .set("N_eggslaidbad", c.bad)
                .set("N_eggslaidq", c.questionable)
                .set("N_eggslaidtotal", c.total())
                .set("FirstEggPiping", orNull(c.firstPip))
                .set("LastEggPiping", orNull(c.lastPip))
                .set("ProjectedHatchDate",
                     s.incubationDays > 0 ? QVariant(c.date.addDays(s.incubationDays)) : QVariant())
                .set("FinalNumberHatchlings", c.finalCount >= 0 ? QVariant(c.finalCount) : QVariant())
                .set("barcode", c.barcode);
        }
        row.insert(insert);
        ++m_summary.clutches;
    }
}

// Writes each rack with recent care dates and one tub row per tub, empty ones included; occupied
// tubs show the animal's latest feeding.
void Generator::writeRacks() {
    const TableDef& rackDef = Catalogue::get(QStringLiteral("rack"));
    const TableDef& tubDef = Catalogue::get(QStringLiteral("tubs"));
    Statement rackInsert(m_db, insertSql(rackDef));
    Statement tubInsert(m_db, insertSql(tubDef));
    auto ymd = [](const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); };
    for (const Rack& r : m_racks) {
        Row row(rackDef);
        row.set("Rackid", r.id)
            .set("C", r.columns)
            .set("R", r.rows)
            .set("lastspot", ymd(m_today.addDays(-m_rng.between(0, 6))))
            .set("spotdue", 7)
            .set("lastwater", ymd(m_today.addDays(-m_rng.between(0, 3))))
            .set("waterdue", 3)
            .set("lastsub", ymd(m_today.addDays(-m_rng.between(0, 40))))
            .set("subdue", 45)
            .set("code", r.code);
        row.insert(rackInsert);
        for (size_t t = 0; t < r.occupant.size(); ++t) {
            Row tub(tubDef);
            tub.set("Rackid", r.id).set("Tubid", int(t) + 1).flag("Flagged", false);
            if (r.occupant[t] >= 0) {
                const Animal& a = m_animals[size_t(r.occupant[t])];
                tub.set("Animalid", a.id);
                if (a.fed) {
                    const Event& f = a.lastFeed;
                    tub.set("Foodtype", m_foods[size_t(f.food)].name)
                        .set("Foodstate", f.state != NoState ? QVariant(stateCode(f.state)) : QVariant())
                        .set("Foodqty", f.qty)
                        .set("Cost", f.cost);
                }
            }
            tub.insert(tubInsert);
        }
        ++m_summary.racks;
    }
}

// Writes back the next values of all three code series and the id number, and for each species its
// clutch and hatchling counters plus any prefix or incubation days that were blank.
void Generator::writeCounters() {
    m_db.exec(QStringLiteral("UPDATE usersetup SET nextcode = ?, nextrackcode = ?, nextmorphcode = ?, "
                             "NextIDNumber = ? WHERE rowid = ?"),
              {QString::number(m_animalCodes.next), QString::number(m_rackCodes.next),
               QString::number(m_codes.next), m_nextIdNumber, m_setupRow});
    for (const SpeciesUse& s : m_species) {
        // rowid is set for each species by now, from the stored row or from writeReference.
        m_db.exec(QStringLiteral("UPDATE species SET NextClutchNo = ?, Hatchling = ? WHERE rowid = ?"),
                  {s.nextClutchNo, s.hatchling, s.rowid});
        if (s.fillPrefix)
            m_db.exec(QStringLiteral("UPDATE species SET ClutchPrefix = ? WHERE rowid = ?"),
                      {s.prefix, s.rowid});
        if (s.fillIncubation)
            m_db.exec(QStringLiteral("UPDATE species SET IncubationDays = ? WHERE rowid = ?"),
                      {s.seed->incubationDays, s.rowid});
    }
}

// Bulk inserts into indexed tables need more page cache than an interactive session; the connection's
// own setting comes back afterwards.
class CacheBoost {
public:
    explicit CacheBoost(Database& db) : m_db(db) {
        m_saved = db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        db.exec(QStringLiteral("PRAGMA cache_size = -65536"));
    }
    ~CacheBoost() {
        // A destructor must not throw, so a failed restore is ignored.
        try {
            m_db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_saved));
        } catch (...) {
        }
    }
    CacheBoost(const CacheBoost&) = delete;
    CacheBoost& operator=(const CacheBoost&) = delete;

private:
    Database& m_db;
    qint64 m_saved = 0;
};

} // namespace

DemoSummary generateDemo(Database& db, const DemoOptions& options,
                         std::function<void(int done, int total)> progress) {
    // Declared before the transaction, so the cache is restored only after the transaction object
    // is gone.
    CacheBoost cache(db);
    store::Transaction tx(db);
    Generator generator(db, options, std::move(progress));
    const DemoSummary summary = generator.run();
    // Reached only when run returns normally; an exception leaves without committing.
    tx.commit();
    return summary;
}

DemoSummary generateDemo(app::Session& session, const DemoOptions& options,
                         std::function<void(int done, int total)> progress) {
    // Afterwards, food names not yet in the session's list are appended in order, and the list is
    // written only when at least one was added.
    const DemoSummary summary = generateDemo(session.db(), options, std::move(progress));
    QStringList list = feeding::FoodItemsList::read(session.files());
    bool added = false;
    for (const QString& food : summary.foods) {
        if (!list.contains(food)) {
            list << food;
            added = true;
        }
    }
    if (added)
        feeding::FoodItemsList::write(session.files(), list);
    return summary;
}

} // namespace tovan::demo
