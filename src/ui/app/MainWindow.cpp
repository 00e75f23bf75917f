/*
 * Builds and runs the main record window: an animal record with its field binder and photos model,
 * five tabs, a header with the navigator, and a right-hand button column placed by hand on each
 * resize. Menu actions and page signals are wired to handlers that mostly commit pending field
 * edits first and then act on the record. The constructor builds the helper objects for reports,
 * pick lists, data, clutches and live scanning in an order where each finds what it takes already
 * made. Record signals flow into recordChanged, which refreshes the fields, command states, photos
 * and details. The details wait, flagged by m_detailsStale, while the window is hidden or
 * disabled. The start-up steps run once after the first show, and closeEvent carries out the
 * single shut-down.
 */
#include "MainWindow.h"

#include "activity/RecordActivityDialog.h"
#include "backup/BackupWindow.h"
#include "feeding/FeederInventoryWindow.h"
#include "records/CageTypesWindow.h"
#include "records/CustomersWindow.h"
#include "records/RecordMenus.h"
#include "records/SpeciesListWindow.h"
#include "genetics/GenotypeDialog.h"
#include "genetics/PairingPlannerWindow.h"
#include "genetics/PairingPlanReport.h"
#include "reports/run/ReportJobs.h"
#include "records/SpeciesReferenceWindow.h"
#include "records/VendorsWindow.h"
#include "feeding/FoodItemsWindow.h"

#include "AboutWindow.h"
#include "activity/ActivityItemsWindow.h"
#include "activity/ActivityPage.h"
#include "activity/BulkActivityWindow.h"
#include "racks/RackBoxes.h"
#include "racks/RackWindow.h"
#include "activity/QuickPost.h"
#include "activity/DefaultDateDialog.h"
#include "ButtonColumn.h"
#include "ClutchDataPage.h"
#include "DataCommands.h"
#include "breeding/ClutchCommands.h"
#include "breeding/ClutchRecordsWindow.h"
#include "CommandButton.h"
#include "MainMenus.h"
#include "MenuKeysFirst.h"
#include "SecondaryWindow.h"
#include "WindowLayout.h"
#include "PickListCommands.h"
#include "LiveScanning.h"
#include "MainReports.h"
#include "RecordHeader.h"
#include "WebLinks.h"
#include "app/Session.h"
#include "records/AnimalRecord.h"
#include "app/CsvExportCommand.h"
#include "app/LegacyImportCommand.h"
#include "records/FieldBinder.h"
#include "records/GenealogyPage.h"
#include "records/GeneralPage.h"
#include "records/NavigationOutline.h"
#include "records/NavigationTreeWindow.h"
#include "records/NewIdDialog.h"
#include "photos/AlbumPicture.h"
#include "photos/AnimalPhotos.h"
#include "photos/PhotosPage.h"
#include "photos/PhotosWindow.h"
#include "records/AnimalDeletion.h"
#include "records/AnimalIdChange.h"
#include "reports/run/ReportCatalogue.h"
#include "search/FindWindow.h"
#include "scanning/ScanningWindow.h"
#include "setup/SetupStart.h"
#include "setup/SetupWindow.h"
#include "store/StoreError.h"
#include "store/Table.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QPushButton>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

using Where = app::SettingsFiles::Where;

using store::errorText;

} // namespace

// m_binder is handed *m_record, so the record has to be constructed before it; the record, binder
// and photos model are all parented to this window.
MainWindow::MainWindow(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_prompter(prompter),
      m_record(new records::AnimalRecord(session, prompter, this)),
      m_binder(new FieldBinder(*m_record, prompter, this)),
      m_photos(new photos::AnimalPhotos(session.db(), prompter, this)) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Tovan Husbandry Database"));
    setMinimumSize(800, 575);
    resize(910, 611);
    // Where the keeper left it, else centred.
    if (!WindowLayout::restore(this, session.folders().program, layoutSection()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());

    // MainMenus must exist before anything below that reads its actions: the header,
    // connectCommands and every helper object.
    m_menus = std::make_unique<MainMenus>(*this);
    new MenuKeysFirst(this);
    // Refresh is made here rather than in MainMenus and is passed to the header as the last
    // navigator action.
    m_refresh = new QAction(QStringLiteral("Refresh"), this);
    m_refresh->setObjectName(QStringLiteral("Refresh1"));
    const std::pair<QAction*, QStyle::StandardPixmap> icons[] = {
        {m_menus->first, QStyle::SP_MediaSkipBackward},
        {m_menus->prior, QStyle::SP_MediaSeekBackward},
        {m_menus->next, QStyle::SP_MediaSeekForward},
        {m_menus->last, QStyle::SP_MediaSkipForward},
        {m_refresh, QStyle::SP_BrowserReload}};
    // All five navigator actions take standard icons from the current style.
    for (const auto& [action, icon] : icons)
        action->setIcon(style()->standardIcon(icon));
    m_menus->first->setToolTip(QStringLiteral("First animal (F9)"));
    m_menus->prior->setToolTip(QStringLiteral("Previous animal (F10)"));
    m_menus->next->setToolTip(QStringLiteral("Next animal (F11)"));
    m_menus->last->setToolTip(QStringLiteral("Last animal (F12)"));
    m_refresh->setToolTip(QStringLiteral("Read the animal again"));

    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("frame"));
    // The header binds its fields through the binder and receives the navigator actions in the
    // order first, prior, next, last, refresh.
    m_header = new RecordHeader(
        *m_binder, {m_menus->first, m_menus->prior, m_menus->next, m_menus->last, m_refresh}, m_central);
    m_tabs = new QTabWidget(m_central);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    buildTabs();
    m_buttons = new ButtonColumn(m_central);
    setCentralWidget(m_central);
    // Resizes of m_central are caught by eventFilter, which calls layoutRegions to place the
    // header, tabs and buttons.
    m_central->installEventFilter(this);

    // The windows made at start, in order: setup (its start questions), Record Activity, Find.
    prepareSetup();
    connectCommands();
    findWindow();
    // MainReports needs the menus and header built above. The helpers after it take it by
    // reference, so it has to come first.
    m_reports = new MainReports(m_session, m_prompter, *m_record, *m_menus, *m_header, *this);
    m_printer = &m_reports->printer(); // the system's printers until a test hands in its own
    // gauge() wraps the header's progress bar, so long operations in these helpers report progress
    // there.
    m_pickLists = new PickListCommands(m_session, *m_menus, *m_reports, gauge(), *this);
    auto* data = m_dataCommands = new DataCommands(m_session, m_prompter, *m_record, *m_menus, gauge(), *this);
    connect(data, &DataCommands::webInventorySetupRequested, this,
            [this] { showSetupPage(QStringLiteral("webInventoryTab")); });
    connectClutchCommands();
    connectGenetics();
    // LiveScanning takes m_recordActivity, made in connectCommands, and the header's scan box, so
    // it must run after both.
    connectLiveScanning();
    readUserSetup();
    syncFilterMarks();
    // This runs while the window is still hidden, so refreshDetails only marks the details stale,
    // and showEvent fills them in on the first show.
    recordChanged(true);
}

