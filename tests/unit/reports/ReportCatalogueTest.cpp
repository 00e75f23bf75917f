// The requests of the main window's report commands, the selection shapes and the prompt lists.
#include "RunnerFixture.h"
#include "activity/ActivityKinds.h"
#include "app/TextFile.h"
#include "reports/run/ReportCatalogue.h"
#include "reports/run/ReportCatalogueMenus.h"
#include "reports/run/ReportJob.h"
#include "reports/run/Selection.h"

#include <QTest>

using namespace tovan;
using reports::ReportCatalogue;
using reports::ReportRequest;
using Order = ReportCatalogue::Order;

// Most tests build a RunnerFixture, ask a ReportCatalogue built on its jobs and settings files for
// a ReportRequest, and check its fields; some also run it and inspect what the fake engine logged.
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
    void catalogueCommands_data();
    void catalogueCommands();
    void commandsNeedAnAnimal();
    void cageCardButton_data();
    void cageCardButton();
    void priceLabelFormat_data();
    void priceLabelFormat();
    void barcodeCommands();
    void pickListTitles_data();
    void pickListTitles();
};

// A literal is the value wrapped in double quotes, with each inner double quote doubled.
void ReportCatalogueTest::literal_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "BP-2024-01" << "\"BP-2024-01\"";
    QTest::newRow("quote inside") << "Q\"1" << "\"Q\"\"1\"";
    // Two quotes become four, plus the outer pair, which gives six.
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
    // The current-animal selection is one line: the ID field compared with the literal.
    QCOMPARE(reports::Selection::currentAnimal(value), QStringList{"{Master.Id} = " + expected});
}

void ReportCatalogueTest::idList() {
    using reports::Selection::idList;
    // The first line opens the list with the first literal, each later ID follows on its own line
    // after ", ", and a last line closes it. Order and duplicates are kept.
    QCOMPARE(idList({"A1", "B\"2", "A1"}),
             QStringList({"{Master.Id} in [\"A1\"", ", \"B\"\"2\"", ", \"A1\"", "]"}));
    QCOMPARE(idList({"A1"}), QStringList({"{Master.Id} in [\"A1\"", "]"}));
    QCOMPARE(reports::Selection::activeAnimals(), QStringList{"{Master.Inactive} = False"});
}

// command indexes the requests array in activityCommands. kinds marks the pick variants, whose
// prompt 0 lists the activity kinds.
void ReportCatalogueTest::activityCommands_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("kinds");
    QTest::addColumn<QString>("exportName");
    // The ID Q"1 has its quote doubled.
    const QString current = "{Master.Id} = \"Q\"\"1\"";
    const QString active = "{Master.Inactive} = False";
    const QString picked = " and {Activity.Activity} = {?Activity}";
    // Only the lifetime reports of all animals carry an export name.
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
    // This order matches the command numbers 0 to 7 in the data rows, so both must be changed
    // together.
    const ReportRequest requests[] = {c.lifetimeActivity(Order::Ascending, id), c.lifetimeActivity(Order::Descending, id),
                                      c.lifetimeActivityAll(Order::Ascending), c.lifetimeActivityAll(Order::Descending),
                                      c.pickActivity(Order::Ascending, id),     c.pickActivity(Order::Descending, id),
                                      c.pickActivityAll(Order::Ascending),      c.pickActivityAll(Order::Descending)};
    const ReportRequest& r = requests[command];
    // The job is compared by address, so it must be the very object the fixture's jobs hold.
    QCOMPARE(r.job, &f.jobs->activity());
    // The request names its file, so the job's preloaded report is not kept.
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
    // The fake engine is told which parameters each file declares: one named Activity for the pick
    // reports and none for the others.
    f.log->parameters[file] = kinds ? QList<reports::ParameterDefinition>{{0, "Activity", {}, "Activity", false, {}}}
                                    : QList<reports::ParameterDefinition>{};
    QCOMPARE(f.runner->run(r), reports::ReportRunner::Outcome::Done);
    QCOMPARE(f.log->renderedPaths.last(), f.reports() + file);
    // The selection reaches the engine unchanged as the report's formula lines.
    QCOMPARE(f.log->renders.last().formulaLines, QStringList{formula});
}

