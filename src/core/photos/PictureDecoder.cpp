#include "PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>

namespace tovan::photos::PictureDecoder {

namespace {

QSize scaledWithin(const QSize& size, const QSize& box) {
    if (box.isEmpty() || (size.width() <= box.width() && size.height() <= box.height()))
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize cappedToMaxPixels(const QSize& size) {
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels <= MaxPixels)
        return size;
    const double f = std::sqrt(double(MaxPixels) / double(pixels));
    return QSize(std::max(1, int(size.width() * f)), std::max(1, int(size.height() * f)));
}

} // namespace

QByteArray formatOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

DecodedPicture decode(const QByteArray& bytes, const QSize& fitInto) {
    DecodedPicture out;
    if (bytes.isEmpty()) {
        out.error = QStringLiteral("There is no picture.");
        return out;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // Room for a large photo at its own size; the size asked for keeps the usual case far below it.
    reader.setAllocationLimit(1024);
    out.format = reader.format();
    QSize stored = reader.size();
    if (out.format.isEmpty() || !stored.isValid()) {
        out.error = reader.canRead() ? reader.errorString() : QStringLiteral("The data is not a picture in a known format.");
        return out;
    }
    // The size asked for is the upright picture's; the reader scales before it turns the picture.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    out.fullSize = turned ? stored.transposed() : stored;
    QSize target = cappedToMaxPixels(scaledWithin(out.fullSize, fitInto));
    if (target != out.fullSize)
        reader.setScaledSize(turned ? target.transposed() : target);
    if (!reader.read(&out.image)) {
        out.error = reader.errorString();
        out.image = QImage();
    }
    return out;
}

} // namespace tovan::photos::PictureDecoder
