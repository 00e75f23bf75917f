#pragma once

#include "reports/run/ReportCatalogueEntry.h"
#include "reports/run/ReportRequest.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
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
class ReportCatalogue;
class ReportJob;
} // namespace tovan::reports

namespace tovan::ui {

class DesktopReportOutputs;
class MainMenus;
class RecordHeader;

// The main window's report commands: the Reports menu items that are built, the report buttons,
// the hidden settings commands, and the desktop outputs every run of the program goes to.
class MainReports : public QObject {
    Q_OBJECT

public:
    MainReports(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record, MainMenus& menus,
                RecordHeader& header, QWidget& window);
    ~MainReports() override;

    // Runs a request: the commands of other windows use this with the general job.
    void run(const reports::ReportRequest& request);
    // "CageCard": the animal shown's 4x6 or 5x7 card by the setup's card format.
    void printCageCard();
    // Where every printed page of the program goes.
    reports::PrinterService& printer();
    // The requests of the main window's report commands, for the commands kept elsewhere.
    const reports::ReportCatalogue& catalogue() const { return *m_catalogue; }
    // The job the BarCodes menu prints on, wherever the menu hangs.
    reports::ReportJob& barcodesJob() { return *m_barcodesJob; }

private:
    void follow(QAbstractButton* button, QAction* command);
    void updateCommands();
    void connectCatalogue();
    static bool pickList(const reports::ReportCatalogueEntry& entry);
    reports::AnimalShown shown() const;
    std::optional<reports::ReportRequest> cageCardRequest() const;
    void runForAnimal(const std::function<reports::ReportRequest(const QString&)>& make);
    void applySettings(bool (*apply)(app::Session&));

    app::Session& m_session;
    app::Prompter& m_prompter;
    records::AnimalRecord& m_record;
    MainMenus& m_menus;
    QWidget& m_window;
    std::unique_ptr<DesktopReportOutputs> m_outputs;
    std::unique_ptr<reports::ReportCatalogue> m_catalogue;
    std::unique_ptr<reports::ReportJob> m_barcodesJob;
    QAbstractButton* m_cageCardButton = nullptr;
};

} // namespace tovan::ui
