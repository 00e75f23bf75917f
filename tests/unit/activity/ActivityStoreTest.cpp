/*
 * Tests of ActivityStore, which writes activity records to the database and removes them. The
 * tests cover how Stamp, Month and Year follow from a record's origin; how stamps stored in one
 * millisecond get suffixes so they stay distinct and in order; the refusals of storeNew, which
 * leave every table as it was; quantity and kind checks and the stock they draw; rollback when a
 * step fails midway; edits through update; and deletion together with a clutch record. Each test
 * builds a test::ActivityFixture, which supplies the database, the store, a scripted prompter and
 * a clock (now) the test can move. Results are checked in the returned record and again in the
 * rows SQL reads back.
 */
#include "ActivityFixture.h"
#include "activity/ActivityKinds.h"
#include "breeding/ClutchRecords.h"
#include "store/StoreError.h"

#include <QTest>

using namespace tovan;
using activity::ActivityRecord;
using activity::ActivityStore;
using Origin = ActivityStore::Origin;

Q_DECLARE_METATYPE(ActivityStore::Origin)

namespace {

// The text of the fixture's clock as a stamp carries it after the eight-digit date; an ordinary
// store on 5 March 2024 gives "20240305" + storedAt.
const QString storedAt = "2024-03-07 14:22:05.123"; // the fixture's clock

} // namespace

class ActivityStoreTest : public QObject {
    Q_OBJECT

private slots:
    void derivationByOrigin_data();
    void derivationByOrigin();
    void originFromFlags();
    void storesInOneMillisecondStayDistinctAndInOrder();
    void refusalsStoreNothing_data();
    void refusalsStoreNothing();
    void quantityAndKindRules_data();
    void quantityAndKindRules();
    void feedingOfNoneCostsNothingAndAsksNothing();
    void failureMidwayLeavesNothing_data();
    void failureMidwayLeavesNothing();
    void editKeepsTheStampOrFollowsTheDate();
    void deleteTakesItsClutchRecordWhenConfirmed();
};

void ActivityStoreTest::derivationByOrigin_data() {
    QTest::addColumn<Origin>("origin");
    QTest::addColumn<QDate>("date");      // the record's Date
    QTest::addColumn<QDate>("governing"); // the window's or rack window's date
    QTest::addColumn<QString>("carried"); // Stamp, Month, Year the record carries, "|"-separated
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");

    const QDate march5(2024, 3, 5);
    // "||" means the record carries an empty Stamp, Month and Year.
    QTest::newRow("ordinary, 5 March 2024") << Origin::Ordinary << march5 << march5 << "||"
                                            << "20240305" + storedAt << "03"
                                            << "2024";
    QTest::newRow("ordinary overwrites what the record carries")
        << Origin::Ordinary << march5 << march5 << "19990101x|11|1999"
        << "20240305" + storedAt << "03"
        << "2024";
    // The Stamp follows the window's date, Month and Year the record's Date.
    QTest::newRow("ordinary, window date differs from Date")
        << Origin::Ordinary << march5 << QDate(2024, 2, 29) << "||"
        << "20240229" + storedAt << "03"
        << "2024";
    // The stamp's date and Month and Year all come from the governing date, 31 December 2023,
    // giving "20231231" + storedAt, month 12 and year 2023.
    QTest::newRow("rack posting takes the rack date, not today nor Date")
        << Origin::RackPosting << march5 << QDate(2023, 12, 31) << "||"
        << "20231231" + storedAt << "12"
        << "2023";
    // The governing date is null here. The carried stamp is kept as it is, while Month and Year
    // still come from Date: 03 and 2024.
    QTest::newRow("station posting keeps its Stamp, Month and Year from Date")
        << Origin::StationPosting << march5 << QDate() << "20240307" + storedAt + "4||"
        << "20240307" + storedAt + "4"
        << "03"
        << "2024";
    // All three carried values are kept, even though Date lies in March 2024.
    QTest::newRow("record rewrite keeps what it carries")
        << Origin::RecordRewrite << march5 << QDate() << "19991104old stamp|11|1999"
        << "19991104old stamp"
        << "11"
        << "1999";
}

