/*
 * Builds the main window's fixed set of report jobs from the table below, each opening its preview
 * maximised and some with a report file already loaded; find looks a job up by its name.
 */
#include "ReportJobs.h"

namespace tovan::reports {

namespace {

struct JobDef {
    const char* name;
    const char* preloaded; // relative to the base folder, or nothing
};

// The row order must match the fixed indices of the accessors in ReportJobs.h: row 0 is general(),
// row 7 is clutch().
const JobDef jobDefs[] = {
    {"Crpe1", nullptr},
    {"Crpelifetimeactivityallanimals", "Reports/lifetimeactivityall.rpt"},
    {"CrpeCageCards", "Reports/cagecards4x6.rpt"},
    {"Crpecollectionsummary", "Reports/collectionsummary.rpt"},
    {"Crpemalebreeding", "Reports/malebreedingactivity.rpt"},
    {"Crpesinglecard", "Reports/cagecards4x6.rpt"},
    {"crpecagecards5x7", nullptr},
    {"crpeclutch", nullptr},
};

} // namespace

ReportJobs::ReportJobs(const QString& base) {
    // Runs over all eight slots of m_jobs and reads the table row of the same index.
    for (std::size_t i = 0; i < m_jobs.size(); ++i) {
        m_jobs[i] = std::make_unique<ReportJob>(QLatin1String(jobDefs[i].name), true);
        // A null entry leaves the job empty until a request loads a file into it.
        if (jobDefs[i].preloaded)
            m_jobs[i]->load(base + QLatin1String(jobDefs[i].preloaded));
    }
}

// Linear search with exact comparison: "crpe1" does not find "Crpe1".
ReportJob* ReportJobs::find(const QString& name) {
    for (const auto& job : m_jobs)
        if (job->name() == name)
            return job.get();
    return nullptr;
}

} // namespace tovan::reports
