/*
 * Checks how a feeding is priced from the feeder stock. quote() turns the record's Value divided
 * by Onhand into the cost of a quantity, rounded to the cent, or gives a shortage message instead,
 * and it never writes the stock. storingAFeeding drives ActivityStore::storeNew to check the cost
 * it stores and the quantity and value it draws from the record. The repeated-draw test shows the
 * stored value stays in whole cents, so a stock is used up to exactly 0.00.
 */
#include "feeding/FeedingCost.h"
#include "../activity/ActivityFixture.h"

#include <QTest>

using namespace tovan;
using activity::ActivityRecord;
using activity::ActivityStore;
using feeding::FeedingCost;

class FeedingCostTest : public QObject {
    Q_OBJECT

private slots:
    void quote_data();
    void quote();
    void storingAFeeding_data();
    void storingAFeeding();
    void repeatedDrawsKeepTheValueToCents();
};

// Each cost is Value/Onhand*quantity rounded half up to the cent. For example, 25.00/10*2=5.00 and
// 10.00/3=3.333, giving 3.33. No cost comes when tracking is off, in edit mode, with no record, or
// with nothing on hand or no value. A shortage comes when Onhand is below the quantity, with an
// empty Onhand read as 0.
void FeedingCostTest::quote_data() {
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("item");       // a "Small Rat" record exists
    QTest::addColumn<QVariant>("onhand"); // invalid: empty
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("cost"); // empty: no cost computed
    QTest::addColumn<QString>("shortage");

    // Each shortage row appends "<on hand> and feed qty is <quantity>" to this prefix, whose
    // wording is matched exactly.
    const QString short_ = "You do not have enough inventory to preform this action. Items on hand is ";
    QTest::newRow("10 worth 25.00, feed 2")
        << true << false << true << QVariant(10) << QVariant(25.0) << 2 << "5.00"
        << "";
    QTest::newRow("after wasting 2 of 10: 8 worth 20.00, feed 1")
        << true << false << true << QVariant(8) << QVariant(20.0) << 1 << "2.50"
        << "";
    QTest::newRow("a third: 3 worth 10.00, feed 1")
        << true << false << true << QVariant(3) << QVariant(10.0) << 1 << "3.33"
        << "";
    // 6.67/2=3.335, which rounds up to 3.34. The next row shows 2.01/2 still rounds up to 1.01,
    // even though the double falls just short of the half cent.
    QTest::newRow("half a cent rounds up: 2 worth 6.67, feed 1")
        << true << false << true << QVariant(2) << QVariant(6.67) << 1 << "3.34"
        << "";
    QTest::newRow("half a cent the double holds as 100.49999: 2 worth 2.01, feed 1")
        << true << false << true << QVariant(2) << QVariant(2.01) << 1 << "1.01"
        << "";
    QTest::newRow("the whole stock") << true << false << true << QVariant(3) << QVariant(10.0) << 3 << "10.00"
                                     << "";
    // Feeding 0 of a priced stock costs 0.00, but 0 fed from 0 on hand gives neither a cost nor a
    // shortage.
    QTest::newRow("feeding none of a stock")
        << true << false << true << QVariant(5) << QVariant(10.0) << 0 << "0.00"
        << "";
    QTest::newRow("tracking off") << false << false << true << QVariant(10) << QVariant(25.0) << 2 << ""
                                  << "";
    QTest::newRow("edit mode") << true << true << true << QVariant(10) << QVariant(25.0) << 2 << ""
                               << "";
    QTest::newRow("no item record") << true << false << false << QVariant() << QVariant() << 2 << ""
                                    << "";
    QTest::newRow("0 on hand, feed 0: no cost, no message")
        << true << false << true << QVariant(0) << QVariant(25.0) << 0 << ""
        << "";
    QTest::newRow("stock worth nothing") << true << false << true << QVariant(10) << QVariant(0.0) << 2 << ""
                                         << "";
    QTest::newRow("short: 1 on hand, feed 2")
        << true << false << true << QVariant(1) << QVariant(4.0) << 2 << "" << short_ + "1 and feed qty is 2";
    QTest::newRow("empty Onhand reads as 0")
        << true << false << true << QVariant() << QVariant() << 1 << "" << short_ + "0 and feed qty is 1";
    QTest::newRow("stock below zero") << true << false << true << QVariant(-2) << QVariant(5.0) << 1 << ""
                                      << short_ + "-2 and feed qty is 1";
}

void FeedingCostTest::quote() {
    QFETCH(bool, tracking);
    QFETCH(bool, editMode);
    QFETCH(bool, item);
    QFETCH(QVariant, onhand);
    QFETCH(QVariant, value);
    QFETCH(int, quantity);
    QFETCH(QString, cost);
    QFETCH(QString, shortage);

    test::ActivityFixture f;
    if (item)
        f.addFood("Small Rat", onhand, value);
    // The whole table is snapshotted so the last comparison can prove that quote() wrote nothing.
    const auto before = f.db.rows("SELECT * FROM fooditems");
    const FeedingCost::Quote q = FeedingCost(f.db).quote("Small Rat", quantity, tracking, editMode);
    QCOMPARE(q.costText, cost);
    QCOMPARE(q.cost.has_value(), !cost.isEmpty());
    // QCOMPARE on doubles is fuzzy, so the number only has to match the value of its text closely.
    if (q.cost)
        QCOMPARE(*q.cost, cost.toDouble());
    QCOMPARE(q.shortage, shortage);
    QCOMPARE(f.db.rows("SELECT * FROM fooditems"), before); // quoting never touches the stock
}