void ActivityStoreTest::derivationByOrigin() {
    QFETCH(Origin, origin);
    QFETCH(QDate, date);
    QFETCH(QDate, governing);
    QFETCH(QString, carried);
    QFETCH(QString, stamp);
    QFETCH(QString, month);
    QFETCH(QString, year);

    test::ActivityFixture f;
    f.addAnimal("A1", "F");
    ActivityRecord r = f.record("A1", "Shed", date);
    // Splitting on "|" gives three parts even for "||", namely three empty strings.
    const QStringList parts = carried.split('|');
    r.stamp = parts.at(0);
    r.month = parts.at(1);
    r.year = parts.at(2);
    // store takes the record, its origin and the governing date, and returns the record as it was
    // stored.
    const ActivityRecord stored = f.store.store(r, origin, governing);
    QCOMPARE(stored.stamp, stamp);
    QCOMPARE(stored.month, month);
    QCOMPARE(stored.year, year);
    // What the file holds, not only what was returned.
    QCOMPARE(f.db.rows("SELECT Stamp, Month, Year, Date FROM activity"),
             QList<QVariantList>({{stamp, month, year, date.toString(Qt::ISODate)}}));
}

void ActivityStoreTest::originFromFlags() {
    app::ProgramFlags flags;
    // Setting the flags one by one shows the precedence: recordRewrite over rackPosting, over
    // stationPosting, over Ordinary.
    QCOMPARE(ActivityStore::originOf(flags), Origin::Ordinary);
    flags.stationPosting = true;
    QCOMPARE(ActivityStore::originOf(flags), Origin::StationPosting);
    flags.rackPosting = true;
    QCOMPARE(ActivityStore::originOf(flags), Origin::RackPosting);
    // A rewrite copies records as they are, whatever else is on.
    flags.recordRewrite = true;
    QCOMPARE(ActivityStore::originOf(flags), Origin::RecordRewrite);
}

void ActivityStoreTest::storesInOneMillisecondStayDistinctAndInOrder() {
    test::ActivityFixture f;
    f.addAnimal("A1", "F");
    f.addAnimal("A2", "F");
    const QDate day(2024, 3, 5);
    QStringList notes{"first", "second", "third"};
    QStringList stamps;
    // Three stores for A1 without moving the clock, so all three fall in one millisecond.
    for (const QString& n : notes) {
        ActivityRecord r = f.record("A1", "Shed", day);
        r.notes = n;
        stamps << f.store.store(r, Origin::Ordinary, day).stamp;
    }
    const QString base = "20240305" + storedAt;
    // The first keeps the plain stamp, and the ties get "/001", "/002" appended, which sort after
    // the plain stamp and in order among themselves.
    QCOMPARE(stamps, QStringList({base, base + "/001", base + "/002"}));
    // Another animal may carry the same Stamp: the key is (Id, Stamp).
    QCOMPARE(f.store.store(f.record("A2", "Shed", day), Origin::Ordinary, day).stamp, base);

    // The next millisecond sorts after every tie of the one before.
    f.now = f.now.addMSecs(1);
    // This stamp ends in ...124, which sorts after ...123/002 because the digit 4 is greater than
    // 3.
    ActivityRecord later = f.record("A1", "Shed", day);
    later.notes = "fourth";
    f.store.store(later, Origin::Ordinary, day);
    notes << "fourth";

    QStringList listed;
    // list returns an animal's records in key order.
    for (const ActivityRecord& r : f.store.list("A1"))
        listed << r.notes;
    QCOMPARE(listed, notes);
    // The same order as SQLite's own key order.
    QCOMPARE(f.db.rows("SELECT Notes FROM activity WHERE Id = 'A1' ORDER BY Id, Stamp"),
             QList<QVariantList>({{"first"}, {"second"}, {"third"}, {"fourth"}}));

    // An earlier activity date sorts first whenever it was stored.
    f.store.store(f.record("A1", "Feed", QDate(2024, 3, 4)), Origin::Ordinary, QDate(2024, 3, 4));
    // Its stamp starts with 20240304, before every 20240305 stamp, so Feed lists first although it
    // was stored last.
    QCOMPARE(f.store.list("A1").first().activity, QString("Feed"));
}

