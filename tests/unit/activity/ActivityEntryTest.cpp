/*
 * Drives the activity entry window's logic without widgets. Each test builds a fresh data folder
 * and Session through EntryFixture, opens an ActivityEntry on an animal, and sets the kind, fields
 * and boxes as the keeper would. It then checks the returned Outcome, the View flags, the Form
 * text and the rows left in the store. ScriptedPrompter answers the window's questions and records
 * each message, so tests assert the exact texts shown. EntryFlags is state shared between the test
 * and the entry: the entry reads and clears edit mode and a pending scanned food.
 */
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "activity/ActivityEntry.h"
#include "activity/ActivityStore.h"
#include "app/Session.h"
#include "breeding/ClutchRecords.h"
#include "feeding/FeedingCost.h"

#include <QTest>

using namespace tovan;
using activity::ActivityEntry;
using Box = ActivityEntry::Box;
using Outcome = ActivityEntry::Outcome;

namespace {

// The default date handed to openNew and openEdit; a stored record's date differs from it where a
// test checks which one the form shows.
const QDate Day(2024, 6, 1);

// A data folder with feeder inventory tracking on, and the window's logic on it.
struct EntryFixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    // Held by the entry after construction: tests set pendingFood and editMode on it later and see
    // the entry read and clear them, so it is declared before entry, built first and destroyed
    // last.
    activity::EntryFlags flags;
    std::unique_ptr<ActivityEntry> entry;

    EntryFixture() {
        folders.writeHhIni("usadate");
        session = app::Session::start(folders.options(), prompter);
        entry = std::make_unique<ActivityEntry>(*session, flags, prompter);
        // Forget anything shown while starting, so prompter.texts() in each test holds only that
        // test's messages.
        prompter.clear();
    }
    store::Database& db() { return session->db(); }
    QVariant one(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params); }
    // The table name is pasted into the SQL, so only fixed names from the tests go here.
    int count(const QString& table) { return one("SELECT count(*) FROM " + table).toInt(); }

    // Each animal gets a master row and a matching Id row in master2; the species defaults to
    // Python regius, the one speciesClutch updates, and the common name is always Ball Python,
    // which decides the morphs pairingWithChosenMale expects.
    void addAnimal(const QString& id, const QString& sex, const QString& morph = {}, bool inactive = false,
                   const QString& species = "Python regius") {
        db().exec("INSERT INTO master (Id, Name, Sex, Species, CommonName, Morph, Inactive) VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {id, QString("Name " + id), sex, species, QString("Ball Python"), morph, inactive});
        db().exec("INSERT INTO master2 (Id) VALUES (?)", {id});
    }
    void addFood(const QString& name, int onhand, double value) {
        db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES (?, ?, ?)", {name, onhand, value});
    }
    activity::ActivityRecord storeFeed(const QString& id, const QDate& date, const QString& food, const QString& state,
                                       int qty) {
        // Stores a feeding straight through ActivityStore, bypassing the window, passing date as
        // the store's date argument too; tests use it to seed earlier feedings.
        activity::ActivityRecord r;
        r.id = id;
        r.date = date;
        r.activity = "Feed";
        r.foodType = food;
        r.foodState = state;
        r.foodQty = qty;
        return activity::ActivityStore(db()).store(r, activity::ActivityStore::Origin::Ordinary, date);
    }
    // Sets the clutch prefix and next number of Python regius; a null QVariant leaves the counter
    // empty, which clutchIdComposed relies on.
    void speciesClutch(const QString& prefix, const QVariant& next) {
        db().exec("UPDATE species SET ClutchPrefix = ?, NextClutchNo = ? WHERE Species = 'Python regius'",
                  {prefix, next});
    }
    // A new clutch of F001 stored through the window: 3 good, 1 bad.
    activity::ActivityRecord storeClutch() {
        addAnimal("F001", "F");
        speciesClutch("BP", 7);
        entry->openNew("F001", Day);
        entry->setKind("Clutch (Eggs Laid)");
        entry->setCount(Box::Good, "3");
        entry->setCount(Box::Bad, "1");
        // QCOMPARE returns from the enclosing function, which must return void, so this helper can
        // only warn; a failed store then shows up as wrong counts in the caller.
        if (entry->ok() != Outcome::Changed)
            qWarning("clutch not stored");
        // value(0) gives a default record when the list is empty, so the caller gets an empty
        // stamp rather than a crash.
        return activity::ActivityStore(db()).list("F001").value(0);
    }
};

} // namespace

