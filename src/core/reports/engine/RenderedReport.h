#pragma once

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

// One drawn thing on a laid-out page. Positions are in points (1/72 inch) from the page's
// top-left corner (margins already applied), so tests read pages as data and any paint device
// can play them back.
struct PageItem {
    enum class Kind { Text, Line, Rect, Image, Barcode, Polyline };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;        // Text: what is shown; Barcode: the encoded data exactly
    QFont font;          // Text
    int flags = 0;       // Text: Qt::Alignment | Qt::TextWordWrap ...
    QPen pen;            // Line, Rect, Polyline, Text colour
    QBrush brush;        // Rect fill
    QImage image;        // Image; Barcode: the bars (quiet zones included)
    QPolygonF points;    // Polyline; Line uses rect.topLeft() -> rect.bottomRight()
};

struct RenderedPage {
    QList<PageItem> items;
};

// A report laid out into pages, ready for preview, printer or PDF.
struct RenderedReport {
    QString sourcePath;      // the report file it came from
    QString title;           // the run's report title (may be empty)
    QPageLayout layout;      // page size, orientation and margins in points
    QList<RenderedPage> pages;
};

// Plays one page onto a painter whose device is already set up for the page; the painter's
// coordinate system is scaled from points to the device resolution.
void paintPage(const RenderedReport& report, int pageIndex, QPainter& painter);

// Writes every page to a PDF file; throws ReportError when the file cannot be written.
void writePdf(const RenderedReport& report, const QString& pdfPath);

} // namespace tovan::reports
