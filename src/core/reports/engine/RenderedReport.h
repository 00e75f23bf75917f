#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class QPainter;

namespace tovan::reports {

// One drawn thing on a laid-out page. Positions are in points (1/72 inch) from the paper's
// top-left corner (margins already applied), so tests read pages as data and any paint device
// can play them back. A device that keeps its own margins (QPrinter, QPdfWriter) is used in
// full-page mode, so its origin is the paper's corner too.
struct PageItem {
    enum class Kind { Text, Line, Rect, Image, Barcode, Polyline };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;        // Text: what is shown; Barcode: the encoded data exactly
    QFont font;          // Text
    int flags = 0;       // Text: Qt::Alignment | Qt::TextWordWrap ...
    QPen pen;            // Line, Rect, Polyline, Text colour
    QBrush brush;        // Rect fill
    QImage image;        // Image (decoded); Barcode: the bars (quiet zones included)
    QByteArray picture;  // Image: the stored picture, decoded for its box when painted (image empty)
    QPolygonF points;    // Polyline; Line uses rect.topLeft() -> rect.bottomRight()
};

struct RenderedPage {
    QList<PageItem> items;
};

// A report laid out into pages, ready for preview, printer or PDF. There is always at least one
// page (a report that selects nothing shows its headers, or a blank label sheet).
struct RenderedReport {
    QString sourcePath;      // the report file it came from
    QString title;           // the run's report title (may be empty)
    QPageLayout layout;      // page size, orientation and margins in points
    QList<RenderedPage> pages;
};

// Plays one page onto a painter whose device is already set up for the page. It scales from
// points to the device's resolution (logicalDpiX/Y) on top of the painter's present transform,
// so a preview zooms by scaling the painter (or the image's dots per meter) first.
void paintPage(const RenderedReport& report, int pageIndex, QPainter& painter);

// Writes every page to a PDF file; throws ReportError when the file cannot be written.
void writePdf(const RenderedReport& report, const QString& pdfPath);

} // namespace tovan::reports
