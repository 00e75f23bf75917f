/*
 * Checks how report files are read: the parameters, sub-reports and page setup the loader takes
 * from a file, the exact message for each rejected file, and that every complete example in the
 * reports guide loads and renders. All tests share one ReportFixture made in initTestCase, so
 * their report files stay in its Reports folder and a file written again under the same name is
 * overwritten. A fault is checked by catching reports::ReportError from load and comparing its
 * whole message, which begins with the file's path. Page setup is read back in points from the
 * layout of a rendered report.
 */
#include "ReportFixture.h"
#include "reports/engine/ReportError.h"

using namespace tovan;
using reports::ParameterDefinition;
using test::ReportFixture;

class ReportFileTest : public QObject {
    Q_OBJECT

private slots:
    // One fixture serves the whole class: its data folder and session last from the first test
    // slot to the last.
    void initTestCase() { m_f = std::make_unique<ReportFixture>(); }
    void cleanupTestCase() { m_f.reset(); }
    void loadsWhatTheRunnerAsks();
    void pageSetups_data();
    void pageSetups();
    void faults_data();
    void faults();
    void missingFile();
    void documentedExamplesLoadAndRender();

private:
    std::unique_ptr<ReportFixture> m_f;
};

void ReportFileTest::loadsWhatTheRunnerAsks() {
    // The file has a comment line, parameters of all three kinds, three joined tables (one outer)
    // and two sub-report definitions, of which only clutches is placed in a band.
    const QString path = m_f->writeReport("params.rpt", R"(# Pick activity for the current animal
title "Pick Activity"
parameter 0 Activity text multiple prompt="Choose the activities to show" default="Feed","Shed"
parameter 1 DateRange daterange prompt="Dates to show" default=2024-01-01,2024-12-31
parameter 2 StartDate date
table Master.db
table Activity.db on Master.Id = Activity.Id
table Photos.db outer on Master.Id = Photos.Id

subreport clutches
  table Clutch.DB
  link Clutch.FemaleID = Master.Id
  band detail height=0.2
    text at=0,0 size=2,0.2 "{Clutch.ClutchID}"
  end
end
subreport codes
  table mastercodes.db
  link mastercodes.Id = Master.Id
end
band detail height=0.3
  subreport clutches at=0,0 size=3,0.2
end
)");
    const auto report = m_f->engine->load(path);
    QCOMPARE(report->path(), path);
    // Both definitions count, though only clutches is used by a band, so this is a count of
    // definitions rather than of uses.
    QCOMPARE(report->subreportCount(), 2);
    const QList<ParameterDefinition> p = report->parameters();
    QCOMPARE(p.size(), 3);
    QCOMPARE(p.at(0).index, 0);
    QCOMPARE(p.at(0).name, QString("Activity"));
    QCOMPARE(p.at(0).kind, ParameterDefinition::Kind::Text);
    QVERIFY(p.at(0).multiple);
    QCOMPARE(p.at(0).prompt, QString("Choose the activities to show"));
    // Each quoted default becomes one list entry without its quotes.
    QCOMPARE(p.at(0).defaultValues, (QStringList{"Feed", "Shed"}));
    QCOMPARE(p.at(1).kind, ParameterDefinition::Kind::DateRange);
    // Date-range defaults are kept as the two texts written in the file.
    QCOMPARE(p.at(1).defaultValues, (QStringList{"2024-01-01", "2024-12-31"}));
    QCOMPARE(p.at(2).kind, ParameterDefinition::Kind::Date);
    // Without the word multiple, a parameter takes a single value.
    QVERIFY(!p.at(2).multiple);
    // With no prompt= setting, the prompt falls back to the parameter's name.
    QCOMPARE(p.at(2).prompt, QString("StartDate"));
}

