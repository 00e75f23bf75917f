/*
 * Renders report files against a small shared dataset and checks the pages as data: texts in
 * order, item rectangles in points, barcode and picture images, chart polylines, page counts and
 * the page layout. One Keeper, a ReportFixture holding two pythons, a boa, their activity, their
 * codes and the owner's name and logo, lasts for the whole class. Tests that add or change rows
 * undo that at their end, so that later tests, run by QtTest in declaration order, see the base
 * data again. Unless a report sets its page, positions assume letter with the default half-inch
 * (36 pt) margins.
 */
#include "ReportFixture.h"
#include "TestPictures.h"
#include "reports/engine/PictureFit.h"
#include "reports/engine/ReportError.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace tovan;
using reports::PageItem;
using test::ReportFixture;

namespace {

// Texts of a page with their top edges, in reading order.
QList<QPair<double, QString>> lines(const reports::RenderedPage& page) {
    QList<QPair<double, QString>> out;
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Kind::Text)
            out.append({it.rect.top(), it.text});
    return out;
}

// Encodes the image as PNG bytes in memory, the form in which the logo is stored in usersetup.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

namespace {
// Two pythons and a boa with activity; the owner's name and logo.
struct Keeper : ReportFixture {
    // Costs: P1 has 2.5 and 1.25 (3.75), P2 none, B1 4.0, 7.75 in all; P1's weights rise from 100
    // to 130 to 160, the order the chart test relies on. The codes are texts with leading zeros,
    // which barcodes have to keep.
    Keeper() {
        addAnimal("P1", "Ada");
        addAnimal("P2", "Bea");
        addAnimal("B1", "Cy", "M", "Boa constrictor");
        addActivity("P1", "2024-01-05", "Feed", {{"TotalAssociatedCost", 2.5}, {"Weight", 100}});
        addActivity("P1", "2024-02-05", "Feed", {{"TotalAssociatedCost", 1.25}, {"Weight", 130}});
        addActivity("P1", "2024-03-05", "Measurements", {{"Weight", 160}});
        addActivity("P2", "2024-01-10", "Shed", {{"Weight", 80}});
        addActivity("B1", "2024-02-01", "Feed", {{"TotalAssociatedCost", 4.0}, {"Weight", 900}});
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        // The logo is a 40 x 20 dark green block, so when fitted it is twice as wide as it is
        // high.
        exec("UPDATE usersetup SET Name = 'Scales & Tails', Logo = ?", {png(logo)});
        exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000007', 'P1'), ('000000012', 'P2'), ('000000013', 'B1')");
    }
};
} // namespace

} // namespace

class ReportLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // One Keeper for all tests: its rows and the shared stamp counter carry over from test to
    // test.
    void initTestCase() { m_k = std::make_unique<Keeper>(); }
    void cleanupTestCase() { m_k.reset(); }
    void groupsWithCountsAndSums();
    void pagesBreakBetweenBandsWithHeadersAndFooters();
    void newPagePerGroup();
    void nothingSelectedStillGivesThePageWithItsHeaders();
    void growingTextPushesTheNextBandDown();
    void conditionsHideItemsAndBands();
    void formats_data();
    void formats();
    void subreportShowsTheRowsOfItsParentRow();
    void subreportWithoutLinkShowsAllItsRows();
    void secondReadingOfATableAndLimits();
    void labelGridFillsSheetsFromTheStartPosition();
    void barcodeCarriesTheCodeExactly();
    void logoOnEveryPageHeader();
    void chartDrawsALinePerSeries();
    void orientationOfTheRun_data();
    void orientationOfTheRun();
    void paintsOntoAnImage();
    void photosOfEachRowAreDecodedAtTheirPrintedSize();
    void writesPdf();

private:
    std::unique_ptr<Keeper> m_k;
};

