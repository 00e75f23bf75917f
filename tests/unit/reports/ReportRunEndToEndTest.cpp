// Report runs through the program's own engine, as the main window's activity commands make
// them: the selection reaches the tables, the keeper's pick narrows the rows, a second run reads
// the tables again, the output goes where reports.db says, and nothing is written.
#include "RecordingOutputs.h"
#include "ReportFixture.h"
#include "reports/run/ReportCatalogue.h"
#include "reports/run/ReportCatalogueMenus.h"
#include "reports/run/ReportJobs.h"
#include "reports/run/ReportRunner.h"

using namespace tovan;
using reports::ReportCatalogue;
using Order = ReportCatalogue::Order;
using Outcome = reports::ReportRunner::Outcome;

namespace {

const char* lifetime = R"(title "Lifetime activity"
table Master.db
table Activity.db outer on Master.Id = Activity.Id
sort Master.Id
sort Activity.Date
band detail height=12pt
  text at=0,0 size=3,12pt "{Master.Id}|{Activity.Activity}"
end
)";

struct Run : test::ReportFixture {
    test::RecordingOutputs outputs;
    ReportCatalogue catalogue{session->reportJobs(), session->files()};

    Run() {
        // Outputs must be set before any run, so that previews, printer jobs and prompts are
        // recorded rather than shown.
        session->reportRunner().setOutputs(&outputs);
        addAnimal("A1", "Ann");
        addAnimal("Q\"1", "Quote");
        addAnimal("Q", "Prefix of the other");
        addActivity("A1", "2024-01-05", "Feed");
        addActivity("Q\"1", "2024-01-06", "Feed");
        addActivity("Q\"1", "2024-01-20", "Shed");
        addActivity("Q", "2024-01-07", "Shed");
        // The second copy of the script gains text parameter 0, Activity, ahead of the tables.
        // Later, pickActivity's answer to parameter 0 narrows the rows by activity kind.
        writeReport("lifetimeactivityallasc.rpt", QString::fromUtf8(lifetime));
        writeReport("singlelifetimeactivityalldesc.rpt",
                    QString::fromUtf8(lifetime).replace("table Master.db",
                                                        "parameter 0 Activity text prompt=\"Activity\"\ntable Master.db"));
    }
    Outcome run(const reports::ReportRequest& r) { return session->reportRunner().run(r); }
    // SQLite's total_changes() counts the rows changed over the connection's life. An unchanged
    // count across a run shows that the run wrote nothing.
    int changes() { return db().scalar("SELECT total_changes()").toInt(); }
    QStringList lastPreview() { return texts(outputs.previews.last().report); }
};

} // namespace

class ReportRunEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void activityReportOfAnAnimal();
    void pickedKindAndPrinterSettings();
    void namesOfOneRunAreNotTheNext();
};

void ReportRunEndToEndTest::activityReportOfAnAnimal() {
    Run r;
    const int before = r.changes();
    // The animal's ID holds a quote, and "Q" is a prefix of it. A selection that mishandled the
    // quote would pick up the wrong animal or none.
    QCOMPARE(r.run(r.catalogue.lifetimeActivity(Order::Ascending, "Q\"1")), Outcome::Done);
    // No message may be shown. On failure, every shown message is joined into the test output.
    QVERIFY2(r.outputs.scripted().shown().isEmpty(), qPrintable(r.outputs.scripted().shown().join('|')));
    // Exactly the animal whose ID holds a quote: not "Q", not the others.
    QCOMPARE(r.lastPreview(), QStringList({"Q\"1|Feed", "Q\"1|Shed"}));
    // Activity reports open maximised in the preview.
    QVERIFY(r.outputs.previews.last().settings.maximised);

    // The same report again reads the tables as they are now.
    r.addActivity("Q\"1", "2024-02-01", "Defecate");
    const int afterAdding = r.changes();
    QCOMPARE(r.run(r.catalogue.lifetimeActivity(Order::Ascending, "Q\"1")), Outcome::Done);
    // The new row dated 2024-02-01 comes last because the script sorts each animal's rows by
    // Activity.Date.
    QCOMPARE(r.lastPreview(), QStringList({"Q\"1|Feed", "Q\"1|Shed", "Q\"1|Defecate"}));
    QCOMPARE(r.changes(), afterAdding);
    QCOMPARE(afterAdding, before + 1);

    // All active animals, with the export name the preview offers.
    QCOMPARE(r.run(r.catalogue.lifetimeActivityAll(Order::Ascending)), Outcome::Done);
    // Master.Id sorts "A1" before "Q" before "Q\"1", since "Q" is a prefix of "Q\"1". Within Q"1
    // the rows stay in date order.
    QCOMPARE(r.lastPreview(), QStringList({"A1|Feed", "Q|Shed", "Q\"1|Feed", "Q\"1|Shed", "Q\"1|Defecate"}));
    // The export name the preview offers comes from the catalogue's request for this report.
    QCOMPARE(r.outputs.previews.last().settings.exportName, QString("Activity report"));
}

