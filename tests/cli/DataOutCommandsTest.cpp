/*
 * Checks the tool's data-moving commands against throwaway data folders: backup, listing and
 * restore of a whole folder, export and import of one animal between two folders, and refusal of
 * malformed calls. Each test runs "init" first so the store exists. It then edits or reads tables
 * directly through store::Database to set up or inspect state around each tool run.
 */
#include "CliRun.h"
#include "TestFolders.h"
#include "store/Database.h"

#include <QDir>
#include <QTest>

using namespace tovan;

namespace {

using test::runTool;

// Opens the folder's store anew on each call, so every read sees what the tool last wrote.
QList<QVariantList> rows(const test::TestFolders& f, const QString& sql) {
    return store::Database::open(f.data() + "hh.sqlite3")->rows(sql);
}

// Runs a statement on the folder's store outside the tool, to seed or change data between tool
// runs.
void exec(const test::TestFolders& f, const QString& sql) { store::Database::open(f.data() + "hh.sqlite3")->exec(sql); }

} // namespace

class DataOutCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void backupListRestore();
    void animalBetweenTwoFolders();
    void usageErrors();
};

void DataOutCommandsTest::backupListRestore() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    exec(f, "INSERT INTO master (Id, Name) VALUES ('A1', 'Before')");
    const QString to = f.root() + "safe";
    const auto made = runTool(f, {"backup", "--to", to});
    QCOMPARE(made.status, 0);
    QVERIFY(made.out.contains("Backup process is complete."));
    // The archive's full path is taken from the last line the backup printed, so the checks below
    // rely on that line order.
    const QString archive = made.out.trimmed().split('\n').last();
    QVERIFY2(archive.startsWith(QDir::toNativeSeparators(to) + "/THD47_") && archive.endsWith(".thd"), qPrintable(made.out));

    const auto listed = runTool(f, {"backups", "--in", to});
    QCOMPARE(listed.status, 0);
    // The listing names each archive by its file name followed by a tab.
    QVERIFY(listed.out.contains(QFileInfo(archive).fileName() + "\t"));
    QVERIFY(listed.out.contains("Folder Size: "));

    // The name is changed after the backup so the restore can be seen: "Before" can only come back
    // from the archive.
    exec(f, "UPDATE master SET Name = 'After'");
    // Without --yes the question is answered No and nothing changes.
    QCOMPARE(runTool(f, {"restore", archive}).status, 1);
    QCOMPARE(rows(f, "SELECT Name FROM master"), QList<QVariantList>{{"After"}});
    const auto restored = runTool(f, {"restore", archive, "--yes"});
    QCOMPARE(restored.status, 0);
    QVERIFY(restored.out.contains("Restore process is complete."));
    QCOMPARE(rows(f, "SELECT Name FROM master"), QList<QVariantList>{{"Before"}});
}

void DataOutCommandsTest::animalBetweenTwoFolders() {
    test::TestFolders seller, buyer;
    QCOMPARE(runTool(seller, {"init"}).status, 0);
    QCOMPARE(runTool(buyer, {"init"}).status, 0);
    // The animal is marked sold in the seller's folder, with a sale price, so the import can be
    // checked for how it treats those sale fields.
    exec(seller, "INSERT INTO master (Id, Name, Sex, Sold) VALUES ('S1', 'Sid', 'M', 1)");
    exec(seller, "INSERT INTO master2 (Id, Sold, SoldPrice) VALUES ('S1', 1, 99)");
    exec(seller, "INSERT INTO activity (Id, Stamp, Activity) VALUES ('S1', 'a', 'Feed'), ('S1', 'b', 'Shed')");
    const QString file = seller.root() + "sid.thd";
    QCOMPARE(runTool(seller, {"export-animal", "S1", file, "--yes"}).status, 0);
    QVERIFY(QFile::exists(file));
    const auto imported = runTool(buyer, {"import-animal", file, "--yes"});
    QCOMPARE(imported.status, 0);
    QVERIFY(imported.out.contains("Import process complete."));
    // After import the Id is kept, master.Sold comes back null, master2.Sold comes back 0 and
    // SoldPrice comes back null.
    QCOMPARE(rows(buyer, "SELECT m.Id, m.Sold, s.Sold, s.SoldPrice FROM master m JOIN master2 s ON s.Id = m.Id"),
             (QList<QVariantList>{{"S1", QVariant(), 0, QVariant()}}));
    QCOMPARE(rows(buyer, "SELECT count(*) FROM activity"), QList<QVariantList>{{2}});
    // The seller inserted no scan code for S1, yet the buyer ends with exactly one for it.
    QCOMPARE(rows(buyer, "SELECT count(*) FROM mastercodes WHERE Id = 'S1'"), QList<QVariantList>{{1}});
    // The same file twice: refused, nothing doubled.
    QCOMPARE(runTool(buyer, {"import-animal", file, "--yes"}).status, 1);
    QCOMPARE(rows(buyer, "SELECT count(*) FROM activity"), QList<QVariantList>{{2}});
}

void DataOutCommandsTest::usageErrors() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    // Each call lacks a required value, names an archive that does not exist, omits a confirmation
    // or gives a stray argument, and every one must end with status 1.
    for (const QStringList& args : {QStringList{"backup", "--to"}, QStringList{"restore"},
                                    QStringList{"restore", f.root() + "missing.thd", "--yes"},
                                    QStringList{"export-animal", "A1"}, QStringList{"import-animal"},
                                    QStringList{"web-inventory", "extra"}})
        QCOMPARE(runTool(f, args).status, 1);
    // Even with --yes the command fails in a fresh folder and gives its reason on stderr.
    const auto web = runTool(f, {"web-inventory", "--yes"});
    QVERIFY(web.err.contains("Your system is NOT configured for Web Inventory."));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(DataOutCommandsTest)
#include "DataOutCommandsTest.moc"
