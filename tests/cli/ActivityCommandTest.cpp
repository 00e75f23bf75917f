#include "Cli.h"
#include "TestFolders.h"
#include "app/TextFile.h"
#include "store/Database.h"

#include <QDate>
#include <QTest>

using namespace tovan;

namespace {

struct Run {
    int status;
    QString out;
    QString err;
};

// A data folder with a female, a male and an unsexed Ball Python, and 10 Small Rats worth 25.00;
// feeder inventory tracking as given.
struct Folder {
    test::TestFolders f;
    explicit Folder(bool tracking = true) {
        app::TextFile::writeLines(f.workstation() + "hh.ini",
                                  {" ", f.base(), " ", tracking ? "true" : "false"});
        const Run init = run({"init"});
        if (init.status != 0)
            qFatal("init failed: %s", qPrintable(init.err));
        auto db = open();
        for (const auto& [id, sex, morph] : {std::tuple{"F1", "F", "Normal"}, std::tuple{"M1", "M", "Pastel"},
                                             std::tuple{"U1", "U", "Normal"}}) {
            db->exec("INSERT INTO master (Id, Sex, Species, CommonName, Morph, Sold, Dead, Inactive) "
                     "VALUES (?, ?, 'Python regius', 'Ball Python', ?, 0, 0, 0)",
                     {id, sex, morph});
            db->exec("INSERT INTO master2 (Id) VALUES (?)", {id});
        }
        db->exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Small Rat', 10, 25)");
    }
    Run run(QStringList args) const {
        QString out, err;
        QTextStream o(&out), e(&err);
        args = QStringList{"--workstation", f.workstation(), "--base", f.base()} + args;
        const int status = cli::runCli(args, o, e);
        o.flush();
        e.flush();
        return {status, out, err};
    }
    std::unique_ptr<store::Database> open() const { return store::Database::open(f.data() + "hh.sqlite3"); }
    QList<QVariantList> rows(const QString& sql) const { return open()->rows(sql); }
    // Everything an add may change.
    QList<QVariantList> footprint() const {
        QList<QVariantList> all;
        for (const char* sql : {"SELECT * FROM activity", "SELECT * FROM clutch", "SELECT * FROM fooditems",
                                "SELECT NextClutchNo FROM species", "SELECT nextmorphcode FROM usersetup"})
            all << rows(QString::fromLatin1(sql));
        return all;
    }
};

} // namespace

class ActivityCommandTest : public QObject {
    Q_OBJECT

private slots:
    void feedingWithCostAndStock();
    void feedingOfNone();
    void kindInAnotherCase();
    void clutchMakesItsRecord();
    void trackingOffTouchesNoStock();
    void refusalsStoreNothing_data();
    void refusalsStoreNothing();
    void listInKeyOrder();
};

void ActivityCommandTest::feedingWithCostAndStock() {
    Folder d;
    const Run first = d.run({"activity", "add", "--id", "F1", "--kind", "Feed", "--date", "2024-03-05",
                             "--food", "Small Rat", "--qty", "2", "--state", "FT", "--weight", "180"});
    QVERIFY2(first.status == 0, qPrintable(first.err));
    QVERIFY(first.out.startsWith("Stored Feed for F1:\n  Id: F1\n  Date: 05/03/2024\n  Activity: Feed\n"));
    QVERIFY(first.out.contains("\n  TotalAssociatedCost: 5\n"));
    QVERIFY(first.out.contains("\n  Stamp: 20240305"));
    QVERIFY(first.out.contains("\n  Month: 03\n  Year: 2024\n"));
    QCOMPARE(d.rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{8, 20.0}}));

    // The next feeding takes item, state and quantity from the last one; a shortage is shown, not refused.
    const Run second =
        d.run({"activity", "add", "--id", "F1", "--kind", "Feed", "--date", "2024-03-12", "--qty", "9"});
    QVERIFY2(second.status == 0, qPrintable(second.err));
    QVERIFY(second.out.startsWith(
        "You do not have enough inventory to preform this action. Items on hand is 8 and "
        "feed qty is 9\nStored Feed for F1:"));
    const Run third = d.run({"activity", "add", "--id", "F1", "--kind", "Feed", "--date", "2024-03-19"});
    QVERIFY2(third.status == 0, qPrintable(third.err));
    QCOMPARE(d.rows("SELECT Date, FoodType, FoodState, FoodQty, TotalAssociatedCost FROM activity ORDER BY "
                    "Id, Stamp"),
             QList<QVariantList>({{"2024-03-05", "Small Rat", "FT", 2, 5.0},
                                  {"2024-03-12", "Small Rat", "FT", 9, 0.0},
                                  {"2024-03-19", "Small Rat", "FT", 9, 0.0}}));
    QCOMPARE(d.rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{-10, 20.0}}));

    // An animal never fed before: live, one item.
    const Run fresh = d.run({"activity", "add", "--id", "U1", "--kind", "Regurge"});
    QVERIFY2(fresh.status == 0, qPrintable(fresh.err));
    QCOMPARE(d.rows("SELECT FoodState, FoodQty, Regurge, Date FROM activity WHERE Id = 'U1'"),
             QList<QVariantList>({{"L", 1, 1, QDate::currentDate().toString(Qt::ISODate)}}));
}

