#pragma once

#include "BandLayout.h"

namespace tovan::reports {

// Flows a report's bands down its pages: the report header above the page header on the first
// page, a page header and footer on every page, a band never split (one that does not fit goes to
// the next page) unless it is taller than a whole page (a long sub-report), "newpage" bands on a
// fresh page.
class PageFlow {
public:
    PageFlow(const ReportDefinition& def, const SectionRun& run, BandLayout& layout, const QRectF& content);
    QList<RenderedPage> run();

private:
    void startPage();
    void pageHeaders(int row);
    void finishPage();
    void place(LaidBand laid);
    // A band taller than what is left of a fresh page goes on over the next pages, cut between
    // its items.
    void placeAcrossPages(LaidBand laid, int row);
    void put(const Band& band, BandPlace at);

    const SectionRun& m_run;
    BandLayout& m_layout;
    QRectF m_content;
    QList<const Band*> m_headers, m_footers;
    double m_footerRoom = 0;
    QList<RenderedPage> m_pages;
    RenderedPage m_current;
    int m_page = 0;
    double m_y = 0;
    bool m_hasBody = false; // anything below the page header
    bool m_hasRows = false; // anything but the report header
    bool m_headerPending = false;
    int m_lastRow = -1;
};

} // namespace tovan::reports
