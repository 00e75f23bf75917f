// The rack sheet: titled with the rack ID, occupied cells without their "Bin n" prefix, and a
// large rack scaled to stay on the page.
#include "racks/RackSheet.h"

#include <QGuiApplication>
#include <QTest>

using namespace tovan;

class RackSheetTest : public QObject {
    Q_OBJECT

private slots:
    void staysOnThePage_data();
    void staysOnThePage();
    void cellTexts();
};

void RackSheetTest::staysOnThePage_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("3 x 2") << 3 << 2;
    // 27 by 37 is 999 tubs, the largest rack creation accepts; 1 by 999 is the tallest shape.
    QTest::newRow("27 x 37") << 27 << 37;
    QTest::newRow("1 x 999") << 1 << 999;
}

void RackSheetTest::staysOnThePage() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    racks::Rack rack;
    rack.id = "Big";
    rack.columns = columns;
    rack.rows = rows;
    const QPageLayout layout = racks::RackSheet::defaultLayout();
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    // No tubs are passed; the cell grid comes from the rack's size alone.
    const reports::RenderedReport r = racks::RackSheet::build(rack, {}, layout);
    QCOMPARE(r.pages.size(), 1);
    // Item rectangles are measured from the paint area's corner, so the area starts at 0,0 with
    // the paint rectangle's size.
    const QRectF area(QPointF(0, 0), layout.paintRect(QPageLayout::Point).size());
    int cells = 0;
    for (const reports::PageItem& item : r.pages.first().items) {
        // A hundredth of a point of tolerance absorbs rounding in the scaled layout.
        QVERIFY2(area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(item.rect), qPrintable(item.text));
        cells += item.kind == reports::PageItem::Kind::Rect;
    }
    // One rectangle per cell plus a header row and column: 3 by 2 gives 4 times 3, that is 12.
    QCOMPARE(cells, (columns + 1) * (rows + 1));
}

void RackSheetTest::cellTexts() {
    racks::Rack rack;
    rack.id = "R1";
    rack.columns = 2;
    rack.rows = 1;
    racks::Tub t;
    t.number = 2;
    t.animalId = "BP-7";
    t.foodType = "Mouse";
    t.foodState = "FT";
    t.foodQty = 1;
    // Without a layout argument build uses its own default.
    const reports::RenderedReport r = racks::RackSheet::build(rack, {t});
    QStringList texts;
    for (const reports::PageItem& item : r.pages.first().items)
        if (item.kind == reports::PageItem::Kind::Text)
            texts << item.text;
    // Empty tub 1 keeps its "Bin 1" text, while occupied tub 2 is printed without its "Bin 2"
    // prefix.
    QCOMPARE(texts, QStringList({"R1", "R1", "Column 1", "Column 2", "Row 1", "Bin 1", "BP-7 Mouse FT 1"}));
    // The first page item must carry an underlined font.
    QVERIFY(r.pages.first().items.first().font.underline());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(RackSheetTest)
#include "RackSheetTest.moc"
