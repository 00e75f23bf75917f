#pragma once

#include "BandLayout.h"

namespace tovan::reports {

// Fills the label grid: one label band per row, left to right and top to bottom from the start
// position, a new sheet when one is full. A report that selects nothing gives one blank sheet.
class LabelSheets {
public:
    static QList<RenderedPage> lay(const ReportDefinition& def, const SectionRun& run, BandLayout& layout,
                                   const QRectF& content);
};

} // namespace tovan::reports
