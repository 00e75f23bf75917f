#pragma once

#include "ReportDefinition.h"
#include "ReportFileLine.h"

namespace tovan::reports {

// One item line of a band: text, line, box, image, barcode, chart or subreport, with its
// settings. Fields are checked later, against the band's section.
class ReportItemParser {
public:
    static ReportItem parse(const ReportFileLine& line, const QFont& defaultFont, bool inSubreport);
};

} // namespace tovan::reports
