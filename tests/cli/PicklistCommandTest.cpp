/*
 * Checks the "picklist" command, which prints a feeding pick list (today, future or problem) as
 * CSV, saves it in the feedpick table and can also write it as a PDF. Every test builds a Folder
 * whose three animals were fed five days before the current date on a seven-day interval. Expected
 * Ldate and Daydiff values are therefore computed rather than fixed. Refusals are checked by
 * running a good list first, then showing that a bad call leaves feedpick as it was and prints
 * nothing on stdout.
 */
#include "CliRun.h"
#include "app/TextFile.h"
#include "store/Database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tovan;

namespace {

// A new data folder (dates written dd/mm/yyyy) with three animals fed five days ago: A, B sold,
// and C whose last record is "Opaque".
struct Folder {
    test::TestFolders f;
    // The date is relative to today, so the feeding is always five days old when the tests run.
    QDate fed = QDate::currentDate().addDays(-5);
    Folder() {
        f.writeHhIni();
        const test::CliRun init = run({"init"});
        if (init.status != 0)
            qFatal("init failed: %s", qPrintable(init.err));
        auto db = open();
        // The animals are inserted in reverse order, yet the lists below print A before B and C.
        for (const char* id : {"C", "B", "A"}) {
            db->exec("INSERT INTO master (Id, Name, Species, Sold, Dead, Inactive) VALUES (?, ?, 'Python "
                     "regius', ?, "
                     "0, 0)",
                     {id, QString(QString("Name, ") + id), QString(id) == "B"});
            db->exec("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 7)", {id});
            db->exec("INSERT INTO activity (Id, Date, Activity, FoodType, FoodState, FoodQty, Regurge, "
                     "FoodRefused, "
                     "Stamp) VALUES (?, ?, 'Feed', 'Small Rat', 'FT', 0, 0, 0, ?)",
                     {id, fed.toString(Qt::ISODate), QString(fed.toString("yyyyMMdd") + "1")});
        }
        // C gets a later Opaque record, and today's list below leaves C out while the future list
        // includes it.
        db->exec("INSERT INTO activity (Id, Date, Activity, Stamp) VALUES ('C', ?, 'Opaque', ?)",
                 {fed.addDays(1).toString(Qt::ISODate), QString(fed.addDays(1).toString("yyyyMMdd") + "1")});
    }
    test::CliRun run(const QStringList& args) const { return test::runTool(f, args); }
    std::unique_ptr<store::Database> open() const { return store::Database::open(f.data() + "hh.sqlite3"); }
    // Builds one expected CSV line: the name is quoted because it holds a comma, and quantity,
    // interval 7, day difference and blue follow. For example, row("A", 1, 5, "False") gives
    // A,"Name, A",Python regius,<date>,Small Rat,FT,1,7,5,False.
    QString row(const char* id, int qty, int days, const QString& blue) const {
        // arg(id, date) fills %1 and %2 in one pass, so placeholders inside the substituted text
        // are not filled again.
        return QString("%1,\"Name, %1\",Python regius,%2,Small Rat,FT,%3,7,%4,%5")
            .arg(id, fed.toString("dd/MM/yyyy"))
            .arg(qty)
            .arg(days)
            .arg(blue);
    }
};

// Every list starts with this header, in the column order that row() fills.
const QString header = "Id,Name,Species,Ldate,Ftype,Fstate,Fqty,Interval,Daydiff,blue";

} // namespace

class PicklistCommandTest : public QObject {
    Q_OBJECT

private slots:
    void listsAsCsv();
    void underTheFilterOfFilterIni();
    void refusals_data();
    void refusals();
    void reportAsPdf_data();
    void reportAsPdf();
};

void PicklistCommandTest::listsAsCsv() {
    Folder d;
    const test::CliRun today = d.run({"picklist", "today"});
    QVERIFY2(today.status == 0, qPrintable(today.err));
    // Today's list holds A and B with Fqty 1, Daydiff 5 and blue False, and C is absent.
    QCOMPARE(today.out.split('\n', Qt::SkipEmptyParts),
             QStringList({header, d.row("A", 1, 5, "False"), d.row("B", 1, 5, "False")}));
    // The table holds what was printed.
    QCOMPARE(d.open()->scalar("SELECT count(*) FROM feedpick").toInt(), 2);

    const QString ahead = QDate::currentDate().addDays(5).toString(Qt::ISODate);
    const test::CliRun future = d.run({"picklist", "future", ahead});
    QVERIFY2(future.status == 0, qPrintable(future.err));
    // Five days ahead the feeding is ten days old, and all three animals appear with Fqty 0 and
    // blue empty.
    QCOMPARE(future.out.split('\n', Qt::SkipEmptyParts),
             QStringList({header, d.row("A", 0, 10, ""), d.row("B", 0, 10, ""), d.row("C", 0, 10, "")}));

    // The hour is read before the run and again after it, so the day-count check is skipped if
    // midday passed while the tool ran.
    const bool morning = QTime::currentTime().hour() < 12;
    const test::CliRun problem = d.run({"picklist", "problem"});
    QVERIFY2(problem.status == 0, qPrintable(problem.err));
    const QStringList lines = problem.out.split('\n', Qt::SkipEmptyParts);
    // The output is the header plus one line each for A, B and C.
    QCOMPARE(lines.size(), 4);
    // Five days and the part of today gone, rounded: 5 before midday, 6 after.
    if (morning == (QTime::currentTime().hour() < 12))
        QCOMPARE(lines.at(1), d.row("A", 0, morning ? 5 : 6, ""));
}

