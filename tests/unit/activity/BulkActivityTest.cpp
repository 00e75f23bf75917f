// The bulk activity window's logic: kinds and animals offered, the cost per animal, and OK
// storing one record per checked animal in one transaction.
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "activity/ActivityKinds.h"
#include "activity/ActivityStore.h"
#include "activity/BulkActivity.h"
#include "app/Session.h"
#include "store/Database.h"

#include <QTest>

using namespace tovan;
using activity::BulkActivity;

namespace {

// Day is the date the window is opened on; the stored records carry it, and their stamps start
// with 20240601 even though the clock in now reads the next day.
const QDate Day(2024, 6, 1);

// Tracking on; F001..F005 females, M001 a male, U001 unsexed, X001 inactive.
struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    // The clock reading handed to BulkActivity through the lambda below; as a member it is read at
    // each call, so one store gives all its records the same reading.
    QDateTime now{QDate(2024, 6, 2), QTime(9, 30, 0, 0)};
    std::unique_ptr<BulkActivity> bulk;

    // The order matters: the session must exist before add can reach its database, and the animals
    // must be in place before open, so the prompter is cleared last to leave each test only its
    // own messages.
    Fixture() {
        folders.writeHhIni("usadate");
        session = app::Session::start(folders.options(), prompter);
        // The ids go in out of Id order, with F003 first, so listsActiveAnimalsById shows that the
        // list comes back sorted by Id and not in insertion order.
        for (const QString& id : QStringList{"F003", "F001", "F002", "F004", "F005"})
            add(id, "F");
        add("M001", "M");
        add("U001", "U");
        add("X001", "F", true);
        bulk = std::make_unique<BulkActivity>(*session, prompter, [this] { return now; });
        bulk->open(Day);
        prompter.clear();
    }
    store::Database& db() { return session->db(); }
    // Each animal gets a master row and a matching master2 row; its name is "Name " plus the Id,
    // which listsActiveAnimalsById checks at both ends.
    void add(const QString& id, const QString& sex, bool inactive = false) {
        db().exec("INSERT INTO master (Id, Name, Sex, Inactive) VALUES (?, ?, ?, ?)",
                  {id, QString("Name " + id), sex, inactive});
        db().exec("INSERT INTO master2 (Id) VALUES (?)", {id});
    }
    // Collects the stored records animal by animal in Id order of the distinct ids in activity, so
    // shedForThreeAnimals sees F001, M001 and U001 in that order.
    QList<activity::ActivityRecord> all() {
        QList<activity::ActivityRecord> out;
        for (const QVariantList& r : db().rows("SELECT DISTINCT Id FROM activity ORDER BY Id"))
            out << activity::ActivityStore(db()).list(r.at(0).toString());
        return out;
    }
    // Reads only the first fooditems row; each test that calls it inserts exactly one item.
    QVariantList stock() { return db().rows("SELECT Onhand, Value FROM fooditems").value(0); }
};

} // namespace

class BulkActivityTest : public QObject {
    Q_OBJECT

private slots:
    void offersKindsWithoutBreedingAndClutches();
    void listsActiveAnimalsById();
    void shedForThreeAnimals();
    void feedFiveAnimalsDrawsStockPerRecord();
    void feedStartsFromLastFeedingAndReportsShortage();
    void refusalsStoreNothing_data();
    void refusalsStoreNothing();
    void femaleOnlyKindRefusedNamingTheAnimals();
    void failureMidwayStoresNone();
    void noAnimalCheckedStoresNothingAndCloses();
};

void BulkActivityTest::offersKindsWithoutBreedingAndClutches() {
    QStringList kinds = activity::ActivityKinds::builtIn();
    // Kinds are appended after the built-in list, one of them ("Follicles") a second time, to show
    // that the offered list keeps the input order and duplicates and only drops excluded names.
    kinds << "Spot Clean" << "Follicles" << "Separate" << "Post Ovulation Shed" << "Vet Visit";
    const QStringList offered = BulkActivity::offeredKinds(kinds);
    for (const QString& k : BulkActivity::excludedKinds())
        QVERIFY2(!offered.contains(k), qPrintable(k));
    // Pins the exclusion list at ten names, so adding or removing one fails here as well as in the
    // loop above.
    QCOMPARE(BulkActivity::excludedKinds().size(), 10);
    QCOMPARE(offered,
             QStringList({"Feed", "Observation", "Cage Maintenance", "Defecate", "Urate", "Opaque", "Shed",
                          "Measurements", "Medication", "Follicles", "Spot Clean", "Follicles", "Separate",
                          "Post Ovulation Shed", "Vet Visit"}));
}

void BulkActivityTest::listsActiveAnimalsById() {
    Fixture f;
    // A NULL Inactive counts as active, so X001 is the only animal left out.
    f.db().exec("UPDATE master SET Inactive = NULL WHERE Id = 'U001'"); // empty is not inactive
    QStringList ids, names;
    for (const BulkActivity::Animal& a : BulkActivity::animals(f.db()))
    {
        ids << a.id;
        names << a.name;
    }
    QCOMPARE(ids, QStringList({"F001", "F002", "F003", "F004", "F005", "M001", "U001"}));
    QCOMPARE(names.first(), QString("Name F001"));
    QCOMPARE(names.last(), QString("Name U001"));
}

