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

    static QList<PageItem> items(const QRectF& rect, const QString& title, const QList<Series>& series,
                                 const QFont& font, const QString& dateFormat);
};

} // namespace tovan::reports