void ReportCatalogueTest::maleCheck_data() {
    QTest::addColumn<QString>("sex");
    QTest::addColumn<bool>("runs");
    QTest::newRow("male") << "M" << true;
    QTest::newRow("female") << "F" << false;
    QTest::newRow("unsexed") << "U" << false;
    QTest::newRow("empty") << "" << false;
    // Only an exact upper-case "M" counts as male.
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
    // A refusal shows one message through the prompter and returns no request; a male shows
    // nothing.
    QCOMPARE(p.shown(), runs ? QStringList{} : QStringList{"message: Please select a Male to report on."});
    if (!runs)
        return;
    QCOMPARE(r->job, &f.jobs->maleBreeding());
    QVERIFY(r->keepLoaded);
    // With no file named and keepLoaded set, the job's own preloaded report,
    // malebreedingactivity.rpt, is the one rendered.
    QVERIFY(!r->reportFile);
    QCOMPARE(r->selection.value_or(QStringList{}),
             QStringList{"{Activity.PairedWith} = \"M\"\"7\" and {Activity.Date} = {?DateRange}"});
    QCOMPARE(r->group, QString("Activity and Financial Reports"));
    // The job's preloaded report is what runs.
    QCOMPARE(f.runner->run(*r), reports::ReportRunner::Outcome::Done);
    QCOMPARE(f.log->renderedPaths.last(), f.reports() + "malebreedingactivity.rpt");
}

// These are flags in the Program settings: labelfreedom.ini selects the 3 x 1 file, and either
// labelstandard.ini or no flag keeps the 2.25 x 1.25 file.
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

// Empty lines in activityitems.ini are skipped and file order is kept. Without the file, the
// built-in kinds are used.
void ReportCatalogueTest::promptLists() {
    test::RunnerFixture f;
    const QString kindsFile = f.folders.data() + "activityitems.ini";
    app::TextFile::writeLines(kindsFile, {"Soak", "Feed", "", "Shed"});
    QCOMPARE(reports::Selection::activityKinds(f.session->files()), QStringList({"Soak", "Feed", "Shed"}));
    QVERIFY(QFile::remove(kindsFile));
    QCOMPARE(reports::Selection::activityKinds(f.session->files()), activity::ActivityKinds::builtIn());
    QVERIFY(!QFile::exists(kindsFile)); // reading the list writes nothing

    // Inactive is false, true, null and false. The expected list leaves out only A1, so a null
    // counts as active, and it comes back sorted by ID.
    for (const auto& [id, inactive] : {std::pair{"C3", QVariant(false)}, std::pair{"A1", QVariant(true)},
                                       std::pair{"B2", QVariant()}, std::pair{"A0", QVariant(false)}})
        f.db().exec("INSERT INTO master (Id, Inactive) VALUES (?, ?)", {QString(id), inactive});
    QCOMPARE(reports::Selection::activeAnimalIds(f.db()), QStringList({"A0", "B2", "C3"}));
}

// The keeper's pick arrives at the engine with the kinds offered in list order.
void ReportCatalogueTest::pickActivityEndToEnd() {
    // The kinds file is deliberately out of alphabetical order, so an offer in file order can be
    // told apart from a sorted one.
    test::RunnerFixture f;
    app::TextFile::writeLines(f.folders.data() + "activityitems.ini", {"Shed", "Feed", "Soak"});
    // The report declares parameter 0 with "Feed" as its default, while the scripted answer picks
    // "Soak". The assertions then show the answer, not the default, reaching the engine.
    f.log->parameters["singlelifetimeactivityalldesc.rpt"] = {
        {0, "Activity", reports::ParameterDefinition::Kind::Text, "Which activity?", false, {"Feed"}}};
    f.outputs.answer(test::RecordingOutputs::Answers{{0, reports::ParameterValue{{"Soak"}, {}, {}}}});
    const ReportRequest r = ReportCatalogue(*f.jobs, f.session->files()).pickActivity(Order::Descending, "A1");
    QCOMPARE(f.runner->run(r), reports::ReportRunner::Outcome::Done);
    QCOMPARE(f.outputs.asked.last().first().choices, QStringList({"Shed", "Feed", "Soak"}));
    QCOMPARE(f.log->renders.last().parameters.value(0).values, QStringList{"Soak"});
}


namespace {

// Menu entries are found by their text. qFatal stops the whole test program, so a misspelt row
// name cannot pass quietly.
const reports::ReportCatalogueEntry& command(const QString& text) {
    const reports::ReportCatalogueEntry* e = reports::ReportCatalogueMenus::find(text);
    if (!e)
        qFatal("no command %s", qPrintable(text));
    return *e;
}

// An animal whose ID and species need escaping in a formula.
const reports::AnimalShown shown{"Q\"1", "F", "Python \"regius\""};

} // namespace

