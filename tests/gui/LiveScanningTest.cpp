// Live scanning on the main window: scans typed one character at a time into whatever has the
// focus, as a corded scanner types them.
#include "FrameFixture.h"
#include "activity/ActivityPage.h"
#include "activity/ActivityStore.h"
#include "activity/RecordActivityDialog.h"
#include "app/LiveScanning.h"
#include "breeding/ClutchRecords.h"

#include <QComboBox>
#include <QTabWidget>

using namespace tovan;

namespace {

const QString notFound = "Scan Code Not Found in System for ";

// Counts the times a window comes up. A window mapped and taken down at once leaves a window
// manager's focus on a window that is gone, and the main window takes no more scans.
struct ShowCount : QObject {
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

// F001 (a female ball python) and M001 (a male) with codes 000000001 and 000000002, a food
// item with code 00012 and stock, and the scanning box entered.
struct ScanFixture : test::FrameFixture {
    explicit ScanFixture(const QString& caseMode = "Y") {
        add({"F001", "F", false, false, false, "Ruby", "Python regius"});
        add({"M001", "M", false, false, false, "Rex", "Python regius"});
        add({"F002", "F", false, false, false, "Opal", "Python regius"});
        add({"F003", "F", false, false, true, "Jade", "Python regius"});
        db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'F001'), ('000000002', 'M001'),"
                  " ('abc000003', 'F002'), ('000000004', 'F003')");
        db().exec("INSERT INTO fooditems (Itemname, code, Onhand, Value) VALUES ('Small Rat', '00012', 10, 25)");
        // The scan keys are read when the session starts.
        app::TextFile::writeLines(folders.data() + "scankey.ini", {"^", "@", caseMode});
        session.reset();
        session = app::Session::start(folders.options(), prompter);
        open();
        window->defaultActivityDate().set(QDate(2024, 6, 1));
    }
    QLineEdit* box() { return widget<QLineEdit>("scanfind"); }
    ui::RecordActivityDialog* dialog() { return window->findChild<ui::RecordActivityDialog*>(); }
    // Each character to the widget that has the focus when it arrives, then what the program
    // schedules after a scan (the focus going back to the box).
    void scan(const QString& text) {
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY2(target, "nothing has the focus");
            QTest::keyClick(target, c.toLatin1());
            QCoreApplication::processEvents(); // a window a word opened takes the next character
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // A key code to whatever has the focus, in whichever window.
    void key(const QKeySequence& keys) {
        QTest::keySequence(QApplication::focusWidget(), keys);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QList<activity::ActivityRecord> records(const QString& id) { return activity::ActivityStore(db()).list(id); }
    QString current() { return window->record().id(); }
};

} // namespace

class LiveScanningTest : public QObject {
    Q_OBJECT

private slots:
    void boxIsEnteredByLiveScanAndWakeup();
    void aScanningEvening();
    void animalCodes_data();
    void animalCodes();
    void commandWords_data();
    void commandWords();
    void commandsNeedAnAnimal();
    void clutchLaidWithMaleAndCounts();
    void clutchCodeOnHatchDay();
    void scanningGoesOnAfterAWindowCloses();
};

void LiveScanningTest::boxIsEnteredByLiveScanAndWakeup() {
    ScanFixture f;
    QLineEdit* box = f.box();
    QVERIFY(box->isEnabled());
    QCOMPARE(box->text(), QString("Scanning Box"));
    QVERIFY(box->font().bold() || box->styleSheet().contains("bold"));

    // Typed into without being entered, the label's text stays in front: nothing matches.
    QTest::keyClicks(box, "000000002");
    QCOMPARE(box->text(), QString("Scanning Box000000002"));
    QCOMPARE(f.current(), QString("F001"));
    QVERIFY(f.prompter.shown().isEmpty());

    f.press(QKeySequence(Qt::Key_F5));
    QVERIFY(box->hasFocus());
    QCOMPARE(box->text(), QString());

    // A stray character would spoil every code after it; the wake-up code clears it, however the
    // scanner types its control character.
    for (const QKeySequence& wakeup : {QKeySequence(Qt::CTRL | Qt::Key_6), QKeySequence(Qt::CTRL | Qt::Key_AsciiCircum),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_6)}) {
        f.scan("x");
        QCOMPARE(box->text(), QString("x"));
        f.press(wakeup);
        QVERIFY2(box->hasFocus(), qPrintable(wakeup.toString()));
        QCOMPARE(box->text(), QString());
    }
    f.scan("000000002");
    QCOMPARE(f.current(), QString("M001"));
    QCOMPARE(box->text(), QString());