void ReportLayoutTest::groupsWithCountsAndSums() {
    const QString path = m_k->writeReport("groups.rpt", R"(
table Master.db
table Activity.db on Master.Id = Activity.Id
group Master.Species
group Master.Id
sort Activity.Date desc
band groupheader 1 height=12pt
  text at=0,0 size=5,12pt "S {Master.Species}"
end
band groupheader 2 height=12pt
  text at=0,0 size=5,12pt "A {Master.Id}"
end
band detail height=12pt
  text at=0,0 size=5,12pt "{RecordNumber} {Activity.Date} {Activity.Activity}"
end
band groupfooter 2 height=12pt
  text at=0,0 size=5,12pt "end {Master.Id}: {Count} for {Sum(Activity.TotalAssociatedCost):money}"
end
band groupfooter 1 height=12pt
  text at=0,0 size=5,12pt "end {Master.Species}: {Count}"
end
band reportfooter height=12pt
  text at=0,0 size=5,12pt "total {Count} {Sum(Activity.TotalAssociatedCost)}"
end
)");
    const auto r = m_k->render(path);
    QCOMPARE(r.pages.size(), 1);
    // Species groups come out in ascending order (Boa before Python), and within each animal the
    // rows follow the date sort, newest first. RecordNumber counts across the whole report and is
    // not reset per group; Count and Sum cover their own group, and P2's sum with no costs shows
    // 0.00. Without a format, the report total prints 7.75 as stored.
    QCOMPARE(ReportFixture::texts(r), (QStringList{
        "S Boa constrictor", "A B1", "1 02/01/2024 Feed", "end B1: 1 for 4.00", "end Boa constrictor: 1",
        "S Python regius", "A P1", "2 03/05/2024 Measurements", "3 02/05/2024 Feed", "4 01/05/2024 Feed",
        "end P1: 3 for 3.75", "A P2", "5 01/10/2024 Shed", "end P2: 1 for 0.00", "end Python regius: 4",
        "total 5 7.75"}));
    // Bands stack down the page without overlapping.
    const auto l = lines(r.pages.first());
    // Each line's top must be at least one 12 pt band below the one before, with 0.01 pt allowed
    // for rounding.
    for (int i = 1; i < l.size(); ++i)
        QVERIFY(l.at(i).first >= l.at(i - 1).first + 12 - 0.01);
}

void ReportLayoutTest::pagesBreakBetweenBandsWithHeadersAndFooters() {
    // P2 gets 120 more rows, 121 with its shed, which is enough to fill three pages.
    for (int i = 0; i < 120; ++i)
        m_k->addActivity("P2", QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate), "Defecate");
    const QString path = m_k->writeReport("pages.rpt", R"(
page size=letter margins=0.5
table Master.db
table Activity.db on Master.Id = Activity.Id
sort Activity.Date
band reportheader height=0.5
  text at=0,0 size=5,0.3 "REPORT HEADER"
end
band pageheader height=0.25
  text at=0,0 size=5,0.2 "PAGE HEADER {Master.Id}"
end
band detail height=0.2
  text at=0,0 size=5,0.2 "{Activity.Date}"
end
band pagefooter height=0.25
  text at=0,0 size=5,0.2 "Page {PageNumber} of {TotalPages}"
end
)");
    // Only P2's rows are run, so every page header shows P2.
    const auto r = m_k->render(path, m_k->selecting({R"({Master.Id} = "P2")"}));
    // 10 in of content: less the report header, page header and footer, 0.2 in a row.
    QCOMPARE(r.pages.size(), 3);
    const QRectF content = r.layout.paintRect(QPageLayout::Point);
    int details = 0;
    for (int p = 0; p < r.pages.size(); ++p) {
        const auto l = lines(r.pages.at(p));
        QStringList texts;
        for (const auto& line : l)
            texts << line.second;
        if (p == 0) {
            QCOMPARE(texts.at(0), QString("REPORT HEADER"));
            QCOMPARE(texts.at(1), QString("PAGE HEADER P2"));
        } else {
            QCOMPARE(texts.first(), QString("PAGE HEADER P2"));
            QVERIFY(!texts.contains("REPORT HEADER"));
        }
        QCOMPARE(texts.last(), QString("Page %1 of 3").arg(p + 1));
        // The footer's top sits 18 pt (its 0.25 in) above the bottom of the content, on every page
        // including the short last one.
        QCOMPARE(l.last().first, content.bottom() - 18);
        for (const PageItem& it : r.pages.at(p).items) {
            // No item may cross the margins, within 0.01 pt.
            QVERIFY(it.rect.top() >= content.top() - 0.01);
            QVERIFY(it.rect.bottom() <= content.bottom() + 0.01);
        }
        // 14.4 pt is one 0.2 in detail row: each line above the footer must end before the footer
        // begins.
        for (const auto& line : l)
            if (line.first < l.last().first)
                QVERIFY2(line.first + 14.4 <= l.last().first + 0.01, "a detail runs into the page footer");
        // Besides details, page one has three texts (report header, page header, footer) and later
        // pages two; by the heights, page one holds 648 / 14.4 = 45 rows and each later page 684 /
        // 14.4 = 47, so 45 + 47 + 29 = 121.
        details += int(texts.size()) - (p == 0 ? 3 : 2);
    }
    QCOMPARE(details, 121);
    // Removes the added rows so that later tests see the base activity again.
    m_k->exec("DELETE FROM activity WHERE Activity = 'Defecate'");
}

void ReportLayoutTest::newPagePerGroup() {
    const QString path = m_k->writeReport("newpage.rpt", R"(
table Master.db
group Master.Id
band groupheader height=0.3 newpage
  text at=0,0 size=5,0.2 "{Master.Id}"
end
)");
    // The three animals, in group order B1, P1 and P2, each start a page.
    const auto r = m_k->render(path);
    QCOMPARE(r.pages.size(), 3);
    QCOMPARE(ReportFixture::texts(r.pages.at(0)), QStringList{"B1"});
    QCOMPARE(ReportFixture::texts(r.pages.at(2)), QStringList{"P2"});
}

