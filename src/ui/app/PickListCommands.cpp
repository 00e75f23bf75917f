/*
 * Wires the four Feeding menu pick-list actions to handlers that set the pick-list date and then
 * print that kind of list. Today and problem lists stamp the current time. The future list goes
 * through the processing-date dialog, whose OK stores the chosen day and then runs generateFuture.
 * generateFuture prints for whatever date was last stored. Every path ends in print, which shows
 * the busy cursor, passes build progress to the gauge and turns the gauge off afterwards.
 */
#include "PickListCommands.h"

#include "MainMenus.h"
#include "MainReports.h"
#include "app/Session.h"
#include "feeding/PickListPrint.h"
#include "feeding/ProcessingDateDialog.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace tovan::ui {

using feeding::PickListKind;

PickListCommands::PickListCommands(app::Session& session, MainMenus& menus, MainReports& reports,
                                   records::Gauge gauge, QWidget& window)
    : QObject(&window), m_session(session), m_reports(reports), m_gauge(std::move(gauge)), m_window(window) {
    connect(menus.pickListToday, &QAction::triggered, this, &PickListCommands::today);
    connect(menus.pickListFuture, &QAction::triggered, this, &PickListCommands::future);
    connect(menus.pickListProblem, &QAction::triggered, this, &PickListCommands::problem);
    // Triggered directly, this uses the last stored date, which is the object's construction time
    // until another list sets one.
    connect(menus.pickListGenerate, &QAction::triggered, this, &PickListCommands::generateFuture);
}

PickListCommands::~PickListCommands() = default;

// The busy cursor stays until the report run ends: the runner puts the arrow back however the run
// ends, a failed build included (its message is the runner's).
void PickListCommands::print(PickListKind kind) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_reports.run(feeding::PickListPrint::request(m_session, kind, m_pickListDate,
                                                  [this](int done, int total) { m_gauge.set(done, total); }));
    // Runs once run() returns, so the gauge goes off whatever progress the build last reported.
    m_gauge.off();
}

void PickListCommands::today() {
    m_pickListDate = QDateTime::currentDateTime();
    print(PickListKind::Today);
}

void PickListCommands::future() {
    ProcessingDateDialog::showOnce(
        m_session.db().dateTextFormat(),
        [this](const QDate& chosen) {
            // The chosen day keeps the current time of day: picking a day while the clock reads
            // 14:05 gives that day at 14:05.
            m_pickListDate = QDateTime(chosen, QTime::currentTime());
            generateFuture();
        },
        &m_window);
}

void PickListCommands::generateFuture() { print(PickListKind::Future); }

void PickListCommands::problem() {
    m_pickListDate = QDateTime::currentDateTime();
    print(PickListKind::Problem);
}

} // namespace tovan::ui
