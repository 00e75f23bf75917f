// The main window's frame: regions, tabs, menus and their keys, moving between animals, the View
// filters, the help links, the About window and the Find and navigation tree windows.
#include "FrameFixture.h"
#include "app/AboutWindow.h"
#include "app/ProgramVersion.h"
#include "app/WebLinks.h"
#include "records/GeneralPage.h"
#include "records/NavigationTreeWindow.h"
#include "search/FindWindow.h"

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>

using namespace tovan;
using test::Animal;
using test::FrameFixture;
using Item = records::CollectionFilter::Item;

// Catches the addresses the window hands to the web browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Each URL passed to open, in the order it arrived.
    QList<QUrl> opened;
public slots:
    // The slot's name must stay "open", the name given to setUrlHandler in helpLinks.
    void open(const QUrl& url) { opened << url; }
};

namespace {

// The captions of all tabs, in index order.
QStringList tabTexts(QTabWidget* tabs) {
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// The checked state of the four View items, in the same order as the lines of filter.ini and as
// the names[] array in viewFilterMarks.
QList<bool> marks(FrameFixture& f) {
    QList<bool> out;
    for (const char* name : {"HideSoldAnimals1", "HideDeceasedAnimals1", "HideAllInactives1", "ShowAll1"})
        out << f.action(QLatin1String(name))->isChecked();
    return out;
}

// About windows are looked up among the application's top-level widgets.
QList<ui::AboutWindow*> aboutWindows() {
    QList<ui::AboutWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<ui::AboutWindow*>(w))
            out << a;
    return out;
}

} // namespace

// Covers the frame without the record's save logic: layout, settings read at start, menus and
// keys, navigation, the View filter and the side windows.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void frameRegionsAndResizing();
    void startSettings();
    void showStepsReapplyTheFilter();
    void menuItems_data();
    void menuItems();
    void tabsWrapAround_data();
    void tabsWrapAround();
    void navigatorStaysWithinFilter();
    void viewFilterMarks_data();
    void viewFilterMarks();
    void aboutWindowOnceAndClosesItself();
    void helpLinks();
    void findAndTreeWindowsOnce();
};

