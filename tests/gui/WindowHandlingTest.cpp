// How the main window handles its keys and the windows it opens: menu keys from inside a text
// box, PageUp/PageDown, the lists Record Activity reads again, where windows open and whose
// children they are, the modal species look-up, the main window's kept place, the start order.
#include "FrameFixture.h"
#include "SecondaryWindows.h"
#include "activity/RecordActivityDialog.h"
#include "app/TextFile.h"
#include "app/WindowLayout.h"
#include "feeding/FeederInventoryWindow.h"
#include "feeding/FoodItemsWindow.h"
#include "records/AnimalDeletion.h"
#include "records/SpeciesReferenceWindow.h"
#include "search/FindWindow.h"

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QWindow>

using namespace tovan;
using test::Animal;
using test::FrameFixture;

namespace {

// Lists a combo box's item texts in index order, so the tests can check what a list offers.
QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The visible windows besides the main window and menus.
QList<QWidget*> openWindows(const QWidget* main) {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && !qobject_cast<QMenu*>(w))
            out << w;
    // A second pass adds the windows found among the main window's children, and the contains
    // check keeps each window only once.
    for (QWidget* w : main->findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible() && !qobject_cast<QMenu*>(w) && !out.contains(w))
            out << w;
    return out;
}

// The first Record Activity dialog below the main window, or null if none exists yet.
ui::RecordActivityDialog* recordActivity(FrameFixture& f) { return f.window->findChild<ui::RecordActivityDialog*>(); }

} // namespace

// Each slot builds its own FrameFixture, opens the main window and drives it by keys, actions and
// clicks, checking which windows open, where, and what they change.
class WindowHandlingTest : public QObject {
    Q_OBJECT

private slots:
    void menuKeysWinOverTextBoxes_data();
    void menuKeysWinOverTextBoxes();
    void pageKeysMoveBetweenAnimals();
    void newActivityButton();
    void recordActivityListsFollowTheirWindows();
    void secondaryWindowsOverTheirOpener_data();
    void secondaryWindowsOverTheirOpener();
    void foodItemsFromTheInventory();
    void speciesLookUpIsModal();
    void mainWindowPlaceKept();
    void windowsMadeAtStartInOrder();
};

// There are twelve rows: four keys pressed in each of three boxes, a line edit (Name), the plain
// text Notes and DOB.
void WindowHandlingTest::menuKeysWinOverTextBoxes_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeySequence>("key");
    // The window's object name, "delete" for the deletion question, "select" for the text box's own
    // select all.
    QTest::addColumn<QString>("opens");
    for (const char* focus : {"Name", "Notes", "DOB"}) {
        QTest::addRow("Ctrl+Ins in %s", focus) << QString(focus) << QKeySequence("Ctrl+Ins") << "TEnteractivity";
        QTest::addRow("Ctrl+A in %s", focus) << QString(focus) << QKeySequence("Ctrl+A") << "select";
        QTest::addRow("Ctrl+Shift+A in %s", focus) << QString(focus) << QKeySequence("Ctrl+Shift+A") << "Tbulk";
        QTest::addRow("Ctrl+Del in %s", focus) << QString(focus) << QKeySequence("Ctrl+Del") << "delete";
    }
}

// Focuses the named box, presses the key, then checks that the main window's command ran instead
// of the box's own handling of that key.
void WindowHandlingTest::menuKeysWinOverTextBoxes() {
    QFETCH(QString, focus);
    QFETCH(QKeySequence, key);
    QFETCH(QString, opens);
    FrameFixture f;
    f.add({"A-1", "F", false, false, false, "Nagini"});
    f.open();
    QWidget* box = f.widget(focus);
    box->setFocus();
    QCOMPARE(QApplication::focusWidget(), box);
    const auto textOf = [box] {
        return box->property(qobject_cast<QPlainTextEdit*>(box) ? "plainText" : "text").toString();
    };
    // A select row needs text to select, so an empty box gets "12 34" first, leaving the selection
    // empty until the key is pressed.
    if (opens == "select" && textOf().isEmpty())
        QTest::keyClicks(box, "12 34"); // the cursor after it, nothing selected
    // The scripted No refuses the deletion question, so master still holds its one animal
    // afterwards.
    if (opens == "delete")
        f.prompter.answerNo();
    f.press(key);
    if (opens == "delete") {
        // The warning is built for A-1 with three zero counts, since the animal has no other
        // records.
        QCOMPARE(f.prompter.texts(), QStringList({records::AnimalDeletion::warningQuestion("A-1", 0, 0, 0)}));
        QCOMPARE(f.one("SELECT COUNT(*) FROM master").toInt(), 1);
    } else if (opens == "select") {
        QCOMPARE(QApplication::focusWidget(), box);
        // Ctrl+A must not open the Tbulk window that Ctrl+Shift+A opens; a Tbulk window that
        // exists but is hidden passes.
        QVERIFY(!f.window->findChild<QWidget*>("Tbulk") || !f.window->findChild<QWidget*>("Tbulk")->isVisible());
        if (auto* line = qobject_cast<QLineEdit*>(box))
            QCOMPARE(line->selectedText(), textOf());
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            QCOMPARE(plain->textCursor().selectedText(), textOf());
        else
            QVERIFY2(false, box->metaObject()->className());
    } else {
        // For the window rows, the named window must be a visible child of the main window; it is
        // closed again once checked.
        QWidget* w = f.window->findChild<QWidget*>(opens);
        QVERIFY2(w && w->isVisible(), qPrintable(opens));
        w->close();
    }
    // The text box kept what it held: the key was not taken as its own (select all, copy, delete word).
    QCOMPARE(f.field("Name"), QString("Nagini"));
}

