// The rack window over the main window: a new rack, placing an animal through the picker, marking,
// preparing, changing one tub's food and posting; and the General tab's rack and bin boxes.
#include "FrameFixture.h"
#include "OpenPreviews.h"
#include "activity/ActivityStore.h"
#include "racks/RackBoxes.h"
#include "racks/RackFeedings.h"
#include "racks/RackFindWindow.h"
#include "racks/RackGrid.h"
#include "racks/RackPlacement.h"
#include "racks/RackStore.h"
#include "racks/RackWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace tovan;

namespace {

// Three animals, two of them of one species, and a Mouse food item with 20 on hand worth 10.0, so
// one mouse costs 10.0 / 20 = 0.5 when posted.
struct Fixture : test::FrameFixture {
    Fixture() {
        add({"A-1", "F", false, false, false, "Opal", "Python regius"});
        add({"A-2", "M", false, false, false, "Rex", "Python regius"});
        add({"B-1", "F", false, false, false, "Kim", "Morelia viridis"});
        db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Mouse', 20, 10.0)");
        open();
    }
    // Looked up by object name under the main window; null until the rack window has been opened.
    ui::RackWindow* rack() { return window->findChild<ui::RackWindow*>("Track"); }
    // Finds a control inside the rack window and logs its name when absent, so a failed lookup
    // points at the missing control.
    template <typename T = QWidget> T* in(const QString& name) {
        T* w = rack()->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    QString cell(int row, int column) {
        QTableWidgetItem* item = in<ui::RackGrid>("RackGrid")->item(row, column);
        return item ? item->text() : QString("<none>");
    }
    // Unlike cell, this needs the item to exist.
    QColor colour(int row, int column) {
        return in<ui::RackGrid>("RackGrid")->item(row, column)->background().color();
    }
};

} // namespace

class RackWindowTest : public QObject {
    Q_OBJECT

private slots:
    void newRackPlaceSelectPrepChangePost();
    void tooLargeAndUsedIdKeepTheNewRackOpen();
    void generalTabMovesTheAnimal();
    void maintenanceReportShowsWhatTheBoxShows();
    void marksStayVisibleAndExplained();
    void prepWarnsOfNeverFedAnimals();
    void scannerBuildShowsEachTubFirst();
};

void RackWindowTest::newRackPlaceSelectPrepChangePost() {
    Fixture f;
    // The rack window opens over a disabled main window.
    f.widget<QPushButton>("rackopsbtn")->click();
    ui::RackWindow* w = f.rack();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Rack Operations"));
    QVERIFY(!f.window->isEnabled());

    // In new-rack mode the rack chooser is disabled, maintenance is hidden and the id box is
    // seeded with a prompt text.
    w->newRack();
    QVERIFY(!f.in<QComboBox>("SelectRack")->isEnabled());
    QVERIFY(!f.in<QWidget>("RackMaint")->isVisible());
    QCOMPARE(f.in<QLineEdit>("Rackid")->text(), QString("Enter Rack ID Here"));
    f.in<QLineEdit>("Rackid")->setText("Rack 1");
    f.in<QSpinBox>("NumberOfColumns")->setValue(3);
    f.in<QSpinBox>("NumberOfRows")->setValue(2);
    // The grid puts headers in row 0 and row labels in column 0 and numbers bins row by row: row
    // 2, column 1 of a three-column rack is bin (2 - 1) × 3 + 1 = 4.
    f.in<QPushButton>("CreateRack")->click();
    QVERIFY(f.in<QComboBox>("SelectRack")->isEnabled());
    QCOMPARE(f.in<QComboBox>("SelectRack")->currentText(), QString("Rack 1"));
    QCOMPARE(f.cell(0, 0), QString("Rack 1"));
    QCOMPARE(f.cell(0, 3), QString("Column 3"));
    QCOMPARE(f.cell(2, 0), QString("Row 2"));
    QCOMPARE(f.cell(2, 1), QString("Bin 4"));
    // A new rack has no watering date.
    QCOMPARE(f.in<QLabel>("LastWater")->text(), QString("Never"));

    // Place A-1 in tub 4 and A-2 in tub 2 through the picker.
    for (const auto& [tub, id] : {std::pair{4, "A-1"}, std::pair{2, "A-2"}}) {
        w->setTarget(tub);
        auto* find = new ui::RackFindWindow(racks::RackAnimalPicker(f.db()), f.session->collectionFilter(), w);
        QObject::connect(find, &ui::RackFindWindow::picked, w, &ui::RackWindow::placeAnimal);
        find->show();
        QTableWidget* list = find->table();
        // All three animals of the fixture are offered.
        QCOMPARE(list->rowCount(), 3);
        int row = 0;
        // Walks down to the row whose first cell holds the wanted id.
        while (list->item(row, 0)->text() != id)
            ++row;
        emit list->cellDoubleClicked(row, 0);
        QVERIFY(!find->isVisible());
        delete find;
    }
    // An occupied tub shows its bin and id, blank food type and state, and quantity 0.
    QCOMPARE(f.cell(2, 1), QString("Bin 4 A-1   0"));
    // Placement also writes the tub number into the animal's master record.
    QCOMPARE(f.one("SELECT tubid FROM master WHERE Id = 'A-1'").toInt(), 4);

    QTest::mouseClick(f.in<QPushButton>("SelectAll"), Qt::LeftButton);
    // Select All paints occupied tubs green and leaves the empty bin 1 light grey.
    QCOMPARE(f.colour(2, 1), QColor(0, 255, 0));
    QCOMPARE(f.colour(1, 1), QColor(Qt::lightGray));
    // Posting stays disabled until feedings are prepared.
    QVERIFY(!f.in<QPushButton>("PostFeedings")->isEnabled());
    f.in<QPushButton>("PrepFeedings")->click();
    QVERIFY(f.prompter.saw(racks::RackFeedings::preparedMessage()));
    QVERIFY(f.in<QPushButton>("PostFeedings")->isEnabled());

    w->setTarget(4);
    // Opens the food editor for tub 4 alone.
    w->changeFood();
    QVERIFY(f.in<QWidget>("FoodEditor")->isVisible());
    f.in<QComboBox>("FoodType")->setCurrentText("Mouse");
    f.in<QComboBox>("FoodState")->setCurrentText("FT");
    f.in<QSpinBox>("FoodQty")->setValue(3);
    f.in<QPushButton>("FoodOk")->click();
    QCOMPARE(f.cell(2, 1), QString("Bin 4 A-1 Mouse FT 3"));

    f.in<QDateEdit>("DateForRecords")->setDate(QDate(2024, 6, 1));
    // The first post is declined, so no activity is written and Post stays enabled; the second
    // post is accepted.
    f.prompter.answerNo();
    f.in<QPushButton>("PostFeedings")->click();
    QCOMPARE(f.one("SELECT count(*) FROM activity").toInt(), 0);
    QVERIFY(f.in<QPushButton>("PostFeedings")->isEnabled());
    f.prompter.answerYes();
    f.in<QPushButton>("PostFeedings")->click();
    QVERIFY(f.prompter.saw(racks::RackFeedings::postedMessage()));
    // A completed post closes the rack window and re-enables the main window.
    QVERIFY(!w->isVisible());
    QVERIFY(f.window->isEnabled());
    // A-1 gets three mice at 3 × 0.5 = 1.5; A-2, with no food chosen, gets a record with null
    // food, quantity 0 and cost 0.0.
    QCOMPARE(f.db().rows("SELECT Id, FoodType, FoodQty, TotalAssociatedCost, Date FROM activity ORDER BY Id"),
             QList<QVariantList>({{"A-1", "Mouse", 3, 1.5, "2024-06-01"}, {"A-2", QVariant(), 0, 0.0, "2024-06-01"}}));
    // Stock drops by the three mice: 20 - 3 = 17 on hand and 10.0 - 1.5 = 8.5 in value.
    QCOMPARE(f.db().rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{17, 8.5}}));
    // Closing dropped the marks and prepared feedings.
    QCOMPARE(f.one("SELECT count(*) FROM tubs WHERE Flagged = 1 OR Foodtype IS NOT NULL").toInt(), 0);

    // Reopened with A-1 current, its tub shows red and its food is blank again.
    f.window->record().locate("A-1");
    f.widget<QPushButton>("rackopsbtn")->click();
    QCOMPARE(f.cell(2, 1), QString("Bin 4 A-1   0"));
    QCOMPARE(f.colour(2, 1), QColor(Qt::red));
}

