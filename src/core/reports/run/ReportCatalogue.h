#pragma once

#include "ReportCatalogueEntry.h"
#include "ReportRequest.h"

#include <QDateTime>
#include <optional>

namespace tovan::store {
class Database;
}

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app

namespace tovan::reports {

class ReportJob;
class ReportJobs;

// The requests of the main window's report commands: which job runs which file with which
// selection, prompts and settings.
class ReportCatalogue {
public:
    enum class Order { Ascending, Descending };

    ReportCatalogue(ReportJobs& jobs, const app::SettingsFiles& files) : m_jobs(jobs), m_files(files) {}

    // Reports, "Activity": the lifetime activity of the current animal or of all active animals,
    // and the same narrowed to one kind the keeper picks.
    ReportRequest lifetimeActivity(Order order, const QString& animalId) const;
    ReportRequest lifetimeActivityAll(Order order) const;
    ReportRequest pickActivity(Order order, const QString& animalId) const;
    ReportRequest pickActivityAll(Order order) const;
    // "Male Breeding Report": refused with a message unless the animal's Sex is "M".
    std::optional<ReportRequest> maleBreeding(const QString& animalId, const QString& sex,
                                              app::Prompter& prompter) const;
    // "Print barcode for this animal.": the roll label in the chosen label format.
    ReportRequest barcodeLabel(const QString& animalId) const;

    // The labels of a clutch's generated animals on the general job, group "Barcode Labels",
    // straight to the printer when this computer has settings for the group.
    ReportRequest hatchlingLabels(const QStringList& animalIds) const;
    // "Print Clutch Label": the shown clutch of the current animal, on the clutch job.
    ReportRequest clutchLabel(const QString& animalId, const QString& clutchId) const;

    // "Complete Sale": the sold animal's receipt on the general job.
    ReportRequest saleReceipt(const QString& animalId) const;
    // The Feeding menu's pick lists on the general job, after feedpick.db is filled. `listDate` is
    // the pick-list date shown in the title; `dateFormat` the short date form of the store.
    ReportRequest pickListToday(const QDateTime& listDate, const QString& dateFormat) const;
    ReportRequest pickListFuture(const QDateTime& listDate, const QString& dateFormat) const;
    ReportRequest pickListProblem() const;
    // A date and time as the report titles show it: the short date, then the time.
    static QString dateTimeText(const QDateTime& at, const QString& dateFormat);

    // "Default Label Format": the rack style when labelfreedom.ini is there, else the standard.
    bool freedomLabels() const;

    // A command of the Reports menu (ReportCatalogueMenus::reports) for the animal shown: nothing
    // when it needs a stored animal and none is shown, when "Male Breeding Report" refuses, and for
    // the pick lists, whose runs build their list first (feeding::PickListPrint).
    std::optional<ReportRequest> request(const ReportCatalogueEntry& command, const AnimalShown& animal,
                                         store::Database& db, app::Prompter& prompter) const;
    // A BarCodes command on the job of the window it is attached to: the report's own selection.
    static ReportRequest barcodeRequest(const ReportCatalogueEntry& command, ReportJob& job);
    // The file a command loads with the settings as they are now.
    QString fileNow(const ReportCatalogueEntry& command) const;
    // "CageCard" (and the clutch window's "Print Cage Cards for Clutch"): the animal's 4x6 or 5x7
    // card by "Default card format for Cage Card button" (4x6 unless 5x7.ini); nothing without an
    // animal.
    std::optional<ReportRequest> cageCardButton(const QString& animalId) const;

private:
    ReportRequest activityRequest(const QString& file, const QStringList& selection) const;

    ReportJobs& m_jobs;
    const app::SettingsFiles& m_files;
};

} // namespace tovan::reports
