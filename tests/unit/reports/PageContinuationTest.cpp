// Bands and sub-reports longer than the room left on a page go on over the next pages: every row
// is printed, and nothing is drawn below a page's printable area.
#include "ReportFixture.h"

using namespace tovan;
using test::ReportFixture;

namespace {

// A1 gets 547 Feed activities on consecutive days from 2020-01-01, with notes "row 1" to "row
// 547". The ISO dates sort in the same order as the row numbers. B2 is male and has a single Shed
// activity.
struct Collection : ReportFixture {
    Collection() {
        addAnimal("A1", "Ann");
        addAnimal("B2", "Bob", "M");
        for (int i = 0; i < 547; ++i)
            addActivity("A1", QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate), "Feed", {{"Notes", QString("row %1").arg(i + 1)}});
        addActivity("B2", "2024-01-01", "Shed", {{"Notes", "B2 only"}});
    }
};

// Every text on the pages, checking that each lies inside the page's printable area.
QStringList placedTexts(const reports::RenderedReport& r) {
    // Text items are checked against the page's printable area with half a point of tolerance for
    // rounding. An offending text is still listed under its own name, so the row comparisons stay
    // complete.
    const QRectF area = r.layout.paintRectPoints();
    QStringList out;
    for (const reports::RenderedPage& p : r.pages)
        for (const reports::PageItem& it : p.items)
            if (it.kind == reports::PageItem::Kind::Text) {
                if (it.rect.bottom() > area.bottom() + 0.5 || it.rect.top() < area.top() - 0.5)
                    out << "OFF PAGE: " + it.text;
                out << it.text;
            }
    return out;
}

// Every activity of the main row's animal, one line each.
const QString history = R"(subreport history
  table Activity.db
  link Activity.Id = Master.Id
  sort Activity.Date
  band detail height=12pt
    text at=0,0 size=2in,12pt "{Activity.Notes}"
  end
end)";

// Both ends are inclusive; (6, 10) gives "row 6" to "row 10".
QStringList expectedRows(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString("row %1").arg(i);
    return out;
}

} // namespace

class PageContinuationTest : public QObject {
    Q_OBJECT

private slots:
    // The collection is built once and shared, since each test only writes and renders its own
    // report file against it.
    void initTestCase() { m_c = std::make_unique<Collection>(); }
    void cleanupTestCase() { m_c.reset(); }
    void longSubreportGoesOnOverPages_data();
    void longSubreportGoesOnOverPages();
    void longSubreportOnALabelGoesOnOverLabels();
    void aRowStartingAtTheEdgeGoesOnTheNext_data();
    void aRowStartingAtTheEdgeGoesOnTheNext();

private:
    std::unique_ptr<Collection> m_c;
};

// The placement line becomes the band that holds the sub-report, and the page size is either
// letter or a 4 x 6 inch card.
void PageContinuationTest::longSubreportGoesOnOverPages_data() {
    QTest::addColumn<QString>("placement");
    QTest::addColumn<QString>("pageSize");
    QTest::newRow("in a detail band, letter") << "band detail height=0.5in" << "letter";
    QTest::newRow("in a group header with a line above it") << "band groupheader 1 height=0.5in" << "letter";
    QTest::newRow("on a 4 x 6 card") << "band detail height=0.5in newpage" << "4in,6in";
}

