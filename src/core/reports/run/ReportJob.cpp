#include "ReportJob.h"

namespace tovan::reports {

void ReportJob::load(const QString& fullPath) {
    m_reportFile = fullPath;
    // The selection and the prompts of one report mean nothing to the next.
    m_formula.clear();
    m_promptValues.clear();
}

} // namespace tovan::reports