// Three animals give a first, a middle and a last record for the page keys to move between.
void WindowHandlingTest::pageKeysMoveBetweenAnimals() {
    FrameFixture f;
    for (const char* id : {"A-1", "A-2", "A-3"})
        f.add({QLatin1String(id)});
    f.open();
    f.widget("Name")->setFocus();
    f.press(QKeySequence(Qt::Key_PageDown));
    QCOMPARE(f.field("Id"), QString("A-2"));
    f.press(QKeySequence(Qt::Key_PageDown));
    // Two PageDowns from A-2 would pass the end, but the record stays on A-3.
    f.press(QKeySequence(Qt::Key_PageDown)); // at the last one it stays
    QCOMPARE(f.field("Id"), QString("A-3"));
    f.press(QKeySequence(Qt::Key_PageUp));
    QCOMPARE(f.field("Id"), QString("A-2"));

    // In a grid or the notes the keys scroll and the animal stays.
    f.widget<QTabWidget>("PageControl1")->setCurrentIndex(1);
    f.widget("DBGrid1")->setFocus();
    f.press(QKeySequence(Qt::Key_PageUp));
    f.widget<QTabWidget>("PageControl1")->setCurrentIndex(0);
    f.widget("Notes")->setFocus();
    f.press(QKeySequence(Qt::Key_PageDown));
    QCOMPARE(f.field("Id"), QString("A-2"));
}

void WindowHandlingTest::newActivityButton() {
    FrameFixture f;
    f.add({"A-1"});
    f.open();
    auto* button = f.widget<QPushButton>("newActBtn");
    // The button lies inside the Activity widget, and its tooltip names the Ctrl+Ins shortcut.
    QVERIFY(f.widget("Activity")->isAncestorOf(button));
    QCOMPARE(button->toolTip(), QString("Record New Activity [Ctrl+Ins]"));
    // The click happens with page 1 shown, and the dialog still opens on the current animal's Id.
    f.widget<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(recordActivity(f)->isVisible());
    QCOMPARE(recordActivity(f)->findChild<QLineEdit*>("Id")->text(), QString("A-1"));
}

void WindowHandlingTest::recordActivityListsFollowTheirWindows() {
    FrameFixture f;
    f.add({"A-1"});
    f.open();
    auto* kinds = recordActivity(f)->findChild<QComboBox*>("Activity");
    auto* foods = recordActivity(f)->findChild<QComboBox*>("FoodType");
    // Baseline: Soak is not yet among the activity kinds.
    QVERIFY(!items(kinds).contains("Soak"));

    f.action("ActivityList1")->trigger();
    QPointer<QWidget> kindsWindow = f.window->findChild<QWidget*>("ActivityItems");
    QVERIFY(kindsWindow);
    kindsWindow->findChild<QLineEdit*>("kindText")->setText("Soak");
    QTest::mouseClick(kindsWindow->findChild<QPushButton*>("addBtn"), Qt::LeftButton);
    // Adding Soak alone is not enough; the kinds list is written and Record Activity's box read
    // again only when the window closes.
    QVERIFY(!items(kinds).contains("Soak")); // read again when the list is written, at closing
    kindsWindow->close();
    QVERIFY(items(kinds).contains("Soak"));

    f.action("FoodItemList1")->trigger();
    QPointer<ui::FoodItemsWindow> foodWindow = ui::FoodItemsWindow::current();
    QVERIFY(foodWindow);
    foodWindow->findChild<QLineEdit*>("nameBox")->setText("Dubia Roach");
    QTest::mouseClick(foodWindow->findChild<QPushButton*>("addButton"), Qt::LeftButton);
    foodWindow->close();
    // Food items behave the same way: Dubia Roach reaches the FoodType box once the Food Items
    // window has closed.
    QVERIFY(items(foods).contains("Dubia Roach"));

    // The new kind and food are offered at once.
    f.press(QKeySequence("Ctrl+Ins"));
    QVERIFY(recordActivity(f)->isVisible());
    QVERIFY(items(kinds).contains("Soak"));
}

