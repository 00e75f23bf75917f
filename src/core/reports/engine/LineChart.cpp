/*
 * Turns dated series into the page items of one chart. The plot box is what remains of the chart's
 * rectangle after room is kept for titles, value labels, date labels and a legend. All points
 * together set the date and value ranges, and the value range is widened to round steps. The `at`
 * mapping then turns each point into a position in the plot. Date labels come from dateTicks and
 * are thinned so none overlap. Each series is drawn as a polyline sorted by date, in a colour
 * taken in turn from a fixed list.
 */
#include "LineChart.h"

#include "TextMeasure.h"

#include <algorithm>
#include <cmath>

namespace tovan::reports {

namespace {

PageItem textItem(const QRectF& r, const QString& text, const QFont& font, int flags) {
    PageItem t;
    t.kind = PageItem::Kind::Text;
    t.rect = r;
    t.text = text;
    t.font = font;
    t.flags = flags;
    t.pen = QPen(Qt::black);
    return t;
}

// A step of 1, 2, 2.5 or 5 times a power of ten, so the value labels read as round numbers.
double niceStep(double range, int steps) {
    // For a range of 130 over 4 steps, raw is 32.5 and power is 10. Steps of 10, 20 and 25 fall
    // short, so the step is 50. The range must be above zero; items makes sure of that before
    // calling.
    const double raw = range / steps;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

QString valueText(double v, double step) {
    // Gives enough decimals to tell steps apart: a step of 0.5 gives 1 decimal and a step of 0.02
    // gives 2, while whole steps give none.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
    return QString::number(v, 'f', std::min(decimals, 6));
}

} // namespace

QList<QDate> LineChart::dateTicks(const QDate& from, const QDate& to, int most) {
    QList<QDate> out;
    if (!from.isValid() || !to.isValid() || most < 1)
        return out;
    const qint64 days = from.daysTo(to);
    // Days, weeks; then months, quarters, years and longer runs of years.
    for (int every : {1, 7}) {
        // Counts the ticks a step would give. For 10 days with most 5, daily steps give 11 ticks,
        // which is too many, so weekly steps give 2. When from is after to, days is negative, so
        // the test passes but the loop adds nothing and the list is empty.
        if (days / every + 1 <= most) {
            for (QDate d = from; d <= to; d = d.addDays(every))
                out << d;
            return out;
        }
    }
    for (int months : {1, 3, 6, 12, 24, 60, 120, 600}) {
        // Calendar-aligned: quarters start in January, April, July and October.
        QDate d = months >= 12 ? QDate(from.year(), 1, 1) : QDate(from.year(), (from.month() - 1) / months * months + 1, 1);
        while (d < from)
            d = d.addMonths(months);
        QList<QDate> ticks;
        for (; d <= to; d = d.addMonths(months))
            ticks << d;
        // Finer steps are tried first, so the first one that fits is used.
        if (ticks.size() <= most)
            return ticks;
    }
    // Only the two ends are returned when even fifty-year steps give too many ticks.
    return {from, to};
}

QList<PageItem> LineChart::items(const QRectF& rect, const Titles& titles, const QList<Series>& series,
                                 const QFont& font, const QString& dateFormat) {
    const QString& title = titles.chart;
    static const QList<QColor> colours{QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                                       QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                       QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f)};
    QList<PageItem> out;
    const double line = TextMeasure::metrics(font).height();
    // Keeps a left margin of three lines for the value labels. The top keeps room for the title
    // and the y title, and the bottom keeps room for the date labels, more when there is an x
    // title.
    QRectF plot = rect.adjusted(line * 3, (title.isEmpty() ? line * 0.5 : line * 1.5) + (titles.y.isEmpty() ? 0 : line),
                                -line * 0.5, -line * (titles.x.isEmpty() ? 1.5 : 2.7));
    if (!titles.y.isEmpty())
        out << textItem(QRectF(rect.left(), plot.top() - line * 1.1, rect.width() / 2, line), titles.y, font,
                        Qt::AlignLeft | Qt::AlignBottom);
    if (!title.isEmpty()) {
        QFont bold = font;
        bold.setBold(true);
        out << textItem(QRectF(rect.left(), rect.top(), rect.width(), line * 1.2), title, bold, Qt::AlignHCenter | Qt::AlignTop);
    }
    // The legend takes a line per three series at the bottom when there are several, at most two
    // fifths of the chart: past that the last line says how many more there are.
    const int wanted = series.size() > 1 ? int(series.size() + 2) / 3 : 0;
    // Ten series want 4 legend lines. With room for only 3, three lines are used, the first 6
    // series are listed, and the last line says there are 4 more.
    const int legendRoom = std::max(1, int(plot.height() * 0.4 / line));
    const int legendLines = std::min(wanted, legendRoom);
    const int inLegend = wanted > legendRoom ? (legendRoom - 1) * 3 : int(series.size());
    plot.setBottom(plot.bottom() - legendLines * line);
    // The legend starts below the date labels, and also below the x title when there is one.
    const double legendTop = plot.bottom() + line * (titles.x.isEmpty() ? 1.2 : 2.4);

