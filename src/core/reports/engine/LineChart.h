#pragma once

#include "RenderedReport.h"

#include <QDate>
#include <QList>

namespace tovan::reports {

// A line chart of dated values, one line per series (growth: one line per animal), drawn as page
// items: frame, value and date labels, the lines, a legend.
class LineChart {
public:
    struct Point {
        QDate x;
        double y = 0;
    };
    struct Series {
        QString name;
        QList<Point> points; // any order; drawn by date
    };

    struct Titles {
        QString chart, x, y; // y: above the value labels, with its unit: "Weight (g)"
    };

    static QList<PageItem> items(const QRectF& rect, const Titles& titles, const QList<Series>& series,
                                 const QFont& font, const QString& dateFormat);
    // Dates for the x axis ticks: days, weeks, first days of months, quarters or years, at most
    // `most` of them, from `from` to `to`.
    static QList<QDate> dateTicks(const QDate& from, const QDate& to, int most);
};

} // namespace tovan::reports
