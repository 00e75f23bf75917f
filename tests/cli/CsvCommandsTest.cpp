/*
 * Tests export-csv and import-csv. dump reads every carried table in rowid order with its stored
 * value types, so two databases can be compared exactly. The round trip adds awkward text, a photo
 * and a keeper-set gene to demo data, exports it, imports it into a folder where init never ran,
 * compares the two dumps, and exports again to get byte-identical CSV files. The other tests check
 * that export refuses a non-empty folder, that import reads UTF-8 and UTF-16 and asks before
 * reading Windows-1252, and that any bad file undoes the whole import.
 */
#include "CliRun.h"
#include "TestFolders.h"
#include "TestPictures.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tovan;

namespace {

using test::runTool;

// Every table's rows in stored order, values with their stored types.
QList<QVariantList> dump(const QString& dataFolder) {
    auto db = store::Database::open(dataFolder + "hh.sqlite3");
    QList<QVariantList> all;
    for (const store::TableDef& def : store::Catalogue::carriedTables()) {
        // ORDER BY rowid keeps the stored row order, so rows must come back in the order they were
        // written, not just as the same set.
        store::Statement st(*db, QString("SELECT * FROM %1 ORDER BY rowid").arg(def.sqlName));
        while (st.next()) {
            // Each row starts with its table's name, so a row can never match a row of another
            // table.
            QVariantList row{def.sqlName};
            for (int c = 0; c < st.columnCount(); ++c)
                row << st.value(c);
            all << row;
        }
    }
    return all;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty and so differs from any real content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 count(const QString& dataFolder, const QString& table) {
    auto db = store::Database::open(dataFolder + "hh.sqlite3");
    return db->scalar("SELECT count(*) FROM " + table).toLongLong();
}

} // namespace

class CsvCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void roundTripIsExact();
    void exportRefusesFolderInUse();
    void importReadsEncodingsOrRefuses_data();
    void importReadsEncodingsOrRefuses();
    void importRefusals_data();
    void importRefusals();
};

void CsvCommandsTest::roundTripIsExact() {
    test::TestFolders from;
    QCOMPARE(runTool(from, {"init"}).status, 0);
    QCOMPARE(runTool(from, {"demo", "--animals", "12", "--seed", "3"}).status, 0);
    // These bytes are stored as a photo, so the exported file can be compared with them byte for
    // byte.
    const QByteArray photo = test::pictureBytes(9, 7, "JPG");
    {
        auto db = store::Database::open(from.data() + "hh.sqlite3");
        const QString id = db->scalar("SELECT Id FROM master ORDER BY Id LIMIT 1").toString();
        // The notes hold quotes, a comma, both CRLF and LF and non-ASCII text; the Name is an
        // empty string, which has to come back as an empty string and not as NULL.
        db->exec("UPDATE master SET Notes = ?, Name = '' WHERE Id = ?",
                 {QString("He said \"bite\", twice\r\nthen ate.\nCafé ½ mouse"), id});
        db->exec("INSERT INTO photos (Id, Stamp, Photo, DateTaken, Comments, Cardphoto) VALUES (?, ?, ?, ?, ?, 1)",
                 {id, "2024-05-01 10:00:00", photo, "2024-05-01", ",\""});
        // A gene the keeper set differs from what a new folder guesses from the morph lists.
        QVERIFY(db->scalar("SELECT count(*) FROM morphgene").toInt() > 0);
        // The doubled apostrophe stores "keeper's", so the export has to carry a quote character
        // inside a value.
        db->exec("UPDATE morphgene SET Inheritance = 'Polygenic', Locus = 'keeper''s' "
                 "WHERE rowid = (SELECT min(rowid) FROM morphgene)");
    }
    const QString out = from.root() + "export/";
    const test::CliRun exported = runTool(from, {"export-csv", out});
    QVERIFY2(exported.status == 0, qPrintable(exported.err));
    // The export names 19 tables, and only tables with rows seem to get a file, as pairingplan.csv
    // shows.
    QVERIFY(exported.out.contains("19 tables"));
    QVERIFY(QFile::exists(out + "morphgene.csv") && !QFile::exists(out + "pairingplan.csv"));
    int ours = 0;
    // Photos are written as separate files under files/, and exactly one of them holds the photo
    // stored above.
    for (const QString& name : QDir(out + "files").entryList({"photos-*-Photo.jpg"}))
        ours += readAll(out + "files/" + name) == photo ? 1 : 0;
    QCOMPARE(ours, 1);
    // A byte order mark, so spreadsheet programs read names outside ASCII as UTF-8.
    QVERIFY(readAll(out + "master.csv").startsWith("\xEF\xBB\xBFId,"));

    test::TestFolders to;
    const test::CliRun imported = runTool(to, {"import-csv", out});
    QVERIFY2(imported.status == 0, qPrintable(imported.err));
    // The import goes into a folder where init never ran.
    QCOMPARE(dump(to.data()), dump(from.data()));

    // Exporting the copy writes the same files again.
    const QString again = to.root() + "export/";
    QCOMPARE(runTool(to, {"export-csv", again}).status, 0);
    // Every CSV must match byte for byte; the files folder is not compared.
    for (const QString& name : QDir(out).entryList({"*.csv"}))
        QVERIFY2(readAll(out + name) == readAll(again + name), qPrintable(name));
}

