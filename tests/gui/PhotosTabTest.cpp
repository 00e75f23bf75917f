// The General tab's picture and the Photos tab following the animal, the tab's marks and
// commands, the container label and "Stretch".
#include "FrameFixture.h"
#include "TestPictures.h"
#include "photos/AnimalPhotos.h"
#include "photos/PhotosPage.h"
#include "photos/PhotosWindow.h"
#include "photos/PictureView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace tovan;
using photos::AnimalPhotos;
using test::FrameFixture;

namespace {

// The three pictures differ in size, format and colour, so comparing bytes tells which photo is
// shown.
const QByteArray march = test::pictureBytes(40, 20, "PNG", Qt::darkGreen);
const QByteArray april = test::pictureBytes(20, 40, "JPEG", Qt::darkYellow);
const QByteArray other = test::pictureBytes(30, 30, "BMP", Qt::darkBlue);

// A with two photos, B with none, C with one.
void addAnimals(FrameFixture& f) {
    for (const char* id : {"A", "B", "C"})
        f.add({QLatin1String(id)});
    auto photo = [&](const char* id, const char* stamp, const char* comments, const QByteArray& picture) {
        f.db().exec("INSERT INTO photos (Id, Stamp, Photo, Comments, Cardphoto, cofo) VALUES (?, ?, ?, ?, 0, 0)",
                    {QLatin1String(id), QLatin1String(stamp), picture, QLatin1String(comments)});
    };
    // A's April photo is inserted before its March one. Since March is the one shown first, photos
    // are ordered by Stamp, not by insertion.
    photo("A", "20240401100000", "April", april);
    photo("A", "20240301100000", "March", march);
    photo("C", "20240101100000", "Only", other);
}

} // namespace

class PhotosTabTest : public QObject {
    Q_OBJECT

private slots:
    void followsTheAnimal();
    void marksAndFirstPic();
    void containerLabelAndStretch();
    void editPhotosOpensOneWindow();
    void deletingTheAnimalKeepsNoPhotoBehind();
    void palettePictureLooksTheSameOnBothTabs();

private:
    // Pixels of the shown picture that are not the colour.
    static int otherThan(const QImage& image, const QColor& colour) {
        // Pixels are compared exactly, so a result of 0 means every pixel is the colour, with no
        // blended edge.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) != colour;
        return n;
    }
    static ui::PictureView* general(FrameFixture& f) { return f.widget<ui::PictureView>("generalPicture"); }
    static ui::PictureView* tabPicture(FrameFixture& f) { return f.widget<ui::PictureView>("photoImage"); }
    static void showTab(FrameFixture& f, const char* name) {
        auto* tabs = f.widget<QTabWidget>("PageControl1");
        // Tabs are switched by setting the current widget by its object name, the same way a click
        // on the tab would change the page.
        tabs->setCurrentWidget(f.widget(QLatin1String(name)));
    }
    static QString position(FrameFixture& f) { return f.widget<QLabel>("photoPosition")->text(); }
};

void PhotosTabTest::followsTheAnimal() {
    FrameFixture f;
    addAnimals(f);
    ui::MainWindow& w = f.open();
    // The General tab shows the animal's first photo, decoded in the background.
    QCOMPARE(general(f)->picture(), march);
    // The bytes are set at once, but the decoded image arrives later, so the test waits for it.
    QTRY_VERIFY(!general(f)->image().isNull());
    QCOMPARE(general(f)->pictureSize(), QSize(40, 20));

    // An animal without photos.
    f.action("Next1")->trigger();
    QCOMPARE(w.record().id(), QString("B"));
    QVERIFY(general(f)->picture().isEmpty());
    showTab(f, "Photos");
    QCOMPARE(position(f), QString("No photos"));
    QVERIFY(tabPicture(f)->picture().isEmpty());
    for (const char* name : {"photoFirst", "photoPrior", "photoNext", "photoLast"})
        QVERIFY(!f.widget(QLatin1String(name))->isEnabled());
    // With no photo to act on, the mark and first-pic commands are all disabled, and the card box
    // is left unchecked.
    for (const char* name : {"cardPhotoButton", "cofoPhotoButton", "firstPicButton"})
        QVERIFY(!f.widget(QLatin1String(name))->isEnabled());
    QVERIFY(!f.widget<QCheckBox>("Cardphoto")->isChecked());

    // Back on A the tab moves through its photos; the General tab shows the same one.
    f.action("Previous1")->trigger();
    // Coming back to A starts again at its first photo, March.
    QCOMPARE(position(f), QString("Photo 1 of 2"));
    QCOMPARE(tabPicture(f)->picture(), march);
    QTest::mouseClick(f.widget<QToolButton>("photoNext"), Qt::LeftButton);
    QCOMPARE(position(f), QString("Photo 2 of 2"));
    QCOMPARE(tabPicture(f)->picture(), april);
    // Here too the decoded image arrives later than the bytes, so the test waits for its size.
    QTRY_COMPARE(tabPicture(f)->pictureSize(), QSize(20, 40));
    showTab(f, "General");
    QCOMPARE(general(f)->picture(), april);

    // Reached again after another animal, its first photo.
    f.action("Last1")->trigger();
    // Last1 reaches C and First1 comes back to A. A shows March again rather than the April last
    // viewed, because reaching an animal resets to its first photo.
    QCOMPARE(general(f)->picture(), other);
    f.action("First1")->trigger();
    QCOMPARE(general(f)->picture(), march);
    // Clicking the picture opens the Photos tab.
    QTest::mouseClick(general(f), Qt::LeftButton);
    QCOMPARE(f.widget<QTabWidget>("PageControl1")->currentWidget(), f.widget("Photos"));
    // None of these steps asks or tells the user anything.
    QVERIFY(f.prompter.texts().isEmpty());
}

