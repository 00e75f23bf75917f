// The Photos window: New and Save with and without a picture, loading files (and refusing what
// is no picture), Delete, the date, saving the picture to a file, printing, and closing.
#include "FrameFixture.h"
#include "TestPictures.h"
#include "photos/AnimalPhotos.h"
#include "photos/PhotosWindow.h"
#include "photos/PictureView.h"
#include "reports/PrinterService.h"
#include "reports/engine/ReportError.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace tovan;
using photos::AnimalPhotos;
using test::FrameFixture;

namespace {

// Keeps what it is asked to print, or refuses as a machine without a printer does.
class CapturingPrinter : public reports::PrinterService {
public:
    QList<reports::RenderedReport> printed;
    QString refusal;
    QStringList printerNames() const override { return {"Test"}; }
    QString defaultPrinterName() const override { return "Test"; }
    void print(const reports::RenderedReport& report, const QString&) override {
        // A non-empty refusal throws the way a print with no printer does. Only a report that is
        // not refused is kept.
        if (!refusal.isEmpty())
            throw reports::ReportError(refusal);
        printed << report;
    }
};

const QByteArray stored = test::pictureBytes(60, 40, "JPEG");

struct Fixture : FrameFixture {
    // Holds the files that the test loads and saves, and removes them when the fixture is
    // destroyed.
    QTemporaryDir files;
    // The Photos window that the constructor opened with the edit-photos button.
    ui::PhotosWindow* photos = nullptr;

    // A has one photo, B none; the window opens on the given animal.
    explicit Fixture(const QString& on = "A") {
        add({"A"});
        add({"B"});
        db().exec("INSERT INTO photos (Id, Stamp, Photo, DateTaken, Comments, Cardphoto, cofo) "
                  "VALUES ('A', '20240301100000', ?, '2024-03-01', 'Basking', 0, 0)",
                  {stored});
        // The window opens on the animal located here: A with its Basking photo, or B with none.
        ui::MainWindow& w = open();
        w.record().locate(on);
        auto* tabs = widget<QTabWidget>("PageControl1");
        tabs->setCurrentWidget(widget("Photos"));
        QTest::mouseClick(widget<QPushButton>("editPhotosButton"), Qt::LeftButton);
        photos = w.findChild<ui::PhotosWindow*>();
    }
    template <typename T = QWidget> T* in(const char* name) {
        T* found = photos->findChild<T*>(QLatin1String(name));
        if (!found)
            qWarning("no %s in the Photos window", name);
        return found;
    }
    void click(const char* name) { QTest::mouseClick(in<QPushButton>(name), Qt::LeftButton); }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        test::writeFile(path, bytes);
        return path;
    }
    // Loads the file through the window's load command and waits until it is read.
    void load(const QString& path) {
        // The path is queued as the answer to the file pick that the load command asks for.
        prompter.answer(path);
        in<QAction>("loadAction")->trigger();
        // Files are read in the background, so loading() is polled until the read is done.
        QTRY_VERIFY(!photos->loading());
    }
    QList<QVariantList> rows(const QString& sql) { return db().rows(sql); }
};

} // namespace

class PhotosWindowTest : public QObject {
    Q_OBJECT

private slots:
    void newPhotoNeedsAPicture();
    void loadedFileIsStoredAsItIs_data();
    void loadedFileIsStoredAsItIs();
    void damagedFileChangesNothing();
    void deleteAsks();
    void mistypedDateIsRefused();
    void savesThePictureToAFile();
    void printsOnePage();
    void closingStoresAPendingChange();
};

