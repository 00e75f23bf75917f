/*
 * Drives the Record Activity dialog directly over a main window opened on a female. It covers a
 * feed stored from scanned food without a click, a pairing with a chosen male, a clutch that
 * creates its clutch record, editing and deleting that clutch activity, and a male refused a
 * female-only kind. DialogFixture builds the data, creates the dialog with the session, the
 * current record and the test prompter, and hands it the window's default date. Its helpers find
 * controls, pick a kind as a user would and type into boxes.
 */
#include "FrameFixture.h"
#include "activity/ActivityStore.h"
#include "activity/RecordActivityDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

using namespace tovan;

namespace {

// The main window on F001 (a female ball python) and the Record Activity window over it.
struct DialogFixture : test::FrameFixture {
    // Owned by the fixture and parented to the main window.
    std::unique_ptr<ui::RecordActivityDialog> dialog;

    DialogFixture() {
        add({"F001", "F", false, false, false, "Ruby", "Python regius"});
        add({"M001", "M", false, false, false, "Rex", "Python regius"});
        // Gives the male a morph, which choosing him should copy into MaleMorph.
        db().exec("UPDATE master SET Morph = 'Pastel', CommonName = 'Ball Python' WHERE Id = 'M001'");
        // Clutch numbering starts at 7 with prefix BP, and storing a clutch must advance it to 8.
        db().exec("UPDATE species SET ClutchPrefix = 'BP', NextClutchNo = 7 WHERE Species = 'Python regius'");
        open();
        window->record().locate("F001");
        window->defaultActivityDate().set(QDate(2024, 6, 1));
        dialog = std::make_unique<ui::RecordActivityDialog>(*session, window->record(), prompter, window.get());
        dialog->setDefaultDate(&window->defaultActivityDate());
    }
    template <typename T = QWidget> T* in(const QString& name) {
        T* w = dialog->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    // setCurrentIndex alone does not emit activated, which QComboBox sends only for user choices,
    // so it is emitted here to run the dialog's reaction.
    void chooseKind(const QString& kind) {
        auto* box = in<QComboBox>("Activity");
        const int row = box->findText(kind);
        QVERIFY2(row >= 0, qPrintable(kind));
        box->setCurrentIndex(row);
        emit box->activated(row);
    }
    // Selects the box's text first so typed keys replace it; with empty text it only leaves
    // everything selected.
    void type(const QString& box, const QString& text) {
        auto* e = in<QLineEdit>(box);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    QList<activity::ActivityRecord> records() { return activity::ActivityStore(db()).list("F001"); }
};

} // namespace

class RecordActivityDialogTest : public QObject {
    Q_OBJECT

private slots:
    void feedingFromScannedFoodWithoutAClick();
    void pairingWithChosenMale();
    void clutchWithCountsMakesItsClutchRecord();
    void editAndDeleteClutchActivity();
    void maleRefusedAPairing();
};

void RecordActivityDialogTest::feedingFromScannedFoodWithoutAClick() {
    DialogFixture f;
    f.db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Small Rat', 10, 25)");
    QSignalSpy stored(f.dialog.get(), &ui::RecordActivityDialog::stored);
    // Food is set as if scanned; setKind("Feed") then stores without OK and clears it.
    f.dialog->entryFlags().pendingFood = "Small Rat";
    f.dialog->openNew();
    QVERIFY(f.dialog->isVisible());
    QVERIFY(!f.window->isEnabled());
    QVERIFY(f.dialog->isEnabled());
    QCOMPARE(f.in<QLineEdit>("Id")->text(), QString("F001"));

    f.dialog->setKind("Feed"); // as live scanning sets it
    QVERIFY(!f.dialog->isVisible());
    QVERIFY(f.window->isEnabled());
    QCOMPARE(stored.count(), 1);
    QVERIFY(f.dialog->entryFlags().pendingFood.isEmpty());
    const QList<activity::ActivityRecord> all = f.records();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].foodType, QString("Small Rat"));
    // Quantity 1 and state L are filled in; cost is one item at 25 / 10 = 2.5, leaving 9 on hand
    // worth 25 - 2.5 = 22.5.
    QCOMPARE(all[0].foodQty, std::optional<int>(1));
    QCOMPARE(all[0].foodState, QString("L"));
    QCOMPARE(all[0].date, QDate(2024, 6, 1));
    QCOMPARE(all[0].totalAssociatedCost, std::optional<double>(2.5));
    QCOMPARE(f.db().rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{9, 22.5}}));
    QVERIFY(f.prompter.shown().isEmpty());
}

