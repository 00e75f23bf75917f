#pragma once

#include "racks/RackPlacement.h"
#include "reports/run/ReportJob.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::records {
class AnimalRecord;
}
namespace tovan::reports {
class PrinterService;
}

namespace tovan::ui {

class RackFindWindow;
class RackGrid;
class RackMaintenanceBox;

// "Rack Operations" (Track): one rack at a time as a grid of tubs; creating, clearing and deleting
// racks, placing animals, rack feedings and the maintenance schedule. Made once by the main
// window, which waits while it is shown; closing it drops every tub's mark and prepared feeding.
// Every rule is in core/racks.
class RackWindow : public QDialog {
    Q_OBJECT

public:
    RackWindow(app::Session& session, records::AnimalRecord& animal, app::Prompter& prompter,
               QWidget* parent = nullptr);

    // Shows the window on the given rack (the current animal's), or on the first rack.
    void open(const QString& rackId);
    void selectRack(const QString& rackId);
    QString rackId() const;
    // The cell menu's commands act on this tub (set by a right click).
    void setTarget(int tub) { m_target = tub; }

    // Commands, also reached from the menus and buttons.
    void newRack();
    void createRack();
    void cancelNewRack();
    void clearRack();
    void deleteRack();
    void startScannerBuild();
    void processScans();
    void toggleTarget();
    void selectAll();
    void prepareFeedings();
    void changeFood();
    void postFeedings();
    void placeAnimal(const QString& animalId);
    void removeFromTarget();
    void markComplete(int chore);
    void printSheet();
    void printCageCards(bool fiveBySeven);
    // Where the rack sheet goes; without one "Print Rack Sheet" stays disabled.
    void setPrinterService(reports::PrinterService* printer);

signals:
    // The animal records changed behind the main window's back (placement, posting).
    void animalsChanged();
    void activitiesChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    QWidget* buildLeft();
    QWidget* buildFoodEditor();
    void buildMenus(QWidget* bar);
    void fillRackBox(const QString& select);
    void redraw();
    void refreshMaintenance();
    void setCreating(bool on);
    void showCellMenu(int tub, const QPoint& at);
    void hover(std::optional<int> tub);
    void goToAnimal(int tub);
    void foodOk();
    QStringList scanLines() const;
    racks::RackPlacement::EmptyFirstLine emptyFirstLine() const;
    // The tub each scanned line lands in, updated as the scanner types.
    void showScanPlan();
    void closeFoodEditor();

    app::Session& m_session;
    records::AnimalRecord& m_animal;
    app::Prompter& m_prompter;
    int m_target = 0;
    std::optional<int> m_hoverTub;
    bool m_creating = false;
    bool m_filling = false;

    QComboBox* m_select = nullptr;
    QLineEdit* m_rackId = nullptr;
    QWidget* m_createBox = nullptr;
    QSpinBox* m_columns = nullptr;
    QSpinBox* m_rows = nullptr;
    QPushButton* m_cancelNew = nullptr;
    RackMaintenanceBox* m_maint = nullptr;
    QDateEdit* m_date = nullptr;
    QPushButton* m_post = nullptr;
    QProgressBar* m_progress = nullptr;
    QStackedWidget* m_centre = nullptr;
    RackGrid* m_grid = nullptr;
    QPlainTextEdit* m_scans = nullptr;
    QListWidget* m_scanPlan = nullptr;
    QWidget* m_firstLineChoice = nullptr;
    QRadioButton* m_leadingEnter = nullptr;
    QLabel* m_name = nullptr;
    QWidget* m_foodEditor = nullptr;
    QComboBox* m_foodType = nullptr;
    QComboBox* m_foodState = nullptr;
    QSpinBox* m_foodQty = nullptr;
    QPointer<RackFindWindow> m_find;
    reports::PrinterService* m_printer = nullptr;
    QAction* m_printSheet = nullptr;
    reports::ReportJob m_job{QStringLiteral("rack")}; // its own: previews at normal size
};

} // namespace tovan::ui
