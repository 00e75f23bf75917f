#include "PictureFit.h"

#include "photos/PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace tovan::reports::PictureFit {

namespace {

// Pictures are kept at print resolution at most, so a camera photo does not swell the PDF.
constexpr double pictureDpi = 300.0;

} // namespace

QSize storedSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() ? reader.size() : QSize();
}

QImage decode(const QByteArray& bytes, const QSizeF& box) {
    const QSize most(int(box.width() / 72.0 * pictureDpi), int(box.height() / 72.0 * pictureDpi));
    // The same decoding as on screen; a JPEG comes at the smallest part of its size that still
    // fills the box at print resolution.
    return photos::PictureDecoder::decode(bytes, most, photos::PictureDecoder::Fit::AtLeast).image;
}

} // namespace tovan::reports::PictureFit
