// Lists of rows written in the report file itself: number and command labels without a table.
#include "BarcodeScan.h"
#include "ReportFixture.h"
#include "reports/engine/ReportError.h"

using namespace tovan;
using test::ReportFixture;

// initTestCase runs once before the other test slots, and they all share the fixture it creates.
class FixedRowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void digitRollLabelsScanOneByOne();
    void listWorksLikeATable();
    void faults_data();
    void faults();

private:
    // The fixture is created only after the barcode reader check passes, and every test writes its
    // reports into it.
    std::unique_ptr<ReportFixture> m_f;
};

void FixedRowsTest::initTestCase() {
    // A failure in initTestCase stops QtTest from running any of the other test slots.
    if (!test::haveBarcodeReader())
        QFAIL("zbarimg (zbar-tools) is needed: scripts/deps.sh installs it");
    m_f = std::make_unique<ReportFixture>();
}

// Ten rows of one field, the digits 0 to 9, each become one label. The page is the size of a label
// with no margins, so each label is printed on its own page.
void FixedRowsTest::digitRollLabelsScanOneByOne() {
    QString rows;
    // Each row is one double-quoted text on its own line, indented by two spaces.
    for (int d = 0; d <= 9; ++d)
        rows += QString("  \"%1\"\n").arg(d);
    const QString path = m_f->writeReport("digits.rpt", R"(page size=2.25in,1.25in margins=0
labels width=2.25in height=1.25in
rows Digits Digit
)" + rows + R"(end
band label
  text at=0.1in,0.05in size=2in,0.3in fontsize=16 bold align=center "{Digits.Digit}"
  barcode at=0.2in,0.4in size=1.85in,0.75in "{Digits.Digit}"
end
)");
    const reports::RenderedReport r = m_f->render(path);
    QCOMPARE(r.pages.size(), 10);
    for (int d = 0; d <= 9; ++d) {
        // Each page holds one text, its own digit, so labels are neither merged nor repeated.
        QCOMPARE(ReportFixture::texts(r.pages.at(d)), QStringList{QString::number(d)});
        // The barcode decoded from page d must read back as the same digit.
        QCOMPARE(test::scanPage(r, d), QString::number(d));
    }
}

void FixedRowsTest::listWorksLikeATable() {
    // Commas between the texts are optional; key codes are allowed in the texts; the owner's row,
    // a selection, a sort and a formula work as with any table.
    m_f->exec("UPDATE usersetup SET Name = 'Scales & Tails'");
    // The "Skip" row is dropped by the selection, and the rest sort by caption descending: Shed,
    // Refused, Feed, End. The {Enter} key code in "REFU{Enter}" reaches the barcode as a carriage
    // return.
    const QString path = m_f->writeReport("words.rpt", R"rpt(rows Words Caption, Code
  "Feed", "FEED"
  "Refused", "REFU{Enter}"
  "Shed"  "SHED"
  "Skip", "SKIP"
  "End"   "END"
end
table usersetup.DB
selection {Words.Code} <> "SKIP"
formula Shown = {Words.Caption} + " (" + {usersetup.Name} + ")"
sort Words.Caption desc
band detail height=12pt
  text at=0,0 size=4,12pt "{@Shown}"
  barcode at=4,0 size=2,12pt "{Words.Code}"
end
)rpt");
    const reports::RenderedReport r = m_f->render(path);
    QCOMPARE(ReportFixture::texts(r), (QStringList{"Shed (Scales & Tails)", "Refused (Scales & Tails)",
                                                   "Feed (Scales & Tails)", "End (Scales & Tails)"}));
    QStringList codes;
    for (const auto& b : ReportFixture::items(r, reports::PageItem::Kind::Barcode))
        codes << b.text;
    // The barcodes follow the same selection and sort as the texts, and the key code has become
    // "\r".
    QCOMPARE(codes, (QStringList{"SHED", "REFU\r", "FEED", "END"}));
}

// Each row is a faulty report text and the message it must raise, with the line and column where
// the fault starts.
void FixedRowsTest::faults_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Every row ends with this valid band, so the only fault in each report is the one the row is
    // about.
    const QString band = "band detail height=12pt\n  text at=0,0 size=1,12pt \"x\"\nend\n";
    // The third line has one text for two fields. Column 3 is where the text starts, after the
    // two-space indent.
    QTest::newRow("a row short of a field") << "rows K A B\n  \"1\", \"2\"\n  \"3\"\nend\n" + band
                                            << "line 3, column 3: This row has 1 text(s); K has 2 field(s).";
    QTest::newRow("a word in a row") << "rows K A\n  one\nend\n" + band
                                     << "line 2, column 3: A row of K is texts in double quotes, one per field; the "
                                        "list ends with \"end\".";
    QTest::newRow("a field in a row") << "rows K A\n  \"{Master.Id}\"\nend\n" + band
                                      << "line 2, column 3: A row holds plain texts: no fields or values in braces.";
    QTest::newRow("no rows") << "rows K A\nend\n" + band << "line 2, column 1: The list K has no rows.";
    // A rows list after a table is refused on the rows line itself, before its row is read.
    QTest::newRow("after a table") << "table Master.db\nrows K A\n\"1\"\nend\n" + band
                                   << "line 2, column 1: A list of rows is the first table of its report.";
    QTest::newRow("no field") << "rows K\n" + band
                              << "line 1, column 1: Write: rows NAME FIELD [FIELD ...], a line of texts per row, then end.";
    // Column 28 is the opening brace of {K.B}, just after the text line's opening quote.
    QTest::newRow("unknown field of the list") << "rows K A\n  \"1\"\nend\nband detail height=12pt\n  text at=0,0 "
                                                  "size=1,12pt \"{K.B}\"\nend\n"
                                               << "line 5, column 28: Unknown field {K.B}: K has no field B.";
}

void FixedRowsTest::faults() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    const QString path = m_f->writeReport("faulty.rpt", text);
    // Rendering must throw ReportError; if it returns at all, the test fails.
    try {
        m_f->render(path);
        QFAIL("no error");
    } catch (const reports::ReportError& e) {
        // The message starts with the report's path and a comma, then the line, column and text.
        QCOMPARE(e.message(), path + ", " + message);
    }
}

#include "TestMain.h"
TOVAN_TEST_MAIN(FixedRowsTest)
#include "FixedRowsTest.moc"
