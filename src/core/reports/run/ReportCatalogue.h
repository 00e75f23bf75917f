#pragma once

#include "ReportRequest.h"

#include <optional>

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app

namespace tovan::reports {

class ReportJobs;

// The requests of the main window's report commands: which job runs which file with which
// selection, prompts and settings.
class ReportCatalogue {
public:
    enum class Order { Ascending, Descending };

    static const QString ActivityGroup;     // "Activity and Financial Reports"
    static const QString BarcodeLabelGroup; // "Main Screen Barcode Label"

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

    // "Default Label Format": the rack style when labelfreedom.ini is there, else the standard.
    bool freedomLabels() const;

private:
    ReportRequest activityRequest(const QString& file, const QStringList& selection) const;

    ReportJobs& m_jobs;
    const app::SettingsFiles& m_files;
};

} // namespace tovan::reports
