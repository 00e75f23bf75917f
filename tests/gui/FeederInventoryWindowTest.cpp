// The Feeder Inventory window: stock changes through its buttons and boxes, the vendor menu,
// opening once, and closing at once with tracking off.
#include "feeding/FeederInventoryWindow.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "feeding/FeederInventory.h"
#include "feeding/FoodItemsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tovan;
using feeding::FeederInventory;

namespace {

// Writes hh.ini with the tracking flag as its fourth line, starts the session, then seeds
// fooditems.ini and the table with Fuzzy Rat (10 on hand, value 25, reorder 5) and Rabbit (2, 30,
// 1).
struct Fixture {
    // Defaults to "true"; trackingOff passes "false".
    explicit Fixture(const QString& tracking = "true") {
        // Written before Session::start, so the file is in place when the session starts.
        app::TextFile::writeLines(folders.workstation() + "hh.ini", {" ", folders.base(), " ", tracking});
        session = app::Session::start(folders.options(), prompter);
        app::TextFile::writeLines(folders.data() + "fooditems.ini", {"Fuzzy Rat", "Rabbit"});
        session->db().exec("INSERT INTO fooditems (Itemname, Onhand, Value, Reorder, code) "
                           "VALUES ('Fuzzy Rat', 10, 25, 5, '00003'), ('Rabbit', 2, 30, 1, '00004')");
    }
    // Deletes the window if it is still alive; once the window has deleted itself the guarded
    // pointer is null and the delete does nothing.
    ~Fixture() { delete window; }

    ui::FeederInventoryWindow* open() {
        // showOnce can return null, as trackingOff expects, so exposure is awaited only when a
        // window came back.
        window = ui::FeederInventoryWindow::showOnce(*session, prompter);
        if (window && !QTest::qWaitForWindowExposed(window))
            qWarning("window not exposed");
        return window;
    }
    // Finds a named child of type T, or QWidget when no type is given; a missing name stops the
    // run with qFatal rather than crashing later on a null pointer.
    template <class T = QWidget> T* w(const QString& name) {
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }
    void click(const QString& button) { QTest::mouseClick(w<QPushButton>(button), Qt::LeftButton); }
    // Selects whatever the box holds first, so the typed text replaces it instead of being
    // appended.
    void type(const QString& box, const QString& text) {
        QLineEdit* e = w<QLineEdit>(box);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Returns the names of the entry controls that are visible, always in the order qtyBox,
    // costBox, commitButton, so a comparison shows which ones a stock action opened.
    QStringList shownControls() {
        QStringList out;
        for (const char* name : {"qtyBox", "costBox", "commitButton"})
            if (w(name)->isVisible())
                out << name;
        return out;
    }
    // Returns the enabled state of the three stock buttons in the order add, sell off, waste.
    QList<bool> stockButtonsEnabled() {
        return {w("addQtyButton")->isEnabled(), w("sellOffButton")->isEnabled(), w("wasteButton")->isEnabled()};
    }

    // After ~Fixture deletes the window, the members are destroyed in reverse order, so the
    // session goes before the prompter and the folders it was started with.
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    QPointer<ui::FeederInventoryWindow> window;
};

} // namespace

class FeederInventoryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void addStockAndCommit();
    void cancelLeavesTheStock();
    void quantityNotANumber();
    void vendorMenu();
    void onceOnly();
    void trackingOff();
};

