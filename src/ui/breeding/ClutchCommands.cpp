/*
 * Runs the Clutch Data tab's commands that reach outside the tab. generate stores the edited
 * clutch and runs HatchlingGeneration for its female and clutch. It then reports a refusal or
 * offers setup, rereads the clutch, and on success signals new animals, the scanning box and, when
 * asked, hatchling labels. printLabel and clutchStored send a clutch label to MainReports. The
 * main window acts on the signals.
 */
#include "ClutchCommands.h"

#include "app/ClutchDataPage.h"
#include "app/MainReports.h"
#include "app/Session.h"
#include "breeding/ClutchHatchlings.h"
#include "breeding/ClutchRecords.h"
#include "breeding/HatchlingGeneration.h"
#include "records/AnimalRecord.h"
#include "reports/run/ReportCatalogue.h"
#include "store/StoreError.h"

namespace tovan::ui {

using breeding::HatchlingGeneration;
using breeding::ShownClutch;

ClutchCommands::ClutchCommands(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                               ClutchDataPage& page, MainReports& reports, records::Gauge gauge, QObject* parent)
    : QObject(parent), m_session(session), m_prompter(prompter), m_record(record), m_page(page),
      m_reports(reports), m_gauge(std::move(gauge)) {
    connect(&page, &ClutchDataPage::generateRequested, this, &ClutchCommands::generate);
    connect(&page, &ClutchDataPage::printLabelRequested, this, &ClutchCommands::printLabel);
}

void ClutchCommands::generate() {
    // With no clutch record shown there is only the message, and nothing is saved or generated.
    if (!m_page.clutch().record()) {
        m_prompter.message(ShownClutch::panelLine(ShownClutch::Panel::NoClutchActivity));
        return;
    }
    // What was typed counts: the clutch being edited is stored first.
    if (!m_page.saveClutch())
        return;
    // Copied after the save so it holds the stored IDs; the page is reread further down.
    const breeding::ClutchRecord clutch = *m_page.clutch().record();
    const HatchlingGeneration::Outcome out =
        HatchlingGeneration(m_session, m_prompter, m_session.collectionFilter())
            .run(clutch.femaleId, clutch.clutchId, {true, m_gauge});
    // Setup is offered and opened only when the keeper agrees, while openSetup below opens it
    // without asking.
    if (out.offerSetup) {
        if (m_prompter.confirm(HatchlingGeneration::notSetUpQuestion()))
            emit setupRequested();
    } else if (!out.refusal.isEmpty()) {
        m_prompter.message(out.refusal);
    }
    if (out.openSetup)
        emit setupRequested();
    // The clutch is reread whatever the outcome, so the tab shows what generation stored.
    m_page.rereadClutch();
    if (!out.generated())
        return;
    emit animalsAdded();
    // When labels are to be printed, the completion message is left out and the labels follow
    // instead.
    if (!out.printLabels)
        m_prompter.message(HatchlingGeneration::completeMessage());
    emit scanningBoxRequested();
    if (out.printLabels) {
        QStringList ids;
        // If reading the hatchling IDs fails, a warning ends the command; the animals were already
        // added and announced.
        try {
            ids = breeding::ClutchHatchlings(m_session.db()).ids(clutch.clutchId);
        } catch (const std::exception& e) {
            m_prompter.warning(store::errorText(e));
            return;
        }
        m_reports.run(m_reports.catalogue().hatchlingLabels(ids));
        emit activityTabRequested();
    }
}

void ClutchCommands::printLabel() {
    const auto& clutch = m_page.clutch().record();
    // A label needs both a shown clutch and a loaded animal; otherwise nothing happens, without a
    // message.
    if (!clutch || m_record.isEmpty())
        return;
    m_reports.run(m_reports.catalogue().clutchLabel(m_record.id(), clutch->clutchId));
}

void ClutchCommands::clutchStored(const QString& femaleId, const QString& clutchId) {
    if (!m_session.files().flag(app::SettingsFiles::Where::Program, QStringLiteral("printclutch.ini")))
        return;
    std::optional<breeding::ClutchRecord> clutch;
    try {
        clutch = breeding::ClutchRecords(m_session.db()).read(femaleId, clutchId);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
        return;
    }
    // Only a clutch whose liveOrEggs is exactly "Eggs" gets a label; a live clutch or an
    // unreadable record gets none.
    if (clutch && clutch->liveOrEggs == QLatin1String("Eggs"))
        m_reports.run(m_reports.catalogue().clutchLabel(femaleId, clutchId));
}

} // namespace tovan::ui