// Both refusals leave the new-rack form open; Cancel then closes the whole window.
void RackWindowTest::tooLargeAndUsedIdKeepTheNewRackOpen() {
    Fixture f;
    QVERIFY(racks::RackStore(f.db()).create("R", 2, 2).created);
    f.action("RackOperations1")->trigger();
    ui::RackWindow* w = f.rack();
    w->newRack();
    f.in<QLineEdit>("Rackid")->setText("Big");
    f.in<QSpinBox>("NumberOfColumns")->setValue(10);
    // Ten columns by a hundred rows is refused as too large.
    f.in<QSpinBox>("NumberOfRows")->setValue(100);
    f.in<QPushButton>("CreateRack")->click();
    QVERIFY(f.prompter.saw("Rack is too Large."));
    QVERIFY(f.in<QWidget>("CreateRack")->isVisible());
    // Back to a small size, but with an id that rack R already uses.
    f.in<QLineEdit>("Rackid")->setText("R");
    f.in<QSpinBox>("NumberOfRows")->setValue(2);
    f.in<QPushButton>("CreateRack")->click();
    QVERIFY(f.prompter.saw(racks::RackStore::usedIdMessage("R")));
    // Still only the rack made at the start.
    QCOMPARE(f.one("SELECT count(*) FROM rack").toInt(), 1);
    f.in<QPushButton>("CancelNewRack")->click();
    QVERIFY(!w->isVisible());
}

