// The bulk activity window over the main window: opening from the menu and the button, the lists,
// checking animals, and a bulk feeding drawing the stock per animal.
#include "FrameFixture.h"
#include "activity/ActivityPage.h"
#include "activity/ActivityStore.h"
#include "activity/BulkActivityWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace tovan;

namespace {

// Four master rows; X001, the one with its third flag set, is expected to be left out of the
// window's lists.
struct Fixture : test::FrameFixture {
    Fixture() {
        add({"F002", "F", false, false, false, "Opal", "Python regius"});
        add({"F001", "F", false, false, false, "Ruby", "Python regius"});
        add({"M001", "M", false, false, false, "Rex", "Python regius"});
        add({"X001", "F", false, false, true, "Gone", "Python regius"});
        // 20 on hand valued at 50 makes 2.50 per unit, which the feeding test's cost and stock
        // figures are derived from.
        db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Small Rat', 20, 50)");
        open();
        // F001 is made current so the Activity page at the end shows its feeding, and every
        // activity is stored with the default date 2024-06-01.
        window->record().locate("F001");
        window->defaultActivityDate().set(QDate(2024, 6, 1));
    }
    ui::BulkActivityWindow* bulk() { return window->findChild<ui::BulkActivityWindow*>("Tbulk"); }
    // Looks controls up under the bulk window only; a missing name logs a warning and returns
    // null, so the failing check can be traced to the control.
    template <typename T = QWidget> T* in(const QString& name) {
        T* w = bulk()->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    // Sets the index and also emits textActivated by hand, because Qt emits that signal only on
    // user choice, not on setCurrentIndex.
    void choose(const QString& box, const QString& text) {
        auto* combo = in<QComboBox>(box);
        const int row = combo->findText(text);
        QVERIFY2(row >= 0, qPrintable(text));
        combo->setCurrentIndex(row);
        emit combo->textActivated(text);
    }
    // IDs of the checked rows, in list order.
    QStringList checked() {
        QStringList out;
        auto* list = in<QListWidget>("animalList");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                out << list->item(i)->text();
        return out;
    }
};

} // namespace

class BulkActivityWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnceOverTheMainWindow();
    void namesCheckAndSelectAllToggles();
    void feedTwoAnimalsDrawsStock();
    void noKindKeepsTheWindowOpen();
};

void BulkActivityWindowTest::opensOnceOverTheMainWindow() {
    Fixture f;
    f.widget<QPushButton>("bulkactbtn")->click();
    ui::BulkActivityWindow* bulk = f.bulk();
    QVERIFY(bulk && bulk->isVisible());
    QCOMPARE(bulk->windowTitle(), QString("Bulk Activity"));
    // The main window is disabled while the bulk window is open.
    QVERIFY(!f.window->isEnabled());
    QVERIFY(bulk->isEnabled());
    f.action("BulkActivity1")->trigger(); // a second command opens no second window
    QCOMPARE(f.window->findChildren<ui::BulkActivityWindow*>().size(), 1);

    auto* kinds = f.in<QComboBox>("Activity");
    // No kind is chosen at first, and breeding kinds such as Pairing or Cycled are not offered
    // here.
    QCOMPARE(kinds->currentIndex(), -1);
    QVERIFY(kinds->findText("Shed") >= 0);
    for (const QString k : {"Pairing", "Regurge", "Clutch (Eggs Laid)", "Cycled"})
        QCOMPARE(kinds->findText(k), -1);
    QCOMPARE(f.in<QLineEdit>("TotalAssociatedCost")->text(), QString("0"));
    // FoodQty stays disabled until Feed is chosen.
    QVERIFY(!f.in<QLineEdit>("FoodQty")->isEnabled());
    // The date as the keeper writes dates (US style here), as Record Activity shows it.
    auto* date = f.in<QDateEdit>("Date");
    date->setDate(QDate(2026, 12, 14));
    QCOMPARE(date->text(), QString("12/14/2026"));

    f.in<QPushButton>("cancelbtn")->click();
    // Cancel closes the window, re-enables the main window and stores no activity.
    QTRY_VERIFY(!f.bulk());
    QVERIFY(f.window->isEnabled());
    QCOMPARE(f.one("SELECT count(*) FROM activity").toInt(), 0);
}

