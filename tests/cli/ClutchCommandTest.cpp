/*
 * Tests the clutch list, generate and delete commands. The Folder fixture builds a fresh folder
 * for each test: it writes the workstation's hh.ini, runs init, sets a clutch prefix and hatchling
 * number on Ball Python, adds two females, each with a master2 row and a scan code, and then four
 * clutch records. Each test runs a command with runTool and reads the database back through
 * Folder::open or Folder::one to see what changed.
 */
#include "CliRun.h"
#include "app/TextFile.h"
#include "store/Database.h"

#include <QTest>

using namespace tovan;
using test::runTool;

namespace {

// A Ball Python female with three clutches (one ready to generate), a female of another
// species with one, and the hatchling scheme set up.
struct Folder {
    test::TestFolders f;
    Folder() {
        app::TextFile::writeLines(f.workstation() + "hh.ini", {" ", f.base(), " ", "false"});
        // A constructor cannot use QCOMPARE, so a failed init ends the whole test program with
        // qFatal.
        if (runTool(f, {"init"}).status != 0)
            qFatal("init failed");
        auto db = open();
        // Generating from a Ball Python clutch numbers its hatchlings from 7 on with the BP
        // prefix, as the BP-007 and BP-008 output shows.
        db->exec("UPDATE species SET ClutchPrefix = 'BP', Hatchling = 7 WHERE CommonName = 'Ball Python'");
        for (const auto& [id, common] : {std::pair{"F1", "Ball Python"}, std::pair{"F2", "Corn Snake"}}) {
            // INSERT … SELECT copies Species and CommonName from the species row; if no row
            // matches, no animal is inserted, and LIMIT 1 keeps it to one row when several match.
            db->exec("INSERT INTO master (Id, Sex, Species, CommonName, Sold, Dead, Inactive) "
                     "SELECT ?, 'F', Species, CommonName, 0, 0, 0 FROM species WHERE CommonName = ? LIMIT 1",
                     {id, common});
            db->exec("INSERT INTO master2 (Id) VALUES (?)", {id});
            // The code is "00000090" plus the id's second character, so F1 gets 000000901 and F2
            // gets 000000902.
            db->exec("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)", {QString(QString("00000090") + id[1]), QString(id)});
        }
        // Only BP24-2*F1 has a final hatchling count (2), so it is the one clutch that can be
        // generated; BP24-3*F1 has none and is refused.
        db->exec("INSERT INTO clutch (FemaleID, ClutchID, Date, LiveOrEggs, TrackingGenerated, FirstEggPiping, "
                 "FinalNumberHatchlings) VALUES "
                 "('F1', 'BP23-1*F1', '2023-12-31', 'Eggs', 0, NULL, NULL), "
                 "('F1', 'BP24-2*F1', '2024-05-01', 'Eggs', 0, '2024-06-30', 2), "
                 "('F2', 'CS24-1*F2', '2024-06-01', 'Live', 0, NULL, NULL), "
                 "('F1', 'BP24-3*F1', '2024-06-02', 'Eggs', 0, NULL, NULL)");
        app::TextFile::writeLines(f.data() + "segs.ini", {"1"});
        app::TextFile::writeLines(f.data() + "segsdelimit.ini", {"1"});
    }
    // Each call opens its own connection; in one() it closes at the end of the statement.
    std::unique_ptr<store::Database> open() const { return store::Database::open(f.data() + "hh.sqlite3"); }
    QVariant one(const QString& sql) const { return open()->scalar(sql); }
};

// The ClutchID column of a CSV listing, in order.
QStringList clutchIds(const QString& csv) {
    QStringList lines = csv.split('\n', Qt::SkipEmptyParts);
    // The column is found by its name in the header row, so the column order does not matter.
    const int column = int(lines.takeFirst().split(',').indexOf("ClutchID"));
    QStringList out;
    // Splitting on ',' ignores CSV quoting, which works only because these IDs hold no commas;
    // value() gives an empty string for a short row.
    for (const QString& line : lines)
        out << line.split(',').value(column);
    return out;
}

} // namespace

class ClutchCommandTest : public QObject {
    Q_OBJECT

private slots:
    void list_data();
    void list();
    void generatePrintsTheNewIds();
    void generateRefusals_data();
    void generateRefusals();
    void deleteNeedsYesAndKeepsTheActivity();
};

