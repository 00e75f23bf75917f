/*
 * Tests CollectionFilter, which keeps four marks (three hide options and show all), reads and
 * writes them as "true"/"false" lines, and turns the checked hide option into a filter expression.
 * Each case gives the lines read at start or a series of clicks, then compares the marks and the
 * filter text. At most one hide option stays checked, and show all clears it.
 */
#include "records/CollectionFilter.h"

#include <QTest>

using tovan::records::CollectionFilter;

class CollectionFilterTest : public QObject {
    Q_OBJECT

private slots:
    void startLines_data();
    void startLines();
    void clicks();
};

void CollectionFilterTest::startLines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("filter");
    QTest::newRow("nothing") << QStringList{"false", "false", "false", "false"}
                             << QStringList{"false", "false", "false", "false"} << "";
    // The first line is hide sold, which filters on Sold = 'False'.
    QTest::newRow("hide sold") << QStringList{"true", "false", "false", "false"}
                               << QStringList{"true", "false", "false", "false"} << "Sold = 'False'";
    // Two hide lines are true; only the later one is kept, so the filter is on Inactive.
    QTest::newRow("later line replaces earlier") << QStringList{"true", "false", "true", "false"}
                                                 << QStringList{"false", "false", "true", "false"}
                                                 << "Inactive = 'False'";
    // A true show-all line clears the hide mark but keeps its own mark when read from the file.
    QTest::newRow("show all clears") << QStringList{"false", "true", "false", "true"}
                                     << QStringList{"false", "false", "false", "true"} << "";
    // A file of only two lines is padded with false to four marks.
    QTest::newRow("short file") << QStringList{"false", "true"} << QStringList{"false", "true", "false", "false"}
                                << "Dead = 'False'";
}

void CollectionFilterTest::startLines() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, checked);
    QFETCH(QString, filter);
    CollectionFilter f;
    f.applyLines(lines);
    QCOMPARE(f.lines(), checked);
    QCOMPARE(f.filterText(), filter);
}

void CollectionFilterTest::clicks() {
    CollectionFilter f;
    f.click(CollectionFilter::HideSold);
    f.click(CollectionFilter::HideDeceased);
    // Clicking a second hide option unchecks the first, so only the deceased filter remains.
    QVERIFY(!f.checked(CollectionFilter::HideSold));
    QCOMPARE(f.filterText(), QString("Dead = 'False'"));
    f.click(CollectionFilter::HideDeceased); // clicking a checked item shows all
    QCOMPARE(f.filterText(), QString());
    QCOMPARE(f.lines(), QStringList({"false", "false", "false", "false"}));
    f.click(CollectionFilter::HideInactives);
    // After a click on show all, no mark is set, unlike reading a true show-all line from the
    // file.
    f.click(CollectionFilter::ShowAll); // does not set its own mark
    QCOMPARE(f.lines(), QStringList({"false", "false", "false", "false"}));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(CollectionFilterTest)
#include "CollectionFilterTest.moc"