// Checks the window's name, title, size and minimum size, that it opens centred, its tabs, the
// first animal in the top region, and the button column's order, captions, enabled states and
// tips. It then checks that the margins hold at three sizes.
void MainWindowTest::frameRegionsAndResizing() {
    FrameFixture f;
    f.add({"A-1", "F", false, false, false, "Nagini", "Python regius"});
    f.add({"A-2", "M", false, false, false, "Kaa", "Python regius"});
    // Only A-1 has a code, which the read-only Code field must show.
    f.db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000042', 'A-1')");
    ui::MainWindow& w = f.open();
    QCOMPARE(w.objectName(), QString("TForm1"));
    QCOMPARE(w.windowTitle(), QString("Tovan Husbandry Database"));
    QCOMPARE(w.size(), QSize(910, 611));
    QCOMPARE(w.minimumSize(), QSize(800, 575));
    {
        // Opens centred (the test screen is smaller than the window, so look before it is shown).
        ui::MainWindow unshown(*f.session, f.prompter);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // A slack of two pixels allows for halving an odd width or height.
        QVERIFY((unshown.geometry().center() - screenCentre).manhattanLength() <= 2);
    }

    auto* tabs = f.widget<QTabWidget>("PageControl1");
    QCOMPARE(tabTexts(tabs), QStringList({"General", "Activity", "Clutch Data", "Genealogy", "Photos"}));
    QCOMPARE(tabs->currentIndex(), 0);
    // The pages are found by the tab captions written without spaces.
    QVERIFY(f.widget("General")->isAncestorOf(f.widget("Species")));
    QVERIFY(f.widget("Genealogy")->isAncestorOf(f.widget("SireID")));
    QVERIFY(f.widget("Cost")->isVisibleTo(&w)); // financial fields shown unless the setup hides them

    // The top region shows the first animal; the code is read only, the ID field closed.
    QCOMPARE(f.field("Id"), QString("A-1"));
    QCOMPARE(f.field("Name"), QString("Nagini"));
    QCOMPARE(f.field("Code"), QString("000000042"));
    QVERIFY(f.widget<QLineEdit>("Code")->isReadOnly());
    QVERIFY(!f.widget("Id")->isEnabled());
    QVERIFY(f.widget("Name")->isEnabled());
    // The scan box holds "Scanning Box" as its text, not as a placeholder.
    auto* scan = f.widget<QLineEdit>("scanfind");
    QCOMPARE(scan->text(), QString("Scanning Box"));
    QVERIFY(scan->isEnabled());
    // The progress bar is hidden once the window is open.
    QVERIFY(!f.widget<QProgressBar>("Gauge1")->isVisible());
    // The navigation outline was written when the window was shown.
    QCOMPARE(app::TextFile::readLines(f.folders.data() + "tree.ini").value(),
             QStringList({"Python regius", "\tA-1", "\tA-2"}));

    // order and texts run in parallel: entry i of texts is the caption of the button named at
    // entry i of order.
    const QStringList order = {"findbtn",     "helpbtn",    "newabtn",     "editbtn",    "savebtn",
                               "cancelbtn",   "pickactbtn", "cagecardbtn", "foodcstbtn", "feederinvbtn",
                               "picklistbtn", "rackopsbtn", "bulkactbtn",  "scanbtn"};
    const QStringList texts = {"Find",      "Help",      "New",       "Edit",      "Save",
                               "Cancel",    "Pick Act.", "CageCard",  "Food Cst.", "Feeder Inv.",
                               "Pick List", "Rack Ops.", "Bulk Act.", "Scan"};
    // Each button must sit lower than the one before it. Starting from -1 lets the first button
    // pass even at y 0.
    int lastY = -1;
    for (int i = 0; i < order.size(); ++i) {
        auto* b = f.widget<QPushButton>(order.at(i));
        QVERIFY2(b, qPrintable(order.at(i)));
        QCOMPARE(b->text(), texts.at(i));
        QVERIFY2(b->y() > lastY, qPrintable(order.at(i)));
        lastY = b->y();
        // Browsing: Find, Help, New, Edit, Pick Act., CageCard (4x6 chosen), Food Cst., Feeder Inv.,
        // Pick List, Rack Ops., Bulk Act. and Scan work; Save and Cancel wait for an edit.
        QCOMPARE(b->isEnabled(), i < 4 || order.at(i) == "pickactbtn" || order.at(i) == "cagecardbtn" ||
                                     order.at(i) == "foodcstbtn" || order.at(i) == "feederinvbtn" ||
                                     order.at(i) == "picklistbtn" || order.at(i) == "rackopsbtn" ||
                                     order.at(i) == "bulkactbtn" || order.at(i) == "scanbtn");
    }
    QCOMPARE(f.widget<QPushButton>("newabtn")->toolTip(), QString("Insert New Animal to Database."));
    QCOMPARE(f.widget<QPushButton>("editbtn")->toolTip(), QString("Edit Current Record"));
    QCOMPARE(f.widget<QPushButton>("savebtn")->toolTip(), QString("Save Changes to Current Record"));
    QCOMPARE(f.widget<QPushButton>("cancelbtn")->toolTip(), QString("Cancel Changes to Current Record"));
    QCOMPARE(f.widget<QPushButton>("findbtn")->toolTip(), QString("Search for Record in Database"));

    if (qEnvironmentVariableIsSet("TOVAN_SHOTS")) {
        // The tabs are shot from last to first, so the window ends on General, index 0.
        for (int i = tabs->count() - 1; i >= 0; --i) {
            tabs->setCurrentIndex(i);
            w.grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/mainwindow-" +
                          tabs->currentWidget()->objectName() + ".png");
        }
    }

    // The default size, a larger one and the minimum.
    for (const QSize size : {QSize(910, 611), QSize(1200, 820), QSize(800, 575)}) {
        w.resize(size);
        // QTRY is used because the resize and the layout settle through the event loop.
        QTRY_COMPARE(w.size(), size);
        const QWidget* area = w.centralWidget();
        const QWidget* column = f.widget("buttonColumn");
        // The column is 78 wide unless its captions need more; the tabs keep 18 before it and it
        // keeps 7 from the right edge (103 and 85 from the edge at 78 wide).
        QTRY_COMPARE(column->x() - (tabs->geometry().right() + 1), 18);
        QCOMPARE(area->width() - (column->geometry().right() + 1), 7);
        QVERIFY(column->width() >= 78);
        // At every size, the tabs are exactly 118 pixels shorter than the central area and end
        // inside it.
        QCOMPARE(tabs->height(), area->height() - 118);
        QVERIFY(tabs->geometry().bottom() < area->height());
        // The last button, Scan, still fits inside the column.
        QVERIFY(f.widget("scanbtn")->geometry().bottom() < column->height());
    }
    w.resize(500, 300); // the window cannot be made smaller than its minimum
    QTRY_COMPARE(w.size(), QSize(800, 575));
}

