/*
 * Drives the main window's animal ID change and record deletion through their menu actions, with
 * answers queued on the fixture's scripted prompter before each action is triggered. Each test
 * builds its own FrameFixture, adds master rows, opens the main window and locates an animal, so
 * no state passes between tests. The ID tests find the new-ID dialog by object name. They check
 * that the main window is disabled and the gauge shown while the dialog is open, and that both are
 * restored once it closes. The delete tests check the master table and the record shown
 * afterwards.
 */
#include "FrameFixture.h"
#include "records/AnimalIdChange.h"
#include "records/NewIdDialog.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace tovan;
using test::FrameFixture;

namespace {

// Looks the dialog up by object name on every call instead of holding a pointer, so checks made
// after OK can see whether it is gone or only hidden; findChild gives null when no such child
// exists.
ui::NewIdDialog* newIdDialog(FrameFixture& f) { return f.window->findChild<ui::NewIdDialog*>("NewIdForm"); }

} // namespace

class AnimalIdChangeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void changeThroughTheDialog();
    void refusedIdKeepsTheDialogOpen();
    void maleWithClutchesIsRefused();
    void deleteAnsweredNoKeepsTheAnimal();
    void deleteShowsTheNextAnimal();
};

void AnimalIdChangeWindowTest::changeThroughTheDialog() {
    FrameFixture f;
    f.add({"A-1"});
    f.add({"A-2"});
    ui::MainWindow& w = f.open();
    w.record().locate("A-1");
    auto* gauge = f.widget<QProgressBar>("Gauge1");
    // Queued before the trigger because the action asks its question while it runs.
    f.prompter.answerYes();
    f.action("EditAnimalId1")->trigger();
    ui::NewIdDialog* dialog = newIdDialog(f);
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(!w.isEnabled());
    QVERIFY(gauge->isVisible()); // shown while the change runs
    auto* edit = dialog->findChild<QLineEdit*>("NewIdEdit");
    QCOMPARE(edit->text(), ui::NewIdDialog::initialText());
    edit->setText("B-9");
    dialog->findChild<QPushButton*>("OkButton")->click();
    // QTRY_VERIFY keeps running the event loop until the dialog is either deleted or hidden; both
    // count as closed.
    QTRY_VERIFY(!newIdDialog(f) || !newIdDialog(f)->isVisible());
    QVERIFY(w.isEnabled());
    QVERIFY(!gauge->isVisible());
    QCOMPARE(f.field("Id"), QString("B-9"));
    // No row is left under the old ID, so the record was renamed rather than copied.
    QCOMPARE(f.one("SELECT count(*) FROM master WHERE Id = 'A-1'"), QVariant(0));
    QVERIFY(f.prompter.saw("ID Change is complete."));
}

void AnimalIdChangeWindowTest::refusedIdKeepsTheDialogOpen() {
    FrameFixture f;
    f.add({"A-1"});
    f.add({"A-2"});
    ui::MainWindow& w = f.open();
    w.record().locate("A-1");
    f.prompter.answerYes();
    f.action("EditAnimalId1")->trigger();
    ui::NewIdDialog* dialog = newIdDialog(f);
    QVERIFY(dialog);
    // A single quote is refused with a message, and the dialog must stay open for another try.
    dialog->findChild<QLineEdit*>("NewIdEdit")->setText("A'1");
    dialog->findChild<QPushButton*>("OkButton")->click();
    QVERIFY(f.prompter.saw("Single quotes cannot be used in animal ID."));
    QVERIFY(dialog->isVisible());
    // Another animal's ID: that animal is shown, nothing changes.
    dialog->findChild<QLineEdit*>("NewIdEdit")->setText("A-2");
    dialog->findChild<QPushButton*>("OkButton")->click();
    // Entering an existing animal's ID closes the dialog and shows that animal, and both IDs stay
    // in master unchanged.
    QTRY_VERIFY(!newIdDialog(f) || !newIdDialog(f)->isVisible());
    QCOMPARE(f.field("Id"), QString("A-2"));
    QCOMPARE(f.db().rows("SELECT Id FROM master ORDER BY Id"), QList<QVariantList>({{"A-1"}, {"A-2"}}));
    QVERIFY(w.isEnabled());
}

void AnimalIdChangeWindowTest::maleWithClutchesIsRefused() {
    FrameFixture f;
    f.add({"F-1"});
    f.add({"M-1", "M"});
    // This clutch names M-1 as its male, which is what makes the test expect the ID change to be
    // refused before any dialog appears.
    f.db().exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID) VALUES ('F-1', 'M-1', 'C1')");
    ui::MainWindow& w = f.open();
    w.record().locate("M-1");
    f.prompter.answerYes();
    f.action("EditAnimalId1")->trigger();
    QVERIFY(f.prompter.saw(records::AnimalIdChange::maleClutchMessage("M-1")));
    QVERIFY(!newIdDialog(f));
    QVERIFY(w.isEnabled());
    QVERIFY(!f.widget("Gauge1")->isVisible());
    QCOMPARE(f.field("Id"), QString("M-1"));
}

void AnimalIdChangeWindowTest::deleteAnsweredNoKeepsTheAnimal() {
    FrameFixture f;
    f.add({"A-1"});
    f.add({"A-2"});
    ui::MainWindow& w = f.open();
    w.record().locate("A-2");
    // With one No queued, pending() of zero shows the delete asked exactly one question and
    // stopped there.
    f.prompter.answerNo();
    f.action("DeleteCurrentRecord1")->trigger();
    QCOMPARE(f.prompter.pending(), 0);
    QCOMPARE(f.one("SELECT count(*) FROM master"), QVariant(2));
    QCOMPARE(f.field("Id"), QString("A-2"));
}

void AnimalIdChangeWindowTest::deleteShowsTheNextAnimal() {
    FrameFixture f;
    for (const char* id : {"A-1", "A-2", "A-3"})
        f.add({QLatin1String(id)});
    ui::MainWindow& w = f.open();
    w.record().locate("A-2");
    // Two Yes answers, one for each question the delete asks; afterwards the record shown is the
    // next ID, A-3, not the previous A-1.
    f.prompter.answerYes();
    f.prompter.answerYes();
    f.action("DeleteCurrentRecord1")->trigger();
    QVERIFY(f.prompter.saw("Deletion process complete."));
    QCOMPARE(f.field("Id"), QString("A-3"));
    QCOMPARE(f.one("SELECT count(*) FROM master WHERE Id = 'A-2'"), QVariant(0));
    QVERIFY(!f.widget("Gauge1")->isVisible());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(AnimalIdChangeWindowTest)
#include "AnimalIdChangeWindowTest.moc"