void PhotosWindowTest::newPhotoNeedsAPicture() {
    Fixture f("B");
    QCOMPARE(f.in<QLineEdit>("Id")->text(), QString("B"));
    QCOMPARE(f.in<QLabel>("navPosition")->text(), QString("No photos"));
    QVERIFY(!f.in<QPushButton>("saveButton")->isEnabled());
    QVERIFY(!f.in<QPushButton>("deleteButton")->isEnabled());
    QVERIFY(!f.in<QAction>("saveFileAction")->isEnabled());

    f.click("newButton");
    // While a new photo is being made, New is disabled and Save is enabled.
    QVERIFY(!f.in<QPushButton>("newButton")->isEnabled());
    QVERIFY(f.in<QPushButton>("saveButton")->isEnabled());
    QTest::keyClicks(f.in<QPlainTextEdit>("Comments"), "Hatchling");
    f.click("saveButton");
    // Saving with no picture shows a message and stores nothing. The new photo stays open with its
    // comment.
    QCOMPARE(f.prompter.texts(), QStringList({AnimalPhotos::noPictureMessage()}));
    QCOMPARE(f.one("SELECT count(*) FROM photos WHERE Id = 'B'"), QVariant(0));
    QVERIFY(f.in<QPushButton>("saveButton")->isEnabled());
    QCOMPARE(f.in<QPlainTextEdit>("Comments")->toPlainText(), QString("Hatchling"));

    // A file that is no picture changes nothing.
    f.prompter.clear();
    f.load(f.file("notes.png", "feeding notes\n"));
    QCOMPARE(f.prompter.texts(),
             QStringList({"Load Picture", "The file notes.png is not a picture in a format this program can read."}));
    QVERIFY(f.photos->view()->picture().isEmpty());

    const QByteArray png = test::pictureBytes(50, 30);
    f.load(f.file("hatchling.png", png));
    QCOMPARE(f.photos->view()->picture(), png);
    // The date is typed as MM/dd/yyyy and stored as 2024-03-05.
    QTest::keyClicks(f.in<QLineEdit>("DateTaken"), "03/05/2024");
    f.click("saveButton");
    const QList<QVariantList> rows = f.rows("SELECT Stamp, Photo, DateTaken, Comments FROM photos WHERE Id = 'B'");
    QCOMPARE(rows.size(), 1);
    // A new photo's Stamp is fourteen digits.
    QVERIFY(QRegularExpression("^\\d{14}$").match(rows.first().at(0).toString()).hasMatch());
    QCOMPARE(rows.first().mid(1), QVariantList({png, "2024-03-05", "Hatchling"}));
    QVERIFY(!f.in<QPushButton>("saveButton")->isEnabled());
    QVERIFY(f.in<QPushButton>("newButton")->isEnabled());
    QCOMPARE(f.in<QLabel>("navPosition")->text(), QString("Photo 1 of 1"));
    // The no-picture message was cleared before the loads, so only three prompts count here.
    QCOMPARE(f.prompter.texts().size(), 3); // the two file picks and the refusal
}

void PhotosWindowTest::loadedFileIsStoredAsItIs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::newRow("png") << "a.png" << QByteArray("PNG") << QSize(64, 48);
    QTest::newRow("jpeg") << "b.jpeg" << QByteArray("JPEG") << QSize(64, 48);
    QTest::newRow("bmp") << "c.bmp" << QByteArray("BMP") << QSize(64, 48);
    // 4000 × 3000 is larger than the window, so it checks decoding to fit.
    QTest::newRow("large jpeg") << "d.jpg" << QByteArray("JPEG") << QSize(4000, 3000);
}

// Loading into the shown photo replaces its picture with the file's bytes, unchanged; a large
// one is shown decoded to the window's size.
void PhotosWindowTest::loadedFileIsStoredAsItIs() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    Fixture f;
    const QByteArray bytes = test::pictureBytes(size.width(), size.height(), format.constData(), Qt::darkCyan);
    f.load(f.file(name, bytes));
    const ui::PictureView* view = f.photos->view();
    QVERIFY(view->error().isEmpty());
    // pictureSize reports the file's own size, while the decoded image stays within the view's
    // area.
    QCOMPARE(view->pictureSize(), size);
    const QSize area = view->contentsRect().size();
    QVERIFY(view->image().width() <= area.width() && view->image().height() <= area.height());
    f.click("saveButton");
    // The file replaced the bytes of A's only photo exactly, and its comment was kept.
    QCOMPARE(f.rows("SELECT Photo, Comments FROM photos"), QList<QVariantList>({{bytes, "Basking"}}));
    QCOMPARE(f.prompter.texts(), QStringList({"Load Picture"}));
}

