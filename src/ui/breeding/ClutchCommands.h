#pragma once

#include "records/Gauge.h"

#include <QObject>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

class ClutchDataPage;
class MainReports;

// The Clutch Data tab's commands that reach beyond the tab: "Generate Tracking Records" (and
// the hidden "GenTrack") and "Print Clutch Label", with the label printed after a new egg clutch
// when the setting asks for it.
class ClutchCommands : public QObject {
    Q_OBJECT

public:
    ClutchCommands(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                   ClutchDataPage& page, MainReports& reports, records::Gauge gauge, QObject* parent = nullptr);

    void generate();
    void printLabel();
    // A clutch activity was stored: its label when "printclutch.ini" is there and it is an egg clutch.
    void clutchStored(const QString& femaleId, const QString& clutchId);

signals:
    void setupRequested();
    void activityTabRequested();
    void scanningBoxRequested();
    // New animals were stored: the main window's list reads them.
    void animalsAdded();

private:
    app::Session& m_session;
    app::Prompter& m_prompter;
    records::AnimalRecord& m_record;
    ClutchDataPage& m_page;
    MainReports& m_reports;
    records::Gauge m_gauge;
};

} // namespace tovan::ui
