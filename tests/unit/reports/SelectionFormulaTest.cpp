/*
 * Checks how a run's selection formula picks the rows of a report and how bad formulas are
 * refused. A single Collection, built once in initTestCase, holds four animals and their
 * activities and writes listing.rpt. Each detail row of that report renders as "Id|Activity". Each
 * data-driven case passes its formula lines to selecting(), fills the parameters through params(),
 * renders the report and compares the rendered texts in order, or compares the ReportError
 * message. Two further cases check that quoted text cannot change the master table, and that a
 * selection saved in the report file gives way to the run's own.
 */
#include "ReportFixture.h"
#include "reports/engine/ReportError.h"

using namespace tovan;
using reports::ParameterValue;
using test::ReportFixture;

namespace {

// Parameter indexes 0 to 4 are the keys that params() fills. The outer join keeps an animal with
// no activity as one row with an empty activity, such as "C3|". Rows come sorted by Id and then by
// date, so "C3|" comes before "Q\"1|Feed".
const char* listing = R"(title "Listing"
parameter 0 Activity text multiple prompt="Activity kinds"
parameter 1 DateRange daterange prompt="Dates"
parameter 2 Animal text multiple
parameter 3 StartDate date
parameter 4 EndDate date
table Master.db
table Activity.db outer on Master.Id = Activity.Id
sort Master.Id
sort Activity.Date
band detail height=12pt
  text at=0,0 size=3,12pt "{Master.Id}|{Activity.Activity}"
end
)";

// Animals A1 (female), B2 (male, pairs with A1), Q"1 (an ID with a quote), C3 (inactive, no activity).
struct Collection : ReportFixture {
    // Full path of listing.rpt. refused() cuts the file name off it to get the folder prefix of
    // each error message.
    QString path;
    Collection() {
        addAnimal("A1", "Ann");
        addAnimal("B2", "Bob", "M");
        addAnimal("Q\"1", "Quote");
        // C3 is inactive (the fifth argument) and gets no activity, so it only appears where a
        // formula lets through an empty outer-joined activity.
        addAnimal("C3", "Cid", "F", "Morelia spilota", true);
        addActivity("A1", "2024-01-05", "Feed", {{"FoodQty", 2}, {"TotalAssociatedCost", 3.5}});
        addActivity("A1", "2024-02-01", "Shed");
        addActivity("B2", "2024-03-10", "Paired", {{"PairedWith", "A1"}});
        // Only this activity has FoodRefused set, so the yes/no field used alone as a condition
        // picks just this row.
        addActivity("Q\"1", "2024-02-20", "Feed", {{"FoodRefused", 1}});
        path = writeReport("listing.rpt", QString::fromUtf8(listing));
    }
};

// "0=Feed,Shed;1=2024-01-01..2024-02-28" -> parameter values by index.
QMap<int, ParameterValue> params(const QString& paramDef) {
    // Parses "index=value" entries separated by ';', with empty entries skipped, so "" gives an
    // empty map. For example, "0=Feed,Paired" gives index 0 the values {"Feed","Paired"}. A ';'
    // always ends an entry, so a value cannot hold one, and a piece without '=' parses to index 0.
    QMap<int, ParameterValue> out;
    for (const QString& one : paramDef.split(';', Qt::SkipEmptyParts)) {
        const int index = one.section('=', 0, 0).toInt();
        // section('=', 1) keeps everything after the first '=', so a value such as `x" or 1=1`
        // stays whole.
        const QString value = one.section('=', 1);
        ParameterValue v;
        // "a..b" sets both ends of the range. A string that fails to parse as an ISO date leaves
        // that end as an invalid QDate.
        if (value.contains("..")) {
            v.from = QDate::fromString(value.section("..", 0, 0), Qt::ISODate);
            v.to = QDate::fromString(value.section("..", 1), Qt::ISODate);
        } else if (QDate::fromString(value, Qt::ISODate).isValid()) {
            v.from = QDate::fromString(value, Qt::ISODate);
        } else {
            // Anything else is a comma-separated list of texts. One text gives a list of one.
            v.values = value.split(',');
        }
        // insert replaces any earlier entry with the same index, so the last one given wins.
        out.insert(index, v);
    }
    return out;
}

} // namespace

class SelectionFormulaTest : public QObject {
    Q_OBJECT

private slots:
    // Rendering reads and never writes, so one collection serves every case.
    void initTestCase() { m_c = std::make_unique<Collection>(); }
    void cleanupTestCase() { m_c.reset(); }
    void selects_data();
    void selects();
    void refused_data();
    void refused();
    void hostileTextChangesNothing();
    void savedSelectionAppliesWithoutTheRunsOwn();

private:
    // Shared by every case. Rendering only reads, and no case changes the collection.
    std::unique_ptr<Collection> m_c;
};

