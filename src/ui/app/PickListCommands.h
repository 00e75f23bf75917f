#pragma once

#include "feeding/PickListKind.h"
#include "records/Gauge.h"

#include <QDateTime>
#include <QObject>

class QWidget;

namespace tovan::app {
class Session;
} // namespace tovan::app

namespace tovan::ui {

class MainMenus;
class MainReports;

// The Feeding menu's pick lists: each fills feedpick.db and prints it through the general job, in
// one transaction (feeding::PickListPrint).
// Holds the pick-list date: now for the lists of today and problem feeders, the chosen date for the
// future list.
class PickListCommands : public QObject {
    Q_OBJECT

public:
    PickListCommands(app::Session& session, MainMenus& menus, MainReports& reports, records::Gauge gauge,
                     QWidget& window);
    ~PickListCommands() override;

    QDateTime pickListDate() const { return m_pickListDate; }

    void today();
    // Opens the processing-date dialog; its OK sets the date and runs generateFuture().
    void future();
    void problem();
    // The hidden "Future Pick List (generate)": the future list for the pick-list date as last set.
    void generateFuture();

private:
    // Builds the list and prints it in one run, the gauge showing the build.
    void print(feeding::PickListKind kind);

    app::Session& m_session;
    MainReports& m_reports;
    records::Gauge m_gauge;
    QWidget& m_window;
    QDateTime m_pickListDate = QDateTime::currentDateTime();
};

} // namespace tovan::ui