void ReportCatalogueTest::catalogueCommands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("job");
    // The empty string also means that keepLoaded is expected to be true.
    QTest::addColumn<QString>("file");       // "" : the job's preloaded report, kept
    QTest::addColumn<QString>("formula");    // "-" : none (the report's own)
    QTest::addColumn<QString>("settings");   // a group, "act rpt settings", "charts settings" or ""
    QTest::addColumn<QString>("exportName"); // "-" : none
    const QString current = "{Master.Id} = \"Q\"\"1\"";
    const QString measured = " and {Activity.Activity} = \"Measurements\" and {Activity.Date} = {?DateRange}";
    const QString feeds = "{Activity.Activity} = \"Feed\" and {Activity.Date} in {?StartDate} to {?EndDate}";
    const QString actGroup = "Activity and Financial Reports";
    // The lambda turns each C string into a QString so that the row names and columns are built
    // the same way.
    const auto row = [](const char* text, const char* job, const char* file, const QString& formula,
                        const QString& settings, const QString& exportName) {
        QTest::newRow(text) << QString(text) << QString(job) << QString(file) << formula << settings << exportName;
    };
    row("4x6 Index for Current Animal", "Crpe1", "cagecards4x6.rpt", current, "Cage Card 4x6", "CageCard for Q\"1");
    // No file and no formula: the job's own preloaded report runs with its own selection.
    row("4x6 Index Cards (all animals)", "CrpeCageCards", "", "-", "Cage Card 4x6 All", "-");
    row("5x7 for Current Animal", "Crpesinglecard", "cagecards5x7.rpt", current, "Cage Card 5x7", "CageCard for Q\"1");
    row("5x7 (all animals)", "crpecagecards5x7", "cagecards5x7.rpt", "-", "Cage Card 5x7 All", "CageCard for Q\"1");
    row("Cage Labels (5164)", "Crpe1", "cagecards_avery 5164.rpt", "-", "Cage Label 5164", "-");
    row("Cage Labels (5164 with barcodes)", "Crpe1", "barcodecagecards_avery 5164.rpt", "-", "Cage Label 5164", "-");
    row("Cage Type Population", "Crpe1", "cagetype_report.rpt", "-", actGroup, "-");
    row("Growth Chart (current animal)", "Crpe1", "growthchartsingle.rpt", "{Activity.Id} = \"Q\"\"1\"" + measured,
        "charts settings", "-");
    // The species literal doubles both inner quotes: Python "regius" becomes "Python ""regius"""
    // inside the outer quotes.
    row("Growth Chart (species)", "Crpe1", "growthchartspecies.rpt",
        "{Master.species} = \"Python \"\"regius\"\"\"" + measured, "charts settings", "-");
    row("Growth Chart Pick Animals", "Crpe1", "growthchartpick.rpt",
        "{Activity.Date} = {?DateRange} and {Activity.Activity} = \"Measurements\" and {Master.Id} = {?Animal}",
        "charts settings", "-");
    row("Feeder Inventory On Hand", "Crpe1", "invonhand.rpt", "-", "", "-");
    row("Food Cost for Date Range (current record)", "Crpe1", "foodcostdaterange.rpt",
        feeds + " and {Activity.Id} = \"Q\"\"1\"", "", "-");
    row("Food Cost for Date Range (all animals including inactives)", "Crpe1", "foodcostdaterange.rpt", feeds, "", "-");
    row("Super Model Report (30+ days no food)", "Crpe1", "supermodel.rpt", "-", "", "-");
    row("Price List", "Crpe1", "pricelist.rpt", "-", "act rpt settings", "-");
    row("P/L on Sold Animals", "Crpe1", "plreport.rpt", "-", "act rpt settings", "-");
    row("P/L Including Associated Cost", "Crpe1", "plreport2.rpt", "-", "act rpt settings", "-");
    row("Barcode Price Labels", "Crpe1", "barcode_pricelabel.rpt", current, "Main Screen Barcode Label", "-");
    row("Collection Summary", "Crpecollectionsummary", "", "-", "", "-");
    row("Extended Collection Summary", "Crpe1", "extendedcollectionsummary.rpt", "-", "", "-");
    row("Certificate of Origin (full)", "Crpe1", "cofo.rpt", current + " and {Photos.cofo} = True", "", "-");
    row("Certificate of Origin (condensed)", "Crpe1", "cofosingle.rpt", current, "", "-");
    row("Photo ID", "Crpe1", "cofophoto.rpt", current, "", "-");
    row("Family Tree", "Crpe1", "familytree.rpt", current, "Cage Card 4x6 All", "-");
    row("Specimen Report Short", "Crpe1", "Specimen Data Report.rpt", current, actGroup, "-");
    row("Specimen Report Lifetime by Activity", "Crpe1", "Specimen Lifetime Data Report.rpt", current, actGroup, "-");
    row("Specimen Report Lifetime by Date", "Crpe1", "Specimen Lifetime Data Report by Date.rpt", current, actGroup,
        "-");
    row("Production by Clutch", "Crpe1", "productionbyclutch.rpt", "-", actGroup, "-");
    row("Production Detail by Morph", "Crpe1", "productiondetail.rpt", "-", actGroup, "-");
}