// The General tab's rack and bin boxes move the current animal from rack B bin 2 to rack A bin 5.
void RackWindowTest::generalTabMovesTheAnimal() {
    Fixture f;
    QVERIFY(racks::RackStore(f.db()).create("A", 4, 3).created);
    QVERIFY(racks::RackStore(f.db()).create("B", 2, 2).created);
    QVERIFY(racks::RackPlacement(f.db()).place("B", 2, "A-1", f.prompter));
    f.window->record().locate("A-1");
    auto* boxes = f.window->findChild<ui::RackBoxes*>();
    boxes->fillRacks();
    QCOMPARE(boxes->rackBox()->count(), 2);
    boxes->chooseRack("A");
    // Rack A is four columns by three rows, so its bin box lists 4 × 3 = 12 bins, the last being
    // "12".
    QCOMPARE(boxes->binBox()->count(), 12);
    QCOMPARE(boxes->binBox()->itemText(11), QString("12"));
    boxes->chooseBin("5");
    // The move reports where the animal came from.
    QVERIFY(f.prompter.saw("Location changed from Rack B Bin 2."));
    QCOMPARE(f.field("rackid"), QString("A"));
    QCOMPARE(f.field("tubid"), QString("5"));
    // The bin box empties once the move is done, and the old tub is freed.
    QCOMPARE(boxes->binBox()->count(), 0);
    QVERIFY(!racks::RackStore(f.db()).tub("B", 2)->occupied());
}

