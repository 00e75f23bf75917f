// The usual keys in the program's windows: Enter picks the current row of a look-up list, Esc
// closes the clutch records, and the keys go back to where they were once a message box closes.
#include "FrameFixture.h"
#include "app/DesktopPrompter.h"
#include "breeding/ClutchRecordsWindow.h"
#include "racks/RackAnimalPicker.h"
#include "racks/RackFindWindow.h"
#include "records/SpeciesReferenceWindow.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace tovan;
using test::FrameFixture;

namespace {

// Presses Enter on the next message box, as a keeper does.
struct EnterOnBox {
    // Ticks every 10 ms for as long as the struct lives, and presses Return on whichever message
    // box is modal at that moment.
    QTimer timer;
    int boxes = 0;
    // The timer starts in the constructor, so an instance has to exist before the blocking
    // prompter call whose box it must answer.
    EnterOnBox() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        timer.start(10);
    }
};

} // namespace

// Each test builds its own fixture and windows, so no state carries over from one test to the
// next.
class DialogKeysTest : public QObject {
    Q_OBJECT

private slots:
    void enterPicksTheSpecies_data();
    void enterPicksTheSpecies();
    void enterPicksTheRackAnimal();
    void escapeClosesClutchRecords();
    void focusBackAfterAMessage_data();
    void focusBackAfterAMessage();
};

void DialogKeysTest::enterPicksTheSpecies_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("species");
    // Rows with zero downs type into the search box and press Enter there; the other rows move
    // through the grid with Down presses and press Enter on the grid.
    QTest::newRow("from the search box") << "co" << 0 << "Boa constrictor";
    QTest::newRow("from the list") << "" << 2 << "Lampropeltis triangulum";
}

void DialogKeysTest::enterPicksTheSpecies() {
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QString, species);
    FrameFixture f;
    // The table is emptied and refilled with exactly three species, so this test alone fixes what
    // the list holds.
    f.db().exec("DELETE FROM species");
    f.db().exec("INSERT INTO species (CommonName, Species) VALUES ('Milk Snake', 'Lampropeltis triangulum'), "
                "('Corn Snake', 'Pantherophis guttatus'), ('Common Boa', 'Boa constrictor')");
    QPointer<ui::SpeciesReferenceWindow> w = new ui::SpeciesReferenceWindow(*f.session);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The spy is set up before any key is pressed, so the single speciesChosen emission is caught.
    QSignalSpy chosen(w.data(), &ui::SpeciesReferenceWindow::speciesChosen);
    auto* grid = w->findChild<QTableWidget*>("speciesGrid");
    if (downs == 0) {
        QTest::keyClicks(w->findChild<QLineEdit*>("searchBox"), typed);
        QTest::keyClick(w->findChild<QLineEdit*>("searchBox"), Qt::Key_Return);
    } else {
        grid->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    }
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toString(), species);
    // Polled, because the window goes away only after the signal; the guarded pointer turns null
    // once it is deleted.
    QTRY_VERIFY(w.isNull());
}

void DialogKeysTest::enterPicksTheRackAnimal() {
    FrameFixture f;
    for (const char* id : {"A-1", "A-2", "A-3"})
        f.add({id});
    // The finder is built on a picker over the fixture's database and on the session's collection
    // filter, without opening the main window.
    ui::RackFindWindow find(racks::RackAnimalPicker(f.db()), f.session->collectionFilter());
    QSignalSpy picked(&find, &ui::RackFindWindow::picked);
    find.show();
    QVERIFY(QTest::qWaitForWindowActive(&find));
    find.table()->setFocus();
    QTest::keyClick(find.table(), Qt::Key_Down);
    // Key_Enter is the keypad Enter, not Return; the pick must come from this key.
    QTest::keyClick(find.table(), Qt::Key_Enter);
    QCOMPARE(picked.size(), 1);
    // The expected id is column 0 of row 1, the row that one Down from the first row reaches.
    QCOMPARE(picked.first().first().toString(), find.table()->item(1, 0)->text());
    QVERIFY(!find.isVisible());
}

void DialogKeysTest::escapeClosesClutchRecords() {
    FrameFixture f;
    f.add({"A-1"});
    ui::MainWindow& main = f.open();
    f.action("ClutchRecords1")->trigger();
    QPointer<QWidget> w = main.findChild<ui::ClutchRecordsWindow*>();
    QVERIFY(w && w->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The window's own Esc key, reached from any of its boxes (the offscreen platform delivers no
    // window shortcuts to a window it was not asked to activate, so the key's action is triggered).
    QAction* escape = nullptr;
    // Keeps the last action that has Esc as its shortcut and whose context reaches beyond the
    // widget itself.
    for (QAction* a : w->actions())
        if (a->shortcut() == QKeySequence(Qt::Key_Escape) && a->shortcutContext() != Qt::WidgetShortcut)
            escape = a;
    QVERIFY(escape);
    escape->trigger();
    // The check passes whether the window was deleted, which nulls the pointer, or only hidden.
    QTRY_VERIFY(!w || !w->isVisible());
}

void DialogKeysTest::focusBackAfterAMessage_data() {
    QTest::addColumn<bool>("fromASecondWindow");
    // Only the main-window row is listed, so the second-window branch below runs only if a row
    // passes true.
    QTest::newRow("main window") << false;
}

void DialogKeysTest::focusBackAfterAMessage() {
    QFETCH(bool, fromASecondWindow);
    FrameFixture f;
    f.add({"A-1", "F", false, false, false, "Nagini"});
    ui::MainWindow& main = f.open();
    // Focus starts in the main window's Name field, which shows the animal just added.
    QWidget* box = f.widget("Name");
    QWidget* window = &main;
    std::unique_ptr<QDialog> second;
    if (fromASecondWindow) {
        second = std::make_unique<QDialog>(&main);
        // In the second window a new line edit becomes the focus target, placed in a layout so
        // that it is shown.
        box = new QLineEdit(second.get());
        (new QVBoxLayout(second.get()))->addWidget(box);
        second->show();
        window = second.get();
    }
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    box->setFocus();
    QCOMPARE(QApplication::focusWidget(), box);

    // The prompter is given the main window even when the focus sits in the second window.
    ui::DesktopPrompter prompter(&main);
    EnterOnBox enter;
    prompter.message("Done.");
    QCOMPARE(enter.boxes, 1);
    // Activation and focus come back only after the box has closed, so both are polled.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QTRY_COMPARE(QApplication::focusWidget(), box);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(DialogKeysTest)
#include "DialogKeysTest.moc"
