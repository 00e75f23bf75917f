// The run procedure: what each run changes on its job, what it hands the engine and where the
// output goes.
#include "RunnerFixture.h"
#include "reports/run/ReportJob.h"
#include "reports/run/Selection.h"

#include <QTest>

using namespace tovan;
using reports::ReportJob;
using reports::ReportRequest;
using reports::ReportRunner;
using Outcome = ReportRunner::Outcome;

namespace {

// Groups are matched against reports.db exactly. The "group compared exactly" row shows that a
// lower-case spelling finds no settings.
const QString activityGroup = "Activity and Financial Reports";

// "preview" or "printer", the printer name and the orientation the engine was given.
QString whereItWent(test::RunnerFixture& f, int previewsBefore, int printedBefore) {
    // The orientation is -1 when nothing was rendered. In the rows below, 0 is expected with no
    // settings, 1 for portrait and 2 for landscape.
    const int orientation = f.log->renders.isEmpty() ? -1 : f.log->renders.last().orientation;
    // The counts taken before the run mean that only output added by this run counts. A preview is
    // checked before the printer.
    if (f.outputs.previews.size() > previewsBefore)
        return QString("preview|%1|%2").arg(f.outputs.previews.last().settings.printerName).arg(orientation);
    if (f.outputs.printerDouble.jobs.size() > printedBefore)
        return QString("printer|%1|%2").arg(f.outputs.printerDouble.jobs.last().printer).arg(orientation);
    return "nothing";
}

// The file is given under Reports/. An empty group leaves the request without one, so the job's
// settings are not looked up for it.
ReportRequest request(ReportJob& job, const QString& file, const QString& group) {
    ReportRequest r;
    r.job = &job;
    r.reportFile = "Reports/" + file;
    if (!group.isEmpty())
        r.setGroup(group);
    return r;
}

} // namespace

class ReportRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void settingsCarryOver_data();
    void settingsCarryOver();
    void settingsCommandsApplyToTheGeneralJob();
    void forcedPrinter_data();
    void forcedPrinter();
    void selectionAndFormula();
    void sameReportTwiceRendersTwice();
    void parameterPrompts();
    void cancelledPromptRunsNothing();
    void failuresEndTheCommand_data();
    void failuresEndTheCommand();
    void namesAndWindowState();
};