// The rows are shared with the window fit test: each gives a command to trigger and the object
// name of the window it should open.
void WindowHandlingTest::secondaryWindowsOverTheirOpener_data() { test::secondaryWindowRows(); }

void WindowHandlingTest::secondaryWindowsOverTheirOpener() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    FrameFixture f;
    f.add({"A-1"});
    ui::MainWindow& main = f.open();
    // Covering the (small) test screen, so a window smaller than it is never pushed back onto it.
    const QRect screen = main.screen()->availableGeometry();
    // The main window is put at its minimum size at the top-left of the available screen area.
    main.resize(main.minimumSize());
    main.move(screen.topLeft());
    // QTRY because the window system applies the resize later.
    QTRY_COMPARE(main.size(), main.minimumSize());

    if (command == "EditAnimalId1")
        f.prompter.answerYes(); // the ID change question
    f.action(command)->trigger();
    const QList<QWidget*> open = openWindows(&main);
    // Exactly one new window may open, and it must be a child of the main window and transient for
    // it.
    QCOMPARE(open.size(), 1);
    QWidget* w = open.first();
    QCOMPARE(w->objectName(), window);
    QCOMPARE(w->parentWidget(), &main);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowHandle()->transientParent(), main.windowHandle());
    // A window that fits inside the main window must be centred on it within 4 pixels of Manhattan
    // distance, e.g. an offset of (3,1) passes and (3,2) fails; a larger one need only have its
    // top-left on the screen.
    if (w->frameGeometry().width() <= main.width() && w->frameGeometry().height() <= main.height()) {
        const QPoint off = w->frameGeometry().center() - main.frameGeometry().center();
        QVERIFY2(off.manhattanLength() <= 4, qPrintable(QString("%1,%2").arg(off.x()).arg(off.y())));
    } else {
        const QRect frame = w->frameGeometry();
        QVERIFY2(screen.contains(frame.topLeft()), qPrintable(QString("%1,%2 %3x%4 on %5x%6")
                                                                  .arg(frame.x()).arg(frame.y())
                                                                  .arg(frame.width()).arg(frame.height())
                                                                  .arg(screen.width()).arg(screen.height())));
    }
    w->close();
}

// A Food Items window opened from the inventory is parented to the inventory and centred on it,
// not on the main window.
void WindowHandlingTest::foodItemsFromTheInventory() {
    FrameFixture f;
    f.add({"A-1"});
    ui::MainWindow& main = f.open();
    f.action("FeederInventory1")->trigger();
    auto* inventory = main.findChild<ui::FeederInventoryWindow*>();
    QVERIFY(inventory);
    inventory->findChild<QAction*>("newItemAction")->trigger();
    QPointer<ui::FoodItemsWindow> food = ui::FoodItemsWindow::current();
    QVERIFY(food);
    QCOMPARE(food->parentWidget(), inventory);
    QVERIFY((food->frameGeometry().center() - inventory->frameGeometry().center()).manhattanLength() <= 4);
    food->findChild<QLineEdit*>("nameBox")->setText("Crickets");
    QTest::mouseClick(food->findChild<QPushButton*>("addButton"), Qt::LeftButton);
    // Closing the inventory closes the Food Items window first, which writes the list and refills
    // Record Activity's food box.
    f.prompter.clear();
    // Closing the inventory also closes the Food Items window, which clears the QPointer and
    // writes Crickets into fooditems.ini in the data folder.
    inventory->close();
    QTRY_VERIFY(!food);
    QVERIFY(app::TextFile::readLines(f.folders.data() + "fooditems.ini").value().contains("Crickets"));
    QVERIFY(items(recordActivity(f)->findChild<QComboBox*>("FoodType")).contains("Crickets"));
}

