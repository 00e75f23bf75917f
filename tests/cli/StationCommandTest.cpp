/*
 * Tests the station command, which reads a file of scanner lines for a named station and either
 * prints the parsed rows (parse) or stores them as activity (post). The Folder fixture writes a
 * workstation hh.ini naming the base folder, initialises the data folder, and seeds three coded
 * animals plus a stocked food item; its file helper writes a CRLF-terminated scan file. Each test
 * runs the tool once or twice and then checks the output streams, the activity and stock rows, and
 * the per-station .ini lock file and .pending batch file in the data folder.
 */
#include "CliRun.h"
#include "app/TextFile.h"
#include "store/Database.h"

#include <QFile>
#include <QTest>

using namespace tovan;
using test::runTool;

namespace {

// Two coded females, a coded male and a food item with stock, stock tracking on.
struct Folder {
    test::TestFolders f;
    Folder() {
        // The base folder goes on the second line and "true" on the fourth; the struct's comment
        // calls this stock tracking, which the drop of Onhand from 10 to 8 in
        // postStoresAndPrintsTheLog needs.
        app::TextFile::writeLines(f.workstation() + "hh.ini", {" ", f.base(), " ", "true"});
        // A constructor cannot fail a test through QCOMPARE, so a failed init aborts the whole
        // run.
        if (runTool(f, {"init"}).status != 0)
            qFatal("init failed");
        auto db = open();
        // Each animal needs master, master2 and mastercodes rows; the nine-digit codes are what
        // open each scan line.
        for (const auto& [id, sex, code] : {std::tuple{"F1", "F", "000000101"}, {"F2", "F", "000000102"},
                                            {"M1", "M", "000000103"}}) {
            db->exec("INSERT INTO master (Id, Sex, Sold, Dead, Inactive) VALUES (?, ?, 0, 0, 0)", {id, sex});
            db->exec("INSERT INTO master2 (Id) VALUES (?)", {id});
            db->exec("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)", {code, id});
        }
        // Item code 00555 is what the FEED00555 scans name.
        db->exec("INSERT INTO fooditems (Itemname, code, Onhand, Value) VALUES ('Hopper', '00555', 10, 5.0)");
    }
    // Each call opens a new handle, so reads see what the tool committed.
    std::unique_ptr<store::Database> open() const { return store::Database::open(f.data() + "hh.sqlite3"); }
    QVariant one(const QString& sql) const { return open()->scalar(sql); }
    // Every line, the last one included, ends in CRLF; the file is rewritten on each call and its
    // path is returned.
    QString file(const QStringList& lines) const {
        const QString path = f.root() + "scans.txt";
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write((lines.join("\r\n") + "\r\n").toUtf8());
        return path;
    }
};

} // namespace