MainWindow::~MainWindow() {
    // Closing the widget below moves focus out of the fields; a window going away stores nothing
    // and must not reach commands whose menus are already gone.
    m_header->disconnect();
    m_record->disconnect();
    delete m_photosWindow.data(); // before the photos it shows
}

// The tabs are added here in the order stepTab cycles through them: General, Activity, Clutch
// Data, Genealogy, Photos.
void MainWindow::buildTabs() {
    m_general = new GeneralPage(*m_binder);
    m_tabs->addTab(m_general, QStringLiteral("General"));
    m_activity = new ActivityPage(m_session, m_prompter, *m_binder);
    m_tabs->addTab(m_activity, QStringLiteral("Activity"));
    m_clutch = new ClutchDataPage(m_session, m_prompter, *m_record);
    m_tabs->addTab(m_clutch, QStringLiteral("Clutch Data"));
    m_tabs->addTab(new GenealogyPage(*m_binder), QStringLiteral("Genealogy"));
    m_photosPage = new PhotosPage(*m_photos);
    m_tabs->addTab(m_photosPage, QStringLiteral("Photos"));
    // The General page's picture and the Photos tab share the one AnimalPhotos model, so both show
    // the same animal.
    auto* picture = new AlbumPicture(*m_photos);
    picture->setObjectName(QStringLiteral("generalPicture"));
    picture->setToolTip(QStringLiteral("Click to see all the animal's photos"));
    picture->setCursor(Qt::PointingHandCursor);
    m_general->setPicture(picture);
    auto* rackBoxes = new RackBoxes(m_session, *m_record, m_prompter, m_general);
    m_general->setRackBoxes(rackBoxes);
    // After a rack move the focus goes to the rack operations button when the column has one;
    // otherwise the focus stays where it is.
    connect(rackBoxes, &RackBoxes::moved, this, [this] {
        if (auto* ops = m_buttons->findChild<QWidget*>(QStringLiteral("rackopsbtn")))
            ops->setFocus();
    });
    m_generalPicture = picture;
}

