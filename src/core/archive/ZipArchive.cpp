/*
 * Writes and reads zip archives through libzip. create packs files of 8 MB or more ahead into
 * temporary files with ParallelDeflate and hands them to libzip as already-deflated sources. It
 * leaves the other files for libzip to deflate at level 9 during zip_close and maps both phases
 * onto one run fraction. checkedEntries checks names, duplicates and the declared total before
 * extractAll writes anything. writeFailure turns write errors into words for the keeper.
 */
#include "ZipArchive.h"

#include "ParallelDeflate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <memory>

#include <zip.h>

#include <algorithm>
#include <cmath>

namespace tovan::archive::ZipArchive {

namespace {

// Turns a code such as zip_open returns into libzip's text for it, setting up and tearing down a
// zip_error_t around the lookup.
QString libzipError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

zip_t* openForReading(const QString& path) {
    int code = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency while opening. The caller owns the
    // returned handle and must release it, as Closer does.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za)
        throw ZipError(QStringLiteral("The archive %1 cannot be read: %2.").arg(QDir::toNativeSeparators(path),
                                                                                 libzipError(code)));
    return za;
}

// Releases a read handle on every way out, throws included; zip_discard closes without writing
// anything back.
struct Closer {
    zip_t* za;
    ~Closer() { zip_discard(za); }
};

// libzip reports one fraction for the run, each entry taking an equal share of it; the file and
// run parts are worked out from that share and the sizes.
struct CreateProgress {
    // This must stay alive until zip_close returns, because at() is called during it.
    const ZipProgress* report;
    // One size per entry, in the order added; pack-ahead entries count 0, so the run fraction
    // follows only the bytes libzip still deflates.
    QList<qint64> sizes;
    qint64 total = 0;

