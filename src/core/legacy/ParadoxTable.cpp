#include "ParadoxTable.h"

#include "LegacyError.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <iconv.h>

extern "C" {
#include <paradox.h>
}

namespace tovan::legacy {

namespace {

// pxlib reports through a handler; the last message is kept for ours.
void keepError(pxdoc_t*, int, const char* msg, void* data) {
    *static_cast<QString*>(data) = QString::fromLocal8Bit(msg);
}

// The memo file beside a table: same name, extension .MB in either case.
QString memoPathFor(const QString& tablePath) {
    const QFileInfo info(tablePath);
    const QDir dir = info.dir();
    for (const QString& name : dir.entryList(QDir::Files))
        if (QFileInfo(name).completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) == 0 &&
            QFileInfo(name).suffix().compare(QLatin1String("mb"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(info.completeBaseName() + QStringLiteral(".MB"));
}

// Days from 1 January of year 1, as the tables count them.
constexpr long DayOneSerial = 1721425;

constexpr int GraphicPrefixSize = 8;

int leShort(const QByteArray& bytes, int at) {
    return qint16(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
}

// pxlib follows a table's chain of data blocks when it opens it and trusts what it finds: a chain
// that loops, leaves the file or whose blocks claim more rows than they can hold kept it reading
// for ever. The header and the chain are checked before pxlib sees the file.
void refuseBrokenBlockChain(const QString& path, const QString& name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // pxlib says why
    const QByteArray head = file.read(0x12);
    if (head.size() < 0x12)
        return; // pxlib refuses a header cut short
    const int recordSize = quint16(leShort(head, 0));
    const qint64 headerSize = quint16(leShort(head, 2));
    const qint64 blockSize = qint64(quint8(head.at(5))) * 1024;
    const int fileBlocks = quint16(leShort(head, 0x0C));
    const int first = quint16(leShort(head, 0x0E));
    if (fileBlocks == 0 || first == 0)
        return;
    const auto refuse = [&](const QString& why) { throw LegacyError(QStringLiteral("%1 is damaged: %2").arg(name, why)); };
    constexpr int BlockHeader = 6; // next block, previous block, bytes used
    if (recordSize <= 0 || blockSize <= BlockHeader || file.size() < headerSize + fileBlocks * blockSize)
        refuse(QStringLiteral("the file is shorter than its %1 blocks.").arg(fileBlocks));
    QList<bool> seen(fileBlocks + 1, false);
    for (int block = first; block != 0;) {
        if (block < 1 || block > fileBlocks || seen[block])
            refuse(QStringLiteral("its blocks do not form a chain."));
        seen[block] = true;
        if (!file.seek(headerSize + qint64(block - 1) * blockSize))
            refuse(QStringLiteral("block %1 cannot be read.").arg(block));
        const QByteArray blockHead = file.read(BlockHeader);
        if (blockHead.size() != BlockHeader)
            refuse(QStringLiteral("block %1 cannot be read.").arg(block));
        const int rows = leShort(blockHead, 4) / recordSize + 1;
        if (rows < 0 || qint64(rows) * recordSize > blockSize - BlockHeader)
            refuse(QStringLiteral("block %1 does not hold whole rows.").arg(block));
        block = quint16(leShort(blockHead, 0));
    }
}

} // namespace

struct ParadoxTable::Doc {
    pxdoc_t* doc = nullptr;
    QString lastError;
    iconv_t toUtf8 = reinterpret_cast<iconv_t>(-1);
    ~Doc() {
        if (toUtf8 != reinterpret_cast<iconv_t>(-1))
            iconv_close(toUtf8);
        if (doc) {
            PX_close(doc);
            PX_delete(doc);
        }
    }
    void release(void* p) const {
        if (p)
            doc->free(doc, p);
    }
};

ParadoxTable::ParadoxTable(const QString& path)
    : m_path(path), m_doc(std::make_unique<Doc>()), m_memo(memoPathFor(path)) {
    const QString name = QFileInfo(path).fileName();
    refuseBrokenBlockChain(path, name);
    m_doc->doc = PX_new3(keepError, nullptr, nullptr, nullptr, &m_doc->lastError);
    if (!m_doc->doc)
        throw LegacyError(QStringLiteral("%1 cannot be read.").arg(name));
    if (PX_open_file(m_doc->doc, QFile::encodeName(path).constData()) < 0)
        throw LegacyError(QStringLiteral("%1 is damaged or not a table: %2").arg(name, m_doc->lastError));
    pxhead_t* head = m_doc->doc->px_head;
    m_rows = head->px_numrecords;
    m_recordSize = head->px_recordsize;
    if (head->px_doscodepage > 0)
        m_codePage = head->px_doscodepage;
    const QByteArray codec = QByteArray("CP") + QByteArray::number(m_codePage);
    m_doc->toUtf8 = iconv_open("UTF-8", codec.constData());
    if (m_doc->toUtf8 == reinterpret_cast<iconv_t>(-1))
        m_doc->toUtf8 = iconv_open("UTF-8", "CP1252");
    pxfield_t* fields = PX_get_fields(m_doc->doc);
    int offset = 0;
    for (int i = 0; i < PX_get_num_fields(m_doc->doc); ++i) {
        ParadoxField f{text(QByteArray(fields[i].px_fname)), int(quint8(fields[i].px_ftype)), fields[i].px_flen, offset,
                      fields[i].px_fdc};
        offset += f.size;
        m_fields << f;
    }
    if (offset > m_recordSize)
        throw LegacyError(QStringLiteral("%1 is damaged: its fields do not fit its rows.").arg(name));
    // A file cut short (a copy broken off) lacks blocks its header counts: refused before a row
    // is read, since the rows that remain may read as if they were all there is.
    const qint64 expected = qint64(head->px_headersize) + qint64(head->px_fileblocks) * head->px_maxtablesize * 1024;
    if (head->px_maxtablesize > 0 && QFileInfo(path).size() < expected)
        throw LegacyError(QStringLiteral("%1 is damaged: the file is shorter than its %2 blocks.")
                              .arg(name)
                              .arg(head->px_fileblocks));
    // Room for a whole block's worth, so a short last row never reads past the buffer.
    m_record = QByteArray(qMax(m_recordSize, offset) + 32, '\0');
    readBlocks();
}

// pxlib finds a row by walking its list of blocks and reads it with a seek of its own, which for
// two million rows costs most of an import; its list is read once here instead.
void ParadoxTable::readBlocks() {
    const QString name = QFileInfo(m_path).fileName();
    const pxhead_t* head = m_doc->doc->px_head;
    const qint64 blockSize = qint64(head->px_maxtablesize) * 1024;
    constexpr int BlockHeader = 6; // next block, previous block, bytes used
    const auto* index = static_cast<const pxpindex_t*>(m_doc->doc->px_indexdata);
    int first = 0;
    for (int i = 0; index && i < m_doc->doc->px_indexdatalen; ++i) {
        const Block b{qint64(head->px_headersize) + qint64(index[i].blocknumber - 1) * blockSize + BlockHeader, first,
                      index[i].numrecords};
        if (index[i].blocknumber < 1 || b.rows < 0 || qint64(b.rows) * m_recordSize > blockSize - BlockHeader)
            throw LegacyError(QStringLiteral("%1 is damaged: block %2 does not hold whole rows.").arg(name).arg(i + 1));
        m_blocks.push_back(b);
        first += b.rows;
    }
    if (first != m_rows)
        throw LegacyError(QStringLiteral("%1 is damaged: its blocks hold %2 rows where its header counts %3.")
                              .arg(name)
                              .arg(first)
                              .arg(m_rows));
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::ReadOnly))
        throw LegacyError(QStringLiteral("%1 cannot be read: %2").arg(name, m_file.errorString()));
}

const char* ParadoxTable::recordAt(int n) {
    if (n < 0 || n >= m_rows)
        damaged(n, QStringLiteral("there is no such row."));
    const auto inLoaded = [&] {
        return m_loaded >= 0 && n >= m_blocks[m_loaded].firstRow &&
               n < m_blocks[m_loaded].firstRow + m_blocks[m_loaded].rows;
    };
    if (!inLoaded()) {
        const auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), n,
                                         [](int row, const Block& b) { return row < b.firstRow; });
        // the last block starting at or before n: an empty block shares its first row with the next
        m_loaded = int(it - m_blocks.begin()) - 1;
        const Block& b = m_blocks[m_loaded];
        const qint64 bytes = qint64(b.rows) * m_recordSize;
        if (!m_file.seek(b.offset) || (m_blockBytes = m_file.read(bytes)).size() != bytes) {
            m_loaded = -1;
            damaged(n, QStringLiteral("the row cannot be read."));
        }
    }
    return m_blockBytes.constData() + qint64(n - m_blocks[m_loaded].firstRow) * m_recordSize;
}

