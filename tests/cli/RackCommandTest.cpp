/*
 * Checks the "rack" command: creating racks of tubs, placing animals from a scan file or by tub,
 * and feeding a rack with stock taken from feeder inventory. It also covers showing and listing
 * racks, removing, clearing and deleting, and recording maintenance. seed() gives each test a
 * folder with four animals P1–P4, a scan code for each, and 20 mice worth 10.00. Each refusal case
 * checks that exit status 1 leaves the tubs table and activity unchanged.
 */
#include "CliRun.h"
#include "TestFolders.h"
#include "racks/RackPlacement.h"
#include "racks/RackStore.h"
#include "store/Database.h"

#include <QFile>
#include <QTest>

using namespace tovan;

namespace {

using Run = test::CliRun;
using test::runTool;

QList<QVariantList> rows(const test::TestFolders& f, const QString& sql) {
    return store::Database::open(f.data() + "hh.sqlite3")->rows(sql);
}

// Feeder inventory tracking on (hh.ini), four animals with their scan codes, 20 mice worth 10.00.
void seed(const test::TestFolders& f) {
    f.writeHhIni("usadate");
    QCOMPARE(runTool(f, {"init"}).status, 0);
    auto db = store::Database::open(f.data() + "hh.sqlite3");
    for (int i = 1; i <= 4; ++i) {
        db->exec("INSERT INTO master (Id) VALUES (?)", {QString("P%1").arg(i)});
        db->exec("INSERT INTO master2 (Id) VALUES (?)", {QString("P%1").arg(i)});
        // Each code is "00000000" followed by the index, so P1 scans as 000000001, the value
        // written to scans.txt below.
        db->exec("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)", {QString("00000000%1").arg(i), QString("P%1").arg(i)});
    }
    db->exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Mouse', 20, 10.0)");
}

} // namespace

class RackCommandTest : public QObject {
    Q_OBJECT

private slots:
    void createPlaceShowFeedAndCheck();
    void refusalsExitOne_data();
    void refusalsExitOne();
    void clearAndDeleteNeedYes();
    void maintenance();
};

void RackCommandTest::createPlaceShowFeedAndCheck() {
    test::TestFolders f;
    seed(f);
    QCOMPARE(runTool(f, {"rack", "create", "A", "--columns", "3", "--rows", "2"}).status, 0);
    QCOMPARE(runTool(f, {"rack", "create", "B", "--columns", "1", "--rows", "1"}).status, 0);
    QFile scans(f.base() + "scans.txt");
    QVERIFY(scans.open(QIODevice::WriteOnly));
    // The blank line between the two codes uses up tub 2 without placing anyone, so show lists P1
    // in tub 1 and P2 in tub 3.
    scans.write("000000001\n\n000000002\n");
    scans.close();
    const Run build = runTool(f, {"rack", "build", "A", scans.fileName()});
    QCOMPARE(build.status, 0);
    QVERIFY(build.out.contains("2 animal(s) placed."));
    // B's only tub gets P3 by animal ID rather than by scan.
    QCOMPARE(runTool(f, {"rack", "place", "B", "1", "P3"}).status, 0);

    // "all" feeds the tubs of rack A that hold animals, giving two records, while P3 in rack B is
    // not fed.
    const Run fed = runTool(f, {"rack", "feed", "A", "--tubs", "all", "--date", "2024-06-01", "--food", "Mouse",
                                "--state", "FT", "--qty", "3"});
    QCOMPARE(fed.status, 0);
    QVERIFY2(fed.out.contains("Posting of Feeding Records is Complete. 2 record(s)."), qPrintable(fed.out));
    // Six mice used out of 20 leave 14, and the value falls in proportion: 10.00 × 14/20 = 7.00.
    QCOMPARE(rows(f, "SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{14, 7.0}}));
    // Each record costs its share: 3 mice at 10.00/20 = 0.50 each is 1.50.
    QCOMPARE(rows(f, "SELECT Id, TotalAssociatedCost, FoodQty FROM activity ORDER BY Id"),
             QList<QVariantList>({{"P1", 1.5, 3}, {"P2", 1.5, 3}}));

    const Run show = runTool(f, {"rack", "show", "A"});
    QCOMPARE(show.status, 0);
    // show lists every tub in tub order, empty ones included, and the food columns stay blank with
    // qty 0 after the feed.
    QCOMPARE(show.out, QString("tub,animal ID,flagged,food type,state,qty\n"
                               "1,P1,False,,,0\n2,,False,,,0\n3,P2,False,,,0\n4,,False,,,0\n5,,False,,,0\n6,,False,,,0\n"));
    const Run list = runTool(f, {"rack", "list"});
    // tubs is columns × rows (3 × 2 = 6), and animals is the number placed.
    QCOMPARE(list.out, QString("Rackid,C,R,tubs,animals,code\nA,3,2,6,2,00001\nB,1,1,1,1,00002\n"));

    QCOMPARE(runTool(f, {"rack", "remove", "P1"}).status, 0);
    // Removing an animal sets both its rack and tub fields to null.
    QCOMPARE(rows(f, "SELECT rackid, tubid FROM master WHERE Id = 'P1'"), QList<QVariantList>({{QVariant(), QVariant()}}));
    // "check" must pass after all these changes.
    QCOMPARE(runTool(f, {"check"}).status, 0);
}

void RackCommandTest::refusalsExitOne_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("too large") << QStringList{"rack", "create", "C", "--columns", "10", "--rows", "100"}
                               << racks::RackStore::tooLargeMessage();
    QTest::newRow("used ID") << QStringList{"rack", "create", "A", "--columns", "1", "--rows", "1"}
                             << racks::RackStore::usedIdMessage("A");
    QTest::newRow("occupied") << QStringList{"rack", "place", "A", "1", "P2"} << racks::RackPlacement::occupiedMessage();
    QTest::newRow("elsewhere") << QStringList{"rack", "place", "A", "2", "P1"}
                               << racks::RackPlacement::elsewhereMessage() + "\nThe current location is Rack A Bin 1.";
    QTest::newRow("no rack") << QStringList{"rack", "show", "Z"} << racks::RackStore::noRackMessage("Z");
    QTest::newRow("remove unplaced") << QStringList{"rack", "remove", "P4"} << "P4 is in no rack.";
    QTest::newRow("empty tub fed") << QStringList{"rack", "feed", "A", "--tubs", "2"} << "Tub 2 of rack A holds no animal.";
    QTest::newRow("bad state") << QStringList{"rack", "feed", "A", "--tubs", "1", "--food", "Mouse", "--state", "X",
                                              "--qty", "1"}
                               << "The food state X is not one of L, PK and FT.";
}

void RackCommandTest::refusalsExitOne() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    test::TestFolders f;
    seed(f);
    // Every case starts from rack A with two tubs, P1 in tub 1 and tub 2 empty.
    QCOMPARE(runTool(f, {"rack", "create", "A", "--columns", "2", "--rows", "1"}).status, 0);
    QCOMPARE(runTool(f, {"rack", "place", "A", "1", "P1"}).status, 0);
    const QList<QVariantList> tubs = rows(f, "SELECT * FROM tubs ORDER BY rowid");
    const Run r = runTool(f, args);
    QCOMPARE(r.status, 1);
    // Messages are searched for in stdout and stderr together, since a refusal may write to
    // either.
    const QString both = r.out + r.err;
    QVERIFY2(both.contains(message), qPrintable(both));
    // Tubs and activity are compared with their state before the run, so a refusal must write
    // nothing.
    QCOMPARE(rows(f, "SELECT * FROM tubs ORDER BY rowid"), tubs);
    QCOMPARE(rows(f, "SELECT count(*) FROM activity"), QList<QVariantList>({{0}}));
}

