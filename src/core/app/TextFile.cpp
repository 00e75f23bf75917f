/*
 * Reads and writes line-based settings files as UTF-8. readLines normalises every line ending to
 * LF before splitting, and writeLines joins lines with CR LF. Both writers go through writeBytes,
 * which creates any missing parent folders and writes with QSaveFile.
 */
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace tovan::app::TextFile {

std::optional<QStringList> readLines(const QString& path) {
    QFile f(path);
    // Any failure to open gives nullopt, not only a missing file; an empty file gives an empty
    // list instead.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(f.readAll());
    // CR LF is replaced before lone CR, so "a\r\nb" gives two lines and not an empty line between
    // them.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final newline is dropped, so "a\nb\n" gives {"a", "b"} and "a\n\n" gives {"a", ""}.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return QStringList();
    return text.split(QLatin1Char('\n'));
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // A short write also counts as a failure; commit() replaces the target only after everything
    // was written.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2")
                                     .arg(QDir::toNativeSeparators(path), f.errorString())
                                     .toStdString());
}

void writeLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        // Every line, the last included, ends with CR LF, which readLines drops again on reading.
        bytes += "\r\n";
    }
    writeBytes(path, bytes);
}

} // namespace tovan::app::TextFile
