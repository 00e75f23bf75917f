// The requests of the main window's report commands, the selection shapes and the prompt lists.
#include "RunnerFixture.h"
#include "activity/ActivityKinds.h"
#include "app/TextFile.h"
#include "reports/run/ReportCatalogue.h"
#include "reports/run/Selection.h"

#include <QTest>

using namespace tovan;
using reports::ReportCatalogue;
using reports::ReportRequest;
using Order = ReportCatalogue::Order;

class ReportCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void literal_data();
    void literal();
    void idList();
    void activityCommands_data();
    void activityCommands();
    void maleCheck_data();
    void maleCheck();
    void labelFormat_data();
    void labelFormat();
    void promptLists();
    void pickActivityEndToEnd();
    void pickListTitles_data();
    void pickListTitles();
};

void ReportCatalogueTest::literal_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "BP-2024-01" << "\"BP-2024-01\"";
    QTest::newRow("quote inside") << "Q\"1" << "\"Q\"\"1\"";
    QTest::newRow("quotes only") << "\"\"" << "\"\"\"\"\"\"";
    QTest::newRow("empty") << "" << "\"\"";
    // Nothing but the quote is special inside a literal.
    QTest::newRow("formula text") << "x\" or {Master.Id} = \"y" << "\"x\"\" or {Master.Id} = \"\"y\"";
    QTest::newRow("single quote and backslash") << "O'Neil\\2" << "\"O'Neil\\2\"";
}

void ReportCatalogueTest::literal() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(reports::Selection::literal(value), expected);
    QCOMPARE(reports::Selection::currentAnimal(value), QStringList{"{Master.Id} = " + expected});
}

void ReportCatalogueTest::idList() {
    using reports::Selection::idList;
    QCOMPARE(idList({"A1", "B\"2", "A1"}),
             QStringList({"{Master.Id} in [\"A1\"", ", \"B\"\"2\"", ", \"A1\"", "]"}));
    QCOMPARE(idList({"A1"}), QStringList({"{Master.Id} in [\"A1\"", "]"}));
    QCOMPARE(reports::Selection::activeAnimals(), QStringList{"{Master.Inactive} = False"});
}

void ReportCatalogueTest::activityCommands_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("kinds");
    QTest::addColumn<QString>("exportName");
    const QString current = "{Master.Id} = \"Q\"\"1\"";
    const QString active = "{Master.Inactive} = False";
    const QString picked = " and {Activity.Activity} = {?Activity}";
    QTest::newRow("Lifetime current ASC") << 0 << "lifetimeactivityallasc.rpt" << current << false << "";
    QTest::newRow("Lifetime current DESC") << 1 << "lifetimeactivityall.rpt" << current << false << "";
    QTest::newRow("Lifetime all ASC") << 2 << "lifetimeactivityallasc.rpt" << active << false << "Activity report";
    QTest::newRow("Lifetime all DESC") << 3 << "lifetimeactivityall.rpt" << active << false << "Activity report";
    QTest::newRow("Pick current ASC") << 4 << "singlelifetimeactivityallasc.rpt" << current + picked << true << "";
    QTest::newRow("Pick current DESC") << 5 << "singlelifetimeactivityalldesc.rpt" << current + picked << true << "";
    QTest::newRow("Pick all ASC") << 6 << "singlelifetimeactivityallasc.rpt" << active + picked << true << "";
    QTest::newRow("Pick all DESC") << 7 << "singlelifetimeactivityalldesc.rpt" << active + picked << true << "";
}

