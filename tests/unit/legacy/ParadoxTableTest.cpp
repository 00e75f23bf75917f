/*
 * Checks legacy::ParadoxTable on tables the fixture writes. Each field type must read back in the
 * store's form, and absent values must read as null. Rows must be found by index across blocks in
 * any order. Damaged table or memo files must be refused with a LegacyError whose message starts
 * with the file name and, for memos, the row and field. The last case patches a block header in
 * place and expects the table to be refused as it is opened.
 */
#include "ParadoxFixture.h"
#include "TestPictures.h"
#include "legacy/LegacyError.h"
#include "legacy/ParadoxTable.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tovan;
using test::PxColumn;

class ParadoxTableTest : public QObject {
    Q_OBJECT

private slots:
    void fieldTypesReadExactly_data();
    void fieldTypesReadExactly();
    void rowsAcrossBlocksInAnyOrder();
    void truncatedTableNamesTheRow();
    void damagedMemoFileNamesTheRow();
    void brokenBlockChainRefusedBeforePxlib_data();
    void brokenBlockChainRefusedBeforePxlib();
};

void ParadoxTableTest::fieldTypesReadExactly_data() {
    QTest::addColumn<PxColumn>("column");
    // Written is what goes into the table; read is what row() must give, with dates as ISO text,
    // logicals and whole numbers as qlonglong, and BCD as a double.
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("read");
    const QByteArray photo = test::pictureBytes(40, 30, "PNG");
    const QString shortMemo = QString("Sheds well, eats \"hoppers\", ") + QString(60, 'x');
    const QString longMemo = QString("Café notes ½ ") + QString(5000, 'n');
    QTest::newRow("alpha") << PxColumn{"Name", 'A', 20} << QVariant("Rex, the \"boa\"") << QVariant("Rex, the \"boa\"");
    // Non-ASCII text is written and read through the table's code page.
    QTest::newRow("alpha Windows-1252") << PxColumn{"Name", 'A', 20} << QVariant("Crème ½") << QVariant("Crème ½");
    QTest::newRow("date") << PxColumn{"DOB", 'D'} << QVariant(QDate(2019, 2, 28)) << QVariant("2019-02-28");
    QTest::newRow("old date") << PxColumn{"DOB", 'D'} << QVariant(QDate(1899, 12, 31)) << QVariant("1899-12-31");
    QTest::newRow("logical true") << PxColumn{"Sold", 'L'} << QVariant(true) << QVariant(1LL);
    QTest::newRow("logical false") << PxColumn{"Sold", 'L'} << QVariant(false) << QVariant(0LL);
    QTest::newRow("number") << PxColumn{"Weight", 'N'} << QVariant(-12.375) << QVariant(-12.375);
    QTest::newRow("money") << PxColumn{"Price", '$'} << QVariant(149.99) << QVariant(149.99);
    QTest::newRow("short") << PxColumn{"Count", 'S'} << QVariant(-7) << QVariant(-7LL);
    QTest::newRow("long") << PxColumn{"Number", 'I'} << QVariant(123456) << QVariant(123456LL);
    QTest::newRow("BCD") << PxColumn{"Cost", 'B', 0, 2} << QVariant("1234.56") << QVariant(1234.56);
    // A 5-character memo in a size-40 column, then 88 and 5013 characters in size-20 columns,
    // matching the row names: in the row, in a shared block, in its own block.
    QTest::newRow("memo in the row") << PxColumn{"Notes", 'M', 40} << QVariant("short") << QVariant("short");
    QTest::newRow("memo in a shared block") << PxColumn{"Notes", 'M', 20} << QVariant(shortMemo) << QVariant(shortMemo);
    QTest::newRow("memo in its own block") << PxColumn{"Notes", 'M', 20} << QVariant(longMemo) << QVariant(longMemo);
    QTest::newRow("photo") << PxColumn{"Photo", 'O', 10} << QVariant(photo) << QVariant(photo);
    // Pictures of the older layout's graphic fields: every byte value, zeros and 0xFF among them.
    QByteArray everyByte;
    for (int i = 0; i < 5000; ++i)
        everyByte.append(char(i * 7 % 256));
    QTest::newRow("graphic in the row") << PxColumn{"Photo", 'G', 40} << QVariant(everyByte.left(12))
                                        << QVariant(everyByte.left(12));
    QTest::newRow("graphic in a shared block") << PxColumn{"Photo", 'G', 10} << QVariant(photo) << QVariant(photo);
    QTest::newRow("graphic in its own block") << PxColumn{"Photo", 'G', 10} << QVariant(everyByte)
                                              << QVariant(everyByte);
}

void ParadoxTableTest::fieldTypesReadExactly() {
    QFETCH(PxColumn, column);
    QFETCH(QVariant, written);
    QFETCH(QVariant, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("Master.db");
    // A value, then no value: the second row reads as absent whatever the type.
    test::writeParadoxTable(path, {{"Id", 'A', 10}, column}, {{"A1", written}, {"A2", QVariant()}});
    legacy::ParadoxTable table(path);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.fields().at(1).name, column.name);
    const QVariantList first = table.row(0);
    QCOMPARE(first.at(0), QVariant("A1"));
    // Double results compare as doubles, which QCOMPARE does fuzzily, so values such as 1234.56
    // read from BCD are not held to exact bit equality.
    if (read.typeId() == QMetaType::Double)
        QCOMPARE(first.at(1).toDouble(), read.toDouble());
    else
        QCOMPARE(first.at(1), read);
    QVERIFY(table.row(1).at(1).isNull());
}