// An empty atab.ini in the workstation folder makes the window open on Activity. Hidefinancial
// hides the four price fields but not the buyer field.
void MainWindowTest::startSettings() {
    FrameFixture f;
    f.add({"A-1"});
    f.db().exec("UPDATE usersetup SET Hidefinancial = 1");
    // The file is created empty; nothing is written to it.
    QFile(f.folders.workstation() + "atab.ini").open(QIODevice::WriteOnly);
    f.open();
    QCOMPARE(f.widget<QTabWidget>("PageControl1")->currentWidget()->objectName(), QString("Activity"));
    for (const char* price : {"Cost", "Market", "AskingPrice", "SoldPrice"})
        QVERIFY2(f.widget(QLatin1String(price))->isHidden(), price);
    QVERIFY(!f.widget("soldto")->isHidden());
}

namespace {
// Counts how often a widget is shown.
class ShowCounter : public QObject {
public:
    // The number of Show events seen so far.
    int shown = 0;
    // Returning false passes every event on to the widget unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};
} // namespace

// filter.ini starts with Hide Sold checked, and removing v481.ini lets the animal pass run inside
// runShowSteps. The pass shows the gauge once, reports, and switches to Show All. A second call
// asks nothing.
void MainWindowTest::showStepsReapplyTheFilter() {
    FrameFixture f({"true", "false", "false", "false"});
    f.add({"ALIVE"});
    f.add({"SOLD", "F", true});
    QVERIFY(QFile::remove(f.folders.data() + "v481.ini")); // the animal pass has not run on this folder
    // The window is built here instead of through f.open() so that show and runShowSteps run as
    // separate steps, with the counter installed before the show.
    f.window = std::make_unique<ui::MainWindow>(*f.session, f.prompter);
    ui::MainWindow& w = *f.window;
    // Before the steps, the sold animal is filtered out, leaving one of the two.
    QCOMPARE(w.record().count(), 1);
    ShowCounter gauge;
    f.widget("Gauge1")->installEventFilter(&gauge);
    w.show();
    w.runShowSteps();
    QVERIFY(f.prompter.saw("Data upgrade to version 481 complete."));
    // The gauge was shown exactly once and is hidden again when the steps end.
    QCOMPARE(gauge.shown, 1);
    QVERIFY(!f.widget("Gauge1")->isVisible());
    // The pass switched to Show All: the menu says so and every animal can be reached.
    QCOMPARE(marks(f), QList<bool>({false, false, false, false}));
    QCOMPARE(w.record().count(), 2);
    f.prompter.clear();
    w.runShowSteps(); // once per run
    QVERIFY(f.prompter.shown().isEmpty());
}

// One row per action: its object name, its caption, its shortcut, and whether it is enabled. Every
// row expects the action to be enabled.
void MainWindowTest::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("built");
    // Each row's name is the action's object name, so a failure names the action.
    const auto row = [](const char* name, const char* text, const QKeySequence& key, bool built) {
        QTest::newRow(name) << QString(name) << QString(text) << key << built;
    };
    // An empty key sequence stands for an item without a shortcut.
    const QKeySequence none;
    row("MasterRecord1", "Master Record", QKeySequence("Ins"), true);
    row("NewActivity1", "Activity", QKeySequence("Ctrl+Ins"), true);
    row("Save1", "Save", QKeySequence("Ctrl+S"), true);
    row("ExportAnimal1", "Export Animal to THD User", none, true);
    row("ImportAnimal1", "Import Animal from THD User", none, true);
    row("SoldAnimal1", "Sold Animal", none, true);
    row("CreateWebInventory1", "Create Web Inventory", none, true);
    row("ChangeDefaultDate1", "Change Default Activity Date", QKeySequence("Alt+D"), true);
    row("BackupRestore1", "Backup/Restore Database", QKeySequence("Ctrl+B"), true);
    row("ImportOlderDataFolder1", "Import Older Data Folder…", none, true);
    row("ExportAllTablesCsv1", "Export All Tables as CSV…", none, true);
    row("Exit1", "E&xit", QKeySequence("Ctrl+F4"), true);
    row("EditCurrentRecord1", "Edit Current Record (master record)", QKeySequence("Ctrl+E"), true);
    row("CancelEdits1", "Cancel Edits to Current Record", QKeySequence("Esc"), true);
    row("DeleteCurrentRecord1", "Delete Current Record (master and all detail records)",
        QKeySequence("Ctrl+Del"), true);
    row("EditAnimalId1", "Edit Current Record Animal ID", QKeySequence("Alt+E"), true);
    row("RackOperations1", "Rack Operations", QKeySequence("Ctrl+R"), true);
    row("BulkActivity1", "Bulk Activity", QKeySequence("Ctrl+Shift+A"), true); // and Ctrl+A outside text boxes
    row("ActivateScanningMode1", "Activate Scanning Mode", QKeySequence("Alt+S"), true);
    row("ActivityList1", "Activity List", none, true);
    row("FeederInventory1", "Feeder Inventory", none, true);
    row("FoodItemList1", "Food Item List", none, true);
    row("SpeciesList1", "Species List", none, true);
    row("Vendors1", "Vendors", none, true);
    row("Customers1", "Customers", none, true);
    row("CageTypes1", "Cage Types", none, true);
    row("SystemSetupData1", "System Setup Data", none, true);
    row("Find1", "Find", QKeySequence("Ctrl+F"), true);
    row("NavigationTree1", "Navigation Tree", none, true);
    row("NextTab1", "Next Tab", QKeySequence("Ctrl+Tab"), true);
    row("PreviousTab1", "Previous Tab", QKeySequence("Ctrl+Alt+Tab"), true);
    row("First1", "First", QKeySequence("F9"), true);
    row("Last1", "Last", QKeySequence("F12"), true);
    row("Previous1", "Previous", QKeySequence("F10"), true);
    row("Next1", "Next", QKeySequence("F11"), true);
    row("LiveScan1", "Live Scan", QKeySequence("F5"), true);
    row("ActivityReports1", "Activity", none, true);
    row("LifetimeActivityCurrentAsc1", "Lifetime Activity (current record) ASC", none, true);
    row("LifetimeActivityAllAsc1", "Lifetime Activity (all) ASC", none, true);
    row("LifetimeActivityCurrentDesc1", "Lifetime Activity (current record) DESC", none, true);
    row("LifetimeActivityAllDesc1", "Lifetime Activity (all) DESC", none, true);
    row("PickActivityCurrentAsc1", "Pick Activity (current record) ASC", none, true);
    row("PickActivityAllAsc1", "Pick Activity (all) ASC", none, true);
    row("PickActivityCurrentDesc1", "Pick Activity (current record) DESC", none, true);
    row("PickActivityAllDesc1", "Pick Activity (all) DESC", none, true);
    // Submenu items are given an empty text, so their captions are not compared.
    for (const char* sub : {"CageCards1", "CageTypeReports1", "Charts1", "Feeding1", "Financial1", "QuickInfo1",
                            "SpecimenReports1", "ProductionReports1", "BarCodes1"})
        QTest::newRow(sub) << QString(sub) << QString() << none << true;
    // Enabled while the report file is there: the files not shipped yet leave theirs disabled.
    row("CageCard4x6Current1", "4x6 Index for Current Animal", none, true);
    row("CageCards4x6All1", "4x6 Index Cards (all animals)", none, true);
    row("CageCard5x7Current1", "5x7 for Current Animal", none, true);
    row("CageCards5x7All1", "5x7 (all animals)", none, true);
    row("CageLabels51641", "Cage Labels (5164)", none, true);
    row("CageLabelsBarcode51641", "Cage Labels (5164 with barcodes)", none, true);
    row("CageTypePopulation1", "Cage Type Population", none, true);
    row("GrowthChartCurrent1", "Growth Chart (current animal)", none, true);
    row("GrowthChartSpecies1", "Growth Chart (species)", none, true);
    row("GrowthChartPick1", "Growth Chart Pick Animals", none, true);
    row("FeederInventoryOnHand1", "Feeder Inventory On Hand", none, true);
    row("FoodCostCurrent1", "Food Cost for Date Range (current record)", none, true);
    row("FoodCostAll1", "Food Cost for Date Range (all animals including inactives)", none, true);
    row("SuperModelReport1", "Super Model Report (30+ days no food)", none, true);
    row("PriceList1", "Price List", none, true);
    row("PLSoldAnimals1", "P/L on Sold Animals", none, true);
    row("PLAssociatedCost1", "P/L Including Associated Cost", none, true);
    row("BarcodePriceLabels1", "Barcode Price Labels", none, true);
    row("CollectionSummary1", "Collection Summary", none, true);
    row("ExtendedCollectionSummary1", "Extended Collection Summary", none, true);
    row("CofOFull1", "Certificate of Origin (full)", none, true);
    row("CofOCondensed1", "Certificate of Origin (condensed)", none, true);
    row("PhotoID1", "Photo ID", none, true);
    row("FamilyTree1", "Family Tree", none, true);
    row("SpecimenShort1", "Specimen Report Short", none, true);
    row("SpecimenLifetimeActivity1", "Specimen Report Lifetime by Activity", none, true);
    row("SpecimenLifetimeDate1", "Specimen Report Lifetime by Date", none, true);
    row("ProductionByClutch1", "Production by Clutch", none, true);
    row("ProductionDetail1", "Production Detail by Morph", none, true);
    row("AnimalLabels81601", "8160 Sheets", none, true);
    row("AnimalLabelsRoll1", "2.25 x 1.25 Inch Rolled", none, true);
    row("AnimalLabelsFreedom1", "3 x 1 Inch Rolled", none, true);
    row("MorphLabelsRoll1", "2.25 x 1.25 Inch Rolled", none, true);
    row("MorphLabelsFreedom1", "3 x 1 Inch Rolled", none, true);
    row("FeederScanSheet11", "Layout 1 (letter)", none, true);
    row("FeederScanSheet21", "Layout 2 (letter)", none, true);
    row("FeederCodesRoll1", "Feeders", none, true);
    row("FoodStatesRoll1", "Food States", none, true);
    row("FeederCodesFreedom1", "Feeders", none, true);
    row("FoodStatesFreedom1", "Food States", none, true);
    row("BreedingScanSheet1", "Breeding Scan Sheet", none, true);
    row("BreedingCodesRoll1", "2.25 x 1.25 Inch", none, true);
    row("BreedingCodesFreedom1", "3 x 1 Inch", none, true);
    row("RackLabels81601", "8160 Rack Sheet", none, true);
    row("RackLabelsRoll1", "2.25 x 1.25 Rack Singles", none, true);
    row("RackLabelsFreedom1", "3 x 1 Inch", none, true);
    row("MaintenanceScanSheet1", "Maintenance Scan Sheet", none, true);
    row("MaintCodesRoll1", "2.25 x 1.25 Inch", none, true);
    row("MaintCodesFreedom1", "3 x 1 Inch", none, true);
    row("NumberCodesRoll1", "2.25 x 1.25", none, true);
    row("NumberCodesFreedom1", "3 x 1", none, true);
    row("BadEggCountCode1", "Move to Enter Bad Egg Count Code", none, true);
    row("GenTrackCode1", "Generate Tracking Records Code", none, true);
    row("FinishActivityCode1", "Finish Activity Code", none, true);
    row("EmptyTubCode1", "Empty Tub Code", none, true);
    row("StartBatchRefusalCode1", "Start Batch Refusal Code", none, true);
    row("SaveClutchCode1", "Save Clutch Info Code", none, true);
    row("WakeUpCode1", "Wake Up Code", none, true);
    row("FeederPickList1", "Feeder Pick List (for today)", none, true);
    row("FutureDatePickList1", "Future Date Pick List", none, true);
    row("ProblemFeederPickList1", "Problem Feeder Info Pick List", none, true);
    row("MaleBreedingReport1", "Male Breeding Report", QKeySequence("Alt+M"), true);
    row("CustomReportViewer1", "Custom Report Viewer", QKeySequence("Ctrl+Alt+V"), true);
    row("HideSoldAnimals1", "Hide Sold Animals", none, true);
    row("HideDeceasedAnimals1", "Hide Deceased Animals", none, true);
    row("HideAllInactives1", "Hide All Inactives", none, true);
    row("ShowAll1", "Show All", none, true);
    row("ClutchRecords1", "Clutch Records", QKeySequence("F8"), true);
    row("Help1", "&Help", QKeySequence("F1"), true);
    row("OnlineForum1", "Online Forum", none, true);
    row("About1", "&About", none, true);
    row("GenTrack1", "GenTrack", QKeySequence("Ctrl+\\"), true);
    row("SaveClutchInfo1", "SaveClutchInfo", QKeySequence("Ctrl+-"), true);
    row("Wakeup1", "Wakeup", QKeySequence("Ctrl+6"), true);
    row("actrptsettings1", "act rpt settings", none, true);
    row("chartssettings1", "charts settings", none, true);
    row("PrintBarcode1", "Print barcode for this animal.", none, true);
}

