#pragma once

#include "ReportDefinition.h"

namespace tovan::reports {

// Lays a loaded report out into pages for one run: reads each section with one query, then flows
// the bands down the pages (a band is never split; a page header and footer on every page) or
// fills the label grid sheet by sheet. Every report has at least one page.
class ReportRenderer {
public:
    static RenderedReport render(const ReportDefinition& def, const RunInput& input);
};

} // namespace tovan::reports