// Each row: reports.db rows ("group|printer|orientation|preview|pc", pc "@" = this computer),
// then runs on one job, each naming a group ("" none) and the output it must get.
void ReportRunnerTest::settingsCarryOver_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("expected");
    const QString g = activityGroup;
    // A row for another computer is ignored, so both runs preview on the default printer with
    // orientation 0.
    QTest::newRow("no rows for this computer: preview, default printer")
        << QStringList{g + "|Office Laser|orLandscape|No|other-pc"} << QStringList{g, ""}
        << QStringList{"preview||0", "preview||0"};
    // Only a Preview value of exactly "No" prints. Empty, "Yes" and the lower-case "no" all
    // preview.
    QTest::newRow("Preview empty") << QStringList{g + "|P1|orPortrait||@"} << QStringList{g}
                                   << QStringList{"preview|P1|1"};
    QTest::newRow("Preview Yes") << QStringList{g + "|P1|orPortrait|Yes|@"} << QStringList{g}
                                 << QStringList{"preview|P1|1"};
    QTest::newRow("Preview No") << QStringList{g + "|Label Writer|orPortrait|No|@"} << QStringList{g}
                                << QStringList{"printer|Label Writer|1"};
    QTest::newRow("Preview no (lower case) is not No") << QStringList{g + "|P1|orPortrait|no|@"} << QStringList{g}
                                                       << QStringList{"preview|P1|1"};
    QTest::newRow("orLandscape") << QStringList{g + "|P1|orLandscape|Yes|@"} << QStringList{g}
                                 << QStringList{"preview|P1|2"};
    // Any orientation other than exactly "orLandscape", including an empty value or a different
    // case or spelling, gives portrait (1).
    QTest::newRow("Orientation empty") << QStringList{g + "|P1||Yes|@"} << QStringList{g}
                                       << QStringList{"preview|P1|1"};
    QTest::newRow("orlandscape in other case") << QStringList{g + "|P1|orlandscape|Yes|@"} << QStringList{g}
                                               << QStringList{"preview|P1|1"};
    QTest::newRow("Landscape spelled otherwise") << QStringList{g + "|P1|Landscape|Yes|@"} << QStringList{g}
                                                 << QStringList{"preview|P1|1"};
    // A printing setting stays on the job. The later runs without a group keep printing on Office
    // Laser in landscape.
    QTest::newRow("no group after a direct print prints again")
        << QStringList{g + "|Office Laser|orLandscape|No|@"} << QStringList{g, "", ""}
        << QStringList{"printer|Office Laser|2", "printer|Office Laser|2", "printer|Office Laser|2"};
    // "Charts" has no row for this computer, so the job keeps the activity group's printer
    // settings.
    QTest::newRow("a group without a row keeps the last settings")
        << QStringList{g + "|Office Laser|orLandscape|No|@"} << QStringList{g, "Charts"}
        << QStringList{"printer|Office Laser|2", "printer|Office Laser|2"};
    // Traced run by run: "" gives defaults, the activity group switches to printing landscape,
    // Charts switches to previewing on P2 in portrait, and the final "" keeps P2.
    QTest::newRow("a later group with a row changes the job")
        << QStringList{g + "|Office Laser|orLandscape|No|@", "Charts|P2|orPortrait|Yes|@"}
        << QStringList{"", g, "Charts", ""}
        << QStringList{"preview||0", "printer|Office Laser|2", "preview|P2|1", "preview|P2|1"};
    QTest::newRow("group compared exactly") << QStringList{"activity and financial reports|P1|orLandscape|No|@"}
                                            << QStringList{g} << QStringList{"preview||0"};
    QTest::newRow("template rows are not this computer's") << QStringList{} << QStringList{g}
                                                           << QStringList{"preview||0"};
}

void ReportRunnerTest::settingsCarryOver() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, expected);
    test::RunnerFixture f;
    for (const QString& row : rows) {
        const QStringList p = row.split('|');
        // Each row must split into exactly five fields: group, printer, orientation, preview and
        // pc.
        f.addSettings(p[0], p[1], p[2], p[3], p[4]);
    }
    ReportJob& job = f.jobs->general();
    for (int i = 0; i < groups.size(); ++i) {
        const int previews = int(f.outputs.previews.size());
        const int printed = int(f.outputs.printerDouble.jobs.size());
        // The file alternates between b.rpt and a.rpt, so each run loads a different report. What
        // carries over is shown to belong to the job, not to one loaded file.
        QCOMPARE(f.runner->run(request(job, i % 2 ? "a.rpt" : "b.rpt", groups[i])), Outcome::Done);
        QCOMPARE(whereItWent(f, previews, printed), expected[i]);
    }
    // None of the cases may show a message.
    QVERIFY2(f.outputs.scripted().shown().isEmpty(), qPrintable(f.outputs.scripted().shown().join('|')));
}

