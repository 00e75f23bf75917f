/*
 * Exercises the report command, which renders a report file against the data folder into a PDF.
 * prepare initialises a folder and seeds two animals, one of them with a double quote in its Id,
 * plus three activity rows. The success tests check the exact summary line, the PDF signature and
 * the page size. refused is data-driven from refused_data: each row gives the arguments and the
 * exact error text, with "@" standing for the folder base path in both.
 */
#include "CliRun.h"
#include "TestFolders.h"
#include "store/Database.h"

#include <QFile>
#include <QTest>

using namespace tovan;

namespace {

using Run = test::CliRun;
using test::runTool;

// A data folder (with the shipped reports) holding two animals with activity.
void prepare(const test::TestFolders& f) {
    QCOMPARE(runTool(f, {"init"}).status, 0);
    auto db = store::Database::open(f.data() + "hh.sqlite3");
    // The Id Q"1 makes selection formulas quote an embedded double quote.
    db->exec("INSERT INTO master (Id, Name, Inactive) VALUES ('A1', 'Ann', 0), ('Q\"1', 'Quote', 0)");
    db->exec("INSERT INTO activity (Id, Date, Activity, Stamp) VALUES ('A1', '2024-01-05', 'Feed', '1'), "
             "('A1', '2024-03-01', 'Shed', '2'), ('Q\"1', '2024-02-01', 'Shed', '3')");
}

// Returns an empty array when the file can't be opened, so a missing PDF fails the startsWith
// check instead of throwing.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ReportCommandTest : public QObject {
    Q_OBJECT

private slots:
    void shippedReportToPdf();
    void selectionParametersAndTitle();
    void refused_data();
    void refused();
};

void ReportCommandTest::shippedReportToPdf() {
    test::TestFolders f;
    prepare(f);
    const QString pdf = f.root() + "activity.pdf";
    // A bare report name is looked up among the shipped reports; the refusal messages show them
    // under Reports/ in the base folder.
    const Run r = runTool(f, {"report", "lifetimeactivityall.rpt", "--pdf", pdf});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    // The whole output is compared, so the page count is held to exactly 1.
    QCOMPARE(r.out, "Wrote 1 page(s) to " + pdf + "\n");
    QVERIFY(fileBytes(pdf).startsWith("%PDF-"));
}

void ReportCommandTest::selectionParametersAndTitle() {
    test::TestFolders f;
    prepare(f);
    const QString pdf = f.root() + "pick.pdf";
    // The ID-list shape, a line per --select, and a list parameter given twice.
    const Run r = runTool(f, {"report", f.base() + "Reports/singlelifetimeactivityallasc.rpt", "--select",
                              R"({Master.Id} in [ "Q""1")", "--select", R"(, "A1")", "--select",
                              "] and {Activity.Activity} = {?Activity}", "--param", "0=Shed", "--param", "0=Feed",
                              "--title", "Sheds & feeds", "--orientation", "landscape", "--pdf", pdf});
    // The three --select pieces form {Master.Id} in [ "Q""1" , "A1" ] and {Activity.Activity} =
    // {?Activity}, where the doubled quote escapes the one in Q"1; the two 0= values make
    // {?Activity} a list of Shed and Feed.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    const QByteArray bytes = fileBytes(pdf);
    QVERIFY(bytes.startsWith("%PDF-"));
    // Landscape letter: 11 in × 72 = 792 points wide by 8.5 in × 72 = 612 points high.
    QVERIFY(bytes.contains("/MediaBox [0 0 792.000000 612.000000]")); // landscape
    // A date range parameter as FROM..TO.
    const Run male = runTool(f, {"report", "malebreedingactivity.rpt", "--param", "0=2024-01-01..2024-12-31",
                                 "--pdf", f.root() + "male.pdf"});
    // This run checks only the exit status for a FROM..TO range.
    QCOMPARE(male.status, 0);
}

void ReportCommandTest::refused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << QStringList{"report", "--pdf", "x.pdf"}
                             << "Name the report file: tovan-cli report FILE --pdf OUT.\n";
    QTest::newRow("no pdf") << QStringList{"report", "rcpt.rpt"} << "Name the PDF file to write: --pdf OUT.\n";
    QTest::newRow("missing report") << QStringList{"report", "nothere.rpt", "--pdf", "x.pdf"}
                                    << "The report file nothere.rpt does not exist.\n";
    // "{Master.Id} = " is 14 characters long, so column 15 is just past its end, where an operand
    // was still expected.
    QTest::newRow("bad formula") << QStringList{"report", "rcpt.rpt", "--select", "{Master.Id} = ", "--pdf", "x.pdf"}
                                 << "@Reports/rcpt.rpt, selection formula, line 1, column 15: The formula ends too early.\n";
    QTest::newRow("parameter the report lacks") << QStringList{"report", "rcpt.rpt", "--param", "3=x", "--pdf", "x.pdf"}
                                                << "The report has no parameter 3.\n";
    QTest::newRow("bad date range")
        << QStringList{"report", "malebreedingactivity.rpt", "--param", "0=2024-01-01", "--pdf", "x.pdf"}
        << "Parameter 0 ({?DateRange}) takes FROM..TO, dates as yyyy-mm-dd.\n";
    QTest::newRow("no value for a parameter") << QStringList{"report", "malebreedingactivity.rpt", "--pdf", "x.pdf"}
                                              << "@Reports/malebreedingactivity.rpt: no value was given for the "
                                                 "parameter {?DateRange}.\n";
    QTest::newRow("bad --param") << QStringList{"report", "rcpt.rpt", "--param", "Feed", "--pdf", "x.pdf"}
                                 << "--param takes INDEX=VALUE, such as 0=Feed or 1=2024-01-01..2024-06-30.\n";
    // The "@" makes this an absolute path under the base folder, in a folder that does not exist.
    QTest::newRow("unwritable pdf") << QStringList{"report", "rcpt.rpt", "--pdf", "@no/such/folder/x.pdf"}
                                    << "Cannot write the PDF file @no/such/folder/x.pdf.\n";
}

void ReportCommandTest::refused() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    test::TestFolders f;
    prepare(f);
    // Each "@" becomes the folder base path so that arguments and expected messages name the same
    // real location.
    for (QString& a : args)
        a.replace("@", f.base());
    const Run r = runTool(f, args);
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QString(message).replace("@", f.base()));
    // No refusal may leave an x.pdf behind in the base folder.
    QVERIFY(!QFile::exists(f.base() + "x.pdf"));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ReportCommandTest)
#include "ReportCommandTest.moc"
