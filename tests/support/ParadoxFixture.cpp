/*
 * Writes Paradox table files for tests through pxlib. The row-list overload turns its list into a
 * row callback and hands it to the callback overload. That overload builds pxlib field descriptors
 * from the columns, creates the file, sets the code page and optional block size, and attaches a
 * .MB file when a memo, graphic or blob column is present. It then packs each row into one
 * fixed-size record buffer, field by field, at offsets given by sizeOf. A type letter typeCode
 * does not know throws std::logic_error, and any pxlib failure throws std::runtime_error.
 */
#include "ParadoxFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <stdexcept>

extern "C" {
#include <paradox.h>
}

namespace tovan::test {

namespace {

// Any letter not listed in PxColumn's comment throws here, while the descriptors are built and
// before the file is created.
char typeCode(char t) {
    switch (t) {
    case 'A': return pxfAlpha;
    case 'D': return pxfDate;
    case 'L': return pxfLogical;
    case 'N': return pxfNumber;
    case '$': return pxfCurrency;
    case 'S': return pxfShort;
    case 'I': return pxfLong;
    case 'B': return pxfBCD;
    case 'M': return pxfMemoBLOb;
    case 'G': return pxfGraphic;
    case 'O': return pxfBLOb;
    }
    throw std::logic_error("unknown fixture field type");
}

// The same width sizes the descriptor and advances the record pointer, so the two stay aligned.
// Example: an alpha of size 10, then a date, then a short give a 16-byte record, with the date at
// offset 10 and the short at 14. Memo, graphic and blob columns use their size, or 20 when size is
// 0.
int sizeOf(const PxColumn& c) {
    switch (c.type) {
    case 'A': return c.size;
    case 'D': case 'I': return 4;
    case 'L': return 1;
    case 'S': return 2;
    case 'N': case '$': return 8;
    case 'B': return 17;
    default: return c.size > 0 ? c.size : 10 + 10;
    }
}

// The first four bytes hold 2 and the next four the picture length, both little-endian.
QByteArray graphicPrefix(qsizetype pictureSize) {
    QByteArray prefix(8, '\0');
    qToLittleEndian<quint32>(2, prefix.data());
    qToLittleEndian<quint32>(quint32(pictureSize), prefix.data() + 4);
    return prefix;
}

} // namespace

// The lambda captures rows by reference, which holds because the callback runs only inside this
// call. An empty list writes a table with no rows.
void writeParadoxTable(const QString& path, const QList<PxColumn>& columns, const QList<QVariantList>& rows,
                       int codePage) {
    writeParadoxTable(
        path, columns,
        [&](int n, QVariantList& values) {
            if (n >= rows.size())
                return false;
            values = rows.at(n);
            return true;
        },
        codePage);
}

void writeParadoxTable(const QString& path, const QList<PxColumn>& columns,
                       const std::function<bool(int, QVariantList&)>& nextRow, int codePage, int blockKb) {
    // Any file already at path is removed, so the table is always written from scratch.
    QFile::remove(path);
    pxdoc_t* doc = PX_new();
    auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(columns.size()), "fixture"));
    bool blobs = false;
    // The sum of every field width, used to size the record buffer.
    int recordSize = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const PxColumn& c = columns.at(i);
        fields[i].px_fname = PX_strdup(doc, c.name.toLatin1().constData());
        fields[i].px_ftype = typeCode(c.type);
        fields[i].px_flen = sizeOf(c);
        fields[i].px_fdc = c.decimals;
        recordSize += fields[i].px_flen;
        blobs = blobs || c.type == 'M' || c.type == 'G' || c.type == 'O';
    }
    if (PX_create_file(doc, fields, int(columns.size()), QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("pxlib cannot create the fixture table");
    PX_set_value(doc, "codepage", float(codePage));
    // Read at every row written, so it holds from the first row on; written with the header at close.
    if (blockKb > 0)
        doc->px_head->px_maxtablesize = blockKb;
    if (blobs) {
        const QFileInfo info(path);
        const QString mb = info.dir().filePath(info.completeBaseName() + QStringLiteral(".MB"));
        if (PX_set_blob_file(doc, QFile::encodeName(mb).constData()) < 0)
            throw std::runtime_error("pxlib cannot create the fixture memo file");
    }
    // One buffer is reused for every row. The fill below clears the previous row, so a null value
    // leaves its field as zero bytes.
    QByteArray record(recordSize, '\0');
    QVariantList row;
    for (int n = 0; nextRow(n, row); ++n) {
        record.fill('\0');
        char* data = record.data();
        for (int i = 0; i < columns.size(); ++i) {
            const PxColumn& c = columns.at(i);
            // QList::value gives a null QVariant past the end, so a row shorter than the column
            // list leaves its trailing fields empty.
            const QVariant v = row.value(i);
            const int len = sizeOf(c);
            if (!v.isNull()) {
                switch (c.type) {
                case 'A': {
                    QByteArray bytes = v.toString().toLatin1();
                    PX_put_data_alpha(doc, data, len, bytes.data());
                    break;
                }
                case 'D': PX_put_data_long(doc, data, 4, int(v.toDate().toJulianDay() - 1721425)); break;
                case 'L': PX_put_data_byte(doc, data, 1, v.toBool() ? 1 : 0); break;
                case 'S': PX_put_data_short(doc, data, 2, short(v.toInt())); break;
                case 'I': PX_put_data_long(doc, data, 4, v.toInt()); break;
                case 'N': case '$': PX_put_data_double(doc, data, 8, v.toDouble()); break;
                case 'B': {
                    QByteArray text = v.toString().toLatin1();
                    // BCD values go to pxlib as text, together with the column's decimals.
                    PX_put_data_bcd(doc, data, c.decimals, text.data());
                    break;
                }
                default: {
                    // A QByteArray is written unchanged; any other value, such as a memo string,
                    // becomes Latin-1 text. A 100-byte graphic becomes 108 bytes, with 100 in its
                    // length field.
                    QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toLatin1();
                    // A graphic value starts with eight bytes of its own, the picture's length the
                    // second four; the length the row and block give counts them.
                    if (c.type == 'G')
                        bytes.prepend(graphicPrefix(bytes.size()));
                    if (PX_put_data_blob(doc, data, len, bytes.data(), int(bytes.size())) < 0)
                        throw std::runtime_error("pxlib cannot write a fixture blob");
                }
                }
            }
            // Steps by the same width used in the descriptor, so the next field lands at its
            // offset.
            data += len;
        }
        if (PX_put_record(doc, record.data()) < 0)
            throw std::runtime_error("pxlib cannot write a fixture row");
    }
    PX_close(doc);
    PX_delete(doc);
}

} // namespace tovan::test
