/*
 * Tests tovan-cli's general commands run in-process: init and info, the read-only sql command and
 * its CSV output, check, the rule that only init creates a data folder, demo, and the usage,
 * --version and --help answers. Each test builds fresh TestFolders, usually runs init, and then
 * either runs a command or changes hh.sqlite3 directly through store::Database to make a state the
 * command must find. Across these tests status 0 means success, 1 means a refusal or problems
 * found, and 2 means a usage error.
 */
#include "CliRun.h"
#include "TestFolders.h"
#include "app/ProgramVersion.h"
#include "app/TextFile.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace tovan;

namespace {

using Run = test::CliRun;
using test::runTool;

} // namespace

class CliTest : public QObject {
    Q_OBJECT

private slots:
    void initThenInfo();
    void sqlIsReadOnly_data();
    void sqlIsReadOnly();
    void sqlWritesCsv();
    void checkFindsEveryBrokenRule();
    void checkReportsMissingTablesAndSetupRow_data();
    void checkReportsMissingTablesAndSetupRow();
    void onlyInitMakesADataFolder_data();
    void onlyInitMakesADataFolder();
    void demoCollectionIsConsistent();
    void usage();
};

void CliTest::initThenInfo() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    // Init on a folder that already has its data still returns 0.
    QCOMPARE(runTool(f, {"init"}).status, 0); // harmless the second time
    const Run info = runTool(f, {"info"});
    QCOMPARE(info.status, 0);
    // Info lists each table by its file name, indented by two spaces.
    for (const char* table : {"Master.db", "Master2.db", "Activity.db", "Photos.db", "Species.DB", "morph.DB",
                              "usersetup.DB", "Clutch.DB", "vendor.db", "customer.DB", "fooditems.db", "feedpick.db",
                              "rack.db", "tubs.DB", "mastercodes.db", "scan.DB", "reports.db"})
        QVERIFY2(info.out.contains(QString("  %1").arg(QLatin1String(table))), table);
    // A new folder's Master.db starts with 0 rows and 28 fields.
    QVERIFY(info.out.contains("Master.db        0 rows, 28 fields"));
    QVERIFY(info.out.contains("Markers (24 of 24)"));
    QVERIFY(info.out.contains("Pending steps: none"));
}

void CliTest::sqlIsReadOnly_data() {
    QTest::addColumn<QString>("query");
    QTest::newRow("delete") << "DELETE FROM master";
    // A writing statement after a harmless SELECT in the same text is still refused.
    QTest::newRow("query then delete") << "SELECT 1; DELETE FROM master";
    QTest::newRow("update") << "UPDATE usersetup SET Name = 'x'";
    QTest::newRow("drop") << "DROP TABLE master";
    // ATTACH is refused like the writing statements, so sql cannot open a second database.
    QTest::newRow("attach") << "ATTACH DATABASE '/tmp/x.db' AS x";
}

void CliTest::sqlIsReadOnly() {
    QFETCH(QString, query);
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    const Run r = runTool(f, {"sql", query});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("read-only"));
    auto db = store::Database::open(f.data() + "hh.sqlite3");
    // Init leaves exactly one usersetup row with a NULL Name, so a count of 1 shows the refused
    // UPDATE changed nothing.
    QCOMPARE(db->scalar("SELECT count(*) FROM usersetup WHERE Name IS NULL").toInt(), 1);
    // The master table still exists, so neither DROP nor DELETE ran.
    QVERIFY(db->hasTable("master"));
}

void CliTest::sqlWritesCsv() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    // The name holds both a comma and double quotes, so the CSV output has to quote it.
    store::Database::open(f.data() + "hh.sqlite3")
        ->exec("INSERT INTO master (Id, Name) VALUES ('A1', 'Big, \"Red\"')");
    const Run r = runTool(f, {"sql", "SELECT Id, Name, Cost FROM master"});
    QCOMPARE(r.status, 0);
    // The header row gives the column names; the value is wrapped in quotes with each inner quote
    // doubled, the NULL Cost becomes an empty field, and each line ends in \n.
    QCOMPARE(r.out, QString("Id,Name,Cost\nA1,\"Big, \"\"Red\"\"\",\n"));
    // A query naming an unknown column fails with status 1.
    QCOMPARE(runTool(f, {"sql", "SELECT nosuchfield FROM master"}).status, 1);
}