void ReportRunEndToEndTest::pickedKindAndPrinterSettings() {
    Run r;
    // This computer's row for the activity group has Preview "No" and orLandscape. The run must
    // therefore print on Office Laser in landscape instead of previewing.
    r.exec("INSERT INTO reports (Report, Printer, Orientation, Paper, Preview, Pc) VALUES (?, ?, ?, '', ?, ?)",
           {"Activity and Financial Reports", "Office Laser", "orLandscape", "No", r.session->computerName()});
    // Parameter 0 is answered with "Shed". Of Q"1's Feed and Shed rows, only the Shed line
    // remains.
    r.outputs.answer(test::RecordingOutputs::Answers{{0, reports::ParameterValue{{"Shed"}, {}, {}}}});
    const int before = r.changes();
    QCOMPARE(r.run(r.catalogue.pickActivity(Order::Descending, "Q\"1")), Outcome::Done);
    // The prompt offers the choices the catalogue put in the request's prompts[0]. A request for
    // another ID ("x") gives the same list, so the choices do not depend on the animal.
    QCOMPARE(r.outputs.asked.last().first().choices, r.catalogue.pickActivity(Order::Descending, "x").prompts.value(0));
    QVERIFY(r.outputs.previews.isEmpty());
    QCOMPARE(r.outputs.printerDouble.jobs.size(), 1);
    const auto& printed = r.outputs.printerDouble.jobs.first();
    QCOMPARE(printed.printer, QString("Office Laser"));
    QCOMPARE(printed.report.layout.orientation(), QPageLayout::Landscape);
    QCOMPARE(test::ReportFixture::texts(printed.report), QStringList{"Q\"1|Shed"});
    // Printing, like previewing, must not write to the database.
    QCOMPARE(r.changes(), before);
}

// The pick list, then the growth chart of the animal shown, on the general job with the shipped
// files: the chart is titled by its own file and offers no other report's export name.
void ReportRunEndToEndTest::namesOfOneRunAreNotTheNext() {
    Run r;
    r.addAnimal("BP-0006", "Nugget");
    // This gives the shown animal a Measurements row with a weight for the growth chart to draw
    // from.
    r.addActivity("BP-0006", "2024-01-10", "Measurements", {{"Weight", 420}});
    const reports::AnimalShown shown{"BP-0006", "F", "Python regius"};
    // This looks up a menu entry by its caption and dereferences the result without checking it.
    // Each caption used here must exist in the menus.
    const auto entry = [](const char* text) { return *reports::ReportCatalogueMenus::find(QString(text)); };
    // The date-range answer for parameter 0 is set again before every chart request, covering all
    // of 2024.
    const auto chart = [&] {
        r.outputs.answer(test::RecordingOutputs::Answers{
            {0, reports::ParameterValue{{}, QDate(2024, 1, 1), QDate(2024, 12, 31)}}});
        return *r.catalogue.request(entry("Growth Chart (current animal)"), shown, r.db(), r.outputs.scripted());
    };

    const QDateTime at(QDate(2024, 1, 30), QTime(20, 5, 9));
    // The pick list title joins the given date format with a 12-hour time. For example, 2024-01-30
    // 20:05:09 becomes "01/30/2024 8:05:09 PM".
    QCOMPARE(r.run(r.catalogue.pickListToday(at, "MM/dd/yyyy")), Outcome::Done);
    QCOMPARE(r.outputs.previews.last().report.title, QString("Pick List Date is: 01/30/2024 8:05:09 PM"));
    QCOMPARE(r.run(chart()), Outcome::Done);
    // The chart run that follows must carry its own title, not the pick list's.
    QCOMPARE(r.outputs.previews.last().report.title, QString("Growth Chart"));
    QVERIFY(r.lastPreview().contains("Growth Chart: BP-0006 Nugget"));

    QCOMPARE(r.run(*r.catalogue.request(entry("4x6 Index for Current Animal"), shown, r.db(), r.outputs.scripted())),
             Outcome::Done);
    // The cage card run offers an export name built from the animal's ID.
    QCOMPARE(r.outputs.previews.last().settings.exportName, QString("CageCard for BP-0006"));
    QCOMPARE(r.run(chart()), Outcome::Done);
    // A chart run after the cage card offers no export name, so names do not carry from one run to
    // the next on the general job.
    QCOMPARE(r.outputs.previews.last().settings.exportName, QString());
    QVERIFY2(r.outputs.scripted().shown().isEmpty(), qPrintable(r.outputs.scripted().shown().join('|')));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ReportRunEndToEndTest)
#include "ReportRunEndToEndTest.moc"
