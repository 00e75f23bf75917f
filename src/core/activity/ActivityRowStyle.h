#pragma once

#include <QColor>
#include <QString>

namespace tovan::activity {

// How a row of the activity list is drawn when colours are on (acolor.ini): chosen by the
// record's kind and, for feedings, by Regurge and FoodRefused.
struct ActivityRowStyle {
    bool coloured = false;          // false: the row is drawn normally
    bool windowBackground = false;  // the background is the view's own, not `background`
    QColor background;
    QColor text;
    bool bold = false;

    // Later rules draw over earlier ones: a feeding both regurgitated and refused shows as refused.
    static ActivityRowStyle forRecord(const QString& kind, bool regurge, bool foodRefused);

    bool operator==(const ActivityRowStyle&) const = default;
};

} // namespace tovan::activity