ParadoxTable::~ParadoxTable() = default;

void ParadoxTable::damaged(int row, const QString& what) const {
    throw LegacyError(QStringLiteral("%1, row %2: %3").arg(QFileInfo(m_path).fileName()).arg(row + 1).arg(what));
}

QString ParadoxTable::text(const QByteArray& bytes) const {
    QByteArray raw = bytes;
    const qsizetype nul = raw.indexOf('\0');
    if (nul >= 0)
        raw.truncate(nul);
    if (!m_doc || m_doc->toUtf8 == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(raw);
    QByteArray out(raw.size() * 4 + 4, '\0');
    char* in = raw.data();
    size_t inLeft = size_t(raw.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    iconv(m_doc->toUtf8, nullptr, nullptr, nullptr, nullptr);
    if (iconv(m_doc->toUtf8, &in, &inLeft, &o, &outLeft) == size_t(-1))
        return QString::fromLatin1(raw); // a byte the code page lacks: keep every byte visible
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

QVariantList ParadoxTable::row(int n) {
    std::memcpy(m_record.data(), recordAt(n), size_t(m_recordSize));
    QVariantList values;
    values.reserve(m_fields.size());
    for (const ParadoxField& f : m_fields)
        values << value(f, m_record.data() + f.offset, n);
    return values;
}

QVariant ParadoxTable::value(const ParadoxField& f, char* data, int row) {
    pxdoc_t* doc = m_doc->doc;
    switch (f.type) {
    case pxfAlpha: {
        char* s = nullptr;
        const int got = PX_get_data_alpha(doc, data, f.size, &s);
        const QString v = got > 0 && s ? text(QByteArray(s)) : QString();
        m_doc->release(s);
        return got > 0 ? QVariant(v) : QVariant();
    }
    case pxfDate: {
        long days = 0;
        // an empty date reads as a day number of 0 or below
        if (PX_get_data_long(doc, data, 4, &days) <= 0 || days <= 0)
            return {};
        int y = 0, m = 0, d = 0;
        PX_SdnToGregorian(days + DayOneSerial, &y, &m, &d);
        const QDate date(y, m, d);
        if (!date.isValid())
            damaged(row, QStringLiteral("field %1 holds no valid date.").arg(f.name));
        return date.toString(Qt::ISODate);
    }
    case pxfShort: {
        short v = 0;
        return PX_get_data_short(doc, data, 2, &v) > 0 ? QVariant(qlonglong(v)) : QVariant();
    }
    case pxfLong:
    case pxfAutoInc: {
        // empty is all zero bytes, which the library reads as the lowest number
        if (std::all_of(data, data + 4, [](char c) { return c == 0; }))
            return {};
        long v = 0;
        return PX_get_data_long(doc, data, 4, &v) > 0 ? QVariant(qlonglong(v)) : QVariant();
    }
    case pxfCurrency:
    case pxfNumber: {
        double v = 0;
        return PX_get_data_double(doc, data, 8, &v) > 0 ? QVariant(v) : QVariant();
    }
    case pxfLogical: {
        char v = 0;
        return PX_get_data_byte(doc, data, 1, &v) > 0 ? QVariant(qlonglong(v ? 1 : 0)) : QVariant();
    }
    case pxfBCD: {
        char* s = nullptr;
        const int got = PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), f.decimals, &s);
        QVariant v;
        if (got > 0 && s) {
            bool ok = false;
            const double d = QByteArray(s).toDouble(&ok);
            v = ok ? QVariant(d) : QVariant();
        }
        m_doc->release(s);
        return v;
    }
    case pxfTime: {
        long ms = 0;
        if (PX_get_data_long(doc, data, 4, &ms) <= 0)
            return {};
        return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("HH:mm:ss"));
    }
    case pxfTimestamp: {
        double ms = 0;
        if (PX_get_data_double(doc, data, 8, &ms) <= 0)
            return {};
        const qint64 total = qint64(ms);
        int y = 0, m = 0, d = 0;
        PX_SdnToGregorian(long(total / 86400000) + DayOneSerial, &y, &m, &d);
        const QTime t = QTime::fromMSecsSinceStartOfDay(int(total % 86400000));
        return QStringLiteral("%1 %2").arg(QDate(y, m, d).toString(Qt::ISODate), t.toString(QStringLiteral("HH:mm:ss")));
    }
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic: {
        QByteArray bytes;
        try {
            bytes = m_memo.value(data, f.size);
        } catch (const LegacyError& e) {
            damaged(row, QStringLiteral("field %1: %2").arg(f.name, e.message()));
        }
        // A graphic value starts with eight bytes of its own (the picture's length among them),
        // wherever it is kept; the picture is what follows.
        if (f.type == pxfGraphic && !bytes.isEmpty()) {
            if (bytes.size() < GraphicPrefixSize)
                damaged(row, QStringLiteral("field %1 holds no picture.").arg(f.name));
            bytes.remove(0, GraphicPrefixSize);
        }
        if (f.type == pxfMemoBLOb || f.type == pxfFmtMemoBLOb)
            return bytes.isEmpty() ? QVariant() : QVariant(text(bytes));
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    case pxfBytes:
        return QByteArray(data, f.size);
    default:
        damaged(row, QStringLiteral("field %1 has a type (%2) this program does not know.").arg(f.name).arg(f.type));
    }
}

} // namespace tovan::legacy