// Slots with a _data twin are table-driven: QTest runs them once per row added there.
class ActivityEntryTest : public QObject {
    Q_OBJECT

private slots:
    void kindSetup_data();
    void kindSetup();
    void femaleOnlyRefusal_data();
    void femaleOnlyRefusal();
    void feedTakesTheLastFeeding();
    void englishConversion_data();
    void englishConversion();
    void numberKeysAndCounts();
    void clutchIdComposed();
    void okStoresFeedWithCostAndStock();
    void pendingScannedFoodStoresAtOnce();
    void okRefusesWithoutLosingTheEntry();
    void pairingWithChosenMale();
    void postEdit();
    void editKeepsCounts();
    void deleteClutchActivity_data();
    void deleteClutchActivity();
    void scanEntryBox();
};

void ActivityEntryTest::kindSetup_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("food");
    QTest::addColumn<bool>("measurements");
    QTest::addColumn<QString>("weightLabel");
    QTest::addColumn<bool>("lengthShown");
    QTest::addColumn<bool>("maleList");
    QTest::addColumn<bool>("follicle");
    QTest::addColumn<bool>("counts");
    QTest::addColumn<bool>("numberKeys");
    QTest::addColumn<QString>("state");

    // Feed and Regurge relabel the weight as the feeder total and start in state L; Vet Visit
    // stands for a kind the keeper added, set up like Shed with everything extra hidden.
    QTest::newRow("Feed") << "Feed" << true << true << "Feeder total" << false << false << false << false << false << "L";
    QTest::newRow("Regurge") << "Regurge" << true << true << "Feeder total" << false << false << false << false << false << "L";
    QTest::newRow("Measurements") << "Measurements" << false << true << "Weight (grams)" << true << false << false << false
                                  << true << "";
    QTest::newRow("Pairing") << "Pairing" << false << false << "Weight (grams)" << true << true << false << false << false
                             << "";
    QTest::newRow("Follicles") << "Follicles" << false << false << "Weight (grams)" << true << true << true << false << true
                               << "";
    QTest::newRow("Clutch (Live Birth)") << "Clutch (Live Birth)" << false << false << "Weight (grams)" << true << true
                                         << false << true << true << "";
    QTest::newRow("Shed") << "Shed" << false << false << "Weight (grams)" << true << false << false << false << false << "";
    QTest::newRow("a kind of the keeper's") << "Vet Visit" << false << false << "Weight (grams)" << true << false << false
                                            << false << false << "";
}

// Measurements is set first with weight 350 and length 90, then the row's kind, so the checks
// below show what each kind clears; for the Measurements row the kind is set twice and both values
// must stay.
void ActivityEntryTest::kindSetup() {
    QFETCH(QString, kind);
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.entry->openNew("F001", Day);
    // Values a previous kind left behind must not leak into this one.
    f.entry->setKind("Measurements");
    f.entry->form().weight = "350";
    f.entry->form().length = "90";
    QCOMPARE(f.entry->setKind(kind), Outcome::Stay);

    const ActivityEntry::View& v = f.entry->view();
    const ActivityEntry::Form& form = f.entry->form();
    QTEST(v.foodEnabled, "food");
    QTEST(v.measurementsEnabled, "measurements");
    QTEST(v.weightLabel, "weightLabel");
    QTEST(v.lengthShown, "lengthShown");
    QTEST(v.maleListOpen, "maleList");
    QTEST(v.follicleShown, "follicle");
    QTEST(v.countsShown, "counts");
    QTEST(v.numberKeysShown, "numberKeys");
    QTEST(form.foodState, "state");
    QCOMPARE(form.cost, QString("0.00"));
    // Feedings keep the weight as the feeder weight, follicles the length as their size.
    QCOMPARE(form.weight.isEmpty(), kind != "Measurements" && !v.foodEnabled);
    QCOMPARE(form.length.isEmpty(), kind != "Measurements" && !v.follicleShown);
    QCOMPARE(form.chosenMale, ActivityEntry::NoMale);
    QCOMPARE(form.sameSpeciesOnly, v.maleListOpen); // new mode checks it for the breeding kinds
    QCOMPARE(form.regurge, kind == "Regurge");
    // New feedings start at quantity 1 and counted kinds at 0 good; other kinds leave these boxes
    // empty.
    QCOMPARE(form.foodQty, QString(v.foodEnabled ? "1" : ""));
    QCOMPARE(form.good, QString(v.countsShown ? "0" : ""));
}

