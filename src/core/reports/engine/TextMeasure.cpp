/*
 * Measures and breaks text at a fixed 72 dots per inch, so widths and heights come out in points.
 * Every call uses the same one-pixel image, made once, as its device.
 */
#include "TextMeasure.h"

#include <QImage>
#include <QTextLayout>

namespace tovan::reports {

namespace {

// A device of 72 dots per inch: one device pixel is one point.
const QImage& pointDevice() {
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_Mono);
        // 72 dots per 0.0254 m is about 2834.6 per metre, rounded to 2835.
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(2835);
        return i;
    }();
    return device;
}

} // namespace

QFontMetricsF TextMeasure::metrics(const QFont& font) { return QFontMetricsF(font, &pointDevice()); }

double TextMeasure::height(const QFont& font, double width, int flags, const QString& text) {
    // A box 1e6 high never limits the text, so the result is the height it needs.
    return metrics(font).boundingRect(QRectF(0, 0, width, 1e6), flags, text).height();
}

QStringList TextMeasure::lines(const QFont& font, double width, const QString& paragraph) {
    QTextLayout layout(paragraph, font, &pointDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        out << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // An empty paragraph still gives one empty line.
    if (out.isEmpty())
        out << QString();
    return out;
}

} // namespace tovan::reports