void MainWindow::connectCommands() {
    MainMenus& m = *m_menus;
    // currentChanged means the record moved to another animal and also refreshes the details.
    // stateChanged only updates fields, commands and photos.
    connect(m_record, &records::AnimalRecord::currentChanged, this, [this] { recordChanged(true); });
    connect(m_record, &records::AnimalRecord::stateChanged, this, [this] { recordChanged(false); });
    connect(m_header, &RecordHeader::idLeft, this, &MainWindow::leaveIdField);
    connect(m_generalPicture, &PictureView::clicked, this, [this] { m_tabs->setCurrentWidget(m_photosPage); });
    connect(m_photosPage, &PhotosPage::editPhotosRequested, this, &MainWindow::showPhotosWindow);

    connect(m.newMasterRecord, &QAction::triggered, this, &MainWindow::newRecord);
    connect(m.save, &QAction::triggered, this, &MainWindow::saveRecord);
    connect(m.exit, &QAction::triggered, this, &QWidget::close);
    connect(m.changeDefaultDate, &QAction::triggered, this, &MainWindow::changeDefaultDate);
    connect(m.exportAllCsv, &QAction::triggered, this, [this] { exportAllTablesAsCsv(m_session, m_prompter); });
    connect(m.importOlderData, &QAction::triggered, this, &MainWindow::importOlderData);
    connect(m.activityList, &QAction::triggered, this, &MainWindow::showActivityItems);
    m_recordActivity = new RecordActivityDialog(m_session, *m_record, m_prompter, this);
    // The dialog gets a pointer to m_defaultDate rather than a copy of the date.
    m_recordActivity->setDefaultDate(&m_defaultDate);
    connect(m_recordActivity, &RecordActivityDialog::stored, m_activity, &ActivityPage::reread);
    connect(m.newActivity, &QAction::triggered, m_recordActivity, &RecordActivityDialog::openNew);
    connect(m_activity, &ActivityPage::editRequested, m_recordActivity, &RecordActivityDialog::openEdit);
    m_activity->setEditAvailable(true);
    // The clutch page follows whichever activity row becomes current on the Activity page.
    connect(m_activity, &ActivityPage::currentRecordChanged, m_clutch, &ClutchDataPage::showClutchOf);
    connect(m.saveClutchInfo, &QAction::triggered, m_clutch, &ClutchDataPage::saveClutchInfo);
    connect(m.vendors, &QAction::triggered, this, [this] { VendorsWindow::showOnce(m_session, m_prompter, this); });
    connect(m.customers, &QAction::triggered, this, &MainWindow::showCustomers);
    // The session's sale flag is raised before showCustomers runs, so it is already set when the
    // customers window is shown.
    connect(m.soldAnimal, &QAction::triggered, this, [this] {
        m_session.flags().saleMode = true;
        showCustomers();
    });
    connect(m.cageTypes, &QAction::triggered, this,
            [this] { CageTypesWindow::showOnce(m_session, m_prompter, this); });
    attachPickMenus();
    connect(m.speciesList, &QAction::triggered, this,
            [this] { SpeciesListWindow::showOnce(m_session, m_prompter, std::nullopt, this); });
    connect(m_general->findChild<QPushButton*>(QStringLiteral("lookupSpecies")), &QPushButton::clicked, this,
            &MainWindow::lookUpSpecies);
    connect(m_general->findChild<QPushButton*>(QStringLiteral("lookupMorph")), &QPushButton::clicked, this,
            &MainWindow::lookUpMorph);
    connect(m_clutch, &ClutchDataPage::animalRequested, this, &MainWindow::chooseAnimal);
    connect(m_clutch, &ClutchDataPage::activityTabRequested, this, [this] { m_tabs->setCurrentWidget(m_activity); });
    connect(m_clutch, &ClutchDataPage::clutchTabRequested, this, [this] { m_tabs->setCurrentWidget(m_clutch); });
    connect(m_recordActivity, &RecordActivityDialog::clutchCreated, m_clutch, &ClutchDataPage::showClutchOf);
    connect(m_recordActivity, &RecordActivityDialog::clutchCreated, this, [this] { m_tabs->setCurrentWidget(m_clutch); });
    connect(m_clutch, &ClutchDataPage::clutchActivityRequested, this,
            [this](const QString&, const QString& clutchId) { m_activity->selectClutch(clutchId); });
    connect(m_clutch, &ClutchDataPage::scanningBoxRequested, this, &MainWindow::focusScanningBox);
    connect(m_activity, &ActivityPage::quickPostRequested, this, &MainWindow::quickPost);
    connect(m.bulkActivity, &QAction::triggered, this, &MainWindow::showBulkActivity);
    connect(m.rackOperations, &QAction::triggered, this, &MainWindow::showRackOperations);
    connect(m.scanningMode, &QAction::triggered, this, &MainWindow::showScanningWindow);
    // showOnce may hand back a window that is already open. Qt::UniqueConnection keeps a repeated
    // trigger from connecting the same signal again and running its handler twice.
    connect(m.feederInventory, &QAction::triggered, this,
            [this] {
                if (FeederInventoryWindow* w = FeederInventoryWindow::showOnce(m_session, m_prompter, this)) {
                    connect(w, &FeederInventoryWindow::addVendorRequested, this, &MainWindow::addVendor,
                            Qt::UniqueConnection);
                    connect(w, &FeederInventoryWindow::foodItemsShown, this, &MainWindow::followFoodItems,
                            Qt::UniqueConnection);
                }
            });
    // Both ways of reaching Food Items, this menu and the feeder window's foodItemsShown, end in
    // followFoodItems.
    connect(m.foodItemList, &QAction::triggered, this,
            [this] { followFoodItems(FoodItemsWindow::showOnce(m_session, m_prompter, this)); });
    // Showing the Activity tab reads the animal's records again.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        // While the details are stale, refreshDetails loads the Activity page once the window is
        // usable again, so no extra reread happens now.
        if (m_tabs->currentWidget() == m_activity && !m_detailsStale)
            m_activity->reread();
    });
    connect(m.editRecord, &QAction::triggered, this, &MainWindow::editRecord);
    connect(m.cancelEdits, &QAction::triggered, this, &MainWindow::cancelEdits);
    connect(m.changeAnimalId, &QAction::triggered, this, &MainWindow::changeAnimalId);
    connect(m.deleteRecord, &QAction::triggered, this, &MainWindow::deleteRecord);
    connect(m.find, &QAction::triggered, this, &MainWindow::showFind);
    connect(m.navigationTree, &QAction::triggered, this, &MainWindow::showNavigationTree);
    connect(m.nextTab, &QAction::triggered, this, [this] { stepTab(1); });
    connect(m.previousTab, &QAction::triggered, this, [this] { stepTab(-1); });
    // Each navigator action hands a member-function pointer to moveTo, which commits pending edits
    // first and then lands on the last activity.
    connect(m.first, &QAction::triggered, this, [this] { moveTo(&records::AnimalRecord::first); });
    connect(m.last, &QAction::triggered, this, [this] { moveTo(&records::AnimalRecord::last); });
    connect(m.prior, &QAction::triggered, this, [this] { moveTo(&records::AnimalRecord::prior); });
    connect(m.next, &QAction::triggered, this, [this] { moveTo(&records::AnimalRecord::next); });
    connect(m_refresh, &QAction::triggered, this, [this] { moveTo(&records::AnimalRecord::refresh); });
    // Filter actions match CollectionFilter items by position: the i-th action clicks Item(i).
    for (int i = 0; i < int(m.filter.size()); ++i)
        connect(m.filter[i], &QAction::triggered, this,
                [this, i] { clickFilter(records::CollectionFilter::Item(i)); });
    connect(m.help, &QAction::triggered, this,
            [this] { openLink(WebLinks(m_session.folders().program).help()); });
    connect(m.forum, &QAction::triggered, this,
            [this] { openLink(WebLinks(m_session.folders().program).forum()); });
    connect(m.systemSetup, &QAction::triggered, this, &MainWindow::showSetup);
    connect(m.about, &QAction::triggered, this,
            [this] { AboutWindow::showOnce(m_session.folders().program); });

    // Each button of the column follows a menu action found by its object name, taking over its
    // trigger and enabled state.
    m_buttons->follow(QStringLiteral("findbtn"), m.find);
    m_buttons->follow(QStringLiteral("helpbtn"), m.help);
    m_buttons->follow(QStringLiteral("newabtn"), m.newMasterRecord);
    m_buttons->follow(QStringLiteral("editbtn"), m.editRecord);
    m_buttons->follow(QStringLiteral("savebtn"), m.save);
    m_buttons->follow(QStringLiteral("cancelbtn"), m.cancelEdits);
    m_buttons->follow(QStringLiteral("feederinvbtn"), m.feederInventory);
    m_buttons->follow(QStringLiteral("bulkactbtn"), m.bulkActivity);
    m_buttons->follow(QStringLiteral("rackopsbtn"), m.rackOperations);
    m_buttons->follow(QStringLiteral("picklistbtn"), m.pickListToday);
    m_buttons->follow(QStringLiteral("scanbtn"), m.scanningMode);
    followCommand(m_activity->findChild<QPushButton*>(QStringLiteral("newActBtn")), m.newActivity);
}