void BulkActivityTest::shedForThreeAnimals() {
    Fixture f;
    // The animal passed with the kind is the one whose last feeding would fill the food fields;
    // for Shed, feeding() stays false.
    f.bulk->setKind("Shed", "F001");
    QVERIFY(!f.bulk->feeding());
    f.bulk->form().notes = "Good shed\nin one piece";
    // An empty cost is stored as 0, as the check on totalAssociatedCost below shows.
    f.bulk->form().cost = "";
    const BulkActivity::Result r = f.bulk->store({"F001", "M001", "U001"});
    QVERIFY(r.stored);
    QCOMPARE(r.count, 3);
    const QList<activity::ActivityRecord> all = f.all();
    QCOMPARE(all.size(), 3);
    QStringList ids;
    for (const activity::ActivityRecord& a : all) {
        ids << a.id;
        QCOMPARE(a.activity, QString("Shed"));
        QCOMPARE(a.date, Day);
        QCOMPARE(a.notes, QString("Good shed\nin one piece"));
        QCOMPARE(a.totalAssociatedCost, std::optional<double>(0));
        // The three records share one stamp, so only the Id keeps their keys apart.
        QCOMPARE(a.stamp, all.first().stamp); // one clock reading: the Id keeps the keys apart
        QVERIFY(a.stamp.startsWith("20240601"));
        QCOMPARE(a.foodQty, std::nullopt);
        QVERIFY(!a.regurge && !a.forceFeed && !a.overNight && !a.foodRefused && !a.scented);
    }
    QCOMPARE(ids, QStringList({"F001", "M001", "U001"}));
    QVERIFY(f.prompter.shown().isEmpty());
}

void BulkActivityTest::feedFiveAnimalsDrawsStockPerRecord() {
    Fixture f;
    f.db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Small Rat', 20, 50)");
    f.bulk->setKind("Feed", "F001");
    QVERIFY(f.bulk->feeding());
    f.bulk->setFoodType("Small Rat");
    f.bulk->setQuantity("2");
    // Cost per animal: value 50 over 20 on hand is 2.50 per item, times quantity 2 gives 5.00.
    QCOMPARE(f.bulk->form().cost, QString("5.00"));
    const BulkActivity::Result r = f.bulk->store({"F001", "F002", "F003", "F004", "F005"});
    QCOMPARE(r.count, 5);
    // Five records each draw their own share: 20 − 5×2 = 10 on hand, and 50 − 5×5.00 = 25 in
    // value.
    QCOMPARE(f.stock(), QVariantList({10, 25.0}));
    for (const activity::ActivityRecord& a : f.all()) {
        QCOMPARE(a.foodType, QString("Small Rat"));
        QCOMPARE(a.foodState, QString("L"));
        QCOMPARE(a.foodQty, std::optional<int>(2));
        QCOMPARE(a.totalAssociatedCost, std::optional<double>(5));
    }
    QCOMPARE(f.all().size(), 5);
}

void BulkActivityTest::feedStartsFromLastFeedingAndReportsShortage() {
    Fixture f;
    f.db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Adult Mouse', 2, 6)");
    activity::ActivityRecord last;
    last.id = "F002";
    last.date = QDate(2024, 5, 1);
    last.activity = "Feed";
    last.foodType = "Adult Mouse";
    last.foodState = "FT";
    last.foodQty = 3;
    // Stores an earlier feeding for F002 straight through ActivityStore, so the bulk window has a
    // last feeding to start from.
    activity::ActivityStore(f.db()).store(last, activity::ActivityStore::Origin::Ordinary, last.date);

    // Choosing Feed for F002 fills the form from that animal's last feeding: Adult Mouse, state
    // FT, quantity 3.
    f.bulk->setKind("Feed", "F002");
    QCOMPARE(f.bulk->form().foodType, QString("Adult Mouse"));
    QCOMPARE(f.bulk->form().foodState, QString("FT"));
    QCOMPARE(f.bulk->form().quantity, QString("3"));
    // Three asked of two on hand gives a cost of 0 and one shortage message, but the form stays
    // filled.
    QCOMPARE(f.bulk->form().cost, QString("0")); // 3 asked of 2 on hand: no cost
    QCOMPARE(f.prompter.texts(),
             QStringList({"You do not have enough inventory to preform this action. Items on hand is 2 "
                          "and feed qty is 3"}));
    // The shortage does not prevent storing; the stock goes below zero.
    QCOMPARE(f.bulk->store({"F001"}).count, 1);
    // On hand goes 2 − 3 = −1, while the value stays 6 because the cost stored was 0.
    QCOMPARE(f.stock(), QVariantList({-1, 6.0}));

    // An animal that was never fed gets an empty food type, with the state defaulting to "L".
    f.bulk->setKind("Feed", "F003"); // never fed
    QCOMPARE(f.bulk->form().foodType, QString());
    QCOMPARE(f.bulk->form().foodState, QString("L"));
    // A non-food kind clears both food fields.
    f.bulk->setKind("Shed", "F002");
    QCOMPARE(f.bulk->form().foodType, QString());
    QCOMPARE(f.bulk->form().foodState, QString());
}

