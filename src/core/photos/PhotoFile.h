#pragma once

#include <QByteArray>
#include <QString>

namespace tovan::photos {

// Picture files: loading one into a photo and saving a photo's picture to a file.
namespace PhotoFile {

// Larger files are refused: the store keeps a picture whole in one field.
constexpr qint64 MaxBytes = 256LL * 1024 * 1024;

struct Loaded {
    QByteArray bytes;  // the file as it is, stored unchanged
    QByteArray format; // by content
    QString error;     // the keeper's message; empty when loaded
};

// Reads a picture file in any format the image readers know. A file that is no picture, cannot
// be read or is too large gives a message and no bytes.
Loaded read(const QString& path);
// Writes the picture: as stored when the file's extension names its format (no loss), converted
// otherwise; a name without extension gets the picture's own. Returns the written path, or throws
// std::runtime_error with the keeper's message.
QString write(const QByteArray& picture, const QString& path);

// File dialog filters: every readable format, every writable one.
QString openFilter();
QString saveFilter();

} // namespace PhotoFile
} // namespace tovan::photos
