// The quick-post buttons of the Activity tab: the Record Activity window on the current animal
// with the kind chosen; OK stores and the list shows the record.
#include "FrameFixture.h"
#include "activity/ActivityPage.h"
#include "activity/ActivityStore.h"
#include "activity/QuickPost.h"
#include "activity/RecordActivityDialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace tovan;

namespace {

// Opens the main window on two females with F002 current, a fixed default activity date and the
// Activity tab showing, so a quick post has one clear target.
struct Fixture : test::FrameFixture {
    Fixture() {
        add({"F001", "F", false, false, false, "Ruby", "Python regius"});
        add({"F002", "F", false, false, false, "Opal", "Python regius"});
        open();
        // F002 rather than F001 is current; the tests check that F001 stays without records, which
        // shows posts go to the current animal only.
        window->record().locate("F002");
        // The stored record must carry this default date, not today's.
        window->defaultActivityDate().set(QDate(2024, 6, 1));
        widget<QTabWidget>("PageControl1")->setCurrentWidget(&window->activityPage());
    }
    // Null until a quick-post button has created the dialog under the window.
    ui::RecordActivityDialog* dialog() { return window->findChild<ui::RecordActivityDialog*>(); }
    // The texts of the list's last row.
    QStringList lastRow() {
        QAbstractItemModel* model = window->activityPage().grid()->model();
        QStringList out;
        // With no rows this is -1, so the loop's row >= 0 test ends it at once and an empty list
        // is returned.
        const int row = model->rowCount() - 1;
        for (int c = 0; row >= 0 && c < model->columnCount(); ++c)
            out << model->index(row, c).data().toString();
        return out;
    }
};

} // namespace

class QuickPostButtonsTest : public QObject {
    Q_OBJECT

private slots:
    void shedStoresForTheCurrentAnimalOnOk();
    void measurementsFocusesWeightAndStoresNothingBeforeOk();
    void buttonsCarryTheirHints();
};

void QuickPostButtonsTest::shedStoresForTheCurrentAnimalOnOk() {
    Fixture f;
    auto* shed = f.widget<QToolButton>("quickShed");
    QVERIFY(shed && shed->isEnabled());
    shed->click();
    ui::RecordActivityDialog* dialog = f.dialog();
    QVERIFY(dialog && dialog->isVisible());
    // The main window stays disabled while the dialog is up.
    QVERIFY(!f.window->isEnabled());
    QCOMPARE(dialog->findChild<QComboBox*>("Activity")->currentText(), QString("Shed"));
    // Opening the dialog alone writes nothing.
    QVERIFY(activity::ActivityStore(f.db()).list("F002").isEmpty());

    dialog->findChild<QPushButton*>("savebtn")->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(f.window->isEnabled());
    const QList<activity::ActivityRecord> stored = activity::ActivityStore(f.db()).list("F002");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().activity, QString("Shed"));
    QCOMPARE(stored.first().date, QDate(2024, 6, 1));
    QVERIFY(activity::ActivityStore(f.db()).list("F001").isEmpty());
    // The new record also reaches the Activity grid; on failure the row's cells are printed joined
    // by '|'.
    QVERIFY2(f.lastRow().contains("Shed"), qPrintable(f.lastRow().join('|')));
}

void QuickPostButtonsTest::measurementsFocusesWeightAndStoresNothingBeforeOk() {
    Fixture f;
    f.widget<QToolButton>("quickMeasurements")->click();
    ui::RecordActivityDialog* dialog = f.dialog();
    QVERIFY(dialog && dialog->isVisible());
    auto* weight = dialog->findChild<QLineEdit*>("Weight");
    QVERIFY(weight->isEnabled());
    // Measurements puts the caret straight into Weight.
    QCOMPARE(dialog->focusWidget(), weight);
    QVERIFY(activity::ActivityStore(f.db()).list("F002").isEmpty());
    dialog->findChild<QPushButton*>("cancelbtn")->click();
    QVERIFY(!dialog->isVisible());
    // Cancel leaves the store as empty as before.
    QVERIFY(activity::ActivityStore(f.db()).list("F002").isEmpty());
    QVERIFY(f.window->isEnabled());
}

void QuickPostButtonsTest::buttonsCarryTheirHints() {
    Fixture f;
    QStringList seen;
    // Every entry of the QuickPost table must have a matching tool button with its hint as tooltip
    // and a non-null icon; the kinds are collected in table order.
    for (const activity::QuickPost::Button& b : activity::QuickPost::buttons()) {
        auto* button = f.widget<QToolButton>(b.objectName);
        QVERIFY2(button, qPrintable(b.objectName));
        QCOMPARE(button->toolTip(), b.hint);
        QVERIFY(!button->icon().isNull());
        seen << b.kind;
    }
    QCOMPARE(seen, QStringList({"Defecate", "Urate", "Opaque", "Shed", "Feed", "Measurements", "Pairing"}));
    // Nothing to post for while a new animal is being entered.
    f.window->activityPage().showAnimal(QString());
    // An empty animal id disables the buttons.
    QVERIFY(!f.widget<QToolButton>("quickShed")->isEnabled());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(QuickPostButtonsTest)
#include "QuickPostButtonsTest.moc"
