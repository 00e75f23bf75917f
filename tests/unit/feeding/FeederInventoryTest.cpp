// The Feeder Inventory window's core: opening, direct edits, stock changes and the vendor list.
#include "feeding/FeederInventory.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "feeding/FeedingCost.h"

#include <QTest>

using namespace tovan;
using feeding::FeederInventory;
using Command = FeederInventory::StockCommand;
using Field = FeederInventory::Field;

namespace {

// Writes hh.ini with the tracking flag as its fourth line and starts the session. It then writes
// fooditems.ini, so the given list replaces the one a new data folder begins with.
struct Fixture {
    explicit Fixture(const QString& tracking = "true", const QStringList& list = {"Fuzzy Rat", "Rabbit"}) {
        app::TextFile::writeLines(folders.workstation() + "hh.ini", {" ", folders.base(), " ", tracking});
        session = app::Session::start(folders.options(), prompter);
        app::TextFile::writeLines(folders.data() + "fooditems.ini", list);
    }
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    store::Database& db() { return session->db(); }

    // Every record made here carries code '00007' and leaves Reorder, Vendor and User2 null, which
    // stock() shows as "null".
    void addRecord(const QString& name, const QVariant& onhand, const QVariant& value) {
        db().exec("INSERT INTO fooditems (Itemname, Onhand, Value, code) VALUES (?, ?, ?, '00007')",
                  {name, onhand, value});
    }
    // "Onhand|Value|Reorder|Vendor|User2" of the item, or "none".
    QString stock(const QString& name) {
        const auto rows =
            db().rows("SELECT Onhand, Value, Reorder, Vendor, User2 FROM fooditems WHERE Itemname = ?", {name});
        if (rows.isEmpty())
            return "none";
        QStringList f;
        for (const QVariant& v : rows.first())
            f << (v.isNull() ? "null" : v.toString());
        return f.join('|');
    }
};

} // namespace

class FeederInventoryTest : public QObject {
    Q_OBJECT

private slots:
    void openAddsMissingRecords();
    void openWithTrackingOff();
    void stockChange_data();
    void stockChange();
    void refusedInput_data();
    void refusedInput();
    void cancelKeepsEarlierEdits();
    void stockChangeNeedsARecord();
    void directEdits();
    void storedFromWhatIsStoredNow_data();
    void storedFromWhatIsStoredNow();
    void editsOfADeletedItem();
    void feederVendors();
};

// "Crickets" is listed twice and already has a record, so only Fuzzy Rat and Rabbit get new rows,
// each once. The message names them in list order.
void FeederInventoryTest::openAddsMissingRecords() {
    Fixture f("true", {"Fuzzy Rat", "Crickets", "Rabbit", "Crickets"});
    f.addRecord("Crickets", 10, 25.0);
    FeederInventory inv(*f.session);
    QVERIFY(inv.open(f.prompter));
    QCOMPARE(f.prompter.shown(),
             QStringList({"information: New Items were added to the Feeder Inventory Database: Fuzzy Rat, Rabbit.  "
                          "Please update QTY on hand, Value and ReOrder at #."}));
    // Excluding Crickets leaves only the rows open() inserted. Ordering by rowid checks they were
    // inserted in list order, with zeros in the number fields and a null Vendor and code.
    QCOMPARE(f.db().rows("SELECT Itemname, Onhand, Value, Reorder, User2, User3, Vendor IS NULL, code IS NULL "
                         "FROM fooditems WHERE Itemname <> 'Crickets' ORDER BY rowid"),
             QList<QVariantList>({{"Fuzzy Rat", 0, 0.0, 0, 0, 0.0, 1, 1}, {"Rabbit", 0, 0.0, 0, 0, 0.0, 1, 1}}));
    // open() leaves an existing record alone: its null Reorder, Vendor and User2 are not filled
    // with zeros.
    QCOMPARE(f.stock("Crickets"), QString("10|25|null|null|null"));
    // items() keeps the list as written, duplicates included, and the first name is chosen.
    QCOMPARE(inv.items(), QStringList({"Fuzzy Rat", "Crickets", "Rabbit", "Crickets"}));
    QCOMPARE(inv.chosen(), QString("Fuzzy Rat"));
    QVERIFY(inv.hasRecord());

    // Once every name has a record, opening says nothing.
    f.prompter.clear();
    // A second window finds a record for every name, so nothing is shown. Value is drawn with two
    // decimals and code is read from the record.
    FeederInventory again(*f.session);
    QVERIFY(again.open(f.prompter));
    QVERIFY(f.prompter.shown().isEmpty());
    QVERIFY(again.choose("Crickets"));
    QCOMPARE(again.text(Field::Value), QString("25.00"));
    QCOMPARE(again.code(), QString("00007"));
}

