#pragma once

#include "scanning/StationSession.h"

#include <QDate>
#include <QMainWindow>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

class MainReports;

// The scanning window (Tscan): a portable scanner types its memory into the collection area;
// "Process Data" parses and posts it under the station this window holds. The main window waits
// disabled while it is open; closing lets the station go and frees the window.
class ScanningWindow : public QMainWindow {
    Q_OBJECT

public:
    static QString breedingSheetReport(); // "Reports/VQB_BreedingScanSheet.rpt"

    ScanningWindow(app::Session& session, app::Prompter& prompter, MainReports& reports,
                   const QDate& processingDate, QWidget* mainWindow);
    ~ScanningWindow() override;

    const scanning::StationSession& station() const { return m_station; }

signals:
    // A run stored activity records (and maybe stock and clutches).
    void posted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void buildMenus();
    void takeStation(int index);
    void offerPendingBatch();
    void feederStateChosen(int index);
    void processData();
    void cancelLastScan();
    void breedingSheet();
    void showPhase(const QString& phase, int done, int total);
    void recode(bool animals);
    QStringList collected() const;
    void focusCollection();

    app::Session& m_session;
    app::Prompter& m_prompter;
    MainReports& m_reports;
    QWidget* m_mainWindow;
    scanning::StationSession m_station;
    bool m_shownOnce = false;

    QComboBox* m_stations = nullptr;
    QDateEdit* m_date = nullptr;
    QComboBox* m_feederState = nullptr;
    QPushButton* m_process = nullptr;
    QAction* m_processAction = nullptr;
    QGroupBox* m_gaugeBox = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLineEdit* m_parsedLine = nullptr;
    QPlainTextEdit* m_collection = nullptr;
    QPlainTextEdit* m_errorLog = nullptr;
    QPushButton* m_cancelLast = nullptr;
    QPushButton* m_sheet = nullptr;
};

} // namespace tovan::ui
