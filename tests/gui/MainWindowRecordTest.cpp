// The animal record through the main window: New with an auto-assigned or a typed ID, Save with
// its derived marks, Cancel, the code and the clutch history following the animal, and the
// question at shut-down.
#include "FrameFixture.h"

#include "records/NavigationTreeWindow.h"
#include "search/FindWindow.h"
#include "store/ConsistencyCheck.h"

#include <QDate>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

using namespace tovan;
using test::Animal;
using test::FrameFixture;

namespace {
// The current year, read once when the test program loads; auto-assigned IDs put it between the
// prefix and the number, as in "AB-<year>-7".
const QString year = QString::number(QDate::currentDate().year());
// The exact text of the question asked when a save marks an animal as sold; tests compare the
// prompter's record against it word for word.
const QString rackQuestion = "Would you like to remove this animal from the rack location?";
} // namespace

// Each private slot is one Qt Test case, and each slot ending in _data feeds the test of the same
// name one run per row it adds.
class MainWindowRecordTest : public QObject {
    Q_OBJECT

private slots:
    void newWithAutoId();
    void newWithTypedId_data();
    void newWithTypedId();
    void everyWindowPathChecksTheId_data();
    void everyWindowPathChecksTheId();
    void saveDerivesSoldAndAsksRack();
    void codeAndClutchHistoryFollowTheAnimal();
    void shutDownQuestion_data();
    void shutDownQuestion();
    void shutDownKeepsWhatCannotBeStored();
};

// With the prefix AB and the next number 7, answering Yes on Ins builds "AB-<year>-7", gives the
// first code "000000001" and moves the counter to 8. A second new animal would therefore get
// number 8.
void MainWindowRecordTest::newWithAutoId() {
    FrameFixture f;
    // The setup is changed before open so the window reads these values when it starts.
    f.db().exec("UPDATE usersetup SET DefaultIdPrefix = 'AB', NextIDNumber = 7");
    f.open();
    // While browsing, nothing is being edited, so Save starts disabled.
    QVERIFY(!f.widget("savebtn")->isEnabled());
    // The answer is given before Ins because the question is asked while the key is being handled.
    f.prompter.answerYes();
    f.press(QKeySequence("Ins"));
    const QString id = "AB-" + year + "-7";
    QCOMPARE(f.prompter.texts().last(),
             "ID \"AB\" with year \"" + year + "\" with ID number \"7\" has been generated.");
    QCOMPARE(f.field("Id"), id);
    QCOMPARE(f.field("Code"), QString("000000001"));
    // A generated ID may not be changed, so its field stays closed and focus moves on to Name.
    QVERIFY(!f.widget("Id")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), f.widget("Name"));
    QVERIFY(f.widget("savebtn")->isEnabled() && f.widget("cancelbtn")->isEnabled());
    // The counter is advanced in the database as soon as the ID is generated, before any Save.
    QCOMPARE(f.one("SELECT NextIDNumber FROM usersetup").toInt(), 8);

    // The keys go to whichever widget holds focus, which the check above proved is Name.
    QTest::keyClicks(QApplication::focusWidget(), "Nagini");
    f.press(QKeySequence("Ctrl+S"));
    QCOMPARE(f.one("SELECT Name FROM master WHERE Id = ?", {id}).toString(), QString("Nagini"));
    // After a save, both buttons fall back to their browsing state.
    QVERIFY(!f.widget("savebtn")->isEnabled() && !f.widget("cancelbtn")->isEnabled());
}

// Three typed IDs: one that is stored and two that are refused, with the refusal text in the
// message column.
void MainWindowRecordTest::newWithTypedId_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("accepted") << "T-9"
                              << "";
    QTest::newRow("single quote") << "T'9"
                                  << "Single quotes cannot be used in animal ID.";
    QTest::newRow("taken") << "OLD"
                           << "OLD is already assigned to another animal in the system.";
}