void ActivityStoreTest::refusalsStoreNothing_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("clutchId");
    QTest::addColumn<QString>("message");

    const QDate d(2024, 3, 5);
    // Each row gives the animal, the kind, the date, the clutch ID and the refusal text expected.
    QTest::newRow("no kind") << "F1"
                             << "" << d << ""
                             << "You did not enter an activity type.";
    QTest::newRow("unknown animal") << "NOPE"
                                    << "Shed" << d << ""
                                    << "No animal has the ID NOPE.";
    // IDs are compared case-sensitively, so f1 does not find F1.
    QTest::newRow("IDs match exactly") << "f1"
                                       << "Shed" << d << ""
                                       << "No animal has the ID f1.";
    QTest::newRow("no date") << "F1"
                             << "Shed" << QDate() << ""
                             << "The activity needs its date.";
    QTest::newRow("feed without a quantity") << "F1"
                                             << "Feed" << d << ""
                                             << "Food Qty Must be a Numeric Value.";
    QTest::newRow("clutch without its ID") << "F1"
                                           << "Clutch (Eggs Laid)" << d << ""
                                           << "Please enter Clutch Activity Data.";
    // F2 is given a species that has no species row, so no clutch number can be taken for her.
    QTest::newRow("clutch of a species without species record")
        << "F2"
        << "Clutch (Eggs Laid)" << d << ""
        << "No species record has the species \"Unlisted snake\" of F2, so her clutch cannot be numbered. "
           "Add the species to the species list first.";
    QTest::newRow("pairing for a male") << "M1"
                                        << "Pairing" << d << ""
                                        << "Pairing, Separate, Courting and Copulation records may only be "
                                           "entered on female activity record.";
    // An animal of sex U is refused as a male would be, even with a clutch ID given.
    QTest::newRow("live birth for an unsexed animal")
        << "U1"
        << "Clutch (Live Birth)" << d << "BP24-1*U1"
        << "Eggs Laid or Live Birth records may only be entered on female activity record.";
}

void ActivityStoreTest::refusalsStoreNothing() {
    QFETCH(QString, id);
    QFETCH(QString, kind);
    QFETCH(QDate, date);
    QFETCH(QString, clutchId);
    QFETCH(QString, message);

    test::ActivityFixture f;
    f.addAnimal("F1", "F");
    f.addAnimal("M1", "M");
    f.addAnimal("U1", "U");
    f.addAnimal("F2", "F", "Unlisted snake");
    f.addFood("Small Rat", 10, 25.0);
    // The morph counter is read beforehand to prove that a refusal leaves it unchanged.
    const QVariant counters = f.one("SELECT nextmorphcode FROM usersetup");
    ActivityRecord r = f.record(id, kind, date);
    r.clutchId = clutchId;
    r.foodType = "Small Rat";
    ActivityStore::NewActivity how;
    // With feeder tracking and cost from stock on, a stored feeding would draw stock, so unchanged
    // stock shows that nothing was drawn.
    how.feederTracking = true;
    how.costFromStock = true;
    const ActivityStore::Stored s = f.store.storeNew(r, how);
    QVERIFY(!s.stored);
    QCOMPARE(s.refusal, message);
    QCOMPARE(f.count("activity"), 0);
    QCOMPARE(f.count("clutch"), 0);
    // Stock reads as (Onhand, Value): 10 items worth 25.0, as added.
    QCOMPARE(f.stock("Small Rat"), QVariantList({10, 25.0}));
    // NextClutchNo still 1 means no clutch number was used up.
    QCOMPARE(f.one("SELECT NextClutchNo FROM species WHERE Species = 'Python regius'"), QVariant(1));
    QCOMPARE(f.one("SELECT nextmorphcode FROM usersetup"), counters);
}