    // Entering the box by any means empties it.
    f.scan("0000");
    f.widget("Name")->setFocus();
    box->setFocus();
    QCOMPARE(box->text(), QString());
}

void LiveScanningTest::aScanningEvening() {
    ScanFixture f;
    f.window->record().locate("F002");
    f.press(QKeySequence(Qt::Key_F5));

    // Animal, then a food label: one Feed of quantity 1 with the stock drawn, nothing clicked.
    f.scan("000000001");
    QCOMPARE(f.current(), QString("F001"));
    ShowCount windowShown;
    f.dialog()->installEventFilter(&windowShown);
    f.scan("FEED00012");
    QCOMPARE(windowShown.shows, 0);
    f.dialog()->removeEventFilter(&windowShown);
    QList<activity::ActivityRecord> stored = f.records("F001");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].activity, QString("Feed"));
    QCOMPARE(stored[0].foodType, QString("Small Rat"));
    QCOMPARE(stored[0].foodQty, std::optional<int>(1));
    QCOMPARE(stored[0].date, QDate(2024, 6, 1));
    QCOMPARE(f.db().rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{9, 22.5}}));
    QVERIFY(f.dialog()->entryFlags().pendingFood.isEmpty());
    // The next scan goes to the box again.
    QVERIFY(f.window->isEnabled());
    QVERIFY(f.box()->hasFocus());
    QCOMPARE(f.box()->text(), QString());

    // PAIR opens the window; its scan box takes the male, and the record is stored with him.
    f.scan("PAIR");
    QVERIFY(f.dialog()->isVisible());
    QVERIFY(!f.window->isEnabled());
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("scanEntry"));
    QCOMPARE(f.dialog()->findChild<QComboBox*>("Activity")->currentText(), QString("Pairing"));
    f.scan("000000002");
    QVERIFY(!f.dialog()->isVisible());
    stored = f.records("F001");
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[1].activity, QString("Pairing"));
    QCOMPARE(stored[1].pairedWith, QString("M001"));
    QCOMPARE(f.current(), QString("F001"));

    // SHED twice: two records, each saved at once.
    QVERIFY(f.box()->hasFocus());
    f.scan("SHED");
    f.scan("shed");
    stored = f.records("F001");
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored[2].activity, QString("Shed"));
    QCOMPARE(stored[3].activity, QString("Shed"));
    QVERIFY(f.records("M001").isEmpty());
    QVERIFY2(f.prompter.shown().isEmpty(), qPrintable(f.prompter.shown().join('\n')));

    // A food code not on the list: the message, and the feeding still stored with the code.
    f.scan("feed00077");
    QCOMPARE(f.prompter.texts(), QStringList({"Scan error.  No Food Item 00077"}));
    stored = f.records("F001");
    QCOMPARE(stored.size(), 5);
    QCOMPARE(stored[4].foodType, QString("00077"));
    QCOMPARE(f.db().rows("SELECT Onhand FROM fooditems"), QList<QVariantList>({{9}}));
}

