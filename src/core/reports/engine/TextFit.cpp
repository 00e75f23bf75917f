#include "TextFit.h"

#include "TextMeasure.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tovan::reports {

namespace {

// Measuring and painting round a little differently; a hair of room keeps a fitted text inside.
constexpr double slack = 0.01;
constexpr double step = 0.1;

QFont sized(const QFont& font, double size) {
    QFont f = font;
    f.setPointSizeF(size);
    return f;
}

// The text's lines at that font, each within the width (a word too long for a line is broken),
// cut after as many as the height holds, the last one then ending with an ellipsis.
QString cutToBox(const QFont& font, const QSizeF& box, bool wrap, const QString& text) {
    const QFontMetricsF m = TextMeasure::metrics(font);
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        lines += wrap ? TextMeasure::lines(font, box.width(), paragraph) : QStringList{paragraph};
    const int room = std::max(1, int(std::floor((box.height() + slack) / m.lineSpacing())));
    const bool cut = lines.size() > room;
    if (cut)
        lines = lines.mid(0, room);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        if (last && cut)
            lines[i] = m.elidedText(lines[i] + QChar(char16_t(0x2026)), Qt::ElideRight, box.width());
        if (m.horizontalAdvance(lines[i]) > box.width())
            lines[i] = m.elidedText(lines[i], Qt::ElideRight, box.width());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

double TextFit::defaultMinimum(double pointSize) { return std::min(pointSize, std::max(6.0, pointSize * 0.6)); }

bool TextFit::fits(const QFont& font, const QSizeF& box, int flags, const QString& text) {
    const QFontMetricsF m = TextMeasure::metrics(font);
    if (!(flags & Qt::TextWordWrap) && !text.contains(QLatin1Char('\n')))
        return m.horizontalAdvance(text) <= box.width() + slack;
    const QRectF need = m.boundingRect(QRectF(0, 0, box.width(), 1e6), flags, text);
    return need.width() <= box.width() + slack && need.height() <= std::max(box.height(), m.height()) + slack;
}

TextFit::Fitted TextFit::fit(const QFont& font, double minSize, const QSizeF& box, int flags, const QString& text) {
    const double size = font.pointSizeF();
    // A font sized in pixels has no point size to shrink from.
    if (size <= 0 || fits(font, box, flags, text))
        return {font, text, flags};
    const double least = std::min(size, minSize);
    // A single line's width goes with its size: start near the size that fits, then step down.
    double trial = size - step;
    if (!(flags & Qt::TextWordWrap) && !text.contains(QLatin1Char('\n'))) {
        const double advance = TextMeasure::metrics(font).horizontalAdvance(text);
        if (advance > 0)
            trial = std::min(trial, std::floor(size * box.width() / advance / step) * step);
    }
    for (; trial >= least - 1e-9; trial -= step) {
        const QFont f = sized(font, trial);
        if (fits(f, box, flags, text))
            return {f, text, flags};
    }
    const QFont f = sized(font, least);
    return {f, cutToBox(f, box, flags & Qt::TextWordWrap, text), flags & ~Qt::TextWordWrap};
}

} // namespace tovan::reports
