#pragma once

#include <QtGlobal>
#include <functional>

class QIODevice;

namespace tovan::archive {

struct DeflatedData {
    qint64 size = 0;       // bytes read
    qint64 packedSize = 0; // bytes written
    quint32 crc = 0;       // CRC-32 of the bytes read
};

// Raw deflate (no header) at level 9 on every core: the input is cut into blocks, each packed
// with the 32 KB before it as its dictionary and ended on a byte boundary, so the blocks joined
// are one ordinary deflate stream that any zip reader unpacks. Large stores are packed in
// about half the time on two cores for a stream a few bytes longer.
namespace ParallelDeflate {

// Packs size bytes of in into out; done gets the fraction read so far. Throws ZipError.
DeflatedData pack(QIODevice& in, qint64 size, QIODevice& out, const std::function<void(double)>& done = {},
                  int threads = 0);

} // namespace ParallelDeflate

} // namespace tovan::archive