// The Pc of a row is compared exactly too, and the two settings commands always change the
// general job, whichever job the request is on.
void ReportRunnerTest::settingsCommandsApplyToTheGeneralJob() {
    test::RunnerFixture f;
    // The computer name is taken in upper case if that differs from it, otherwise in lower case.
    // The check below rejects a name with no letters, which has no other case.
    const QString otherCase = f.pc().toUpper() != f.pc() ? f.pc().toUpper() : f.pc().toLower();
    QVERIFY(otherCase != f.pc());
    f.addSettings(activityGroup, "Wrong Case", "orLandscape", "No", otherCase);
    ReportRequest r = request(f.jobs->general(), "a.rpt", activityGroup);
    QCOMPARE(f.runner->run(r), Outcome::Done);
    // The row whose Pc differs only in case is not used, so the output stays at the defaults.
    QCOMPARE(whereItWent(f, 0, 0), QString("preview||0"));

    // Two more rows are added, now for this computer.
    f.addSettings(activityGroup, "Office Laser", "orLandscape", "No");
    f.addSettings("Charts", "Label Writer", "orPortrait", "Yes");
    // This settings command applies the activity group's row.
    r.settings = ReportRequest::Settings::ActRptSettings;
    QCOMPARE(f.runner->run(r), Outcome::Done);
    // The arguments 1, 0 account for the preview the first run already made.
    QCOMPARE(whereItWent(f, 1, 0), QString("printer|Office Laser|2"));
    // This command applies the Charts row even though the request still names the activity group,
    // which gives a preview on Label Writer in portrait.
    r.settings = ReportRequest::Settings::ChartsSettings;
    QCOMPARE(f.runner->run(r), Outcome::Done);
    QCOMPARE(whereItWent(f, 1, 1), QString("preview|Label Writer|1"));

    // Straight from the hidden command: nothing runs, the job changes.
    const int renders = int(f.log->renders.size());
    // The command on its own renders nothing but sets the general job to print on Office Laser.
    // The activity job keeps previewing.
    QVERIFY(f.runner->actRptSettings());
    QCOMPARE(f.log->renders.size(), renders);
    QCOMPARE(f.jobs->general().output(), ReportJob::Output::Printer);
    QCOMPARE(f.jobs->general().printerName(), QString("Office Laser"));
    QCOMPARE(f.jobs->activity().output(), ReportJob::Output::Preview);
}

void ReportRunnerTest::forcedPrinter_data() {
    QTest::addColumn<QString>("preview");
    QTest::addColumn<bool>("rowThere");
    QTest::addColumn<QString>("expected");
    // With forcePrinter set, the run prints even when the row says Yes, and takes the printer and
    // orientation from the row.
    QTest::newRow("row says Yes") << "Yes" << true << "printer|Label Writer|1";
    QTest::newRow("row says No") << "No" << true << "printer|Label Writer|1";
    // With no row for the group, forcePrinter leaves the job as it was: preview, default printer.
    QTest::newRow("no row: as the job was") << "Yes" << false << "preview||0";
}

void ReportRunnerTest::forcedPrinter() {
    QFETCH(QString, preview);
    QFETCH(bool, rowThere);
    QFETCH(QString, expected);
    test::RunnerFixture f;
    if (rowThere)
        f.addSettings("Barcode Labels", "Label Writer", "orPortrait", preview);
    ReportRequest r = request(f.jobs->general(), "a.rpt", "Barcode Labels");
    r.forcePrinter = true;
    QCOMPARE(f.runner->run(r), Outcome::Done);
    QCOMPARE(whereItWent(f, 0, 0), expected);
}

void ReportRunnerTest::selectionAndFormula() {
    test::RunnerFixture f;
    ReportJob& job = f.jobs->maleBreeding();
    // The preloaded report with a selection of the program's.
    ReportRequest keep;
    keep.job = &job;
    keep.keepLoaded = true;
    // The selection becomes a formula in which the quote inside the ID is doubled: Q"1 becomes
    // "Q""1".
    keep.selection = reports::Selection::currentAnimal("Q\"1");
    QCOMPARE(f.runner->run(keep), Outcome::Done);
    QCOMPARE(f.log->renderedPaths.last(), f.reports() + "malebreedingactivity.rpt");
    // The program's formula is used instead of the selection saved in the file.
    QVERIFY(!f.log->renders.last().ownSelection);
    QCOMPARE(f.log->renders.last().formulaLines, QStringList{"{Master.Id} = \"Q\"\"1\""});
    // The engine reads the fixture's database and data folder.
    QCOMPARE(f.log->renders.last().db, &f.db());
    QCOMPARE(f.log->renders.last().dataFolder, f.folders.data());

    // Keeping the report keeps its formula when a run gives none.
    keep.selection.reset();
    QCOMPARE(f.runner->run(keep), Outcome::Done);
    QCOMPARE(f.log->renders.last().formulaLines, QStringList{"{Master.Id} = \"Q\"\"1\""});

    // Another report loaded runs with its own selection, never the last report's.
    QCOMPARE(f.runner->run(request(job, "a.rpt", "")), Outcome::Done);
    QVERIFY(f.log->renders.last().ownSelection);
    QVERIFY(f.log->renders.last().formulaLines.isEmpty());
}