void ReportCatalogueTest::catalogueCommands() {
    QFETCH(QString, text);
    QFETCH(QString, job);
    QFETCH(QString, file);
    QFETCH(QString, formula);
    QFETCH(QString, settings);
    QFETCH(QString, exportName);
    test::RunnerFixture f;
    ReportCatalogue c(*f.jobs, f.session->files());
    test::ScriptedPrompter p;
    const auto r = c.request(command(text), shown, f.db(), p);
    QVERIFY(r);
    QCOMPARE(r->job, f.jobs->find(job));
    // keepLoaded is true exactly when no file is expected.
    QCOMPARE(r->keepLoaded, file.isEmpty());
    QCOMPARE(r->reportFile.value_or(""), file.isEmpty() ? QString() : "Reports/" + file);
    if (!file.isEmpty())
        QCOMPARE(c.fileNow(command(text)), "Reports/" + file);
    QCOMPARE(r->selection.has_value(), formula != "-");
    if (formula != "-")
        QCOMPARE(*r->selection, QStringList{formula});
    using S = ReportRequest::Settings;
    // Two fixed strings select their own settings kinds, an empty string means none, and any other
    // text is a group name compared separately.
    const S kind = settings.isEmpty() ? S::None
                   : settings == "act rpt settings" ? S::ActRptSettings
                   : settings == "charts settings"  ? S::ChartsSettings
                                                    : S::Group;
    QCOMPARE(r->settings, kind);
    if (kind == S::Group)
        QCOMPARE(r->group, settings);
    QCOMPARE(r->exportName.value_or("-"), exportName);
    // Every command is expected to succeed silently for an animal that is shown.
    QCOMPARE(p.shown(), QStringList{});
}

// Commands on the animal shown do nothing without one; "Growth Chart Pick Animals" offers the
// active animals as its choices, and "Male Breeding Report" refuses any but a male.
void ReportCatalogueTest::commandsNeedAnAnimal() {
    test::RunnerFixture f;
    ReportCatalogue c(*f.jobs, f.session->files());
    test::ScriptedPrompter p;
    // Every report entry except the pick lists is asked with no animal shown. A request comes back
    // only for entries that do not need an animal, and none of them shows a message.
    for (const reports::ReportCatalogueEntry& e : reports::ReportCatalogueMenus::reports()) {
        if (e.name.contains("PickList"))
            continue;
        QCOMPARE(c.request(e, {}, f.db(), p).has_value(), !e.needsAnimal);
    }
    QCOMPARE(p.shown(), QStringList{});

    f.db().exec("INSERT INTO master (Id, Inactive) VALUES ('B2', 0), ('A1', 1), ('C3', 0)");
    const auto pick = c.request(command("Growth Chart Pick Animals"), {}, f.db(), p);
    // Prompt 1 offers only the active IDs, sorted: A1 is inactive, so B2 and C3 remain.
    QCOMPARE(pick->prompts.keys(), QList<int>{1});
    QCOMPARE(pick->prompts.value(1), QStringList({"B2", "C3"}));

    QVERIFY(!c.request(command("Male Breeding Report"), shown, f.db(), p));
    QCOMPARE(p.shown(), QStringList{"message: Please select a Male to report on."});
    // A male is enough; an empty species does not stop the request.
    QVERIFY(c.request(command("Male Breeding Report"), {"M1", "M", ""}, f.db(), p));
}

void ReportCatalogueTest::cageCardButton_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("group");
    // The 4x6.ini and 5x7.ini flags choose the card file and its settings group; when neither is
    // set, 4x6 is used.
    QTest::newRow("4x6 Card") << "4x6.ini" << "cagecards4x6.rpt" << "Cage Card 4x6";
    QTest::newRow("5x7 Card") << "5x7.ini" << "cagecards5x7.rpt" << "Cage Card 5x7";
    // The setup window shows 4x6 chosen while neither file is there.
    QTest::newRow("neither") << "" << "cagecards4x6.rpt" << "Cage Card 4x6";
}