void ActivityStoreTest::quantityAndKindRules_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("qty");
    QTest::addColumn<QString>("refusal");     // empty: stored
    QTest::addColumn<QString>("storedKind");
    QTest::addColumn<QVariantList>("stock");  // Small Rat, 10 worth 25.00 before
    const QString range = "Food Qty must be a whole number from 0 to 10000.";
    const QVariantList untouched{10, 25.0};
    QTest::newRow("negative feeding") << "Feed" << -4 << range << "" << untouched;
    QTest::newRow("feeding past the bound") << "Feed" << 10001 << range << "" << untouched;
    // INT_MAX fails the range check like any other out-of-range value, and the stock stays
    // untouched.
    QTest::newRow("feeding that would wrap the stock") << "Feed" << 2147483647 << range << "" << untouched;
    QTest::newRow("negative regurge") << "Regurge" << -1 << range << "" << untouched;
    QTest::newRow("kind not listed") << "Bogus" << 1
                                     << "\"Bogus\" is not in the activity list. Add it with Activity List first, "
                                        "or choose a listed activity."
                                     << "" << untouched;
    // Offered nothing: stored, no cost, nothing drawn.
    QTest::newRow("feeding of none") << "Feed" << 0 << "" << "Feed" << untouched;
    QTest::newRow("regurge of none") << "Regurge" << 0 << "" << "Regurge" << untouched;
    // The bound itself is a feeding; the shortage is only reported.
    QTest::newRow("the bound") << "Feed" << 10000 << "" << "Feed" << QVariantList{-9990, 25.0};
    // Drawing 2 of 10 worth 25.0 takes 2 × 2.5, leaving 8 worth 20.0, and the record is stored
    // with the list's spelling "Feed".
    QTest::newRow("kind in other case draws as listed") << "feed" << 2 << "" << "Feed" << QVariantList{8, 20.0};
    // how.kinds includes "Weigh-In", so "weigh-in" is stored in that spelling.
    QTest::newRow("user kind in other case") << "weigh-in" << 0 << "" << "Weigh-In" << untouched;
}

void ActivityStoreTest::quantityAndKindRules() {
    QFETCH(QString, kind);
    QFETCH(int, qty);
    QFETCH(QString, refusal);
    test::ActivityFixture f;
    f.addAnimal("F1", "F");
    f.addFood("Small Rat", 10, 25.0);
    ActivityRecord r = f.record("F1", kind, QDate(2024, 3, 5));
    r.foodType = "Small Rat";
    r.foodQty = qty;
    ActivityStore::NewActivity how;
    how.feederTracking = true;
    how.costFromStock = true;
    // The allowed kinds are passed in with the request: the present kinds plus one of the keeper's
    // own.
    how.kinds = activity::ActivityKinds::present() << "Weigh-In";
    const ActivityStore::Stored s = f.store.storeNew(r, how);
    QCOMPARE(s.refusal, refusal);
    QCOMPARE(s.stored, refusal.isEmpty());
    QFETCH(QString, storedKind);
    QCOMPARE(f.db.rows("SELECT Activity FROM activity"),
             storedKind.isEmpty() ? QList<QVariantList>() : QList<QVariantList>({{storedKind}}));
    QFETCH(QVariantList, stock);
    QCOMPARE(f.stock("Small Rat"), stock);

    // Post Edit holds the same bound.
    if (refusal == "Food Qty must be a whole number from 0 to 10000.") {
        ActivityRecord fed = f.record("F1", kind, QDate(2024, 3, 5));
        fed.foodQty = 1;
        const ActivityRecord stored = f.store.store(fed, ActivityStore::Origin::Ordinary, fed.date);
        ActivityRecord edited = stored;
        edited.foodQty = qty;
        QVERIFY_THROWS_EXCEPTION(store::StoreError, f.store.update(edited));
        // After the failed update the stored quantity is still 1.
        QCOMPARE(f.store.read("F1", stored.stamp)->foodQty, std::optional<int>(1));
    }
}

void ActivityStoreTest::feedingOfNoneCostsNothingAndAsksNothing() {
    // 0 on hand and a feeding of 0 items is no shortage; 10 on hand gives a cost of 0, not the
    // price of one.
    for (const auto& [onhand, value] : {std::pair{0, 0.0}, std::pair{10, 25.0}}) {
        test::ActivityFixture f;
        f.addAnimal("F1", "F");
        f.addFood("Small Rat", onhand, value);
        ActivityRecord r = f.record("F1", "Feed", QDate(2024, 3, 5));
        r.foodType = "Small Rat";
        r.foodQty = 0;
        ActivityStore::NewActivity how;
        how.feederTracking = true;
        how.costFromStock = true;
        const ActivityStore::Stored s = f.store.storeNew(r, how);
        QVERIFY2(s.stored, qPrintable(s.refusal));
        // No messages means no shortage was reported.
        QCOMPARE(s.messages, QStringList());
        // value_or(-1) makes a missing cost fail the comparison instead of counting as 0.
        QCOMPARE(f.store.read("F1", s.record.stamp)->totalAssociatedCost.value_or(-1), 0.0);
        QCOMPARE(f.stock("Small Rat"), QVariantList({onhand, value}));
    }
}