void ParadoxTableTest::rowsAcrossBlocksInAnyOrder() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Activity.db");
    const auto idOf = [](int r) { return QString("A%1").arg(r); };
    // 2 KB blocks of 36 rows: 1000 rows fill 28 blocks, the last one in part.
    test::writeParadoxTable(path, {{"Id", 'A', 50}, {"Number", 'I'}}, [&](int n, QVariantList& values) {
        values = {idOf(n), n};
        // The generator fills row n while n is under 1000, giving rows 0 to 999; the last two
        // arguments are the code page 1252 and the block size the comment above gives.
        return n < 1000;
    }, 1252, 2);
    legacy::ParadoxTable table(path);
    QCOMPARE(table.rowCount(), 1000);
    for (int r = 0; r < 1000; ++r)
        QCOMPARE(table.row(r).at(1), QVariant(qlonglong(r)));
    // These indices sit on block edges: with 36 rows a block, 35 and 36 end the first block and
    // start the second, 971 and 972 end the 27th and start the 28th (27 × 36 = 972), and 999 is
    // the last row.
    for (int r : {999, 0, 36, 35, 500, 971, 972})
        QCOMPARE(table.row(r).at(0), QVariant(idOf(r)));
}

void ParadoxTableTest::truncatedTableNamesTheRow() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Activity.db");
    QList<QVariantList> rows;
    for (int i = 0; i < 400; ++i)
        rows << QVariantList{QString("A%1").arg(i), QDate(2020, 1, 1).addDays(i)};
    test::writeParadoxTable(path, {{"Id", 'A', 50}, {"Date", 'D'}}, rows);
    QFile f(path);
    QVERIFY(f.resize(f.size() / 2));
    QString message;
    // The error may come on opening or on reading a row, so both sit in the try; an empty message,
    // left when nothing is thrown, fails the check too.
    try {
        legacy::ParadoxTable table(path);
        for (int i = 0; i < table.rowCount(); ++i)
            table.row(i);
    } catch (const legacy::LegacyError& e) {
        message = e.message();
    }
    QVERIFY2(message.startsWith("Activity.db"), qPrintable(message));
}

void ParadoxTableTest::damagedMemoFileNamesTheRow() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Master.db");
    test::writeParadoxTable(path, {{"Id", 'A', 10}, {"Notes", 'M', 20}},
                            {{"A1", "fits"}, {"A2", QString(6000, 'm')}});
    QFile mb(dir.filePath("Master.MB"));
    // Cutting Master.MB leaves the long memo reaching past its end.
    QVERIFY(mb.resize(4096 + 100));
    legacy::ParadoxTable table(path);
    QCOMPARE(table.row(0).at(1), QVariant("fits"));
    try {
        table.row(1);
        QFAIL("a memo beyond the end of its file was read");
    } catch (const legacy::LegacyError& e) {
        // Rows in the message count from 1: row(1) is reported as row 2.
        QVERIFY2(e.message().startsWith("Master.db, row 2: field Notes:"), qPrintable(e.message()));
        QVERIFY(e.message().contains("Master.MB is damaged"));
    }
}

// pxlib walks the chain of blocks when it opens a table: a chain that loops or a block claiming
// more rows than it holds kept it reading for ever (found by the ParadoxTable fuzz target).
void ParadoxTableTest::brokenBlockChainRefusedBeforePxlib_data() {
    QTest::addColumn<int>("offsetInBlock"); // in the first block's header: 0 next block, 4 bytes used
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("message");
    // The value -1 stands for the first block's own number, written into its next field so the
    // chain loops at once.
    QTest::newRow("first block names itself next") << 0 << -1 << "Activity.db is damaged: its blocks do not form a chain.";
    // A next block numbered far beyond the blocks the file holds.
    QTest::newRow("next block beyond the file") << 0 << 999 << "Activity.db is damaged: its blocks do not form a chain.";
    QTest::newRow("more rows than the block holds") << 4 << 0x7ff0
                                                    << "Activity.db is damaged: block %1 does not hold whole rows.";
}

void ParadoxTableTest::brokenBlockChainRefusedBeforePxlib() {
    QFETCH(int, offsetInBlock);
    QFETCH(int, value);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("Activity.db");
    QList<QVariantList> rows;
    for (int i = 0; i < 200; ++i)
        rows << QVariantList{QString("A%1").arg(i), QDate(2020, 1, 1).addDays(i)};
    test::writeParadoxTable(path, {{"Id", 'A', 50}, {"Date", 'D'}}, rows);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // The first 0x12 header bytes are enough for the fields read below; le16 reads a little-endian
    // 16-bit value.
    const QByteArray head = f.read(0x12);
    const auto le16 = [&](int at) { return int(quint8(head.at(at)) | quint8(head.at(at + 1)) << 8); };
    const int first = le16(0x0e);
    // The block's offset: bytes 2–3 give the header length, byte 5 the block size in KB, and 0x0e
    // the first block's number counted from 1. A 2048-byte header, 2 KB blocks and first block 1
    // give offset 2048.
    const qint64 blockStart = le16(2) + qint64(first - 1) * quint8(head.at(5)) * 1024;
    const int written = value == -1 ? first : value;
    QVERIFY(f.seek(blockStart + offsetInBlock));
    // Stored little-endian, low byte first.
    const char bytes[2] = {char(written & 0xff), char(written >> 8)};
    QCOMPARE(f.write(bytes, 2), 2);
    f.close();
    try {
        legacy::ParadoxTable table(path);
        QFAIL("a table with a broken chain of blocks was opened");
    } catch (const legacy::LegacyError& e) {
        // The whole message must match; for the bytes-used case it names the first block.
        QCOMPARE(e.message(), message.contains("%1") ? message.arg(first) : message);
    }
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ParadoxTableTest)
#include "ParadoxTableTest.moc"
