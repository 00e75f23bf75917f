/*
 * Checks the "import-legacy" command, which reads a folder of Paradox table files into a new data
 * folder. One test writes two small Paradox tables and checks the import's row counts, that dates
 * come through, and that later commands work on the imported data. The other test checks that a
 * folder which already holds a store is refused and left as it was.
 */
#include "CliRun.h"
#include "ParadoxFixture.h"
#include "TestFolders.h"
#include "store/Database.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace tovan;
using test::runTool;

class LegacyCommandTest : public QObject {
    Q_OBJECT

private slots:
    void importsThenStartsOnIt();
    void refusesABaseWithAStore();
};

void LegacyCommandTest::importsThenStartsOnIt() {
    test::TestFolders f;
    const QString older = f.root() + "older/";
    QDir().mkpath(older);
    // A2's DOB is null, so the import must accept an empty date field.
    test::writeParadoxTable(older + "Master.db", {{"Id", 'A', 50}, {"Name", 'A', 50}, {"DOB", 'D'}},
                            {{"A1", "Rex", QDate(2020, 5, 1)}, {"A2", "Bella", QVariant()}});
    test::writeParadoxTable(older + "Activity.db", {{"Id", 'A', 50}, {"Date", 'D'}, {"Activity", 'A', 100}},
                            {{"A1", QDate(2021, 1, 2), "Feeding"}});
    const test::CliRun r = runTool(f, {"import-legacy", older});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(r.out.contains("Master.db: 2 rows"));
    QVERIFY(r.out.contains("Activity.db: 1 rows"));
    const test::CliRun list = runTool(f, {"animal", "list"});
    QVERIFY(list.out.contains("A1\tRex"));
    // The Paradox date comes back in ISO form through the sql command.
    QCOMPARE(runTool(f, {"sql", "SELECT DOB FROM master WHERE Id = 'A1'"}).out, QString("DOB\n2020-05-01\n"));
    QCOMPARE(runTool(f, {"check"}).status, 0);
}

void LegacyCommandTest::refusesABaseWithAStore() {
    test::TestFolders f;
    // "init" runs first, so the folder already holds a store when the import is tried.
    QCOMPARE(runTool(f, {"init"}).status, 0);
    const QString older = f.root() + "older/";
    QDir().mkpath(older);
    test::writeParadoxTable(older + "Master.db", {{"Id", 'A', 50}}, {{"A1"}});
    const test::CliRun r = runTool(f, {"import-legacy", older});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("already holds a data folder"));
    auto db = store::Database::open(f.data() + "hh.sqlite3");
    // The refused import wrote no rows into the existing master table.
    QCOMPARE(db->scalar("SELECT count(*) FROM master").toInt(), 0);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(LegacyCommandTest)
#include "LegacyCommandTest.moc"