// With three animals and the middle one being edited, each action must exist with its caption,
// shortcut and enabled state. Six hidden actions must sit on the window instead of in any menu.
void MainWindowTest::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, key);
    QFETCH(bool, built);
    FrameFixture f;
    for (const char* id : {"A-1", "A-2", "A-3"})
        f.add({QLatin1String(id)});
    ui::MainWindow& w = f.open();
    w.record().locate("A-2"); // in the middle, editing: every working command is available
    w.record().edit();
    QAction* a = f.action(name);
    QVERIFY(a);
    // An empty text skips the caption check.
    if (!text.isEmpty())
        QCOMPARE(a->text(), text);
    QCOMPARE(a->shortcut(), key);
    QCOMPARE(a->isEnabled(), built);

    // These six actions are reachable only by their keys.
    const bool hidden = QStringList{"GenTrack1", "SaveClutchInfo1", "Wakeup1", "actrptsettings1", "chartssettings1",
                                    "PrintBarcode1"}
                            .contains(name);
    bool inMenus = false;
    // findChildren searches recursively, so submenus are checked too.
    for (QMenu* menu : w.menuBar()->findChildren<QMenu*>())
        inMenus = inMenus || menu->actions().contains(a);
    QCOMPARE(inMenus, !hidden);
    // A hidden item works by its key only: it sits on the window itself.
    QCOMPARE(w.actions().contains(a), hidden);
}

