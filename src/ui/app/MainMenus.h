#pragma once

#include <QList>
#include <array>
#include <utility>

class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;
class QString;

namespace tovan::reports {
struct ReportCatalogueEntry;
}

namespace tovan::ui {

// The main window's menu bar and its hidden Tools items. Every item is present with its shortcut;
// the items whose feature this version does not have yet are disabled. The working ones are kept
// here for the window to connect.
class MainMenus {
public:
    explicit MainMenus(QMainWindow& window);

    QAction* newMasterRecord = nullptr;
    QAction* newActivity = nullptr;
    QAction* speciesList = nullptr;
    QAction* vendors = nullptr;
    QAction* customers = nullptr;
    QAction* soldAnimal = nullptr;
    QAction* exportAnimal = nullptr;
    QAction* importAnimal = nullptr;
    QAction* createWebInventory = nullptr;
    QAction* backupRestore = nullptr;
    QAction* cageTypes = nullptr;
    QAction* systemSetup = nullptr;
    QAction* saveClutchInfo = nullptr;
    QAction* genTrack = nullptr;
    QAction* clutchRecords = nullptr;
    QAction* pairingPlanner = nullptr; // Breeding menu
    QAction* pairingPlan = nullptr;    // the season's "Pairing Plan" report
    QAction* liveScan = nullptr;
    QAction* wakeup = nullptr;
    QAction* scanningMode = nullptr; // "Activate Scanning Mode"
    QAction* save = nullptr;
    QAction* exit = nullptr;
    QAction* exportAllCsv = nullptr;
    QAction* importOlderData = nullptr;
    QAction* changeDefaultDate = nullptr;
    QAction* editRecord = nullptr;
    QAction* cancelEdits = nullptr;
    QAction* deleteRecord = nullptr;
    QAction* changeAnimalId = nullptr;
    QAction* activityList = nullptr;
    QAction* bulkActivity = nullptr;
    QAction* rackOperations = nullptr;
    QAction* feederInventory = nullptr;
    QAction* foodItemList = nullptr;
    QAction* find = nullptr;
    QAction* navigationTree = nullptr;
    QAction* nextTab = nullptr;
    QAction* previousTab = nullptr;
    QAction* first = nullptr;
    QAction* last = nullptr;
    QAction* prior = nullptr;
    QAction* next = nullptr;
    QAction* help = nullptr;
    QAction* forum = nullptr;
    QAction* about = nullptr;
    // Every report command of the Reports menu with its catalogue row (the Activity and Feeding
    // items below among them).
    QList<std::pair<QAction*, const reports::ReportCatalogueEntry*>> catalogue;
    // The Reports menu, where MainReports adds the BarCodes menu at the end.
    QMenu* barcodesAnchor = nullptr;
    QAction* foodCostCurrent = nullptr; // the button "Food Cst." follows it
    // Reports, "Activity", in menu order.
    QAction* lifetimeCurrentAsc = nullptr;
    QAction* lifetimeAllAsc = nullptr;
    QAction* lifetimeCurrentDesc = nullptr;
    QAction* lifetimeAllDesc = nullptr;
    QAction* pickCurrentAsc = nullptr;
    QAction* pickAllAsc = nullptr;
    QAction* pickCurrentDesc = nullptr;
    QAction* pickAllDesc = nullptr;
    QAction* maleBreedingReport = nullptr;
    QAction* customReportViewer = nullptr;
    QAction* pickListToday = nullptr;
    QAction* pickListFuture = nullptr;
    QAction* pickListProblem = nullptr;
    QAction* pickListGenerate = nullptr; // hidden: builds the future list for the last pick-list date
    // Hidden: settings commands of the general report job, and the current animal's barcode label.
    QAction* actRptSettings = nullptr;
    QAction* chartsSettings = nullptr;
    QAction* printBarcode = nullptr;
    // View, "Filter Database", in the order of records::CollectionFilter::Item.
    std::array<QAction*, 4> filter{};

private:
    QAction* item(QMenu* menu, const char* name, const QString& text, const QKeySequence& key, bool built);
    QMenu* submenu(QMenu* menu, const char* name, const QString& text, bool built);

    QMainWindow& m_window;
};

} // namespace tovan::ui
