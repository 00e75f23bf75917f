#pragma once

#include <optional>

#include "activity/DefaultActivityDate.h"
#include "records/CollectionFilter.h"
#include "records/Gauge.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QTabWidget;
class QUrl;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::records {
class AnimalRecord;
}
namespace tovan::photos {
class AnimalPhotos;
}

namespace tovan::reports {
class PrinterService;
}

namespace tovan::ui {

class ActivityItemsWindow;
class ActivityPage;
class BulkActivityWindow;
class RackWindow;
class RecordActivityDialog;
class SpeciesReferenceWindow;
class ButtonColumn;
class ClutchDataPage;
class DataCommands;
class FieldBinder;
class FindWindow;
class FoodItemsWindow;
class GeneralPage;
class MainMenus;
class LiveScanning;
class MainReports;
class PickListCommands;
class ClutchCommands;
class NavigationTreeWindow;
class PairingPlannerWindow;
class NewIdDialog;
class PhotosPage;
class PhotosWindow;
class PictureView;
class RecordHeader;
class ScanningWindow;
class SetupWindow;

// The frame of the program ("TForm1"): the current animal with its tabs, the menus and the button
// column, moving between animals and tabs, and the program's shut-down.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Resizing: the tab area leaves the band below its top and, on the right, the button column
    // with a gap before it and a margin after it.
    static constexpr int TopAndBottomBand = 118;
    static constexpr int ButtonGap = 18;
    static constexpr int RightMargin = 7;

    MainWindow(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What showing the window runs once: the Activity tab when atab.ini says so, the navigation
    // outline, the list upgrades and the animal pass. Showing schedules it; calling it again does nothing.
    void runShowSteps();

    records::AnimalRecord& record() { return *m_record; }
    // The date the activity windows propose for new records.
    activity::DefaultActivityDate& defaultActivityDate() { return m_defaultDate; }
    ActivityPage& activityPage() { return *m_activity; }
    // "System Setup Data": the setup window, opened once.
    void showSetup();
    // The setup window with the page of that objectName in front.
    void showSetupPage(const QString& page);
    // The current animal's photos, shown on the General and Photos tabs and in the Photos window.
    photos::AnimalPhotos& photos() { return *m_photos; }
    // Where printed pages go and which printers the setup window lists; the Photos window prints
    // only once one is given.
    void setPrinterService(reports::PrinterService* printer);
    // The report commands; other windows run their requests through it.
    MainReports& reports() { return *m_reports; }
    // The base folder the keeper asked to open in place of this one (an older data folder just
    // imported there); set once the window has closed for it.
    std::optional<QString> reopenBase() const { return m_reopenBase; }
    // A file the program was started on (a double-clicked .thd): restored or imported.
    void openFile(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString layoutSection() { return QStringLiteral("Form1"); } // in WIN.INI
    void buildTabs();
    void connectCommands();
    void layoutRegions();
    void recordChanged(bool moved);
    void updateCommands();
    void refreshDetails();
    void readUserSetup();
    void prepareSetup();
    void setupApplied();

    void newRecord();
    void editRecord();
    void saveRecord();
    void cancelEdits();
    void showCustomers();
    void printReceipt(const QString& animalId);
    void changeAnimalId();
    void deleteRecord();
    records::Gauge gauge();
    void connectClutchCommands();
    void focusScanningBox();
    void showClutchRecords();
    void connectGenetics();
    PairingPlannerWindow* showPairingPlanner();
    // The current animal read again after a command stored into it.
    void rereadRecord();
    void connectLiveScanning();
    void showScanningWindow();
    // The animal made current when the main window lists it.
    bool makeCurrent(const QString& id);
    // The Clutch Data tab on the female's clutch; false when she is not listed.
    bool openClutch(const QString& femaleId, const QString& clutchId);
    void leaveIdField(const QString& text);
    void moveTo(void (records::AnimalRecord::*move)());
    void chooseAnimal(const QString& id);
    FindWindow* findWindow();
    void showFind();
    void showNavigationTree();
    void stepTab(int delta);
    void clickFilter(records::CollectionFilter::Item item);
    void syncFilterMarks();
    void openLink(const QUrl& url);
    void writeOutline();
    std::optional<QDate> askDefaultDate();
    void changeDefaultDate();
    void importOlderData();
    void showActivityItems();
    void followFoodItems(FoodItemsWindow* window);
    void quickPost(const QString& kind);
    void showBulkActivity();
    void showRackOperations();
    void lookUpSpecies();
    void lookUpMorph();
    void setMorph(const QString& morph);
    void attachPickMenus();
    void addVendor();
    void followPhotos(bool moved);
    void showPhotosWindow();
    bool storePhotoEdits();

    app::Session& m_session;
    app::Prompter& m_prompter;
    records::AnimalRecord* m_record;
    FieldBinder* m_binder;
    photos::AnimalPhotos* m_photos;
    reports::PrinterService* m_printer = nullptr;
    std::unique_ptr<MainMenus> m_menus;
    QAction* m_refresh = nullptr;
    QWidget* m_central = nullptr;
    RecordHeader* m_header = nullptr;
    QTabWidget* m_tabs = nullptr;
    GeneralPage* m_general = nullptr;
    ActivityPage* m_activity = nullptr;
    RecordActivityDialog* m_recordActivity = nullptr;
    ClutchDataPage* m_clutch = nullptr;
    PhotosPage* m_photosPage = nullptr;
    PictureView* m_generalPicture = nullptr;
    ButtonColumn* m_buttons = nullptr;
    MainReports* m_reports = nullptr;
    PickListCommands* m_pickLists = nullptr;
    ClutchCommands* m_clutchCommands = nullptr;
    LiveScanning* m_liveScanning = nullptr;
    QPointer<FindWindow> m_find;
    QPointer<NavigationTreeWindow> m_tree;
    QPointer<NewIdDialog> m_newId;
    QPointer<ActivityItemsWindow> m_activityItems;
    QPointer<BulkActivityWindow> m_bulk;
    RackWindow* m_rack = nullptr;
    QPointer<SpeciesReferenceWindow> m_speciesReference;
    QPointer<SetupWindow> m_setup;
    QPointer<PhotosWindow> m_photosWindow;
    QPointer<ScanningWindow> m_scanning;
    activity::DefaultActivityDate m_defaultDate;
    bool m_detailsStale = true;
    bool m_showStepsScheduled = false;
    bool m_showStepsDone = false;
    bool m_shutDown = false;
    std::optional<QString> m_reopenBase;
    DataCommands* m_dataCommands = nullptr;
};

} // namespace tovan::ui
