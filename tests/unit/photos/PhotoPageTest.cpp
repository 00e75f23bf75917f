// The printed page of one photo: ID, date and comments above the picture, which fills the rest
// of the page keeping its proportions.
#include "photos/PhotoPage.h"

#include <QTest>

using namespace tovan;
using reports::PageItem;

namespace {

// 500 x 700 points with no margins: the page is the paint area.
QPageLayout testLayout() {
    return QPageLayout(QPageSize(QSizeF(500, 700), QPageSize::Point), QPageLayout::Portrait, QMarginsF());
}

QList<PageItem> itemsOf(const reports::RenderedReport& r, PageItem::Kind kind) {
    QList<PageItem> out;
    for (const PageItem& item : r.pages.value(0).items)
        if (item.kind == kind)
            out << item;
    return out;
}

QImage picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    return image;
}

} // namespace

class PhotoPageTest : public QObject {
    Q_OBJECT

private slots:
    void pictureFillsTheRestKeepingItsShape_data();
    void pictureFillsTheRestKeepingItsShape();
    void textsNameTheAnimalDateAndComments();
};

void PhotoPageTest::pictureFillsTheRestKeepingItsShape_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(2000, 1000);
    QTest::newRow("tall") << QSize(300, 1200);
    QTest::newRow("tiny") << QSize(8, 6); // enlarged to the page
}

void PhotoPageTest::pictureFillsTheRestKeepingItsShape() {
    QFETCH(QSize, size);
    photos::Photo photo;
    photo.id = "A1";
    const reports::RenderedReport r = photos::PhotoPage::build(photo, picture(size.width(), size.height()),
                                                               "MM/dd/yyyy", testLayout());
    QCOMPARE(r.pages.size(), 1);
    const QList<PageItem> images = itemsOf(r, PageItem::Kind::Image);
    QCOMPARE(images.size(), 1);
    const QRectF rect = images.first().rect;
    QCOMPARE(images.first().image.size(), size);
    QVERIFY(qAbs(rect.width() / rect.height() - double(size.width()) / size.height()) < 0.01);
    // Inside the page, below the texts, centred, touching the page's sides or its foot.
    const double textBottom = itemsOf(r, PageItem::Kind::Text).last().rect.bottom();
    QVERIFY(rect.top() > textBottom);
    QVERIFY(rect.left() >= 0 && rect.right() <= 500.01 && rect.bottom() <= 700.01);
    QVERIFY(qAbs(rect.left() - (500 - rect.right())) < 0.01);
    QVERIFY(qAbs(rect.width() - 500) < 0.01 || qAbs(rect.bottom() - 700) < 0.01);
}

void PhotoPageTest::textsNameTheAnimalDateAndComments() {
    photos::Photo photo;
    photo.id = "BP-2024-7";
    photo.dateTaken = QDate(2024, 3, 5);
    photo.comments = "After the first shed.\n";
    reports::RenderedReport r = photos::PhotoPage::build(photo, picture(10, 10), "dd/MM/yyyy", testLayout());
    QStringList texts;
    for (const PageItem& item : itemsOf(r, PageItem::Kind::Text))
        texts << item.text;
    QCOMPARE(texts, QStringList({"Id: BP-2024-7", "Date: 05/03/2024", "After the first shed."}));

    // No date, no comments: the ID alone; a photo without a picture prints its texts only.
    photo.dateTaken = QDate();
    photo.comments.clear();
    r = photos::PhotoPage::build(photo, QImage(), "dd/MM/yyyy", testLayout());
    QCOMPARE(itemsOf(r, PageItem::Kind::Text).size(), 1);
    QVERIFY(itemsOf(r, PageItem::Kind::Image).isEmpty());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(PhotoPageTest)
#include "PhotoPageTest.moc"
