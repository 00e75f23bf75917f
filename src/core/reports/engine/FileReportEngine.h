#pragma once

#include "ReportEngine.h"

namespace tovan::reports {

// The program's engine: report files in our own text format (docs/REPORTS.md).
std::unique_ptr<ReportEngine> makeFileReportEngine();

} // namespace tovan::reports