    PageItem frame;
    frame.kind = PageItem::Kind::Rect;
    frame.rect = plot;
    frame.pen = QPen(Qt::black, 0.5);
    out << frame;

    QDate minX, maxX;
    double minY = 0, maxY = 0;
    bool any = false;
    for (const Series& s : series)
        for (const Point& p : s.points) {
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // Without any points, the frame shows a message instead of axes.
    if (!any) {
        out << textItem(plot, QStringLiteral("No values to chart."), font, Qt::AlignCenter);
        return out;
    }
    // Values from 40 to 100 start the axis at 0, while values from 60 to 100 keep 60 as the start.
    if (minY > 0 && minY < maxY / 2)
        minY = 0; // growth reads best from zero
    // Equal values get a range of one, so niceStep and the divisions below never meet a zero
    // range.
    if (maxY == minY)
        maxY = minY + 1;
    const double step = niceStep(maxY - minY, 4);
    minY = std::floor(minY / step) * step;
    // For values 3 to 37, the step is 10 and the axis runs from 0 to 40 in four steps.
    maxY = std::ceil(maxY / step) * step;
    const int steps = std::max(1, int(std::lround((maxY - minY) / step)));
    // When all points fall on one day, the span is held at one day, so the points sit at the left
    // edge instead of dividing by zero.
    const qint64 days = std::max<qint64>(1, minX.daysTo(maxX));
    const auto at = [&](const Point& p) {
        return QPointF(plot.left() + plot.width() * double(minX.daysTo(p.x)) / double(days),
                       plot.bottom() - plot.height() * (p.y - minY) / (maxY - minY));
    };

    // Value labels and light grid lines at each step.
    for (int i = 0; i <= steps; ++i) {
        const double v = minY + step * i;
        const double y = plot.bottom() - plot.height() * i / steps;
        out << textItem(QRectF(rect.left(), y - line / 2, line * 2.8, line), valueText(v, step), font,
                        Qt::AlignRight | Qt::AlignVCenter);
        // The frame already draws the top and bottom lines.
        if (i > 0 && i < steps) {
            PageItem grid;
            grid.kind = PageItem::Kind::Line;
            grid.rect = QRectF(QPointF(plot.left(), y), QPointF(plot.right(), y));
            grid.pen = QPen(QColor(0xcc, 0xcc, 0xcc), 0.3);
            out << grid;
        }
    }
    // Date ticks, as many as their labels have room for.
    const double labelWidth = TextMeasure::metrics(font).horizontalAdvance(maxX.toString(dateFormat)) + line;
    const int room = std::max(2, int(plot.width() / labelWidth));
    // The first and last dates are always labelled; round dates between them where there is room.
    QList<QDate> labelled{minX};
    const auto xOf = [&](const QDate& d) { return at(Point{d, minY}).x(); };
    // Labels at the ends are pushed inside the chart's box: room is counted where they are drawn.
    const auto leftOf = [&](const QDate& d) {
        return std::clamp(xOf(d) - labelWidth / 2, rect.left(), rect.right() - labelWidth);
    };
    // A tick is kept only when its label clears both the last kept label and the final label by a
    // full label width. A tick on the first date clears nothing and is dropped, so that date is
    // not labelled twice.
    for (const QDate& d : dateTicks(minX, maxX, room))
        if (leftOf(d) - leftOf(labelled.last()) >= labelWidth && leftOf(maxX) - leftOf(d) >= labelWidth)
            labelled << d;
    // A single date is labelled only once.
    if (maxX != minX)
        labelled << maxX;
    for (const QDate& d : std::as_const(labelled)) {
        const double x = xOf(d);
        PageItem tick;
        tick.kind = PageItem::Kind::Line;
        tick.rect = QRectF(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + line * 0.25));
        tick.pen = QPen(Qt::black, 0.5);
        out << tick;
        out << textItem(QRectF(leftOf(d), plot.bottom() + line * 0.25, labelWidth, line), d.toString(dateFormat), font,
                        Qt::AlignHCenter | Qt::AlignTop);
    }
    if (!titles.x.isEmpty())
        out << textItem(QRectF(plot.left(), plot.bottom() + line * 1.3, plot.width(), line), titles.x, font,
                        Qt::AlignHCenter | Qt::AlignTop);