// With tracking off, open() refuses, shows one message and inserts no records even though the list
// has names.
void FeederInventoryTest::openWithTrackingOff() {
    Fixture f("false");
    FeederInventory inv(*f.session);
    QVERIFY(!inv.open(f.prompter));
    QCOMPARE(f.prompter.shown(), QStringList({"message: " + FeederInventory::trackingOffMessage()}));
    QCOMPARE(f.db().scalar("SELECT count(*) FROM fooditems").toInt(), 0);
}

// The cost is per item. For example, "add 5 at 2.00" gives 10+5=15 on hand and 25+5*2.00=35, and
// "sell off 4 at 3" gives 6 and 25-12=13. Waste lowers Onhand only, trims the quantity and never
// parses the cost. Empty fields count as 0, and results may go below zero.
void FeederInventoryTest::stockChange_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QVariant>("onhand");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("after"); // Onhand|Value

    const int add = int(Command::AddQuantity), sell = int(Command::SellOff), waste = int(Command::Waste);
    QTest::newRow("add 5 at 2.00") << add << QVariant(10) << QVariant(25.0) << "5" << "2.00" << "15|35";
    QTest::newRow("sell off 4 at 3.00") << sell << QVariant(10) << QVariant(25.0) << "4" << "3" << "6|13";
    QTest::newRow("waste keeps the value") << waste << QVariant(10) << QVariant(20.0) << "2" << "" << "8|20";
    QTest::newRow("waste ignores a cost") << waste << QVariant(10) << QVariant(20.0) << " 2 " << "abc" << "8|20";
    QTest::newRow("empty stock counts as 0") << add << QVariant() << QVariant() << "3" << "1.5" << "3|4.5";
    QTest::newRow("below zero") << sell << QVariant(1) << QVariant(2.0) << "3" << "1" << "-2|-1";
    // The product is stored to the cent: 1 at 2.675 is stored as 2.68, and 0.333+0.001=0.334 is
    // stored as 0.33.
    QTest::newRow("value to the cent") << add << QVariant(0) << QVariant(0.0) << "1" << "2.675" << "1|2.68";
    QTest::newRow("sum rounded") << add << QVariant(1) << QVariant(0.333) << "1" << "0.001" << "2|0.33";
    QTest::newRow("zero items") << add << QVariant(4) << QVariant(8.0) << "0" << "9" << "4|8";
}

// A second record, Fuzzy Rat, is present so the test shows that commit() writes only the chosen
// item.
void FeederInventoryTest::stockChange() {
    QFETCH(int, command);
    QFETCH(QVariant, onhand);
    QFETCH(QVariant, value);
    QFETCH(QString, qty);
    QFETCH(QString, cost);
    Fixture f;
    f.addRecord("Rabbit", onhand, value);
    f.addRecord("Fuzzy Rat", 1, 1.0);
    FeederInventory inv(*f.session);
    QVERIFY(inv.open(f.prompter));
    QVERIFY(inv.choose("Rabbit"));
    // begin() opens the change and fixes its kind: Addition for AddQuantity, Removal for the other
    // two. Only Waste asks no cost.
    QVERIFY(inv.begin(Command(command), f.prompter));
    QCOMPARE(inv.change(), Command(command) == Command::AddQuantity ? FeederInventory::Change::Addition
                                                                    : FeederInventory::Change::Removal);
    QCOMPARE(inv.asksCost(), Command(command) != Command::Waste);
    QVERIFY(!inv.begin(Command::AddQuantity, f.prompter)); // one change at a time
    QVERIFY(inv.commit(qty, cost, f.prompter));
    QFETCH(QString, after);
    // Only Onhand|Value is compared, because the change does not touch Reorder, Vendor and User2.
    QCOMPARE(f.stock("Rabbit").section('|', 0, 1), after);
    QCOMPARE(f.stock("Fuzzy Rat"), QString("1|1|null|null|null"));
    // A successful commit closes the change and ends editing, so a new begin() would be allowed.
    QCOMPARE(inv.change(), FeederInventory::Change::None);
    QVERIFY(!inv.isEditing());
    QCOMPARE(inv.text(Field::Onhand), after.section('|', 0, 0)); // read again after storing
    QVERIFY(f.prompter.shown().isEmpty());
}