// Pairing-group kinds are refused only for males, so unknown sex passes; clutch kinds are refused
// for any sex but F, unknown included; Cycled and Burmation stay open to males.
void ActivityEntryTest::femaleOnlyRefusal_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("refusal");
    const QString pairing =
        "Pairing, Separate, Courting and Copulation records may only be entered on female activity record.";
    const QString clutch = "Eggs Laid or Live Birth records may only be entered on female activity record.";
    QTest::newRow("Pairing, male") << "Pairing" << "M" << pairing;
    QTest::newRow("Post Ovulation Shed, male") << "Post Ovulation Shed" << "M" << pairing;
    QTest::newRow("Pairing, unknown sex") << "Pairing" << "U" << "";
    QTest::newRow("Cycled, male") << "Cycled" << "M" << "";
    QTest::newRow("Burmation, male") << "Burmation" << "M" << "";
    QTest::newRow("Clutch (Live Birth), unknown sex") << "Clutch (Live Birth)" << "U" << clutch;
    QTest::newRow("Clutch (Eggs Laid), male") << "Clutch (Eggs Laid)" << "M" << clutch;
    QTest::newRow("Clutch (Eggs Laid), female") << "Clutch (Eggs Laid)" << "F" << "";
}

void ActivityEntryTest::femaleOnlyRefusal() {
    QFETCH(QString, kind);
    QFETCH(QString, sex);
    QFETCH(QString, refusal);
    EntryFixture f;
    f.addAnimal("A1", sex);
    f.flags.editMode = true; // a refusal clears the shared flag as Cancel does
    f.entry->openNew("A1", Day);
    const Outcome out = f.entry->setKind(kind);
    if (refusal.isEmpty()) {
        QCOMPARE(out, Outcome::Stay);
        QCOMPARE(f.entry->mode(), ActivityEntry::Mode::New);
        QVERIFY(f.prompter.shown().isEmpty());
    } else {
        QCOMPARE(out, Outcome::Closed);
        QCOMPARE(f.entry->mode(), ActivityEntry::Mode::Closed);
        // shown() keeps the message kind in front of the text, texts() only the text.
        QCOMPARE(f.prompter.shown(), QStringList{"information: " + refusal});
        QVERIFY(!f.flags.editMode);
    }
    // Neither branch stores anything: setKind here only refuses or stays.
    QCOMPARE(f.count("activity"), 0);
}

// The form is filled from the animal's latest feeding by date, May 20 over May 1, and F002's later
// feeding on May 25 is ignored.
void ActivityEntryTest::feedTakesTheLastFeeding() {
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.storeFeed("F001", QDate(2024, 5, 1), "Fuzzy", "L", 5);
    f.storeFeed("F001", QDate(2024, 5, 20), "Small Rat", "FT", 2);
    f.storeFeed("F002", QDate(2024, 5, 25), "Large Rat", "PK", 1); // another animal's
    f.entry->openNew("F001", Day);
    f.entry->setKind("Feed");
    QCOMPARE(f.entry->form().foodType, QString("Small Rat"));
    QCOMPARE(f.entry->form().foodState, QString("FT"));
    QCOMPARE(f.entry->form().foodQty, QString("2"));
    // No food item record: no cost, no message.
    QCOMPARE(f.entry->form().cost, QString("0.00"));
    QVERIFY(f.prompter.shown().isEmpty());
}