void RackWindowTest::maintenanceReportShowsWhatTheBoxShows() {
    Fixture f;
    QVERIFY(racks::RackStore(f.db()).create("Rack 7", 2, 2).created);
    // Watered four days ago with a three-day interval; the stored date uses the yyyyMMdd form.
    f.db().exec("UPDATE rack SET lastwater = ?, waterdue = 3 WHERE Rackid = 'Rack 7'",
                {QDate::currentDate().addDays(-4).toString("yyyyMMdd")});
    f.widget<QPushButton>("rackopsbtn")->click();
    QCOMPARE(f.in<QLabel>("LastWater")->text(), QString("4 Days."));
    // What the report shades as due is marked in the window too, with each chore's interval.
    QCOMPARE(f.in<QLabel>("WaterNote")->text(), QString("every 3 days: DUE, 1 day over"));
    QCOMPARE(f.in<QLabel>("SpotNote")->text(), QString("no interval set"));
    QVERIFY(f.in<QLabel>("WaterNote")->isVisible());
    f.in<QSpinBox>("SpotDue")->setValue(5);
    // Setting a spot interval turns that note to due at once, since the chore has never been done.
    QCOMPARE(f.in<QLabel>("SpotNote")->text(), QString("every 5 days: DUE, never done"));
    auto* menuItem = f.rack()->findChild<QAction*>("RackMaintDueReport1");
    QVERIFY(menuItem && menuItem->isEnabled());
    // Nothing is printed until PrintRackMaint is clicked.
    QVERIFY(test::previews().isEmpty());
    f.in<QPushButton>("PrintRackMaint")->click();
    QCOMPARE(test::previews().size(), 1);
    const QString text = test::pageText(test::previews().first()->report());
    for (const QString shown : {"Rack 7", "4 Days.", "DUE, 1 day over", "Never", "Racks: 1"})
        QVERIFY2(text.contains(shown), qPrintable(shown + " not in:\n" + text));
    // Closed here because this test class has no cleanup slot.
    test::closePreviews();
}

// The tub under the mouse is framed, not filled: its mark's colour still shows. A legend names
// every colour.
void RackWindowTest::marksStayVisibleAndExplained() {
    Fixture f;
    // One row of two tubs: bin 1 at grid cell (1, 1), soon holding A-1, and bin 2 at (1, 2), left
    // empty.
    QVERIFY(racks::RackStore(f.db()).create("R", 2, 1).created);
    QVERIFY(racks::RackPlacement(f.db()).place("R", 1, "A-1", f.prompter));
    // Marked in the store before the window opens, so the window opens with bin 1 already marked.
    racks::RackStore(f.db()).selectAll("R");
    f.action("RackOperations1")->trigger();
    auto* legend = f.in<QWidget>("RackLegend");
    QVERIFY(legend && legend->isVisible());
    QStringList texts;
    for (QLabel* l : legend->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            texts << l->text();
    QCOMPARE(texts, (QStringList{"Empty tub", "Animal, not marked", "Marked for feeding", "Deselected",
                                 "Tub under the mouse"}));
    auto* grid = f.in<ui::RackGrid>("RackGrid");
    // Grabs the drawn viewport and reads a pixel a few points in from the cell's lower-left
    // corner, inside the fill rather than on a frame.
    const auto inside = [&](int row, int column) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        return grid->viewport()->grab().toImage().pixelColor(cell.left() + 8, cell.bottom() - 6);
    };
    grid->setCurrentCell(1, 2); // the empty tub
    QCOMPARE(inside(1, 1), QColor(0, 255, 0));
    // Even as the current cell, the marked tub keeps its green fill.
    grid->setCurrentCell(1, 1); // the marked tub itself
    QCOMPARE(inside(1, 1), QColor(0, 255, 0));
    QCOMPARE(inside(1, 2), QColor(Qt::lightGray));
}

