/*
 * Checks legacy::LegacyImport against the store's own start-up path. Every catalogue table is
 * written as a Paradox file with known rows, imported into a fresh folder pair, and the resulting
 * database is dumped and compared with one filled directly and taken through the schema and list
 * upgrades. storedValue, columnFor and written keep the two sides in step: every Paradox value is
 * derived from the value the store should end up holding. Further cases feed in damaged tables,
 * unknown fields, zip backups and oversized settings files, and expect a LegacyError with nothing
 * left behind in the target.
 */
#include "OldLayout.h"
#include "ParadoxFixture.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "TestPictures.h"
#include "app/SettingsFiles.h"
#include "legacy/LegacyError.h"
#include "legacy/LegacyImport.h"
#include "store/Catalogue.h"
#include "store/Statement.h"
#include "store/upgrade/NewDataFolder.h"
#include "store/upgrade/ListUpgrade.h"
#include "store/upgrade/SchemaUpgrade.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <utime.h>
#include <zip.h>

using namespace tovan;
using test::PxColumn;

namespace {

// Keeps only fields with an empty addedBy, giving the layout of the oldest folders.
bool oldest(const store::FieldDef& f) {
    return f.addedBy.isEmpty();
}
// Keeps every field, giving the present layout.
bool every(const store::FieldDef&) {
    return true;
}

// A value of the field's kind for row r, as stored by us.
QVariant storedValue(const store::FieldDef& f, int r) {
    switch (f.type) {
    // Text is the name cut to the width minus 6, then " é" and the row number, cut again to the
    // width capped at 255, so the é tests the encoding and the rows differ. A width-10 field named
    // Comments gives "Comm é1" for row 1. For widths under 6, left() with a negative count keeps
    // the whole string and the outer left() does the cutting.
    case store::FieldType::Text: return QString("%1 é%2").arg(f.name.left(qMin(f.width, 255) - 6)).arg(r).left(qMin(f.width, 255));
    case store::FieldType::Integer: return qlonglong(r * 7 + 1);
    case store::FieldType::Number: return r + 0.25;
    case store::FieldType::Boolean: return qlonglong(r % 2);
    case store::FieldType::Date: return QDate(2020, 1, 1).addDays(r * 40).toString(Qt::ISODate);
    // Memo holds quotes, a non-ASCII character and a CRLF, then 300 + r letters, so row 0 holds
    // 322 characters, far past the column size of 30 that columnFor gives memos.
    case store::FieldType::Memo: return QString(QString("Line one, \"quoted\" ½\r\n") + QString(300 + r, 'm'));
    // The first argument follows r, so each of the three rows carries different picture bytes.
    case store::FieldType::Image: return test::pictureBytes(8 + r, 6, "PNG");
    }
    // Not reached for the listed types; it gives a null QVariant.
    return {};
}

// Maps each store field type to the Paradox column letter the fixture writes, the same letters
// ParadoxTableTest reads as alpha, long, number, logical, date, memo and photo; text keeps the
// field width capped at 255.
PxColumn columnFor(const store::FieldDef& f) {
    switch (f.type) {
    case store::FieldType::Text: return {f.name, 'A', qMin(f.width, 255)};
    case store::FieldType::Integer: return {f.name, 'I'};
    case store::FieldType::Number: return {f.name, 'N'};
    case store::FieldType::Boolean: return {f.name, 'L'};
    case store::FieldType::Date: return {f.name, 'D'};
    case store::FieldType::Memo: return {f.name, 'M', 30};
    case store::FieldType::Image: return {f.name, 'O', 10};
    }
    return {};
}

// Turns the stored form into what the Paradox writer takes: an ISO date string back into a QDate
// and a 0/1 integer into a bool, since the reader hands dates back as ISO text and logicals as 0
// or 1.
QVariant written(const store::FieldDef& f, const QVariant& stored) {
    if (f.type == store::FieldType::Date)
        return QDate::fromString(stored.toString(), Qt::ISODate);
    if (f.type == store::FieldType::Boolean)
        return stored.toLongLong() != 0;
    return stored;
}

// Every table of ours as an older folder holds it: the fields kept, three rows each.
void writeOlderFolder(const QString& folder, const std::function<bool(const store::FieldDef&)>& keep) {
    QDir().mkpath(folder);
    for (const store::TableDef& def : store::Catalogue::tables()) {
        QList<PxColumn> columns;
        // Three empty rows are made up front, and each kept field appends one value to each, so
        // row values stay in the same order as the columns.
        QList<QVariantList> rows(3);
        for (const store::FieldDef& f : def.fields) {
            if (!keep(f))
                continue;
            columns << columnFor(f);
            for (int r = 0; r < 3; ++r)
                rows[r] << written(f, storedValue(f, r));
        }
        test::writeParadoxTable(QDir(folder).filePath(def.fileName), columns, rows);
    }
}

// The same rows put straight into a store of the same layout.
void fillStore(store::Database& db, const std::function<bool(const store::FieldDef&)>& keep) {
    for (const store::TableDef& def : store::Catalogue::tables()) {
        QStringList cols;
        QList<const store::FieldDef*> fields;
        for (const store::FieldDef& f : def.fields)
            if (keep(f)) {
                cols << store::quoteIdentifier(f.name);
                fields << &f;
            }
        for (int r = 0; r < 3; ++r) {
            QVariantList values;
            for (const store::FieldDef* f : fields)
                values << storedValue(*f, r);
            // One parameterised INSERT per row with one placeholder per kept column; two columns
            // give "INSERT INTO name (a, b) VALUES (?, ?)".
            db.exec(QString("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(def.sqlName, cols.join(", "), QStringList(cols.size(), "?").join(", ")),
                    values);
        }
    }
}

// Flattens a database into comparable rows. Each catalogue table gives a header of its SQL name
// and the column names of the layout the database really has, then each row's values in rowid
// order, so differing layouts, values or row order all make two dumps unequal.
QList<QVariantList> dump(const QString& dbPath) {
    auto db = store::Database::open(dbPath);
    QList<QVariantList> all;
    for (const store::TableDef& def : store::Catalogue::tables()) {
        QVariantList names{def.sqlName};
        for (const store::FieldDef& f : db->layout(def.sqlName).fields)
            names << f.name;
        all << names;
        store::Statement st(*db, QString("SELECT * FROM %1 ORDER BY rowid").arg(def.sqlName));
        while (st.next()) {
            QVariantList row;
            for (int c = 0; c < st.columnCount(); ++c)
                row << st.value(c);
            all << row;
        }
    }
    return all;
}

// Puts both folders of a pair under one root, so the expected and imported sets never share files.
app::Folders foldersAt(const QString& root) {
    return app::Folders::forBase(root + "ws/", root + "base/");
}

void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries) {
    int error = 0;
    // ZIP_TRUNCATE empties any file already at the path, so each call writes exactly the given
    // entries.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(z);
    for (const auto& [name, bytes] : entries) {
        // libzip frees the copy once written.
        void* copy = malloc(size_t(bytes.size()));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        // The last argument 1 hands ownership of the copy to libzip; the bytes must outlive this
        // loop because the source is read only when the archive is closed.
        zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
        // Names are added as UTF-8, unchanged, so path-like names reach the importer as written.
        QVERIFY(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) >= 0);
    }
    // Entries are written at close, so a failure to write shows up here.
    QCOMPARE(zip_close(z), 0);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as empty, so comparing it with expected bytes fails
    // rather than throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// QTest runs each private slot as a case; a slot ending in _data supplies the rows for the slot of
// the same name.
class LegacyImportTest : public QObject {
    Q_OBJECT

private slots:
    void importedEqualsUpgraded_data();
    void importedEqualsUpgraded();
    void unknownFieldsAreLeftOutWithAWarning();
    void damagedTableWritesNothing();
    void backupZip();
    void settingsFileOfMegabytesRefused();
    void backupZipWithPathRefused_data();
    void backupZipWithPathRefused();
};

void LegacyImportTest::importedEqualsUpgraded_data() {
    QTest::addColumn<bool>("presentLayout");
    QTest::newRow("oldest layout") << false;
    QTest::newRow("present layout") << true;
}

void LegacyImportTest::importedEqualsUpgraded() {
    QFETCH(bool, presentLayout);
    // Both helpers share a signature, so the choice is a plain function pointer passed on as the
    // keep filter.
    const auto keep = presentLayout ? every : oldest;
    QTemporaryDir root;
    const QString older = root.filePath("older/");
    writeOlderFolder(older, keep);
    // The CRLF line ends are checked byte for byte after the import.
    test::writeFile(older + "segs.ini", "1\r\n2\r\n");
    // With the present layout the older folder already carries every schema version's marker, as a
    // folder that had run every upgrade would.
    if (presentLayout)
        for (const QString& v : store::SchemaUpgrade::versions())
            test::writeFile(older + store::SchemaUpgrade::markerName(v), "");

    // The same folder as the start-up upgrade steps would bring it along.
    const app::Folders expected = foldersAt(root.filePath("expected/"));
    {
        // Scoped so the database handle and settings files are gone before dump opens the file
        // again.
        QDir().mkpath(expected.data);
        // The oldest layout comes from the fixture; the present one is an empty database given
        // every catalogue table.
        auto db = presentLayout ? store::Database::open(expected.databaseFile())
                                : test::createOldestLayout(expected.databaseFile());
        if (presentLayout)
            for (const store::TableDef& def : store::Catalogue::tables())
                db->createTable(def);
        fillStore(*db, keep);
        QDir().mkpath(expected.data);
        const app::SettingsFiles files(expected);
        if (presentLayout)
            store::SchemaUpgrade::writeAllMarkers(files, {});
        store::NewDataFolder::ensureLayout(*db);
        test::ScriptedPrompter prompter;
        store::UpgradeContext ctx{*db, files, prompter, {}};
        // These are the same upgrades the program runs at start-up; the expected database is the
        // state they reach.
        QVERIFY(store::SchemaUpgrade::run(ctx));
        QVERIFY(store::ListUpgrade::run(ctx, {})); // what the first start's main window adds
    }

    const app::Folders target = foldersAt(root.filePath("imported/"));
    test::ScriptedPrompter prompter;
    QStringList progressed;
    // The callback notes a table when its done count reaches its total, so progressed holds each
    // finished table; the check below wants one entry per catalogue table.
    const legacy::LegacySummary summary = legacy::LegacyImport::run(
        older, target, prompter, {}, [&](const QString& table, qint64 done, qint64 total) {
            if (done == total)
                progressed << table;
        });
    QCOMPARE(dump(target.databaseFile()), dump(expected.databaseFile()));
    // The keeper sees the progress and one summary, not an OK box per upgrade step.
    QVERIFY2(prompter.shown().isEmpty(), qPrintable(prompter.shown().join('\n')));
    // Only the oldest layout must need upgrade steps; the present one may run none.
    if (!presentLayout)
        QVERIFY(summary.upgradeSteps > 0);
    QCOMPARE(progressed.size(), store::Catalogue::tables().size());
    QCOMPARE(summary.tables.size(), store::Catalogue::tables().size());
    QCOMPARE(summary.tables.first().rows, qint64(3));
    QCOMPARE(summary.photos, 3);
    QVERIFY(summary.warnings.isEmpty());
    // With only the oldest fields written, the first table lacks the newer ones and the summary
    // lists them as empty fields; with every field present the list is empty.
    QCOMPARE(summary.tables.first().emptyFields.isEmpty(), presentLayout);
    QCOMPARE(readAll(target.dataFile("segs.ini")), QByteArray("1\r\n2\r\n"));
    for (const QString& v : store::SchemaUpgrade::versions())
        QVERIFY(QFile::exists(target.dataFile(store::SchemaUpgrade::markerName(v))));
    for (const QString& m : store::ListUpgrade::markers())
        QVERIFY(QFile::exists(target.dataFile(m)));
    // No working folder is left beside the base: for a base of root/imported/base/, cleanPath
    // drops the slash and the name checked is root/imported/base.importing.
    QVERIFY(!QFile::exists(QDir::cleanPath(target.base) + ".importing"));
}

void LegacyImportTest::unknownFieldsAreLeftOutWithAWarning() {
    QTemporaryDir root;
    const QString older = root.filePath("older/");
    QDir().mkpath(older);
    // An upper-case file name and a column, Colour, that no catalogue field has.
    test::writeParadoxTable(older + "MASTER.DB", {{"Id", 'A', 50}, {"Name", 'A', 50}, {"Colour", 'A', 20}},
                            {{"A1", "Rex", "green"}});
    test::ScriptedPrompter prompter;
    const app::Folders target = foldersAt(root.filePath("t/"));
    const legacy::LegacySummary summary = legacy::LegacyImport::run(older, target, prompter, {});
    // The warning names the file as given and lists the fields left out.
    QCOMPARE(summary.warnings, QStringList{"MASTER.DB has fields this program does not know, left out: Colour"});
    auto db = store::Database::open(target.databaseFile());
    // The known columns still arrive, in the lower-case master table.
    QCOMPARE(db->scalar("SELECT Name FROM master WHERE Id = 'A1'"), QVariant("Rex"));
    QVERIFY(summary.lines().contains("MASTER.DB: 1 rows"));
}

void LegacyImportTest::damagedTableWritesNothing() {
    QTemporaryDir root;
    const QString older = root.filePath("older/");
    QDir().mkpath(older);
    test::writeParadoxTable(older + "Master.db", {{"Id", 'A', 50}}, {{"A1"}});
    QList<QVariantList> rows;
    for (int i = 0; i < 500; ++i)
        rows << QVariantList{QString("A%1").arg(i), QString("2024-01-01 00:00:%1").arg(i)};
    // Writes 500 rows, then cuts 5000 bytes off the end, so the file ends inside its data while
    // Master.db and segs.ini stay intact.
    test::writeParadoxTable(older + "Activity.db", {{"Id", 'A', 50}, {"Stamp", 'A', 100}}, rows);
    QFile f(older + "Activity.db");
    QVERIFY(f.resize(f.size() - 5000));
    test::writeFile(older + "segs.ini", "1\r\n");

    const app::Folders target = foldersAt(root.filePath("t/"));
    test::ScriptedPrompter prompter;
    try {
        legacy::LegacyImport::run(older, target, prompter, {});
        QFAIL("a truncated table was imported");
    } catch (const legacy::LegacyError& e) {
        QVERIFY2(e.message().startsWith("Activity.db"), qPrintable(e.message()));
    }
    // Nothing reaches the target even though the other table and the settings file were readable:
    // neither the data folder nor a working folder remains.
    QVERIFY(!QFile::exists(target.data));
    QVERIFY(!QFile::exists(QDir::cleanPath(target.base) + ".importing"));
}

void LegacyImportTest::backupZip() {
    QTemporaryDir root;
    const QString older = root.filePath("older/");
    QDir().mkpath(older);
    const QByteArray photo = test::pictureBytes(20, 10, "PNG");
    // The fixture writes a Photos.MB beside the table, and both files go into the backup.
    test::writeParadoxTable(older + "Photos.db", {{"Id", 'A', 50}, {"Stamp", 'A', 100}, {"Photo", 'O', 10}},
                            {{"A1", "s1", photo}});
    // The archive need not end in .zip.
    const QString zipPath = root.filePath("THD47_backup.thd");
    writeZip(zipPath, {{"Photos.db", readAll(older + "Photos.db")},
                       {"Photos.MB", readAll(older + "Photos.MB")},
                       {"fs.ini", "x\r\n"}});
    const app::Folders target = foldersAt(root.filePath("t/"));
    test::ScriptedPrompter prompter;
    // An unpacked backup a killed import left in the temporary folder goes at the next import.
    const QString temp = root.filePath("temp");
    // A folder named like an unpacked backup and holding a table, dated an hour back with utime,
    // as one left by an earlier run would be.
    const QString left = temp + "/tovan-older-data-Ab12Cd";
    QVERIFY(QDir().mkpath(left));
    QVERIFY(QFile::copy(older + "Photos.db", left + "/Photos.db"));
    const time_t hourAgo = time(nullptr) - 3600;
    const utimbuf times{hourAgo, hourAgo};
    QCOMPARE(utime(QFile::encodeName(left).constData(), &times), 0);
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    // TMPDIR points the temporary folder at temp; it is put back before the checks, so a failing
    // check does not leave it changed.
    qputenv("TMPDIR", QFile::encodeName(temp));
    const legacy::LegacySummary summary = legacy::LegacyImport::run(zipPath, target, prompter, {});
    if (tmpBefore.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpBefore);
    // Hidden entries are included: both the left-over folder and the import's own unpacked copy
    // must be gone.
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(summary.photos, 1);
    auto db = store::Database::open(target.databaseFile());
    // The picture comes back byte for byte.
    QCOMPARE(db->scalar("SELECT Photo FROM photos WHERE Id = 'A1'").toByteArray(), photo);
    // The fs.ini from the backup is copied into the data folder.
    QVERIFY(QFile::exists(target.dataFile("fs.ini")));
}

void LegacyImportTest::backupZipWithPathRefused_data() {
    QTest::addColumn<QString>("entry");
    // Each entry name carries a path in a different form: a parent step, an absolute path, a
    // subfolder, or a backslash.
    QTest::newRow("parent") << "../Master.db";
    QTest::newRow("absolute") << "/tmp/Master.db";
    QTest::newRow("folder") << "Data/Master.db";
    QTest::newRow("backslash") << "..\\Master.db";
}

void LegacyImportTest::backupZipWithPathRefused() {
    QFETCH(QString, entry);
    QTemporaryDir root;
    const QString zipPath = root.filePath("backup.zip");
    // The other entry is not a readable table, yet the message checked is the one about paths, so
    // names are refused before tables are read.
    writeZip(zipPath, {{"Species.DB", "not a table either"}, {entry, "x"}});
    // A target two levels down leaves room above it for an entry that climbs out.
    const app::Folders target = foldersAt(root.filePath("deep/t/"));
    test::ScriptedPrompter prompter;
    try {
        legacy::LegacyImport::run(zipPath, target, prompter, {});
        QFAIL("an entry with a path was taken");
    } catch (const legacy::LegacyError& e) {
        QVERIFY2(e.message().contains("only plain file names"), qPrintable(e.message()));
    }
    // Neither the target nor a stray Master.db above it exists afterwards.
    QVERIFY(!QFile::exists(target.base));
    QVERIFY(!QFile::exists(root.filePath("deep/Master.db")));
    QVERIFY(!QFile::exists(root.filePath("Master.db")));
}

void LegacyImportTest::settingsFileOfMegabytesRefused() {
    QTemporaryDir root;
    const QString older = root.filePath("older/");
    QDir().mkpath(older);
    test::writeParadoxTable(older + "Species.DB", {{"Species", 'A', 100}}, {{"Python regius"}});
    // 2 << 20 is 2,097,152 bytes of spaces.
    const QByteArray huge(2 << 20, ' ');
    const QString zipPath = root.filePath("backup.zip");
    writeZip(zipPath, {{"Species.DB", readAll(older + "Species.DB")}, {"fs.ini", huge}});
    test::writeFile(older + "fs.ini", huge);
    test::ScriptedPrompter prompter;
    // The same oversized fs.ini is tried inside a zip and in a plain folder; the target can be the
    // same both times because the first failure leaves nothing there.
    for (const QString& source : {zipPath, older}) {
        const app::Folders target = foldersAt(root.filePath("t/"));
        try {
            legacy::LegacyImport::run(source, target, prompter, {});
            QFAIL("a settings file of megabytes was taken");
        } catch (const legacy::LegacyError& e) {
            QVERIFY2(e.message().contains("fs.ini") && e.message().contains("far more than a settings file holds"),
                     qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(target.data));
    }
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(LegacyImportTest)
#include "LegacyImportTest.moc"
