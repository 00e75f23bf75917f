#pragma once

#include "BandLayout.h"

#include <functional>

namespace tovan::reports {

// The bands of a section in print order for its rows [first, end): the report header; per row the
// group footers that close before it, the group headers that open at it, the details; then the
// last group footers and the report footer. Page headers and footers belong to the page flow.
class BandSequence {
public:
    static void walk(const SectionRun& run, int first, int end,
                     const std::function<void(const Band& band, const BandPlace& place)>& put);
};

} // namespace tovan::reports
