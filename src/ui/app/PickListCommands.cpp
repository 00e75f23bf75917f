#include "PickListCommands.h"

#include "MainMenus.h"
#include "MainReports.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "feeding/PickListBuilder.h"
#include "feeding/ProcessingDateDialog.h"
#include "reports/run/ReportCatalogue.h"
#include "store/StoreError.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace tovan::ui {

using feeding::PickListKind;

PickListCommands::PickListCommands(app::Session& session, app::Prompter& prompter, MainMenus& menus,
                                   MainReports& reports, records::Gauge gauge, QWidget& window)
    : QObject(&window), m_session(session), m_prompter(prompter), m_reports(reports), m_gauge(std::move(gauge)),
      m_window(window) {
    connect(menus.pickListToday, &QAction::triggered, this, &PickListCommands::today);
    connect(menus.pickListFuture, &QAction::triggered, this, &PickListCommands::future);
    connect(menus.pickListProblem, &QAction::triggered, this, &PickListCommands::problem);
    connect(menus.pickListGenerate, &QAction::triggered, this, &PickListCommands::generateFuture);
}

PickListCommands::~PickListCommands() = default;

// The busy cursor stays until the report run ends (the runner puts the arrow back); a failed
// build puts it back itself.
bool PickListCommands::build(PickListKind kind, const QDateTime& reference) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        feeding::PickListBuilder builder(m_session.db());
        builder.build(kind, m_session.collectionFilter(), reference,
                      [this](int done, int total) { m_gauge.set(done, total); });
        m_gauge.off();
        return true;
    } catch (const std::exception& e) {
        m_gauge.off();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        m_prompter.warning(store::errorText(e));
        return false;
    }
}

void PickListCommands::today() {
    m_pickListDate = QDateTime::currentDateTime();
    if (build(PickListKind::Today, m_pickListDate))
        m_reports.run(m_reports.catalogue().pickListToday(m_pickListDate, m_session.db().dateTextFormat()));
}

void PickListCommands::future() {
    ProcessingDateDialog::showOnce(
        m_session.db().dateTextFormat(),
        [this](const QDate& chosen) {
            m_pickListDate = QDateTime(chosen, QTime::currentTime());
            generateFuture();
        },
        &m_window);
}

void PickListCommands::generateFuture() {
    if (build(PickListKind::Future, m_pickListDate))
        m_reports.run(m_reports.catalogue().pickListFuture(m_pickListDate, m_session.db().dateTextFormat()));
}

void PickListCommands::problem() {
    m_pickListDate = QDateTime::currentDateTime();
    if (build(PickListKind::Problem, m_pickListDate))
        m_reports.run(m_reports.catalogue().pickListProblem());
}

} // namespace tovan::ui