void SelectionFormulaTest::selects_data() {
    // Each list element is one line of the formula. Error positions count lines from 1 in this
    // list.
    QTest::addColumn<QStringList>("formula");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("current animal") << QStringList{R"({Master.Id} = "A1")"} << ""
                                    << QStringList{"A1|Feed", "A1|Shed"};
    // A doubled quote inside a literal stands for one quote, so "Q""1" matches the ID Q"1.
    QTest::newRow("an ID with a quote, escaped")
        << QStringList{R"({Master.Id} = "Q""1")"} << "" << QStringList{"Q\"1|Feed"};
    // The lines start with commas, the shape of an ID list. B2 is listed twice but yields its row
    // only once.
    QTest::newRow("ID list shape, a line per ID, one twice")
        << QStringList{R"({Master.Id} in [ "B2")", R"(, "Q""1")", R"(, "B2")", "]"} << ""
        << QStringList{"B2|Paired", "Q\"1|Feed"};
    QTest::newRow("active animals") << QStringList{"{Master.Inactive} = False"} << ""
                                    << QStringList{"A1|Feed", "A1|Shed", "B2|Paired", "Q\"1|Feed"};
    // Lower-case true is accepted like True. C3's row shows an empty activity.
    QTest::newRow("inactive, True in any case") << QStringList{"{Master.Inactive} = true"} << ""
                                                << QStringList{"C3|"};
    QTest::newRow("a yes/no field alone") << QStringList{"{Activity.FoodRefused}"} << ""
                                          << QStringList{"Q\"1|Feed"};
    QTest::newRow("pick activity: one kind")
        << QStringList{R"({Master.Id} = "A1" and {Activity.Activity} = {?Activity})"} << "0=Shed"
        << QStringList{"A1|Shed"};
    // With several values, = on a parameter acts as membership. Feed and Paired match three rows
    // among the active animals.
    QTest::newRow("pick activity: several kinds are IN")
        << QStringList{"{Master.Inactive} = False and {Activity.Activity} = {?Activity}"} << "0=Feed,Paired"
        << QStringList{"A1|Feed", "B2|Paired", "Q\"1|Feed"};
    // Both ends of 2024-01-05..2024-02-20 are inclusive. The feeding on the first day and Q"1's
    // feeding on the last day are both selected, and B2's activity of 2024-03-10 is not.
    QTest::newRow("date range parameter is BETWEEN, both ends in")
        << QStringList{"{Activity.Date} = {?DateRange}"} << "1=2024-01-05..2024-02-20"
        << QStringList{"A1|Feed", "A1|Shed", "Q\"1|Feed"};
    QTest::newRow("male breeding")
        << QStringList{R"({Activity.PairedWith} = "A1" and {Activity.Date} = {?DateRange})"}
        << "1=2024-01-01..2024-12-31" << QStringList{"B2|Paired"};
    // StartDate and EndDate are single-date parameters (indexes 3 and 4). Only A1's feeding of
    // 2024-01-05 lies in January; Q"1's feeding of 2024-02-20 does not.
    QTest::newRow("start and end date parameters")
        << QStringList{R"({Activity.Activity} = "Feed" and {Activity.Date} in {?StartDate} to {?EndDate})"}
        << "3=2024-01-01;4=2024-01-31" << QStringList{"A1|Feed"};
    // C3 has no activity, yet it is still selected, with an empty activity.
    QTest::newRow("animal list parameter") << QStringList{"{Master.Id} = {?Animal}"} << "2=B2,C3"
                                           << QStringList{"B2|Paired", "C3|"};
    // A text range compares IDs as text: A1 and B2 lie between "A" and "B9", while C3 and Q"1 sort
    // after "B9".
    QTest::newRow("in a range of texts") << QStringList{R"({Master.Id} in "A" to "B9")"} << ""
                                         << QStringList{"A1|Feed", "A1|Shed", "B2|Paired"};
    // The expected row is A1's Shed of 2024-02-01, so the date text is read as month/day/year.
    QTest::newRow("date text in the program's form")
        << QStringList{R"({Activity.Date} = "02/01/2024")"} << "" << QStringList{"A1|Shed"};
    // >= includes the boundary day itself: Q"1's feeding of 2024-02-20 is selected, along with
    // B2's activity of 2024-03-10.
    QTest::newRow("Date() literal and >=") << QStringList{"{Activity.Date} >= Date(2024, 2, 20)"} << ""
                                           << QStringList{"B2|Paired", "Q\"1|Feed"};
    // Only A1's feeding has a cost set (3.5), and 3.5 > 3.
    QTest::newRow("a number against a number field")
        << QStringList{"{Activity.TotalAssociatedCost} > 3"} << "" << QStringList{"A1|Feed"};
    QTest::newRow("or, not and parentheses")
        << QStringList{R"(not ({Master.Id} = "A1" or {Master.Id} = "B2") and {Master.Inactive} = False)"} << ""
        << QStringList{"Q\"1|Feed"};
    // Only B2's PairedWith holds a value, "A1", which differs from its own ID. Rows with an empty
    // PairedWith are not selected.
    QTest::newRow("field against field") << QStringList{"{Activity.PairedWith} <> {Master.Id}"} << ""
                                         << QStringList{"B2|Paired"};
    // The 60-character literal can match no stored ID. The formula is accepted rather than
    // refused.
    QTest::newRow("a text longer than the field selects nothing")
        << QStringList{QString(R"({Master.Id} = "%1")").arg(QString(60, 'A'))} << "" << QStringList{};
    // B2 passes by its PairedWith. C3 passes because its missing outer-joined activity makes Stamp
    // null.
    QTest::newRow("IsNull") << QStringList{"not IsNull({Activity.PairedWith}) or IsNull({Activity.Stamp})"} << ""
                            << QStringList{"B2|Paired", "C3|"};
    // The ID-list shape with no IDs in it selects no rows, unlike the empty formula below, which
    // selects all.
    QTest::newRow("an empty ID list selects nothing") << QStringList{"{Master.Id} in [", "]"} << ""
                                                      << QStringList{};
    QTest::newRow("an empty list within a formula")
        << QStringList{R"({Master.Id} in [] or {Master.Id} = "B2")"} << "" << QStringList{"B2|Paired"};
    // A flat chain of 3001 comparisons, one per line. It must not be refused like the 150 nested
    // parentheses in refused_data.
    QStringList chain{R"({Master.Id} = "B2")"};
    for (int i = 0; i < 3000; ++i)
        chain << QString(R"(or {Master.Id} = "X%1")").arg(i);
    QTest::newRow("a chain of 3000 or's") << chain << "" << QStringList{"B2|Paired"};
    // These rows come in Id order, since the listing sorts by Id.
    QTest::newRow("True alone selects everything") << QStringList{"True"} << ""
                                                   << QStringList{"A1|Feed", "A1|Shed", "B2|Paired", "C3|", "Q\"1|Feed"};
    QTest::newRow("empty formula selects everything") << QStringList{} << ""
                                                      << QStringList{"A1|Feed", "A1|Shed", "B2|Paired", "C3|", "Q\"1|Feed"};
}