void ReportCatalogueTest::activityCommands() {
    QFETCH(int, command);
    QFETCH(QString, file);
    QFETCH(QString, formula);
    QFETCH(bool, kinds);
    QFETCH(QString, exportName);
    test::RunnerFixture f;
    ReportCatalogue c(*f.jobs, f.session->files());
    const QString id = "Q\"1";
    const ReportRequest requests[] = {c.lifetimeActivity(Order::Ascending, id), c.lifetimeActivity(Order::Descending, id),
                                      c.lifetimeActivityAll(Order::Ascending), c.lifetimeActivityAll(Order::Descending),
                                      c.pickActivity(Order::Ascending, id),     c.pickActivity(Order::Descending, id),
                                      c.pickActivityAll(Order::Ascending),      c.pickActivityAll(Order::Descending)};
    const ReportRequest& r = requests[command];
    QCOMPARE(r.job, &f.jobs->activity());
    QVERIFY(!r.keepLoaded);
    QCOMPARE(r.reportFile.value_or(""), "Reports/" + file);
    QCOMPARE(r.selection.value_or(QStringList{}), QStringList{formula});
    QCOMPARE(r.settings, ReportRequest::Settings::Group);
    QCOMPARE(r.group, QString("Activity and Financial Reports"));
    QCOMPARE(r.exportName.value_or(""), exportName);
    QCOMPARE(r.prompts.keys(), kinds ? QList<int>{0} : QList<int>{});
    if (kinds)
        QCOMPARE(r.prompts.value(0), activity::ActivityKinds::present());

    // And the run gives the engine exactly that.
    if (kinds)
        f.outputs.answer(test::RecordingOutputs::Answers{});
    f.log->parameters[file] = kinds ? QList<reports::ParameterDefinition>{{0, "Activity", {}, "Activity", false, {}}}
                                    : QList<reports::ParameterDefinition>{};
    QCOMPARE(f.runner->run(r), reports::ReportRunner::Outcome::Done);
    QCOMPARE(f.log->renderedPaths.last(), f.reports() + file);
    QCOMPARE(f.log->renders.last().formulaLines, QStringList{formula});
}

void ReportCatalogueTest::maleCheck_data() {
    QTest::addColumn<QString>("sex");
    QTest::addColumn<bool>("runs");
    QTest::newRow("male") << "M" << true;
    QTest::newRow("female") << "F" << false;
    QTest::newRow("unsexed") << "U" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("lower case m") << "m" << false;
}

void ReportCatalogueTest::maleCheck() {
    QFETCH(QString, sex);
    QFETCH(bool, runs);
    test::RunnerFixture f;
    ReportCatalogue c(*f.jobs, f.session->files());
    test::ScriptedPrompter p;
    const auto r = c.maleBreeding("M\"7", sex, p);
    QCOMPARE(r.has_value(), runs);
    QCOMPARE(p.shown(), runs ? QStringList{} : QStringList{"message: Please select a Male to report on."});
    if (!runs)
        return;
    QCOMPARE(r->job, &f.jobs->maleBreeding());
    QVERIFY(r->keepLoaded);
    QVERIFY(!r->reportFile);
    QCOMPARE(r->selection.value_or(QStringList{}),
             QStringList{"{Activity.PairedWith} = \"M\"\"7\" and {Activity.Date} = {?DateRange}"});
    QCOMPARE(r->group, QString("Activity and Financial Reports"));
    // The job's preloaded report is what runs.
    QCOMPARE(f.runner->run(*r), reports::ReportRunner::Outcome::Done);
    QCOMPARE(f.log->renderedPaths.last(), f.reports() + "malebreedingactivity.rpt");
}

void ReportCatalogueTest::labelFormat_data() {
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QString>("file");
    QTest::newRow("no choice") << QStringList{} << "barcodelabelsingleroll.rpt";
    QTest::newRow("standard") << QStringList{"labelstandard.ini"} << "barcodelabelsingleroll.rpt";
    QTest::newRow("rack style") << QStringList{"labelfreedom.ini"} << "barcodelabelsinglerollfreedom.rpt";
}

void ReportCatalogueTest::labelFormat() {
    QFETCH(QStringList, flags);
    QFETCH(QString, file);
    test::RunnerFixture f;
    for (const QString& flag : flags)
        f.session->files().setFlag(app::SettingsFiles::Where::Program, flag, true);
    const ReportRequest r = ReportCatalogue(*f.jobs, f.session->files()).barcodeLabel("A1");
    QCOMPARE(r.job, &f.jobs->general());
    QCOMPARE(r.reportFile.value_or(""), "Reports/" + file);
    QCOMPARE(r.selection.value_or(QStringList{}), QStringList{"{Master.Id} = \"A1\""});
    QCOMPARE(r.group, QString("Main Screen Barcode Label"));
}