// The scanning box takes the focus (emptied) only while it is enabled.
void MainWindow::focusScanningBox() {
    m_liveScanning->liveScan();
}

void MainWindow::connectClutchCommands() {
    m_clutchCommands = new ClutchCommands(m_session, m_prompter, *m_record, *m_clutch, *m_reports, gauge(), this);
    connect(m_menus->genTrack, &QAction::triggered, m_clutchCommands, &ClutchCommands::generate);
    connect(m_recordActivity, &RecordActivityDialog::clutchCreated, m_clutchCommands, &ClutchCommands::clutchStored);
    connect(m_clutchCommands, &ClutchCommands::setupRequested, this,
            [this] { showSetupPage(QStringLiteral("hatchlingIdTab")); });
    connect(m_clutchCommands, &ClutchCommands::activityTabRequested, this,
            [this] { m_tabs->setCurrentWidget(m_activity); });
    connect(m_clutchCommands, &ClutchCommands::scanningBoxRequested, this, &MainWindow::focusScanningBox);
    // The list reads the new animals; the clutch stays the one shown.
    connect(m_clutchCommands, &ClutchCommands::animalsAdded, this, [this] {
        const QString femaleId = m_clutch->clutch().femaleId();
        const QString clutchId = m_clutch->clutch().clutchId();
        m_record->refresh();
        m_activity->selectClutch(clutchId);
        m_clutch->showClutchOf(femaleId, clutchId);
    });
    connect(m_menus->clutchRecords, &QAction::triggered, this, &MainWindow::showClutchRecords);
}

// Locating can leave the record where it was, so success is checked by comparing IDs without
// regard to case. For example, asking for "ab12" while "AB12" is shown returns true.
bool MainWindow::makeCurrent(const QString& id) {
    chooseAnimal(id);
    return !m_record->isEmpty() && m_record->id().compare(id, Qt::CaseInsensitive) == 0;
}

// Nothing changes on the pages when the female cannot be made current. Otherwise the Clutch tab
// comes forward, and both the activity list and the clutch page are set to that clutch.
bool MainWindow::openClutch(const QString& femaleId, const QString& clutchId) {
    if (!makeCurrent(femaleId))
        return false;
    m_tabs->setCurrentWidget(m_clutch);
    m_activity->selectClutch(clutchId);
    m_clutch->showClutchOf(femaleId, clutchId);
    return true;
}

void MainWindow::connectLiveScanning() {
    LiveScanning::Hooks hooks;
    // Shows the scanned animal and, unless details are deferred, moves its activity list to the
    // last entry. false tells LiveScanning that the animal could not be reached.
    hooks.showAnimal = [this](const QString& id) {
        if (!makeCurrent(id))
            return false;
        if (!m_detailsStale)
            m_activity->moveToLast();
        return true;
    };
    hooks.quickPost = [this](const QString& kind) { quickPost(kind); };
    hooks.showClutch = [this](const QString& femaleId, const QString& clutchId) {
        return openClutch(femaleId, clutchId);
    };
    m_liveScanning = new LiveScanning(m_session, m_prompter, *m_record, *m_recordActivity, *m_clutch,
                                      *m_header->scanBox(), m_menus->printBarcode, std::move(hooks), this);
    connect(m_menus->liveScan, &QAction::triggered, m_liveScanning, &LiveScanning::liveScan);
    connect(m_menus->wakeup, &QAction::triggered, m_liveScanning, [this] {
        m_liveScanning->liveScan();
        m_liveScanning->liveScan();
    });
}

// "Activate Scanning Mode": one scanning window at a time; the main window waits while it is open.
void MainWindow::showScanningWindow() {
    if (m_scanning)
        return;
    // Pending field edits are committed before the scanning window opens, and the window receives
    // the default date as it stands at this moment.
    m_binder->commitPending();
    m_scanning = new ScanningWindow(m_session, m_prompter, *m_reports, m_defaultDate.date(), this);
    m_scanning->setWindowFlags(SecondaryWindow::windowFlags);
    // After each post the record is refreshed only when no edit is open, while the activity list
    // is reread every time.
    connect(m_scanning, &ScanningWindow::posted, this, [this] {
        if (!m_record->editing() && !m_record->secondHalfEditing())
            m_record->refresh();
        m_activity->reread();
    });
    SecondaryWindow::showOver(m_scanning, this);
}

void MainWindow::connectGenetics() {
    connect(m_menus->pairingPlanner, &QAction::triggered, this, [this] { showPairingPlanner(); });
    connect(m_menus->pairingPlan, &QAction::triggered, this, [this] {
        // The season's pairing plan is built from the database and runs on the session's general
        // report job.
        m_reports->run(genetics::PairingPlanReport::seasonRequest(m_session.reportJobs().general(), m_session.db()));
    });
    connect(m_activity, &ActivityPage::planPairingRequested, this,
            [this](const QString& id, const QString& mate, const QString& mateMorph) {
                // From the Activity page the planner is shown the computed sire and dam with 0
                // young.
                const genetics::PairingPlanner::Pair p =
                    genetics::PairingPlanner(m_session.db()).pairOf(id, mate, mateMorph);
                showPairingPlanner()->showPair(p.sireId, p.sireMorph, p.damId, 0);
            });
    connect(m_clutch, &ClutchDataPage::planPairingRequested, this,
            [this](const QString& sireId, const QString& sireMorph, const QString& damId, int young) {
                showPairingPlanner()->showPair(sireId, sireMorph, damId, young);
            });
    connect(m_general->findChild<QPushButton*>(QStringLiteral("genotypeBtn")), &QPushButton::clicked, this, [this] {
        // Pending edits are committed before the dialog reads the record. The UniqueConnection
        // flags guard against reconnecting to a dialog that showOnce returns again.
        m_binder->commitPending();
        GenotypeDialog* w = GenotypeDialog::showOnce(m_session, m_prompter, *m_record, this);
        connect(w, &GenotypeDialog::morphChosen, this, &MainWindow::setMorph, Qt::UniqueConnection);
        connect(w, &GenotypeDialog::morphStored, this, &MainWindow::rereadRecord, Qt::UniqueConnection);
    });
}

PairingPlannerWindow* MainWindow::showPairingPlanner() {
    return PairingPlannerWindow::showOnce(m_session, m_prompter, *m_reports, this);
}

