// Decoding stored pictures at the size they are shown, and the loader answering only the newest
// request.
#include "TestPictures.h"
#include "photos/PictureLoader.h"

#include <QSignalSpy>
#include <QTest>

using namespace tovan;
using photos::PictureDecoder::decode;

class PictureDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void decodesToFit_data();
    void decodesToFit();
    void paletteColoursAtEverySize_data();
    void paletteColoursAtEverySize();
    void unreadableData_data();
    void unreadableData();
    void loaderAnswersOnlyTheNewest();
};

void PictureDecoderTest::decodesToFit_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("decoded");
    // 400 by 200 into 100 by 100: the scale is the smaller of 100/400 and 100/200, 0.25, giving
    // 100 by 50.
    QTest::newRow("wide into square") << QByteArray("PNG") << QSize(400, 200) << QSize(100, 100) << QSize(100, 50);
    // 300 by 600 into 150 by 150: the smaller scale, 150/600 = 0.25, gives 75 by 150.
    QTest::newRow("tall jpeg") << QByteArray("JPEG") << QSize(300, 600) << QSize(150, 150) << QSize(75, 150);
    // A box larger than the picture does not enlarge it.
    QTest::newRow("small stays small") << QByteArray("BMP") << QSize(40, 30) << QSize(400, 300) << QSize(40, 30);
    // An empty QSize box decodes at the picture's own size.
    QTest::newRow("own size") << QByteArray("PNG") << QSize(64, 48) << QSize() << QSize(64, 48);
}

void PictureDecoderTest::decodesToFit() {
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QSize, box);
    QFETCH(QSize, decoded);
    const photos::DecodedPicture p = decode(test::pictureBytes(size.width(), size.height(), format.constData()), box);
    QVERIFY(p.ok());
    QCOMPARE(p.image.size(), decoded);
    // fullSize reports the stored picture's dimensions whatever box it was decoded into.
    QCOMPARE(p.fullSize, size);
}

// A 1-bit palette PNG is its palette's colour whatever size it is decoded at (the General tab
// shows it stretched, the Photos tab at its own size).
void PictureDecoderTest::paletteColoursAtEverySize_data() {
    QTest::addColumn<QSize>("box");
    QTest::newRow("own size") << QSize();
    QTest::newRow("smaller") << QSize(100, 75);
    QTest::newRow("odd box") << QSize(137, 61);
}

void PictureDecoderTest::paletteColoursAtEverySize() {
    QFETCH(QSize, box);
    const photos::DecodedPicture p = decode(test::onePaletteColourPng(), box);
    QVERIFY2(p.ok(), qPrintable(p.error));
    QCOMPARE(p.fullSize, QSize(200, 150));
    // Counts every pixel that is not pure blue instead of stopping at the first, so one comparison
    // covers the whole decoded image.
    int wrong = 0;
    for (int y = 0; y < p.image.height(); ++y)
        for (int x = 0; x < p.image.width(); ++x)
            wrong += p.image.pixelColor(x, y) != QColor(0, 0, 255);
    QCOMPARE(wrong, 0);
}

void PictureDecoderTest::unreadableData_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all");
    // A PNG cut in half: the size is known, the pixels are not.
    const QByteArray png = test::patternBytes(300, 200);
    QTest::newRow("cut png") << png.left(png.size() / 2);
}

void PictureDecoderTest::unreadableData() {
    QFETCH(QByteArray, bytes);
    // A failed decode must say why and give no image, for the empty, the text and the truncated
    // input alike.
    const photos::DecodedPicture p = decode(bytes, QSize(100, 100));
    QVERIFY(!p.ok());
    QVERIFY(!p.error.isEmpty());
    QVERIFY(p.image.isNull());
}

void PictureDecoderTest::loaderAnswersOnlyTheNewest() {
    photos::PictureLoader loader;
    QSignalSpy spy(&loader, &photos::PictureLoader::decoded);
    // Three requests in a row; only the last, 200 wide, should ever be answered.
    for (int width : {400, 300, 200})
        loader.request(test::pictureBytes(width, 100), QSize());
    // Still busy straight after requesting: the answer arrives only while the event loop runs,
    // which QTRY_COMPARE and qWait let it do.
    QVERIFY(loader.busy());
    QTRY_COMPARE(spy.count(), 1);
    QTest::qWait(100); // the older requests never arrive late
    QCOMPARE(spy.count(), 1);
    // The signal's first argument carries the DecodedPicture; its width identifies which request
    // was answered.
    QCOMPARE(spy.at(0).at(0).value<photos::DecodedPicture>().image.width(), 200);
    QVERIFY(!loader.busy());

    // Cancelled, nothing arrives.
    loader.request(test::pictureBytes(50, 50), QSize());
    // Cancelling straight after a request must drop it, so the count stays at the single earlier
    // answer.
    loader.cancel();
    QTest::qWait(100);
    QCOMPARE(spy.count(), 1);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(PictureDecoderTest)
#include "PictureDecoderTest.moc"