void RecordActivityDialogTest::pairingWithChosenMale() {
    DialogFixture f;
    f.dialog->openNew();
    f.chooseKind("Pairing");
    auto* males = f.in<QTableWidget>("maleList");
    QVERIFY(males->isVisible());
    // Same species only is on by default, and one male is listed.
    QVERIFY(f.in<QCheckBox>("Show Same Species Only")->isChecked());
    QCOMPARE(males->rowCount(), 1);
    QCOMPARE(f.in<QLabel>("selectedSire")->text(), QString("NONE SELECTED"));
    // Feeding fields are off and egg counts are hidden for a pairing.
    QVERIFY(!f.in<QWidget>("feedingGroup")->isEnabled());
    QVERIFY(!f.in<QWidget>("NumEggsLaid")->isVisible());

    // Clicking a cell of the only row chooses that male.
    QTest::mouseClick(males->viewport(), Qt::LeftButton, {}, males->visualItemRect(males->item(0, 1)).center());
    QCOMPARE(f.in<QLabel>("selectedSire")->text(), QString("M001"));
    QCOMPARE(f.in<QComboBox>("MaleMorph")->currentText(), QString("Pastel"));
    f.in<QPushButton>("savebtn")->click();
    QVERIFY(!f.dialog->isVisible());
    const activity::ActivityRecord r = f.records().value(0);
    QCOMPARE(r.activity, QString("Pairing"));
    QCOMPARE(r.pairedWith, QString("M001"));
    // The morph is kept in user2.
    QCOMPARE(r.user2, QString("Pastel"));
}

void RecordActivityDialogTest::clutchWithCountsMakesItsClutchRecord() {
    DialogFixture f;
    QSignalSpy created(f.dialog.get(), &ui::RecordActivityDialog::clutchCreated);
    f.dialog->openNew();
    // The dialog must be active so that number keys type into the focused count box.
    f.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
    f.chooseKind("Clutch (Eggs Laid)");
    QVERIFY(f.in<QWidget>("numberKeys")->isVisible());
    // The clutch id is built from the prefix, the species' next clutch number and the female's id.
    QCOMPARE(f.in<QLineEdit>("ClutchID")->text(), QString("BP24-7*F001"));
    f.type("NumEggsGood", "3");
    f.type("NumEggsBad", "1");
    // The laid total follows the counts: 3 + 1 = 4.
    QCOMPARE(f.in<QLineEdit>("NumEggsLaid")->text(), QString("4"));
    // A number key types into the focused count and the total follows.
    f.type("NumEggsQuestionable", "");
    // type with empty text only selects, and Backspace then clears the box.
    QTest::keyClick(f.in<QLineEdit>("NumEggsQuestionable"), Qt::Key_Backspace);
    f.in<QPushButton>("key2")->click();
    QCOMPARE(f.in<QLineEdit>("NumEggsQuestionable")->text(), QString("2"));
    // The total now adds the two questionable eggs: 3 + 1 + 2 = 6.
    QCOMPARE(f.in<QLineEdit>("NumEggsLaid")->text(), QString("6"));
    f.in<QPushButton>("keyBack")->click();
    // keyBack only shows this prompt here; the saved clutch still records 2 questionable eggs.
    QCOMPARE(f.prompter.texts(), QStringList{"Weight or Length not selected."});

    f.in<QPushButton>("savebtn")->click();
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(created.count(), 1);
    // clutchCreated carries the female's id and the new clutch id.
    QCOMPARE(created[0], QVariantList({"F001", "BP24-7*F001"}));
    QCOMPARE(f.db().rows("SELECT FemaleID, ClutchID, LiveOrEggs, N_eggslaidgood, N_eggslaidbad, N_eggslaidq, "
                         "N_eggslaidtotal FROM clutch"),
             QList<QVariantList>({{"F001", "BP24-7*F001", "Eggs", 3, 1, 2, 6}}));
    QCOMPARE(f.one("SELECT NextClutchNo FROM species WHERE Species = 'Python regius'").toInt(), 8);
    QCOMPARE(f.records().value(0).numEggsLaid, std::optional<int>(6));
}

