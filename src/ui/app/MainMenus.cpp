#include "MainMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace tovan::ui {

namespace {
constexpr bool Built = true;
constexpr bool Later = false; // present and disabled until its feature exists
} // namespace

QAction* MainMenus::item(QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                         bool built) {
    auto* a = new QAction(text, &m_window);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    a->setEnabled(built);
    if (menu)
        menu->addAction(a);
    else
        m_window.addAction(a); // hidden: not shown anywhere, its shortcut still works
    return a;
}

QMenu* MainMenus::submenu(QMenu* menu, const char* name, const QString& text, bool built) {
    QMenu* sub = menu->addMenu(text);
    sub->setObjectName(QLatin1String(name));
    sub->menuAction()->setObjectName(QLatin1String(name));
    sub->menuAction()->setEnabled(built);
    return sub;
}

MainMenus::MainMenus(QMainWindow& window) : m_window(window) {
    QMenuBar* bar = window.menuBar();
    const QKeySequence none;

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QMenu* fileNew = submenu(file, "New1", QStringLiteral("&New"), Built);
    newMasterRecord = item(fileNew, "MasterRecord1", QStringLiteral("Master Record"), Qt::Key_Insert, Built);
    newActivity = item(fileNew, "NewActivity1", QStringLiteral("Activity"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
                       Built);
    save = item(file, "Save1", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), Built);
    file->addSeparator();
    exportAnimal = item(file, "ExportAnimal1", QStringLiteral("Export Animal to THD User"), none, Built);
    importAnimal = item(file, "ImportAnimal1", QStringLiteral("Import Animal from THD User"), none, Built);
    soldAnimal = item(file, "SoldAnimal1", QStringLiteral("Sold Animal"), none, Built);
    createWebInventory = item(file, "CreateWebInventory1", QStringLiteral("Create Web Inventory"), none, Built);
    changeDefaultDate = item(file, "ChangeDefaultDate1", QStringLiteral("Change Default Activity Date"),
                             QKeySequence(Qt::ALT | Qt::Key_D), Built);
    backupRestore = item(file, "BackupRestore1", QStringLiteral("Backup/Restore Database"),
                         QKeySequence(Qt::CTRL | Qt::Key_B), Built);
    importOlderData = item(file, "ImportOlderDataFolder1", QStringLiteral("Import Older Data Folder…"), none, Built);
    exportAllCsv = item(file, "ExportAllTablesCsv1", QStringLiteral("Export All Tables as CSV…"), none, Built);
    file->addSeparator();
    exit = item(file, "Exit1", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_F4), Built);

    // No mnemonic on E: Alt+E belongs to "Edit Current Record Animal ID".
    QMenu* edit = bar->addMenu(QStringLiteral("Ed&it"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    editRecord = item(edit, "EditCurrentRecord1", QStringLiteral("Edit Current Record (master record)"),
                      QKeySequence(Qt::CTRL | Qt::Key_E), Built);
    cancelEdits =
        item(edit, "CancelEdits1", QStringLiteral("Cancel Edits to Current Record"), Qt::Key_Escape, Built);
    edit->addSeparator();
    deleteRecord = item(edit, "DeleteCurrentRecord1",
                        QStringLiteral("Delete Current Record (master and all detail records)"),
                        QKeySequence(Qt::CTRL | Qt::Key_Delete), Built);
    changeAnimalId = item(edit, "EditAnimalId1", QStringLiteral("Edit Current Record Animal ID"),
                          QKeySequence(Qt::ALT | Qt::Key_E), Built);
    edit->addSeparator();
    rackOperations = item(edit, "RackOperations1", QStringLiteral("Rack Operations"),
                          QKeySequence(Qt::CTRL | Qt::Key_R), Built);
    bulkActivity =
        item(edit, "BulkActivity1", QStringLiteral("Bulk Activity"), QKeySequence(Qt::CTRL | Qt::Key_A), Built);
    item(edit, "ActivateScanningMode1", QStringLiteral("Activate Scanning Mode"),
         QKeySequence(Qt::ALT | Qt::Key_S), Later);
    edit->addSeparator();
    activityList = item(edit, "ActivityList1", QStringLiteral("Activity List"), none, Built);
    feederInventory = item(edit, "FeederInventory1", QStringLiteral("Feeder Inventory"), none, Built);
    foodItemList = item(edit, "FoodItemList1", QStringLiteral("Food Item List"), none, Built);
    speciesList = item(edit, "SpeciesList1", QStringLiteral("Species List"), none, Built);
    vendors = item(edit, "Vendors1", QStringLiteral("Vendors"), none, Built);
    customers = item(edit, "Customers1", QStringLiteral("Customers"), none, Built);
    cageTypes = item(edit, "CageTypes1", QStringLiteral("Cage Types"), none, Built);
    edit->addSeparator();
    systemSetup = item(edit, "SystemSetupData1", QStringLiteral("System Setup Data"), none, Built);

    QMenu* nav = bar->addMenu(QStringLiteral("&Navigate"));
    nav->setObjectName(QStringLiteral("NavigateMenu"));
    find = item(nav, "Find1", QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F), Built);
    navigationTree = item(nav, "NavigationTree1", QStringLiteral("Navigation Tree"), none, Built);
    nav->addSeparator();
    nextTab = item(nav, "NextTab1", QStringLiteral("Next Tab"), QKeySequence(Qt::CTRL | Qt::Key_Tab), Built);
    previousTab = item(nav, "PreviousTab1", QStringLiteral("Previous Tab"),
                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Tab), Built);
    QMenu* moves = submenu(nav, "MasterDBNavigation1", QStringLiteral("Master DB Navigation"), Built);
    first = item(moves, "First1", QStringLiteral("First"), Qt::Key_F9, Built);
    last = item(moves, "Last1", QStringLiteral("Last"), Qt::Key_F12, Built);
    prior = item(moves, "Previous1", QStringLiteral("Previous"), Qt::Key_F10, Built);
    next = item(moves, "Next1", QStringLiteral("Next"), Qt::Key_F11, Built);
    // PageUp and PageDown move between animals too, outside the grids (see MenuKeysFirst).
    prior->setShortcuts({QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_PageUp)});
    next->setShortcuts({QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_PageDown)});
    nav->addSeparator();
    item(nav, "LiveScan1", QStringLiteral("Live Scan"), Qt::Key_F5, Later);

    QMenu* reports = bar->addMenu(QStringLiteral("&Reports"));
    reports->setObjectName(QStringLiteral("ReportsMenu"));
    QMenu* activity = submenu(reports, "ActivityReports1", QStringLiteral("Activity"), Built);
    lifetimeCurrentAsc = item(activity, "LifetimeActivityCurrentAsc1",
                              QStringLiteral("Lifetime Activity (current record) ASC"), none, Built);
    lifetimeAllAsc =
        item(activity, "LifetimeActivityAllAsc1", QStringLiteral("Lifetime Activity (all) ASC"), none, Built);
    lifetimeCurrentDesc = item(activity, "LifetimeActivityCurrentDesc1",
                               QStringLiteral("Lifetime Activity (current record) DESC"), none, Built);
    lifetimeAllDesc =
        item(activity, "LifetimeActivityAllDesc1", QStringLiteral("Lifetime Activity (all) DESC"), none, Built);
    activity->addSeparator();
    pickCurrentAsc = item(activity, "PickActivityCurrentAsc1", QStringLiteral("Pick Activity (current record) ASC"),
                          none, Built);
    pickAllAsc = item(activity, "PickActivityAllAsc1", QStringLiteral("Pick Activity (all) ASC"), none, Built);
    pickCurrentDesc = item(activity, "PickActivityCurrentDesc1",
                           QStringLiteral("Pick Activity (current record) DESC"), none, Built);
    pickAllDesc = item(activity, "PickActivityAllDesc1", QStringLiteral("Pick Activity (all) DESC"), none, Built);
    submenu(reports, "CageCards1", QStringLiteral("Cage Cards"), Later);
    submenu(reports, "CageTypeReports1", QStringLiteral("Cage Types"), Later);
    submenu(reports, "Charts1", QStringLiteral("Charts"), Later);
    QMenu* feeding = submenu(reports, "Feeding1", QStringLiteral("Feeding"), Built);
    item(feeding, "FeederInventoryOnHand1", QStringLiteral("Feeder Inventory On Hand"), none, Later);
    item(feeding, "FoodCostCurrent1", QStringLiteral("Food Cost for Date Range (current record)"), none, Later);
    item(feeding, "FoodCostAll1", QStringLiteral("Food Cost for Date Range (all animals including inactives)"),
         none, Later);
    item(feeding, "SuperModelReport1", QStringLiteral("Super Model Report (30+ days no food)"), none, Later);
    feeding->addSeparator();
    pickListToday = item(feeding, "FeederPickList1", QStringLiteral("Feeder Pick List (for today)"), none, Built);
    pickListFuture = item(feeding, "FutureDatePickList1", QStringLiteral("Future Date Pick List"), none, Built);
    pickListProblem =
        item(feeding, "ProblemFeederPickList1", QStringLiteral("Problem Feeder Info Pick List"), none, Built);
    pickListGenerate =
        item(feeding, "FuturePickListGenerate1", QStringLiteral("Future Pick List (generate)"), none, Built);
    pickListGenerate->setVisible(false);
    submenu(reports, "Financial1", QStringLiteral("Financial"), Later);
    submenu(reports, "QuickInfo1", QStringLiteral("Quick Info"), Later);
    submenu(reports, "SpecimenReports1", QStringLiteral("Specimen Reports"), Later);
    submenu(reports, "ProductionReports1", QStringLiteral("Production Reports"), Later);
    maleBreedingReport = item(reports, "MaleBreedingReport1", QStringLiteral("Male Breeding Report"),
                              QKeySequence(Qt::ALT | Qt::Key_M), Built);
    customReportViewer = item(reports, "CustomReportViewer1", QStringLiteral("Custom Report Viewer"),
                              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V), Built);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    QMenu* filterMenu = submenu(view, "FilterDatabase1", QStringLiteral("Filter Database"), Built);
    filter[0] = item(filterMenu, "HideSoldAnimals1", QStringLiteral("Hide Sold Animals"), none, Built);
    filter[1] =
        item(filterMenu, "HideDeceasedAnimals1", QStringLiteral("Hide Deceased Animals"), none, Built);
    filter[2] = item(filterMenu, "HideAllInactives1", QStringLiteral("Hide All Inactives"), none, Built);
    filter[3] = item(filterMenu, "ShowAll1", QStringLiteral("Show All"), none, Built);
    for (QAction* a : filter)
        a->setCheckable(true);
    clutchRecords = item(view, "ClutchRecords1", QStringLiteral("Clutch Records"), Qt::Key_F8, Built);

    QMenu* helpMenu = bar->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("HelpMenu"));
    help = item(helpMenu, "Help1", QStringLiteral("&Help"), Qt::Key_F1, Built);
    forum = item(helpMenu, "OnlineForum1", QStringLiteral("Online Forum"), none, Built);
    helpMenu->addSeparator();
    about = item(helpMenu, "About1", QStringLiteral("&About"), none, Built);

    // Tools: never shown; the scanner sends these keys.
    genTrack = item(nullptr, "GenTrack1", QStringLiteral("GenTrack"), QKeySequence(Qt::CTRL | Qt::Key_Backslash),
                    Built);
    saveClutchInfo = item(nullptr, "SaveClutchInfo1", QStringLiteral("SaveClutchInfo"),
                          QKeySequence(Qt::CTRL | Qt::Key_Minus), Built);
    item(nullptr, "Wakeup1", QStringLiteral("Wakeup"), QKeySequence(Qt::CTRL | Qt::Key_6), Later);

    // Hidden commands that other commands invoke; the barcode button beside the animal runs the last.
    actRptSettings = item(nullptr, "actrptsettings1", QStringLiteral("act rpt settings"), none, Built);
    chartsSettings = item(nullptr, "chartssettings1", QStringLiteral("charts settings"), none, Built);
    printBarcode = item(nullptr, "PrintBarcode1", QStringLiteral("Print barcode for this animal."), none, Built);
}

} // namespace tovan::ui
