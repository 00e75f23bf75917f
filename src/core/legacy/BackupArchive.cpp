/*
 * Unpacks a backup zip into an existing folder, entry by entry, refusing anything that is not a
 * plain file name or that unpacks to more bytes than allowed. Two small guards close the archive
 * and each open entry whenever a LegacyError leaves unpack part way, so a refusal leaves no libzip
 * handle open. Files already written stay in the folder for the caller to deal with. Each entry is
 * streamed through one 64 KB buffer, so every limit is checked against bytes actually read, not
 * against sizes the archive states.
 */
#include "BackupArchive.h"

#include "LegacyError.h"
#include "app/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace tovan::legacy {

namespace {

// zip_discard closes the archive without writing anything back. The destructor runs on every throw
// below.
struct Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip)
            zip_discard(zip);
    }
};

struct Entry {
    zip_file_t* file = nullptr;
    ~Entry() {
        if (file)
            zip_fclose(file);
    }
};

// True only for a bare file name: no separator of either kind, no drive colon, neither dot name
// and no embedded NUL. A name such as "../Master.db" or "C:x" fails, which keeps filePath below
// inside the folder.
bool plainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':')) && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QChar(0));
}

} // namespace

void BackupArchive::unpack(const QString& zipPath, const QString& folder, qint64 maxTotalBytes) {
    const QString shown = QFileInfo(zipPath).fileName();
    int error = 0;
    Archive a;
    // ZIP_CHECKCONS has libzip check the archive's consistency on opening, so a damaged directory
    // is refused here, before any file is written.
    a.zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!a.zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw LegacyError(QStringLiteral("%1 cannot be opened as a backup: %2").arg(shown, why));
    }
    const zip_int64_t count = zip_get_num_entries(a.zip, 0);
    if (count > MaxEntries)
        throw LegacyError(QStringLiteral("%1 holds more files (%2) than a data folder has.").arg(shown).arg(count));
    qint64 total = 0;
    QByteArray buffer(64 * 1024, '\0');
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(a.zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        if (name.endsWith(QLatin1Char('/')))
            throw LegacyError(QStringLiteral("%1 holds a folder (%2); a backup of a data folder holds plain files only.")
                                  .arg(shown, name));
        if (!plainName(name))
            throw LegacyError(QStringLiteral("%1 holds an entry with a path (%2); only plain file names are taken.")
                                  .arg(shown, name));
        const QString path = QDir(folder).filePath(name);
        // The folder starts empty, so an existing file means the same name came earlier in this
        // archive. Refusing it keeps one entry from overwriting another.
        if (QFileInfo::exists(path))
            throw LegacyError(QStringLiteral("%1 holds %2 twice.").arg(shown, name));
        Entry e;
        e.file = zip_fopen_index(a.zip, zip_uint64_t(i), 0);
        if (!e.file)
            throw LegacyError(QStringLiteral("%1: %2 cannot be read: %3")
                                  .arg(shown, name, QString::fromLocal8Bit(zip_strerror(a.zip))));
        // A settings file gets its own cap from SettingsFiles. Every other entry may use the whole
        // total.
        const qint64 entryLimit = app::SettingsFiles::isSettingsFile(name) ? app::SettingsFiles::maxBytes(name) : maxTotalBytes;
        qint64 entryBytes = 0;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            throw LegacyError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
        for (;;) {
            const zip_int64_t got = zip_fread(e.file, buffer.data(), zip_uint64_t(buffer.size()));
            if (got < 0)
                throw LegacyError(QStringLiteral("%1: %2 is damaged: %3")
                                      .arg(shown, name, QString::fromLocal8Bit(zip_file_strerror(e.file))));
            if (got == 0)
                break;
            total += got;
            entryBytes += got;
            // The per-entry test applies only when the entry's cap is below the total; otherwise
            // the total test covers it. Were a settings cap 64 KB, the read that takes that entry
            // past 65536 bytes throws.
            if (entryBytes > entryLimit && entryLimit < maxTotalBytes)
                throw LegacyError(QStringLiteral("%1 holds %2 of more than %3 KB, far more than a settings file holds; "
                                                 "it is not a backup of a data folder.")
                                      .arg(shown, name)
                                      .arg(entryLimit / 1024));
            // total counts every entry read so far, so many small entries cannot add up past the
            // limit either.
            if (total > maxTotalBytes)
                throw LegacyError(QStringLiteral("%1 unpacks to more than %2 MB; it is not a backup of a data folder.")
                                      .arg(shown)
                                      .arg(maxTotalBytes / (1024 * 1024)));
            // A short write, such as on a full disk, is refused rather than leaving a truncated
            // file.
            if (out.write(buffer.constData(), got) != got)
                throw LegacyError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
        }
    }
}

} // namespace tovan::legacy
