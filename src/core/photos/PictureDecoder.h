#pragma once

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QString>

namespace tovan::photos {

struct DecodedPicture {
    QImage image;     // at most the size asked for, proportions kept
    QSize fullSize;   // the picture's own size, upright
    QByteArray format; // "png", "jpeg" ...
    QString error;    // why it could not be read; empty when it was
    bool ok() const { return error.isEmpty(); }
};

// Reads a stored picture. Large pictures are decoded straight to the size they are shown at
// (JPEG scales while decoding), so a photo of many megapixels costs what the screen needs.
namespace PictureDecoder {

// The largest picture decoded whole; larger ones are scaled down to it.
constexpr qint64 MaxPixels = 64LL * 1024 * 1024;

// How a picture meets its box: fitted into it exactly, or (for printing) a JPEG at the smallest
// half, quarter or eighth of its size that still covers the box, unsmoothed.
enum class Fit { Exact, AtLeast };

// fitInto: the box the picture is shown in; an empty size asks for the picture's own size.
// Pictures are never enlarged here; painting stretches them. Every place that shows or prints a
// stored photo decodes it here, so it looks the same everywhere.
DecodedPicture decode(const QByteArray& bytes, const QSize& fitInto = {}, Fit fit = Fit::Exact);
// The format the bytes are in, by their content ("" when no reader knows them).
QByteArray formatOf(const QByteArray& bytes);

} // namespace PictureDecoder
} // namespace tovan::photos

Q_DECLARE_METATYPE(tovan::photos::DecodedPicture)