void MainWindowRecordTest::newWithTypedId() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    FrameFixture f;
    // The existing animal OLD holds code 1 and the next code is 2. An accepted ID must therefore
    // get "000000002", and a refused one must leave both tables exactly as set up here.
    f.add({"OLD"});
    f.db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'OLD')");
    f.db().exec("UPDATE usersetup SET nextcode = '2'");
    f.open();
    // No to generating an ID makes the window ask for one to be typed.
    f.prompter.answerNo();
    QTest::mouseClick(f.widget<QPushButton>("newabtn"), Qt::LeftButton);
    QCOMPARE(f.prompter.texts().last(),
             QString("You Must Enter a Unique ID for this animal in the ID field."));
    QVERIFY(f.widget("Id")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), f.widget("Id"));
    QVERIFY(!f.widget("navRefresh")->isEnabled()); // no moving away from a record without its ID

    QTest::keyClicks(f.widget("Id"), typed);
    f.widget("Name")->setFocus(); // leaving the ID field checks and stores it
    // Whether the ID was accepted or refused, the field closes again once focus leaves it.
    QVERIFY(!f.widget("Id")->isEnabled());
    if (message.isEmpty()) {
        // An accepted ID writes the master row at once, before any Save.
        QCOMPARE(f.one("SELECT count(*) FROM master WHERE Id = ?", {typed}).toInt(), 1);
        QCOMPARE(f.field("Id"), typed);
        QCOMPARE(f.field("Code"), QString("000000002"));
        QVERIFY(f.widget("savebtn")->isEnabled());
    } else {
        // A refused ID drops the new record, and the window shows OLD again with Save disabled.
        QCOMPARE(f.prompter.texts().last(), message);
        QCOMPARE(f.db().rows("SELECT Id FROM master"), QList<QVariantList>({{"OLD"}}));
        QCOMPARE(f.db().rows("SELECT Code, Id FROM mastercodes"),
                 QList<QVariantList>({{"000000001", "OLD"}}));
        QCOMPARE(f.field("Id"), QString("OLD"));
        QCOMPARE(f.field("Code"), QString("000000001"));
        QVERIFY(!f.widget("savebtn")->isEnabled());
    }
}

// Six ways of leaving the record are crossed with six IDs, giving 36 rows with names such as
// "Ctrl+S / taken".
void MainWindowRecordTest::everyWindowPathChecksTheId_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: stored
    const QStringList paths{"Save button", "Ctrl+S", "Ins", "Find", "Navigation Tree", "close"};
    // name is a C string because it goes into addRow's printf-style format; typed and message
    // become the row's columns.
    const struct {
        const char* name;
        QString typed;
        QString message;
    } ids[] = {
        {"plain", "T-9", ""},
        {"quoted", "Q'1", "Single quotes cannot be used in animal ID."},
        {"taken", "OLD", "OLD is already assigned to another animal in the system."},
        {"other case", "old",
         "old differs only in letter case from OLD, which is already assigned to another animal in the system."},
        {"empty", "", "Please enter an ID for this animal."},
        {"blank padded", " T-9 ", "An animal ID may not begin or end with a blank."},
    };
    // addRow formats like printf, so the path is passed through qPrintable.
    for (const QString& path : paths)
        for (const auto& id : ids)
            QTest::addRow("%s / %s", qPrintable(path), id.name) << path << id.typed << id.message;
}