// Small Rat starts at 10 worth 25.00. A typed cost of 3.0 is drawn from Value as given, leaving
// 22.00. A shortage still stores the feeding, with cost 0, Onhand 10-12=-2 and Value unchanged. A
// Regurge stores cost 0 and Regurge=1 even with a cost given, and draws nothing.
void FeedingCostTest::storingAFeeding_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<bool>("costFromStock"); // else the cost comes in the record, as the window typed it
    QTest::addColumn<double>("givenCost");
    QTest::addColumn<QString>("food");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<double>("cost");        // as stored
    QTest::addColumn<QVariantList>("stock"); // Onhand, Value of "Small Rat" after (10 worth 25.00 before)
    QTest::addColumn<QString>("message");

    QTest::newRow("feed 2: costs 5.00, leaves 8 worth 20.00")
        << "Feed" << true << true << 0.0 << "Small Rat" << 2 << 5.0 << QVariantList{8, 20.0} << "";
    QTest::newRow("a cost typed in the window is the one drawn")
        << "Feed" << true << false << 3.0 << "Small Rat" << 2 << 3.0 << QVariantList{8, 22.0} << "";
    QTest::newRow("shortage shown, stored anyway, stock below zero")
        << "Feed" << true << true << 0.0 << "Small Rat" << 12 << 0.0 << QVariantList{-2, 25.0}
        << "You do not have enough inventory to preform this action. Items on hand is 10 and feed qty is 12";
    QTest::newRow("tracking off: no cost, stock untouched")
        << "Feed" << false << true << 0.0 << "Small Rat" << 2 << 0.0 << QVariantList{10, 25.0} << "";
    QTest::newRow("no item record: stored without cost")
        << "Feed" << true << true << 0.0 << "Pinky Mouse" << 2 << 0.0 << QVariantList{10, 25.0} << "";
    QTest::newRow("regurge draws nothing and costs nothing")
        << "Regurge" << true << true << 4.0 << "Small Rat" << 2 << 0.0 << QVariantList{10, 25.0} << "";
}

// storeNew must accept every row; a refusal is printed as the failure text. Any shortage message
// comes back in messages, not as a refusal.
void FeedingCostTest::storingAFeeding() {
    QFETCH(QString, kind);
    QFETCH(bool, tracking);
    QFETCH(bool, costFromStock);
    QFETCH(double, givenCost);
    QFETCH(QString, food);
    QFETCH(int, quantity);
    QFETCH(double, cost);
    QFETCH(QVariantList, stock);
    QFETCH(QString, message);

    test::ActivityFixture f;
    f.addAnimal("A1", "M");
    f.addFood("Small Rat", 10, 25.0);
    ActivityRecord r = f.record("A1", kind, QDate(2024, 3, 5));
    r.foodType = food;
    r.foodState = "FT";
    r.foodQty = quantity;
    r.totalAssociatedCost = givenCost;
    ActivityStore::NewActivity how;
    how.feederTracking = tracking;
    how.costFromStock = costFromStock;
    const ActivityStore::Stored s = f.store.storeNew(r, how);
    QVERIFY2(s.stored, qPrintable(s.refusal));
    QCOMPARE(s.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.db.rows("SELECT Activity, TotalAssociatedCost, FoodQty, Regurge FROM activity"),
             QList<QVariantList>({{kind, cost, quantity, kind == "Regurge" ? 1 : 0}}));
    QCOMPARE(f.stock("Small Rat"), stock);
}

// Three feeds of 1 from 3 worth 10.00 cost 3.33, leaving 2 worth 6.67. Then 6.67/2=3.335 costs
// 3.34, leaving 1 worth 3.33. The last feed costs 3.33, leaving 0 worth 0.00, so the three costs
// add up to the whole 10.00.
void FeedingCostTest::repeatedDrawsKeepTheValueToCents() {
    test::ActivityFixture f;
    f.addAnimal("A1", "F");
    f.addFood("Small Rat", 3, 10.0);
    ActivityStore::NewActivity how;
    how.feederTracking = true;
    how.costFromStock = true;
    QStringList costs;
    for (int i = 0; i < 3; ++i) {
        ActivityRecord r = f.record("A1", "Feed", QDate(2024, 3, 5));
        r.foodType = "Small Rat";
        r.foodQty = 1;
        f.now = f.now.addSecs(1);
        // The cost is the one storeNew filled into the returned record from the stock, since the
        // record was built without a cost.
        costs << FeedingCost::formatMoney(*f.store.storeNew(r, how).record.totalAssociatedCost);
    }
    QCOMPARE(costs, QStringList({"3.33", "3.34", "3.33"}));
    QCOMPARE(f.stock("Small Rat"), QVariantList({0, 0.0}));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(FeedingCostTest)
#include "FeedingCostTest.moc"
