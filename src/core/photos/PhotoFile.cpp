/*
 * Loads picture files as bytes kept unchanged and writes stored pictures back out, converting only
 * when the target extension names another format. read checks size and content with QImageReader
 * and returns its errors as text in Loaded. write throws std::runtime_error with messages for the
 * keeper and writes through QSaveFile, so the target is only replaced on commit. The filter
 * helpers build file-dialog strings from the formats the Qt image plugins report.
 */
#include "PhotoFile.h"

#include "PictureDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>
#include <stdexcept>

namespace tovan::photos::PhotoFile {

namespace {

[[noreturn]] void refuse(const QString& message) { throw std::runtime_error(message.toStdString()); }

// jpg and jpeg, tif and tiff name one format.
QByteArray canonical(QByteArray format) {
    // "JPG" becomes "jpeg" and "TIF" becomes "tiff", so a .jpg name matches a picture whose format
    // is given as jpeg.
    format = format.toLower();
    if (format == "jpg")
        return "jpeg";
    if (format == "tif")
        return "tiff";
    return format;
}

QString filter(const QList<QByteArray>& formats, const QString& caption) {
    QStringList patterns;
    // Lowercasing before removing duplicates folds formats jpg, JPG and jpeg into "Pictures (*.jpg
    // *.jpeg);;All files (*)".
    for (const QByteArray& f : formats)
        patterns << QStringLiteral("*.") + QString::fromLatin1(f).toLower();
    patterns.removeDuplicates();
    return caption + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(");;All files (*)");
}

} // namespace

Loaded read(const QString& path) {
    Loaded out;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("The file ") + name + QStringLiteral(" could not be opened: ") + file.errorString();
        return out;
    }
    // Checked before reading, so a file too large is never loaded into memory.
    if (file.size() > MaxBytes) {
        out.error = QStringLiteral("The file ") + name + QStringLiteral(" is larger than %1 MB and cannot be stored as a photo.")
                                                             .arg(MaxBytes / (1024 * 1024));
        return out;
    }
    if (file.size() == 0) {
        out.error = QStringLiteral("The file ") + name + QStringLiteral(" is empty; it holds no picture.");
        return out;
    }
    QByteArray bytes = file.readAll();
    // readAll reports no failure itself, so the device error is checked afterwards.
    if (file.error() != QFileDevice::NoError) {
        out.error = QStringLiteral("The file ") + name + QStringLiteral(" could not be read: ") + file.errorString();
        return out;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format comes from the content, so a picture with a wrong extension still loads; a known
    // format whose size cannot be read is refused too.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty() || !reader.size().isValid()) {
        out.error = QStringLiteral("The file ") + name +
                    QStringLiteral(" is not a picture in a format this program can read.");
        return out;
    }
    buffer.close();
    out.bytes = std::move(bytes);
    out.format = format;
    return out;
}

QString write(const QByteArray& picture, const QString& path) {
    if (picture.isEmpty())
        refuse(QStringLiteral("There is no picture to save."));
    const QByteArray own = canonical(PictureDecoder::formatOf(picture));
    QString target = path;
    QByteArray wanted = canonical(QFileInfo(path).suffix().toLatin1());
    // A name without extension gets the picture's own format, jpeg written as .jpg: "rex" with a
    // jpeg picture becomes "rex.jpg", written unchanged.
    if (wanted.isEmpty()) {
        wanted = own;
        target += QLatin1Char('.') + QString::fromLatin1(own == "jpeg" ? QByteArray("jpg") : own);
    }
    const QString name = QFileInfo(target).fileName();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        refuse(QStringLiteral("The file ") + name + QStringLiteral(" could not be written: ") + file.errorString());
    if (wanted == own) {
        file.write(picture);
    } else {
        // Checked before decoding, so an unwritable format fails without decoding the picture.
        if (!QImageWriter::supportedImageFormats().contains(wanted))
            refuse(QStringLiteral("Pictures cannot be saved as .") + QString::fromLatin1(wanted) +
                   QStringLiteral(" files; choose another file type."));
        const DecodedPicture decoded = PictureDecoder::decode(picture);
        if (!decoded.ok())
            refuse(QStringLiteral("The picture could not be read: ") + decoded.error);
        QImageWriter writer(&file, wanted);
        if (!writer.write(decoded.image))
            refuse(QStringLiteral("The file ") + name + QStringLiteral(" could not be written: ") + writer.errorString());
    }
    // Nothing reaches the target until commit; on an earlier throw QSaveFile discards the
    // uncommitted data.
    if (!file.commit())
        refuse(QStringLiteral("The file ") + name + QStringLiteral(" could not be written: ") + file.errorString());
    return target;
}

QString openFilter() { return filter(QImageReader::supportedImageFormats(), QStringLiteral("Pictures")); }
QString saveFilter() { return filter(QImageWriter::supportedImageFormats(), QStringLiteral("Pictures")); }

} // namespace tovan::photos::PhotoFile
