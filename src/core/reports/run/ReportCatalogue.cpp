/*
 * Builds the ReportRequest behind each report command. Each method picks a job from ReportJobs, a
 * file under Reports/, a selection from Selection and, for most, a printer-settings group. The
 * activity reports share activityRequest, and the label files switch between two layouts through
 * freedomLabels(). The pick-list requests only describe the run.
 */
#include "ReportCatalogue.h"

#include "ReportJobs.h"
#include "Selection.h"
#include "app/Prompter.h"
#include "app/SettingsFiles.h"
#include "reports/ReportGroups.h"

namespace tovan::reports {

namespace {

// Ascending and descending lifetime reports are separate files; the descending one carries no
// suffix.
QString lifetimeFile(ReportCatalogue::Order order) {
    return order == ReportCatalogue::Order::Ascending ? QStringLiteral("Reports/lifetimeactivityallasc.rpt")
                                                      : QStringLiteral("Reports/lifetimeactivityall.rpt");
}

QString pickFile(ReportCatalogue::Order order) {
    return order == ReportCatalogue::Order::Ascending ? QStringLiteral("Reports/singlelifetimeactivityallasc.rpt")
                                                      : QStringLiteral("Reports/singlelifetimeactivityalldesc.rpt");
}

// This is appended to the animal clause so that the rows narrow to one activity kind. {?Activity}
// is answered by the first prompt, which pickActivity and pickActivityAll fill with the kinds.
const QString pickedKind = QStringLiteral(" and {Activity.Activity} = {?Activity}");

} // namespace

// Common base of the activity commands: the activity job and the activity report group, plus the
// caller's file and selection.
ReportRequest ReportCatalogue::activityRequest(const QString& file, const QStringList& selection) const {
    ReportRequest r;
    r.job = &m_jobs.activity();
    r.reportFile = file;
    r.selection = selection;
    r.setGroup(activityGroup());
    return r;
}

ReportRequest ReportCatalogue::lifetimeActivity(Order order, const QString& animalId) const {
    return activityRequest(lifetimeFile(order), Selection::currentAnimal(animalId));
}

// Each order loads its own file, so the order a keeper asks for does not depend on which activity
// report ran before.
ReportRequest ReportCatalogue::lifetimeActivityAll(Order order) const {
    ReportRequest r = activityRequest(lifetimeFile(order), Selection::activeAnimals());
    r.exportName = QStringLiteral("Activity report");
    return r;
}

ReportRequest ReportCatalogue::pickActivity(Order order, const QString& animalId) const {
    // Only the first clause of the animal selection is kept, with the kind condition joined onto
    // its end.
    ReportRequest r = activityRequest(pickFile(order), {Selection::currentAnimal(animalId).first() + pickedKind});
    r.prompts[0] = Selection::activityKinds(m_files);
    return r;
}

ReportRequest ReportCatalogue::pickActivityAll(Order order) const {
    ReportRequest r = activityRequest(pickFile(order), {Selection::activeAnimals().first() + pickedKind});
    r.prompts[0] = Selection::activityKinds(m_files);
    return r;
}

std::optional<ReportRequest> ReportCatalogue::maleBreeding(const QString& animalId, const QString& sex,
                                                           app::Prompter& prompter) const {
    // This is an exact match, so a lower-case "m" or an empty sex is refused just like a female.
    if (sex != QLatin1String("M")) {
        prompter.message(QStringLiteral("Please select a Male to report on."));
        return std::nullopt;
    }
    ReportRequest r;
    r.job = &m_jobs.maleBreeding();
    r.keepLoaded = true;
    // The animal is matched as the pair partner of the activity rows, with the dates bounded by
    // the {?DateRange} parameter.
    r.selection = QStringList{QStringLiteral("{Activity.PairedWith} = ") + Selection::literal(animalId) +
                              QStringLiteral(" and {Activity.Date} = {?DateRange}")};
    r.setGroup(activityGroup());
    return r;
}

ReportRequest ReportCatalogue::barcodeLabel(const QString& animalId) const {
    ReportRequest r;
    r.job = &m_jobs.general();
    r.reportFile = freedomLabels() ? QStringLiteral("Reports/barcodelabelsinglerollfreedom.rpt")
                                   : QStringLiteral("Reports/barcodelabelsingleroll.rpt");
    r.selection = Selection::currentAnimal(animalId);
    r.setGroup(barcodeLabelGroup());
    return r;
}

ReportRequest ReportCatalogue::hatchlingLabels(const QStringList& animalIds) const {
    ReportRequest r;
    r.job = &m_jobs.general();
    r.reportFile = freedomLabels() ? QStringLiteral("Reports/barcodelabelsinglerollfreedom.rpt")
                                   : QStringLiteral("Reports/barcodelabelsingleroll.rpt");
    // Selects every given id at once rather than the current animal.
    r.selection = Selection::idList(animalIds);
    r.setGroup(QStringLiteral("Barcode Labels"));
    r.forcePrinter = true;
    return r;
}

ReportRequest ReportCatalogue::clutchLabel(const QString& animalId, const QString& clutchId) const {
    ReportRequest r;
    r.job = &m_jobs.clutch();
    r.reportFile = freedomLabels() ? QStringLiteral("Reports/clutchlabelfreedom.rpt")
                                   : QStringLiteral("Reports/clutchlabel.rpt");
    // The clutch id narrows the animal's clause to the one clutch shown; the second entry starts
    // with " and " to follow the first.
    r.selection = QStringList{Selection::currentAnimal(animalId).first(),
                              QStringLiteral(" and {Clutch.ClutchId} = ") + Selection::literal(clutchId)};
    r.setGroup(QStringLiteral("Clutch Label"));
    return r;
}

bool ReportCatalogue::freedomLabels() const {
    return m_files.flag(app::SettingsFiles::Where::Program, QStringLiteral("labelfreedom.ini"));
}

ReportRequest ReportCatalogue::saleReceipt(const QString& animalId) const {
    ReportRequest r;
    r.job = &m_jobs.general();
    r.reportFile = QStringLiteral("Reports/rcpt.rpt");
    r.selection = Selection::currentAnimal(animalId);
    r.setGroup(activityGroup());
    return r;
}

QString ReportCatalogue::dateTimeText(const QDateTime& at, const QString& dateFormat) {
    // The time part is fixed whatever the date form: the hour without padding, then AM/PM. For
    // example, dateFormat "dd.MM.yyyy" gives the pattern "dd.MM.yyyy h:mm:ss AP".
    return at.toString(dateFormat + QStringLiteral(" h:mm:ss AP"));
}

ReportRequest ReportCatalogue::pickListToday(const QDateTime& listDate, const QString& dateFormat) const {
    // Uses the same file and title as the future list. Only the group is added, which gives it the
    // activity reports' printer settings.
    ReportRequest r = pickListFuture(listDate, dateFormat);
    r.setGroup(activityGroup());
    return r;
}

// No group: the general job prints or previews as its last run did.
ReportRequest ReportCatalogue::pickListFuture(const QDateTime& listDate, const QString& dateFormat) const {
    ReportRequest r;
    r.job = &m_jobs.general();
    r.reportFile = QStringLiteral("Reports/picklistnew.rpt");
    // The title carries the list date, so a printed list shows which day it is for.
    r.title = QStringLiteral("Pick List Date is: ") + dateTimeText(listDate, dateFormat);
    return r;
}

ReportRequest ReportCatalogue::pickListProblem() const {
    ReportRequest r;
    r.job = &m_jobs.general();
    // A different file, with no title and no group.
    r.reportFile = QStringLiteral("Reports/picklist2.rpt");
    return r;
}

} // namespace tovan::reports