void MainWindow::rereadRecord() {
    // Going through moveTo commits pending field edits first and moves the activity list to its
    // last entry after the reread.
    moveTo(&records::AnimalRecord::refresh);
}

void MainWindow::showClutchRecords() {
    ClutchRecordsWindow::MainWindowHooks hooks;
    hooks.openClutch = [this](const QString& femaleId, const QString& clutchId) {
        return openClutch(femaleId, clutchId);
    };
    // Opening an animal from the clutch records fails without effect when it cannot be made
    // current; otherwise the Activity tab comes forward.
    hooks.openAnimal = [this](const QString& id) {
        if (!makeCurrent(id))
            return false;
        m_tabs->setCurrentWidget(m_activity);
        return true;
    };
    // Any change made in the clutch records window makes the clutch page read its clutch again.
    hooks.clutchesChanged = [this] { m_clutch->rereadClutch(); };
    ClutchRecordsWindow::showOnce(m_session, m_prompter, *m_reports, std::move(hooks), this);
}

// "Hide Financial Edits" is a setting of the data folder, read once per run.
void MainWindow::readUserSetup() {
    try {
        store::Table setup(m_session.db(), QStringLiteral("usersetup.DB"));
        // Only the first row is read. An empty table leaves the financial fields shown, and on an
        // error the warning appears without changing the page's setting.
        setup.first();
        m_general->setFinancialHidden(!setup.isEmpty() && setup.asBool(QStringLiteral("Hidefinancial")));
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
}

// What the setup options prepare at every start: backup folder, feeder inventory question,
// this computer's report printer settings.
void MainWindow::prepareSetup() {
    try {
        setup::SetupStart::run(m_session, m_prompter);
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
}

void MainWindow::showSetup() {
    // Made once. If construction throws, m_setup stays null, the warning is shown and nothing
    // opens, so the next request tries again.
    if (!m_setup) {
        m_binder->commitPending();
        try {
            m_setup = new SetupWindow(m_session, m_prompter, m_printer, this);
        } catch (const std::exception& e) {
            m_prompter.warning(errorText(e));
            return;
        }
        connect(m_setup, &SetupWindow::applied, this, &MainWindow::setupApplied);
        connect(m_setup, &SetupWindow::activityColoursSwitched, this, [this](bool on) {
            // The colour choice is stored in the session and applied to the Activity page at once.
            m_session.setActivityColours(on);
            m_activity->setColours(on);
        });
        // After a new data path the program closes; closing runs the usual shut-down.
        connect(m_setup, &SetupWindow::closeProgramRequested, this, &QWidget::close);
    }
    SecondaryWindow::showOver(m_setup, this);
}

void MainWindow::showSetupPage(const QString& page) {
    showSetup();
    // m_setup is checked because showSetup leaves it null when the setup window could not be made.
    if (m_setup)
        m_setup->showPage(page);
}

// OK in the setup window: the prices hidden or shown, dates in the chosen style.
void MainWindow::setupApplied() {
    readUserSetup();
    // The binder refresh redraws the fields, so the date style just chosen shows without moving
    // the record.
    m_binder->refresh();
    refreshDetails();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_central && event->type() == QEvent::Resize)
        layoutRegions();
    // The event is passed on to the base class, so the resize still reaches m_central.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::layoutRegions() {
    const int w = m_central->width();
    const int h = m_central->height();
    constexpr int margin = 6;
    constexpr int left = 8;
    // The band of TopAndBottomBand pixels holds the header above the tabs and a small margin below.
    const int tabTop = TopAndBottomBand - margin;
    // Example: with a 900-pixel-wide area and a 100-pixel column, the header and tabs get 792 −
    // ButtonGap − RightMargin pixels of width. The column starts at x = 800 − RightMargin and
    // spans the height less two margins.
    const int buttons = m_buttons->sizeHint().width();
    const int rightBand = ButtonGap + buttons + RightMargin;
    m_header->setGeometry(left, margin, w - rightBand - left, tabTop - 2 * margin);
    m_tabs->setGeometry(left, tabTop, w - rightBand - left, h - TopAndBottomBand);
    m_buttons->setGeometry(w - RightMargin - buttons, margin, buttons, h - 2 * margin);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The splash screen is closed once the main window is on screen.
    AboutWindow::closeSplash();
    if (m_detailsStale)
        refreshDetails();
    // The flag keeps showEvent, which repeats on every show, from queuing more than one
    // single-shot. The zero timer runs runShowSteps once control returns to the event loop.
    if (!m_showStepsScheduled) {
        m_showStepsScheduled = true;
        QTimer::singleShot(0, this, &MainWindow::runShowSteps);
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Becoming enabled again, for example after the species look-up closes, catches up on details
    // deferred while the window was disabled.
    if (event->type() == QEvent::EnabledChange && isEnabled() && m_detailsStale)
        refreshDetails();
}

void MainWindow::runShowSteps() {
    // m_showStepsDone limits the start-up steps to one run per window.
    if (m_showStepsDone)
        return;
    m_showStepsDone = true;
    try {
        // A failure while settling the default date only warns, and the remaining start-up steps
        // still run.
        m_defaultDate.atStart(m_session.files(), m_prompter, m_session.debug(), [this] { return askDefaultDate(); });
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
    // When the atab.ini flag is set in the program folder, the window opens on the Activity tab.
    if (m_session.files().flag(Where::Program, QStringLiteral("atab.ini")))
        m_tabs->setCurrentWidget(m_activity);
    writeOutline();

    QProgressBar* gauge = m_header->gauge();
    const QString filterBefore = m_session.collectionFilter().filterText();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Each progress report sizes and fills the bar. For example, done 3 of 10 shows 3/10, and
        // done 10 of 10 hides it. Processing events without user input keeps the window painted
        // but ignores clicks meanwhile.
        m_session.runShowSteps(m_prompter, [gauge](int done, int total) {
            gauge->setMaximum(total);
            gauge->setValue(done);
            gauge->setVisible(done < total);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        // Cursor stack on failure: wait, then arrow pushed for the warning, then popped back to
        // wait; the restore after the try block pops the wait cursor, so the stack ends empty
        // either way.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_prompter.warning(errorText(e));
        QApplication::restoreOverrideCursor();
    }
    gauge->hide();
    QApplication::restoreOverrideCursor();
    // The animal pass may have switched the filter to Show All and touched every animal.
    if (m_session.collectionFilter().filterText() != filterBefore)
        m_record->applyCollectionFilter();
    else if (!m_record->editing())
        m_record->refresh();
    syncFilterMarks();
}

void MainWindow::writeOutline() {
    try {
        records::NavigationOutline::write(m_session.db(), m_session.files());
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        // When writing fails, an open navigation tree is not reloaded and keeps what it showed.
        return;
    }
    if (m_tree && m_tree->isVisible())
        m_tree->reload();
}

void MainWindow::recordChanged(bool moved) {
    // The fields, command states and photos follow every change, while the details follow only a
    // move.
    m_binder->refresh();
    updateCommands();
    followPhotos(moved);
    if (moved)
        refreshDetails();
}

// Example: while inserting, edit, change ID and delete are off, canMove is false so all four
// navigator commands are off, and Refresh is off too. An empty record that is not inserting keeps
// Refresh on.
void MainWindow::updateCommands() {
    MainMenus& m = *m_menus;
    const bool inserting = m_record->inserting();
    const bool editing = m_record->editing() || m_record->secondHalfEditing();
    const bool empty = m_record->isEmpty();
    m.save->setEnabled(editing);
    m.cancelEdits->setEnabled(editing);
    m.editRecord->setEnabled(!empty && !inserting);
    m.changeAnimalId->setEnabled(!empty && !inserting);
    m.deleteRecord->setEnabled(!empty && !inserting);
    // A new animal waiting for its typed ID has no place among the others yet.
    const bool canMove = !inserting && !empty;
    // With no movable record both ends count as reached, which disables all four navigator
    // commands.
    const bool atFirst = !canMove || m_record->atFirst();
    const bool atLast = !canMove || m_record->atLast();
    m.first->setEnabled(!atFirst);
    m.prior->setEnabled(!atFirst);
    m.next->setEnabled(!atLast);
    m.last->setEnabled(!atLast);
    m_refresh->setEnabled(!inserting);
    m_header->setIdEnabled(m_record->idFieldEnabled());
}

// The code and the clutch history follow the animal only while the window is on screen and
// enabled; otherwise they catch up when it is again.
void MainWindow::refreshDetails() {
    // Only the header's code, the activity list and the clutch history are deferred; fields and
    // commands are updated by recordChanged either way.
    if (!isVisible() || !isEnabled()) {
        m_detailsStale = true;
        return;
    }
    m_detailsStale = false;
    try {
        m_header->showCode(m_record->scanCode());
        // A new animal still waiting for its ID shows an empty activity list.
        m_activity->showAnimal(m_record->inserting() ? QString() : m_record->id());
        m_clutch->refreshHistory();
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
}

void MainWindow::newRecord() {
    m_binder->commitPending();
    m_record->startNew();
    // When the new record asks for a typed ID, its field gets the focus with its text selected;
    // otherwise an open edit puts the focus in the name field.
    if (m_record->idFieldEnabled()) {
        m_header->idEdit()->setFocus();
        m_header->idEdit()->selectAll();
    } else if (m_record->editing()) {
        m_header->nameEdit()->setFocus();
    }
}

void MainWindow::editRecord() {
    m_binder->commitPending();
    m_record->edit();
}

void MainWindow::saveRecord() {
    m_binder->commitPending();
    // Yes to the rack question takes the sold, dead or inactive animal out of its tub.
    m_record->save();
}

void MainWindow::showCustomers() {
    m_binder->commitPending();
    // The customers window receives the record itself, and a completed sale prints its receipt
    // through printReceipt.
    CustomersWindow* w = CustomersWindow::showOnce(m_session, m_prompter, m_record, this);
    connect(w, &CustomersWindow::saleCompleted, this, &MainWindow::printReceipt, Qt::UniqueConnection);
}

// Complete Sale, step 4: the receipt of the sold animal.
void MainWindow::printReceipt(const QString& animalId) {
    // The receipt request comes from the report catalogue for the sold animal's ID and runs like
    // any other report.
    m_reports->run(m_reports->catalogue().saleReceipt(animalId));
}

void MainWindow::cancelEdits() {
    m_record->cancel();
}

records::Gauge MainWindow::gauge() {
    QProgressBar* bar = m_header->gauge();
    return {[bar](int value, int maximum) {
                // QProgressBar ignores values outside its range, so the maximum is raised to the
                // value when needed. For example, value 12 with maximum 10 sets the maximum to 12
                // and shows a full bar.
                bar->setMaximum(std::max(value, maximum));
                bar->setValue(value);
                bar->show();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            [bar] { bar->hide(); }};
}

void MainWindow::changeAnimalId() {
    // Only one New ID dialog exists at a time, and nothing happens with no animal shown.
    if (m_newId || m_record->isEmpty())
        return;
    m_binder->commitPending();
    if (!storePhotoEdits())
        return;
    auto change = std::make_unique<records::AnimalIdChange>(m_session, m_prompter, m_record, gauge());
    // When begin declines, the change object is destroyed with the unique_ptr; otherwise the
    // dialog takes ownership of it.
    if (!change->begin(m_record->id()))
        return;
    m_newId = new NewIdDialog(std::move(change), this);
    SecondaryWindow::showOver(m_newId, this);
}

void MainWindow::deleteRecord() {
    if (m_record->isEmpty())
        return;
    m_binder->commitPending();
    if (!storePhotoEdits())
        return;
    // The deletion object is a temporary that runs for the current ID and is destroyed at the end
    // of the statement.
    records::AnimalDeletion(m_session, m_prompter, m_record, gauge()).run(m_record->id());
}

void MainWindow::leaveIdField(const QString& text) {
    // The typed ID is passed on only while a new record is waiting for its ID.
    if (m_record->inserting() && m_record->idFieldEnabled())
        m_record->leaveIdField(text);
}

void MainWindow::moveTo(void (records::AnimalRecord::*move)()) {
    // Pending field edits are committed before the move, so they go to the animal they were typed
    // for.
    m_binder->commitPending();
    (m_record->*move)();
    // Every navigator button ends on the animal's last activity, also when the animal stayed.
    if (!m_detailsStale)
        m_activity->moveToLast();
}

void MainWindow::chooseAnimal(const QString& id) {
    m_binder->commitPending();
    m_record->locate(id); // an animal the collection filter hides moves nothing
}

// Made at start and kept for the run.
FindWindow* MainWindow::findWindow() {
    if (!m_find) {
        m_find = new FindWindow(m_session, m_prompter, this);
        // Choosing an animal in Find goes through chooseAnimal, which commits pending edits before
        // locating it.
        connect(m_find, &FindWindow::animalChosen, this, &MainWindow::chooseAnimal);
    }
    return m_find;
}

void MainWindow::showFind() {
    // The Find window reads the store; the main window shows what it holds now.
    if (!m_record->editing() && !m_record->secondHalfEditing())
        m_record->refresh();
    SecondaryWindow::showOver(findWindow(), this);
}

void MainWindow::showNavigationTree() {
    if (!m_tree) {
        m_tree = new NavigationTreeWindow(m_session, this);
        connect(m_tree, &NavigationTreeWindow::animalChosen, this, &MainWindow::chooseAnimal);
    }
    SecondaryWindow::showOver(m_tree, this);
}

std::optional<QDate> MainWindow::askDefaultDate() {
    // The dialog shows dates in the database's date text format.
    return DefaultDateDialog::ask(m_session.db().dateTextFormat(), this);
}

void MainWindow::changeDefaultDate() {
    m_defaultDate.change(m_session.files(), m_prompter, [this] { return askDefaultDate(); });
}

void MainWindow::quickPost(const QString& kind) {
    const activity::QuickPost::Button* button = activity::QuickPost::find(kind);
    // An unknown kind, or a Record Activity dialog that is already open, leaves things alone.
    if (!button || m_recordActivity->isVisible())
        return;
    m_recordActivity->openNew();
    m_recordActivity->setKind(kind);
    // Focus goes to the Weight box only when the button asks for it and openNew left the dialog
    // visible.
    if (button->focusWeight && m_recordActivity->isVisible())
        if (auto* weight = m_recordActivity->findChild<QLineEdit*>(QStringLiteral("Weight")))
            weight->setFocus();
}

void MainWindow::showBulkActivity() {
    // While a Bulk Activity window exists, further requests are ignored; stored entries reread the
    // Activity page.
    if (m_bulk)
        return;
    m_bulk = new BulkActivityWindow(m_session, *m_record, m_prompter, m_defaultDate.date(), this);
    connect(m_bulk, &BulkActivityWindow::stored, m_activity, &ActivityPage::reread);
    SecondaryWindow::showOver(m_bulk, this);
}

// Made once and reused; opens on the current animal's rack.
void MainWindow::showRackOperations() {
    m_binder->commitPending();
    if (!m_rack) {
        m_rack = new RackWindow(m_session, *m_record, m_prompter, this);
        // The window gets the printer as it is now; setPrinterService updates it later.
        m_rack->setPrinterService(m_printer);
        connect(m_rack, &RackWindow::animalsChanged, m_record, &records::AnimalRecord::refresh);
        connect(m_rack, &RackWindow::activitiesChanged, m_activity, &ActivityPage::reread);
    }
    // The rack window opens on the rack named in the current animal's rackid field.
    m_rack->open(m_record->text(QStringLiteral("rackid")));
}

void MainWindow::showActivityItems() {
    if (!m_activityItems) {
        m_activityItems = new ActivityItemsWindow(m_session.files(), m_prompter, this);
        // Saving the activity kinds reloads the lists of Record Activity.
        connect(m_activityItems, &ActivityItemsWindow::kindsSaved, m_recordActivity, &RecordActivityDialog::reloadLists);
    }
    SecondaryWindow::showOver(m_activityItems, this);
}

// Closing the Food Items window, from wherever it was opened, refills Record Activity's food list.
void MainWindow::followFoodItems(FoodItemsWindow* window) {
    connect(window, &FoodItemsWindow::foodListChanged, m_recordActivity, &RecordActivityDialog::reloadLists,
            Qt::UniqueConnection);
}

void MainWindow::stepTab(int delta) {
    const int count = m_tabs->count();
    // The index wraps at both ends. Example with five tabs: index 0 with delta −1 gives (0 − 1 +
    // 5) % 5 = 4, the Photos tab.
    m_tabs->setCurrentIndex((m_tabs->currentIndex() + delta + count) % count);
}

void MainWindow::clickFilter(records::CollectionFilter::Item item) {
    m_binder->commitPending();
    m_session.collectionFilter().click(item);
    // The new filter is applied to the record at once, and the menu check marks are redrawn from
    // the filter's state.
    m_record->applyCollectionFilter();
    syncFilterMarks();
}

void MainWindow::syncFilterMarks() {
    const records::CollectionFilter& filter = m_session.collectionFilter();
    for (int i = 0; i < int(m_menus->filter.size()); ++i)
        m_menus->filter[i]->setChecked(filter.checked(records::CollectionFilter::Item(i)));
}

void MainWindow::openLink(const QUrl& url) {
    // When no browser can open the link, the keeper gets a warning naming it.
    if (!QDesktopServices::openUrl(url))
        m_prompter.warning(QStringLiteral("The web browser could not be started to open ") +
                           url.toDisplayString() + QStringLiteral("."));
}

// The imported data folder is opened by closing this one the usual way; the program then
// starts again on it (see main).
void MainWindow::importOlderData() {
    m_binder->commitPending();
    const auto base = importOlderDataFolder(m_session, m_prompter, this);
    if (!base)
        return;
    // close() runs closeEvent; m_reopenBase is set only once that close was accepted.
    if (!close())
        return; // the keeper stayed (an edit kept, a window that would not close)
    m_reopenBase = base;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Once shut-down has run, further close events are accepted without repeating any of the steps
    // below.
    if (m_shutDown) {
        event->accept();
        return;
    }
    m_binder->commitPending();
    // The Photos window stores its pending change on closing, or stays open when it cannot.
    if (m_photosWindow && !m_photosWindow->close()) {
        event->ignore();
        return;
    }
    if (m_record->editing() || m_record->secondHalfEditing()) {
        if (m_prompter.confirm(QStringLiteral("Would you like to save changes?"))) {
            // postAsIs stores the record as it is; a record still editing afterwards means storing
            // failed.
            m_record->postAsIs();
            // Storing failed and its message was shown: stay open so nothing typed is lost.
            if (m_record->editing() || m_record->secondHalfEditing()) {
                event->ignore();
                return;
            }
        } else {
            m_record->cancel();
        }
    }
    // Find keeps its layout and choices, the lists windows write their lists.
    if (!SecondaryWindow::closeOpened(this)) {
        event->ignore();
        return;
    }
    // Layouts are saved only after every window agreed to close, so a cancelled close writes
    // nothing.
    WindowLayout::save(this, m_session.folders().program, layoutSection());
    m_activity->saveLayout();
    m_clutch->saveLayouts();
    BackupWindow::atShutDown(m_session, m_prompter, this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    // A shut-down failure is held until the wait cursor is restored and then shown. The window
    // still closes.
    try {
        m_session.shutDown();
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty())
        m_prompter.warning(failure);
    m_shutDown = true;
    event->accept();
}

void MainWindow::lookUpSpecies() {
    // Only one species look-up exists at a time.
    if (m_speciesReference)
        return;
    m_binder->commitPending();
    auto* w = new SpeciesReferenceWindow(m_session, this);
    m_speciesReference = w;
    connect(w, &SpeciesReferenceWindow::speciesChosen, this, [this](const QString& species, const QString& common) {
        try {
            m_record->setText(QStringLiteral("Species"), species);
            m_record->setText(QStringLiteral("CommonName"), common);
        } catch (const std::exception& e) {
            m_prompter.warning(errorText(e));
        }
        // The binder is refreshed even after a failed write, so the fields show what the record
        // holds.
        m_binder->refresh();
    });
    connect(w, &SpeciesReferenceWindow::closed, this, [this] {
        // Closing the look-up re-enables this window and starts an edit of the record.
        setEnabled(true);
        editRecord();
    });
    // Modal over this window, which waits greyed: it cannot come in front of the look-up.
    setEnabled(false);
    // The look-up is enabled explicitly after this window is disabled, which would otherwise carry
    // its disabled state down to its child.
    w->setEnabled(true);
    SecondaryWindow::showOver(w, this);
}

void MainWindow::lookUpMorph() {
    m_binder->commitPending();
    // The morph list opens on the animal's common name.
    SpeciesListWindow* w =
        SpeciesListWindow::showOnce(m_session, m_prompter, m_record->text(QStringLiteral("CommonName")), this);
    connect(w, &SpeciesListWindow::morphChosen, this, &MainWindow::setMorph, Qt::UniqueConnection);
}

void MainWindow::setMorph(const QString& morph) {
    try {
        m_record->setText(QStringLiteral("Morph"), morph);
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
    // The binder is refreshed after a failed write as well, so the field shows what the record
    // holds.
    m_binder->refresh();
}

void MainWindow::addVendor() {
    // Adding a vendor from the feeder inventory opens the vendors window on a new record.
    if (VendorsWindow* w = VendorsWindow::showOnce(m_session, m_prompter, this))
        w->newRecord();
}

// Right-click menus that fill a field from the vendor list or the cage types.
void MainWindow::attachPickMenus() {
    // writer makes one closure per field name. The closure writes the picked text into that field,
    // warns on failure and refreshes the binder.
    auto writer = [this](const QString& field) {
        return [this, field](const QString& text) {
            try {
                m_record->setText(field, text);
            } catch (const std::exception& e) {
                m_prompter.warning(errorText(e));
            }
            m_binder->refresh();
        };
    };
    for (const char* f : {"Source", "Siresource", "Damsource", "GrandSireSource", "GrandDamSource",
                          "DGrandSireSource", "DGrandDamSource", "location"}) {
        auto* box = findChild<QLineEdit*>(QLatin1String(f));
        // Fields that have no line edit in this window are skipped.
        if (!box)
            continue;
        // The location box gets the vendor menu but not the vendor tooltip.
        if (QLatin1String(f) != QLatin1String("location"))
            box->setToolTip(RecordMenus::vendorHint());
        RecordMenus::attachVendorMenu(box, m_session, m_prompter, writer(QLatin1String(f)));
    }
    if (auto* box = findChild<QLineEdit*>(QStringLiteral("cagetype")))
        RecordMenus::attachCageTypeMenu(box, m_session, m_prompter, writer(QStringLiteral("cagetype")));
}

// The photos follow the stored animal; a new one waiting for its ID has none yet.
void MainWindow::followPhotos(bool moved) {
    const bool stored = !m_record->inserting() && !m_record->isEmpty();
    const QString id = stored ? m_record->id() : QString();
    // The photos follow a move and any change of ID. For example, saving a new animal changes the
    // ID from empty to the stored one without a move.
    if (moved || id != m_photos->animalId())
        m_photos->showAnimal(id);
}

void MainWindow::showPhotosWindow() {
    if (!m_photosWindow) {
        m_photosWindow = new PhotosWindow(m_session.db(), *m_photos, m_prompter, m_printer, this);
        m_photosWindow->setWindowFlags(SecondaryWindow::windowFlags);
    }
    SecondaryWindow::showOver(m_photosWindow, this);
}

// A photo being changed is stored before a command that renames or deletes its animal.
bool MainWindow::storePhotoEdits() {
    // A false result stops the rename or delete before anything else is done.
    return m_photos->postPending(photos::AnimalPhotos::EmptyNew::Drop);
}

// Opening a file is handed on to DataCommands.
void MainWindow::openFile(const QString& path) { m_dataCommands->openFile(path); }

void MainWindow::setPrinterService(reports::PrinterService* printer) {
    // Windows already made take the new printer now, and windows made later read m_printer.
    m_printer = printer;
    if (m_photosWindow)
        m_photosWindow->setPrinterService(printer);
    if (m_rack)
        m_rack->setPrinterService(printer);
}

} // namespace tovan::ui
