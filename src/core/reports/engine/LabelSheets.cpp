/*
 * Places label bands into a grid of sheets. For each data row, every label band shown for that row
 * is laid out and put at the next grid position, counted from the grid's start. Dividing the
 * position by columns × rows gives the sheet, and the remainder gives the cell.
 */
#include "LabelSheets.h"

namespace tovan::reports {

QList<RenderedPage> LabelSheets::lay(const ReportDefinition& def, const SectionRun& run, BandLayout& layout,
                                     const QRectF& content) {
    const LabelGrid& g = *def.main.labels;
    const int perSheet = g.columns * g.rows;
    // Positions count from zero, so start 1 is position 0. With 3 columns and start 5, the first
    // label goes to the second row, second column.
    int position = g.start - 1;
    QList<RenderedPage> pages;
    const QList<const Band*> bands = def.main.bandsOf(Band::Kind::Label);
    for (int r = 0; r < run.data.rows.size(); ++r)
        for (const Band* b : bands) {
            if (!layout.shows(*b, run, r))
                continue;
            LaidBand laid = layout.lay(*b, run, BandPlace{r, r, r + 1, position / perSheet + 1, r + 1});
            // A label whose sub-report runs longer than the label goes on over the next labels.
            for (bool more = true; more;) {
                LaidBand tail;
                // Each piece takes one position: first the head cut at the label's height, then
                // what is left.
                more = laid.splitAt(g.height, tail);
                const int sheet = position / perSheet;
                const int cell = position % perSheet;
                // Sheets are added up to the one needed, so a start beyond the first sheet leaves
                // blank sheets before it.
                while (pages.size() <= sheet)
                    pages << RenderedPage();
                laid.moveBy(content.topLeft() +
                            QPointF((cell % g.columns) * (g.width + g.hgap), (cell / g.columns) * (g.height + g.vgap)));
                pages[sheet].items += laid.items;
                ++position;
                laid = std::move(tail);
            }
        }
    if (pages.isEmpty())
        pages << RenderedPage();
    return pages;
}

} // namespace tovan::reports