// The ID is typed and, without leaving the field, the record is stored another way.
void MainWindowRecordTest::everyWindowPathChecksTheId() {
    QFETCH(QString, path);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // The setup matches newWithTypedId. The prefix AB and the number 1 let the Ins path check that
    // the following animal receives "AB-<year>-1".
    FrameFixture f;
    f.add({"OLD"});
    f.db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'OLD')");
    f.db().exec("UPDATE usersetup SET nextcode = '2', DefaultIdPrefix = 'AB', NextIDNumber = 1");
    ui::MainWindow& w = f.open();
    // Find and the Navigation Tree are opened first so that their animalChosen signals can be
    // emitted below. The main window is then activated again before the keys are pressed.
    f.action("Find1")->trigger();
    f.action("NavigationTree1")->trigger();
    w.activateWindow();
    // No: the first new animal gets the typed ID.
    f.prompter.answerNo();
    f.press(QKeySequence("Ins"));
    QTest::keyClicks(f.widget("Id"), typed);
    // The texts shown so far are forgotten, so the texts checked below come only from the path
    // taken.
    f.prompter.clear();
    const bool stored = message.isEmpty();
    if (path == "Save button") {
        QTest::mouseClick(f.widget<QPushButton>("savebtn"), Qt::LeftButton);
    } else if (path == "Ctrl+S") {
        f.press(QKeySequence("Ctrl+S"));
    } else if (path == "Ins") {
        // Only after an accepted ID does Ins go on to a second new animal and ask its question.
        // After a refusal, no answer is queued.
        if (stored)
            f.prompter.answerYes(); // the next animal takes the auto-assigned ID
        f.press(QKeySequence("Ins"));
    } else if (path == "Find") {
        // Choosing OLD asks the window to leave the unsaved record, which must check the typed ID
        // first.
        emit w.findChild<ui::FindWindow*>()->animalChosen("OLD");
    } else if (path == "Navigation Tree") {
        emit w.findChild<ui::NavigationTreeWindow*>()->animalChosen("OLD");
    } else {
        f.prompter.answerYes(); // "Would you like to save changes?"
        w.close();
    }
    // Every queued answer was used, so no path asked fewer questions than were answered.
    QCOMPARE(f.prompter.pending(), 0);

    if (stored) {
        // Whichever path stored it, the animal has its master2 row with FeedingInterval 0, and
        // code 2 in mastercodes.
        QCOMPARE(f.db().rows("SELECT s.FeedingInterval, c.Code FROM master m JOIN master2 s ON s.Id = m.Id "
                             "JOIN mastercodes c ON c.Id = m.Id WHERE m.Id = ?",
                             {typed}),
                 QList<QVariantList>({{0, "000000002"}}));
        if (path == "Ins") // the next animal got a code of its own
            QCOMPARE(f.one("SELECT Code FROM mastercodes WHERE Id = ?", {QString("AB-" + year + "-1")}).toString(),
                     QString("000000003"));
    } else {
        // On failure, every text shown is printed to reveal which message came instead.
        QVERIFY2(f.prompter.texts().contains(message), qPrintable(f.prompter.texts().join(" | ")));
        // A refusal leaves only OLD and its code, whatever the path.
        QCOMPARE(f.db().rows("SELECT Id FROM master"), QList<QVariantList>({{"OLD"}}));
        QCOMPARE(f.db().rows("SELECT Code, Id FROM mastercodes"), QList<QVariantList>({{"000000001", "OLD"}}));
        if (path == "close") // what cannot be stored keeps the window open, unless it was dropped
            QCOMPARE(w.isVisible(), w.record().inserting());
    }
    // On every path, the consistency check of the database must report nothing.
    QCOMPARE(store::checkConsistency(f.db()), QStringList());
}