// Tab indices run from 0 for General to 4 for Photos. Ctrl+Tab from 4 wraps to 0, and Ctrl+Alt+Tab
// from 0 wraps to 4.
void MainWindowTest::tabsWrapAround_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("next from Photos") << 4 << QKeySequence("Ctrl+Tab") << 0;
    QTest::newRow("previous from General") << 0 << QKeySequence("Ctrl+Alt+Tab") << 4;
    QTest::newRow("next from General") << 0 << QKeySequence("Ctrl+Tab") << 1;
    QTest::newRow("previous from Genealogy") << 3 << QKeySequence("Ctrl+Alt+Tab") << 2;
}

void MainWindowTest::tabsWrapAround() {
    QFETCH(int, from);
    QFETCH(QKeySequence, key);
    QFETCH(int, to);
    FrameFixture f;
    f.add({"A-1"});
    f.open();
    auto* tabs = f.widget<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(from);
    f.widget("Name")->setFocus(); // the keys work from inside a field too
    f.press(key);
    QCOMPARE(tabs->currentIndex(), to);
}

// A-4 and A-5 are sold, so Hide Sold leaves A-1 to A-3. The buttons and keys stay within those
// three, a typed name is stored on moving, and Show All brings all five back.
void MainWindowTest::navigatorStaysWithinFilter() {
    FrameFixture f;
    for (const char* id : {"A-1", "A-2", "A-3"})
        f.add({QLatin1String(id)});
    f.add({"A-4", "F", true});
    f.add({"A-5", "M", true});
    ui::MainWindow& w = f.open();
    f.action("HideSoldAnimals1")->trigger();
    QCOMPARE(f.field("Id"), QString("A-1"));

    // The enabled state of the First, Prior, Next and Last buttons, in that order.
    const auto navEnabled = [&] {
        QList<bool> out;
        for (const char* b : {"navFirst", "navPrior", "navNext", "navLast"})
            out << f.widget<QToolButton>(QLatin1String(b))->isEnabled();
        return out;
    };
    // At the first record, First and Prior are disabled.
    QCOMPARE(navEnabled(), QList<bool>({false, false, true, true}));
    f.press(QKeySequence("F12"));
    QCOMPARE(f.field("Id"), QString("A-3")); // the sold ones after it are hidden
    QCOMPARE(navEnabled(), QList<bool>({true, true, false, false}));
    // The Next menu item follows the button's state.
    QVERIFY(!f.action("Next1")->isEnabled());
    f.press(QKeySequence("F10"));
    QCOMPARE(f.field("Id"), QString("A-2"));
    // In the middle, all four buttons are enabled.
    QCOMPARE(navEnabled(), QList<bool>({true, true, true, true}));
    f.press(QKeySequence("F11"));
    QCOMPARE(f.field("Id"), QString("A-3"));
    f.press(QKeySequence("F9"));
    QCOMPARE(f.field("Id"), QString("A-1"));
    QTest::mouseClick(f.widget<QToolButton>("navLast"), Qt::LeftButton);
    QCOMPARE(f.field("Id"), QString("A-3"));

    // A name typed and not yet stored goes with the move.
    f.widget<QLineEdit>("Name")->setFocus();
    QTest::keyClicks(f.widget<QLineEdit>("Name"), "Moved");
    f.press(QKeySequence("F9"));
    // Moving with F9 wrote A-3's typed name to master without a Save, and the prompter stays empty
    // through the end.
    QCOMPARE(f.one("SELECT Name FROM master WHERE Id = 'A-3'").toString(), QString("Moved"));

    f.action("ShowAll1")->trigger();
    f.press(QKeySequence("F12"));
    QCOMPARE(f.field("Id"), QString("A-5"));
    // count is the number of records the current filter lets through, here all five.
    QCOMPARE(w.record().count(), 5);
    QVERIFY(f.prompter.shown().isEmpty());
}