void CsvCommandsTest::exportRefusesFolderInUse() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    const QString out = f.root() + "used/";
    QDir().mkpath(out);
    test::writeFile(out + "keep.txt", "mine");
    const test::CliRun r = runTool(f, {"export-csv", out});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("not empty"));
    // After the refusal, keep.txt is still the only file in the folder.
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"keep.txt"});
}

void CsvCommandsTest::importReadsEncodingsOrRefuses_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("stored"); // empty: refused
    // "Crème Brûlée" and "Zürich" as a spreadsheet program writes them by default.
    const QByteArray cp1252 = "Name,City\r\nPlain,Town\r\nCr\xE8me Br\xFBl\xE9" "e,Z\xFCrich \x80\r\n";
    // Without --yes, a file that is not UTF-8 is refused.
    QTest::newRow("Windows-1252, answered No") << cp1252 << false << "";
    QTest::newRow("Windows-1252, answered Yes") << cp1252 << true << "Crème Brûlée|Zürich €";
    QTest::newRow("UTF-8") << QString("Name,City\r\nCrème Brûlée,Zürich €\r\n").toUtf8() << false
                           << "Crème Brûlée|Zürich €";
    QTest::newRow("UTF-8 with a byte order mark")
        << "\xEF\xBB\xBF" + QString("Name,City\r\nCrème Brûlée,Zürich €\r\n").toUtf8() << false
        << "Crème Brûlée|Zürich €";
    QByteArray utf16("\xFF\xFE");
    const QString text("Name,City\r\nCrème Brûlée,Zürich €\r\n");
    // The text's UTF-16 code units are appended as raw bytes after the FF FE byte order mark.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16 with a byte order mark") << utf16 << false << "Crème Brûlée|Zürich €";
}

void CsvCommandsTest::importReadsEncodingsOrRefuses() {
    QFETCH(QByteArray, content);
    QFETCH(bool, yes);
    QFETCH(QString, stored);
    test::TestFolders f;
    const QString in = f.root() + "in/";
    QDir().mkpath(in);
    test::writeFile(in + "vendor.csv", content);
    QStringList args{"import-csv", in};
    if (yes)
        args.prepend("--yes");
    const test::CliRun r = runTool(f, args);
    auto db = store::Database::open(f.data() + "hh.sqlite3");
    // The Plain row is left out, so only the row with non-ASCII text is compared.
    const QList<QVariantList> rows = db->rows("SELECT Name, City FROM vendor WHERE Name <> 'Plain'");
    if (stored.isEmpty()) {
        QCOMPARE(r.status, 1);
        // The error names the file and its first line that is not UTF-8, the question goes to the
        // output, and the vendor table is left empty, even of the Plain row.
        QVERIFY2(r.err.contains("vendor.csv, line 3: the text is not UTF-8"), qPrintable(r.err));
        QVERIFY2(r.out.contains("Read vendor.csv as Windows-1252?"), qPrintable(r.out));
        QCOMPARE(db->scalar("SELECT count(*) FROM vendor").toInt(), 0);
        return;
    }
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(rows, (QList<QVariantList>{{stored.section('|', 0, 0), stored.section('|', 1, 1)}}));
    // No U+FFFD replacement character means every character was decoded, not replaced.
    QVERIFY(!db->scalar("SELECT group_concat(Name || City) FROM vendor").toString().contains(QChar(0xFFFD)));
    // Only a file that is not UTF-8 brings a question.
    QCOMPARE(r.out.contains("Windows-1252?"), yes);
}

void CsvCommandsTest::importRefusals_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("photo outside the files folder")
        << "photos.csv" << QByteArray("Id,Photo\r\nA1,files/../../secret\r\n") << "does not name a file";
    QTest::newRow("missing photo file") << "photos.csv" << QByteArray("Id,Photo\r\nA1,files/none.jpg\r\n")
                                        << "missing";
    QTest::newRow("unknown field") << "vendor.csv" << QByteArray("Name,Colour\r\nx,y\r\n") << "no field \"Colour\"";
    QTest::newRow("short row") << "vendor.csv" << QByteArray("Name,City\r\nx\r\n") << "line 2: 1 values";
    QTest::newRow("open quote") << "vendor.csv" << QByteArray("Name\r\n\"x\r\n") << "line 2: a quoted value is not closed";
    // 300 characters are too long for a Rackid, and the error names the file and line.
    QTest::newRow("too long text") << "rack.csv" << QByteArray("Rackid\r\n") + QByteArray(300, 'x') + "\r\n"
                                   << "rack.csv, line 2";
}

void CsvCommandsTest::importRefusals() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    test::TestFolders f;
    const QString in = f.root() + "in/";
    QDir().mkpath(in);
    // A sound master table goes first; the fault later must undo it.
    test::writeFile(in + "master.csv", "Id,Name\r\nA1,Rex\r\n");
    test::writeFile(in + file, content);
    const test::CliRun r = runTool(f, {"import-csv", in});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The master table is empty, so the master.csv rows read before the fault were undone.
    QCOMPARE(count(f.data(), "master"), 0);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(CsvCommandsTest)
#include "CsvCommandsTest.moc"
