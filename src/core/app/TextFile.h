#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tovan::app {

// Settings files: plain text, one value per line, lines ended by CR LF.
namespace TextFile {

// Lines of the file, or nothing when it does not exist. Accepts LF as well as CR LF.
std::optional<QStringList> readLines(const QString& path);
// Writes through a temporary file and a rename, so a crash never leaves half a file.
// Throws std::runtime_error with a readable message when the file cannot be written.
void writeLines(const QString& path, const QStringList& lines);
// Writes raw bytes the same safe way (empty for a flag file).
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace TextFile
} // namespace tovan::app
