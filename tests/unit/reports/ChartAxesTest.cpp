// Chart axes: round dates on the x axis, titles that show parameters and fields.
#include "ReportFixture.h"
#include "reports/engine/LineChart.h"

#include <QRegularExpression>

using namespace tovan;
using test::ReportFixture;

// Each slot ending in _data fills rows that QtTest hands, one at a time, to the slot of the same
// name without the suffix, where QFETCH reads the row's columns.
class ChartAxesTest : public QObject {
    Q_OBJECT

private slots:
    void dateTicks_data();
    void dateTicks();
    void titlesShowParametersAndUnits();
    void dateLabelsNeverOverlap_data();
    void dateLabelsNeverOverlap();
    void manySeriesStayInTheChart();
};

// Each row gives a date range, the most ticks allowed and the exact ticks expected, so the step
// chosen can be read off. For example, 1 to 20 January with at most 5 ticks expects a 7-day step
// (1, 8, 15; the 22nd is past the end). Starting on 5 January drops 1 January, because ticks only
// fall inside the range. Monthly ticks from mid-November 2023 to the end of 2024 would be 13, more
// than 6, so the expected step is quarters, and the leap day does not move 1 April.
void ChartAxesTest::dateTicks_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("most");
    QTest::addColumn<QList<QDate>>("ticks");
    QTest::newRow("days") << QDate(2024, 1, 30) << QDate(2024, 2, 2) << 10
                          << QList<QDate>{{2024, 1, 30}, {2024, 1, 31}, {2024, 2, 1}, {2024, 2, 2}};
    QTest::newRow("weeks") << QDate(2024, 1, 1) << QDate(2024, 1, 20) << 5
                           << QList<QDate>{{2024, 1, 1}, {2024, 1, 8}, {2024, 1, 15}};
    QTest::newRow("first days of months") << QDate(2024, 1, 5) << QDate(2024, 4, 2) << 5
                                          << QList<QDate>{{2024, 2, 1}, {2024, 3, 1}, {2024, 4, 1}};
    QTest::newRow("quarters over a leap day") << QDate(2023, 11, 15) << QDate(2024, 12, 31) << 6
                                              << QList<QDate>{{2024, 1, 1}, {2024, 4, 1}, {2024, 7, 1}, {2024, 10, 1}};
    QTest::newRow("years") << QDate(2015, 6, 1) << QDate(2024, 6, 1) << 10
                           << QList<QDate>{{2016, 1, 1}, {2017, 1, 1}, {2018, 1, 1}, {2019, 1, 1}, {2020, 1, 1},
                                           {2021, 1, 1}, {2022, 1, 1}, {2023, 1, 1}, {2024, 1, 1}};
    // When from equals to, the single expected tick is that date itself.
    QTest::newRow("one day") << QDate(2024, 1, 1) << QDate(2024, 1, 1) << 3 << QList<QDate>{{2024, 1, 1}};
}

void ChartAxesTest::dateTicks() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, most);
    QFETCH(QList<QDate>, ticks);
    // QCOMPARE on two QLists compares them element by element, so count, order and every date must
    // match.
    QCOMPARE(reports::LineChart::dateTicks(from, to, most), ticks);
}

// The chart title takes the parameter's default, and the y title takes the unit from the data rows
// ("g"). The x axis is expected to label the first and last data dates plus the first days of
// February and March between them.
void ChartAxesTest::titlesShowParametersAndUnits() {
    ReportFixture f;
    f.addAnimal("P1", "Ada");
    f.addActivity("P1", "2024-01-05", "Measurements", {{"Weight", 50}, {"WeightUnit", "g"}});
    f.addActivity("P1", "2024-04-20", "Measurements", {{"Weight", 90}, {"WeightUnit", "g"}});
    // The X delimiter lets the report text hold quotes and parentheses unescaped.
    const QString path = f.writeReport("chart.rpt", R"X(
parameter 0 Species text default="Python regius"
table Activity.db
table Master.db on Activity.Id = Master.Id
selection {Master.Species} = {?Species}
band reportfooter height=3
  chart at=0,0 size=6,3 x=Activity.Date y=Activity.Weight series=Master.Name title="Growth of {?Species}" xtitle="Date weighed" ytitle="Weight ({Activity.WeightUnit})"
end
)X");
    const QStringList texts = ReportFixture::texts(f.render(path));
    // On failure the message lists every text drawn, joined with '|', so a missing or misspelled
    // label can be spotted.
    for (const QString t : {"Growth of Python regius", "Date weighed", "Weight (g)", "01/05/2024", "02/01/2024",
                             "03/01/2024", "04/20/2024"})
        QVERIFY2(texts.contains(t), qPrintable(t + " not in " + texts.join('|')));
    // April 1st would print under the last date, kept inside the chart's box.
    QVERIFY(!texts.contains("04/01/2024"));
}