// Quantities must be whole, non-negative and within an int, so 99999999999 is refused. Costs must
// be finite, non-negative numbers, and an empty cost is refused for a change that asks one. Each
// bad row gives exactly one message.
void FeederInventoryTest::refusedInput_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("message");

    const int add = int(Command::AddQuantity), sell = int(Command::SellOff), waste = int(Command::Waste);
    const QString badQty = FeederInventory::badQuantityMessage(), badCost = FeederInventory::badCostMessage();
    QTest::newRow("qty word") << add << "ten" << "1" << badQty;
    QTest::newRow("qty fraction") << sell << "2.5" << "1" << badQty;
    QTest::newRow("qty empty") << waste << "" << "" << badQty;
    QTest::newRow("qty negative") << add << "-3" << "1" << badQty;
    QTest::newRow("qty beyond an integer") << add << "99999999999" << "1" << badQty;
    QTest::newRow("cost word") << add << "2" << "two" << badCost;
    QTest::newRow("cost empty") << sell << "2" << "" << badCost;
    QTest::newRow("cost negative") << add << "2" << "-1" << badCost;
    QTest::newRow("cost not finite") << add << "2" << "inf" << badCost;
}

// Fuzzy Rat, the first listed name, is chosen by open(). A refused commit shows one message,
// changes neither record and keeps the drawn Onhand at 10.
void FeederInventoryTest::refusedInput() {
    QFETCH(int, command);
    QFETCH(QString, qty);
    QFETCH(QString, cost);
    Fixture f;
    f.addRecord("Fuzzy Rat", 10, 25.0);
    f.addRecord("Rabbit", 2, 30.0);
    FeederInventory inv(*f.session);
    QVERIFY(inv.open(f.prompter));
    QVERIFY(inv.begin(Command(command), f.prompter));

    QVERIFY(!inv.commit(qty, cost, f.prompter));
    QFETCH(QString, message);
    QCOMPARE(f.prompter.texts(), QStringList{message});
    QCOMPARE(f.stock("Fuzzy Rat"), QString("10|25|null|null|null"));
    QCOMPARE(f.stock("Rabbit"), QString("2|30|null|null|null"));
    QCOMPARE(inv.text(Field::Onhand), QString("10"));
    // The change stays open to be put right.
    QVERIFY(inv.change() != FeederInventory::Change::None);
    f.prompter.clear();
    // The same open change then takes valid input and stores it without any message.
    QVERIFY(inv.commit("1", "1", f.prompter));
    QVERIFY(f.prompter.shown().isEmpty());
}

// The Reorder typed before begin() is found stored after cancel(), so begin() stores pending edits
// first. The Onhand typed during the change is dropped, and the drawn value goes back to the
// stored 10.
void FeederInventoryTest::cancelKeepsEarlierEdits() {
    Fixture f;
    f.addRecord("Fuzzy Rat", 10, 25.0);
    f.addRecord("Rabbit", 2, 30.0);
    FeederInventory inv(*f.session);
    QVERIFY(inv.open(f.prompter));
    QVERIFY(inv.setText(Field::Reorder, "4", f.prompter)); // typed before the change
    QVERIFY(inv.begin(Command::SellOff, f.prompter));
    QVERIFY(inv.setText(Field::Onhand, "99", f.prompter)); // typed during it
    inv.cancel();
    QCOMPARE(inv.change(), FeederInventory::Change::None);
    QVERIFY(!inv.isEditing());
    QCOMPARE(inv.text(Field::Onhand), QString("10"));
    QCOMPARE(f.stock("Fuzzy Rat"), QString("10|25|4|null|null"));

    // Cancel with no change begun drops unstored edits.
    QVERIFY(inv.setText(Field::Reorder, "6", f.prompter));
    inv.cancel();
    QCOMPARE(inv.text(Field::Reorder), QString("4"));
    inv.store();
    QCOMPARE(f.stock("Fuzzy Rat"), QString("10|25|4|null|null"));
}