void ActivityEntryTest::englishConversion_data() {
    QTest::addColumn<QStringList>("english"); // pounds, oz, feet, inches
    // Lengths trace as inches × 2.54: 6 in gives 15.24, 4 ft 1 in is 49 in and 49 × 2.54 = 124.46;
    // with no feet or inches the length is 0.
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("length");
    QTest::newRow("one pound, nothing else") << QStringList{"1", "", "", ""} << "453.592" << "0";
    QTest::newRow("ounces and inches") << QStringList{"", "2", "", "6"} << "56.7" << "15.24";
    QTest::newRow("all four") << QStringList{"2", "3.5", "4", "1"} << "1006.409" << "124.46";
}

void ActivityEntryTest::englishConversion() {
    QFETCH(QStringList, english);
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.entry->openNew("F001", Day);
    f.entry->setKind("Measurements");
    ActivityEntry::Form& form = f.entry->form();
    form.pounds = english[0];
    form.oz = english[1];
    form.feet = english[2];
    form.inches = english[3];
    QVERIFY(f.entry->convert());
    QTEST(form.weight, "weight");
    QTEST(form.length, "length");
    // Empty boxes are filled in by the conversion rather than left blank.
    for (const QString* box : {&form.pounds, &form.oz, &form.feet, &form.inches})
        QVERIFY(!box->isEmpty());

    // Not a number: said so, and nothing typed is lost.
    form.oz = "two";
    const QString weight = form.weight;
    QVERIFY(!f.entry->convert());
    QCOMPARE(form.oz, QString("two"));
    QCOMPARE(form.weight, weight);
    // This is the only text the prompter saw in the test, so the successful conversion above
    // showed none.
    QCOMPARE(f.prompter.texts(), QStringList{"Pounds, Oz, Feet and Inches must be numbers."});
}

void ActivityEntryTest::numberKeysAndCounts() {
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.speciesClutch("BP", 1);
    f.entry->openNew("F001", Day);
    f.entry->setKind("Clutch (Eggs Laid)");
    const ActivityEntry::Form& form = f.entry->form();
    // Eggs laid is the sum of the three count boxes, with an empty box counting as 0: 3 + 1 +
    // empty = 4.
    QCOMPARE(form.eggsLaid, QString());
    f.entry->setCount(Box::Good, "3");
    f.entry->setCount(Box::Bad, "1");
    f.entry->setCount(Box::Questionable, "");
    QCOMPARE(form.eggsLaid, QString("4"));
    // numberKey appends a digit to its box: Questionable becomes 2, total 3 + 1 + 2 = 6; a 1 on
    // Good makes 31, total 31 + 1 + 2 = 34.
    f.entry->numberKey(2, Box::Questionable);
    QCOMPARE(form.questionable, QString("2"));
    QCOMPARE(form.eggsLaid, QString("6"));
    f.entry->numberKey(1, Box::Good);
    QCOMPARE(form.good, QString("31"));
    QCOMPARE(form.eggsLaid, QString("34"));

    // backspace works only on Weight or Length, and numberKey needs a box; each refusal shows its
    // message and leaves Questionable at 2.
    f.entry->backspace(Box::Questionable);
    f.entry->numberKey(5, Box::None);
    QCOMPARE(f.prompter.texts(), QStringList({"Weight or Length not selected.", "Available field not selected."}));
    QCOMPARE(form.questionable, QString("2"));

    f.entry->setKind("Measurements");
    // Digits go to the box named: weight 1 then 12, length 7; backspace trims weight back to 1.
    f.entry->numberKey(1, Box::Weight);
    f.entry->numberKey(2, Box::Weight);
    f.entry->numberKey(7, Box::Length);
    f.entry->backspace(Box::Weight);
    QCOMPARE(form.weight, QString("1"));
    QCOMPARE(form.length, QString("7"));

    f.entry->setKind("Follicles");
    // Steps move the length by one, from 7 to 8, 9, then 8.
    f.entry->follicleStep(+1);
    f.entry->follicleStep(+1);
    f.entry->follicleStep(-1);
    QCOMPARE(form.length, QString("8")); // the length typed under Measurements is the follicle size
    f.entry->form().length.clear();
    // A step down from an empty box ends at 0.
    f.entry->follicleStep(-1);
    QCOMPARE(form.length, QString("0"));
}