void ReportRunnerTest::sameReportTwiceRendersTwice() {
    test::RunnerFixture f;
    const ReportRequest r = request(f.jobs->activity(), "a.rpt", "");
    QCOMPARE(f.runner->run(r), Outcome::Done);
    QCOMPARE(f.runner->run(r), Outcome::Done);
    QCOMPARE(f.log->renders.size(), 2);
    QCOMPARE(f.outputs.previews.size(), 2);
    // The file is read at each run, not once for the job.
    QCOMPARE(f.log->loads.count(f.reports() + "a.rpt"), 2);
}

void ReportRunnerTest::parameterPrompts() {
    test::RunnerFixture f;
    reports::ParameterDefinition kind{0, "Activity", reports::ParameterDefinition::Kind::Text, "Pick an activity", false,
                                {"Saved in file"}};
    reports::ParameterDefinition range{1, "DateRange", reports::ParameterDefinition::Kind::DateRange, "Dates", false, {}};
    // The engine double reports these two parameters for a.rpt.
    f.log->parameters["a.rpt"] = {kind, range};

    ReportRequest r = request(f.jobs->activity(), "a.rpt", "");
    // The request's values for parameter 0 take the place of the file's saved choices.
    r.prompts[0] = QStringList{"Feed", "Shed"};
    reports::ParameterValue feed{{"Feed"}, {}, {}};
    reports::ParameterValue dates{{}, QDate(2024, 1, 1), QDate(2024, 3, 31)};
    // Answers are keyed by parameter index.
    f.outputs.answer(test::RecordingOutputs::Answers{{0, feed}, {1, dates}});
    QCOMPARE(f.runner->run(r), Outcome::Done);
    // Both parameters are asked for in a single prompt.
    QCOMPARE(f.outputs.asked.size(), 1);
    const auto& prompts = f.outputs.asked.first();
    QCOMPARE(prompts.size(), 2);
    QCOMPARE(prompts[0].choices, QStringList({"Feed", "Shed"})); // the request's values
    QCOMPARE(prompts[1].paramDef.kind, reports::ParameterDefinition::Kind::DateRange);
    QVERIFY(prompts[1].choices.isEmpty());
    // The answers reach the engine under their parameter indexes.
    QCOMPARE(f.log->renders.last().parameters.value(0).values, QStringList{"Feed"});
    QCOMPARE(f.log->renders.last().parameters.value(1).to, QDate(2024, 3, 31));

    // A request that fills no values offers what the file saved.
    f.outputs.answer(test::RecordingOutputs::Answers{{0, feed}, {1, dates}});
    QCOMPARE(f.runner->run(request(f.jobs->activity(), "a.rpt", "")), Outcome::Done);
    QCOMPARE(f.outputs.asked.last()[0].choices, QStringList{"Saved in file"});
}

void ReportRunnerTest::cancelledPromptRunsNothing() {
    test::RunnerFixture f;
    f.log->parameters["a.rpt"] = {{0, "Activity", reports::ParameterDefinition::Kind::Text, "Pick", false, {}}};
    // A nullopt answer stands for a prompt the user cancelled.
    f.outputs.answer(std::nullopt);
    QCOMPARE(f.runner->run(request(f.jobs->general(), "a.rpt", "")), Outcome::Cancelled);
    QVERIFY(f.log->renders.isEmpty());
    QVERIFY(f.outputs.previews.isEmpty());
    QVERIFY(f.outputs.scripted().shown().isEmpty());
    // The busy cursor is off again even though the run stopped at the prompt.
    QCOMPARE(f.outputs.busyLog.last(), false);
}

