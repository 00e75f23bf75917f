// The Feeding menu's pick lists on the main window: each fills feedpick.db and previews its report
// with the pick-list date in the title.
#include "FrameFixture.h"
#include "feeding/ProcessingDateDialog.h"
#include "OpenPreviews.h"

#include <QDateEdit>
#include <QPushButton>

using namespace tovan;
using test::closePreviews;
using test::previews;
using test::FrameFixture;

// QtTest runs init before and cleanup after each private slot, so every test starts from a fresh
// fixture holding one animal fed three days ago.
class PickListCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void todayFromTheButton();
    void futureThroughTheDialog();
    void problemFeeders();

private:
    // Rebuilt by init and released by cleanup; holding it in a unique_ptr lets cleanup close the
    // previews first and only then drop the fixture.
    std::unique_ptr<FrameFixture> f;
};

void PickListCommandsTest::init() {
    f = std::make_unique<FrameFixture>();
    f->add({.id = "BP-1", .name = "Monty"});
    // Fed three days back, so today's pick list expects Daydiff 3, and one built five days ahead
    // expects 3 + 5 = 8.
    const QString fed = QDate::currentDate().addDays(-3).toString(Qt::ISODate);
    f->db().exec("INSERT INTO activity (Id, Date, Activity, FoodType, FoodState, FoodQty, Regurge, FoodRefused, "
                 "Stamp) VALUES ('BP-1', ?, 'Feed', 'Rat small', 'FT', 0, 0, 0, '20260101 1')",
                 {fed});
    f->open();
    // Drops what opening the window showed, so the empty comparison in todayFromTheButton sees
    // only the prompts from the button.
    f->prompter.clear();
}

void PickListCommandsTest::cleanup() {
    // Preview windows are closed before the fixture goes, so the next test's previews() counts
    // only its own window.
    closePreviews();
    f.reset();
}

void PickListCommandsTest::todayFromTheButton() {
    auto* button = f->widget<QPushButton>("picklistbtn");
    QVERIFY(button->isEnabled());
    button->click();
    // Building today's list asks nothing of the user.
    QCOMPARE(f->prompter.shown(), QStringList());
    QCOMPARE(f->db().rows("SELECT Id, Ftype, Fqty, Daydiff, blue FROM feedpick"),
             QList<QVariantList>({{"BP-1", "Rat small", 1, 3, false}}));
    const QList<ui::PreviewWindow*> shown = previews();
    QCOMPARE(shown.size(), 1);
    const reports::RenderedReport& report = shown.first()->report();
    QVERIFY(report.sourcePath.endsWith("Reports/picklistnew.rpt"));
    // The pick-list date heads the title in MM/dd/yyyy form; QVERIFY2 prints the actual title on
    // failure.
    QVERIFY2(report.title.startsWith("Pick List Date is: " + QDate::currentDate().toString("MM/dd/yyyy")),
             qPrintable(report.title));
    QVERIFY(test::pageText(report).contains("Monty"));
    // No busy cursor is left behind once the report is shown.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void PickListCommandsTest::futureThroughTheDialog() {
    f->action("FutureDatePickList1")->trigger();
    ui::ProcessingDateDialog* dialog = ui::ProcessingDateDialog::current();
    QVERIFY(dialog);
    const QDate ahead = QDate::currentDate().addDays(5);
    dialog->findChild<QDateEdit*>("datePicker")->setDate(ahead);
    dialog->findChild<QPushButton*>("okBtn")->click();
    // Daydiff 8 is the three days since feeding plus the five days ahead; Fqty is 0 here where
    // today's list gave 1, and blue is null.
    QCOMPARE(f->db().rows("SELECT Fqty, Daydiff, blue FROM feedpick"), QList<QVariantList>({{0, 8, QVariant()}}));
    const QList<ui::PreviewWindow*> shown = previews();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first()->report().title.startsWith("Pick List Date is: " + ahead.toString("MM/dd/yyyy")),
             qPrintable(shown.first()->report().title));
    // Delivers pending deferred deletions so the closed dialog is really destroyed and current()
    // can report none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ui::ProcessingDateDialog::current());

    // The hidden command builds again for the date last chosen.
    f->db().exec("DELETE FROM feedpick");
    // Runs without the dialog and rebuilds for the date kept from the dialog above, which gives
    // Daydiff 8 again.
    f->action("FuturePickListGenerate1")->trigger();
    QCOMPARE(f->db().rows("SELECT Daydiff FROM feedpick"), QList<QVariantList>({{8}}));
}

void PickListCommandsTest::problemFeeders() {
    f->action("ProblemFeederPickList1")->trigger();
    // The problem-feeder list also holds BP-1, with blue null rather than false as on today's
    // list.
    QCOMPARE(f->db().rows("SELECT Id, blue FROM feedpick"), QList<QVariantList>({{"BP-1", QVariant()}}));
    const QList<ui::PreviewWindow*> shown = previews();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first()->report().sourcePath.endsWith("Reports/picklist2.rpt"));
    // No title of its own: a fresh job shows the file's.
    QCOMPARE(shown.first()->report().title, QString("Problem Feeder Info"));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(PickListCommandsTest)
#include "PickListCommandsTest.moc"