    void at(double p) const {
        const int n = int(sizes.size());
        if (n == 0 || !*report)
            return;
        // With sizes {10, 30} and p = 0.75: p*n = 1.5, so j = 1 and within = 0.5. Before is 10, so
        // run = (10 + 0.5*30) / 40 = 0.625.
        const int j = std::clamp(int(std::floor(p * n)), 0, n - 1);
        const double within = std::clamp(p * n - j, 0.0, 1.0);
        qint64 before = 0;
        for (int i = 0; i < j; ++i)
            before += sizes.at(i);
        const double run = total > 0 ? (double(before) + within * double(sizes.at(j))) / double(total) : p;
        (*report)(within, std::clamp(run, 0.0, 1.0));
    }
};

// Bridges libzip's C callback to the CreateProgress that create registers as state.
void onProgress(zip_t*, double p, void* state) { static_cast<CreateProgress*>(state)->at(p); }

// Files this large are packed on every core first and handed to libzip as deflated data.
constexpr qint64 packAheadFrom = 8 << 20;

// The temporary file holds the deflated bytes, and data their sizes and CRC. It must outlive
// zip_close, which reads it.
struct PackedFile {
    std::unique_ptr<QTemporaryFile> file;
    DeflatedData data;
};

// A libzip source over data deflated beforehand: its stat says so, so libzip copies it as it is.
zip_int64_t packedSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* p = static_cast<PackedFile*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // Rewinding on each open lets libzip read the source again from the start.
        return p->file->seek(0) ? 0 : -1;
    case ZIP_SOURCE_READ:
        // Reading returns the bytes read and 0 at the end; QIODevice's -1 on error is passed on as
        // libzip's failure value.
        return zip_int64_t(p->file->read(static_cast<char*>(data), qint64(len)));
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // Size and CRC are of the original bytes, and comp_size is of the deflated bytes in the
        // temporary file.
        st->size = zip_uint64_t(p->data.size);
        st->comp_size = zip_uint64_t(p->data.packedSize);
        st->crc = p->data.crc;
        st->comp_method = ZIP_CM_DEFLATE;
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(nullptr, data, len);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The -1 ends the list of supported commands.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// Deflates a large file beside the archive; the file is removed with the returned object.
PackedFile packAhead(const QString& archivePath, const QString& path, const std::function<void(double)>& done) {
    PackedFile packed;
    // The temporary file lies beside the archive, so the deflated data lands on the archive's disk
    // and a full disk is named for that place.
    packed.file = std::make_unique<QTemporaryFile>(archivePath + QStringLiteral(".part-XXXXXX"));
    if (!packed.file->open())
        throw ZipError(QStringLiteral("The archive %1 cannot be created: %2.")
                           .arg(QDir::toNativeSeparators(archivePath), packed.file->errorString()));
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw ZipError(QStringLiteral("The file %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
    // pack throws ZipError itself when the input reads short or the temporary file cannot be
    // written.
    packed.data = ParallelDeflate::pack(in, in.size(), *packed.file, done);
    // The flush makes a late write failure, such as a full disk, show here rather than when libzip
    // reads the file.
    if (!packed.file->flush())
        throw ZipError(QStringLiteral("The archive %1 cannot be written: %2.")
                           .arg(QDir::toNativeSeparators(archivePath),
                                writeFailure(archivePath, packed.file->errorString())));
    return packed;
}

} // namespace

QString writeFailure(const QString& path, const QString& why) {
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    // An unknown disk gives -1, which skips the space test and is shown as 0 MB.
    const qint64 available = disk.isValid() ? disk.bytesAvailable() : -1;
    // Less than 1 MB free counts as full, whatever why says.
    const bool full = why.contains(QLatin1String("No space left"), Qt::CaseInsensitive) ||
                      why.contains(QLatin1String("disk is full"), Qt::CaseInsensitive) ||
                      why.contains(QLatin1String("quota"), Qt::CaseInsensitive) || (available >= 0 && available < (1 << 20));
    if (full)
        return QStringLiteral("the disk holding %1 is full (%2 MB free); free some space and try again")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()))
            .arg(available >= 0 ? available / (1024 * 1024) : 0);
    // An empty or "Unknown error" text says nothing useful, so the free space is reported instead.
    if (why.isEmpty() || why.startsWith(QLatin1String("Unknown error"), Qt::CaseInsensitive))
        return QStringLiteral("the disk refused the write (%1 MB free there)").arg(available >= 0 ? available / (1024 * 1024) : 0);
    return why;
}

// Refuses the empty name, "." and "..", and any name with '/', '\\', ':' or a control character.
// "a/../b" therefore fails on its first '/'.
bool isPlainName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

void create(const QString& path, const QList<ZipSource>& files, const ZipProgress& progress, const QString& comment) {
    qint64 total = 0;
    for (const ZipSource& f : files) {
        // Every file is checked before anything is written, and total sums their sizes for the run
        // fraction.
        if (!QFileInfo(f.path).isReadable())
            throw ZipError(QStringLiteral("The file %1 cannot be read.").arg(QDir::toNativeSeparators(f.path)));
        total += QFileInfo(f.path).size();
    }
    // Large files first, on every core; the progress of the run is mostly theirs.
    std::vector<std::unique_ptr<PackedFile>> packed(size_t(files.size()));
    qint64 packedBytes = 0;
    for (int i = 0; i < files.size(); ++i) {
        const qint64 size = QFileInfo(files.at(i).path).size();
        // Files under 8 MB are left to libzip; their slot in packed stays null.
        if (size < packAheadFrom)
            continue;
        // The run fraction counts bytes: with total 100 MB, 20 MB packed before and a 40 MB file
        // half done, run = (20 + 20) / 100 = 0.4.
        packed[size_t(i)] = std::make_unique<PackedFile>(packAhead(path, files.at(i).path, [&](double part) {
            if (progress)
                progress(part, total > 0 ? (double(packedBytes) + part * double(size)) / double(total) : 0.0);
        }));
        packedBytes += size;
    }
    // After pack-ahead the libzip phase fills the rest: with a packedShare of 0.6, libzip's 0.5
    // becomes 0.6 + 0.4*0.5 = 0.8.
    const double packedShare = total > 0 ? double(packedBytes) / double(total) : 0.0;
    const ZipProgress rest = [&](double file, double run) {
        if (progress)
            progress(file, packedShare + (1.0 - packedShare) * run);
    };

    int code = 0;
    // ZIP_TRUNCATE starts with no entries even if an archive of that name exists.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        throw ZipError(QStringLiteral("The archive %1 cannot be created: %2.")
                           .arg(QDir::toNativeSeparators(path), libzipError(code)));
    CreateProgress state{&rest, {}, 0};
    try {
        for (int i = 0; i < files.size(); ++i) {
            const ZipSource& f = files.at(i);
            PackedFile* ahead = packed[size_t(i)].get();
            // Pack-ahead entries read the temporary file through packedSource, and the others read
            // the file from disk.
            zip_source_t* src = ahead ? zip_source_function(za, packedSource, ahead)
                                      : zip_source_file(za, QFile::encodeName(f.path).constData(), 0, 0);
            if (!src)
                throw ZipError(QString::fromUtf8(zip_strerror(za)));
            const zip_int64_t idx =
                zip_file_add(za, f.entry.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (idx < 0) {
                // A source the archive did not take is still the caller's to free; once
                // zip_file_add succeeds, the archive owns it.
                zip_source_free(src);
                throw ZipError(QString::fromUtf8(zip_strerror(za)));
            }
            // Pack-ahead entries keep their deflated bytes, so only the others are set to deflate
            // at level 9.
            if (!ahead)
                zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 9);
            state.sizes << (ahead ? 0 : QFileInfo(f.path).size());
            state.total += state.sizes.last();
        }
        const QByteArray commentBytes = comment.toUtf8();
        if (!commentBytes.isEmpty() &&
            zip_set_archive_comment(za, commentBytes.constData(), zip_uint16_t(qMin<qsizetype>(commentBytes.size(), 0xffff))) != 0)
            throw ZipError(QString::fromUtf8(zip_strerror(za)));
    } catch (...) {
        // Discarding leaves no archive behind; the temporary pack-ahead files go with packed when
        // create returns.
        zip_discard(za);
        throw;
    }
    // Progress is registered just before zip_close, where libzip does its deflating and writing.
    // At the 0.001 precision, libzip reports a change of at least one thousandth of the run.
    zip_register_progress_callback_with_state(za, 0.001, onProgress, nullptr, &state);
    if (zip_close(za) != 0) {
        // The error text is read before zip_discard, which frees za.
        const QString why = writeFailure(path, QString::fromUtf8(zip_strerror(za)));
        zip_discard(za);
        throw ZipError(QStringLiteral("The archive %1 cannot be written: %2.").arg(QDir::toNativeSeparators(path), why));
    }
    // A closing (1, 1) is reported whatever libzip's last callback was.
    if (progress)
        progress(1.0, 1.0);
}