void SelectionFormulaTest::selects() {
    QFETCH(QStringList, formula);
    QFETCH(QString, parameters);
    QFETCH(QStringList, rows);
    Collection& c = *m_c;
    // The run input carries the formula lines as its selection. The parameters are then replaced,
    // or left empty when the string is empty.
    reports::RunInput in = c.selecting(formula);
    in.parameters = params(parameters);
    const auto report = c.render(c.path, in);
    // The comparison is by order, so it also checks the report's sorting and that no row repeats.
    QCOMPARE(ReportFixture::texts(report), rows);
}

void SelectionFormulaTest::refused_data() {
    QTest::addColumn<QStringList>("formula");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("message");

    // Errors within the formula give the report file, the line and the column, both counted from
    // 1.
    const QString at = "listing.rpt, selection formula, line %1, column %2: ";
    QTest::newRow("unknown table") << QStringList{R"({Clutch.ClutchID} = "X")"} << ""
                                   << at.arg(1).arg(1) + "Unknown table in {Clutch.ClutchID}: the report reads Master, Activity.";
    QTest::newRow("unknown field") << QStringList{R"({Master.Id} = "A" and {Master.Colour} = "red")"} << ""
                                   << at.arg(1).arg(23) + "Unknown field {Master.Colour}: Master has no field Colour.";
    QTest::newRow("unclosed text on the second line")
        << QStringList{R"({Master.Id} in [ "A1")", R"(, "B2)", "]"} << "" << at.arg(2).arg(3) + "The text is not closed by a double quote.";
    QTest::newRow("missing bracket") << QStringList{R"({Master.Id} in [ "A1", "B2")"} << ""
                                     << at.arg(1).arg(28) + "\"]\" expected, found end of formula.";
    QTest::newRow("dangling and") << QStringList{R"({Master.Id} = "A1" and)"} << ""
                                  << at.arg(1).arg(23) + "The formula ends too early.";
    QTest::newRow("unknown parameter") << QStringList{"{Activity.Activity} = {?Kind}"} << ""
                                       << at.arg(1).arg(23) + "The report has no parameter {?Kind}.";
    QTest::newRow("parameter without a value")
        << QStringList{"{Activity.Activity} = {?Activity}"} << ""
        << "listing.rpt: no value was given for the parameter {?Activity}.";
    QTest::newRow("not a date for a date field") << QStringList{R"({Activity.Date} = "soon")"} << ""
                                                 << at.arg(1).arg(19) + "\"soon\" is not a date, and {Activity.Date} holds dates.";
    QTest::newRow("a year beyond any date") << QStringList{"{Activity.Date} >= Date(244444444444020, 1, 1)"} << ""
                                           << at.arg(1).arg(25) + "244444444444020 is no part of a date.";
    QTest::newRow("a text field alone") << QStringList{"{Master.Id}"} << ""
                                        << at.arg(1).arg(1) + "{Master.Id} is not a condition: compare it with something.";
    QTest::newRow("stray character") << QStringList{R"({Master.Id} = "A1"; )"} << ""
                                     << at.arg(1).arg(19) + "\";\" is not understood here.";
    QTest::newRow("several values with <")
        << QStringList{"{Activity.Activity} < {?Activity}"} << "0=Feed,Shed"
        << at.arg(1).arg(21) + "{?Activity} has several values: compare it with = or <>.";
    QTest::newRow("nested too deeply") << QStringList{QString(150, '(') + "True" + QString(150, ')')} << ""
                                       << at.arg(1).arg(101) + "The formula is nested too deeply.";
    QTest::newRow("date range backwards") << QStringList{"{Activity.Date} = {?DateRange}"} << "1=2024-02-01..2024-01-01"
                                          << "listing.rpt: the date range of {?DateRange} ends before it starts.";
}