void ReportRunnerTest::failuresEndTheCommand_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("keep");
    QTest::newRow("missing file") << "missing.rpt" << false;
    // The collection summary job keeps its report loaded, and the file removed below makes that
    // load fail.
    QTest::newRow("preloaded file missing") << "" << true;
    // This case runs the general job with no file and nothing kept.
    QTest::newRow("nothing loaded") << "" << false;
}

void ReportRunnerTest::failuresEndTheCommand() {
    QFETCH(QString, file);
    QFETCH(bool, keep);
    test::RunnerFixture f;
    QVERIFY(QFile::remove(f.reports() + "collectionsummary.rpt"));
    f.addSettings(activityGroup, "Office Laser", "orLandscape", "No");
    ReportJob& job = keep ? f.jobs->collectionSummary() : f.jobs->general();
    ReportRequest r;
    r.job = &job;
    r.keepLoaded = keep;
    if (!file.isEmpty())
        r.reportFile = "Reports/" + file;
    r.setGroup(activityGroup);
    r.exportName = "never";

    QCOMPARE(f.runner->run(r), Outcome::Failed);
    // Each failure shows exactly one warning and ends the run.
    QCOMPARE(f.outputs.scripted().shown().size(), 1);
    QVERIFY2(f.outputs.scripted().shown().first().startsWith("warning: "), qPrintable(f.outputs.scripted().shown().first()));
    if (!file.isEmpty()) // the engine's message names the file
        QVERIFY(f.outputs.scripted().shown().first().contains(file));
    QVERIFY(f.log->renders.isEmpty());
    QVERIFY(f.outputs.previews.isEmpty() && f.outputs.printerDouble.jobs.isEmpty());
    QCOMPARE(f.outputs.busyLog.last(), false);
    // A file that cannot be read leaves the job's output settings alone.
    if (!file.isEmpty())
        QCOMPARE(job.output(), ReportJob::Output::Preview);
}

void ReportRunnerTest::namesAndWindowState() {
    test::RunnerFixture f;
    ReportRequest r = request(f.jobs->activity(), "a.rpt", "");
    r.exportName = "Activity report";
    r.title = "Lifetime";
    QCOMPARE(f.runner->run(r), Outcome::Done);
    QCOMPARE(f.outputs.previews.last().settings.exportName, QString("Activity report"));
    // The job name belongs to the activity job. It comes from neither the title nor the export
    // name of the request.
    QCOMPARE(f.outputs.previews.last().settings.jobName, QString("Crpelifetimeactivityallanimals"));
    QVERIFY(f.outputs.previews.last().settings.maximised);
    QCOMPARE(f.log->renders.last().title, QString("Lifetime"));
    // Names go with the report: the next report loaded on the job has its own (none here).
    QCOMPARE(f.runner->run(request(f.jobs->activity(), "b.rpt", "")), Outcome::Done);
    QCOMPARE(f.outputs.previews.last().settings.exportName, QString());
    QCOMPARE(f.log->renders.last().title, QString());
    // A report the job keeps loaded keeps them.
    r.reportFile.reset();
    r.keepLoaded = true;
    QCOMPARE(f.runner->run(r), Outcome::Done);
    ReportRequest again;
    again.job = &f.jobs->activity();
    again.keepLoaded = true;
    QCOMPARE(f.runner->run(again), Outcome::Done);
    QCOMPARE(f.outputs.previews.last().settings.exportName, QString("Activity report"));
    QCOMPARE(f.log->renders.last().title, QString("Lifetime"));

    // A job made here rather than taken from the fixture previews without being maximised.
    ReportJob own("viewer of a window");
    QCOMPARE(f.runner->run(request(own, "a.rpt", "")), Outcome::Done);
    QVERIFY(!f.outputs.previews.last().settings.maximised);
    // The busy cursor is on while the report is laid out and off at the end.
    QCOMPARE(f.outputs.busyLog.mid(f.outputs.busyLog.size() - 2), QList<bool>({true, false}));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ReportRunnerTest)
#include "ReportRunnerTest.moc"