void ActivityEntryTest::clutchIdComposed() {
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.speciesClutch("BP", QVariant());
    f.entry->openNew("F001", QDate(2024, 3, 5));
    f.entry->setKind("Clutch (Eggs Laid)");
    // An empty counter starts at 1 when the kind is set.
    QCOMPARE(f.entry->form().clutchId, QString("BP24-1*F001"));
    QCOMPARE(f.one("SELECT NextClutchNo FROM species WHERE Species = 'Python regius'").toInt(), 1);
    // The counter is changed behind the entry's back; setDate recomposes the id and picks up 7
    // along with the new year 25.
    f.db().exec("UPDATE species SET NextClutchNo = 7 WHERE Species = 'Python regius'");
    f.entry->setDate(QDate(2025, 1, 2));
    QCOMPARE(f.entry->form().clutchId, QString("BP25-7*F001"));
    // The counter moves only when the clutch is stored.
    QCOMPARE(f.one("SELECT NextClutchNo FROM species WHERE Species = 'Python regius'").toInt(), 7);
}

void ActivityEntryTest::okStoresFeedWithCostAndStock() {
    EntryFixture f;
    f.addAnimal("F001", "F");
    // Small Rat has 10 on hand worth 25.0, so 2.50 each; the quantity starts at 1 and one step up
    // makes 2, costing 2 × 2.50 = 5.00.
    f.addFood("Small Rat", 10, 25.0);
    f.entry->openNew("F001", QDate(2024, 3, 5));
    f.entry->setKind("Feed");
    f.entry->setFoodType("Small Rat");
    f.entry->quantityStep(+1);
    QCOMPARE(f.entry->form().foodQty, QString("2"));
    QCOMPARE(f.entry->form().cost, QString("5.00"));
    f.entry->form().notes = "ate at once";
    QCOMPARE(f.entry->ok(), Outcome::Changed);
    QCOMPARE(f.entry->mode(), ActivityEntry::Mode::Closed);

    const QList<activity::ActivityRecord> stored = activity::ActivityStore(f.db()).list("F001");
    QCOMPARE(stored.size(), 1);
    const activity::ActivityRecord& r = stored.first();
    QCOMPARE(r.activity, QString("Feed"));
    QCOMPARE(r.foodType, QString("Small Rat"));
    QCOMPARE(r.foodState, QString("L"));
    QCOMPARE(r.foodQty, std::optional<int>(2));
    QCOMPARE(r.totalAssociatedCost, std::optional<double>(5.0));
    QCOMPARE(r.notes, QString("ate at once"));
    // The stamp begins with the entry date as yyyyMMdd, and month and year are stored as text from
    // that date.
    QVERIFY(r.stamp.startsWith("20240305"));
    QCOMPARE(r.month, QString("03"));
    QCOMPARE(r.year, QString("2024"));
    // Storing takes the quantity and its cost off the stock: 10 − 2 = 8 items, 25.0 − 5.0 = 20.0.
    QCOMPARE(f.db().rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{8, 20.0}}));

    // A shortage is told but does not block storing.
    f.entry->openNew("F001", Day);
    f.entry->setKind("Feed");
    f.entry->setQuantity("9");
    // 9 asked with 8 on hand; the expected text comes from FeedingCost itself, so the test follows
    // its wording.
    QCOMPARE(f.prompter.texts().value(0), feeding::FeedingCost::shortageMessage(8, 9));
    QCOMPARE(f.entry->ok(), Outcome::Changed);
    QCOMPARE(f.count("activity"), 2);
}

void ActivityEntryTest::pendingScannedFoodStoresAtOnce() {
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.addFood("Small Rat", 10, 25.0);
    f.storeFeed("F001", QDate(2024, 5, 1), "Fuzzy", "FT", 3);
    // A scanned food waiting in flags turns setting Feed into an immediate store: quantity 1 of
    // the pending item, state FT from the earlier Fuzzy feeding, cost 25.0 / 10 = 2.50, leaving 9
    // in stock worth 22.5.
    f.flags.pendingFood = "Small Rat";
    f.entry->openNew("F001", Day);
    QCOMPARE(f.entry->setKind("Feed"), Outcome::Changed);
    // The pending food is used once: the entry clears it.
    QVERIFY(f.flags.pendingFood.isEmpty());
    const activity::ActivityRecord r = activity::ActivityStore(f.db()).lastOfKind("F001", "Feed").value();
    QCOMPARE(r.date, Day);
    QCOMPARE(r.foodType, QString("Small Rat"));
    QCOMPARE(r.foodQty, std::optional<int>(1));
    QCOMPARE(r.foodState, QString("FT")); // the state still comes from the last feeding
    QCOMPARE(r.totalAssociatedCost, std::optional<double>(2.5));
    QCOMPARE(f.db().rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{9, 22.5}}));
}