void PicklistCommandTest::underTheFilterOfFilterIni() {
    Folder d;
    // With this filter.ini the today list drops B, the sold animal.
    app::TextFile::writeLines(d.f.base() + "filter.ini", {"true", "false", "false", "false"});
    const test::CliRun today = d.run({"picklist", "today"});
    QVERIFY2(today.status == 0, qPrintable(today.err));
    QCOMPARE(today.out.split('\n', Qt::SkipEmptyParts), QStringList({header, d.row("A", 1, 5, "False")}));
}

void PicklistCommandTest::refusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("why");

    QTest::newRow("no list") << QStringList{"picklist"} << "usage: picklist today";
    QTest::newRow("unknown list") << QStringList{"picklist", "tomorrow"} << "Unknown pick list: tomorrow";
    QTest::newRow("future without a date")
        << QStringList{"picklist", "future"} << "needs the processing date";
    // 30 February is not a real date, so even the ISO form is refused.
    QTest::newRow("not a date") << QStringList{"picklist", "future", "2024-02-30"}
                                << "Not a date: 2024-02-30";
    QTest::newRow("another date form")
        << QStringList{"picklist", "future", "05/03/2024"} << "Not a date: 05/03/2024";
    QTest::newRow("today with a date") << QStringList{"picklist", "today", "2024-05-01"} << "takes no date";
    QTest::newRow("--pdf without a file") << QStringList{"picklist", "today", "--pdf"} << "Name the PDF file";
}

void PicklistCommandTest::refusals() {
    QFETCH(QStringList, args);
    QFETCH(QString, why);
    Folder d;
    // A good today list runs first so feedpick holds rows that the refusal must leave alone.
    QCOMPARE(d.run({"picklist", "today"}).status, 0);
    const QList<QVariantList> before = d.open()->rows("SELECT * FROM feedpick ORDER BY rowid");
    const test::CliRun refused = d.run(args);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(why), qPrintable(refused.err));
    // stdout must be empty, which means a refused call prints not even the header.
    QVERIFY(refused.out.isEmpty());
    QCOMPARE(d.open()->rows("SELECT * FROM feedpick ORDER BY rowid"), before);
}

void PicklistCommandTest::reportAsPdf_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("listsA");
    QTest::newRow("today") << QStringList{"today"} << "Pick List Date is: " << true;
    // The heading prints the processing date as dd/MM/yyyy even though it is given in ISO form.
    QTest::newRow("future") << QStringList{"future", QDate::currentDate().addDays(5).toString(Qt::ISODate)}
                            << "Pick List Date is: " + QDate::currentDate().addDays(5).toString("dd/MM/yyyy")
                            << true;
    // Fed five days ago, every seven days: not a problem feeder yet.
    QTest::newRow("problem") << QStringList{"problem"} << "Problem Feeder" << false;
}

// The same list as the CSV, printed by the report the Feeding menu runs.
void PicklistCommandTest::reportAsPdf() {
    QFETCH(QStringList, list);
    QFETCH(QString, heading);
    QFETCH(bool, listsA);
    Folder d;
    QTemporaryDir out;
    const QString pdf = out.filePath("list.pdf");
    // With --pdf the CSV is still printed on stdout, as the header check shows.
    const test::CliRun run = d.run(QStringList{"picklist"} + list + QStringList{"--pdf", pdf});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(run.out.startsWith(header));
    QProcess text;
    // pdftotext must be on the PATH. -layout keeps the text lines in place, and "-" sends the text
    // to stdout.
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(shown.contains(heading), qPrintable(shown));
    // A's name must appear in the PDF text exactly when listsA says so.
    QVERIFY2(shown.contains("Name, A") == listsA, qPrintable(shown));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(PicklistCommandTest)
#include "PicklistCommandTest.moc"
