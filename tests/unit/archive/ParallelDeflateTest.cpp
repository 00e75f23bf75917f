/*
 * Checks that ParallelDeflate::pack turns a device's bytes into one raw deflate stream and reports
 * its size, packed size and CRC correctly, across sizes on and just past multiples of 1 MiB and
 * across thread counts. Each case packs deterministic sample data into a QBuffer and inflates it
 * back with zlib to compare byte for byte. A device shorter than the promised size must raise
 * ZipError. A last case builds a ZIP through ZipArchive::create from one large and one small file,
 * checks that its run progress never goes back and ends at 1.0, then extracts it and, when unzip
 * is installed, has unzip test it.
 */
#include "archive/ParallelDeflate.h"
#include "archive/ZipArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

using namespace tovan;

namespace {

// Text that repeats across block borders (so back-references reach into the dictionary) mixed
// with noise that does not pack.
QByteArray sample(qint64 size) {
    // The fixed seed 7 makes every call with the same size return the same bytes, so a failing row
    // reruns identically; about one chunk in four is 200 random bytes and the rest are the phrase.
    QByteArray out;
    out.reserve(size);
    QRandomGenerator rng(7);
    const QByteArray phrase = "Python regius, Pastel Clown, fed 2 small rats 04/11/2026; ";
    while (out.size() < size) {
        if (rng.bounded(4) == 0)
            for (int i = 0; i < 200; ++i)
                out.append(char(rng.bounded(256)));
        else
            out.append(phrase);
    }
    // The last chunk can overshoot, so trimming makes the result exactly size bytes; size 0 never
    // enters the loop and gives an empty array.
    out.truncate(size);
    return out;
}

QByteArray inflateRaw(const QByteArray& packed, qint64 size) {
    // One byte more than expected: a stream that inflates to too much then shows up as a longer
    // result or an unfinished return instead of being cut to the right length and passing. It also
    // keeps the buffer non-empty when size is 0.
    QByteArray out(size + 1, '\0');
    z_stream z{};
    // Window bits of -15 ask zlib for raw deflate, with no zlib header or trailer, which is how
    // ZIP entries store data.
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    inflateEnd(&z);
    // Any return other than Z_STREAM_END, such as Z_BUF_ERROR when the output runs out, yields a
    // marker that can never equal the real input.
    return rc == Z_STREAM_END ? out : QByteArray("<not one finished deflate stream>");
}

} // namespace

class ParallelDeflateTest : public QObject {
    Q_OBJECT
private slots:
    void packsOneStream_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("threads");
        // 1 << 20 is 1048576 bytes, so 9 * block + 7 is 9437191.
        const qint64 block = 1 << 20;
        QTest::newRow("empty") << qint64(0) << 2;
        QTest::newRow("one byte") << qint64(1) << 2;
        QTest::newRow("exactly one block") << block << 2;
        QTest::newRow("one block and a byte") << block + 1 << 2;
        QTest::newRow("several batches, two threads") << 9 * block + 7 << 2;
        QTest::newRow("several batches, three threads") << 9 * block + 7 << 3;
        QTest::newRow("one thread") << 3 * block + 5 << 1;
    }
    void packsOneStream() {
        QFETCH(qint64, size);
        QFETCH(int, threads);
        QByteArray input = sample(size);
        QBuffer in(&input);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray packed;
        QBuffer out(&packed);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // -1 marks that no progress was reported; the check below needs the last report to be
        // exactly 1.0, even for empty input.
        double last = -1;
        const archive::DeflatedData d = archive::ParallelDeflate::pack(in, size, out, [&](double p) { last = p; }, threads);
        QCOMPARE(d.size, size);
        QCOMPARE(d.packedSize, qint64(packed.size()));
        // The expected CRC is zlib's crc32 over the whole input, started from 0; for empty input
        // that is 0.
        QCOMPARE(d.crc, quint32(crc32(0, reinterpret_cast<const Bytef*>(input.constData()), uInt(input.size()))));
        QCOMPARE(last, 1.0);
        QVERIFY(inflateRaw(packed, size) == input);
    }

    void shortReadRefused() {
        QByteArray input = sample(1000);
        QBuffer in(&input);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray packed;
        QBuffer out(&packed);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The buffer holds 1000 bytes but 5000 are promised, so pack must throw ZipError rather
        // than write a short stream.
        QVERIFY_THROWS_EXCEPTION(archive::ZipError, archive::ParallelDeflate::pack(in, 5000, out));
    }

    // A large file goes into the archive deflated beforehand; small ones through libzip. Both
    // must come back byte for byte through an ordinary reader that checks the CRC.
    void archiveRoundTrip() {
        QTemporaryDir dir;
        // 9 << 20 plus 123 is 9437307 bytes.
        const QByteArray big = sample((9 << 20) + 123);
        const QByteArray small = sample(5000);
        {
            QFile f(dir.filePath("big"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(big);
            QFile g(dir.filePath("small"));
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write(small);
        }
        const QString zip = dir.filePath("out.zip");
        double lastRun = -1;
        bool backwards = false;
        archive::ZipArchive::create(zip, {{"hh.sqlite3", dir.filePath("big")}, {"fs.ini", dir.filePath("small")}},
                                    [&](double, double run) {
                                        // The 1e-9 margin lets floating-point noise pass; any
                                        // larger drop in the run figure counts as progress going
                                        // backwards.
                                        backwards = backwards || run < lastRun - 1e-9;
                                        lastRun = run;
                                    });
        QVERIFY(!backwards);
        QCOMPARE(lastRun, 1.0);
        // No out.zip.part-* file, hidden ones included, may remain next to the finished archive.
        QVERIFY(!QDir(dir.path()).entryList({"out.zip.part-*"}, QDir::Files | QDir::Hidden).size());
        const QString back = dir.filePath("back");
        QVERIFY(QDir().mkpath(back));
        const auto entries = archive::ZipArchive::extractAll(zip, back, qint64(1) << 30);
        QCOMPARE(entries.size(), 2);
        QFile b(back + "/hh.sqlite3"), s(back + "/fs.ini");
        QVERIFY(b.open(QIODevice::ReadOnly) && s.open(QIODevice::ReadOnly));
        QVERIFY(b.readAll() == big);
        QVERIFY(s.readAll() == small);
        // This runs only when unzip is installed: -tq tests each entry's CRC quietly, and an exit
        // code of 0 means all of them passed.
        if (!QStandardPaths::findExecutable("unzip").isEmpty())
            QCOMPARE(QProcess::execute("unzip", {"-tq", zip}), 0);
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ParallelDeflateTest)
#include "ParallelDeflateTest.moc"