void ReportLayoutTest::nothingSelectedStillGivesThePageWithItsHeaders() {
    const QString path = m_k->writeReport("empty.rpt", R"(
title "Saved title"
table Master.db
table usersetup.DB
band reportheader height=0.3
  text at=0,0 size=5,0.2 "{usersetup.Name}: {ReportTitle}"
end
band detail height=0.2
  text at=0,0 size=5,0.2 "{Master.Id}"
end
band reportfooter height=0.2
  text at=0,0 size=5,0.2 "{Count} animals"
end
)");
    // No animal has the Id "none", so no detail prints, but the report header and footer still do;
    // usersetup is read without a join and still supplies the owner's name, and Count is 0.
    auto in = m_k->selecting({R"({Master.Id} = "none")"});
    QCOMPARE(ReportFixture::texts(m_k->render(path, in)), (QStringList{"Scales & Tails: Saved title", "0 animals"}));
    // A run's title replaces the file's title, both in {ReportTitle} and in the title of the
    // rendered report.
    in.title = "The run's title";
    const auto r = m_k->render(path, in);
    QCOMPARE(r.title, QString("The run's title"));
    QCOMPARE(ReportFixture::texts(r).first(), QString("Scales & Tails: The run's title"));
}

void ReportLayoutTest::growingTextPushesTheNextBandDown() {
    // Six copies of the sentence are much wider than the 2 in box, so the grow text has to wrap
    // onto several lines.
    m_k->exec("UPDATE activity SET Notes = ? WHERE Id = 'P2'",
              {QString("Shed in one piece after a long soak; eye caps came off cleanly. ").repeated(6)});
    const QString path = m_k->writeReport("grow.rpt", R"(
table Activity.db
sort Activity.Date
band detail height=14pt
  text at=0,0 size=2in,14pt grow "{Activity.Notes}"
  text at=2in,0 size=1in,14pt "{Activity.Id}"
end
)");
    // P2's shed (January 10) sorts before B1's feed (February 1).
    const auto r = m_k->render(path, m_k->selecting({R"({Activity.Id} in ["P2", "B1"])"}));
    const auto l = lines(r.pages.first());
    QCOMPARE(l.size(), 3); // P2 notes, P2, B1
    QCOMPARE(l.at(0).second.left(4), QString("Shed"));
    // The first item of the first band is P2's notes; B1's notes are NULL and add no line.
    const PageItem& notes = r.pages.first().items.first();
    // A height above three 14 pt lines shows the box grew past its written height.
    QVERIFY2(notes.rect.height() > 3 * 14, qPrintable(QString::number(notes.rect.height())));
    QVERIFY(notes.flags & Qt::TextWordWrap);
    QCOMPARE(l.at(2).second, QString("B1"));
    // B1's band starts at or below the bottom of the grown notes, within rounding.
    QVERIFY(l.at(2).first >= notes.rect.bottom() - 0.01);
    // Clears the notes so that later reports print them empty again.
    m_k->exec("UPDATE activity SET Notes = NULL");
}

void ReportLayoutTest::conditionsHideItemsAndBands() {
    // The band condition drops Measurements rows; the item condition prints costly only where the
    // cost is at least 2.5, so the 2.5 row qualifies and the 1.25 row does not.
    const QString path = m_k->writeReport("when.rpt", R"(
table Activity.db
sort Activity.Date
band detail height=12pt when {Activity.Activity} <> "Measurements"
  text at=0,0 size=1,12pt "{Activity.Id}"
  text at=1,0 size=1,12pt "costly" when {Activity.TotalAssociatedCost} >= 2.5
end
)");
    // By date: P1 Jan 5 (2.5), P2 Jan 10, B1 Feb 1 (4.0), P1 Feb 5 (1.25); P1's March measurement
    // is hidden with its band.
    QCOMPARE(ReportFixture::texts(m_k->render(path)),
             (QStringList{"P1", "costly", "P2", "B1", "costly", "P1"}));
}