    for (int s = 0; s < series.size(); ++s) {
        QList<Point> pts = series.at(s).points;
        // The stable sort keeps points with equal dates in the order they were given.
        std::stable_sort(pts.begin(), pts.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
        const QColor colour = colours.at(s % colours.size());
        PageItem poly;
        poly.kind = PageItem::Kind::Polyline;
        poly.pen = QPen(colour, 1.2);
        for (const Point& p : pts)
            poly.points << at(p);
        poly.rect = poly.points.boundingRect();
        out << poly;
        // A dot on each weighing while they stand apart; a dense line is clearer without them.
        if (pts.size() <= 1 || plot.width() / double(pts.size()) >= 4)
            for (const QPointF& p : poly.points) {
                // Dots are drawn only for a single point, or when each point has at least 4 pt of
                // plot width on average.
                PageItem dot;
                dot.kind = PageItem::Kind::Rect;
                dot.rect = QRectF(p.x() - 1.2, p.y() - 1.2, 2.4, 2.4);
                dot.pen = QPen(colour, 0.5);
                dot.brush = QBrush(colour);
                out << dot;
            }
        if (legendLines > 0 && s < inLegend) {
            const double w = plot.width() / 3;
            // The legend has three entries per line; for example, series 4 goes in the second
            // column of the second line.
            const QRectF cell(plot.left() + (s % 3) * w, legendTop + line * (s / 3), w, line);
            PageItem swatch;
            swatch.kind = PageItem::Kind::Rect;
            swatch.rect = QRectF(cell.left(), cell.center().y() - 2, 10, 4);
            swatch.pen = QPen(colour, 0.5);
            swatch.brush = QBrush(colour);
            out << swatch;
            out << textItem(cell.adjusted(14, 0, 0, 0), series.at(s).name, font, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    // The overflow note fills the last legend line, which is left empty because inLegend is
    // (legendRoom − 1) × 3.
    if (inLegend < series.size())
        out << textItem(QRectF(plot.left(), legendTop + line * (legendLines - 1), plot.width(), line),
                        QStringLiteral("... and %1 more").arg(series.size() - inLegend), font,
                        Qt::AlignLeft | Qt::AlignVCenter);
    return out;
}

} // namespace tovan::reports