// Typing a sale price and saving sets Sold, leaves Dead at 0 and asks the rack question once.
// Clearing the price and saving again clears Sold without asking anything.
void MainWindowRecordTest::saveDerivesSoldAndAsksRack() {
    FrameFixture f;
    f.add({"A-1"});
    f.open();
    // Ctrl+E puts the current record into editing.
    f.press(QKeySequence("Ctrl+E"));
    QVERIFY(f.widget("savebtn")->isEnabled());
    auto* soldPrice = f.widget<QLineEdit>("SoldPrice");
    soldPrice->setFocus();
    QTest::keyClicks(soldPrice, "150");
    f.prompter.answerYes(); // removing from the rack is for the rack window, which does not exist yet
    f.press(QKeySequence("Ctrl+S"));
    // Exactly one question was asked during the save.
    QCOMPARE(f.prompter.texts(), QStringList({rackQuestion}));
    QCOMPARE(f.db().rows("SELECT Sold, Dead FROM master"), QList<QVariantList>({{1, 0}}));
    QCOMPARE(f.one("SELECT SoldPrice FROM master2").toDouble(), 150.0);
    QVERIFY(!f.widget("savebtn")->isEnabled());
    QCOMPARE(f.prompter.pending(), 0);

    // Cleared again: no longer sold, and nothing to ask.
    f.prompter.clear();
    // This time the Edit button is used instead of Ctrl+E, and the price is emptied by select-all
    // and Backspace.
    QTest::mouseClick(f.widget<QPushButton>("editbtn"), Qt::LeftButton);
    soldPrice->setFocus();
    soldPrice->selectAll();
    QTest::keyClick(soldPrice, Qt::Key_Backspace);
    QTest::mouseClick(f.widget<QPushButton>("savebtn"), Qt::LeftButton);
    QCOMPARE(f.one("SELECT Sold FROM master").toInt(), 0);
    // The rack question comes only when a save makes the animal sold.
    QVERIFY(f.prompter.shown().isEmpty());

    // Edits dropped by Esc.
    f.press(QKeySequence("Ctrl+E"));
    auto* name = f.widget<QLineEdit>("Name");
    name->setFocus();
    QTest::keyClicks(name, "Dropped");
    // Esc drops the typed name from the field without writing it, and Cancel is disabled again.
    f.press(QKeySequence("Esc"));
    QCOMPARE(name->text(), QString());
    QCOMPARE(f.one("SELECT Name FROM master").toString(), QString());
    QVERIFY(!f.widget("cancelbtn")->isEnabled());
}

// F-1 lists her two clutches by date and M-1 the two he sired, while X-1 lists none. Only F-1 has
// a code, so the Code field is empty for M-1.
void MainWindowRecordTest::codeAndClutchHistoryFollowTheAnimal() {
    FrameFixture f;
    f.add({"F-1", "F"});
    f.add({"M-1", "M"});
    f.add({"X-1", "X"}); // a sex that selects no clutches
    f.db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000005', 'F-1')");
    // BP-1 and BP-2 are F-1's, and BP-2 and BP-3 are M-1's. The other parents, M-2 and F-9, are
    // not animals in master.
    f.db().exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID, Date, TrackingGenerated) VALUES "
                "('F-1', 'M-1', 'BP-2', '2024-05-03', 1), ('F-1', 'M-2', 'BP-1', '2023-04-01', 0), "
                "('F-9', 'M-1', 'BP-3', '2022-01-01', 0)");
    f.open();
    auto* grid = f.widget<QTableView>("historyGrid");
    // Reads one column of the grid's model as display text, top row first.
    const auto column = [&](int c) {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, c).data().toString();
        return out;
    };
    // Titles a keeper reads, not the field names.
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("Clutch ID"));
    // The grid has at least 27 columns, and the last one is titled Barcode.
    QCOMPARE(grid->model()->headerData(26, Qt::Horizontal).toString(), QString("Barcode"));
    QCOMPARE(f.field("Code"), QString("000000005"));
    QCOMPARE(column(0), QStringList({"BP-1", "BP-2"})); // hers, by date
    // Dates are shown month/day/year, so 2023-04-01 becomes "04/01/2023".
    QCOMPARE(column(3), QStringList({"04/01/2023", "05/03/2024"}));
    // TrackingGenerated 0 and 1 are shown as No and Yes.
    QCOMPARE(column(5), QStringList({"No", "Yes"}));
    // Screenshots are taken only when the TOVAN_SHOTS environment variable names a folder.
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS")) {
        f.widget<QTabWidget>("PageControl1")->setCurrentWidget(f.widget("ClutchData"));
        f.window->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/mainwindow-ClutchData-history.png");
    }

    // F11 moves on to M-1.
    f.press(QKeySequence("F11"));
    QCOMPARE(f.field("Id"), QString("M-1"));
    QCOMPARE(f.field("Code"), QString());
    // BP-3 from 2022 comes before BP-2 from 2024, the same order by date.
    QCOMPARE(column(0), QStringList({"BP-3", "BP-2"})); // the clutches he sired
    f.press(QKeySequence("F11"));
    QCOMPARE(f.field("Id"), QString("X-1"));
    QCOMPARE(column(0), QStringList()); // none of hers, and not the last animal's either
}