// Offered nothing: stored with no cost, the stock untouched, no shortage.
void ActivityCommandTest::feedingOfNone() {
    Folder d;
    const Run r = d.run({"activity", "add", "--id", "F1", "--kind", "Feed", "--date", "2024-03-05", "--food",
                         "Small Rat", "--qty", "0"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(r.out.startsWith("Stored Feed for F1:"));
    QCOMPARE(d.rows("SELECT FoodQty, TotalAssociatedCost FROM activity"), QList<QVariantList>({{0, 0.0}}));
    QCOMPARE(d.rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{10, 25.0}}));
}

// The kind is taken as the list spells it, with what that kind does.
void ActivityCommandTest::kindInAnotherCase() {
    Folder d;
    const Run add = d.run({"activity", "add", "--id", "F1", "--kind", "feed", "--food", "Small Rat", "--qty", "2"});
    QVERIFY2(add.status == 0, qPrintable(add.err));
    QCOMPARE(d.rows("SELECT Activity, FoodQty FROM activity"), QList<QVariantList>({{"Feed", 2}}));
    QCOMPARE(d.rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{8, 20.0}}));
}

void ActivityCommandTest::clutchMakesItsRecord() {
    Folder d;
    const QVariant code = d.rows("SELECT nextmorphcode FROM usersetup").first().first();
    const Run add = d.run({"activity", "add", "--id", "F1", "--kind", "Clutch (Eggs Laid)", "--date",
                           "2024-06-01", "--male", "M1", "--good", "5", "--bad", "1"});
    QVERIFY2(add.status == 0, qPrintable(add.err));
    QVERIFY(add.out.contains("\n  ClutchID: BP24-1*F1\n"));
    QVERIFY(add.out.contains("\nClutch record BP24-1*F1:\n  FemaleID: F1\n  MaleID: M1\n"));
    QVERIFY(add.out.contains("\n  ProjectedHatchDate: 27/07/2024\n")); // 56 days for Ball Pythons
    QCOMPARE(d.rows("SELECT PairedWith, User2, NumEggsLaid, NumEggsGood, NumEggsBad, NumEggsQuestionable "
                    "FROM activity"),
             QList<QVariantList>({{"M1", "Pastel", 6, 5, 1, 0}}));
    QCOMPARE(
        d.rows("SELECT LiveOrEggs, N_eggslaidtotal, malemorph, barcode FROM clutch"),
        QList<QVariantList>({{"Eggs", 6, "Pastel", QString::number(code.toInt()).rightJustified(5, '0')}}));
    QCOMPARE(d.rows("SELECT NextClutchNo FROM species WHERE Species = 'Python regius'"),
             QList<QVariantList>({{2}}));
}

void ActivityCommandTest::trackingOffTouchesNoStock() {
    Folder d(false);
    const Run add =
        d.run({"activity", "add", "--id", "F1", "--kind", "Feed", "--food", "Small Rat", "--qty", "2"});
    QVERIFY2(add.status == 0, qPrintable(add.err));
    QCOMPARE(d.rows("SELECT TotalAssociatedCost FROM activity"), QList<QVariantList>({{0.0}}));
    QCOMPARE(d.rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{10, 25.0}}));
}