// Both loops delete every record after open(). reload() does not put them back, as the final count
// of 0 shows.
void FeederInventoryTest::stockChangeNeedsARecord() {
    // An empty list chooses nothing; a listed name whose record went away has nothing to change.
    for (const QStringList& list : {QStringList{}, QStringList{"Rabbit"}}) {
        Fixture f("true", list);
        FeederInventory inv(*f.session);
        QVERIFY(inv.open(f.prompter));
        f.db().exec("DELETE FROM fooditems");
        inv.reload();
        f.prompter.clear();
        // All three commands are refused with the same message, one per call, and leave no change
        // open.
        for (Command c : {Command::AddQuantity, Command::SellOff, Command::Waste})
            QVERIFY(!inv.begin(c, f.prompter));
        QCOMPARE(f.prompter.texts(), QStringList(3, FeederInventory::chooseItemMessage()));
        QCOMPARE(inv.change(), FeederInventory::Change::None);
        // setVendor is refused as well, so nothing can recreate a record.
        QVERIFY(!inv.setVendor("Rodent Pro"));
        QCOMPARE(f.db().scalar("SELECT count(*) FROM fooditems").toInt(), 0);
    }
}

// Each bad text is refused with the message of its own field. A Vendor of 101 characters counts as
// bad, and a refused edit never starts editing.
void FeederInventoryTest::directEdits() {
    Fixture f;
    f.addRecord("Fuzzy Rat", 10, 25.0);
    f.addRecord("Rabbit", 2, 30.0);
    FeederInventory inv(*f.session);
    QVERIFY(inv.open(f.prompter));

    const QList<std::tuple<Field, QString>> refused{{Field::Onhand, "many"},
                                                    {Field::Reorder, "1.5"},
                                                    {Field::ItemsToReorder, "x"},
                                                    {Field::Value, "25,00 EUR"},
                                                    {Field::Vendor, QString(101, 'v')}};
    for (const auto& [field, text] : refused) {
        f.prompter.clear();
        QVERIFY(!inv.setText(field, text, f.prompter));
        QCOMPARE(f.prompter.texts(), QStringList{FeederInventory::badFieldMessage(field)});
    }
    QVERIFY(!inv.isEditing());

    // Accepted edits change only what is drawn. "12.5" is redrawn as "12.50", and the record keeps
    // its stored values until something stores it.
    QVERIFY(inv.setText(Field::Onhand, "-3", f.prompter)); // feedings may take it below zero
    QVERIFY(inv.setText(Field::Value, "12.5", f.prompter));
    QVERIFY(inv.setText(Field::Reorder, "", f.prompter));
    QVERIFY(inv.setText(Field::ItemsToReorder, "20", f.prompter));
    QVERIFY(inv.setVendor("Rodent Pro"));
    QCOMPARE(inv.text(Field::Value), QString("12.50"));
    QCOMPARE(f.stock("Fuzzy Rat"), QString("10|25|null|null|null")); // not stored yet
    // Choosing another item stores the edited one first.
    QVERIFY(inv.choose("Rabbit"));
    // The empty Reorder is stored as null, and ItemsToReorder is stored in User2, the last column
    // stock() reads.
    QCOMPARE(f.stock("Fuzzy Rat"), QString("-3|12.5|null|Rodent Pro|20"));
    QCOMPARE(inv.text(Field::Onhand), QString("2"));
    QCOMPARE(inv.text(Field::Vendor), QString());
}

