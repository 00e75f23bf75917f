/*
 * Plays laid-out pages onto a QPainter and into PDF files. paintPage scales the painter from
 * points to the device's dots, then draws each item by its kind. Along the way it decodes stored
 * pictures for their box and turns barcode bitmaps into filled bars. writePdf sets up a full-page
 * QPdfWriter and calls paintPage for each page.
 */
#include "RenderedReport.h"

#include "PictureFit.h"
#include "ReportError.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>

namespace tovan::reports {

namespace {

// Code 128 bars as filled rectangles, one per run of dark modules, so they print sharp at any
// resolution instead of as a stretched bitmap.
void paintBars(const PageItem& item, QPainter& painter) {
    const QImage& bars = item.image;
    if (bars.isNull() || bars.width() == 0)
        return;
    // Bars are read along the middle row of pixels, one pixel per module. For example, a 200-pixel
    // image in a 100 pt box gives modules 0.5 pt wide.
    const int y = bars.height() / 2;
    const double module = item.rect.width() / bars.width();
    // A gray level of 127 or darker counts as a bar.
    const auto dark = [&](int x) { return qGray(bars.pixel(x, y)) <= 127; };
    int x = 0;
    while (x < bars.width()) {
        if (!dark(x)) {
            ++x;
            continue;
        }
        int end = x;
        while (end < bars.width() && dark(end))
            ++end;
        painter.fillRect(QRectF(item.rect.left() + x * module, item.rect.top(), (end - x) * module, item.rect.height()),
                         Qt::black);
        x = end;
    }
}

} // namespace

void paintPage(const RenderedReport& report, int pageIndex, QPainter& painter) {
    // An index outside the report's pages draws nothing.
    if (pageIndex < 0 || pageIndex >= report.pages.size())
        return;
    // The painter is saved and restored so the scale does not stay on the caller's painter.
    painter.save();
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    painter.scale(dpiX / 72.0, dpiY / 72.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem& it : report.pages.at(pageIndex).items) {
        switch (it.kind) {
        case PageItem::Kind::Text: {
            // Fonts are sized by the device's resolution; the scale above already turns points
            // into device pixels, so the size is taken back out.
            QFont f = it.font;
            // At 600 dpi a 10 pt font is set to 1.2 pt, and the 600/72 scale brings it back to 10
            // pt.
            f.setPointSizeF(it.font.pointSizeF() * 72.0 / dpiY);
            painter.setFont(f);
            painter.setPen(it.pen);
            painter.drawText(it.rect, it.flags, it.text);
            break;
        }
        case PageItem::Kind::Line:
            painter.setPen(it.pen);
            painter.drawLine(it.rect.topLeft(), it.rect.bottomRight());
            break;
        case PageItem::Kind::Rect:
            painter.setPen(it.pen);
            painter.setBrush(it.brush);
            painter.drawRect(it.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case PageItem::Kind::Image:
            // A stored picture is decoded for its box each time the page is painted.
            painter.drawImage(it.rect, it.image.isNull() ? PictureFit::decode(it.picture, it.rect.size()) : it.image);
            break;
        case PageItem::Kind::Barcode: paintBars(it, painter); break;
        case PageItem::Kind::Polyline:
            painter.setPen(it.pen);
            painter.drawPolyline(it.points);
            break;
        }
    }
    painter.restore();
}

void writePdf(const RenderedReport& report, const QString& pdfPath) {
    QPdfWriter writer(pdfPath);
    writer.setCreator(QStringLiteral("Tovan Husbandry Database"));
    writer.setTitle(report.title);
    writer.setResolution(600);
    // Page items are placed from the paper's corner, margins included.
    QPageLayout layout = report.layout;
    layout.setMode(QPageLayout::FullPageMode);
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Cannot write the PDF file %1.").arg(QDir::toNativeSeparators(pdfPath)));
    // An empty report still gets one page; paintPage draws nothing on it, so it comes out blank.
    const int pages = std::max<int>(1, int(report.pages.size()));
    for (int i = 0; i < pages; ++i) {
        // A new page is begun only between pages, because the writer already holds the first one.
        if (i > 0)
            writer.newPage();
        paintPage(report, i, painter);
    }
    // A failure to finish writing is reported the same way as a failure to begin.
    if (!painter.end())
        throw ReportError(QStringLiteral("Cannot write the PDF file %1.").arg(QDir::toNativeSeparators(pdfPath)));
}

} // namespace tovan::reports