void FeederInventoryWindowTest::addStockAndCommit() {
    Fixture f;
    QVERIFY(f.open());
    QCOMPARE(f.window->windowTitle(), QString("Feeder Inventory"));
    // The window must not stay on top and must be a dialog-type window.
    QVERIFY(!(f.window->windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(f.window->windowType(), Qt::Dialog);
    QCOMPARE(f.w<QComboBox>("itemBox")->currentText(), QString("Fuzzy Rat"));
    QCOMPARE(f.w<QLineEdit>("Onhand")->text(), QString("10"));
    // Value is shown with two decimals, so 25 reads "25.00".
    QCOMPARE(f.w<QLineEdit>("Value")->text(), QString("25.00"));
    // The Itemname field exists but is hidden; the item is chosen through itemBox.
    QVERIFY(f.w("Itemname")->isHidden());
    QCOMPARE(f.shownControls(), QStringList());

    f.w<QComboBox>("itemBox")->setCurrentText("Rabbit");
    QCOMPARE(f.w<QLineEdit>("Onhand")->text(), QString("2"));
    f.click("addQtyButton");
    QCOMPARE(f.shownControls(), QStringList({"qtyBox", "costBox", "commitButton"}));
    // While an entry is open, all three stock buttons are disabled.
    QCOMPARE(f.stockButtonsEnabled(), QList<bool>({false, false, false}));
    QCOMPARE(f.w<QLineEdit>("qtyBox")->text(), QString("0"));
    QCOMPARE(f.w<QLineEdit>("costBox")->text(), QString("0"));
    // A screenshot is saved only when TOVAN_SHOTS names a folder.
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        f.window->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/feederinventory-add.png");

    f.type("qtyBox", "6");
    f.type("costBox", "2.50");
    f.click("commitButton");
    // Adding 6 at 2.50 each to Rabbit's 2 on hand with value 30 gives 2 + 6 = 8 on hand and a
    // value of 30 + 6 × 2.50 = 45.
    QCOMPARE(f.session->db().rows("SELECT Onhand, Value FROM fooditems WHERE Itemname = 'Rabbit'"),
             QList<QVariantList>({{6 + 2, 45.0}}));
    QCOMPARE(f.w<QLineEdit>("Onhand")->text(), QString("8"));
    QCOMPARE(f.w<QLineEdit>("Value")->text(), QString("45.00"));
    QCOMPARE(f.shownControls(), QStringList());
    QCOMPARE(f.stockButtonsEnabled(), QList<bool>({true, true, true}));

    // A waste asks no cost.
    f.click("wasteButton");
    QCOMPARE(f.shownControls(), QStringList({"qtyBox", "commitButton"}));
    f.type("qtyBox", "3");
    QTest::keyClick(f.w("qtyBox"), Qt::Key_Return);
    // Wasting 3 of the 8 leaves 5 on hand with the value still 45; Return in qtyBox commits just
    // as the button does.
    QCOMPARE(f.session->db().rows("SELECT Onhand, Value FROM fooditems WHERE Itemname = 'Rabbit'"),
             QList<QVariantList>({{5, 45.0}}));
    QVERIFY(f.prompter.shown().isEmpty());
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        f.window->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/feederinventory.png");
}

void FeederInventoryWindowTest::cancelLeavesTheStock() {
    Fixture f;
    QVERIFY(f.open());
    f.click("sellOffButton");
    f.type("qtyBox", "4");
    f.type("costBox", "1");
    f.click("cancelButton");
    QCOMPARE(f.shownControls(), QStringList());
    QCOMPARE(f.stockButtonsEnabled(), QList<bool>({true, true, true}));
    // After the cancel, both rows are still as seeded, in insertion order.
    QCOMPARE(f.session->db().rows("SELECT Onhand, Value FROM fooditems ORDER BY rowid"),
             QList<QVariantList>({{10, 25.0}, {2, 30.0}}));
    QCOMPARE(f.w<QLineEdit>("Onhand")->text(), QString("10"));

    // A direct edit is stored when the window closes.
    f.type("Reorder", "7");
    QTest::keyClick(f.w("Reorder"), Qt::Key_Return);
    f.click("closeButton");
    QTRY_VERIFY(!f.window);
    // Fuzzy Rat is the current item, so the reorder of 7 lands on its row.
    QCOMPARE(f.session->db().scalar("SELECT Reorder FROM fooditems WHERE Itemname = 'Fuzzy Rat'").toInt(), 7);
}

void FeederInventoryWindowTest::quantityNotANumber() {
    Fixture f;
    QVERIFY(f.open());
    f.click("addQtyButton");
    f.type("qtyBox", "a dozen");
    f.type("costBox", "1.00");
    f.click("commitButton");
    // A quantity that is not a number raises exactly one warning with badQuantityMessage, and the
    // stock does not change.
    QCOMPARE(f.prompter.shown(), QStringList({"warning: " + FeederInventory::badQuantityMessage()}));
    QCOMPARE(f.session->db().rows("SELECT Onhand, Value FROM fooditems ORDER BY rowid"),
             QList<QVariantList>({{10, 25.0}, {2, 30.0}}));
    // What was typed stays, to be put right.
    QCOMPARE(f.shownControls(), QStringList({"qtyBox", "costBox", "commitButton"}));
    QCOMPARE(f.w<QLineEdit>("qtyBox")->text(), QString("a dozen"));

    // Closing now would drop the change: refused until it is committed or cancelled.
    f.prompter.clear();
    // Closing is refused while the entry is open, and exactly one prompt is shown.
    f.window->close();
    QVERIFY(f.window && f.window->isVisible());
    QCOMPARE(f.prompter.shown().size(), 1);

    f.type("qtyBox", "12");
    f.click("commitButton");
    // With 12 at the 1.00 still in costBox, Fuzzy Rat goes to 10 + 12 = 22 on hand and a value of
    // 25 + 12 × 1.00 = 37; Rabbit is unchanged.
    QCOMPARE(f.session->db().rows("SELECT Onhand, Value FROM fooditems ORDER BY rowid"),
             QList<QVariantList>({{22, 37.0}, {2, 30.0}}));
}

void FeederInventoryWindowTest::vendorMenu() {
    Fixture f;
    // Three vendors are added, and only the two with FVendor 1 are expected in the menu.
    for (const auto& [name, feeder] : QList<QPair<QString, int>>{{"Rodent Pro", 1}, {"Mice & More", 1}, {"Boas Inc", 0}})
        f.session->db().exec("INSERT INTO vendor (Name, FVendor) VALUES (?, ?)", {name, feeder});
    QVERIFY(f.open());
    QSignalSpy addVendor(f.window.data(), &ui::FeederInventoryWindow::addVendorRequested);
    QMenu* menu = f.window->vendorMenu();
    QStringList items;
    for (QAction* a : menu->actions())
        items << (a->isSeparator() ? "-" : a->text());
    // The feeder vendors come sorted by name after "Add New Vendor" and a separator; the ampersand
    // is doubled in the action text so it shows instead of marking a shortcut key.
    QCOMPARE(items, QStringList({"Add New Vendor", "-", "Mice && More", "Rodent Pro"}));
    // Index 2 is "Mice && More", and triggering it writes the plain name into the Vendor box.
    menu->actions().at(2)->trigger();
    QCOMPARE(f.w<QLineEdit>("Vendor")->text(), QString("Mice & More"));
    menu->actions().at(0)->trigger();
    QCOMPARE(addVendor.size(), 1);

    // Choosing the other item stores the vendor.
    f.w<QComboBox>("itemBox")->setCurrentText("Rabbit");
    // Switching the item clears the Vendor box and stores the vendor on the item left behind,
    // Fuzzy Rat.
    QCOMPARE(f.w<QLineEdit>("Vendor")->text(), QString());
    QCOMPARE(f.session->db().scalar("SELECT Vendor FROM fooditems WHERE Itemname = 'Fuzzy Rat'").toString(),
             QString("Mice & More"));
}

void FeederInventoryWindowTest::onceOnly() {
    Fixture f;
    QVERIFY(f.open());
    // A second showOnce returns the same window, and exactly one such window exists among the
    // top-level widgets.
    QCOMPARE(ui::FeederInventoryWindow::showOnce(*f.session, f.prompter), f.window.data());
    const QWidgetList tops = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(tops.begin(), tops.end(),
                           [](QWidget* w) { return qobject_cast<ui::FeederInventoryWindow*>(w) != nullptr; }),
             1);

    // "New Item" and "Delete Item" open the one Food Items window; its closing reloads the item box.
    f.window->findChild<QAction*>("newItemAction")->trigger();
    // Both actions are triggered, and current() then yields the single Food Items window they
    // share.
    f.window->findChild<QAction*>("deleteItemAction")->trigger();
    QPointer<ui::FoodItemsWindow> food = ui::FoodItemsWindow::current();
    QVERIFY(food);
    food->findChild<QLineEdit*>("nameBox")->setText("Crickets");
    QTest::mouseClick(food->findChild<QPushButton*>("addButton"), Qt::LeftButton);
    food->close();
    QTRY_VERIFY(!food);
    QComboBox* items = f.w<QComboBox>("itemBox");
    // Crickets is appended as the third entry, and the current item stays Fuzzy Rat.
    QCOMPARE(items->count(), 3);
    QCOMPARE(items->itemText(2), QString("Crickets"));
    QCOMPARE(items->currentText(), QString("Fuzzy Rat"));

    f.window->findChild<QAction*>("exitAction")->trigger();
    QTRY_VERIFY(!f.window);
}

void FeederInventoryWindowTest::trackingOff() {
    Fixture f("false");
    // With tracking "false", showOnce returns null and shows only the tracking-off message.
    QVERIFY(!f.open());
    QCOMPARE(f.prompter.shown(), QStringList({"message: " + FeederInventory::trackingOffMessage()}));

    // Built by hand and shown, it closes again.
    QPointer<ui::FeederInventoryWindow> w = new ui::FeederInventoryWindow(*f.session, f.prompter);
    // A window built directly reports that it is not ready; once shown it deletes itself, which
    // the guarded pointer detects.
    QVERIFY(!w->isReady());
    w->show();
    QTRY_VERIFY(!w);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(FeederInventoryWindowTest)
#include "FeederInventoryWindowTest.moc"