void ReportFileTest::pageSetups_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSizeF>("paper");  // points, as oriented
    QTest::addColumn<QRectF>("content"); // points
    // An empty page line gives US letter (612 x 792 pt) with half-inch (36 pt) margins on every
    // side.
    QTest::newRow("default: letter, half-inch margins") << "" << QSizeF(612, 792) << QRectF(36, 36, 540, 720);
    // 1 cm is 72 / 2.54 ≈ 28.35 pt, taken off each side; landscape puts A4's long side across, and
    // the one-point tolerance in pageSetups absorbs A4's sizes, which are not whole points.
    QTest::newRow("A4 landscape, 1 cm") << "page size=a4 orientation=landscape margins=1cm" << QSizeF(842, 595)
                                        << QRectF(72 / 2.54, 72 / 2.54, 842 - 144 / 2.54, 595 - 144 / 2.54);
    // Bare numbers are inches: 3 x 1 in is 216 x 72 pt.
    QTest::newRow("roll label 3 x 1 inch, no margins") << "page size=3,1 margins=0" << QSizeF(216, 72)
                                                       << QRectF(0, 0, 216, 72);
    // Two margins are top/bottom, then left/right: 0.25 in = 18 pt above and below and 0.5 in = 36
    // pt at the sides, so the content is 612 − 72 = 540 wide and 792 − 36 = 756 high.
    QTest::newRow("two margins: top/bottom, left/right") << "page size=letter margins=0.25,0.5"
                                                         << QSizeF(612, 792) << QRectF(36, 18, 540, 756);
    // Four margins go top, right, bottom, left: left 40, top 10, width 432 − 20 − 40 = 372, height
    // 288 − 10 − 30 = 248.
    QTest::newRow("four margins: top right bottom left") << "page size=6in,4in margins=10pt,20pt,30pt,40pt"
                                                         << QSizeF(432, 288) << QRectF(40, 10, 372, 248);
}

void ReportFileTest::pageSetups() {
    QFETCH(QString, page);
    QFETCH(QSizeF, paper);
    QFETCH(QRectF, content);
    // The page line comes first, then the one table every report needs; each row rewrites the same
    // page.rpt.
    const QString path = m_f->writeReport("page.rpt", page + "\ntable Master.db\n");
    const auto r = m_f->render(path);
    // fullRect gives the paper as oriented; it is compared within one point, and the failure
    // message prints the size found.
    const QSizeF full = r.layout.fullRect(QPageLayout::Point).size();
    QVERIFY2(qAbs(full.width() - paper.width()) < 1 && qAbs(full.height() - paper.height()) < 1,
             qPrintable(QString("%1 x %2").arg(full.width()).arg(full.height())));
    const QRectF got = r.layout.paintRect(QPageLayout::Point);
    // The content corner must match within 0.6 pt and its size within 1 pt, so centimetre
    // conversions and the rounding of paper sizes still pass.
    QVERIFY2(qAbs(got.left() - content.left()) < 0.6 && qAbs(got.top() - content.top()) < 0.6 &&
                 qAbs(got.width() - content.width()) < 1 && qAbs(got.height() - content.height()) < 1,
             qPrintable(QString("%1,%2 %3x%4").arg(got.left()).arg(got.top()).arg(got.width()).arg(got.height())));
}

