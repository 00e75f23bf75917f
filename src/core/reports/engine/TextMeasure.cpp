#include "TextMeasure.h"

#include <QImage>

namespace tovan::reports {

namespace {

// A device of 72 dots per inch: one device pixel is one point.
const QImage& pointDevice() {
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_Mono);
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(2835);
        return i;
    }();
    return device;
}

} // namespace

QFontMetricsF TextMeasure::metrics(const QFont& font) { return QFontMetricsF(font, &pointDevice()); }

double TextMeasure::height(const QFont& font, double width, int flags, const QString& text) {
    return metrics(font).boundingRect(QRectF(0, 0, width, 1e6), flags, text).height();
}

} // namespace tovan::reports