void LiveScanningTest::animalCodes_data() {
    QTest::addColumn<QString>("caseMode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("hideInactives");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("unknown code") << "Y" << "000000099" << false << "M001" << QStringList{notFound + "000000099"};
    QTest::newRow("the delimiter after a code") << "Y" << "000000001^" << false << "F001" << QStringList{};
    QTest::newRow("inactive, shown") << "Y" << "000000004" << false << "F003" << QStringList{};
    QTest::newRow("inactive, hidden by the filter")
        << "Y" << "000000004" << true << "M001" << QStringList{"Master Record NOT Found for F003"};
    QTest::newRow("case X: as scanned") << "X" << "abc000003" << false << "F002" << QStringList{};
    QTest::newRow("case X: not another case")
        << "X" << "ABC000003" << false << "M001" << QStringList{notFound + "ABC000003"};
    QTest::newRow("case Y: capitals") << "Y" << "abc000003" << false << "M001" << QStringList{notFound + "ABC000003"};
    QTest::newRow("case N: small letters") << "N" << "ABC000003" << false << "F002" << QStringList{};
}

void LiveScanningTest::animalCodes() {
    QFETCH(QString, caseMode);
    QFETCH(QString, typed);
    QFETCH(bool, hideInactives);
    QFETCH(QString, current);
    QFETCH(QStringList, messages);
    ScanFixture f(caseMode);
    if (hideInactives) {
        f.session->collectionFilter().click(records::CollectionFilter::HideInactives);
        f.window->record().applyCollectionFilter();
    }
    f.window->record().locate("M001");
    f.press(QKeySequence(Qt::Key_F5));
    f.scan(typed);
    QCOMPARE(f.current(), current);
    QCOMPARE(f.prompter.texts(), messages);
    QCOMPARE(f.box()->text(), QString());
}

void LiveScanningTest::commandWords_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("focus"); // in the window left open
    QTest::newRow("WATR") << "WATR" << "Water Change" << true << "";
    QTest::newRow("spot") << "spot" << "Spot Clean" << true << "";
    QTest::newRow("SUBC") << "SUBC" << "Substrate Change" << true << "";
    QTest::newRow("OPAQ") << "OPAQ" << "Opaque" << true << "";
    QTest::newRow("defe") << "defe" << "Defecate" << true << "";
    QTest::newRow("WGHT") << "WGHT" << "Measurements" << false << "Weight";
    QTest::newRow("FOLL") << "FOLL" << "Follicles" << false << "FollicleSize";
    QTest::newRow("KLCH") << "KLCH" << "Clutch (Eggs Laid)" << false << "scanEntry";
    QTest::newRow("povs") << "povs" << "Post Ovulation Shed" << false << "scanEntry";
}

void LiveScanningTest::commandWords() {
    QFETCH(QString, word);
    QFETCH(QString, kind);
    QFETCH(bool, stored);
    QFETCH(QString, focus);
    ScanFixture f;
    ShowCount windowShown;
    f.dialog()->installEventFilter(&windowShown);
    f.press(QKeySequence(Qt::Key_F5));
    f.scan(word + "^"); // as printed: the word and its delimiter
    QCOMPARE(f.box()->text(), QString());
    const QList<activity::ActivityRecord> records = f.records("F001");
    if (stored) {
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].activity, kind);
        QCOMPARE(windowShown.shows, 0);
        QVERIFY(f.box()->hasFocus());
        // The next saved-at-once scan is stored too.
        f.scan("SHED");
        QCOMPARE(f.records("F001").size(), 2);
        QCOMPARE(windowShown.shows, 0);
        QVERIFY(f.box()->hasFocus());
        return;
    }
    QVERIFY(records.isEmpty());
    QVERIFY(f.dialog()->isVisible());
    QCOMPARE(f.dialog()->findChild<QComboBox*>("Activity")->currentText(), kind);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The delimiter that followed the word is not left in the box waiting for a number.
    QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QString());
}

void LiveScanningTest::commandsNeedAnAnimal() {
    ScanFixture f;
    // A male cannot pair: the window's refusal, nothing stored, the box ready again.
    f.press(QKeySequence(Qt::Key_F5));
    f.scan("000000002");
    f.scan("PAIR");
    QVERIFY(!f.dialog()->isVisible());
    QVERIFY(f.records("M001").isEmpty());
    QCOMPARE(f.prompter.texts().size(), 1);
    QVERIFY(f.box()->hasFocus());

    // A new animal waiting for its ID has nothing to record against.
    f.prompter.clear();
    f.prompter.answerNo(); // the ID is typed
    f.window->findChild<QAction*>("MasterRecord1")->trigger();
    QVERIFY(f.window->record().inserting());
    f.prompter.clear();
    f.box()->setFocus();
    f.scan("SHED");
    QCOMPARE(f.prompter.texts(), QStringList({ui::LiveScanning::noAnimalMessage()}));
    QVERIFY(!f.dialog()->isVisible());
    QCOMPARE(f.one("SELECT COUNT(*) FROM activity").toInt(), 0);
}