void ActivityEntryTest::okRefusesWithoutLosingTheEntry() {
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.entry->openNew("F001", Day);
    f.entry->form().notes = "kept";
    // Each refusal returns Stay, keeps the entry open in New mode and keeps the notes; the
    // messages come in order: no kind, then "two", then an empty quantity.
    QCOMPARE(f.entry->ok(), Outcome::Stay);
    f.entry->setKind("Feed");
    f.entry->setQuantity("two");
    QCOMPARE(f.entry->ok(), Outcome::Stay);
    f.entry->setQuantity("");
    QCOMPARE(f.entry->ok(), Outcome::Stay);
    // Enter in the empty, focused scan entry box stores nothing and says nothing.
    f.entry->setQuantity("1");
    QCOMPARE(f.entry->ok(true, true), Outcome::Stay);
    QCOMPARE(f.prompter.texts(), QStringList({"You did not enter an activity type.", "Food Qty Must be a Numeric Value.",
                                              "Food Qty Must be a Numeric Value."}));
    QCOMPARE(f.entry->mode(), ActivityEntry::Mode::New);
    QCOMPARE(f.entry->form().notes, QString("kept"));
    QCOMPARE(f.count("activity"), 0);
    // The same entry, now valid, stores once nothing is left to refuse.
    QCOMPARE(f.entry->ok(), Outcome::Changed);
}

void ActivityEntryTest::pairingWithChosenMale() {
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.addAnimal("M001", "M", "Pastel");
    f.addAnimal("M002", "M", "Spider", true); // inactive
    f.addAnimal("M003", "M", "Albino", false, "Morelia viridis");
    // Green Tree Python morphs are added so the test can show that only Ball Python morphs are
    // offered.
    f.db().exec("INSERT INTO morph (CommonName, Morph) VALUES ('Ball Python', 'Pied'), ('Ball Python', 'Clown'), "
                "('Green Tree Python', 'Blue')");
    f.entry->openNew("F001", Day);
    f.entry->setKind("Pairing");
    auto ids = [&] {
        QStringList out;
        for (const ActivityEntry::Male& m : f.entry->males())
            out << m.id;
        return out;
    };
    // New mode ticks same species only for breeding kinds, so only M001 is offered; unticking adds
    // M003, while inactive M002 stays out.
    QCOMPARE(ids(), QStringList{"M001"});
    f.entry->setSameSpeciesOnly(false);
    QCOMPARE(ids(), QStringList({"M001", "M003"}));
    const QStringList morphs = f.entry->morphChoices();
    QVERIFY(morphs.contains("Clown") && morphs.contains("Pied") && !morphs.contains("Blue"));
    // Morph choices come back sorted.
    QStringList sorted = morphs;
    sorted.sort();
    QCOMPARE(morphs, sorted);

    f.entry->chooseMorph("Pied");
    QCOMPARE(f.entry->form().chosenMale, QString());
    // Choosing a male replaces the chosen morph Pied with his own, Pastel.
    f.entry->chooseMale("M001");
    QCOMPARE(f.entry->form().chosenMale, QString("M001"));
    QCOMPARE(f.entry->form().maleMorph, QString("Pastel"));
    QCOMPARE(f.entry->ok(), Outcome::Changed);
    const activity::ActivityRecord r = activity::ActivityStore(f.db()).list("F001").value(0);
    QCOMPARE(r.pairedWith, QString("M001"));
    // pairedWith keeps the male's id and user2 his morph.
    QCOMPARE(r.user2, QString("Pastel"));

    // Only a morph: no sire named, the morph kept.
    f.entry->openNew("F001", Day);
    f.entry->setKind("Copulation");
    f.entry->chooseMorph("Clown");
    QCOMPARE(f.entry->ok(), Outcome::Changed);
    const activity::ActivityRecord r2 = activity::ActivityStore(f.db()).lastOfKind("F001", "Copulation").value();
    QCOMPARE(r2.pairedWith, QString());
    QCOMPARE(r2.user2, QString("Clown"));
}

