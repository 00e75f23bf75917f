#pragma once

#include "RenderedReport.h"
#include "RunParameters.h"
#include "SectionRun.h"
#include "app/ScanKeySettings.h"

#include <QDateTime>
#include <QHash>

namespace tovan::reports {

// What every band of one render shares.
struct RenderContext {
    const ReportDefinition* def = nullptr;
    const RunParameters* params = nullptr;
    QString dateFormat;
    QString title;
    QDateTime printedAt;
    QHash<QString, const SectionRun*> subreports; // by lower-case name
    app::ScanKeySettings scanKeys;                // Data/scankey.ini: the keeper's scan delimiter and morph mark
};

// Where a band is printed: the row its fields come from (-1: none), the rows its counts and sums
// cover, the page and the running record number.
struct BandPlace {
    int row = -1;
    int first = 0;
    int end = 0;
    int page = 1;
    int record = 0;
};

// One band laid out for one row: its items from the band's top-left, and the height it takes
// (taller than written when a growing text or a sub-report needs more).
struct LaidBand {
    QList<PageItem> items;
    double height = 0;
    void moveBy(const QPointF& offset);
    // Cuts off what lies below `room` into `tail` (moved up to start at 0), above the first item
    // that does not fit. False when nothing needs cutting or no cut is possible (an item taller
    // than the room starts at the top).
    bool splitAt(double room, LaidBand& tail);
};

class BandLayout {
public:
    explicit BandLayout(const RenderContext& context) : m_ctx(context) {}

    // Whether the band's condition lets it print for that row.
    bool shows(const Band& band, const SectionRun& run, int row) const;
    LaidBand lay(const Band& band, const SectionRun& run, const BandPlace& place);

    // Stands for the page count in texts until the last page is known.
    static QChar totalPagesMark() { return QChar(0xE000); }

private:
    QString text(const TextTemplate& t, const SectionRun& run, const BandPlace& place) const;
    QString total(const TextPart& p, const SectionRun& run, const BandPlace& place) const;
    void image(const ReportItem& item, const SectionRun& run, const BandPlace& place, LaidBand& out);
    void barcode(const ReportItem& item, const QString& data, LaidBand& out);
    void chart(const ReportItem& item, const SectionRun& run, const BandPlace& place, LaidBand& out) const;
    double subreport(const ReportItem& item, const SectionRun& parent, const BandPlace& place, LaidBand& out);

    const RenderContext& m_ctx;
    QHash<const void*, QImage> m_pictures; // decoded pictures by their stored bytes
};

} // namespace tovan::reports