void CliTest::checkFindsEveryBrokenRule() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    // A newly initialised folder passes check.
    QCOMPARE(runTool(f, {"check"}).status, 0);
    {
        auto db = store::Database::open(f.data() + "hh.sqlite3");
        // A sits in R1 tub 1 and that tub holds it, so it is consistent; B has no rack and no
        // master2 row; C claims R1 tub 2, which holds B.
        db->exec("INSERT INTO master (Id, rackid, tubid) VALUES ('A', 'R1', 1), ('B', '', NULL), ('C', 'R1', 2)");
        // C gets two second-half rows, and Z belongs to no animal.
        db->exec("INSERT INTO master2 (Id) VALUES ('A'), ('C'), ('C'), ('Z')");
        // Code 000000001 is given to both A and B, and 000000009 names Q, which is no animal.
        db->exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'A'), ('000000001', 'B'), "
                 "('000000003', 'C'), ('000000009', 'Q')");
        // Tub 3 holds the empty string, which is not reported as a problem.
        db->exec("INSERT INTO tubs (Rackid, Tubid, Animalid) VALUES ('R1', 1, 'A'), ('R1', 2, 'B'), ('R1', 3, '')");
    }
    const Run r = runTool(f, {"check"});
    QCOMPARE(r.status, 1);
    // Seven findings come out in this order and are followed by the count line; since the lists
    // are compared whole, the order is part of what is tested.
    const QStringList expected{
        "animal B has 0 second-half rows in Master2.db (expected 1)",
        "animal C has 2 second-half rows in Master2.db (expected 1)",
        "Master2.db row Z belongs to no animal",
        "scan code 000000009 belongs to no animal (Q)",
        "code 000000001 is given 2 times in mastercodes",
        "animal C is placed in rack R1 tub 2, but that tub does not hold it",
        "rack R1 tub 2 holds B, but the animal record does not say so",
        "7 problem(s) found.",
    };
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts), expected);
}

void CliTest::checkReportsMissingTablesAndSetupRow_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("expected");
    // Each kind of damage yields exactly one finding: a missing table named by its file and SQL
    // name, or a wrong count of setup rows.
    QTest::newRow("activity dropped") << "DROP TABLE activity"
                                      << QStringList{"table Activity.db (activity) is missing", "1 problem(s) found."};
    QTest::newRow("animals dropped")
        << "DROP TABLE master"
        << QStringList{"table Master.db (master) is missing", "1 problem(s) found."};
    QTest::newRow("setup table dropped")
        << "DROP TABLE usersetup" << QStringList{"table usersetup.DB (usersetup) is missing", "1 problem(s) found."};
    QTest::newRow("setup row deleted")
        << "DELETE FROM usersetup" << QStringList{"usersetup.DB has 0 setup rows (expected 1)", "1 problem(s) found."};
    QTest::newRow("a second setup row") << "INSERT INTO usersetup (Name) VALUES ('x')"
                                        << QStringList{"usersetup.DB has 2 setup rows (expected 1)",
                                                       "1 problem(s) found."};
}

void CliTest::checkReportsMissingTablesAndSetupRow() {
    QFETCH(QString, damage);
    QFETCH(QStringList, expected);
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    // The damage is done directly in SQLite, after init and before check.
    store::Database::open(f.data() + "hh.sqlite3")->exec(damage);
    const Run r = runTool(f, {"check"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts), expected);
    // The check repairs nothing: the next one finds the same.
    QCOMPARE(runTool(f, {"check"}).out, r.out);
}

void CliTest::onlyInitMakesADataFolder_data() {
    QTest::addColumn<QStringList>("command");
    QTest::newRow("info") << QStringList{"info"};
    QTest::newRow("check") << QStringList{"check"};
    QTest::newRow("demo") << QStringList{"demo", "--animals", "5"};
    QTest::newRow("animal list") << QStringList{"animal", "list"};
    QTest::newRow("sql") << QStringList{"sql", "SELECT 1"};
}

// Before init, each command fails with status 1, names the data folder in native separators, and
// creates no hh.sqlite3; after init, the same command succeeds.
void CliTest::onlyInitMakesADataFolder() {
    QFETCH(QStringList, command);
    test::TestFolders f;
    const Run refused = runTool(f, command);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("No data folder was found at " + QDir::toNativeSeparators(f.data()) +
                                  ". Nothing was created. Run \"tovan-cli init\""),
             qPrintable(refused.err));
    QVERIFY(!QFile::exists(f.data() + "hh.sqlite3"));
    QCOMPARE(runTool(f, {"init"}).status, 0);
    QCOMPARE(runTool(f, command).status, 0);
}