void ActivityStoreTest::failureMidwayLeavesNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("food");
    QTest::addColumn<bool>("failInsert"); // the activity insert fails after everything before it ran

    // The trigger makes the activity insert abort after the clutch row, the counter and the
    // barcode have been written.
    QTest::newRow("clutch: record, counter and barcode written, then the activity fails")
        << "Clutch (Eggs Laid)"
        << "" << true;
    QTest::newRow("feed: stock drawn, then the activity fails") << "Feed"
                                                                << "Small Rat" << true;
    // FoodType holds 25 characters, an item name 50: the stock is drawn before the width is refused.
    QTest::newRow("feed: food name too long for the activity") << "Feed" << QString(30, 'R') << false;
}

void ActivityStoreTest::failureMidwayLeavesNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, food);
    QFETCH(bool, failInsert);

    test::ActivityFixture f;
    f.addAnimal("F1", "F");
    // The food item takes the row's name, or Small Rat for the clutch row, so there is stock to
    // draw.
    f.addFood(food.isEmpty() ? "Small Rat" : food, 10, 25.0);
    if (failInsert)
        f.db.exec("CREATE TRIGGER fail BEFORE INSERT ON activity BEGIN SELECT RAISE(ABORT, 'injected'); END");
    // Captures every table storeNew may change, so comparing before and after shows a full
    // rollback.
    const auto footprint = [&] {
        return QList<QList<QVariantList>>{
            f.db.rows("SELECT * FROM clutch"), f.db.rows("SELECT * FROM activity"),
            f.db.rows("SELECT Itemname, Onhand, Value FROM fooditems"),
            f.db.rows("SELECT NextClutchNo FROM species"), f.db.rows("SELECT nextmorphcode FROM usersetup")};
    };
    const auto before = footprint();

    ActivityRecord r = f.record("F1", kind, QDate(2024, 6, 1));
    r.foodType = food;
    r.foodQty = 2;
    // Clutch data is set on every row so the clutch case passes its checks.
    r.clutchId = "BP24-1*F1";
    r.numEggsGood = 5;
    ActivityStore::NewActivity how;
    how.feederTracking = true;
    how.costFromStock = true;
    // A failure midway is thrown as StoreError rather than returned as a refusal.
    QVERIFY_THROWS_EXCEPTION(store::StoreError, f.store.storeNew(r, how));
    QCOMPARE(footprint(), before);
    // The throw leaves no transaction open.
    QVERIFY(!f.db.inTransaction());
}

void ActivityStoreTest::editKeepsTheStampOrFollowsTheDate() {
    test::ActivityFixture f;
    f.addAnimal("A1", "F");
    const QDate march5(2024, 3, 5);
    ActivityRecord feb = f.record("A1", "Shed", QDate(2024, 2, 1));
    // An earlier record in February, used later to show that an edited record is sorted again.
    f.store.store(feb, Origin::Ordinary, feb.date);
    ActivityRecord r = f.record("A1", "Measurements", march5);
    r.weight = 1200;
    r = f.store.store(r, Origin::Ordinary, march5);
    const QString stamp = r.stamp;

    // Same date: the key stays, the fields change.
    f.now = f.now.addDays(3);
    r.weight = 1250;
    r.notes = "after a meal";
    // The clock has moved three days, yet the stamp stays the same because the date did not
    // change.
    const ActivityRecord same = f.store.update(r);
    QCOMPARE(same.stamp, stamp);
    QCOMPARE(f.store.read("A1", stamp)->weight, std::optional<double>(1250));
    QCOMPARE(f.store.read("A1", stamp)->notes, QString("after a meal"));

    // A new date moves the Stamp's date, keeps when it was first stored, and re-sorts the record.
    r.date = QDate(2024, 1, 10);
    const ActivityRecord moved = f.store.update(r);
    // The new stamp is the new date followed by storedAt, the time the record was first stored, so
    // moving the clock did not change it; the old key is gone.
    QCOMPARE(moved.stamp, "20240110" + storedAt);
    QVERIFY(!f.store.read("A1", stamp));
    // Measurements now sorts before Shed, and its Month follows the new date, 01.
    QCOMPARE(f.db.rows("SELECT Activity, Month, Year FROM activity WHERE Id = 'A1' ORDER BY Id, Stamp"),
             QList<QVariantList>({{"Measurements", "01", "2024"}, {"Shed", "02", "2024"}}));

    // A Stamp that does not begin with the record's date (station posting's) is left as it is.
    ActivityRecord station = f.record("A1", "Shed", march5);
    // This stamp starts with 20240310 while Date is 5 March, so it does not begin with the
    // record's date.
    station.stamp = "20240310posted 3";
    // A station posting keeps its carried stamp, so the governing date can be empty.
    f.store.store(station, Origin::StationPosting, {});
    station.date = QDate(2024, 3, 6);
    QCOMPARE(f.store.update(station).stamp, QString("20240310posted 3"));
    QCOMPARE(f.store.read("A1", "20240310posted 3")->month, QString("03"));

    ActivityRecord missing = f.record("A1", "Shed", march5);
    missing.stamp = "nothing";
    // Updating a stamp that was never stored throws.
    QVERIFY_THROWS_EXCEPTION(store::StoreError, f.store.update(missing));
}

