#pragma once

#include "feeding/PickListKind.h"
#include "records/Gauge.h"

#include <QDateTime>
#include <QObject>

class QWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

class MainMenus;
class MainReports;

// The Feeding menu's pick lists: each fills feedpick.db, then prints it through the general job.
// Holds the pick-list date: now for the lists of today and problem feeders, the chosen date for the
// future list.
class PickListCommands : public QObject {
    Q_OBJECT

public:
    PickListCommands(app::Session& session, app::Prompter& prompter, MainMenus& menus, MainReports& reports,
                     records::Gauge gauge, QWidget& window);
    ~PickListCommands() override;

    QDateTime pickListDate() const { return m_pickListDate; }

    void today();
    // Opens the processing-date dialog; its OK sets the date and runs generateFuture().
    void future();
    void problem();
    // The hidden "Future Pick List (generate)": the future list for the pick-list date as last set.
    void generateFuture();

private:
    bool build(feeding::PickListKind kind, const QDateTime& reference);

    app::Session& m_session;
    app::Prompter& m_prompter;
    MainReports& m_reports;
    records::Gauge m_gauge;
    QWidget& m_window;
    QDateTime m_pickListDate = QDateTime::currentDateTime();
};

} // namespace tovan::ui
