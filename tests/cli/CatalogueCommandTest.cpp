/*
 * Tests the catalogue command: listing each menu command with its report file or files, and
 * running a command by its menu name as the menu would. Each test makes fresh folders and calls
 * prepare, which runs init and then writes animals, feedings and a rack straight into hh.sqlite3.
 * The tool runs in-process through runTool, which puts the folder options before the given
 * arguments. The run test is data-driven: each row gives the arguments, the exit status and a text
 * that must show in the output or the errors, and a non-empty PDF must exist exactly when the
 * status is 0.
 */
#include "CliRun.h"
#include "TestFolders.h"
#include "store/Database.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace tovan;

namespace {

using test::runTool;

// A female and a male with a feeding each, and a rack.
void prepare(const test::TestFolders& f) {
    // Init has to come first because it creates the hh.sqlite3 opened next; a failing QCOMPARE
    // here returns only from prepare, though the test is already marked failed.
    QCOMPARE(runTool(f, {"init"}).status, 0);
    auto db = store::Database::open(f.data() + "hh.sqlite3");
    // OLD has Inactive = 1, so the growth chart rows can show that an inactive animal is not
    // offered as a choice.
    db->exec("INSERT INTO master (Id, Name, Sex, Species, Inactive) VALUES ('F1', 'Luna', 'F', 'Python regius', 0), "
             "('M1', 'Pumpkin', 'M', 'Python regius', 0), ('OLD', 'Gone', 'M', 'Python regius', 1)");
    // Each animal gets its one second-half row in master2, the count the check command expects.
    db->exec("INSERT INTO master2 (Id) VALUES ('F1'), ('M1'), ('OLD')");
    // Both feedings fall inside 2024-01-01..2024-01-31, the range the food cost row asks for.
    db->exec("INSERT INTO activity (Id, Date, Activity, Stamp, TotalAssociatedCost) VALUES "
             "('F1', '2024-01-05', 'Feed', '1', 2.5), ('M1', '2024-01-06', 'Feed', '2', 4)");
    db->exec("INSERT INTO rack (Rackid, C, R, code) VALUES ('Rack A', 2, 2, '00042')");
}

// QFile::size gives 0 for a file that does not exist, so fileSize(pdf) > 0 also means the PDF was
// written.
qint64 fileSize(const QString& path) { return QFile(path).size(); }

} // namespace

class CatalogueCommandTest : public QObject {
    Q_OBJECT

private slots:
    void listsEveryCommandWithItsFile();
    void runsACommandAsTheMenuDoes_data();
    void runsACommandAsTheMenuDoes();
};

void CatalogueCommandTest::listsEveryCommandWithItsFile() {
    test::TestFolders f;
    prepare(f);
    const test::CliRun r = runTool(f, {"catalogue"});
    QCOMPARE(r.status, 0);
    // Each line is tab-separated: the menu path, the file or files joined by " | ", and "--id" for
    // commands that need a current animal.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY(lines.contains("Reports/Cage Cards/4x6 Index for Current Animal\tReports/cagecards4x6.rpt\t--id"));
    QVERIFY(lines.contains("Reports/Financial/Barcode Price Labels\tReports/barcode_pricelabel.rpt | "
                           "Reports/barcode_pricelabelfreedom.rpt\t--id"));
    QVERIFY(lines.contains("BarCodes/Rack Labels/3 x 1 Inch\tReports/rackbarcodelabelsinglerollfreedom.rpt"));
    QVERIFY(lines.contains("BarCodes/Wake Up Code\tReports/scan_key_wakeup.rpt"));
    // A file the base folder lacks (one this version does not ship yet) is named as missing.
    for (const QString& line : lines) {
        // Takes the second tab field and, of several files, only the first; e.g.
        // "Reports/barcode_pricelabel.rpt | …" gives "Reports/barcode_pricelabel.rpt".
        const QString file = line.section('\t', 1, 1).section(" | ", 0, 0);
        const bool missing = file.endsWith(" (missing)");
        // A file listed with the " (missing)" suffix must be absent under the base folder once the
        // suffix is stripped, and any other file must be present.
        QCOMPARE(QFile::exists(f.base() + QString(file).remove(" (missing)")), !missing);
    }
    // Exactly 29 of the listed commands sit under the BarCodes menu.
    QCOMPARE(lines.filter(QRegularExpression("^BarCodes/")).size(), 29);
}