void PhotosTabTest::marksAndFirstPic() {
    FrameFixture f;
    addAnimals(f);
    f.open();
    showTab(f, "Photos");
    auto click = [&](const char* name) { QTest::mouseClick(f.widget<QPushButton>(QLatin1String(name)), Qt::LeftButton); };
    auto marks = [&] {
        return QList<bool>{f.widget<QCheckBox>("Cardphoto")->isChecked(), f.widget<QCheckBox>("cofo")->isChecked()};
    };
    click("cardPhotoButton");
    // The first box is Cardphoto and the second cofo, for the shown photo, which is March.
    QCOMPARE(marks(), QList<bool>({true, false}));
    QTest::mouseClick(f.widget<QToolButton>("photoNext"), Qt::LeftButton);
    // The marks follow the shown photo. April has none, even though March now carries the card
    // mark.
    QCOMPARE(marks(), QList<bool>({false, false}));
    click("cardPhotoButton");
    click("cofoPhotoButton");
    QCOMPARE(marks(), QList<bool>({true, true}));
    // Marking April as card photo took the mark off March, so only one of A's photos carries it,
    // and April also carries cofo.
    QCOMPARE(f.db().rows("SELECT Stamp, Cardphoto, cofo FROM photos WHERE Id = 'A' ORDER BY Stamp"),
             QList<QVariantList>({{"20240301100000", 0, 0}, {"20240401100000", 1, 1}}));
    // The marks are the store's: clicking the boxes changes nothing.
    QTest::mouseClick(f.widget<QCheckBox>("Cardphoto"), Qt::LeftButton);
    QVERIFY(f.widget<QCheckBox>("Cardphoto")->isChecked());

    click("firstPicButton");
    // Each command shows its message once, in order: two card-photo clicks, one cofo and the first
    // pic.
    QCOMPARE(f.prompter.texts(), QStringList({AnimalPhotos::cardPhotoMessage(), AnimalPhotos::cardPhotoMessage(),
                                              AnimalPhotos::cofoPhotoMessage(), AnimalPhotos::firstPicMessage()}));
    QCOMPARE(position(f), QString("Photo 1 of 2"));
    // First pic gives April's Stamp the "0000*" prefix. The prefix sorts before "2024...", so
    // April becomes photo 1.
    QCOMPARE(f.db().rows("SELECT Stamp FROM photos WHERE Id = 'A' ORDER BY Stamp"),
             QList<QVariantList>({{"0000*20240401100000"}, {"20240301100000"}}));
    // Leaving A and coming back shows the new first photo on the General tab.
    f.action("Next1")->trigger();
    f.action("Previous1")->trigger();
    showTab(f, "General");
    QCOMPARE(general(f)->picture(), april);
}