// A file whose header reads as a picture but whose pixels are missing.
void PhotosWindowTest::damagedFileChangesNothing() {
    Fixture f;
    const QByteArray png = test::patternBytes(300, 200);
    // Half of the pattern PNG keeps its header but cuts off its pixel data.
    f.load(f.file("cut.png", png.left(png.size() / 2)));
    QCOMPARE(f.prompter.texts().size(), 2);
    // The second prompt carries the image reader's own reason after the file name.
    QCOMPARE(f.prompter.texts().last(), QString("The file cut.png could not be read as a picture: Unable to read image data"));
    // A failed read starts no edit, so the stored picture stays shown and Save stays disabled.
    QVERIFY(!f.window->photos().editing());
    QCOMPARE(f.photos->view()->picture(), stored);
    QVERIFY(!f.in<QPushButton>("saveButton")->isEnabled());
    QCOMPARE(f.rows("SELECT Photo FROM photos"), QList<QVariantList>({{stored}}));
}

void PhotosWindowTest::deleteAsks() {
    Fixture f;
    f.prompter.answerNo();
    f.click("deleteButton");
    // After a No answer the photo is still there.
    QCOMPARE(f.one("SELECT count(*) FROM photos"), QVariant(1));
    f.prompter.answerYes();
    f.click("deleteButton");
    // The question names the photo's position and its animal after the fixed text.
    const QString question = AnimalPhotos::deleteQuestion() + "\n\nPhoto 1 of 1 of A.";
    QCOMPARE(f.prompter.texts(), QStringList({question, question}));
    // The question's default is No, so accepting it without choosing does not delete.
    QCOMPARE(f.prompter.defaultOf(question), app::Prompter::Default::No);
    QCOMPARE(f.one("SELECT count(*) FROM photos"), QVariant(0));
    QCOMPARE(f.in<QLabel>("navPosition")->text(), QString("No photos"));
    QVERIFY(f.in<QPlainTextEdit>("Comments")->toPlainText().isEmpty());
    QVERIFY(!f.in<QPushButton>("deleteButton")->isEnabled());
}

void PhotosWindowTest::mistypedDateIsRefused() {
    Fixture f;
    auto* date = f.in<QLineEdit>("DateTaken");
    // The stored 2024-03-01 is shown as MM/dd/yyyy.
    QCOMPARE(date->text(), QString("03/01/2024"));
    date->selectAll();
    QTest::keyClicks(date, "13/45/2024");
    QTest::keyClick(date, Qt::Key_Return);
    // Return checks the typed date. 13/45 is neither MM/dd/yyyy nor yyyy-MM-dd, so the text
    // reverts and neither DateTaken nor Stamp changes.
    QCOMPARE(f.prompter.texts(),
             QStringList({"Photos.db.DateTaken: '13/45/2024' is not a valid date (write MM/dd/yyyy or yyyy-MM-dd)"}));
    QCOMPARE(date->text(), QString("03/01/2024"));
    QCOMPARE(f.rows("SELECT DateTaken, Stamp FROM photos"), QList<QVariantList>({{"2024-03-01", "20240301100000"}}));

    // The picker writes the picked date.
    f.prompter.answer(QDate(2024, 2, 29));
    QTest::mouseClick(f.in<QToolButton>("DateTakenPicker"), Qt::LeftButton);
    QCOMPARE(date->text(), QString("02/29/2024"));
    f.click("saveButton");
    QCOMPARE(f.one("SELECT DateTaken FROM photos"), QVariant("2024-02-29"));
}

