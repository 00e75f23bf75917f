#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

namespace tovan::reports::PictureFit {

// The picture's size as its header gives it, without decoding it; invalid when the bytes are no
// picture Qt can read.
QSize storedSize(const QByteArray& bytes);

// The picture decoded for a box of the page (in points): at print resolution at most, and read at
// that size (a JPEG is decoded scaled down), so a camera photo costs neither the time nor the memory
// of its full size. A null image when the bytes are no picture.
QImage decode(const QByteArray& bytes, const QSizeF& box);

} // namespace tovan::reports::PictureFit
