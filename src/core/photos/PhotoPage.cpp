/*
 * Lays out a one-page print of a photo, in points inside the layout's paint rect: an ID line, an
 * optional date, optional comments, then the picture scaled into what is left. Each text item's
 * height comes from measuring its wrapped text, capped so the text cannot take the whole page, and
 * the next item starts below it. defaultLayout gives the page used by default and pictureBox the
 * size in printer dots that fills the printable area.
 */
#include "PhotoPage.h"

#include <QFontMetricsF>
#include <QLocale>

namespace tovan::photos::PhotoPage {

namespace {

constexpr double Gap = 6.0;

QFont font(double points, bool bold = false) {
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A text item as wide as the page, as high as its wrapped text; returns its bottom.
double addText(reports::RenderedPage& page, double top, double width, const QString& text, const QFont& f,
               double maxHeight) {
    const int flags = int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    // Measuring in a rect 1e6 high gives the full wrapped height, which the cap below may cut.
    const QRectF needed = QFontMetricsF(f).boundingRect(QRectF(0, 0, width, 1e6), flags, text);
    reports::PageItem item;
    item.kind = reports::PageItem::Kind::Text;
    item.rect = QRectF(0, top, width, std::min(needed.height(), maxHeight));
    item.text = text;
    item.font = f;
    item.flags = flags;
    item.pen = QPen(Qt::black);
    page.items << item;
    return item.rect.bottom();
}

} // namespace

QPageLayout defaultLayout() {
    // A4 where the system locale is metric, Letter otherwise, with half-inch (36 point) margins.
    const QPageSize size(QLocale::system().measurementSystem() == QLocale::MetricSystem ? QPageSize::A4
                                                                                         : QPageSize::Letter);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

QSize pictureBox(const QPageLayout& layout) {
    const QSizeF points = layout.paintRect(QPageLayout::Point).size();
    // Points become dots at 72 points per inch: a 540-point width gives 540 × PrintDpi / 72
    // pixels.
    return (points * (PrintDpi / 72.0)).toSize();
}

reports::RenderedReport build(const Photo& photo, const QImage& picture, const QString& dateFormat,
                              const QPageLayout& layout) {
    reports::RenderedReport report;
    report.title = QStringLiteral("Photo of ") + photo.id;
    report.layout = layout;
    const QSizeF area = layout.paintRect(QPageLayout::Point).size();
    reports::RenderedPage page;

    // The ID heading is held to an eighth of the page height.
    double y = addText(page, 0, area.width(), QStringLiteral("Id: ") + photo.id, font(14, true), area.height() / 8);
    if (photo.dateTaken.isValid())
        y = addText(page, y + Gap / 2, area.width(), QStringLiteral("Date: ") + photo.dateTaken.toString(dateFormat),
                    font(10), area.height() / 8);
    // Long comments stop at a third of the page so the picture keeps the rest.
    if (!photo.comments.trimmed().isEmpty())
        y = addText(page, y + Gap / 2, area.width(), photo.comments.trimmed(), font(10), area.height() / 3);
    y += Gap * 2;

    // The picture is only placed when the text left room below it.
    if (!picture.isNull() && y < area.height()) {
        const QSizeF box(area.width(), area.height() - y);
        // Keeps the aspect ratio: a 4000×3000 picture in a 540×400 box becomes about 533×400 and
        // is centred across the page.
        const QSizeF fitted = QSizeF(picture.size()).scaled(box, Qt::KeepAspectRatio);
        reports::PageItem image;
        image.kind = reports::PageItem::Kind::Image;
        image.rect = QRectF(QPointF((area.width() - fitted.width()) / 2, y), fitted);
        image.image = picture;
        page.items << image;
    }
    report.pages << page;
    return report;
}

} // namespace tovan::photos::PhotoPage