// Each row gives the lines of filter.ini before the run, the View items triggered (as indices into
// names[]), the marks expected, and the IDs reached by F9 and then F11 in order.
void MainWindowTest::viewFilterMarks_data() {
    QTest::addColumn<QStringList>("startLines"); // filter.ini before the run
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<bool>>("expectedMarks");
    QTest::addColumn<QStringList>("visible");
    // With no start lines, every row using fresh begins with no item checked.
    const QStringList fresh;
    const QStringList all = {"ALIVE", "DEAD", "IDLE", "SOLD"};
    QTest::newRow("hide sold") << fresh << QList<int>{Item::HideSold}
                               << QList<bool>{true, false, false, false}
                               << QStringList({"ALIVE", "DEAD", "IDLE"});
    // Hide Deceased unchecks Hide Sold, so only DEAD is hidden.
    QTest::newRow("deceased replaces sold")
        << fresh << QList<int>{Item::HideSold, Item::HideDeceased} << QList<bool>{false, true, false, false}
        << QStringList({"ALIVE", "IDLE", "SOLD"});
    // Clicking the checked item again unchecks it, and all four animals are shown.
    QTest::newRow("checked item clicked again")
        << fresh << QList<int>{Item::HideInactives, Item::HideInactives}
        << QList<bool>{false, false, false, false} << all;
    QTest::newRow("show all clears") << fresh << QList<int>{Item::HideDeceased, Item::ShowAll}
                                     << QList<bool>{false, false, false, false} << all;
    // The third line checks Hide All Inactives at start, which hides IDLE only.
    QTest::newRow("inactives from filter.ini")
        << QStringList({"true", "false", "true", "false"}) << QList<int>{}
        << QList<bool>{false, false, true, false} << QStringList({"ALIVE", "DEAD", "SOLD"});
    // A Show All mark read at start stays checked through both clicks, while Hide Sold still hides
    // SOLD.
    QTest::newRow("show all keeps its start mark")
        << QStringList({"false", "false", "false", "true"}) << QList<int>{Item::ShowAll, Item::HideSold}
        << QList<bool>{true, false, false, true} << QStringList({"ALIVE", "DEAD", "IDLE"});
}