void BulkActivityWindowTest::namesCheckAndSelectAllToggles() {
    Fixture f;
    f.action("BulkActivity1")->trigger();
    auto* ids = f.in<QListWidget>("animalList");
    auto* names = f.in<QListWidget>("nameList");
    QStringList idTexts, nameTexts;
    for (int i = 0; i < ids->count(); ++i) {
        idTexts << ids->item(i)->text();
        nameTexts << names->item(i)->text();
    }
    // IDs come sorted, F001 before F002 though F002 was added first, names follow the same rows,
    // and X001 is absent.
    QCOMPARE(idTexts, QStringList({"F001", "F002", "M001"}));
    QCOMPARE(nameTexts, QStringList({"Ruby", "Opal", "Rex"}));

    // A click on a name moves the ID list to that row and checks it; setting the ID row moves the
    // name list, so the two lists stay in step.
    emit names->itemClicked(names->item(1));
    QCOMPARE(ids->currentRow(), 1);
    QCOMPARE(f.checked(), QStringList({"F002"}));
    ids->setCurrentRow(2);
    QCOMPARE(names->currentRow(), 2);

    auto* all = f.in<QPushButton>("selectAll");
    all->click();
    // One button toggles: its text flips and all rows are checked, then all unchecked.
    QCOMPARE(all->text(), QString("Deselect All"));
    QCOMPARE(f.checked(), idTexts);
    all->click();
    QCOMPARE(all->text(), QString("Select All"));
    QVERIFY(f.checked().isEmpty());

    // Screenshot only when TOVAN_SHOTS names a folder.
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS")) {
        f.choose("Activity", "Feed");
        ids->item(0)->setCheckState(Qt::Checked);
        f.in<QPlainTextEdit>("Notes")->setPlainText("Fed after the cage clean");
        f.bulk()->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/bulk.png");
    }
}

void BulkActivityWindowTest::feedTwoAnimalsDrawsStock() {
    Fixture f;
    f.action("BulkActivity1")->trigger();
    f.choose("Activity", "Feed");
    QVERIFY(f.in<QLineEdit>("FoodQty")->isEnabled());
    // Choosing Feed sets the food state to L.
    QCOMPARE(f.in<QComboBox>("FoodState")->currentText(), QString("L"));
    f.choose("FoodType", "Small Rat");
    auto* qty = f.in<QLineEdit>("FoodQty");
    qty->selectAll();
    QTest::keyClicks(qty, "2");
    // Cost per animal: 2 units at 2.50 each gives 5.00.
    QCOMPARE(f.in<QLineEdit>("TotalAssociatedCost")->text(), QString("5.00"));
    f.in<QPlainTextEdit>("Notes")->setPlainText("Both took it");
    auto* ids = f.in<QListWidget>("animalList");
    ids->item(0)->setCheckState(Qt::Checked);
    ids->item(1)->setCheckState(Qt::Checked);

    f.in<QPushButton>("okbtn")->click();
    QTRY_VERIFY(!f.bulk());
    QVERIFY(f.window->isEnabled());
    // Stock is drawn per checked animal: 2 units for each of 2 animals takes 4, leaving 16 of 20,
    // and the value falls by 4 × 2.50 = 10 to 40.
    QCOMPARE(f.db().rows("SELECT Onhand, Value FROM fooditems").value(0), QVariantList({16, 40.0}));
    for (const QString id : {"F001", "F002"}) {
        const QList<activity::ActivityRecord> r = activity::ActivityStore(f.db()).list(id);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().activity, QString("Feed"));
        QCOMPARE(r.first().foodType, QString("Small Rat"));
        QCOMPARE(r.first().foodQty, std::optional<int>(2));
        QCOMPARE(r.first().totalAssociatedCost, std::optional<double>(5));
        QCOMPARE(r.first().notes, QString("Both took it"));
        QCOMPARE(r.first().date, QDate(2024, 6, 1));
    }
    // The unchecked M001 gets no record.
    QVERIFY(activity::ActivityStore(f.db()).list("M001").isEmpty());
    // The current animal's list shows its feeding.
    QCOMPARE(f.window->activityPage().grid()->model()->rowCount(), 1);
}

void BulkActivityWindowTest::noKindKeepsTheWindowOpen() {
    Fixture f;
    f.action("BulkActivity1")->trigger();
    f.in<QListWidget>("animalList")->item(0)->setCheckState(Qt::Checked);
    f.in<QPlainTextEdit>("Notes")->setPlainText("kept");
    f.prompter.clear();
    f.in<QPushButton>("okbtn")->click();
    // With no kind chosen, OK only warns; the window, notes, checks and activity table stay as
    // they were.
    QCOMPARE(f.prompter.texts(), QStringList({"You did not enter an activity type."}));
    QVERIFY(f.bulk() && f.bulk()->isVisible());
    QCOMPARE(f.in<QPlainTextEdit>("Notes")->toPlainText(), QString("kept"));
    QCOMPARE(f.checked(), QStringList({"F001"}));
    QCOMPARE(f.one("SELECT count(*) FROM activity").toInt(), 0);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(BulkActivityWindowTest)
#include "BulkActivityWindowTest.moc"
