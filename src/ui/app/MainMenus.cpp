/*
 * Builds the main window's menu bar (File, Edit, Navigate, Reports, View, Breeding and Help) along
 * with actions that sit in no menu and serve only their shortcuts. Two helpers, item and submenu,
 * create every action and submenu with its object name, shortcut and enabled state; the window
 * parents each action, and each one is kept in a public pointer for the window to connect. The
 * Reports menu is filled from the report catalogue: each submenu title becomes a submenu, each
 * entry becomes an action placed under its title, and the named report commands are then picked
 * out of the collected list by object name. Some shortcuts are replaced afterwards with lists,
 * where the first sequence stays the one the menu shows.
 */
#include "MainMenus.h"

#include "reports/run/ReportCatalogueMenus.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace tovan::ui {

namespace {
// This is passed as the last argument of item and submenu, where it becomes the enabled state of
// the action or of the submenu's entry.
constexpr bool Built = true;
constexpr bool Later = false; // present and disabled until its feature exists
} // namespace

QAction* MainMenus::item(QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                         bool built) {
    // Parented to the window, the action is deleted with it, whether or not a menu shows it.
    auto* a = new QAction(text, &m_window);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    a->setEnabled(built);
    // An action's shortcut only works once the action is added to a widget. Actions with no menu
    // are therefore added to the window itself.
    if (menu)
        menu->addAction(a);
    else
        m_window.addAction(a); // hidden: not shown anywhere, its shortcut still works
    return a;
}

QMenu* MainMenus::submenu(QMenu* menu, const char* name, const QString& text, bool built) {
    QMenu* sub = menu->addMenu(text);
    sub->setObjectName(QLatin1String(name));
    // The submenu's own action gets the same name so that both the menu and its entry can be found
    // by it. Disabling that action greys out the whole submenu entry.
    sub->menuAction()->setObjectName(QLatin1String(name));
    sub->menuAction()->setEnabled(built);
    return sub;
}