void CliTest::demoCollectionIsConsistent() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    // A fixed seed keeps the demo data the same on each run.
    const Run r = runTool(f, {"demo", "--animals", "40", "--seed", "7"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains("40 animals"));
    const Run check = runTool(f, {"check"});
    // The demo's data passes every rule check; on failure the findings are printed.
    QVERIFY2(check.status == 0, qPrintable(check.out));

    // It speaks the program's own lists: every food it stocks or feeds is in the food list the
    // activity windows offer, its food states are the windows' states, and every animal has a
    // feeding interval, so the pick lists judge them all.
    const auto db = store::Database::open(f.data() + "hh.sqlite3");
    // readLines gives an empty result when the file cannot be read, which the next line rejects.
    const auto foodList = app::TextFile::readLines(f.data() + "fooditems.ini");
    QVERIFY(foodList);
    QVERIFY(foodList->contains("Pinky Rat")); // the list a new folder starts with stays
    // The UNION gathers every distinct food name found in the stock list, the feedings and the
    // tubs, and each one must be in fooditems.ini.
    for (const QVariantList& row : db->rows("SELECT Itemname FROM fooditems UNION SELECT FoodType FROM activity "
                                            "WHERE FoodType IS NOT NULL UNION SELECT Foodtype FROM tubs "
                                            "WHERE Foodtype IS NOT NULL"))
        QVERIFY2(foodList->contains(row.at(0).toString()), qPrintable(row.at(0).toString()));
    // Only the three states FT, L and PK are used, sorted by the ORDER BY.
    QCOMPARE(db->rows("SELECT DISTINCT FoodState FROM activity WHERE FoodState IS NOT NULL ORDER BY 1"),
             QList<QVariantList>({{"FT"}, {"L"}, {"PK"}}));
    QCOMPARE(db->scalar("SELECT count(*) FROM tubs WHERE Foodstate NOT IN ('L', 'PK', 'FT')").toInt(), 0);
    // ifnull turns a missing interval into 0, so a NULL counts as a fault as well as zero or
    // below.
    QCOMPARE(db->scalar("SELECT count(*) FROM master2 WHERE ifnull(FeedingInterval, 0) <= 0").toInt(), 0);
    QVERIFY(db->scalar("SELECT count(*) FROM tubs WHERE Animalid IS NOT NULL").toInt() > 0);

    // A second demo on the same folder is refused and changes nothing.
    const Run again = runTool(f, {"demo", "--animals", "5"});
    // A second demo is refused, and the count below shows the first 40 animals were left as they
    // were.
    QCOMPARE(again.status, 1);
    QCOMPARE(store::Database::open(f.data() + "hh.sqlite3")->scalar("SELECT count(*) FROM master").toInt(), 40);
    // A --animals value that is not a number is refused.
    QCOMPARE(runTool(f, {"demo", "--animals", "many"}).status, 1);
}

void CliTest::usage() {
    test::TestFolders f;
    // With no arguments the tool prints its usage to the errors and returns 2.
    QCOMPARE(runTool(f, {}).status, 2);
    const Run r = runTool(f, {"frobnicate"});
    QCOMPARE(r.status, 2);
    QVERIFY(r.err.contains("Unknown command: frobnicate"));

    // --version and --help answer on standard output, need no data folder and make none.
    const Run version = runTool(f, {"--version"});
    QCOMPARE(version.status, 0);
    // The version line is the program's own description plus a newline, and it must match four
    // numbers and a build date.
    QCOMPARE(version.out, app::ProgramVersion::description() + "\n");
    QVERIFY(QRegularExpression(R"(^Tovan Husbandry Database \d+\.\d+\.\d+\.\d+ \(built \d{4}-\d\d-\d\d\)\n$)")
                .match(version.out)
                .hasMatch());
    QCOMPARE(app::ProgramVersion::buildDate().isValid(), true);
    const Run help = runTool(f, {"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.startsWith("usage: tovan-cli "));
    // The --help text on the output is the same usage text that a run with no arguments prints to
    // the errors.
    QCOMPARE(help.out, runTool(f, {}).err);
    // None of the runs in this test created a Data folder under the base folder.
    QVERIFY(!QFileInfo::exists(f.base() + "Data"));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(CliTest)
#include "CliTest.moc"
