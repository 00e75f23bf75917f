/*
 * Packs a device's bytes into one raw deflate stream using several threads. pack reads a batch of
 * up to twice the thread count of 1 MB blocks, giving each block the 32 KB of input before it as
 * its dictionary. Worker threads pack the batch in a strided split. The blocks are then written in
 * read order while their CRCs are combined, and progress is reported once per batch.
 */
#include "ParallelDeflate.h"

#include "ZipArchive.h"

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace tovan::archive::ParallelDeflate {

namespace {

// The file name lets writeFailure look up the disk; a device that is not a file gives an empty
// name.
QString fileNameOf(const QIODevice& device) {
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file ? file->fileName() : QString();
}

constexpr qint64 blockSize = 1 << 20;
// 32 KB is deflate's largest back distance, so this much preceding input is all a block could
// refer to in a single stream.
constexpr int window = 32 * 1024;

// The reader fills input, dictionary and last; the one worker given the block fills output, crc
// and failed.
struct Block {
    QByteArray input;
    QByteArray dictionary;
    bool last = false;
    QByteArray output;
    quint32 crc = 0;
    bool failed = false;
};

void packBlock(Block& b) {
    z_stream z{};
    // Negative window bits give raw deflate with no zlib header or trailer, at level 9 with memory
    // level 8.
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        b.failed = true;
        return;
    }
    if (!b.dictionary.isEmpty())
        deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(b.dictionary.constData()), uInt(b.dictionary.size()));
    // Room for the worst case plus the byte-boundary marker a sync flush adds.
    b.output.resize(qsizetype(deflateBound(&z, uLong(b.input.size())) + 16));
    z.next_in = reinterpret_cast<Bytef*>(b.input.data());
    z.avail_in = uInt(b.input.size());
    z.next_out = reinterpret_cast<Bytef*>(b.output.data());
    z.avail_out = uInt(b.output.size());
    // A single call is enough because the output was sized for the worst case. A sync flush ends a
    // middle block on a byte boundary without ending the stream, so the next block's bytes can
    // follow directly.
    const int rc = deflate(&z, b.last ? Z_FINISH : Z_SYNC_FLUSH);
    // Input left unconsumed also counts as a failure.
    b.failed = (b.last ? rc != Z_STREAM_END : rc != Z_OK) || z.avail_in != 0;
    b.output.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    // This is the CRC of this block alone; pack joins the CRCs in order.
    b.crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(b.input.constData()), uInt(b.input.size())));
}

} // namespace

DeflatedData pack(QIODevice& in, qint64 size, QIODevice& out, const std::function<void(double)>& done, int threads) {
    // Zero or a negative count means one thread per core, and at least one.
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    DeflatedData result;
    // This is the CRC of no bytes, the start value for crc32_combine.
    result.crc = quint32(crc32(0, nullptr, 0));
    QByteArray tail; // the last 32 KB read, the next block's dictionary
    bool finished = false;
    while (!finished) {
        std::vector<Block> batch;
        // With 4 threads a batch holds up to 8 blocks, so about 8 MB of input is in memory at
        // once.
        for (int i = 0; i < threads * 2 && !finished; ++i) {
            Block b;
            // For a size of 2.5 MB the reads are 1 MB, 1 MB and 0.5 MB, and the third is marked
            // last. For a size of 0 there is one empty read, which gives one empty last block.
            const qint64 want = std::min(blockSize, size - result.size);
            b.input = in.read(want);
            if (b.input.size() != want)
                throw ZipError(QStringLiteral("The file being packed could not be read: %1.").arg(in.errorString()));
            result.size += want;
            b.last = finished = result.size >= size;
            b.dictionary = tail;
            // A block shorter than 32 KB keeps the end of the previous tail, so the dictionary
            // still spans the last 32 KB read.
            tail = (b.input.size() >= window) ? b.input.right(window) : QByteArray(tail + b.input).right(window);
            batch.push_back(std::move(b));
        }
        std::vector<std::thread> workers;
        const size_t n = batch.size();
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&batch, n, t, threads] {
                // Worker t packs blocks t, t+threads and so on. With 2 threads and 4 blocks,
                // worker 0 packs 0 and 2 and worker 1 packs 1 and 3. No block is shared, so no
                // locking is needed.
                for (size_t i = size_t(t); i < n; i += size_t(threads))
                    packBlock(batch[i]);
            });
        for (std::thread& w : workers)
            w.join();
        // Output is written only after every worker has joined, and in read order, which the
        // dictionary chaining needs.
        for (const Block& b : batch) {
            if (b.failed)
                throw ZipError(QStringLiteral("The file could not be packed."));
            if (out.write(b.output) != b.output.size())
                throw ZipError(QStringLiteral("The archive could not be written: %1.")
                                   .arg(ZipArchive::writeFailure(fileNameOf(out), out.errorString())));
            result.packedSize += b.output.size();
            // crc32_combine appends the block's CRC given its length, giving the CRC of all bytes
            // read so far.
            result.crc = quint32(crc32_combine(result.crc, b.crc, z_off_t(b.input.size())));
        }
        if (done)
            done(size > 0 ? double(result.size) / double(size) : 1.0);
    }
    return result;
}

} // namespace tovan::archive::ParallelDeflate
