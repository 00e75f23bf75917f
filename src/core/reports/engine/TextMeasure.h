#pragma once

#include <QFont>
#include <QFontMetricsF>

namespace tovan::reports {

// Text sizes in points, whatever the screen: pages are laid out in points and painted on devices
// of any resolution.
class TextMeasure {
public:
    static QFontMetricsF metrics(const QFont& font);
    // The height a text takes in a box of that width with those flags (word wrap ...).
    static double height(const QFont& font, double width, int flags, const QString& text);
};

} // namespace tovan::reports