void RecordActivityDialogTest::editAndDeleteClutchActivity() {
    DialogFixture f;
    f.dialog->openNew();
    f.chooseKind("Clutch (Eggs Laid)");
    f.type("NumEggsGood", "5");
    f.in<QPushButton>("savebtn")->click();
    const QString stamp = f.records().value(0).stamp;
    QSignalSpy stored(f.dialog.get(), &ui::RecordActivityDialog::stored);

    // openEdit uses one queued answer; pending() at the end shows that every queued answer was
    // used.
    f.prompter.answerYes();
    f.dialog->openEdit("F001", stamp);
    QVERIFY(f.dialog->isVisible());
    QVERIFY(!f.window->isEnabled());
    QVERIFY(f.dialog->entryFlags().editMode);
    // Editing swaps Save for Post Edit and locks the kind.
    QVERIFY(!f.in<QPushButton>("savebtn")->isEnabled());
    QVERIFY(f.in<QPushButton>("posteditbtn")->isEnabled());
    QVERIFY(!f.in<QComboBox>("Activity")->isEnabled());
    QCOMPARE(f.in<QComboBox>("Activity")->currentText(), QString("Clutch (Eggs Laid)"));
    QCOMPARE(f.in<QLineEdit>("NumEggsGood")->text(), QString("5"));
    QCOMPARE(f.in<QLineEdit>("NumEggsLaid")->text(), QString("5"));
    f.in<QPlainTextEdit>("Comments")->setPlainText("candled");
    f.in<QPushButton>("posteditbtn")->click();
    QVERIFY(!f.dialog->isVisible());
    QVERIFY(!f.dialog->entryFlags().editMode);
    QCOMPARE(stored.count(), 1);
    QCOMPARE(f.records().value(0).notes, QString("candled"));
    QCOMPARE(f.records().value(0).numEggsGood, std::optional<int>(5));

    // No keeps both records; Yes deletes both.
    for (bool yes : {false, true}) {
        f.prompter.answerYes();
        f.dialog->openEdit("F001", stamp);
        // The delete question gets No on the first pass and Yes on the second.
        f.prompter.answer(yes);
        f.in<QPushButton>("deletebtn")->click();
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(f.window->isEnabled());
        // The question is followed by details of the clutch.
        QVERIFY(f.prompter.texts().last().startsWith(activity::ActivityStore::deleteClutchQuestion() + "\n\nClutch "));
        QCOMPARE(f.one("SELECT count(*) FROM clutch").toInt(), yes ? 0 : 1);
        QCOMPARE(f.records().size(), yes ? 0 : 1);
    }
    // Across the two deletions, only one more stored signal follows the one from the edit.
    QCOMPARE(stored.count(), 2);
    QCOMPARE(f.prompter.pending(), 0);
}

void RecordActivityDialogTest::maleRefusedAPairing() {
    DialogFixture f;
    f.window->record().locate("M001");
    f.dialog->openNew();
    // A female-only kind on a male closes the dialog with a message and stores nothing.
    f.chooseKind("Copulation");
    QVERIFY(!f.dialog->isVisible());
    QVERIFY(f.window->isEnabled());
    QCOMPARE(f.prompter.texts().last(),
             QString("Pairing, Separate, Courting and Copulation records may only be entered on female activity record."));
    f.dialog->openNew();
    // Cycled is allowed on a male, and Cancel stores nothing.
    f.chooseKind("Cycled");
    QVERIFY(f.dialog->isVisible());
    f.in<QPushButton>("cancelbtn")->click();
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.one("SELECT count(*) FROM activity").toInt(), 0);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(RecordActivityDialogTest)
#include "RecordActivityDialogTest.moc"