// Each row is one input that store refuses, and the single message expected for it.
void BulkActivityTest::refusalsStoreNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("message");
    QTest::newRow("no kind") << "" << "0" << "0" << "You did not enter an activity type.";
    // 1.5 is refused because the quantity must be a whole number; the empty quantity in the next
    // row is refused with the same text.
    QTest::newRow("fractional quantity") << "Feed" << "1.5" << "0" << "Food Qty Must be a Numeric Value.";
    QTest::newRow("empty quantity") << "Feed" << "" << "0" << "Food Qty Must be a Numeric Value.";
    QTest::newRow("cost not a number") << "Shed" << "0" << "1,2x" << "Total Associated Cost must be a number.";
}

void BulkActivityTest::refusalsStoreNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, quantity);
    QFETCH(QString, cost);
    QFETCH(QString, message);
    Fixture f;
    // For the "no kind" row setKind is skipped, so store meets a window with no kind chosen.
    if (!kind.isEmpty())
        f.bulk->setKind(kind, "F001");
    f.bulk->setQuantity(quantity);
    f.bulk->form().cost = cost;
    QVERIFY(!f.bulk->store({"F001", "F002"}).stored);
    QCOMPARE(f.prompter.texts(), QStringList({message}));
    QVERIFY(f.all().isEmpty());
    // The refusal leaves the typed quantity as it was, so the keeper can correct it.
    QCOMPARE(f.bulk->form().quantity, quantity); // the typed text is kept for correcting
}

void BulkActivityTest::femaleOnlyKindRefusedNamingTheAnimals() {
    Fixture f;
    // A second male shows that the message lists every refused animal, joined with ", ".
    f.add("M002", "M");
    f.bulk->setKind("Follicles", "F001");
    // A single male in the checked list refuses the whole batch, and nothing is stored.
    QVERIFY(!f.bulk->store({"F001", "M001", "U001", "M002"}).stored);
    QCOMPARE(f.prompter.texts(), QStringList({BulkActivity::femaleOnlyMessage("Follicles", {"M001", "M002"})}));
    QVERIFY(f.prompter.texts().first().contains("M001, M002"));
    QVERIFY(f.all().isEmpty());
    // Unchecked, the rest are stored; an unsexed animal is only kept from clutches.
    QCOMPARE(f.bulk->store({"F001", "U001"}).count, 2);
    QCOMPARE(f.all().size(), 2);
}

void BulkActivityTest::failureMidwayStoresNone() {
    Fixture f;
    f.db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Small Rat', 20, 50)");
    f.bulk->setKind("Feed", "F001");
    f.bulk->setFoodType("Small Rat");
    f.bulk->setQuantity("2");
    // F002 is removed after the window was filled, so its record cannot be stored partway through
    // the batch.
    f.db().exec("DELETE FROM master WHERE Id = 'F002'"); // gone since the list was filled
    QVERIFY(!f.bulk->store({"F001", "F002", "F003"}).stored);
    QVERIFY(f.all().isEmpty());
    // None of the three draws stays: the stock is back at 20 on hand and a value of 50.
    QCOMPARE(f.stock(), QVariantList({20, 50.0}));
    QCOMPARE(f.prompter.texts().size(), 1);
    // The one message starts with the failing animal's Id.
    QVERIFY(f.prompter.texts().first().startsWith("F002: "));

    // The engine failing on the third record, after two records and their draws: none kept either.
    f.prompter.clear();
    // A temporary trigger aborts the insert for F004 only, so F001 and F003 are inserted and draw
    // stock before the failure.
    f.db().exec("CREATE TEMP TRIGGER fail BEFORE INSERT ON activity WHEN NEW.Id = 'F004' "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // An engine failure comes out as an exception, not a refusal; the checks after it show that
    // the earlier records and draws were rolled back.
    QVERIFY_THROWS_EXCEPTION(std::exception, f.bulk->store({"F001", "F003", "F004", "F005"}));
    QVERIFY(f.all().isEmpty());
    QCOMPARE(f.stock(), QVariantList({20, 50.0}));
}

void BulkActivityTest::noAnimalCheckedStoresNothingAndCloses() {
    Fixture f;
    f.bulk->setKind("Shed", "F001");
    // An empty selection counts as stored, with a count of 0 and no prompt, so the window can
    // close.
    const BulkActivity::Result r = f.bulk->store({});
    QVERIFY(r.stored);
    QCOMPARE(r.count, 0);
    QVERIFY(f.all().isEmpty());
    QVERIFY(f.prompter.shown().isEmpty());
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(BulkActivityTest)
#include "BulkActivityTest.moc"