void ActivityEntryTest::postEdit() {
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.addFood("Small Rat", 10, 25.0);
    const activity::ActivityRecord stored = f.storeFeed("F001", QDate(2024, 5, 1), "Small Rat", "L", 2);

    // Declining the question leaves no edit: openEdit returns false, editMode stays off and the
    // entry is closed.
    f.prompter.answerNo();
    QVERIFY(!f.entry->openEdit("F001", stored.stamp, Day));
    QVERIFY(!f.flags.editMode);
    QCOMPARE(f.entry->mode(), ActivityEntry::Mode::Closed);

    f.prompter.answerYes();
    QVERIFY(f.entry->openEdit("F001", stored.stamp, Day));
    QVERIFY(f.flags.editMode);
    QCOMPARE(f.prompter.texts().last(), QString("Are you sure you want to edit the existing activity record?"));
    const ActivityEntry::View& v = f.entry->view();
    // In edit mode OK gives way to Post Edit and Delete, and kind and clutch id are locked.
    QVERIFY(!v.okEnabled && v.postEditEnabled && v.deleteEnabled && !v.kindEnabled && !v.clutchIdEnabled);
    QCOMPARE(f.entry->form().date, QDate(2024, 5, 1)); // the record's date, not the default
    QCOMPARE(f.entry->form().foodQty, QString("2"));
    // Edit mode quotes no cost.
    f.entry->setQuantity("4");
    QCOMPARE(f.entry->form().cost, QString());
    f.entry->setQuantity("x");
    // A bad quantity keeps the entry in edit mode so the keeper can correct it.
    QCOMPARE(f.entry->postEdit(), Outcome::Stay);
    QVERIFY(f.flags.editMode);
    f.entry->setQuantity("4");
    f.entry->setDate(QDate(2024, 5, 3));
    f.entry->form().notes = "corrected";
    QCOMPARE(f.entry->postEdit(), Outcome::Changed);
    QVERIFY(!f.flags.editMode);

    const QList<activity::ActivityRecord> all = activity::ActivityStore(f.db()).list("F001");
    // The edit rewrites the one record in place, date included, rather than adding a second.
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].foodQty, std::optional<int>(4));
    QCOMPARE(all[0].notes, QString("corrected"));
    QCOMPARE(all[0].date, QDate(2024, 5, 3));
    // Stock stays at 10 and 25.0: neither the seeded feeding nor the edit from 2 to 4 moved it.
    QCOMPARE(f.db().rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{10, 25.0}}));
}

void ActivityEntryTest::editKeepsCounts() {
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.speciesClutch("BP", 2);
    f.entry->openNew("F001", Day);
    f.entry->setKind("Clutch (Live Birth)");
    // A live birth of 5 good and 2 questionable, with bad left empty, stored with counter 2.
    f.entry->setCount(Box::Good, "5");
    f.entry->setCount(Box::Questionable, "2");
    QCOMPARE(f.entry->ok(), Outcome::Changed);
    const activity::ActivityRecord r = activity::ActivityStore(f.db()).list("F001").value(0);
    f.prompter.answerYes();
    // The form takes the record's date, not this 2030 default, so the id below keeps year 24.
    QVERIFY(f.entry->openEdit("F001", r.stamp, QDate(2030, 1, 1)));
    const ActivityEntry::Form& form = f.entry->form();
    // Counts come back from the stored record: 5 + 0 + 2 = 7, with the empty bad box now 0.
    QCOMPARE(QStringList({form.eggsLaid, form.good, form.bad, form.questionable}), QStringList({"7", "5", "0", "2"}));
    QCOMPARE(form.clutchId, QString("BP24-2*F001"));
    QVERIFY(f.entry->view().countsShown);
    // Storing the clutch advanced the counter from 2 to 3; opening it for edit did not move it
    // again.
    QCOMPARE(f.one("SELECT NextClutchNo FROM species WHERE Species = 'Python regius'").toInt(), 3);
}

