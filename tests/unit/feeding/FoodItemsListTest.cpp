// The food list file and the food item records the Food Items window makes and deletes.
#include "feeding/FoodItemsList.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "feeding/FoodList.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tovan;
using feeding::FoodItemsList;

namespace {

// Unlike the inventory fixture, it does not write fooditems.ini, so the file holds what the
// session's start left in the new data folder.
struct Fixture {
    explicit Fixture(const QString& tracking = "true") {
        app::TextFile::writeLines(folders.workstation() + "hh.ini", {" ", folders.base(), " ", tracking});
        session = app::Session::start(folders.options(), prompter);
    }
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    store::Database& db() { return session->db(); }

    QString listPath() const { return folders.data() + "fooditems.ini"; }
    // A file that cannot be opened reads as "<missing>", so a removed file does not compare equal
    // to an empty one.
    QByteArray fileBytes() const {
        QFile f(listPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void writeList(const QStringList& names) { app::TextFile::writeLines(listPath(), names); }
    QStringList fileLines() const { return app::TextFile::readLines(listPath()).value_or(QStringList{"<missing>"}); }
    // usersetup.nextmorphcode is the counter new food item codes are taken from.
    QString counter() { return db().scalar("SELECT nextmorphcode FROM usersetup").toString(); }
    void setCounter(const QVariant& v) { db().exec("UPDATE usersetup SET nextmorphcode = ?", {v}); }
    // "name|code|Onhand|Value|Reorder|Vendor|User1|User2|User3" per record, in table order.
    QStringList records() {
        QStringList out;
        for (const QVariantList& r : db().rows("SELECT Itemname, code, Onhand, Value, Reorder, Vendor, User1, "
                                               "User2, User3 FROM fooditems ORDER BY rowid")) {
            QStringList f;
            for (const QVariant& v : r)
                f << (v.isNull() ? "null" : v.toString());
            out << f.join('|');
        }
        return out;
    }
    // Gives the record non-zero stock (3 worth 9.5) and a code, default "00500", so tests can tell
    // it from one that add() makes.
    void addRecord(const QString& name, const QString& code = "00500") {
        db().exec("INSERT INTO fooditems (Itemname, Onhand, Value, code) VALUES (?, 3, 9.5, ?)", {name, code});
    }
};

} // namespace

class FoodItemsListTest : public QObject {
    Q_OBJECT

private slots:
    void listFile();
    void add_data();
    void add();
    void refusedNames_data();
    void refusedNames();
    void addIsOneCommand();
    void remove_data();
    void remove();
    void move();
};

// Removing the file leaves names() on the built-in list, while an empty file further down gives an
// empty list.
void FoodItemsListTest::listFile() {
    Fixture f;
    // A new data folder starts with the built-in list; without the file the built-in list stands in.
    QCOMPARE(f.fileLines(), feeding::builtInFoodList());
    QVERIFY(QFile::remove(f.listPath()));
    FoodItemsList missing(*f.session);
    QCOMPARE(missing.names(), feeding::builtInFoodList());

    // An empty text adds nothing but writes the list, in CR LF lines.
    f.writeList({"Crickets", "Pinky Mouse"});
    FoodItemsList list(*f.session);
    QCOMPARE(list.names(), QStringList({"Crickets", "Pinky Mouse"}));
    // Whitespace alone is refused without any message. The name that follows is stored trimmed,
    // and the file ends with CR LF after its last line too.
    QVERIFY(!list.add("   ", f.prompter));
    QCOMPARE(list.names(), QStringList({"Crickets", "Pinky Mouse"}));
    QVERIFY(list.add("  Dubia Roach ", f.prompter)); // blanks at the ends would never match a feeding
    QCOMPARE(f.fileBytes(), QByteArray("Crickets\r\nPinky Mouse\r\nDubia Roach\r\n"));
    QVERIFY(f.prompter.shown().isEmpty());

    // An empty file is an empty list, not the built-in one.
    f.writeList({});
    QCOMPARE(FoodItemsList(*f.session).names(), QStringList());
}

// Rows that make a record expect Onhand, Value, Reorder, User2 and User3 set to 0, and Vendor and
// User1 null. The code is the counter padded to five digits: "12" gives "00012" and moves the
// counter to 13, and a null counter counts as 1. A name that already has a record gets no second
// record and uses no code.
void FoodItemsListTest::add_data() {
    QTest::addColumn<QString>("tracking");
    QTest::addColumn<QVariant>("counter");
    QTest::addColumn<bool>("hasRecordAlready");
    QTest::addColumn<QString>("counterAfter");
    QTest::addColumn<QStringList>("records");

    const QString made = "Crickets|%1|0|0|0|null|null|0|0";
    QTest::newRow("on: code from the series") << "true" << QVariant("12") << false << "13"
                                              << QStringList{made.arg("00012")};
    QTest::newRow("on: empty series counts as 1")
        << "true" << QVariant() << false << "2" << QStringList{made.arg("00001")};
    QTest::newRow("on: a name with a record keeps its one record")
        << "true" << QVariant("12") << true << "12" << QStringList{"Crickets|00500|3|9.5|null|null|null|null|null"};
    QTest::newRow("off: no record, no code") << "false" << QVariant("12") << false << "12" << QStringList{};
    // A blank tracking line counts as off: the name is listed but no record or code is made.
    QTest::newRow("not set reads as off") << " " << QVariant("12") << false << "12" << QStringList{};
}

void FoodItemsListTest::add() {
    QFETCH(QString, tracking);
    QFETCH(QVariant, counter);
    QFETCH(bool, hasRecordAlready);
    Fixture f(tracking);
    f.setCounter(counter);
    if (hasRecordAlready)
        f.addRecord("Crickets");
    f.writeList({"Pinky Mouse", "Crickets"});

    FoodItemsList list(*f.session);
    // The duplicate is appended, and the file is rewritten to match names() exactly.
    QVERIFY(list.add("Crickets", f.prompter)); // neither window refuses a name listed already
    QCOMPARE(list.names(), QStringList({"Pinky Mouse", "Crickets", "Crickets"}));
    QCOMPARE(f.fileLines(), list.names());
    QTEST(f.counter(), "counterAfter");
    QTEST(f.records(), "records");
    QVERIFY(f.prompter.shown().isEmpty());
}

void FoodItemsListTest::refusedNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("26 characters") << QString(26, 'x') << FoodItemsList::tooLongMessage();
    QTest::newRow("two lines") << "Pinky\nMouse" << FoodItemsList::lineBreakMessage();
}

// A refused name leaves the file bytes, the list, the counter and the records as they were.
void FoodItemsListTest::refusedNames() {
    QFETCH(QString, name);
    Fixture f;
    f.setCounter("7");
    const QByteArray before = f.fileBytes();
    FoodItemsList list(*f.session);
    QVERIFY(!list.add(name, f.prompter));
    QTEST(f.prompter.texts().value(0), "message");
    QCOMPARE(f.fileBytes(), before);
    QCOMPARE(list.names(), feeding::builtInFoodList());
    QCOMPARE(f.counter(), QString("7"));
    QCOMPARE(f.records(), QStringList());

    // 25 characters fit Activity.FoodType and are taken.
    QVERIFY(list.add(QString(25, 'y'), f.prompter));
    QCOMPARE(f.records().size(), 1);
}

// Both halves check that add() changes nothing when any part fails. A directory standing at the
// list's path makes the write fail after the record and code were made, and these are rolled back.
// An empty usersetup gives no code, so the store throws before the file is written.
void FoodItemsListTest::addIsOneCommand() {
    Fixture f;
    f.setCounter("40");
    FoodItemsList list(*f.session);

    // The list file cannot be written: record and code are rolled back with it.
    QVERIFY(QFile::remove(f.listPath()));
    QVERIFY(QDir().mkdir(f.listPath()));
    QVERIFY_THROWS_EXCEPTION(std::exception, list.add("Crickets", f.prompter));
    QCOMPARE(f.records(), QStringList());
    QCOMPARE(f.counter(), QString("40"));
    QVERIFY(!list.names().contains("Crickets"));
    // The directory is removed so the second half can write the list file again.
    QVERIFY(QDir().rmdir(f.listPath()));

    // The store refuses (no setup row to give a code from): the file is not written.
    f.writeList({"Pinky Mouse"});
    FoodItemsList again(*f.session);
    f.db().exec("DELETE FROM usersetup");
    QVERIFY_THROWS_EXCEPTION(std::exception, again.add("Crickets", f.prompter));
    QCOMPARE(f.fileLines(), QStringList({"Pinky Mouse"}));
    QCOMPARE(again.names(), QStringList({"Pinky Mouse"}));
    QCOMPARE(f.records(), QStringList());
}

// A name's record is deleted only with tracking on, with a Yes answer, and when no other line
// still lists the name. Removing the second "Crickets" (row 2) keeps its record, and removing
// "Goat" finds no record to delete.
void FoodItemsListTest::remove_data() {
    QTest::addColumn<QString>("tracking");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("listAfter");
    QTest::addColumn<QStringList>("recordsAfter"); // of "Crickets" and "Rabbit", both present before

    const QStringList both{"Crickets", "Rabbit"};
    QTest::newRow("on: record of the name deleted")
        << "true" << QStringList{"Crickets", "Rabbit"} << 0 << true << QStringList{"Rabbit"}
        << QStringList{"Rabbit"};
    QTest::newRow("on: name without a record deletes none")
        << "true" << QStringList{"Crickets", "Goat", "Rabbit"} << 1 << true << QStringList{"Crickets", "Rabbit"}
        << both;
    QTest::newRow("on: answered No") << "true" << QStringList{"Crickets", "Rabbit"} << 1 << false
                                     << QStringList{"Crickets", "Rabbit"} << both;
    QTest::newRow("on: a name listed twice keeps its record")
        << "true" << QStringList{"Crickets", "Rabbit", "Crickets"} << 2 << true
        << QStringList{"Crickets", "Rabbit"} << both;
    QTest::newRow("off: the records stay") << "false" << QStringList{"Crickets", "Rabbit"} << 1 << true
                                           << QStringList{"Crickets"} << both;
}

void FoodItemsListTest::remove() {
    QFETCH(QString, tracking);
    QFETCH(QStringList, list);
    QFETCH(int, row);
    QFETCH(bool, yes);
    Fixture f(tracking);
    f.addRecord("Crickets");
    f.addRecord("Rabbit", "00501");
    f.writeList(list);

    FoodItemsList items(*f.session);
    f.prompter.answer(yes);
    // The question is asked once whatever the answer, and remove() returns the answer. The list in
    // memory and the file must then agree.
    QCOMPARE(items.remove(row, f.prompter), yes);
    QCOMPARE(f.prompter.texts(), QStringList{FoodItemsList::deleteQuestion()});
    QTEST(items.names(), "listAfter");
    QTEST(f.fileLines(), "listAfter");
    QStringList names;
    for (const QString& r : f.records())
        names << r.section('|', 0, 0);
    QTEST(names, "recordsAfter");

    // Without a selected line nothing is asked.
    f.prompter.clear();
    // -1 and size() are both outside the list, so each returns false without asking anything.
    QVERIFY(!items.remove(-1, f.prompter));
    QVERIFY(!items.remove(int(items.names().size()), f.prompter));
    QVERIFY(f.prompter.shown().isEmpty());
}

// moveUp and moveDown return the line's new index, or the same index when it is -1 or already at
// that end. Traced from A,B,C: moveDown(0) gives B,A,C, then moveDown(1) gives B,C,A, then
// moveUp(1) gives C,B,A.
void FoodItemsListTest::move() {
    Fixture f;
    f.writeList({"A", "B", "C"});
    FoodItemsList list(*f.session);
    QCOMPARE(list.moveUp(0), 0);
    QCOMPARE(list.moveDown(2), 2);
    QCOMPARE(list.moveUp(-1), -1);
    QCOMPARE(list.moveDown(-1), -1);
    QCOMPARE(list.names(), QStringList({"A", "B", "C"}));
    QCOMPARE(list.moveDown(0), 1);
    QCOMPARE(list.moveDown(1), 2);
    QCOMPARE(list.names(), QStringList({"B", "C", "A"}));
    QCOMPARE(list.moveUp(1), 0);
    QCOMPARE(list.names(), QStringList({"C", "B", "A"}));
    // Moving is written when the window closes.
    QCOMPARE(f.fileLines(), QStringList({"A", "B", "C"}));
    list.save();
    QCOMPARE(f.fileLines(), QStringList({"C", "B", "A"}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(FoodItemsListTest)
#include "FoodItemsListTest.moc"
