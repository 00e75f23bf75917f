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

// The smallest of a half, a quarter and an eighth of the picture that still covers the target: a
// JPEG decodes at those sizes for the cost of the smaller picture, with no smoothing pass.
QSize eighthsAtLeast(const QSize& full, const QSize& target) {
    if (target == full)
        return target;
    for (const int k : {8, 4, 2}) {
        const QSize part((full.width() + k - 1) / k, (full.height() + k - 1) / k);
        if (part.width() >= target.width() && part.height() >= target.height())
            return part;
    }
    return target;
}

} // namespace

QByteArray formatOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

DecodedPicture decode(const QByteArray& bytes, const QSize& fitInto, Fit fit) {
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
    const bool jpeg = out.format == "jpeg";
    if (jpeg && fit == Fit::AtLeast)
        target = eighthsAtLeast(out.fullSize, target);
    // Only JPEG is scaled while it is decoded (and costs less for it). Every other format is read
    // whole and scaled here: a reader's own scaling of a palette picture (a 1-bit PNG) gives
    // noise, and it would read the whole picture first anyway.
    if (jpeg && target != out.fullSize)
        reader.setScaledSize(turned ? target.transposed() : target);
    if (!reader.read(&out.image)) {
        out.error = reader.errorString();
        out.image = QImage();
        return out;
    }
    if (out.image.size() != target) {
        if (out.image.format() == QImage::Format_Mono || out.image.format() == QImage::Format_MonoLSB ||
            out.image.format() == QImage::Format_Indexed8)
            out.image = out.image.convertToFormat(out.image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                               : QImage::Format_RGB32);
        out.image = out.image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return out;
}

} // namespace tovan::photos::PictureDecoder