void RackWindowTest::prepWarnsOfNeverFedAnimals() {
    Fixture f;
    QVERIFY(racks::RackStore(f.db()).create("R", 2, 1).created);
    QVERIFY(racks::RackPlacement(f.db()).place("R", 1, "A-1", f.prompter));
    QVERIFY(racks::RackPlacement(f.db()).place("R", 2, "A-2", f.prompter));
    // A-2 gets one earlier feeding of one mouse; A-1 has none.
    f.db().exec("INSERT INTO activity (Id, Date, Activity, Stamp, FoodType, FoodQty) "
                "VALUES ('A-2', '2024-05-01', 'Feed', '20240501 x', 'Mouse', 1)");
    f.action("RackOperations1")->trigger();
    f.in<QPushButton>("SelectAll")->click();
    // Forgets earlier prompts so that only Prep's appear below.
    f.prompter.clear();
    f.in<QPushButton>("PrepFeedings")->click();
    // Prep reports success and then warns about A-1, which was never fed, naming it by its bin.
    QCOMPARE(f.prompter.shown(), (QStringList{"message: " + racks::RackFeedings::preparedMessage(),
                                              "warning: " + racks::RackFeedings::neverFedMessage({"Bin 1 (A-1)"})}));
    // A-2's tub is prepared with the food type and quantity of its last feeding.
    QCOMPARE(f.cell(1, 2), QString("Bin 2 A-2 Mouse  1"));
}

// The scanned lines beside the tubs they land in; an empty first line is the keeper's to read.
void RackWindowTest::scannerBuildShowsEachTubFirst() {
    Fixture f;
    // Two scan codes are mapped to animals; 999 is mapped to none.
    f.db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'A-1'), ('000000002', 'A-2')");
    QVERIFY(racks::RackStore(f.db()).create("R", 2, 2).created);
    f.action("RackOperations1")->trigger();
    f.prompter.clear();
    f.action("BuildRackWithScanner1")->trigger();
    // Starting the scanner build shows these two messages in this order.
    QCOMPARE(f.prompter.texts(), (QStringList{racks::RackPlacement::scanStartMessage(),
                                              racks::RackPlacement::scanBlankMessage()}));
    auto* lines = f.in<QPlainTextEdit>("ScanLines");
    QVERIFY(lines->isVisible());
    // Five lines: a blank, code 1, a blank, code 2 and the unknown 999.
    lines->setPlainText("\n000000001\n\n000000002\n999"); // a scanner's leading Enter, a blank tub
    auto* plan = f.in<QListWidget>("ScanPlan");
    const auto planned = [&] {
        QStringList out;
        for (int i = 0; i < plan->count(); ++i)
            out << plan->item(i)->text();
        return out;
    };
    // A blank first line brings up the choice of how to read it.
    QVERIFY(f.in<QWidget>("FirstLineChoice")->isVisible());
    // By default the leading blank is skipped, so the four remaining lines fill bins 1 to 4 and
    // 999 is reported as not placed.
    QCOMPARE(planned(), (QStringList{"Bin 1: A-1 (000000001)", "Bin 2: left as it is", "Bin 3: A-2 (000000002)",
                                     "Bin 4: 999: not placed. Code 999 not located in system."}));
    // Reading the blank as tub 1 shifts every line one bin on, so 999 becomes a fifth line and
    // falls off the four-tub rack.
    f.in<QRadioButton>("FirstLineTubOneEmpty")->setChecked(true);
    QCOMPARE(planned(), (QStringList{"Bin 1: left as it is", "Bin 2: A-1 (000000001)", "Bin 3: left as it is",
                                     "Bin 4: A-2 (000000002)"}));
    // Nothing is placed until ProcessScans is clicked.
    QCOMPARE(f.one("SELECT count(*) FROM tubs WHERE Animalid IS NOT NULL AND Animalid <> ''").toInt(), 0);
    f.prompter.clear();
    f.in<QPushButton>("ProcessScans")->click();
    QVERIFY(f.prompter.texts().isEmpty()); // the fifth line is beyond the last tub
    // Only bins 2 and 4 receive animals; the blank lines leave their tubs alone.
    QCOMPARE(f.db().rows("SELECT Tubid, Animalid FROM tubs WHERE Animalid <> '' ORDER BY Tubid"),
             (QList<QVariantList>{{2, "A-1"}, {4, "A-2"}}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(RackWindowTest)
#include "RackWindowTest.moc"
