#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

namespace tovan::archive {

// A failure of an archive run, with the text to show the keeper.
class ZipError : public std::runtime_error {
public:
    explicit ZipError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Part done of the file being processed and of the whole run, each 0 to 1.
using ZipProgress = std::function<void(double file, double run)>;

struct ZipSource {
    QString entry; // plain file name inside the archive
    QString path;  // the file on disk
};

struct ZipEntry {
    QString name;
    qint64 size = 0; // unpacked
};

// Standard zip archives (deflate, level 9, entries without folders) through libzip.
namespace ZipArchive {

// Writes the archive in one go; an existing file of that name is replaced only once the new
// archive is complete. A comment, when given, is the archive's own (read back by comment()).
void create(const QString& path, const QList<ZipSource>& files, const ZipProgress& progress = {},
            const QString& comment = {});

// The archive's comment; empty when it has none. Throws ZipError on an unreadable archive.
QString comment(const QString& path);

// The entries, after checking that every name is a plain file name (no folder, no drive, no
// "..") given once, and that together they unpack to at most maxTotal bytes.
QList<ZipEntry> checkedEntries(const QString& path, qint64 maxTotal);

// Unpacks every entry (in archive order, as checkedEntries lists them) into folder (existing files overwritten) after the checks above; an entry
// that unpacks to more than it declared is refused.
QList<ZipEntry> extractAll(const QString& path, const QString& folder, qint64 maxTotal,
                           const ZipProgress& progress = {});

bool isPlainName(const QString& name);

// Why writing path failed, in words for the keeper: a full disk is named as such (with how much
// is free), whatever text the failing layer had for it.
QString writeFailure(const QString& path, const QString& why);

} // namespace ZipArchive

} // namespace tovan::archive