void ClutchCommandTest::list_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("all, by date") << QStringList{} << 0
                                  << QStringList{"BP23-1*F1", "BP24-2*F1", "CS24-1*F2", "BP24-3*F1"};
    // Both dates are inclusive: the 2024-05-01 and 2024-06-01 clutches are each listed.
    QTest::newRow("both ends included")
        << QStringList{"--from", "2024-05-01", "--to", "2024-06-01"} << 0 << QStringList{"BP24-2*F1", "CS24-1*F2"};
    QTest::newRow("from only") << QStringList{"--from", "2024-06-02"} << 0 << QStringList{"BP24-3*F1"};
    // Only ISO dates are accepted, so 05/01/2024 is refused with status 1.
    QTest::newRow("not a date") << QStringList{"--from", "05/01/2024"} << 1 << QStringList{};
    QTest::newRow("reversed range") << QStringList{"--from", "2024-06-01", "--to", "2024-01-01"} << 1
                                    << QStringList{};
}

void ClutchCommandTest::list() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QStringList, ids);
    Folder folder;
    const test::CliRun r = runTool(folder.f, QStringList{"clutch", "list"} + args);
    QCOMPARE(r.status, status);
    // On a refusal only a non-empty error is required, since no listing is printed.
    if (status == 0)
        QCOMPARE(clutchIds(r.out), ids);
    else
        QVERIFY(!r.err.isEmpty());
}

void ClutchCommandTest::generatePrintsTheNewIds() {
    Folder folder;
    const test::CliRun r = runTool(folder.f, {"clutch", "generate", "F1", "BP24-2*F1"});
    QCOMPARE(r.status, 0);
    // Only the new IDs go to the output, one per line: two of them for the final count of 2.
    QCOMPARE(r.out, "BP-007\nBP-008\n");
    // No sire on the clutch: said on the error stream, not among the IDs.
    QVERIFY(r.err.contains("Sire Record was NOT found"));
    // Each new hatchling gets a master2 row carrying the clutch's ID.
    QCOMPARE(folder.one("SELECT count(*) FROM master2 WHERE ClutchID = 'BP24-2*F1'").toInt(), 2);
    // The generated records pass the rule checks.
    QCOMPARE(runTool(folder.f, {"check"}).status, 0);
    // A second run is refused.
    const test::CliRun again = runTool(folder.f, {"clutch", "generate", "F1", "BP24-2*F1"});
    QCOMPARE(again.status, 1);
    QVERIFY(again.err.contains("already been generated"));
}

void ClutchCommandTest::generateRefusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no final number") << QStringList{"F1", "BP24-3*F1"}
                                     << "You Must Enter the Final Number and save to Generate Records.";
    QTest::newRow("no such clutch") << QStringList{"F1", "NOPE"} << "There is no clutch record NOPE of F1.";
    // A missing argument is answered with the usage text, which starts with the list form.
    QTest::newRow("missing argument") << QStringList{"F1"} << "usage: clutch list";
}

void ClutchCommandTest::generateRefusals() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    Folder folder;
    const test::CliRun r = runTool(folder.f, QStringList{"clutch", "generate"} + args);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    // Only the two females remain, so a refused generate adds no animals.
    QCOMPARE(folder.one("SELECT count(*) FROM master").toInt(), 2);
}

void ClutchCommandTest::deleteNeedsYesAndKeepsTheActivity() {
    Folder folder;
    folder.open()->exec("INSERT INTO activity (Id, Date, Activity, Stamp, ClutchID) "
                        "VALUES ('F1', '2024-06-02', 'Clutch (Eggs Laid)', 'S1', 'BP24-3*F1')");
    // Without --yes the command shows what it would delete, returns 1, and the count of four shows
    // nothing was removed.
    test::CliRun r = runTool(folder.f, {"clutch", "delete", "F1", "BP24-3*F1"});
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.contains("Clutch record to delete: BP24-3*F1 of F1."));
    QCOMPARE(folder.one("SELECT count(*) FROM clutch").toInt(), 4);

    // With --yes only that clutch goes; the activity row that names it stays.
    r = runTool(folder.f, {"clutch", "delete", "F1", "BP24-3*F1", "--yes"});
    QCOMPARE(r.status, 0);
    QCOMPARE(folder.one("SELECT count(*) FROM clutch WHERE ClutchID = 'BP24-3*F1'").toInt(), 0);
    QCOMPARE(folder.one("SELECT count(*) FROM clutch").toInt(), 3);
    QCOMPARE(folder.one("SELECT count(*) FROM activity WHERE ClutchID = 'BP24-3*F1'").toInt(), 1);

    // Deleting the same clutch again fails because the record is gone.
    r = runTool(folder.f, {"clutch", "delete", "F1", "BP24-3*F1", "--yes"});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("There is no clutch record"));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ClutchCommandTest)
#include "ClutchCommandTest.moc"