void PageContinuationTest::longSubreportGoesOnOverPages() {
    QFETCH(QString, placement);
    QFETCH(QString, pageSize);
    // arg() fills %1 with the page size, %2 with the band line and %3 with the sub-report
    // definition, whatever their order in the text.
    const QString path = m_c->writeReport("long.rpt", QString(R"(page size=%1 margins=0.25in
table Master.db
group Master.Id
%3
band pageheader height=14pt
  text at=0,0 size=2in,12pt "Header"
end
%2
  text at=0,0 size=2in,12pt "{Master.Id}"
  box at=0,0.15in size=3in,0.3in pen=0.5
  subreport history at=0.2in,0.3in size=3in,12pt
end
band groupfooter 1 height=14pt
  text at=0,0 size=2in,12pt "end of {Master.Id}"
end
)")
                                                        .arg(pageSize, placement, history));
    const reports::RenderedReport r = m_c->render(path);
    const QStringList shown = placedTexts(r);
    QCOMPARE(shown.filter("OFF PAGE"), QStringList{});
    // Each of the 547 rows appears once and in date order, so none is lost or repeated at a page
    // break.
    QCOMPARE(shown.filter(QRegularExpression("^row ")), expectedRows(1, 547));
    // The group header and footer texts keep their order around the continued sub-report.
    QCOMPARE(shown.filter(QRegularExpression("^(A1|B2|end of|B2 only)")),
             (QStringList{"A1", "end of A1", "B2", "B2 only", "end of B2"}));
    // The page header heads every page, and the rows fill the pages rather than one each.
    QCOMPARE(shown.count("Header"), r.pages.size());
    // For example, a printable height of 756 points gives 63 rows a page and int(547 / 63) = 8.
    // Between 8 and 12 pages then pass, which leaves room for the header and group bands.
    const double rowsPerPage = r.layout.paintRectPoints().height() / 12;
    QVERIFY(r.pages.size() >= int(547 / rowsPerPage) && r.pages.size() <= int(547 / rowsPerPage) + 4);
}

void PageContinuationTest::longSubreportOnALabelGoesOnOverLabels() {
    // The page is exactly one label, with no margins, so each label is a page.
    const QString path = m_c->writeReport("longlabel.rpt", R"(page size=2.25in,1.25in margins=0
labels width=2.25in height=1.25in
table Master.db
sort Master.Id
)" + history + R"(
band label
  text at=0,0 size=2in,12pt "{Master.Id}"
  subreport history at=0.1in,0.2in size=2in,12pt
end
)");
    const reports::RenderedReport r = m_c->render(path);
    const QStringList shown = placedTexts(r);
    QCOMPARE(shown.filter("OFF PAGE"), QStringList{});
    QCOMPARE(shown.filter(QRegularExpression("^row ")), expectedRows(1, 547));
    // 90 points a label: the first holds 6 rows under the ID, the next 7 each; B2's label follows.
    QCOMPARE(r.pages.size(), 1 + (547 - 6 + 6) / 7 + 1);
    // Once all of A1's rows have been printed, B2's label comes last with only its own row.
    QCOMPARE(ReportFixture::texts(r.pages.last()), (QStringList{"B2", "B2 only"}));
}

void PageContinuationTest::aRowStartingAtTheEdgeGoesOnTheNext_data() {
    QTest::addColumn<QString>("labels");
    // An empty labels line leaves an ordinary page report that uses a detail band.
    QTest::newRow("pages") << "";
    QTest::newRow("labels") << "labels width=2.25in height=1.25in";
}

// 90 points a page or label, rows of 18: the sixth row starts exactly where the first page ends.
void PageContinuationTest::aRowStartingAtTheEdgeGoesOnTheNext() {
    QFETCH(QString, labels);
    const QString path = m_c->writeReport("edge.rpt", QString(R"(page size=2.25in,1.25in margins=0
%1
table Master.db
selection {Master.Id} = "A1"
subreport history
  table Activity.db
  link Activity.Id = Master.Id
  sort Activity.Date
  band detail height=18pt
    text at=0,0 size=2in,18pt "{Activity.Notes}"
  end
end
band %2
  subreport history at=0,0 size=2in,18pt
end
)")
                                                        .arg(labels, labels.isEmpty() ? "detail height=18pt" : "label"));
    const reports::RenderedReport r = m_c->render(path);
    const QStringList shown = placedTexts(r);
    QCOMPARE(shown.filter("OFF PAGE"), QStringList{});
    QCOMPARE(shown.filter(QRegularExpression("^row ")), expectedRows(1, 547));
    // Five rows fit on each page, so the 547 rows need (547 + 4) / 5 = 110 pages, which is 547 / 5
    // rounded up.
    QCOMPARE(r.pages.size(), (547 + 4) / 5);
    // The second page starts at row 6, which shows that the row starting exactly at the edge moved
    // to the next page.
    QCOMPARE(ReportFixture::texts(r.pages.at(1)), expectedRows(6, 10));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(PageContinuationTest)
#include "PageContinuationTest.moc"
