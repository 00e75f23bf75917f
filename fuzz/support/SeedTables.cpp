// Writes the starting files of the Paradox fuzz targets into `fuzz_seed_tables OUT`: OUT/ParadoxTable/
// (table files, some followed by their memo file) and OUT/MemoFile/ (a memo field as a row holds it
// with its memo file), all written by pxlib's own writing functions.
#include "ParadoxFixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

extern "C" {
#include <paradox.h>
}

using namespace tovan;

namespace {

QByteArray seedFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void seedWrite(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Each row's raw bytes of the field at `index`, read back through pxlib.
QList<QByteArray> rawFields(const QString& table, int index) {
    QList<QByteArray> out;
    pxdoc_t* doc = PX_new();
    if (PX_open_file(doc, QFile::encodeName(table).constData()) < 0)
        return out;
    pxfield_t* fields = PX_get_fields(doc);
    int offset = 0;
    for (int i = 0; i < index; ++i)
        offset += fields[i].px_flen;
    std::vector<char> record(size_t(doc->px_head->px_recordsize));
    for (int n = 0; n < doc->px_head->px_numrecords; ++n)
        if (PX_get_record(doc, n, record.data()))
            out << QByteArray(record.data() + offset, fields[index].px_flen);
    PX_close(doc);
    PX_delete(doc);
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_tables OUT\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out + QStringLiteral("/ParadoxTable"));
    QDir().mkpath(out + QStringLiteral("/MemoFile"));
    QTemporaryDir work;
    const QByteArray separator = QByteArrayLiteral("\nTOVAN-MEMO-FILE\n");

    // Every kind of field the import reads, a few rows, one of them empty.
    const QString all = work.filePath(QStringLiteral("ALL.DB"));
    test::writeParadoxTable(all,
                            {{"Id", 'A', 12}, {"DOB", 'D'}, {"Sold", 'L'}, {"Weight", 'N'}, {"Price", '$'},
                             {"Count", 'S'}, {"Number", 'I'}, {"Amount", 'B', 0, 2}},
                            {{QStringLiteral("BP-0001"), QDate(2021, 6, 1), true, 812.5, 150.0, 3, 70000, 12.25},
                             {QStringLiteral("Caf\u00e9 \u00bd"), QDate(1999, 12, 31), false, 0.5, 0.0, -2, 1, -1.5},
                             {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                              QVariant()}});
    seedWrite(out + QStringLiteral("/ParadoxTable/every-type"), seedFileBytes(all));

    // Memos in the row, in a block of their own and in a shared block; a picture and a blob.
    const QString memo = work.filePath(QStringLiteral("NOTES.DB"));
    const QString longNote = QStringLiteral("Shed in one piece; ate a small rat. ").repeated(200);
    test::writeParadoxTable(memo, {{"Id", 'A', 10}, {"Notes", 'M', 20}, {"Photo", 'G', 20}, {"Raw", 'O', 20}},
                            {{QStringLiteral("A1"), QStringLiteral("short"), QByteArray("\x89PNG\r\n\x1a\n....", 12),
                              QByteArray("raw bytes")},
                             {QStringLiteral("A2"), longNote, QVariant(), QVariant()},
                             {QStringLiteral("A3"), QStringLiteral("Forty-odd characters of a note in a shared block"),
                              QVariant(), QByteArray(300, 'x')},
                             {QStringLiteral("A4"), QVariant(), QVariant(), QVariant()}});
    const QByteArray memoFile = seedFileBytes(work.filePath(QStringLiteral("NOTES.MB")));
    seedWrite(out + QStringLiteral("/ParadoxTable/memos"), seedFileBytes(memo) + separator + memoFile);
    seedWrite(out + QStringLiteral("/ParadoxTable/memos-without-file"), seedFileBytes(memo));

    // Bigger blocks, as a large table of the older program has them.
    const QString large = work.filePath(QStringLiteral("LARGE.DB"));
    test::writeParadoxTable(
        large, {{"Id", 'A', 8}, {"Number", 'I'}},
        [](int n, QVariantList& values) {
            if (n >= 40)
                return false;
            values = {QStringLiteral("R%1").arg(n), n * 7};
            return true;
        },
        1252, 4);
    seedWrite(out + QStringLiteral("/ParadoxTable/blocks-of-4kb"), seedFileBytes(large));

    // The memo reader alone: the field's width, the field as the row holds it, the memo file.
    int n = 0;
    for (const int column : {1, 2, 3})
        for (const QByteArray& field : rawFields(memo, column)) {
            QByteArray seed(1, char(field.size()));
            seed += field + memoFile;
            seedWrite(out + QStringLiteral("/MemoFile/row-field-%1").arg(++n), seed);
        }
    std::printf("%d memo seeds\n", n);
    return 0;
}