void ActivityEntryTest::deleteClutchActivity_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes deletes both") << true;
    QTest::newRow("No deletes nothing") << false;
}

void ActivityEntryTest::deleteClutchActivity() {
    QFETCH(bool, yes);
    EntryFixture f;
    const activity::ActivityRecord r = f.storeClutch();
    QCOMPARE(f.count("clutch"), 1);
    f.prompter.answerYes();
    QVERIFY(f.entry->openEdit("F001", r.stamp, Day));
    // The first Yes agreed to edit; this answer is for deleting the clutch: Yes removes the
    // activity and its clutch row and returns Changed, No keeps both and returns Closed, and
    // either way the entry closes and edit mode clears.
    f.prompter.answer(yes);
    QCOMPARE(f.entry->deleteRecord(), yes ? Outcome::Changed : Outcome::Closed);
    // The question names the clutch after the store's fixed text.
    QVERIFY(f.prompter.texts().last().startsWith(activity::ActivityStore::deleteClutchQuestion() + "\n\nClutch "));
    QCOMPARE(f.count("clutch"), yes ? 0 : 1);
    QCOMPARE(f.count("activity"), yes ? 0 : 1);
    QCOMPARE(f.entry->mode(), ActivityEntry::Mode::Closed);
    QVERIFY(!f.flags.editMode);
}

void ActivityEntryTest::scanEntryBox() {
    EntryFixture f;
    f.addAnimal("F001", "F");
    f.addAnimal("M001", "M", "Pastel");
    f.addAnimal("F002", "F");
    f.speciesClutch("BP", 1);
    // Scan codes are nine characters; M001 is a male of the same species, F002 a female.
    f.db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000011', 'M001'), ('000000012', 'F002')");

    f.entry->openNew("F001", Day);
    f.entry->setKind("Clutch (Eggs Laid)");
    // A lone ^ is cleared without a message.
    QCOMPARE(f.entry->scanTextChanged("^"), Outcome::Stay);
    QCOMPARE(f.entry->form().scanText, QString());
    QCOMPARE(f.entry->scanTextChanged("00000001"), Outcome::Stay); // not yet nine characters
    // An unknown code and F002's code are both refused with a message and the box cleared; F002
    // has a master row but is still answered as not found.
    QCOMPARE(f.entry->scanTextChanged("000000099"), Outcome::Stay);
    QCOMPARE(f.entry->form().scanText, QString());
    QCOMPARE(f.entry->scanTextChanged("000000012"), Outcome::Stay);
    QCOMPARE(f.entry->form().scanText, QString()); // a refused code leaves no text for the next scan
    QCOMPARE(f.prompter.texts(), QStringList({"Scan Code Not Found in System for 000000099",
                                              "Master Record NOT Found for F002"}));
    // A male of the list on a clutch: chosen, and the keeper goes on to the counts (case mode Y).
    QCOMPARE(f.entry->scanTextChanged("000000011"), Outcome::Stay);
    QCOMPARE(f.entry->form().chosenMale, QString("M001"));
    // takeFocus tells the window which box gets the cursor next.
    QCOMPARE(f.entry->takeFocus(), ActivityEntry::Focus::Good);
    QCOMPARE(f.count("activity"), 0);

    // On a pairing kind the male's scan stores the record.
    f.entry->openNew("F001", Day);
    f.entry->setKind("Pairing");
    // The record is stored with the scanned male as sire, and the entry returns Changed.
    QCOMPARE(f.entry->scanTextChanged("000000011"), Outcome::Changed);
    QCOMPARE(activity::ActivityStore(f.db()).lastOfKind("F001", "Pairing").value().pairedWith, QString("M001"));
    // A command word stores too.
    f.entry->openNew("F001", Day);
    f.entry->setKind("Ovulation");
    QCOMPARE(f.entry->scanTextChanged("^OVUL"), Outcome::Changed);
    // Two records, the pairing and the ovulation; the clutch scan earlier stored none.
    QCOMPARE(f.count("activity"), 2);
}

#include "TestMain.h"
// Registers the class during static initialisation, to run under a QCoreApplication with no
// windows.
TOVAN_TEST_GUILESS_MAIN(ActivityEntryTest)
#include "ActivityEntryTest.moc"