// The item starts at 10 worth 25.00 with Reorder 4, and a feeding of 2 at 5.00 leaves 8 worth
// 20.00. Typed Onhand and Value are stored as the difference from what was drawn: 12 is +2 on the
// stored 8, giving 10, and 30 is +5 on 20, giving 25. Reorder is stored as typed. An added 5 at 2
// gives 13 worth 30.
void FeederInventoryTest::storedFromWhatIsStoredNow_data() {
    QTest::addColumn<int>("command"); // -1: a direct edit of the field below
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text"); // quantity, or the edited text
    QTest::addColumn<QString>("after");
    const int add = int(Command::AddQuantity), waste = int(Command::Waste), edit = -1;
    // Rows that run a command leave the field column at 0, and it is not read.
    QTest::newRow("add 5") << add << 0 << "5" << "13|30|4";
    QTest::newRow("waste 1") << waste << 0 << "1" << "7|20|4";
    QTest::newRow("on hand typed 12 (+2)") << edit << int(Field::Onhand) << "12" << "10|20|4";
    QTest::newRow("value typed 30 (+5)") << edit << int(Field::Value) << "30" << "8|25|4";
    QTest::newRow("reorder typed") << edit << int(Field::Reorder) << "6" << "8|20|6";
}

// The window stays open while feedings are stored: a feeding of 2 (10 worth 25.00 -> 8 worth
// 20.00) between choosing the item and storing must stay drawn.
void FeederInventoryTest::storedFromWhatIsStoredNow() {
    QFETCH(int, command);
    QFETCH(int, field);
    QFETCH(QString, text);
    Fixture f;
    f.addRecord("Fuzzy Rat", 10, 25.0);
    f.db().exec("UPDATE fooditems SET Reorder = 4");
    FeederInventory inv(*f.session);
    QVERIFY(inv.open(f.prompter));
    QVERIFY(inv.choose("Fuzzy Rat"));
    if (command >= 0)
        QVERIFY(inv.begin(Command(command), f.prompter));
    else
        QVERIFY(inv.setText(Field(field), text, f.prompter));
    // This feeding draws from the record directly while the window still holds what it read
    // before.
    QVERIFY(feeding::FeedingCost(f.db()).draw("Fuzzy Rat", 2, 5.0));
    if (command >= 0)
        QVERIFY(inv.commit(text, "2", f.prompter));
    else
        inv.store();
    QFETCH(QString, after);
    QCOMPARE(f.stock("Fuzzy Rat").section('|', 0, 2), after);
    QCOMPARE(inv.text(Field::Onhand), after.section('|', 0, 0)); // shows what is stored
}

// The record behind an unstored edit is deleted, so store() throws. No row is inserted in its
// place.
void FeederInventoryTest::editsOfADeletedItem() {
    Fixture f;
    f.addRecord("Fuzzy Rat", 10, 25.0);
    f.addRecord("Rabbit", 2, 30.0);
    FeederInventory inv(*f.session);
    QVERIFY(inv.open(f.prompter));
    QVERIFY(inv.setText(Field::Onhand, "11", f.prompter));
    f.db().exec("DELETE FROM fooditems WHERE Itemname = 'Fuzzy Rat'");
    QVERIFY_THROWS_EXCEPTION(std::exception, inv.store());
    // Nothing is stored in its place and the next choice goes on.
    QVERIFY(!inv.isEditing());
    // Editing has ended, so choosing another item does not retry the failed store, and the count
    // stays at 1.
    QVERIFY(inv.choose("Rabbit"));
    QCOMPARE(f.db().scalar("SELECT count(*) FROM fooditems").toInt(), 1);
}

// Only vendors with FVendor = 1 are listed; 0 and null are left out. The names are sorted without
// regard to case, which puts "apex feeders" first.
void FeederInventoryTest::feederVendors() {
    Fixture f;
    FeederInventory inv(*f.session);
    QCOMPARE(inv.feederVendors(), QStringList());
    for (const auto& [name, feeder] : QList<QPair<QString, QVariant>>{{"Rodent Pro", 1},
                                                                      {"Big Cheese", 1},
                                                                      {"Reptile Planet", 0},
                                                                      {"apex feeders", 1},
                                                                      {"Unknown Kind", QVariant()}})
        f.db().exec("INSERT INTO vendor (Name, FVendor) VALUES (?, ?)", {name, feeder});
    QCOMPARE(inv.feederVendors(), QStringList({"apex feeders", "Big Cheese", "Rodent Pro"}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(FeederInventoryTest)
#include "FeederInventoryTest.moc"