void ReportCatalogueTest::promptLists() {
    test::RunnerFixture f;
    const QString kindsFile = f.folders.data() + "activityitems.ini";
    app::TextFile::writeLines(kindsFile, {"Soak", "Feed", "", "Shed"});
    QCOMPARE(reports::Selection::activityKinds(f.session->files()), QStringList({"Soak", "Feed", "Shed"}));
    QVERIFY(QFile::remove(kindsFile));
    QCOMPARE(reports::Selection::activityKinds(f.session->files()), activity::ActivityKinds::builtIn());
    QVERIFY(!QFile::exists(kindsFile)); // reading the list writes nothing

    for (const auto& [id, inactive] : {std::pair{"C3", QVariant(false)}, std::pair{"A1", QVariant(true)},
                                       std::pair{"B2", QVariant()}, std::pair{"A0", QVariant(false)}})
        f.db().exec("INSERT INTO master (Id, Inactive) VALUES (?, ?)", {QString(id), inactive});
    QCOMPARE(reports::Selection::activeAnimalIds(f.db()), QStringList({"A0", "B2", "C3"}));
}

// The keeper's pick arrives at the engine with the kinds offered in list order.
void ReportCatalogueTest::pickActivityEndToEnd() {
    test::RunnerFixture f;
    app::TextFile::writeLines(f.folders.data() + "activityitems.ini", {"Shed", "Feed", "Soak"});
    f.log->parameters["singlelifetimeactivityalldesc.rpt"] = {
        {0, "Activity", reports::ParameterDefinition::Kind::Text, "Which activity?", false, {"Feed"}}};
    f.outputs.answer(test::RecordingOutputs::Answers{{0, reports::ParameterValue{{"Soak"}, {}, {}}}});
    const ReportRequest r = ReportCatalogue(*f.jobs, f.session->files()).pickActivity(Order::Descending, "A1");
    QCOMPARE(f.runner->run(r), reports::ReportRunner::Outcome::Done);
    QCOMPARE(f.outputs.asked.last().first().choices, QStringList({"Shed", "Feed", "Soak"}));
    QCOMPARE(f.log->renders.last().parameters.value(0).values, QStringList{"Soak"});
}


void ReportCatalogueTest::pickListTitles_data() {
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("title");
    const QDateTime evening(QDate(2024, 1, 30), QTime(20, 5, 9));
    QTest::newRow("US date, evening") << "MM/dd/yyyy" << evening << "Pick List Date is: 01/30/2024 8:05:09 PM";
    QTest::newRow("day first") << "dd/MM/yyyy" << evening << "Pick List Date is: 30/01/2024 8:05:09 PM";
    QTest::newRow("just after midnight") << "MM/dd/yyyy" << QDateTime(QDate(2024, 7, 4), QTime(0, 0, 1))
                                         << "Pick List Date is: 07/04/2024 12:00:01 AM";
}

// The pick-list date in the title as the program's date and time text: the keeper's date style,
// then the time with seconds and AM/PM.
void ReportCatalogueTest::pickListTitles() {
    QFETCH(QString, dateFormat);
    QFETCH(QDateTime, at);
    QFETCH(QString, title);
    test::RunnerFixture f;
    const ReportCatalogue catalogue(*f.jobs, f.session->files());
    QCOMPARE(catalogue.pickListToday(at, dateFormat).title.value_or(""), title);
    QCOMPARE(catalogue.pickListFuture(at, dateFormat).title.value_or(""), title);
    // The problem list has no title of its own: its file carries its heading.
    QVERIFY(!catalogue.pickListProblem().title);
}

QTEST_GUILESS_MAIN(ReportCatalogueTest)
#include "ReportCatalogueTest.moc"