void ReportLayoutTest::formats_data() {
    QTest::addColumn<QString>("dateStyle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The date style goes into the fixture's ini, so the same January 5 shows month first or day
    // first.
    QTest::newRow("date, US") << "usadate" << "{Activity.Date}" << "01/05/2024";
    QTest::newRow("date, day first") << "eurodate" << "{Activity.Date}" << "05/01/2024";
    QTest::newRow("date pattern") << "usadate" << "{Activity.Date:date(MMM d, yyyy)}" << "Jan 5, 2024";
    QTest::newRow("money") << "usadate" << "{Activity.TotalAssociatedCost:money}" << "2.50";
    QTest::newRow("number as stored") << "usadate" << "{Activity.TotalAssociatedCost}" << "2.5";
    QTest::newRow("number(1)") << "usadate" << "{Activity.Weight:number(1)}" << "100.0";
    QTest::newRow("boolean") << "usadate" << "{Master.Inactive}" << "False";
    QTest::newRow("yes/no") << "usadate" << "{Master.Inactive:yesno}" << "No";
    // A false check prints nothing between the brackets.
    QTest::newRow("check, false") << "usadate" << "[{Master.Inactive:check}]" << "[]";
    QTest::newRow("empty field") << "usadate" << "<{Activity.Notes}>" << "<>";
    // A false flag prints nothing, and the space in front of it is trimmed, leaving Ada.
    QTest::newRow("flag, false, beside other text, trimmed") << "usadate" << "{Master.Name} {Master.Inactive:flag(inactive)}"
                                                             << "Ada";
    QTest::newRow("upper") << "usadate" << "{Master.Name:upper}" << "ADA";
    // Doubled braces print single braces, and the multiple parameter shows its two defaults joined
    // by a comma and a space.
    QTest::newRow("braces and parameters") << "usadate" << "{{{?Activity}}}" << "{Feed, Shed}";
}

void ReportLayoutTest::formats() {
    QFETCH(QString, dateStyle);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // A fresh fixture for each row, because the date style is fixed when its session starts; with
    // one animal and one activity, each report prints exactly one line.
    ReportFixture f(dateStyle);
    f.addAnimal("P1", "Ada");
    f.addActivity("P1", "2024-01-05", "Feed", {{"TotalAssociatedCost", 2.5}, {"Weight", 100}});
    QString t = text;
    // Any double quote in the text is doubled before it goes inside the quoted item.
    const QString path = f.writeReport("format.rpt", "parameter 0 Activity text multiple default=\"Feed\",\"Shed\"\n"
                                                     "table Activity.db\ntable Master.db on Activity.Id = Master.Id\n"
                                                     "band detail height=0.2\n  text at=0,0 size=3,0.2 \"" +
                                                         t.replace("\"", "\"\"") + "\"\nend\n");
    QCOMPARE(ReportFixture::texts(f.render(path)), QStringList{shown});
}

void ReportLayoutTest::subreportShowsTheRowsOfItsParentRow() {
    // P1 gets two photos and P2 one; B1's one is dropped by the sub-report's own selection.
    m_k->exec("INSERT INTO photos (Id, Stamp, Comments) VALUES ('P1', '1', 'P1 first'), ('P2', '2', 'P2 only'), "
              "('P1', '3', 'P1 second'), ('B1', '4', 'B1 hidden')");
    const QString path = m_k->writeReport("sub.rpt", R"(
table Master.db
sort Master.Id desc
subreport photos
  table Photos.db
  link Photos.Id = Master.Id
  selection {Photos.Comments} <> "B1 hidden"
  sort Photos.Stamp desc
  band reportheader height=10pt
    text at=0,0 size=2,10pt "photos:"
  end
  band detail height=10pt
    text at=0.2,0 size=2,10pt "{Photos.Comments}"
  end
end
band detail height=20pt
  text at=0,0 size=1,10pt "{Master.Id}"
  subreport photos at=1,0 size=3,10pt
end
)");
    const auto r = m_k->render(path);
    // Master runs by Id descending: P2, P1, B1. Each row shows only its linked photos, newest
    // stamp first, and B1 still prints the sub-report's header with no rows under it.
    QCOMPARE(ReportFixture::texts(r), (QStringList{"P2", "photos:", "P2 only", "P1", "photos:", "P1 second", "P1 first",
                                                   "B1", "photos:"}));
    // P1's band grows to hold its three sub-report lines: B1 starts below them.
    const auto l = lines(r.pages.first());
    QCOMPARE(l.at(4).second, QString("photos:"));
    // The sub-report starts at the top of its parent band, level with the Id.
    QCOMPARE(l.at(4).first, l.at(3).first);
    // Sub-report lines are 10 pt: P1 first is at +20, and B1 lands at +30 instead of the band's
    // written 20.
    QCOMPARE(l.at(6).first, l.at(3).first + 20);
    QCOMPARE(l.at(7).first, l.at(3).first + 30);
    // Item 4 is P1's photos: header; its left edge is the margin, 36, plus the sub-report's 1 in
    // offset.
    QCOMPARE(r.pages.first().items.at(4).rect.left(), 36 + 72.0);
    // Item 5 adds the detail text's own 0.2 in inside the sub-report: offsets add up through the
    // nesting.
    QCOMPARE(r.pages.first().items.at(5).rect.left(), 36 + 72 + 0.2 * 72);
    m_k->exec("DELETE FROM photos");
}

// A list apart at the end of a report: the rows the main selection leaves out, shown once, also
// when the main selection finds nothing.
void ReportLayoutTest::subreportWithoutLinkShowsAllItsRows() {
    const QString path = m_k->writeReport("apart.rpt", R"(
table Master.db
selection {Master.Species} = "Python regius"
sort Master.Id
subreport others
  table Master.db
  selection {Master.Species} <> "Python regius"
  band reportheader height=10pt
    text at=0,0 size=2,10pt "Other species"
  end
  band detail height=10pt
    text at=0,0 size=2,10pt "{Master.Id}"
  end
end
band detail height=10pt
  text at=0,0 size=1,10pt "{Master.Id}"
end
band reportfooter height=10pt
  subreport others at=0,0 size=3,10pt
end
)");
    // The sub-report keeps its own selection and shows B1 once, in the report footer.
    QCOMPARE(ReportFixture::texts(m_k->render(path)), (QStringList{"P1", "P2", "Other species", "B1"}));
    // When the run's selection finds no animal, the footer and its sub-report still print.
    QCOMPARE(ReportFixture::texts(m_k->render(path, m_k->selecting({R"({Master.Id} = "none")"}))),
             (QStringList{"Other species", "B1"}));

    // A list longer than a page goes on over the next page, cut between its lines.
    const QString tall = m_k->writeReport("tall.rpt", R"(
table Master.db
selection {Master.Id} = "none"
subreport all
  table Master.db
  sort Master.Id
  band detail height=4
    text at=0,0 size=2,3.9 "{Master.Id}"
  end
end
band reportfooter height=10pt
  subreport all at=0,0 size=3,10pt
end
band pagefooter height=10pt
  text at=0,0 size=2,10pt "page {PageNumber}"
end
)");
    // Each sub-report row is 4 in (288 pt): 720 pt less the 10 pt footer leaves 710, room for two
    // rows (576) but not three (864), so P2 goes to page 2.
    const auto r = m_k->render(tall);
    QCOMPARE(r.pages.size(), 2);
    QCOMPARE(ReportFixture::texts(r.pages.at(0)), (QStringList{"B1", "P1", "page 1"}));
    QCOMPARE(ReportFixture::texts(r.pages.at(1)), (QStringList{"P2", "page 2"}));
    // The list goes on from the top margin of page 2, 36 pt.
    QCOMPARE(r.pages.at(1).items.first().rect.top(), 36.0);
}

void ReportLayoutTest::secondReadingOfATableAndLimits() {
    // Three pairings of B1 (Cy) with P1 (Ada) and P2 (Bea) in April.
    m_k->addActivity("B1", "2024-04-01", "Paired", {{"PairedWith", "P1"}});
    m_k->addActivity("B1", "2024-04-03", "Paired", {{"PairedWith", "P2"}});
    m_k->addActivity("B1", "2024-04-09", "Paired", {{"PairedWith", "P1"}});
    const QString path = m_k->writeReport("alias.rpt", R"(
table Activity.db
table Master.db on Activity.Id = Master.Id
table Master.db as Female on Activity.PairedWith = Female.Id
selection {Activity.Activity} = "Paired"
sort Activity.Date desc
limit 2
subreport feeds
  table Activity.db
  link Activity.Id = Female.Id
  selection {Activity.Activity} = "Feed"
  sort Activity.Date desc
  limit 1
  band detail height=10pt
    text at=0,0 size=3,10pt "last fed {Activity.Date}"
  end
end
band detail height=10pt
  text at=0,0 size=4,10pt "{Master.Name} with {Female.Name}"
  subreport feeds at=4,0 size=3,10pt
end
)");
    // Newest first and limited to 2, the main rows are April 9 with Ada and April 3 with Bea;
    // April 1 is cut. The sub-report reads Activity again, linked through the Female reading:
    // Ada's latest feed is February 5, limited to one, and Bea has no feed, so nothing prints for
    // her.
    QCOMPARE(ReportFixture::texts(m_k->render(path)),
             (QStringList{"Cy with Ada", "last fed 02/05/2024", "Cy with Bea"}));
    m_k->exec("DELETE FROM activity WHERE Activity = 'Paired'");
}

void ReportLayoutTest::labelGridFillsSheetsFromTheStartPosition() {
    // Five labels, L0 to L4, are picked out by the name they share.
    for (int i = 0; i < 5; ++i)
        m_k->addAnimal(QString("L%1").arg(i), "label");
    const QString path = m_k->writeReport("grid.rpt", R"(
page size=letter margins=0.5
labels width=2.4 height=1 columns=3 rows=2 hgap=0.125 vgap=0.25 start=2
table Master.db
sort Master.Id
band label
  text at=0.1,0.1 size=2,0.3 "{Master.Id}"
end
)");
    const auto r = m_k->render(path, m_k->selecting({R"({Master.Name} = "label")"}));
    QCOMPARE(r.pages.size(), 1);
    QCOMPARE(ReportFixture::texts(r.pages.at(0)), (QStringList{"L0", "L1", "L2", "L3", "L4"}));
    const auto at = [&](int i) { return r.pages.at(0).items.at(i).rect.topLeft(); };
    // The grid starts at the half-inch margin, and the text sits 0.1 in (7.2 pt) inside each
    // label.
    const double x0 = 36 + 7.2, y0 = 36 + 7.2;
    // Columns step by width plus gap, 2.4 + 0.125 = 2.525 in; start=2 leaves the first cell empty,
    // so L0 takes the second.
    QCOMPARE(at(0), QPointF(x0 + 2.525 * 72, y0));         // position 2
    QCOMPARE(at(1), QPointF(x0 + 2 * 2.525 * 72, y0));     // position 3
    // Rows step by 1 + 0.25 = 1.25 in; after position 3, the grid wraps to the first column of row
    // 2.
    QCOMPARE(at(2), QPointF(x0, y0 + 1.25 * 72));          // second row
    QCOMPARE(at(4), QPointF(x0 + 2 * 2.525 * 72, y0 + 1.25 * 72));
    // A sixth label would start the second sheet at its first position.
    m_k->addAnimal("L5", "label");
    const auto r2 = m_k->render(path, m_k->selecting({R"({Master.Name} = "label")"}));
    QCOMPARE(r2.pages.size(), 2);
    QCOMPARE(ReportFixture::texts(r2.pages.at(1)), QStringList{"L5"});
    // start applies only to the first sheet: L5 takes the first cell of sheet 2.
    QCOMPARE(r2.pages.at(1).items.first().rect.topLeft(), QPointF(x0, y0));
    // Removes the labels from both tables that addAnimal wrote.
    m_k->exec("DELETE FROM master WHERE Name = 'label'");
    m_k->exec("DELETE FROM master2 WHERE Id LIKE 'L%'");
}

void ReportLayoutTest::barcodeCarriesTheCodeExactly() {
    // One animal per 2.25 x 1.25 in page, since the detail band starts a new page every time.
    const QString path = m_k->writeReport("code.rpt", R"(
page size=2.25,1.25 margins=0.05
table Master.db
table mastercodes.db on Master.Id = mastercodes.Id
sort Master.Id
band detail height=1.15 newpage
  barcode at=0.1,0.05 size=1.9,0.6 text "{mastercodes.Code}"
end
)");
    const auto r = m_k->render(path);
    const QList<PageItem> codes = ReportFixture::items(r, PageItem::Kind::Barcode);
    QCOMPARE(codes.size(), 3);
    // Sorted by Master.Id, B1's code comes first, and each code keeps its leading zeros.
    QCOMPARE(codes.at(0).text, QString("000000013"));
    QCOMPARE(codes.at(1).text, QString("000000007"));
    QCOMPARE(r.pages.size(), 3);
    const QImage& bars = codes.at(0).image;
    QVERIFY(!bars.isNull());
    // Quiet zones: ten blank modules either side before the first and after the last bar.
    const int y = bars.height() / 2;
    for (int x = 0; x < 10; ++x) {
        QCOMPARE(qGray(bars.pixel(x, y)), 255);
        QCOMPARE(qGray(bars.pixel(bars.width() - 1 - x, y)), 255);
    }
    // Pixel 10 at mid height must be dark: the first bar starts right after the ten blank pixels.
    QCOMPARE(qGray(bars.pixel(10, y)), 0);
    // The code printed under the bars, the bars above it.
    QCOMPARE(ReportFixture::texts(r.pages.at(0)), QStringList{"000000013"});
    // The bottom of the barcode is at or above the top of the printed code, which is item 1 on the
    // page.
    QVERIFY(codes.at(0).rect.bottom() <= r.pages.at(0).items.at(1).rect.top() + 0.01);

    // Data Code 128 cannot carry is refused with the data named.
    const QString bad = m_k->writeReport("badcode.rpt", "table Master.db\nband detail height=1\n  barcode at=0,0 "
                                                        "size=2,1 \"{Master.Notes}\"\nend\n");
    // 200 characters in the notes of P1, the only animal this run selects.
    m_k->exec("UPDATE master SET Notes = ? WHERE Id = 'P1'", {QString(200, 'x')});
    try {
        m_k->render(bad, m_k->selecting({R"({Master.Id} = "P1")"}));
        QFAIL("rendered");
    } catch (const reports::ReportError& e) {
        // The message starts with the data that could not be encoded.
        QVERIFY2(e.message().startsWith("Cannot make a barcode of \"xxxx"), qPrintable(e.message()));
    }
    // Clears the notes so that later reports see them empty.
    m_k->exec("UPDATE master SET Notes = NULL");
}

void ReportLayoutTest::logoOnEveryPageHeader() {
    const QString path = m_k->writeReport("logo.rpt", R"(
table Master.db
table usersetup.DB
band pageheader height=1
  image at=0,0 size=1,1 field=usersetup.Logo
end
band detail height=1 newpage
  text at=0,0 size=1,0.2 "{Master.Id}"
end
)");
    // Three pages, one per animal, because of newpage; the page header repeats the logo on each.
    const auto r = m_k->render(path);
    QCOMPARE(r.pages.size(), 3);
    const QList<PageItem> logos = ReportFixture::items(r, PageItem::Kind::Image);
    QCOMPARE(logos.size(), 3);
    // 40 x 20 fitted into one inch square: full width, centred.
    QCOMPARE(logos.first().rect, QRectF(36, 36 + 18, 72, 36));
    // A pixel of the item's image shows that the logo was decoded, not just given a place.
    QCOMPARE(logos.first().image.pixelColor(5, 5), QColor(Qt::darkGreen));
    // Bytes that are no picture leave the box empty.
    m_k->exec("UPDATE usersetup SET Logo = X'00010203'");
    QCOMPARE(ReportFixture::items(m_k->render(path), PageItem::Kind::Image).size(), 0);
    m_k->exec("UPDATE usersetup SET Logo = NULL");
}

void ReportLayoutTest::chartDrawsALinePerSeries() {
    const QString path = m_k->writeReport("chart.rpt", R"X(
table Activity.db
table Master.db on Activity.Id = Master.Id
band reportfooter height=3
  chart at=0,0 size=6,3 x=Activity.Date y=Activity.Weight series=Master.Name title="Weight (g)"
end
)X");
    // Only P1 and P2 rows: P1 has three weights and P2 one, and each animal's name makes a series.
    const auto r = m_k->render(path, m_k->selecting({R"({Activity.Id} in ["P1", "P2"])"}));
    const QList<PageItem> polylines = ReportFixture::items(r, PageItem::Kind::Polyline);
    // One polyline per series, Ada's first; Bea's single point still makes a polyline of its own.
    QCOMPARE(polylines.size(), 2);
    QCOMPARE(polylines.at(0).points.size(), 3);
    QCOMPARE(polylines.at(1).points.size(), 1);
    // P1's weights grow: each point higher (smaller y) and later (larger x) than the one before.
    const QPolygonF& p = polylines.at(0).points;
    QVERIFY(p.at(1).x() > p.at(0).x() && p.at(2).x() > p.at(1).x());
    QVERIFY(p.at(1).y() < p.at(0).y() && p.at(2).y() < p.at(1).y());
    const QStringList texts = ReportFixture::texts(r);
    QVERIFY(texts.contains("Weight (g)"));
    QVERIFY(texts.contains("Ada") && texts.contains("Bea"));
    // The first and last dates, January 5 and March 5, appear as texts in the run's US date style.
    QVERIFY(texts.contains("01/05/2024") && texts.contains("03/05/2024"));
}

void ReportLayoutTest::orientationOfTheRun_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("run"); // 0 the file's, 1 portrait, 2 landscape
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("the file's landscape") << "size=letter orientation=landscape" << 0 << QSizeF(792, 612);
    // A landscape run turns the letter page: 612 x 792 becomes 792 x 612.
    QTest::newRow("a run turns a portrait page") << "size=letter orientation=portrait" << 2 << QSizeF(792, 612);
    QTest::newRow("a run turns a page of no orientation") << "size=a4" << 2 << QSizeF(842, 595);
    // A group's portrait setting (the template rows of a new data folder) keeps a chart landscape.
    QTest::newRow("a portrait run keeps a landscape design") << "size=letter orientation=landscape" << 1
                                                              << QSizeF(792, 612);
    // A page written as width,height keeps its shape whether the run asks for landscape or
    // portrait.
    QTest::newRow("a roll label stays as written") << "size=2.25in,1.25in margins=0" << 2 << QSizeF(162, 90);
    QTest::newRow("a roll label, portrait run") << "size=2.25in,1.25in margins=0" << 1 << QSizeF(162, 90);
    QTest::newRow("a card written upright") << "size=4in,6in" << 2 << QSizeF(288, 432);
    // A label sheet stays portrait letter even under a landscape run.
    QTest::newRow("a label sheet stays as written")
        << "size=letter margins=0.5in,0.1875in\nlabels width=2.625in height=1in columns=3 rows=10\nband label\nend" << 2
        << QSizeF(612, 792);
    // An exact size does follow the file's own orientation: 4 x 6 in turns to 432 x 288 pt, even
    // under a portrait run.
    QTest::newRow("an exact size turned by the file") << "size=4in,6in orientation=landscape" << 1
                                                      << QSizeF(432, 288);
}