void ReportFileTest::faults_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // after "<path>, "

    // A minimal valid head, a table and an open detail band; rows that use it add their faulty
    // item and their own end line.
    const QString detail = "table Master.db\nband detail height=0.2\n";
    // Lines and columns count from 1 and point at the word at fault; this message lists every
    // statement the loader knows.
    QTest::newRow("unknown statement") << "titel \"x\"" << "line 1, column 1: \"titel\" is not a statement of a report "
                                                           "file; known are: title, version, page, font, parameter, "
                                                           "table, rows, selection, formula, sort, group, limit, labels, "
                                                           "band, "
                                                           "subreport.";
    // Column 9 is the first letter of two, right after the 8 characters of "version ".
    QTest::newRow("version not a number") << "version two\ntable Master.db"
                                          << "line 1, column 9: \"two\" is not a whole number of at least 1.";
    // Column 6 is where size= begins, so a bad page size is reported at its setting rather than at
    // its number.
    QTest::newRow("a page of 400 inches") << "page size=400in,2in\n" + detail + "end"
                                          << "line 1, column 6: A page is at most 48 inches on a side.";
    // The grid limit is reported at the labels statement itself, column 1; 1000 columns and 1000
    // rows are each above the limit of 100.
    QTest::newRow("a grid of a million labels")
        << "page size=40in,40in margins=0\nlabels width=0.01in height=0.01in columns=1000 rows=1000\n"
           "table Master.db\nband label\nend"
        << "line 2, column 1: A sheet holds at most 100 columns and 100 rows of labels.";
    // The second version line is the one at fault, and the message quotes the number it read
    // there.
    QTest::newRow("version twice") << "version 1\nversion 2\ntable Master.db"
                                   << "line 2, column 1: Write the file's version once, as a whole number: version 2.";
    QTest::newRow("no table") << "title \"x\"" << "line 1, column 1: The report reads no table: add a line such as "
                                                 "\"table Master.db\".";
    QTest::newRow("unknown table file") << "table Animals.db" << "line 1, column 7: There is no table Animals.db.";
    QTest::newRow("unknown field in a text")
        << detail + "  text at=0,0 size=1,0.2 \"Name: {Master.Nmae}\"\nend"
        << "line 3, column 33: Unknown field {Master.Nmae}: Master has no field Nmae.";
    QTest::newRow("field of a table not read")
        << detail + "  text at=0,0 size=1,0.2 \"{Activity.Date}\"\nend"
        << "line 3, column 27: Unknown table in {Activity.Date}: the report reads Master.";
    // A band still open when the file ends is reported at its band line.
    QTest::newRow("unclosed band") << detail + "  text at=0,0 size=1,0.2 \"x\"\n"
                                   << "line 2, column 1: This band is not closed by \"end\".";
    // Column 26 is the opening quote: two spaces, "text", "at=0,0" and "size=1,0.2" with their
    // spaces fill columns 1 to 25.
    QTest::newRow("unclosed text") << detail + "  text at=0,0 size=1,0.2 \"x\nend"
                                   << "line 3, column 26: The text is not closed by a double quote.";
    // Column 22 is the bad value itself, the "two" after "size=1,".
    QTest::newRow("bad length") << detail + "  text at=0,0 size=1,two \"x\"\nend"
                                << "line 3, column 22: \"two\" is not a length (inches, or a number with in, mm, cm or pt).";
    QTest::newRow("unknown setting") << detail + "  text at=0,0 size=1,1 colour=red \"x\"\nend"
                                     << "line 3, column 24: \"colour\" is not a setting of \"text\"; known are: at, size, "
                                        "font, fontsize, minfontsize, align, valign, color.";
    QTest::newRow("least font size above the size") << detail + "  text at=0,0 size=1,1 fontsize=8 minfontsize=9 \"x\"\nend"
                                                    << "line 3, column 35: minfontsize is above 0 and at most the font size.";
    QTest::newRow("code padded beyond reason") << detail + "  text at=0,0 size=1,1 \"{Master.Id:code(999999999)}\"\nend"
                                               << "line 3, column 25: \"code(999999999)\" pads to too many places: "
                                                  "code(n) takes at most 99.";
    QTest::newRow("unknown format") << detail + "  text at=0,0 size=1,1 \"{Master.DOB:dd-mm}\"\nend"
                                    << "line 3, column 25: \"dd-mm\" is not a format; known are money, date, "
                                       "date(pattern), number, number(n), integer, yesno, check, flag(text), "
                                       "truefalse, upper, lower, code(n).";
    QTest::newRow("bad saved selection, second line")
        << "table Master.db\nselection {Master.Id} in [\"A\",\nselection   \"B\" ]]" 
        << "line 3, column 18: \"]\" is not expected here.";
    QTest::newRow("condition naming an unknown parameter")
        << detail + "  text at=0,0 size=1,1 \"x\" when {Master.Sex} = {?Sex}\nend"
        << "line 3, column 48: The report has no parameter {?Sex}.";
    // A group band with a level when the report defines no group; the message gives the number of
    // groups, 0.
    QTest::newRow("group band without a group") << detail + "end\nband groupheader 2 height=1\nend"
                                                << "line 4, column 1: There is no group 2: the report has 0.";
    QTest::newRow("image of a text field") << detail + "  image at=0,0 size=1,1 field=Master.Name\nend"
                                           << "line 3, column 31: {Master.Name} is not a picture field.";
    QTest::newRow("chart x not a date")
        << "table Activity.db\nband reportfooter height=2\n  chart at=0,0 size=4,2 x=Activity.Weight "
           "y=Activity.Weight series=Activity.Id\nend"
        << "line 3, column 27: A chart's x is a date field; {Activity.Weight} is not.";
    QTest::newRow("sub-report not defined") << detail + "  subreport photos at=0,0 size=1,1\nend"
                                            << "line 3, column 3: There is no sub-report photos.";
    // Column 19 is the word "on", since the first table has nothing before it to join to.
    QTest::newRow("join before any table") << "table Activity.db on Master.Id = Activity.Id"
                                           << "line 1, column 19: The first table of a report is not joined to anything.";
    // The column points at the start of the join, Master.Id, and the message shows the form with a
    // single "=".
    QTest::newRow("join written wrong") << "table Master.db\ntable Activity.db on Master.Id == Activity.Id"
                                        << "line 2, column 22: Write the join as Master.Id = Activity.Id.";
    // The second unnamed reading of Master is the fault; column 7 is the table name.
    QTest::newRow("same table twice without a name")
        << "table Activity.db\ntable Master.db on Activity.Id = Master.Id\ntable Master.db on Activity.PairedWith = Master.Id"
        << "line 3, column 7: The table Master is read twice; name the second reading: table Master.db as Other ...";
    QTest::newRow("IsNull of a value") << "table Master.db\nselection IsNull(\"x\")"
                                       << "line 2, column 11: IsNull takes a field: IsNull({Activity.FoodRefused}).";
    QTest::newRow("parameter kind") << "parameter 0 Activity list\ntable Master.db"
                                    << "line 1, column 22: A parameter is text, date or daterange.";
    QTest::newRow("parameter twice") << "parameter 0 A text\nparameter 0 B text\ntable Master.db"
                                     << "line 2, column 11: Parameter 0 is already defined.";
    // Three labels of 2.75 in need 8.25 in, but letter inside half-inch margins leaves 8.5 − 1 =
    // 7.5 in.
    QTest::newRow("labels that do not fit")
        << "page size=letter margins=0.5\nlabels width=2.75 height=1 columns=3\ntable Master.db\nband label\nend"
        << "line 2, column 1: The labels do not fit on the page inside its margins (write \"page\" before \"labels\").";
    QTest::newRow("label report with a detail band")
        << "labels width=2 height=1\ntable Master.db\nband detail height=1\nend"
        << "line 3, column 1: A label report has only its label band.";
    // A 1 in high page less 0.5 in above and below leaves no height at all.
    QTest::newRow("margins too wide") << "page size=3,1 margins=0.5" << "line 1, column 1: The margins leave no room on the page.";
    QTest::newRow("empty text for a group level") << "table Master.db\ngroup Master.Id\nband groupheader \"\" height=1\nend"
                                                  << "line 3, column 18: \"\" is not expected here.";
    QTest::newRow("stray end") << "table Master.db\nend" << "line 2, column 1: \"end\" without a band or sub-report to close.";
    QTest::newRow("not an item") << detail + "  label at=0,0 size=1,1\nend"
                                 << "line 3, column 3: \"label\" is not an item: text, line, box, image, barcode, chart, "
                                    "subreport (or \"end\" to close the band).";
}