void ReportCatalogueTest::cageCardButton() {
    QFETCH(QString, flag);
    QFETCH(QString, file);
    QFETCH(QString, group);
    test::RunnerFixture f;
    for (const char* name : {"4x6.ini", "5x7.ini"})
        f.session->files().setFlag(app::SettingsFiles::Where::Program, name, flag == name);
    ReportCatalogue c(*f.jobs, f.session->files());
    const auto r = c.cageCardButton("A1");
    QVERIFY(r);
    QCOMPARE(r->reportFile.value_or(""), "Reports/" + file);
    QCOMPARE(r->group, group);
    // The 5x7 card runs on the singleCard job, and the 4x6 card on the general job.
    QCOMPARE(r->job, file.contains("5x7") ? &f.jobs->singleCard() : &f.jobs->general());
    QCOMPARE(r->selection.value_or(QStringList{}), QStringList{"{Master.Id} = \"A1\""});
    // An empty ID gives no request at all.
    QVERIFY(!c.cageCardButton(""));
}

void ReportCatalogueTest::priceLabelFormat_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("file");
    QTest::newRow("no choice") << "" << "barcode_pricelabel.rpt";
    QTest::newRow("standard") << "labelstandard.ini" << "barcode_pricelabel.rpt";
    QTest::newRow("rack style") << "labelfreedom.ini" << "barcode_pricelabelfreedom.rpt";
}

// The price label follows the same flags as the barcode label: labelfreedom.ini picks the 3 x 1
// file.
void ReportCatalogueTest::priceLabelFormat() {
    QFETCH(QString, flag);
    QFETCH(QString, file);
    test::RunnerFixture f;
    if (!flag.isEmpty())
        f.session->files().setFlag(app::SettingsFiles::Where::Program, flag, true);
    ReportCatalogue c(*f.jobs, f.session->files());
    test::ScriptedPrompter p;
    const auto r = c.request(command("Barcode Price Labels"), shown, f.db(), p);
    QCOMPARE(r->reportFile.value_or(""), "Reports/" + file);
    QCOMPARE(c.fileNow(command("Barcode Price Labels")), "Reports/" + file);
}

// Each BarCodes command runs its file on the job it is given, with its own selection, under the
// letter group for sheets and the label group for rolls.
void ReportCatalogueTest::barcodeCommands() {
    // The job is created here rather than taken from a fixture, which shows that barcodeRequest
    // uses the job passed to it.
    reports::ReportJob job("Crpescan");
    const QStringList sheets{"barcodelable8160.rpt", "scansheet.rpt", "scansheet2.rpt", "scansheetbreeding.rpt",
                             "rackbarcodelabel8160.rpt", "scansheetmaint.rpt"};
    const auto& all = reports::ReportCatalogueMenus::barcodes();
    // The number of barcode commands is pinned, so adding or removing one requires changing this
    // count.
    QCOMPARE(all.size(), 29);
    for (const reports::ReportCatalogueEntry& e : all) {
        const ReportRequest r = ReportCatalogue::barcodeRequest(e, job);
        QCOMPARE(r.job, &job);
        QVERIFY(!r.keepLoaded);
        QVERIFY(!r.selection);
        QVERIFY(r.prompts.isEmpty());
        // The "Reports/" prefix is removed so the file can be compared with the plain names of the
        // letter sheets.
        const QString name = r.reportFile->mid(QString("Reports/").size());
        QCOMPARE(r.group, sheets.contains(name) ? "Activity and Financial Reports" : "Barcode Labels");
    }
    // Barcode commands are found by their full menu path, because several share a leaf name.
    QCOMPARE(command("Roll Label Feeder Codes/3 x 1 Inch/Food States").files,
             QStringList{"Reports/scansheetstaterollfreedom.rpt"});
    // find returns nullptr for a name that more than one entry shares.
    QCOMPARE(reports::ReportCatalogueMenus::find("3 x 1 Inch"), nullptr); // ambiguous: named by its path
}

// The date part follows the given format, and the time is 12-hour with seconds: 20:05:09 becomes
// 8:05:09 PM and 00:00:01 becomes 12:00:01 AM.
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
    // Today's and the future pick list give the same title for the same moment.
    QCOMPARE(catalogue.pickListFuture(at, dateFormat).title.value_or(""), title);
    // The problem list has no title of its own: its file carries its heading.
    QVERIFY(!catalogue.pickListProblem().title);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ReportCatalogueTest)
#include "ReportCatalogueTest.moc"