void ReportLayoutTest::orientationOfTheRun() {
    QFETCH(QString, page);
    QFETCH(int, run);
    QFETCH(QSizeF, size);
    const QString path = m_k->writeReport("orient.rpt", "page " + page + "\ntable Master.db\n");
    auto in = m_k->input();
    // run goes straight into RunInput::orientation, with the meanings of 0, 1 and 2 given for the
    // data column.
    in.orientation = run;
    const auto r = m_k->render(path, in);
    QCOMPARE(r.layout.fullRect(QPageLayout::Point).size(), size);
}

void ReportLayoutTest::paintsOntoAnImage() {
    const QString path = m_k->writeReport("paint.rpt", R"(
page size=3,2 margins=0
table mastercodes.db
band detail height=2
  box at=0,0 size=3,0.5 pen=0 fill=#ff0000
  barcode at=0,1 size=3,1 "{mastercodes.Code}"
end
)");
    // Only P1's code is painted; the red box covers the top 0.5 in across the full width.
    const auto r = m_k->render(path, m_k->selecting({R"({mastercodes.Id} = "P1")"}));
    // 144 dots per inch: twice the points.
    QImage page(432, 288, QImage::Format_RGB32);
    // 5669 dots per metre is 144 dpi (144 / 0.0254), matching the existing note of two pixels per
    // point.
    page.setDotsPerMeterX(5669);
    page.setDotsPerMeterY(5669);
    page.fill(Qt::white);
    QPainter painter(&page);
    reports::paintPage(r, 0, painter);
    painter.end();
    // (200, 30) is 15 pt down, inside the 36 pt red box; (200, 110) is 55 pt down, between the box
    // and the barcode.
    QCOMPARE(page.pixelColor(200, 30), QColor(Qt::red));
    QCOMPARE(page.pixelColor(200, 110), QColor(Qt::white));
    int dark = 0;
    // Row 216 is at 108 pt, the middle of the barcode's 72 to 144 pt band; between 100 and 330 of
    // its 432 pixels must be dark.
    for (int x = 0; x < 432; ++x)
        dark += qGray(page.pixel(x, 216)) < 128;
    QVERIFY2(dark > 100 && dark < 330, qPrintable(QString::number(dark)));
    for (int x = 0; x < 20; ++x)
        QCOMPARE(qGray(page.pixel(x, 216)), 255); // quiet zone
}