void LiveScanningTest::clutchLaidWithMaleAndCounts() {
    ScanFixture f;
    f.db().exec("UPDATE species SET ClutchPrefix = 'BP', NextClutchNo = 7 WHERE Species = 'Python regius'");
    f.press(QKeySequence(Qt::Key_F5));
    f.scan("000000001");
    f.scan("KLCH");
    f.scan("000000002");
    // The male chosen; the counts are scanned as number codes, the bad count after its key code.
    QVERIFY(f.dialog()->isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("NumEggsGood"));
    f.scan("5");
    f.key(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("NumEggsBad"));
    f.scan("1");
    f.key(QKeySequence(Qt::CTRL | Qt::Key_BracketRight)); // "Finish Activity Code"
    QVERIFY(!f.dialog()->isVisible());
    const QList<activity::ActivityRecord> stored = f.records("F001");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].activity, QString("Clutch (Eggs Laid)"));
    QCOMPARE(stored[0].pairedWith, QString("M001"));
    QCOMPARE(stored[0].numEggsGood, std::optional<int>(5));
    QCOMPARE(stored[0].numEggsBad, std::optional<int>(1));
    QCOMPARE(stored[0].numEggsLaid, std::optional<int>(6));
    QCOMPARE(f.db().rows("SELECT FemaleID, MaleID, ClutchID FROM clutch"),
             QList<QVariantList>({{"F001", "M001", "BP24-7*F001"}}));
    QVERIFY(f.box()->hasFocus());
}

void LiveScanningTest::clutchCodeOnHatchDay() {
    ScanFixture f;
    const QString clutchId = "BP24-7*F002";
    f.db().exec("INSERT INTO activity (Id, Date, Activity, Stamp, ClutchID) VALUES "
                "('F002', '2024-04-01', 'Clutch (Eggs Laid)', '20240401 2024-04-01 10:00:00.000', ?)",
                {clutchId});
    breeding::ClutchRecord c;
    c.femaleId = "F002";
    c.clutchId = clutchId;
    c.date = QDate(2024, 4, 1);
    c.liveOrEggs = "Eggs";
    c.eggsTotal = 6;
    c.barcode = "00005";
    QVERIFY(!breeding::ClutchRecords(f.db()).insert(c));
    f.press(QKeySequence(Qt::Key_F5));

    // An unknown clutch changes nothing.
    f.scan("EGG00009");
    QCOMPARE(f.current(), QString("F001"));
    QCOMPARE(f.widget<QTabWidget>("PageControl1")->currentIndex(), 0);

    // The clutch's label: its female, the Clutch Data tab in edit, hatched today, the count next.
    f.scan("EGG00005");
    QCOMPARE(f.current(), QString("F002"));
    QCOMPARE(f.widget<QTabWidget>("PageControl1")->currentWidget()->objectName(), QString("ClutchData"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("clutch_FinalNumberHatchlings"));
    f.scan("4");
    // "Save Clutch Info Code": stored, the Activity tab, the box ready for the next scan. A
    // scanner may type its control character as Ctrl with the underscore.
    f.press(QKeySequence(Qt::CTRL | Qt::Key_Underscore));
    QCOMPARE(f.db().rows("SELECT FirstEggPiping, FinalNumberHatchlings FROM clutch"),
             QList<QVariantList>({{QDate::currentDate().toString(Qt::ISODate), 4}}));
    QCOMPARE(f.widget<QTabWidget>("PageControl1")->currentWidget(), &f.window->activityPage());
    QVERIFY(f.box()->hasFocus());
    QVERIFY2(f.prompter.shown().isEmpty(), qPrintable(f.prompter.shown().join('\n')));
}

// A window that greys the main window while it is open (the rack window) took the box's focus
// away for good: the next scans went into the record's Name box.
void LiveScanningTest::scanningGoesOnAfterAWindowCloses() {
    ScanFixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.press(QKeySequence(Qt::Key_F5));
    f.scan("000000001");
    QVERIFY(f.box()->hasFocus());
    f.action("RackOperations1")->trigger();
    auto* rack = f.window->findChild<QWidget*>("Track");
    QVERIFY(rack && rack->isVisible());
    QVERIFY(!f.window->isEnabled());
    rack->close();
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QTRY_VERIFY(f.box()->hasFocus());
    f.scan("SHED^");
    QCOMPARE(f.records("F001").size(), 1);
    QCOMPARE(f.widget<QLineEdit>("Name")->text(), QString("Ruby"));

    // A keeper who clicked into a record box has left the scanning: the box does not take it back.
    QTest::mouseClick(f.widget("Name"), Qt::LeftButton);
    QVERIFY(!f.box()->hasFocus());
    f.action("RackOperations1")->trigger();
    rack->close();
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QCoreApplication::processEvents();
    QVERIFY(!f.box()->hasFocus());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(LiveScanningTest)
#include "LiveScanningTest.moc"
