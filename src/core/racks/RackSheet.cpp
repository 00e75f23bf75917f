/*
 * Lays out the rack sheet as one rendered page: an underlined title with the rack ID, then a grid
 * with a header row of column labels, a header column of row labels and one cell per tub. Sizes
 * are fixed point values, scaled down together so the grid fits the page's paint area. Each cell
 * is a framed rectangle with word-wrapped text inset inside it.
 */
#include "RackSheet.h"

#include "TubCell.h"

#include <QFontMetricsF>
#include <QLocale>
#include <algorithm>

namespace tovan::racks::RackSheet {

namespace {

// The grid at full size, in points; shrunk as a whole when the page is smaller.
constexpr double HeaderColumn = 54.0;
constexpr double DataColumn = 96.0;
constexpr double HeaderRow = 18.0;
constexpr double DataRow = 40.0;
constexpr double Inset = 3.0;
constexpr double FontPoints = 8.0;

QFont font(double points, bool bold) {
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Each cell adds two items to the page: a thin black frame, then the text clipped to the frame
// shrunk by the inset on every side.
void cell(reports::RenderedPage& page, const QRectF& box, const QString& text, const QFont& f, double inset) {
    reports::PageItem frame;
    frame.kind = reports::PageItem::Kind::Rect;
    frame.rect = box;
    frame.pen = QPen(Qt::black, 0.5);
    page.items << frame;
    reports::PageItem t;
    t.kind = reports::PageItem::Kind::Text;
    t.rect = box.adjusted(inset, inset, -inset, -inset);
    t.text = text;
    t.font = f;
    t.flags = int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    t.pen = QPen(Qt::black);
    page.items << t;
}

} // namespace

QPageLayout defaultLayout() {
    const QPageSize size(QLocale::system().measurementSystem() == QLocale::MetricSystem ? QPageSize::A4
                                                                                         : QPageSize::Letter);
    return QPageLayout(size, QPageLayout::Landscape, QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

reports::RenderedReport build(const Rack& rack, const QList<Tub>& tubs, const QPageLayout& layout) {
    reports::RenderedReport report;
    report.title = rack.id;
    report.layout = layout;
    const QSizeF area = layout.paintRect(QPageLayout::Point).size();
    reports::RenderedPage page;

    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSizeF(12);
    title.setBold(true);
    title.setUnderline(true);
    const double titleHeight = QFontMetricsF(title).height();
    reports::PageItem heading;
    heading.kind = reports::PageItem::Kind::Text;
    heading.rect = QRectF(0, 0, area.width(), titleHeight);
    heading.text = rack.id;
    heading.font = title;
    heading.flags = int(Qt::AlignLeft | Qt::AlignTop);
    heading.pen = QPen(Qt::black);
    page.items << heading;

    // At least one column keeps fullWidth above the header width. Zero rows leaves only the header
    // row drawn.
    const int columns = qMax(1, rack.columns);
    const int rows = qMax(0, rack.rows);
    const double top = titleHeight + 12;
    const double fullWidth = HeaderColumn + columns * DataColumn;
    const double fullHeight = HeaderRow + rows * DataRow;
    // The scale never goes above 1. With 10 columns, fullWidth is 54 + 960 = 1014 points. On
    // landscape Letter with 36-point margins the paint width is 720, so the scale is about 0.71
    // unless the height forces less.
    const double scale = std::min({1.0, area.width() / fullWidth, (area.height() - top) / fullHeight});
    // Fonts never shrink below 3 points, however small the scale gets.
    const QFont bold = font(std::max(3.0, FontPoints * scale), true);
    const QFont plain = font(std::max(3.0, FontPoints * scale), false);
    const double hc = HeaderColumn * scale, dc = DataColumn * scale, hr = HeaderRow * scale, dr = DataRow * scale;
    const double inset = Inset * scale;

    cell(page, QRectF(0, top, hc, hr), rack.id, bold, inset);
    for (int c = 1; c <= columns; ++c)
        cell(page, QRectF(hc + (c - 1) * dc, top, dc, hr), QStringLiteral("Column %1").arg(c), bold, inset);
    // Every position starts as "Bin n". Tubs from the store then overwrite their slot, and tub
    // numbers outside 1 to columns*rows are ignored.
    QList<QString> texts(columns * rows);
    for (int n = 1; n <= columns * rows; ++n)
        texts[n - 1] = QStringLiteral("Bin %1").arg(n);
    for (const Tub& t : tubs)
        if (t.number >= 1 && t.number <= columns * rows)
            texts[t.number - 1] = TubCell::text(t);
    for (int r = 1; r <= rows; ++r) {
        const double y = top + hr + (r - 1) * dr;
        cell(page, QRectF(0, y, hc, dr), QStringLiteral("Row %1").arg(r), bold, inset);
        for (int c = 1; c <= columns; ++c)
            cell(page, QRectF(hc + (c - 1) * dc, y, dc, dr),
                 TubCell::printedText(texts.at(TubCell::number(r, c, columns) - 1)), plain, inset);
    }
    report.pages << page;
    return report;
}

} // namespace tovan::racks::RackSheet