class StationCommandTest : public QObject {
    Q_OBJECT
private slots:
    void parsePrintsRowsAndPostsNothing() {
        Folder d;
        // Worked: line one gives 101 two FEED00555 scans and STATEPK, so its row has Qty 2 and
        // Fstate PK; line two pairs 102, and the bare code 103 on the next line fills Male; 199
        // has no activity after it and is reported on err.
        const auto r = runTool(d.f, {"station", "parse", "--station", "Station02",
                                     d.file({"000000101FEED00555^FEED00555^STATEPK^", "000000102PAIR^", "000000103",
                                             "000000199"})});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QString("Num,Station,Codeid,Act,Fstate,Refu,Qty,Male,Mmorph\n"
                                "2,Station02,000000101,FEED00555,PK,,2,,\n"
                                "3,Station02,000000102,PAIR,,,1,000000103,\n"));
        QCOMPARE(r.err, QString("Scan error.  No Activity for 000000199\n"));
        // parse stores nothing and takes no station lock.
        QCOMPARE(d.one("SELECT count(*) FROM scan").toInt(), 0);
        QCOMPARE(d.one("SELECT count(*) FROM activity").toInt(), 0);
        QVERIFY(!QFile::exists(d.f.data() + "Station02.ini"));
    }

    void postStoresAndPrintsTheLog() {
        Folder d;
        // The state F/T is stored as FT.
        const auto r = runTool(d.f, {"station", "post", "--station", "Station01", "--date", "2026-03-02", "--state",
                                     "F/T", d.file({"000000101FEED00555^FEED00555^", "000000555SHED^"})});
        QCOMPARE(r.status, 0);
        // post writes its scan log, errors included, to out; 000000555 is the food item's code,
        // not an animal.
        QCOMPARE(r.out, QString("Scan error.  No Master Record for 000000555\n"));
        // Worked: two FEED00555 scans give FoodQty 2, and the cost 1.0 matches Value 5.0 over
        // Onhand 10, times 2.
        QCOMPARE(d.one("SELECT Date || ' ' || FoodState || ' ' || FoodQty || ' ' || TotalAssociatedCost FROM "
                       "activity WHERE Id = 'F1'")
                     .toString(),
                 QString("2026-03-02 FT 2 1.0"));
        // Onhand falls from 10 by the 2 fed.
        QCOMPARE(d.one("SELECT Onhand FROM fooditems").toInt(), 8);
        // After a post that succeeds, neither the lock file nor the pending batch remains.
        QVERIFY(!QFile::exists(d.f.data() + "Station01.ini"));
        QVERIFY(!QFile::exists(d.f.data() + "Station01.pending"));
    }

    // A file whose lines end in CR alone, a state word without its delimiter at the end of a line,
    // and a REFU scanned twice: read as the keeper meant them.
    void linesAsTheKeeperMeantThem() {
        Folder d;
        // This earlier Feed record for F1 must come through the post unchanged.
        d.open()->exec(
            "INSERT INTO activity (Id, Date, Activity, FoodType, FoodQty, FoodRefused, Stamp) VALUES "
            "('F1', '2026-12-10', 'Feed', 'Hopper', 1, 0, '2026121020261210090000')");
        const QString path = d.f.root() + "cr.txt";
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // CR-only line ends, REFU scanned twice, and STATEPK at the end of a line with no closing
        // ^.
        out.write("000000101FEED00555^REFU^REFU^\r000000102FEED00555^STATEPK\r000000102SHED^\r");
        out.close();
        const auto r =
            runTool(d.f, {"station", "post", "--station", "Station05", "--date", "2026-12-01", path});
        QCOMPARE(r.status, 0);
        // Empty output means no scan line was reported as an error.
        QCOMPARE(r.out, QString());
        // F1's new feed has FoodRefused 1 even with REFU scanned twice, and FoodState L with no
        // --state given; F2's trailing STATEPK still reads as PK.
        QCOMPARE(d.open()->rows("SELECT Id, Date, Activity, FoodState, FoodRefused FROM activity ORDER BY "
                                "Id, Date, Activity"),
                 QList<QVariantList>({{"F1", "2026-12-01", "Feed", "L", 1},
                                      {"F1", "2026-12-10", "Feed", QVariant(), 0},
                                      {"F2", "2026-12-01", "Feed", "PK", 0},
                                      {"F2", "2026-12-01", "Shed", QVariant(), 0}}));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Each message is a substring that must appear in err.
        QTest::newRow("no station") << QStringList{"post", "x.txt"} << "usage: station";
        // "../hh" is refused as a station name because it reaches outside the data folder.
        QTest::newRow("path as station") << QStringList{"post", "--station", "../hh", "x.txt"} << "Not a station";
        QTest::newRow("bad date") << QStringList{"post", "--station", "Station01", "--date", "2026-13-01", "x.txt"}
                                  << "Not a date";
        QTest::newRow("bad state") << QStringList{"post", "--station", "Station01", "--state", "Frozen", "x.txt"}
                                   << "Not a feeder state";
        QTest::newRow("missing file") << QStringList{"post", "--station", "Station01", "nofile.txt"} << "Cannot read";
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        Folder d;
        const auto r = runTool(d.f, QStringList{"station"} + args);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // No refusal posts anything.
        QCOMPARE(d.one("SELECT count(*) FROM activity").toInt(), 0);
    }

    // A station held by another workstation: told, exit 1, nothing posted, the lock left alone.
    void lockedStation() {
        Folder d;
        // A lock file naming another host and pid.
        app::TextFile::writeLines(d.f.data() + "Station03.ini", {"host=other-pc", "pid=4242"});
        const auto r = runTool(d.f, {"station", "post", "--station", "Station03", d.file({"000000101SHED^"})});
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.contains("This Station is Currently Active for Another User."));
        QCOMPARE(d.one("SELECT count(*) FROM activity").toInt(), 0);
        // The other workstation's lock is not removed.
        QVERIFY(QFile::exists(d.f.data() + "Station03.ini"));
    }

    // A batch kept from a run that did not finish is not overwritten; posting that batch clears it.
    void keptBatch() {
        Folder d;
        // A batch left by a run that did not finish.
        app::TextFile::writeLines(d.f.data() + "Station04.pending", {"000000102SHED^"});
        // Posting a different file while that batch exists is refused, and the error names the
        // pending file.
        const auto other = runTool(d.f, {"station", "post", "--station", "Station04", d.file({"000000101SHED^"})});
        QCOMPARE(other.status, 1);
        QVERIFY(other.err.contains("Station04.pending"));
        // Posting the pending file itself stores F2's shed and then deletes the file.
        const auto kept = runTool(d.f, {"station", "post", "--station", "Station04", d.f.data() + "Station04.pending"});
        QCOMPARE(kept.status, 0);
        QCOMPARE(d.one("SELECT Id FROM activity").toString(), QString("F2"));
        QVERIFY(!QFile::exists(d.f.data() + "Station04.pending"));
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(StationCommandTest)
#include "StationCommandTest.moc"
