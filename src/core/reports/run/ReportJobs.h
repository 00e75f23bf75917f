#pragma once

#include "ReportJob.h"

#include <QString>
#include <array>
#include <memory>

namespace tovan::reports {

// The main window's eight report jobs, prepared when it is created: some with a report loaded.
// Their preview windows open maximised.
class ReportJobs {
public:
    // base: the base folder the preloaded report files are named in.
    explicit ReportJobs(const QString& base);

    ReportJob& general() { return *m_jobs[0]; }         // Crpe1
    ReportJob& activity() { return *m_jobs[1]; }        // Crpelifetimeactivityallanimals
    ReportJob& cageCards() { return *m_jobs[2]; }       // CrpeCageCards
    ReportJob& collectionSummary() { return *m_jobs[3]; } // Crpecollectionsummary
    ReportJob& maleBreeding() { return *m_jobs[4]; }    // Crpemalebreeding
    ReportJob& singleCard() { return *m_jobs[5]; }      // Crpesinglecard
    ReportJob& cageCards5x7() { return *m_jobs[6]; }    // crpecagecards5x7
    ReportJob& clutch() { return *m_jobs[7]; }          // crpeclutch

    // By its name ("Crpe1"); nullptr for another name.
    ReportJob* find(const QString& name);

private:
    std::array<std::unique_ptr<ReportJob>, 8> m_jobs;
};

} // namespace tovan::reports
