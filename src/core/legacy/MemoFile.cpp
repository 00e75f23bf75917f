/*
 * Reads one memo or picture value from a row's pointer field, either from the row itself or from a
 * block of the .MB file. The file is opened on the first read that needs it and stays open for
 * later reads. Every read is checked against the file's size. A header that disagrees with the row
 * throws LegacyError.
 */
#include "MemoFile.h"

#include "LegacyError.h"

#include <QFileInfo>
#include <QtEndian>

namespace tovan::legacy {

namespace {

constexpr qint64 BlockSize = 4096;
constexpr int BlockHeaderSize = 9;
constexpr int SharedHeaderSize = 12;
constexpr int SlotSize = 5;

quint32 le32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

} // namespace

MemoFile::MemoFile(const QString& path) : m_path(path), m_file(path) {}

QByteArray MemoFile::readAt(qint64 offset, qint64 length) {
    const QString name = QFileInfo(m_path).fileName();
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
        throw LegacyError(QStringLiteral("%1 cannot be read: %2").arg(name, m_file.errorString()));
    if (offset < 0 || length < 0 || offset + length > m_file.size())
        throw LegacyError(QStringLiteral("%1 is damaged: a value lies beyond its end.").arg(name));
    m_file.seek(offset);
    const QByteArray bytes = m_file.read(length);
    if (bytes.size() != length)
        throw LegacyError(QStringLiteral("%1 cannot be read: %2").arg(name, m_file.errorString()));
    return bytes;
}

QByteArray MemoFile::value(const char* field, int size) {
    // The field's last ten bytes hold a four-byte pointer, a four-byte length and two more bytes;
    // everything before them is the value's place in the row. A 30-byte field keeps up to 20 bytes
    // in the row.
    const int inRow = size - 10;
    if (inRow < 0)
        throw LegacyError(QStringLiteral("a memo field is shorter than its pointer"));
    const quint32 pointer = le32(field + inRow);
    const quint32 length = le32(field + inRow + 4);
    if (length == 0)
        return {};
    // A zero pointer means the whole value sits in the row.
    if (pointer == 0) {
        if (length > quint32(inRow))
            throw LegacyError(QStringLiteral("a memo value is longer than its place in the row"));
        return QByteArray(field, int(length));
    }
    // The pointer's low byte is the slot and the rest is the block's file offset: 0x3005 gives
    // offset 0x3000, slot 5.
    const qint64 block = qint64(pointer & ~quint32(0xFF));
    const int slot = int(pointer & 0xFF);
    const QString name = QFileInfo(m_path).fileName();
    if (slot == 0xFF) {
        // A block of its own must be kind 2, and the length stored at its byte 3 must equal the
        // row's length.
        const QByteArray header = readAt(block, BlockHeaderSize);
        if (header.at(0) != 2 || le32(header.constData() + 3) != length)
            throw LegacyError(QStringLiteral("%1 is damaged: a block does not hold the value the row points to.").arg(name));
        return readAt(block + BlockHeaderSize, length);
    }
    if (slot >= 64)
        throw LegacyError(QStringLiteral("%1 is damaged: a slot number is out of range.").arg(name));
    const QByteArray kind = readAt(block, 1);
    const QByteArray entry = readAt(block + SharedHeaderSize + qint64(slot) * SlotSize, SlotSize);
    const int start = quint8(entry.at(0));
    const int sixteens = quint8(entry.at(1));
    const int last = quint8(entry.at(4));
    // A slot counts its size in sixteen-byte units, and its fifth byte gives how many bytes of the
    // last unit are used. For example, sixteens 3 and last 5 give 2*16+5 = 37 bytes.
    const qint64 stored = sixteens > 0 ? qint64(sixteens - 1) * 16 + last : 0;
    // start is also counted in sixteen-byte units, and the value must end inside the 4 KB block.
    if (kind.at(0) != 3 || stored != qint64(length) || qint64(start) * 16 + stored > BlockSize)
        throw LegacyError(QStringLiteral("%1 is damaged: a slot does not hold the value the row points to.").arg(name));
    return readAt(block + qint64(start) * 16, length);
}

} // namespace tovan::legacy
