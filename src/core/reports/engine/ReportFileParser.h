#pragma once

#include "ReportDefinition.h"

namespace tovan::reports {

// Reads the text of a report file (format: docs/REPORTS.md) into a checked definition: every
// table and field against the data model, every parameter a formula names, every sub-report an
// item places. Throws ReportError naming the file, line and column.
class ReportFileParser {
public:
    static ReportDefinition parse(const QString& path, const QString& text);
};

} // namespace tovan::reports