void SelectionFormulaTest::refused() {
    QFETCH(QStringList, formula);
    QFETCH(QString, parameters);
    QFETCH(QString, message);
    Collection& c = *m_c;
    reports::RunInput in = c.selecting(formula);
    in.parameters = params(parameters);
    try {
        // Reaching QFAIL means the formula was accepted. Only a ReportError is caught and
        // compared.
        c.render(c.path, in);
        QFAIL("no error");
    } catch (const reports::ReportError& e) {
        // Cutting "listing.rpt" off the path leaves the folder with its trailing separator, so
        // each message starts with the report's full path.
        QCOMPARE(e.message(), c.path.left(c.path.size() - QString("listing.rpt").size()) + message);
    }
}

void SelectionFormulaTest::hostileTextChangesNothing() {
    Collection& c = *m_c;
    // The master table is read before the hostile texts are tried, so that it can be compared with
    // the same read afterwards.
    const QList<QVariantList> before = c.db().rows("SELECT * FROM master ORDER BY Id");
    for (const QString& hostile : {QString(R"(x" or 1=1)"), QString(R"("); DROP TABLE master; --)"),
                                   QString(R"(A1' OR '1'='1)")}) {
        QString literal = hostile;
        // Doubling each quote, as the formula syntax requires, keeps the whole hostile text inside
        // one literal, so it can only be compared with IDs.
        literal.replace("\"", "\"\"");
        const auto report = c.render(c.path, c.selecting({"{Master.Id} = \"" + literal + "\""}));
        QCOMPARE(ReportFixture::texts(report), QStringList{});
        // The same text as a parameter value.
        reports::RunInput in = c.selecting({"{Master.Id} = {?Animal}"});
        // The same text is also passed as the value of parameter 2 ({?Animal}). For the text
        // containing ';', params() cuts it at that character, so index 2 gets only `")`.
        in.parameters = params("2=" + hostile);
        QCOMPARE(ReportFixture::texts(c.render(c.path, in)), QStringList{});
    }
    // Neither the quoted text nor the parameter value may have changed any row of the master
    // table.
    QCOMPARE(c.db().rows("SELECT * FROM master ORDER BY Id"), before);
}

void SelectionFormulaTest::savedSelectionAppliesWithoutTheRunsOwn() {
    Collection& c = *m_c;
    // The saved selection is written over two "selection" lines before the sort line, and the
    // second line continues the ID list begun on the first.
    const QString path = c.writeReport("saved.rpt", QString::fromUtf8(listing).replace(
                                                        "sort Master.Id", "selection {Master.Id} in [\"A1\",\nselection \"B2\"]\nsort Master.Id"));
    // With no selection of the run's own, the saved list picks A1 and B2.
    QCOMPARE(ReportFixture::texts(c.render(path)), (QStringList{"A1|Feed", "A1|Shed", "B2|Paired"}));
    // The run's own selection replaces the saved one entirely: C3 is selected even though it is
    // not in the saved list.
    QCOMPARE(ReportFixture::texts(c.render(path, c.selecting({R"({Master.Id} = "C3")"}))), QStringList{"C3|"});
}

#include "TestMain.h"
TOVAN_TEST_MAIN(SelectionFormulaTest)
#include "SelectionFormulaTest.moc"