void PhotosWindowTest::savesThePictureToAFile() {
    Fixture f;
    const QString path = f.files.filePath("basking.jpg");
    f.prompter.answer(path);
    f.in<QAction>("saveFileAction")->trigger();
    // The stored JPEG is written out byte for byte to the .jpg.
    QCOMPARE(test::readFile(path), stored);
    // A type no writer knows is refused with a message.
    f.prompter.answer(f.files.filePath("basking.doc"));
    f.in<QAction>("saveFileAction")->trigger();
    // No image writer is known for .doc, so nothing is written and a message is shown.
    QCOMPARE(f.prompter.texts().last(), QString("Pictures cannot be saved as .doc files; choose another file type."));
}

void PhotosWindowTest::printsOnePage() {
    Fixture f;
    QAction* print = f.in<QAction>("printAction");
    QVERIFY(print->isEnabled()); // the program's own printers from the start
    // With a null service, printing is disabled.
    f.window->setPrinterService(nullptr);
    QVERIFY(!print->isEnabled());
    CapturingPrinter printer;
    f.window->setPrinterService(&printer);
    QVERIFY(print->isEnabled());
    print->trigger();
    QCOMPARE(printer.printed.size(), 1);
    const QList<reports::RenderedPage>& pages = printer.printed.first().pages;
    QCOMPARE(pages.size(), 1);
    QStringList texts;
    QList<QImage> images;
    // Page items are sorted by kind, text or image. Any other kind is ignored.
    for (const reports::PageItem& item : pages.first().items) {
        if (item.kind == reports::PageItem::Kind::Text)
            texts << item.text;
        if (item.kind == reports::PageItem::Kind::Image)
            images << item.image;
    }
    QCOMPARE(texts, QStringList({"Id: A", "Date: 03/01/2024", "Basking"}));
    QCOMPARE(images.size(), 1);
    // The image keeps the picture's own 60 × 40.
    QCOMPARE(images.first().size(), QSize(60, 40));

    printer.refusal = "No printer is installed.";
    print->trigger();
    // The refusal's text is shown to the user, and nothing more is printed.
    QCOMPARE(f.prompter.texts(), QStringList({"No printer is installed."}));
    QCOMPARE(printer.printed.size(), 1);
    // The service is set back to null before the local printer goes out of scope at the end of the
    // test.
    f.window->setPrinterService(nullptr);
}

void PhotosWindowTest::closingStoresAPendingChange() {
    Fixture f;
    // Ctrl+End puts the cursor after "Basking", so the typed text is added at the end.
    QTest::keyClick(f.in<QPlainTextEdit>("Comments"), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.in<QPlainTextEdit>("Comments"), " in the sun");
    QPointer<ui::PhotosWindow> window = f.photos;
    // Closing stores the pending comment before the window is deleted.
    window->close();
    QTRY_VERIFY(!window);
    QCOMPARE(f.one("SELECT Comments FROM photos"), QVariant("Basking in the sun"));

    // A new photo without a picture has nothing to keep: the window closes, nothing is stored.
    QTest::mouseClick(f.widget<QPushButton>("editPhotosButton"), Qt::LeftButton);
    f.photos = f.window->findChild<ui::PhotosWindow*>();
    f.click("newButton");
    // Only a comment is typed, with no picture, so there is nothing for Save to keep.
    QTest::keyClicks(f.in<QPlainTextEdit>("Comments"), "never mind");
    window = f.photos;
    window->close();
    QTRY_VERIFY(!window);
    QCOMPARE(f.one("SELECT count(*) FROM photos"), QVariant(1));
    // That close asks nothing and stores nothing, so A still has just the one photo.
    QVERIFY(f.prompter.texts().isEmpty());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(PhotosWindowTest)
#include "PhotosWindowTest.moc"
