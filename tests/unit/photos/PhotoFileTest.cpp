// Picture files: loading in several formats, refusing what is no picture, saving as stored or
// converted.
#include "TestPictures.h"
#include "photos/PhotoFile.h"
#include "photos/PictureDecoder.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tovan;
namespace PhotoFile = photos::PhotoFile;

// Each slot ending in _data fills a table of named columns; QtTest runs the slot of the same name
// once per row, and the QFETCH lines there read that row's columns by name and type.
class PhotoFileTest : public QObject {
    Q_OBJECT

private slots:
    void loadsEveryCommonFormatUnchanged_data();
    void loadsEveryCommonFormatUnchanged();
    void refusesWhatIsNoPicture_data();
    void refusesWhatIsNoPicture();
    void savesAsStoredOrConverted_data();
    void savesAsStoredOrConverted();
    void refusesAnUnknownFileType();
    void filtersOfferTheFormats();

private:
    // One temporary folder serves every row and slot of the object, so each row uses its own file
    // name and no row reads a file another row wrote; the folder is removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    QString path(const QString& name) { return m_dir.filePath(name); }
};

void PhotoFileTest::loadsEveryCommonFormatUnchanged_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("writeAs");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    // Every written picture is 40 by 30, so the decoded size checks that the stored bytes still
    // hold the whole picture.
    const QSize s(40, 30);
    QTest::newRow("png") << "a.png" << QByteArray("PNG") << QByteArray("png") << s;
    QTest::newRow("jpeg") << "b.jpg" << QByteArray("JPEG") << QByteArray("jpeg") << s;
    QTest::newRow("bmp") << "c.bmp" << QByteArray("BMP") << QByteArray("bmp") << s;
    QTest::newRow("tiff") << "e.tif" << QByteArray("TIFF") << QByteArray("tiff") << s;
    QTest::newRow("webp") << "e.webp" << QByteArray("WEBP") << QByteArray("webp") << s;
    // Qt writes no GIF: the smallest one there is, one white pixel.
    QTest::newRow("gif") << "d.gif" << QByteArray() << QByteArray("gif") << QSize(1, 1);
    // The content decides, not the name.
    QTest::newRow("png named .jpg") << "f.jpg" << QByteArray("PNG") << QByteArray("png") << s;
}

void PhotoFileTest::loadsEveryCommonFormatUnchanged() {
    QFETCH(QString, name);
    QFETCH(QByteArray, writeAs);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    static const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0,
                                        0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    // An empty writeAs selects the literal GIF bytes; any other value has pictureBytes encode a
    // picture of the row's size with that writer format.
    const QByteArray bytes = writeAs.isEmpty() ? QByteArray(reinterpret_cast<const char*>(gif), sizeof gif)
                                               : test::pictureBytes(size.width(), size.height(), writeAs.constData());
    // Stops the row before anything is written if no bytes came back for this format.
    QVERIFY(!bytes.isEmpty());
    test::writeFile(path(name), bytes);
    const PhotoFile::Loaded loaded = PhotoFile::read(path(name));
    QCOMPARE(loaded.error, QString());
    // The loaded bytes must equal the file exactly: reading keeps the stored encoding rather than
    // decoding and encoding it again.
    QCOMPARE(loaded.bytes, bytes);
    // The expected format is the lower-case name taken from the content, so the PNG written as
    // f.jpg must report png.
    QCOMPARE(loaded.format, format);
    QCOMPARE(photos::PictureDecoder::decode(loaded.bytes).image.size(), size);
}

void PhotoFileTest::refusesWhatIsNoPicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "-" : no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("text named .png") << "notes.png" << QByteArray("feeding notes\n")
                                     << "The file notes.png is not a picture in a format this program can read.";
    QTest::newRow("empty") << "empty.jpg" << QByteArray() << "The file empty.jpg is empty; it holds no picture.";
    QTest::newRow("missing") << "gone.bmp" << QByteArray("-") << "The file gone.bmp could not be opened: ";
}

void PhotoFileTest::refusesWhatIsNoPicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // The "-" row writes nothing, so read meets a file that does not exist.
    if (content != "-")
        test::writeFile(path(name), content);
    const PhotoFile::Loaded loaded = PhotoFile::read(path(name));
    // Only the start is compared because the missing-file message goes on with a reason the test
    // does not fix; QVERIFY2 prints the actual error when the check fails.
    QVERIFY2(loaded.error.startsWith(message), qPrintable(loaded.error));
    // A refused file yields no bytes, whatever the reason.
    QVERIFY(loaded.bytes.isEmpty());
}

void PhotoFileTest::savesAsStoredOrConverted_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("unchanged");
    // The written column is the path write must return; the stored picture is always JPEG, so
    // unchanged is true exactly where the target name is a JPEG name.
    QTest::newRow("same format") << "out.jpeg" << "out.jpeg" << QByteArray("jpeg") << true;
    QTest::newRow("jpg is jpeg") << "out.JPG" << "out.JPG" << QByteArray("jpeg") << true;
    // A name without extension gets the stored format's .jpg appended.
    QTest::newRow("no extension") << "plain" << "plain.jpg" << QByteArray("jpeg") << true;
    QTest::newRow("converted to png") << "out.png" << "out.png" << QByteArray("png") << false;
    QTest::newRow("converted to bmp") << "out.bmp" << "out.bmp" << QByteArray("bmp") << false;
}

void PhotoFileTest::savesAsStoredOrConverted() {
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QFETCH(bool, unchanged);
    const QByteArray stored = test::pictureBytes(24, 16, "JPEG");
    // write returns the path it actually wrote, which differs from the requested one only in the
    // no-extension row.
    QCOMPARE(PhotoFile::write(stored, path(name)), path(written));
    const QByteArray file = test::readFile(path(written));
    // Same-format saves copy the bytes verbatim; converted saves must differ from them.
    QCOMPARE(file == stored, unchanged);
    QCOMPARE(photos::PictureDecoder::formatOf(file), format);
    // Copying and converting alike must keep the 24 by 16 pixel size.
    QCOMPARE(photos::PictureDecoder::decode(file).image.size(), QSize(24, 16));
}

void PhotoFileTest::refusesAnUnknownFileType() {
    try {
        PhotoFile::write(test::pictureBytes(4, 4), path("out.docx"));
        // Reached only if write returned instead of throwing for the .docx name.
        QFAIL("written");
    } catch (const std::exception& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QString("Pictures cannot be saved as .docx files; choose another file type."));
    }
    // The refusal must come before any file is created.
    QVERIFY(!QFile::exists(path("out.docx")));
}

void PhotoFileTest::filtersOfferTheFormats() {
    const QString open = PhotoFile::openFilter();
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.tif", "*.tga"})
        QVERIFY2(open.contains(QLatin1String(pattern)), pattern);
    // The save filter is checked only for PNG.
    QVERIFY(PhotoFile::saveFilter().contains("*.png"));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(PhotoFileTest)
#include "PhotoFileTest.moc"