void ReportFileTest::faults() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Every row writes faulty.rpt again, so each load sees only that row's text.
    const QString path = m_f->writeReport("faulty.rpt", text);
    try {
        // load must throw; if it returns, QFAIL ends the row.
        m_f->engine->load(path);
        QFAIL("loaded");
    } catch (const reports::ReportError& e) {
        // The whole message is compared: the path, a comma and space, then the line, column and
        // text.
        QCOMPARE(e.message(), path + ", " + message);
    }
}

void ReportFileTest::missingFile() {
    // No test writes this name in Reports; this message has no line and column, and the path sits
    // inside the sentence rather than in front of it.
    const QString path = m_f->folders.base() + "Reports/nothere.rpt";
    try {
        m_f->engine->load(path);
        QFAIL("loaded");
    } catch (const reports::ReportError& e) {
        QCOMPARE(e.message(), "The report file " + path + " does not exist.");
    }
}

void ReportFileTest::documentedExamplesLoadAndRender() {
    // Set by ctest: the source folder is not compiled in, so clones in other folders share the cache.
    const QString sources = qEnvironmentVariable("TOVAN_SOURCE_DIR");
    // The guide is found through the environment, so outside ctest this test fails instead of
    // being skipped.
    QVERIFY2(!sources.isEmpty(), "TOVAN_SOURCE_DIR names the source folder");
    QFile doc(sources + "/docs/REPORTS.md");
    QVERIFY(doc.open(QIODevice::ReadOnly));
    // Splitting on the fence marks puts the text between blocks at even indices and the inside of
    // each block at odd ones, provided the guide does not open with a fence.
    const QStringList blocks = QString::fromUtf8(doc.readAll()).split("```");
    int examples = 0;
    // Every other piece is inside a code block; the ones with bands are whole report files.
    for (int i = 1; i < blocks.size(); i += 2) {
        // Only blocks with a band statement at the start of a later line count as whole report
        // files; the block that shows the band syntax with the word KIND is skipped.
        if (!blocks.at(i).contains("\nband ") || blocks.at(i).contains("band KIND"))
            continue;
        // Each example gets its own file, named after its block index, so none overwrites another.
        const QString path = m_f->writeReport(QString("example%1.rpt").arg(i), blocks.at(i));
        try {
            const auto r = m_f->render(path);
            // An example must give at least one page; a ReportError ends the test with the
            // engine's own message.
            QVERIFY(!r.pages.isEmpty());
        } catch (const reports::ReportError& e) {
            QFAIL(qPrintable(e.message()));
        }
        ++examples;
    }
    // Pins the number of complete examples in the guide: adding or removing one there means
    // changing 5 here.
    QCOMPARE(examples, 5);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ReportFileTest)
#include "ReportFileTest.moc"