void MainWindowTest::viewFilterMarks() {
    QFETCH(QStringList, startLines);
    QFETCH(QList<int>, clicks);
    QFETCH(QList<bool>, expectedMarks);
    QFETCH(QStringList, visible);
    FrameFixture f(startLines);
    f.add({"ALIVE"});
    f.add({"DEAD", "F", false, true});
    f.add({"IDLE", "F", false, false, true});
    f.add({"SOLD", "F", true});
    ui::MainWindow& w = f.open();
    const char* names[] = {"HideSoldAnimals1", "HideDeceasedAnimals1", "HideAllInactives1", "ShowAll1"};
    // The Item values index names[], so their order must match the order of the array.
    for (int item : clicks)
        f.action(QLatin1String(names[item]))->trigger();
    QCOMPARE(marks(f), expectedMarks);

    QStringList seen;
    // The number of steps comes from the filtered record count, so only the visible IDs are
    // collected.
    f.press(QKeySequence("F9"));
    for (int i = 0; i < w.record().count(); ++i) {
        seen << f.field("Id");
        f.press(QKeySequence("F11"));
    }
    QCOMPARE(seen, visible);
    // Closing writes the marks to filter.ini, which must match the menu marks line by line.
    QVERIFY(w.close());
    QList<bool> stored;
    const QStringList lines = app::TextFile::readLines(f.folders.base() + "filter.ini").value();
    for (const QString& line : lines)
        stored << (line == "true");
    QCOMPARE(stored, expectedMarks);
}