MainMenus::MainMenus(QMainWindow& window) : m_window(window) {
    QMenuBar* bar = window.menuBar();
    // An empty sequence, used for items that have no shortcut.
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
    // All File items are created enabled. Which ones do anything depends on what the window
    // connects.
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
    // Ctrl+A selects the text of a text box; Ctrl+Shift+A opens bulk activity from anywhere.
    bulkActivity = item(edit, "BulkActivity1", QStringLiteral("Bulk Activity"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), Built);
    // setShortcuts replaces the single shortcut given to item. Listing the original first keeps
    // Ctrl+Shift+A as the one the menu displays, with Ctrl+A added as a second sequence.
    bulkActivity->setShortcuts({bulkActivity->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A)});
    scanningMode = item(edit, "ActivateScanningMode1", QStringLiteral("Activate Scanning Mode"),
                        QKeySequence(Qt::ALT | Qt::Key_S), Built);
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
    // The four moves below are given out of menu order (F9, F12, F10, F11), so the menu reads
    // First, Last, Previous, Next.
    QMenu* moves = submenu(nav, "MasterDBNavigation1", QStringLiteral("Master DB Navigation"), Built);
    first = item(moves, "First1", QStringLiteral("First"), Qt::Key_F9, Built);
    last = item(moves, "Last1", QStringLiteral("Last"), Qt::Key_F12, Built);
    prior = item(moves, "Previous1", QStringLiteral("Previous"), Qt::Key_F10, Built);
    next = item(moves, "Next1", QStringLiteral("Next"), Qt::Key_F11, Built);
    // PageUp and PageDown move between animals too, outside the grids (see MenuKeysFirst).
    prior->setShortcuts({QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_PageUp)});
    next->setShortcuts({QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_PageDown)});
    nav->addSeparator();
    liveScan = item(nav, "LiveScan1", QStringLiteral("Live Scan"), Qt::Key_F5, Built);

    QMenu* reports = bar->addMenu(QStringLiteral("&Reports"));
    reports->setObjectName(QStringLiteral("ReportsMenu"));
    // Paired by index with the catalogue's submenu titles: the first title gets
    // "ActivityReports1", and the ninth gets "ProductionReports1".
    const char* submenuNames[] = {"ActivityReports1", "CageCards1",       "CageTypeReports1",
                                  "Charts1",          "Feeding1",         "Financial1",
                                  "QuickInfo1",       "SpecimenReports1", "ProductionReports1"};
    // Keyed by title, so that a catalogue entry's menu field, and the "Feeding" lookup further
    // down, find the right submenu.
    QHash<QString, QMenu*> submenus;
    const QStringList titles = reports::ReportCatalogueMenus::reportSubmenus();
    for (int i = 0; i < titles.size(); ++i)
        submenus.insert(titles.at(i), submenu(reports, submenuNames[i], titles.at(i), Built));
    // Built and enabled here; MainReports enables each by its file and the animal shown.
    for (const reports::ReportCatalogueEntry& e : reports::ReportCatalogueMenus::reports()) {
        // An entry with no menu title goes straight into the Reports menu.
        QMenu* menu = e.menu.isEmpty() ? reports : submenus.value(e.menu);
        // item sets the object name at once, so the temporary Latin-1 bytes only need to last for
        // this call. The pair keeps the action together with its catalogue row, for MainReports to
        // enable by file and animal.
        catalogue.append({item(menu, e.name.toLatin1().constData(), e.text, none, Built), &e});
        if (e.separatorAfter)
            menu->addSeparator();
    }
    // This lambda, also named find, hides the member find for the rest of the constructor; the
    // member was set in the Navigate menu above. It looks an action up by object name among the
    // catalogue actions, so every name asked for must match a catalogue entry; in debug builds,
    // the assert stops on one that does not.
    const auto find = [this](const char* name) {
        for (const auto& [action, entry] : catalogue)
            if (action->objectName() == QLatin1String(name))
                return action;
        Q_ASSERT(false);
        return static_cast<QAction*>(nullptr);
    };
    lifetimeCurrentAsc = find("LifetimeActivityCurrentAsc1");
    lifetimeAllAsc = find("LifetimeActivityAllAsc1");
    lifetimeCurrentDesc = find("LifetimeActivityCurrentDesc1");
    lifetimeAllDesc = find("LifetimeActivityAllDesc1");
    pickCurrentAsc = find("PickActivityCurrentAsc1");
    pickAllAsc = find("PickActivityAllAsc1");
    pickCurrentDesc = find("PickActivityCurrentDesc1");
    pickAllDesc = find("PickActivityAllDesc1");
    foodCostCurrent = find("FoodCostCurrent1");
    pickListToday = find("FeederPickList1");
    pickListFuture = find("FutureDatePickList1");
    pickListProblem = find("ProblemFeederPickList1");
    // This is not a catalogue entry, so it is created here in the Feeding submenu. It is hidden at
    // once, which leaves it available only to code that triggers it.
    pickListGenerate = item(submenus.value(QStringLiteral("Feeding")), "FuturePickListGenerate1",
                            QStringLiteral("Future Pick List (generate)"), none, Built);
    pickListGenerate->setVisible(false);
    maleBreedingReport = find("MaleBreedingReport1");
    // Catalogue actions are created without shortcuts, so Alt+M is added once the action has been
    // found.
    maleBreedingReport->setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
    customReportViewer = item(reports, "CustomReportViewer1", QStringLiteral("Custom Report Viewer"),
                              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V), Built);
    // The scanning window's label menu, also here so that labels can be printed from the records.
    reports->addSeparator();
    // The separator added just before it means whatever is appended to this menu later stands
    // apart from the report commands.
    barcodesAnchor = reports;

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    QMenu* filterMenu = submenu(view, "FilterDatabase1", QStringLiteral("Filter Database"), Built);
    // The array order must match records::CollectionFilter::Item, as the header states.
    filter[0] = item(filterMenu, "HideSoldAnimals1", QStringLiteral("Hide Sold Animals"), none, Built);
    filter[1] =
        item(filterMenu, "HideDeceasedAnimals1", QStringLiteral("Hide Deceased Animals"), none, Built);
    filter[2] = item(filterMenu, "HideAllInactives1", QStringLiteral("Hide All Inactives"), none, Built);
    filter[3] = item(filterMenu, "ShowAll1", QStringLiteral("Show All"), none, Built);
    // The actions are made checkable. No action group is made here, so this code does not make the
    // four exclusive.
    for (QAction* a : filter)
        a->setCheckable(true);
    clutchRecords = item(view, "ClutchRecords1", QStringLiteral("Clutch Records"), Qt::Key_F8, Built);

    QMenu* breeding = bar->addMenu(QStringLiteral("&Breeding"));
    breeding->setObjectName(QStringLiteral("BreedingMenu"));
    pairingPlanner = item(breeding, "PairingPlanner1", QStringLiteral("Pairing Planner"), none, Built);
    pairingPlan = item(breeding, "PairingPlan1", QStringLiteral("Pairing Plan"), none, Built);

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
    wakeup = item(nullptr, "Wakeup1", QStringLiteral("Wakeup"), QKeySequence(Qt::CTRL | Qt::Key_6), Built);
    // Scanners type the control characters of these two codes as Ctrl with the caret or the
    // underscore, holding Shift on most layouts.
    wakeup->setShortcuts({wakeup->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_AsciiCircum),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_6)});
    // The same approach for the underscore: Ctrl+Minus, Ctrl+Underscore, or Ctrl+Shift+Minus.
    saveClutchInfo->setShortcuts({saveClutchInfo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Underscore),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus)});

    // Hidden commands that other commands invoke; the barcode button beside the animal runs the last.
    actRptSettings = item(nullptr, "actrptsettings1", QStringLiteral("act rpt settings"), none, Built);
    chartsSettings = item(nullptr, "chartssettings1", QStringLiteral("charts settings"), none, Built);
    // Hidden and without a shortcut, so it runs only when other code triggers it, such as the
    // barcode button the comment above names.
    printBarcode = item(nullptr, "PrintBarcode1", QStringLiteral("Print barcode for this animal."), none, Built);
}

} // namespace tovan::ui
