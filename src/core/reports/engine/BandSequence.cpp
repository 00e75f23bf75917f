/*
 * Emits a section's bands for the rows [first, end) in print order, handing each band and its
 * BandPlace to `put`. Groups open and close where `run.breakLevel` says a row breaks, and a group
 * header takes its end from `run.groupEnd`, cut to `end`. Bands of one kind and level come out in
 * the order `bandsOf` lists them.
 */
#include "BandSequence.h"

namespace tovan::reports {

void BandSequence::walk(const SectionRun& run, int first, int end,
                        const std::function<void(const Band& band, const BandPlace& place)>& put) {
    const ReportSection& s = *run.section;
    const int levels = int(s.groups.size());
    const bool empty = end <= first;
    const auto each = [&](Band::Kind kind, int level, const BandPlace& place) {
        for (const Band* b : s.bandsOf(kind, level))
            put(*b, place);
    };
    // A sub-report's rows are one parent's share of its query: groups end at the share's end.
    const auto groupEnd = [&](int level, int r) { return std::min(end, run.groupEnd.at(level).at(r)); };

    // With no rows, the header's current row is -1, and no details or group bands follow.
    each(Band::Kind::ReportHeader, 0, BandPlace{empty ? -1 : first, first, end, 1, 0});
    // Holds the row where each group level last opened, so a footer can cover rows from that start
    // up to the row that closes it.
    QList<int> groupStart(levels, first);
    for (int r = first; r < end; ++r) {
        // The first row opens every group. A later row's break level names the outermost group
        // that changes there, so that group and every group inside it close and reopen. For
        // example, with two groups and break level 1 at row 5, only the inner group's footer and
        // header print before row 5.
        const int level = r == first ? 0 : run.breakLevel.at(r);
        // Footers close innermost first, from the deepest level down to the break level.
        if (r > first)
            for (int g = levels - 1; g >= level; --g)
                each(Band::Kind::GroupFooter, g + 1, BandPlace{r - 1, groupStart.at(g), r, 1, 0});
        for (int g = level; g < levels; ++g) {
            groupStart[g] = r;
            each(Band::Kind::GroupHeader, g + 1, BandPlace{r, r, groupEnd(g, r), 1, 0});
        }
        // The fifth value counts details from 1 within this range, so row `first` is detail 1.
        each(Band::Kind::Detail, 0, BandPlace{r, first, end, 1, r - first + 1});
    }
    // Closes every group still open after the last row, innermost first; with no rows no group was
    // opened, so no footer prints.
    if (!empty)
        for (int g = levels - 1; g >= 0; --g)
            each(Band::Kind::GroupFooter, g + 1, BandPlace{end - 1, groupStart.at(g), end, 1, 0});
    each(Band::Kind::ReportFooter, 0, BandPlace{empty ? -1 : end - 1, first, end, 1, 0});
}

} // namespace tovan::reports