// A splash About window goes when the window opens. About shows one window even when triggered
// twice, and it closes itself after about three seconds. A pro.jpg placed in the workstation
// folder replaces the picture.
void MainWindowTest::aboutWindowOnceAndClosesItself() {
    FrameFixture f;
    // The splash of the start goes when the main window shows.
    QPointer<ui::AboutWindow> splash =
        ui::AboutWindow::showOnce(f.folders.workstation(), ui::AboutWindow::Lifetime::Splash);
    f.open();
    QTRY_VERIFY(!splash);
    QVERIFY(aboutWindows().isEmpty());
    f.action("About1")->trigger();
    QTest::qWait(200);
    // A second trigger 200 ms later raises no second window.
    f.action("About1")->trigger();
    QCOMPARE(aboutWindows().size(), 1);
    ui::AboutWindow* about = aboutWindows().first();
    QVERIFY(about->isVisible());
    // Frameless and kept on top, with a black background.
    QVERIFY(about->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(about->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(about->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(about->findChild<QLabel*>("version")->text(), QString("Version 4.8.2.202"));
    // The build day, the same the backups and tovan-cli --version carry.
    QCOMPARE(about->findChild<QLabel*>("buildDate")->text(),
             "Built " + app::ProgramVersion::buildDate().toString(Qt::ISODate));
    QVERIFY(about->findChild<QLabel*>("makerLink")->text().contains(ui::WebLinks::defaultMaker().toString()));
    // Without pro.jpg, the label shows the built-in picture at its own size.
    QCOMPARE(about->findChild<QLabel*>("picture")->pixmap().size(), ui::AboutWindow::builtInPicture().size());
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        about->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/about.png");

    QTest::qWait(2000); // still there before its three seconds are up
    QCOMPARE(aboutWindows().size(), 1);
    // Having already waited two seconds, the window must close within the next three.
    QTRY_VERIFY_WITH_TIMEOUT(aboutWindows().isEmpty(), 3000);
    // current() is null once the window has closed.
    QVERIFY(!ui::AboutWindow::current());

    // pro.jpg in the workstation folder replaces the built-in picture; a new one opens once closed.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(f.folders.workstation() + "pro.jpg"));
    f.action("About1")->trigger();
    QCOMPARE(aboutWindows().size(), 1);
    QCOMPARE(aboutWindows().first()->findChild<QLabel*>("picture")->pixmap().size(), QSize(64, 48));
    // Closed by hand this time; QTRY waits until it is gone.
    aboutWindows().first()->close();
    QTRY_VERIFY(aboutWindows().isEmpty());
}

void MainWindowTest::helpLinks() {
    FrameFixture f;
    f.open();
    UrlCatcher catcher;
    // https URLs go to catcher.open instead of a browser; the handler is removed again after the
    // last trigger.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    f.press(QKeySequence("F1"));
    QTest::mouseClick(f.widget<QPushButton>("helpbtn"), Qt::LeftButton);
    f.action("OnlineForum1")->trigger();
    // F1 and the Help button both open the default help, and Online Forum opens the default forum.
    QCOMPARE(catcher.opened, QList<QUrl>({ui::WebLinks::defaultHelp(), ui::WebLinks::defaultHelp(),
                                          ui::WebLinks::defaultForum()}));

    // The addresses are settings of the workstation; one that is not a web address is not used.
    {
        // The settings sit in a block so that QSettings is destroyed, and its file written, before
        // the window reads it.
        QSettings links(f.folders.workstation() + ui::WebLinks::fileName(), QSettings::IniFormat);
        links.setValue("Links/help", "https://help.tovan.example.net/manual/");
        links.setValue("Links/forum", "file:///etc/passwd");
    }
    catcher.opened.clear();
    f.action("Help1")->trigger();
    f.action("OnlineForum1")->trigger();
    QDesktopServices::unsetUrlHandler("https");
    // The help setting is used, and the forum falls back to its default because the stored address
    // uses the file scheme.
    QCOMPARE(catcher.opened,
             QList<QUrl>({QUrl("https://help.tovan.example.net/manual/"), ui::WebLinks::defaultForum()}));
    // No message was shown while the links were opened.
    QVERIFY(f.prompter.shown().isEmpty());
}

// Ctrl+F and the Find button give one Find window, and two triggers give one tree window. Each
// moves the main window to the chosen animal unless the filter hides it.
void MainWindowTest::findAndTreeWindowsOnce() {
    FrameFixture f;
    f.add({"A-1", "F", false, false, false, {}, "Boa constrictor"});
    f.add({"A-2", "F", false, false, false, {}, "Boa constrictor"});
    f.add({"S-1", "M", true, false, false, {}, "Boa constrictor"});
    ui::MainWindow& w = f.open();
    f.action("HideSoldAnimals1")->trigger();

    f.press(QKeySequence("Ctrl+F"));
    QTest::mouseClick(f.widget<QPushButton>("findbtn"), Qt::LeftButton);
    // Pressing Ctrl+F and then clicking Find leaves a single Find window as a child of the main
    // window.
    QCOMPARE(w.findChildren<ui::FindWindow*>().size(), 1);
    auto* find = w.findChild<ui::FindWindow*>();
    QVERIFY(find->isVisible());
    emit find->animalChosen("A-2");
    QCOMPARE(f.field("Id"), QString("A-2"));
    emit find->animalChosen("S-1"); // hidden by the filter: the window stays where it is
    QCOMPARE(f.field("Id"), QString("A-2"));
    find->close();

    f.action("NavigationTree1")->trigger();
    f.action("NavigationTree1")->trigger();
    // Two triggers still leave a single tree window.
    QCOMPARE(w.findChildren<ui::NavigationTreeWindow*>().size(), 1);
    auto* tree = w.findChild<ui::NavigationTreeWindow*>();
    QVERIFY(tree->isVisible());
    emit tree->animalChosen("A-1");
    QCOMPARE(f.field("Id"), QString("A-1"));
    tree->close();
    // Neither window raised a message.
    QVERIFY(f.prompter.shown().isEmpty());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