// Each row is a date range and a chart width, chosen so that round dates fall close to the first
// or last date or crowd a narrow chart.
void ChartAxesTest::dateLabelsNeverOverlap_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<double>("width"); // points
    // A round date just before the last one: the last label, kept inside the box, must not cover it.
    QTest::newRow("years, last date after the last half year") << QDate(2022, 6, 15) << QDate(2026, 12, 11) << 720.0;
    QTest::newRow("months in a narrow chart") << QDate(2024, 1, 2) << QDate(2024, 12, 30) << 200.0;
    QTest::newRow("first date just before a month") << QDate(2024, 1, 30) << QDate(2024, 6, 2) << 300.0;
}

void ChartAxesTest::dateLabelsNeverOverlap() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(double, width);
    // A single two-point series makes the x axis run exactly from the first date to the last.
    const reports::LineChart::Series s{"A", {{from, 10}, {to, 20}}};
    // Only texts shaped like MM/dd/yyyy dates count as labels, so titles and value labels are left
    // out of the overlap check.
    const QRegularExpression date(R"(^\d\d/\d\d/\d{4}$)");
    QList<QRectF> labels;
    for (const reports::PageItem& i :
         reports::LineChart::items(QRectF(0, 0, width, 200), {}, {s}, QFont("DejaVu Sans", 8), "MM/dd/yyyy"))
        if (i.kind == reports::PageItem::Kind::Text && date.match(i.text).hasMatch())
            labels << i.rect;
    // At least two date labels must be drawn, or there would be no pair to check.
    QVERIFY(labels.size() >= 2);
    // The labels are sorted by left edge so that neighbours on the axis are compared, whatever
    // order the items come in.
    std::sort(labels.begin(), labels.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    // Labels may touch but not overlap; the 1e-6 allowance keeps rounding in the layout from
    // failing labels that only touch.
    for (int i = 1; i < labels.size(); ++i)
        QVERIFY2(labels.at(i - 1).right() <= labels.at(i).left() + 1e-6,
                 qPrintable(QString("label %1 overlaps the next").arg(i - 1)));
}

// A thousand series with distinct names and distinct first values must not push any item outside
// the chart's box.
void ChartAxesTest::manySeriesStayInTheChart() {
    // A whole species: the legend keeps to the bottom of the chart and counts the rest.
    QList<reports::LineChart::Series> many;
    for (int i = 0; i < 1000; ++i)
        many << reports::LineChart::Series{QString("A%1").arg(i), {{QDate(2024, 1, 1), 10.0 + i}, {QDate(2024, 6, 1), 900.0}}};
    const QRectF box(0, 0, 720, 330);
    const QList<reports::PageItem> items =
        reports::LineChart::items(box, {"Weight", {}, {}}, many, QFont("DejaVu Sans", 8), "MM/dd/yyyy");
    QStringList texts;
    for (const reports::PageItem& i : items) {
        // The rect is normalized so that an item with a negative width or height is checked by its
        // real edges.
        const QRectF r = i.rect.normalized();
        // Half a point of slack on each side allows for rounding; the failure message names the
        // item and its rect.
        QVERIFY2(r.left() >= box.left() - 0.5 && r.right() <= box.right() + 0.5 && r.top() >= box.top() - 0.5 &&
                     r.bottom() <= box.bottom() + 0.5,
                 qPrintable(QString("%1 %2,%3 %4x%5").arg(i.text).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        texts << i.text;
    }
    const QRegularExpression more(R"(^\.\.\. and (\d+) more$)");
    const QStringList counted = texts.filter(more);
    // Exactly one "... and N more" text must appear for the series left out of the legend.
    QCOMPARE(counted.size(), 1);
    const int legend = int(texts.filter(QRegularExpression(R"(^A\d+$)")).size());
    QVERIFY(legend >= 3);
    // The legend names plus the counted rest must come to 1000, so no series is both shown and
    // counted, and none is lost.
    QCOMPARE(legend + more.match(counted.first()).captured(1).toInt(), 1000);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ChartAxesTest)
#include "ChartAxesTest.moc"
