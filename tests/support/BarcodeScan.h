// What a barcode reader from the distribution (zbarimg) reads off a rendered page.
#pragma once

#include "reports/engine/RenderedReport.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tovan::test {

inline bool haveBarcodeReader() { return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(); }

// The code on the page, byte for byte (control characters kept), printed at `dpi`; codes found
// one after the other are joined by line breaks, as zbarimg writes them.
inline QString scanPage(const reports::RenderedReport& r, int page = 0, int dpi = 300) {
    const QSizeF points = r.layout.fullRectPoints().size();
    QImage image(qRound(points.width() * dpi / 72), qRound(points.height() * dpi / 72), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    reports::paintPage(r, page, painter);
    painter.end();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.png"));
    image.save(file);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("--nodbus"), file});
    zbar.waitForFinished(30000);
    QString out = QString::fromLatin1(zbar.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace tovan::test
