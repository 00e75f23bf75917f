/*
 * Flows a report's bands down its pages using a y cursor. BandSequence::walk hands each band and
 * its place to put, which lays the band out and starts a fresh page when it does not fit or asks
 * for one. The band is then placed, and cut over several pages when it is taller than the room
 * left. Page headers wait in m_headerPending until the first band that is not the report header.
 * finishPage draws the footers in room kept at the bottom, then adds the page.
 */
#include "PageFlow.h"

#include "BandSequence.h"

#include <algorithm>

namespace tovan::reports {

PageFlow::PageFlow(const ReportDefinition& def, const SectionRun& run, BandLayout& layout, const QRectF& content)
    : m_run(run), m_layout(layout), m_content(content) {
    m_headers = def.main.bandsOf(Band::Kind::PageHeader);
    m_footers = def.main.bandsOf(Band::Kind::PageFooter);
    // Room for every footer is kept, whether each footer is shown or not.
    for (const Band* f : m_footers)
        m_footerRoom += f->height;
}

QList<RenderedPage> PageFlow::run() {
    const int n = int(m_run.data.rows.size());
    startPage();
    BandSequence::walk(m_run, 0, n, [this](const Band& band, const BandPlace& place) { put(band, place); });
    // A run that placed nothing still shows its page headers, with row -1 when there are no rows.
    if (m_headerPending)
        pageHeaders(n > 0 ? 0 : -1);
    finishPage();
    return m_pages;
}

void PageFlow::startPage() {
    ++m_page;
    m_current = RenderedPage();
    m_y = m_content.top();
    m_hasBody = false;
    m_hasRows = false;
    m_headerPending = true;
}

void PageFlow::pageHeaders(int row) {
    m_headerPending = false;
    for (const Band* h : m_headers)
        if (m_layout.shows(*h, m_run, row))
            place(m_layout.lay(*h, m_run, BandPlace{row, 0, int(m_run.data.rows.size()), m_page, 0}));
}

void PageFlow::finishPage() {
    double y = m_content.bottom() - m_footerRoom;
    for (const Band* f : m_footers) {
        // A hidden footer does not move y, so the footers after it rise into its place.
        if (!m_layout.shows(*f, m_run, m_lastRow))
            continue;
        LaidBand laid = m_layout.lay(*f, m_run, BandPlace{m_lastRow, 0, int(m_run.data.rows.size()), m_page, 0});
        laid.moveBy(QPointF(m_content.left(), y));
        m_current.items += laid.items;
        y += f->height;
    }
    m_pages << m_current;
}

void PageFlow::place(LaidBand laid) {
    laid.moveBy(QPointF(m_content.left(), m_y));
    m_current.items += laid.items;
    m_y += laid.height;
}

void PageFlow::placeAcrossPages(LaidBand laid, int row) {
    LaidBand tail;
    // Each piece fills the room above the footers. Its tail goes on a fresh page, under headers
    // laid for the same row.
    while (laid.splitAt(m_content.bottom() - m_footerRoom - m_y, tail)) {
        place(std::move(laid));
        finishPage();
        startPage();
        pageHeaders(row);
        laid = std::move(tail);
    }
    place(std::move(laid));
}

void PageFlow::put(const Band& band, BandPlace at) {
    if (!m_layout.shows(band, m_run, at.row))
        return;
    // On the first page the report header comes above the page header.
    if (m_headerPending && band.kind != Band::Kind::ReportHeader)
        pageHeaders(at.row);
    at.page = m_page;
    LaidBand laid = m_layout.lay(band, m_run, at);
    // The 0.01 pt margin allows for rounding in the heights.
    const bool full = m_y + laid.height > m_content.bottom() - m_footerRoom + 0.01;
    // A new page is not started for a page that holds nothing but its headers.
    if ((m_hasBody && full) || (m_hasRows && band.newPage)) {
        finishPage();
        startPage();
        if (band.kind != Band::Kind::ReportHeader)
            pageHeaders(at.row);
        at.page = m_page;
        // The band is laid out again so it sees the new page number.
        laid = m_layout.lay(band, m_run, at);
    }
    placeAcrossPages(std::move(laid), at.row);
    m_hasBody = true;
    m_hasRows = m_hasRows || band.kind != Band::Kind::ReportHeader;
    if (at.row >= 0)
        m_lastRow = at.row;
}

} // namespace tovan::reports
