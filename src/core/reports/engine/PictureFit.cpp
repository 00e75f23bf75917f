#include "PictureFit.h"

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
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize most(int(box.width() / 72.0 * pictureDpi), int(box.height() / 72.0 * pictureDpi));
    const QSize stored = reader.size();
    const bool larger = stored.width() > most.width() || stored.height() > most.height();
    if (stored.isValid() && larger && !most.isEmpty()) {
        QSize target = stored.scaled(most, Qt::KeepAspectRatio);
        // A JPEG is decoded at an eighth, a quarter or a half of its size for about the cost of the
        // smaller picture: the smallest of them that still fills the box at print resolution is
        // taken as it comes, with no smoothing pass after it.
        if (reader.format() == "jpeg")
            for (const int k : {8, 4, 2}) {
                const QSize part((stored.width() + k - 1) / k, (stored.height() + k - 1) / k);
                if (part.width() >= target.width() && part.height() >= target.height()) {
                    target = part;
                    break;
                }
            }
        reader.setScaledSize(target);
        return reader.read();
    }
    QImage picture = reader.read();
    // A format that does not tell its size before decoding is scaled afterwards.
    if (!picture.isNull() && !most.isEmpty() && (picture.width() > most.width() || picture.height() > most.height()))
        picture = picture.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace tovan::reports::PictureFit