void ActivityStoreTest::deleteTakesItsClutchRecordWhenConfirmed() {
    test::ActivityFixture f;
    f.addAnimal("F1", "F");
    const QDate day(2024, 6, 1);
    ActivityRecord clutch = f.record("F1", "Clutch (Eggs Laid)", day);
    // composeClutchId supplies the clutch ID for F1 on that day.
    clutch.clutchId = breeding::ClutchRecords(f.db).composeClutchId("F1", day, true).clutchId;
    clutch.numEggsGood = 6;
    // A default NewActivity is enough to store a clutch.
    const ActivityStore::Stored s = f.store.storeNew(clutch, {});
    QVERIFY2(s.stored, qPrintable(s.refusal));
    // Moving the clock a second gives the Shed a stamp of its own.
    f.now = f.now.addSecs(1);
    const ActivityRecord shed = f.store.store(f.record("F1", "Shed", day), Origin::Ordinary, day);
    // hasClutchRecord holds for the clutch activity and not for the Shed.
    QVERIFY(f.store.hasClutchRecord(s.record));
    QVERIFY(!f.store.hasClutchRecord(shed));

    // A scripted No: remove returns Declined, and both the activity and the clutch row stay.
    f.prompter.answerNo();
    QCOMPARE(f.store.remove("F1", s.record.stamp, f.prompter), ActivityStore::Removal::Declined);
    QCOMPARE(f.count("activity"), 2);
    QCOMPARE(f.count("clutch"), 1);
    // Named, and Enter answers No.
    const QString question = ActivityStore::deleteClutchQuestion() + "\n\nClutch " + s.record.clutchId +
                             " and the Clutch (Eggs Laid) record of F1 of 01/06/2024 will be deleted.";
    QVERIFY2(f.prompter.saw(question), qPrintable(f.prompter.texts().join(" | ")));
    // The default answer, the one Enter gives, is No.
    QCOMPARE(f.prompter.defaultOf(question), app::Prompter::Default::No);

    f.prompter.answerYes();
    // After Yes, both the clutch row and the clutch activity are gone, leaving only the Shed.
    QCOMPARE(f.store.remove("F1", s.record.stamp, f.prompter), ActivityStore::Removal::Removed);
    QCOMPARE(f.count("clutch"), 0);
    QCOMPARE(f.db.rows("SELECT Activity FROM activity"), QList<QVariantList>({{"Shed"}}));

    // Without a clutch record nothing is asked (the scripted prompter fails on a question).
    f.prompter.clear();
    QCOMPARE(f.store.remove("F1", shed.stamp, f.prompter), ActivityStore::Removal::Removed);
    // An empty shown list confirms that no question was asked.
    QVERIFY(f.prompter.shown().isEmpty());
    QCOMPARE(f.count("activity"), 0);
    // Removing the same record again reports NotFound.
    QCOMPARE(f.store.remove("F1", shed.stamp, f.prompter), ActivityStore::Removal::NotFound);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ActivityStoreTest)
#include "ActivityStoreTest.moc"