void CatalogueCommandTest::runsACommandAsTheMenuDoes_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // in the output or the errors
    QTest::newRow("cage card of an animal") << QStringList{"4x6 Index for Current Animal", "--id", "F1"} << 0
                                            << "Wrote 1 page(s)";
    QTest::newRow("food cost over a range")
        << QStringList{"Food Cost for Date Range (all animals including inactives)", "--param", "0=2024-01-01",
                       "--param", "1=2024-01-31"}
        << 0 << "Wrote 1 page(s)";
    // A BarCodes command is also found by its path without the "BarCodes/" prefix.
    QTest::newRow("a BarCodes command by its path") << QStringList{"Rack Labels/3 x 1 Inch"} << 0 << "Wrote 1 page(s)";
    QTest::newRow("as the catalogue lists them")
        << QStringList{"Reports/Cage Cards/4x6 Index for Current Animal", "--id", "F1"} << 0 << "Wrote 1 page(s)";
    QTest::newRow("a BarCodes command as listed") << QStringList{"BarCodes/Wake Up Code"} << 0 << "Wrote 1 page(s)";
    // A three-level path is accepted, and this command writes three pages.
    QTest::newRow("a BarCodes command three deep")
        << QStringList{"Roll Label Feeder Codes/3 x 1 Inch/Food States"} << 0 << "Wrote 3 page(s)";
    QTest::newRow("male report on a female") << QStringList{"Male Breeding Report", "--id", "F1"} << 1
                                             << "Please select a Male to report on.";
    QTest::newRow("a current-animal command without --id") << QStringList{"Family Tree"} << 1 << "--id ID";
    QTest::newRow("an unknown animal") << QStringList{"Family Tree", "--id", "NOPE"} << 1 << "There is no animal NOPE.";
    // Parameter 0 takes a range written "from..to"; with parameter 1 left out, the error lists the
    // choices F1 and M1 but not the inactive OLD.
    QTest::newRow("a parameter not given")
        << QStringList{"Growth Chart Pick Animals", "--param", "0=2024-01-01..2024-12-31"} << 1
        << "Give parameter 1 ({?Animal}, \"Select Animals to Chart\"): --param 1=VALUE. Choices: F1, M1";
    QTest::newRow("an inactive animal is no choice")
        << QStringList{"Growth Chart Pick Animals", "--param", "0=2024-01-01..2024-12-31", "--param", "1=OLD"} << 1
        << "OLD is not one of the choices of parameter 1 ({?Animal}).";
    QTest::newRow("an unknown command") << QStringList{"Cage Cardz"} << 1 << "There is no command \"Cage Cardz\"";
    QTest::newRow("a shortcut code") << QStringList{"Wake Up Code"} << 0 << "Wrote 1 page(s)";
}

void CatalogueCommandTest::runsACommandAsTheMenuDoes() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, said);
    test::TestFolders f;
    prepare(f);
    const QString pdf = f.base() + "out.pdf";
    // Every row's arguments go after "catalogue run", with --pdf added last so each run writes to
    // the same file under the base folder.
    const test::CliRun r = runTool(f, QStringList{"catalogue", "run"} + args + QStringList{"--pdf", pdf});
    const QString shown = r.out + r.err;
    // The expected text may be in either stream, and on failure the whole output is printed.
    QVERIFY2(shown.contains(said), qPrintable(shown));
    QCOMPARE(r.status, status);
    QCOMPARE(fileSize(pdf) > 0, status == 0);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(CatalogueCommandTest)
#include "CatalogueCommandTest.moc"