void ReportLayoutTest::photosOfEachRowAreDecodedAtTheirPrintedSize() {
    // A camera-sized photo for P1, bytes that are no picture for P2.
    m_k->exec("INSERT INTO photos (Id, Stamp, Photo) VALUES ('P1', '1', ?), ('P2', '2', X'00010203')",
              {test::pictureBytes(2400, 1800, "JPEG", Qt::blue)});
    const QString path = m_k->writeReport("photos.rpt", R"(
page size=3,2 margins=0
table Photos.db
sort Photos.Id
band detail height=2 newpage
  image at=0.5,0 size=2,2 field=Photos.Photo
end
)");
    const auto r = m_k->render(path);
    // The photo rows are deleted before any decoding or painting, so the page items must carry
    // their own picture bytes.
    m_k->exec("DELETE FROM photos");
    const QList<PageItem> photos = ReportFixture::items(r, PageItem::Kind::Image);
    // P2's bytes are no picture and give no image item.
    QCOMPARE(photos.size(), 1);
    QCOMPARE(photos.first().rect, QRectF(36, 18, 144, 108)); // 4:3 fitted, centred
    // Held as stored until painted, then read at 300 dots per inch of its box, not 2400 x 1800.
    QVERIFY(photos.first().image.isNull());
    // 300 dpi of a 2 x 1.5 in box is 600 x 450 pixels; the 144 x 108 pt box sits at 36 + 0.5 in
    // and is centred (144 − 108) / 2 = 18 pt down in the 2 in square.
    QCOMPARE(reports::PictureFit::decode(photos.first().picture, photos.first().rect.size()).size(), QSize(600, 450));
    QImage page(216, 144, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    reports::paintPage(r, 0, painter);
    painter.end();
    // (108, 72) is the centre of the fitted photo, at 36 + 72 across and 18 + 54 down.
    QCOMPARE(page.pixelColor(108, 72).blue() > 200 && page.pixelColor(108, 72).red() < 60, true);
    // (108, 10) lies above the photo's top edge at 18, so it stays white.
    QCOMPARE(page.pixelColor(108, 10), QColor(Qt::white));
}

void ReportLayoutTest::writesPdf() {
    const QString path = m_k->writeReport("pdf.rpt", R"(
table Master.db
band detail height=1 newpage
  text at=0,0 size=3,0.3 "{Master.Id}"
end
)");
    const auto r = m_k->render(path);
    const QString pdf = m_k->folders.root() + "out.pdf";
    reports::writePdf(r, pdf);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // Three pages, one per animal, so the PDF's page tree has a count of 3.
    QVERIFY(bytes.contains("/Count 3"));
    try {
        // A path in a folder that does not exist makes writePdf throw a ReportError.
        reports::writePdf(r, m_k->folders.root() + "no/such/folder/out.pdf");
        QFAIL("written");
    } catch (const reports::ReportError& e) {
        QVERIFY2(e.message().startsWith("Cannot write the PDF file"), qPrintable(e.message()));
    }
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ReportLayoutTest)
#include "ReportLayoutTest.moc"