QString comment(const QString& path) {
    zip_t* za = openForReading(path);
    Closer closer{za};
    int length = 0;
    const char* text = zip_get_archive_comment(za, &length, ZIP_FL_ENC_GUESS);
    // The text is converted with the length libzip returns; an archive without a comment gives an
    // empty string.
    return text ? QString::fromUtf8(text, length) : QString();
}

// Walks the entries in archive order, stopping with a ZipError at the first entry that fails a
// check. The list returned has the same order, so index i here is index i in the archive.
QList<ZipEntry> checkedEntries(const QString& path, qint64 maxTotal) {
    zip_t* za = openForReading(path);
    Closer closer{za};
    const zip_int64_t n = zip_get_num_entries(za, 0);
    QList<ZipEntry> out;
    QSet<QString> seen;
    qint64 total = 0;
    const QString shown = QDir::toNativeSeparators(path);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Each entry must have both a name and a size, since the checks below need them.
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            throw ZipError(QStringLiteral("The archive %1 cannot be read: %2.").arg(shown, QString::fromUtf8(zip_strerror(za))));
        const QString name = QString::fromUtf8(st.name);
        if (!isPlainName(name))
            throw ZipError(QStringLiteral("The archive %1 holds the entry \"%2\", which is not a plain file name.")
                               .arg(shown, name));
        // Names are compared lower-cased, so "Data.dbf" and "data.DBF" count as the same entry.
        if (seen.contains(name.toLower()))
            throw ZipError(QStringLiteral("The archive %1 holds the entry \"%2\" twice.").arg(shown, name));
        seen.insert(name.toLower());
        // The first test stops a huge size from overflowing the sum. With maxTotal 100 MB, 90 MB
        // so far and a 20 MB entry, the archive is refused as "more than 100 MB".
        if (st.size > zip_uint64_t(maxTotal) || total + qint64(st.size) > maxTotal)
            throw ZipError(QStringLiteral("The archive %1 would unpack to more than %2 MB.")
                               .arg(shown)
                               .arg(maxTotal / (1024 * 1024)));
        total += qint64(st.size);
        out << ZipEntry{name, qint64(st.size)};
    }
    return out;
}

QList<ZipEntry> extractAll(const QString& path, const QString& folder, qint64 maxTotal, const ZipProgress& progress) {
    // The checks run on their own handle, so a bad archive is refused before any file is written.
    const QList<ZipEntry> entries = checkedEntries(path, maxTotal);
    zip_t* za = openForReading(path);
    Closer closer{za};
    qint64 total = 0;
    for (const ZipEntry& e : entries)
        total += e.size;
    qint64 runDone = 0;
    // One 1 MB buffer is reused for every entry.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < entries.size(); ++i) {
        const ZipEntry& e = entries.at(i);
        zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!zf)
            throw ZipError(QStringLiteral("The entry %1 cannot be read: %2.").arg(e.name, QString::fromUtf8(zip_strerror(za))));
        const QString target = QDir(folder).filePath(e.name);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(zf);
            throw ZipError(QStringLiteral("The file %1 cannot be written: %2.")
                               .arg(QDir::toNativeSeparators(target), out.errorString()));
        }
        qint64 done = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
            // A read error, more bytes than declared, or a short write each remove the partly
            // written file before throwing.
            if (got < 0 || done + got > e.size || out.write(buffer.constData(), got) != got) {
                const QString why = got < 0 ? QString::fromUtf8(zip_file_strerror(zf))
                                  : done + got > e.size ? QStringLiteral("it is larger than the archive says")
                                                        : writeFailure(target, out.errorString());
                zip_fclose(zf);
                out.close();
                QFile::remove(target);
                throw ZipError(QStringLiteral("The entry %1 cannot be unpacked: %2.").arg(e.name, why));
            }
            // The end of an entry is a read of 0; it comes after the size test, which needs done +
            // 0 to stay within e.size.
            if (got == 0)
                break;
            done += got;
            runDone += got;
            if (progress)
                progress(e.size > 0 ? double(done) / double(e.size) : 1.0,
                         total > 0 ? double(runDone) / double(total) : 1.0);
        }
        zip_fclose(zf);
        if (!out.flush()) {
            throw ZipError(QStringLiteral("The file %1 cannot be written: %2.")
                               .arg(QDir::toNativeSeparators(target), writeFailure(target, out.errorString())));
        }
    }
    return entries;
}

} // namespace tovan::archive::ZipArchive