void ActivityCommandTest::refusalsStoreNothing_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");

    QTest::newRow("pairing for a male") << QStringList{"--id", "M1", "--kind", "Pairing"}
                                        << "Pairing, Separate, Courting and Copulation records may only be "
                                           "entered on female activity record.";
    QTest::newRow("live birth for an unsexed animal")
        << QStringList{"--id", "U1", "--kind", "Clutch (Live Birth)", "--good", "4"}
        << "Eggs Laid or Live Birth records may only be entered on female activity record.";
    QTest::newRow("unknown animal") << QStringList{"--id", "X9", "--kind", "Shed"}
                                    << "No animal has the ID X9.";
    QTest::newRow("quantity not a number")
        << QStringList{"--id", "F1", "--kind", "Feed", "--qty", "two"} << "Food Qty Must be a Numeric Value.";
    QTest::newRow("no kind") << QStringList{"--id", "F1", "--kind", ""}
                             << "You did not enter an activity type.";
    QTest::newRow("option the kind does not use") << QStringList{"--id", "F1", "--kind", "Shed", "--qty", "2"}
                                                  << "--qty is not used by \"Shed\" records.";
    QTest::newRow("a male that is not one")
        << QStringList{"--id", "F1", "--kind", "Pairing", "--male", "U1"} << "No active male has the ID U1.";
    QTest::newRow("state not offered") << QStringList{"--id", "F1", "--kind", "Feed", "--state", "X"}
                                       << "--state takes L (live), PK (pre-killed) or FT (frozen/thawed).";
    QTest::newRow("count not a count")
        << QStringList{"--id", "F1", "--kind", "Clutch (Eggs Laid)", "--good", "-1"}
        << "--good: '-1' is not a count (a whole number, 0 or more).";
    QTest::newRow("bad date") << QStringList{"--id", "F1", "--kind", "Shed", "--date", "2024-02-30"}
                              << "--date: '2024-02-30' is not a date; write yyyy-mm-dd or dd/mm/yyyy.";
    QTest::newRow("negative quantity") << QStringList{"--id", "F1", "--kind", "Feed", "--food", "Small Rat", "--qty", "-4"}
                                       << "Food Qty must be a whole number from 0 to 10000.";
    QTest::newRow("quantity that would wrap the stock")
        << QStringList{"--id", "F1", "--kind", "Feed", "--food", "Small Rat", "--qty", "2147483647"}
        << "Food Qty must be a whole number from 0 to 10000.";
    QTest::newRow("kind not in the list") << QStringList{"--id", "F1", "--kind", "Bogus"}
                                          << "\"Bogus\" is not in the activity list.";
    QTest::newRow("food name too long for the record")
        << QStringList{"--id", "F1", "--kind", "Feed", "--food", QString(26, 'R')} << "FoodType";
}

void ActivityCommandTest::refusalsStoreNothing() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    Folder d;
    const auto before = d.footprint();
    const Run r = d.run(QStringList{"activity", "add"} + args);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(d.footprint(), before);
}

void ActivityCommandTest::listInKeyOrder() {
    Folder d;
    for (const char* date : {"2024-03-10", "2024-01-02", "2024-03-10"})
        QCOMPARE(d.run({"activity", "add", "--id", "F1", "--kind", "Shed", "--date", date, "--notes",
                        QString("shed of %1\nsecond line").arg(date)})
                     .status,
                 0);
    QCOMPARE(d.run({"activity", "add", "--id", "U1", "--kind", "Shed", "--date", "2024-02-01"}).status, 0);
    const Run list = d.run({"activity", "list", "F1"});
    QCOMPARE(list.status, 0);
    const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QStringList dates, stamps;
    for (const QString& l : lines) {
        const QStringList cells = l.split('\t');
        QCOMPARE(cells.size(), 12);
        dates << cells.at(0);
        stamps << cells.at(10);
        QCOMPARE(cells.at(11), "shed of " +
                                   QDate::fromString(cells.at(0), "dd/MM/yyyy").toString(Qt::ISODate) +
                                   " second line");
    }
    QCOMPARE(dates, QStringList({"02/01/2024", "10/03/2024", "10/03/2024"}));
    QVERIFY(stamps.at(1) < stamps.at(2));

    QCOMPARE(d.run({"activity", "list", "X9"}).status, 1);
    QCOMPARE(d.run({"activity", "list"}).status, 1);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ActivityCommandTest)
#include "ActivityCommandTest.moc"
