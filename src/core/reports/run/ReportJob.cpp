#include "ReportJob.h"

namespace tovan::reports {

void ReportJob::load(const QString& fullPath) {
    m_reportFile = fullPath;
    // The selection, the prompts and the names of one report mean nothing to the next: a growth
    // chart after the pick list is never titled with the list's date.
    m_formula.clear();
    m_promptValues.clear();
    m_exportName.clear();
    m_title.clear();
}

} // namespace tovan::reports