void WindowHandlingTest::speciesLookUpIsModal() {
    FrameFixture f;
    f.add({"A-1"});
    f.db().exec("INSERT INTO species (CommonName, Species) VALUES ('Ball Python', 'Python regius')");
    ui::MainWindow& main = f.open();
    auto* lookSpecies = f.widget<QPushButton>("lookupSpecies");
    auto* lookMorph = f.widget<QPushButton>("lookupMorph");
    // Browsing: the look-ups wait for an edit.
    QVERIFY(!lookSpecies->isEnabled());
    QVERIFY(!lookMorph->isEnabled());
    // Ctrl+E starts an edit, which enables both look-up buttons.
    f.press(QKeySequence("Ctrl+E"));
    QVERIFY(lookSpecies->isEnabled());
    QVERIFY(lookMorph->isEnabled());

    QTest::mouseClick(lookSpecies, Qt::LeftButton);
    QPointer<ui::SpeciesReferenceWindow> lookUp = main.findChild<ui::SpeciesReferenceWindow*>();
    QVERIFY(lookUp);
    QVERIFY(QTest::qWaitForWindowExposed(lookUp));
    // Either form of modality is accepted, but the look-up must be the active modal widget and
    // transient for the main window.
    QVERIFY(lookUp->isModal() || lookUp->windowModality() != Qt::NonModal);
    QCOMPARE(QApplication::activeModalWidget(), lookUp.data());
    QCOMPARE(lookUp->windowHandle()->transientParent(), main.windowHandle());
    // While the look-up is open, the main window is disabled and the look-up stays enabled.
    QVERIFY(!main.isEnabled());
    QVERIFY(lookUp->isEnabled());
    // A second click cannot reach the greyed window; a second look-up never opens.
    QTest::mouseClick(lookSpecies, Qt::LeftButton);
    // The second click reaches nothing, so the main window still has only one look-up child.
    QCOMPARE(main.findChildren<ui::SpeciesReferenceWindow*>().size(), 1);

    // choose(0) picks the only species row; the window closes and deletes itself, and Species and
    // CommonName are filled into the record, which stays in editing.
    lookUp->choose(0);
    QTRY_VERIFY(!lookUp);
    QVERIFY(main.isEnabled());
    QVERIFY(main.record().editing());
    QCOMPARE(f.field("Species"), QString("Python regius"));
    QCOMPARE(f.field("CommonName"), QString("Ball Python"));

    // Escape closes it the same way: the window is usable again.
    QTest::mouseClick(lookSpecies, Qt::LeftButton);
    lookUp = main.findChild<ui::SpeciesReferenceWindow*>();
    QVERIFY(lookUp);
    // Escape closes the look-up the same way, leaving the main window enabled again.
    QTest::keyClick(lookUp, Qt::Key_Escape);
    QTRY_VERIFY(!lookUp);
    QVERIFY(main.isEnabled());
}

// Closing the main window writes its geometry under Form1/geometry in the workstation layout file,
// and a main window built on a new session comes back with the same geometry.
void WindowHandlingTest::mainWindowPlaceKept() {
    FrameFixture f;
    f.add({"A-1"});
    ui::MainWindow& main = f.open();
    main.resize(1000, 700);
    main.move(30, 20);
    QTRY_COMPARE(main.size(), QSize(1000, 700));
    const QRect before = main.geometry();
    QVERIFY(main.close());
    QVERIFY(QSettings(f.folders.workstation() + ui::WindowLayout::fileName(), QSettings::IniFormat)
                .contains("Form1/geometry"));

    // The old window is dropped before the new session starts, so only the second window reads the
    // saved place.
    f.window.reset();
    f.session = app::Session::start(f.folders.options(), f.prompter);
    ui::MainWindow again(*f.session, f.prompter);
    QCOMPARE(again.geometry(), before);
}

void WindowHandlingTest::windowsMadeAtStartInOrder() {
    FrameFixture f;
    // fs.ini is removed so the check at the end sees a file written during this start; the second
    // test also passes when the file was never there.
    QVERIFY(QFile::remove(f.folders.workstation() + "fs.ini") || !QFile::exists(f.folders.workstation() + "fs.ini"));
    // An empty debug.ini is written before the session restarts; the checks below read the
    // start-up texts from the prompter.
    app::TextFile::writeBytes(f.folders.workstation() + "debug.ini", {});
    // The feeder question of a first start.
    app::TextFile::writeLines(f.folders.workstation() + "hh.ini", {"usadate", f.folders.base(), " ", " "});
    f.session.reset();
    f.session = app::Session::start(f.folders.options(), f.prompter);
    f.prompter.clear();
    // A scripted No answers the feeder question.
    f.prompter.answerNo();
    ui::MainWindow w(*f.session, f.prompter);
    const QStringList texts = f.prompter.texts();
    // indexOf gives -1 for a missing text, so each comparison fails when the text on its right is
    // missing.
    const auto at = [&](const QString& text) { return texts.indexOf(text); };
    QVERIFY(at("setup params complete") >= 0);
    QVERIFY(at("Feeder Inventory Tracking is now available in Tovan.  Would you like to initialize it now?") <
            at("setup params complete"));
    QVERIFY(at("setup params complete") < at("enter activity screen complete"));
    QVERIFY(at("enter activity screen complete") < at("find screen complete"));
    // The Find window exists before it is first asked for, and wrote its choices.
    QVERIFY(w.findChild<ui::FindWindow*>());
    // The Find window writes "0" and "0" to fs.ini; if the file cannot be read, value_or gives an
    // empty list and the comparison fails.
    QCOMPARE(app::TextFile::readLines(f.folders.workstation() + "fs.ini").value_or(QStringList()),
             QStringList({"0", "0"}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(WindowHandlingTest)
#include "WindowHandlingTest.moc"