void RackCommandTest::clearAndDeleteNeedYes() {
    test::TestFolders f;
    seed(f);
    QCOMPARE(runTool(f, {"rack", "create", "A", "--columns", "2", "--rows", "1"}).status, 0);
    QCOMPARE(runTool(f, {"rack", "place", "A", "2", "P1"}).status, 0);
    // Without --yes the clear is refused and P1 stays placed.
    QCOMPARE(runTool(f, {"rack", "clear", "A"}).status, 1);
    QCOMPARE(rows(f, "SELECT rackid FROM master WHERE Id = 'P1'"), QList<QVariantList>({{"A"}}));
    QCOMPARE(runTool(f, {"rack", "clear", "A", "--yes"}).status, 0);
    QCOMPARE(rows(f, "SELECT rackid FROM master WHERE Id = 'P1'"), QList<QVariantList>({{QVariant()}}));
    QCOMPARE(runTool(f, {"rack", "place", "A", "2", "P1"}).status, 0);
    // Deleting the rack removes its tubs and unplaces the animal that was in one.
    QCOMPARE(runTool(f, {"rack", "delete", "A", "--yes"}).status, 0);
    QCOMPARE(rows(f, "SELECT count(*) FROM tubs"), QList<QVariantList>({{0}}));
    QCOMPARE(rows(f, "SELECT rackid FROM master WHERE Id = 'P1'"), QList<QVariantList>({{QVariant()}}));
    QCOMPARE(runTool(f, {"check"}).status, 0);
}

void RackCommandTest::maintenance() {
    test::TestFolders f;
    seed(f);
    QCOMPARE(runTool(f, {"rack", "create", "A", "--columns", "2", "--rows", "1"}).status, 0);
    // --interval takes task=days and may be repeated, and --done marks a task as done today.
    const Run r = runTool(f, {"rack", "maint", "A", "--done", "water", "--interval", "water=14", "--interval", "spot=7"});
    QCOMPARE(r.status, 0);
    // Water was done today, so it reads 0 days. Spot and substrate were never done, and substrate
    // keeps interval 0 because none was given.
    QCOMPARE(r.out, QString("Last Water Change:\t0 Days.\tevery 14\nLast Spot Clean:\tNever\tevery 7\n"
                            "Last Substrate Change:\tNever\tevery 0\n"));
    // lastwater is stored as today's yyyyMMdd, and the intervals go into waterdue and spotdue.
    QCOMPARE(rows(f, "SELECT lastwater, waterdue, spotdue FROM rack"),
             QList<QVariantList>({{QDate::currentDate().toString("yyyyMMdd"), 14, 7}}));
    // A non-numeric interval and an unknown task are each refused with status 1.
    QCOMPARE(runTool(f, {"rack", "maint", "A", "--interval", "water=x"}).status, 1);
    QCOMPARE(runTool(f, {"rack", "maint", "A", "--done", "floor"}).status, 1);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(RackCommandTest)
#include "RackCommandTest.moc"