void PhotosTabTest::containerLabelAndStretch() {
    FrameFixture f;
    addAnimals(f);
    ui::MainWindow& w = f.open();
    showTab(f, "Photos");
    ui::PictureView* view = tabPicture(f);
    auto* label = f.widget<QLabel>("containerLabel");
    // The label describes the picture view's contents size, as worded by containerText.
    QCOMPARE(label->text(), ui::PhotosPage::containerText(view->contentsRect().size()));
    const QString before = label->text();
    w.resize(w.width() + 120, w.height() + 80);
    // Resizing reaches the view through layout later, so the test waits for the label to change.
    QTRY_VERIFY(label->text() != before);
    QCOMPARE(label->text(), ui::PhotosPage::containerText(view->contentsRect().size()));
    QVERIFY(label->text().startsWith("Image container is currently "));

    // Stretched, the 40 x 20 picture fills the area one way, keeping its shape; unstretched, its own size.
    QTRY_VERIFY(!view->image().isNull());
    const QRect stretched = view->pictureRect();
    const QSize area = view->contentsRect().size();
    // When stretched, one side of the picture matches the area while the other fits inside it.
    QVERIFY(stretched.width() == area.width() || stretched.height() == area.height());
    // The picture is 40 × 20, so its height doubled must equal its width, within 2 pixels of
    // rounding.
    QVERIFY(qAbs(stretched.height() * 2 - stretched.width()) <= 2);
    f.widget<QCheckBox>("Stretch")->click();
    QVERIFY(!view->stretch());
    // Unstretched, the picture is drawn at its own 40 × 20, and it is then decoded again at that
    // size.
    QCOMPARE(view->pictureRect().size(), QSize(40, 20));
    QTRY_COMPARE(view->image().size(), QSize(40, 20));
}

void PhotosTabTest::editPhotosOpensOneWindow() {
    FrameFixture f;
    addAnimals(f);
    ui::MainWindow& w = f.open();
    showTab(f, "Photos");
    QTest::mouseClick(f.widget<QPushButton>("editPhotosButton"), Qt::LeftButton);
    // A second click reuses the open window instead of adding another.
    QTest::mouseClick(f.widget<QPushButton>("editPhotosButton"), Qt::LeftButton);
    QCOMPARE(w.findChildren<ui::PhotosWindow*>().size(), 1);
    auto* window = w.findChild<ui::PhotosWindow*>();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Photos"));
    QCOMPARE(window->findChild<QLineEdit*>("Id")->text(), QString("A"));
    // The window follows the main window's animal.
    f.action("Last1")->trigger();
    QCOMPARE(window->findChild<QLineEdit*>("Id")->text(), QString("C"));
    QCOMPARE(window->findChild<QPlainTextEdit*>("Comments")->toPlainText(), QString("Only"));
    QPointer<ui::PhotosWindow> open = window;
    window->close();
    // Closing deletes the window. The QPointer turns null once that happens.
    QTRY_VERIFY(!open); // released
}

// A change waiting in the Photos window is stored before the animal goes, so nothing of it stays.
void PhotosTabTest::deletingTheAnimalKeepsNoPhotoBehind() {
    FrameFixture f;
    addAnimals(f);
    ui::MainWindow& w = f.open();
    showTab(f, "Photos");
    QTest::mouseClick(f.widget<QPushButton>("editPhotosButton"), Qt::LeftButton);
    auto* window = w.findChild<ui::PhotosWindow*>();
    // Typing a comment leaves an unsaved change on the photos of A.
    QTest::keyClicks(window->findChild<QPlainTextEdit*>("Comments"), " and more");
    QVERIFY(w.photos().editing());
    // One Yes is queued for each question the deletion asks.
    f.prompter.answerYes();
    f.prompter.answerYes();
    f.action("DeleteCurrentRecord1")->trigger();
    QVERIFY(f.prompter.saw("Deletion process complete."));
    // The main window moves on to the next animal, B.
    QCOMPARE(w.record().id(), QString("B"));
    QCOMPARE(f.one("SELECT count(*) FROM photos WHERE Id = 'A'"), QVariant(0));
    // The Photos window follows that move, and nothing is left in editing.
    QCOMPARE(window->findChild<QLineEdit*>("Id")->text(), QString("B"));
    QVERIFY(!w.photos().editing());
}

// A 1-bit palette PNG, as `convert` writes a one-colour picture: blue on the General tab
// (stretched to its box) as on the Photos tab.
void PhotosTabTest::palettePictureLooksTheSameOnBothTabs() {
    FrameFixture f;
    f.add({"P"});
    f.db().exec("INSERT INTO photos (Id, Stamp, Photo, Comments, Cardphoto, cofo) VALUES ('P', '20240101100000', ?, "
                "'Blue', 0, 0)",
                {test::onePaletteColourPng()});
    f.open();
    QTRY_VERIFY(!general(f)->image().isNull());
    // A one-colour palette PNG must decode to pure blue. Once stretched, a single pixel of another
    // colour would be counted.
    QCOMPARE(otherThan(general(f)->image(), QColor(0, 0, 255)), 0);
    showTab(f, "Photos");
    QTRY_VERIFY(!tabPicture(f)->image().isNull());
    QCOMPARE(otherThan(tabPicture(f)->image(), QColor(0, 0, 255)), 0);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(PhotosTabTest)
#include "PhotosTabTest.moc"