// The shut-down question, answered once with Yes and once with No.
void MainWindowRecordTest::shutDownQuestion_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes stores") << true;
    QTest::newRow("no drops") << false;
}

// The name is changed and a sale price typed before Ctrl+F4. Yes writes both as they stand, while
// No keeps "Before" and a null price. Sold stays 0 either way.
void MainWindowRecordTest::shutDownQuestion() {
    QFETCH(bool, yes);
    FrameFixture f;
    f.add({"A-1", "F", false, false, false, "Before"});
    ui::MainWindow& w = f.open();
    // Hide Sold is switched on so that the filter.ini written at close can be checked.
    f.action("HideSoldAnimals1")->trigger();
    auto* name = f.widget<QLineEdit>("Name");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "After");
    auto* soldPrice = f.widget<QLineEdit>("SoldPrice");
    soldPrice->setFocus();
    QTest::keyClicks(soldPrice, "99");
    f.prompter.answer(yes);
    f.press(QKeySequence("Ctrl+F4"));
    QVERIFY(!w.isVisible());
    // Stored as it stands: no Sold mark derived, no rack question.
    QCOMPARE(f.prompter.texts(), QStringList({"Would you like to save changes?"}));
    QCOMPARE(f.one("SELECT Name FROM master").toString(), yes ? QString("After") : QString("Before"));
    QCOMPARE(f.one("SELECT Sold FROM master").toInt(), 0);
    QCOMPARE(f.one("SELECT SoldPrice FROM master2").isNull(), !yes);
    // filter.ini holds one true/false line per View item, in the order Hide Sold, Hide Deceased,
    // Hide All Inactives, Show All.
    QCOMPARE(app::TextFile::readLines(f.folders.base() + "filter.ini").value(),
             QStringList({"true", "false", "false", "false"}));
}

// A new record whose ID was left empty cannot be stored, so the first close is refused.
void MainWindowRecordTest::shutDownKeepsWhatCannotBeStored() {
    FrameFixture f;
    ui::MainWindow& w = f.open();
    f.prompter.answerNo(); // type the ID
    f.press(QKeySequence("Ins"));
    auto* name = f.widget<QLineEdit>("Name");
    name->setFocus(); // the ID left empty
    f.prompter.clear();
    QTest::keyClicks(name, "Nameless");

    // Storing a record without its ID fails: the window stays, with what was typed.
    f.prompter.answerYes();
    // close() returns false because the save failed and the window stayed open.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(f.prompter.texts(),
             QStringList({"Would you like to save changes?", "Please enter an ID for this animal."}));
    QCOMPARE(name->text(), QString("Nameless"));

    // Answering No drops the record, the close goes through, and neither table gains a row.
    f.prompter.answerNo();
    QVERIFY(w.close());
    QCOMPARE(f.one("SELECT count(*) FROM master").toInt(), 0);
    QCOMPARE(f.one("SELECT count(*) FROM mastercodes").toInt(), 0);
}

#include "TestMain.h"
// The .moc include that follows is what moc generates for the Q_OBJECT class declared in this
// .cpp.
TOVAN_TEST_MAIN(MainWindowRecordTest)
#include "MainWindowRecordTest.moc"
