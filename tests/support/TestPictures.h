// Small pictures made on the spot, as bytes or as files.
#pragma once

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>

namespace tovan::test {

// A picture of the given size and colour, encoded in the format ("PNG", "JPEG", "BMP" ...).
inline QByteArray pictureBytes(int width, int height, const char* format = "PNG", QColor colour = Qt::darkGreen) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture of varied pixels, which does not compress to almost nothing: cut short, its header
// still reads but its pixels do not.
inline QByteArray patternBytes(int width, int height, const char* format = "PNG") {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, x * y % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// What `convert -size 200x150 xc:blue -strip` writes: a 200 x 150 PNG of one colour, as a
// 1-bit palette picture.
inline QByteArray onePaletteColourPng() {
    return QByteArray::fromHex(
        "89504e470d0a1a0a0000000d49484452000000c8000000960103000000a112555a00000003504c54450000ff8a78d2570000001b"
        "4944415448c7edc18100000000c3a0f953dfe0045501000000cf000f3c0001e33cc10b0000000049454e44ae426082");
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace tovan::test
