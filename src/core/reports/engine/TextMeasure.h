#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace tovan::reports {

// Text sizes in points, whatever the screen: pages are laid out in points and painted on devices
// of any resolution.
class TextMeasure {
public:
    static QFontMetricsF metrics(const QFont& font);
    // The height a text takes in a box of that width with those flags (word wrap ...).
    static double height(const QFont& font, double width, int flags, const QString& text);
    // One paragraph broken into lines of that width, between words where it can, else anywhere.
    static QStringList lines(const QFont& font, double width, const QString& paragraph);
};

} // namespace tovan::reports
