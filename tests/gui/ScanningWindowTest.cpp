// The scanning window: the station it holds, Process Data, the close question, the batch kept
// from an interrupted run, and the breeding sheet.
#include "scanning/ScanningWindow.h"
#include "FrameFixture.h"
#include "OpenPreviews.h"
#include "activity/ActivityStore.h"
#include "scanning/StationRun.h"
#include "scanning/StationSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tovan;
using scanning::StationSession;

namespace {

// Two animals, female F001 and male M001, with codes 000000001 and 000000002 in mastercodes, plus
// one food item with code 00012 and 10 on hand. A scanned line starts with the nine-digit code,
// followed by activities ending in the delimiter.
struct StationFixture : test::FrameFixture {
    StationFixture() {
        add({"F001", "F", false, false, false, "Ruby", "Python regius"});
        add({"M001", "M", false, false, false, "Rex", "Python regius"});
        db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'F001'), ('000000002', 'M001')");
        // Ten on hand, so one scanned feed leaves 9.
        db().exec("INSERT INTO fooditems (Itemname, code, Onhand, Value) VALUES ('Small Rat', '00012', 10, 25)");
    }
    // "Activate Scanning Mode" on a main window; its scanning window.
    static ui::ScanningWindow* activate(ui::MainWindow& main) {
        // The events are processed after the trigger so the window is created and shown before it
        // is looked up as a child of the main window.
        main.findChild<QAction*>("ActivateScanningMode1")->trigger();
        QCoreApplication::processEvents();
        return main.findChild<ui::ScanningWindow*>();
    }
    ui::ScanningWindow* scanning() { return window->findChild<ui::ScanningWindow*>(); }
    // Logs the missing control's name before the caller uses the null pointer, so a failing run
    // says which control was absent.
    template <typename T = QWidget> static T* in(QWidget* w, const QString& name) {
        T* child = w->findChild<T*>(name);
        if (!child)
            qWarning("no control %s", qPrintable(name));
        return child;
    }
    // A station counts as held while its .ini file exists in the data folder.
    bool locked(const QString& station) { return QFile::exists(folders.data() + station + ".ini"); }
    QList<activity::ActivityRecord> records(const QString& id) { return activity::ActivityStore(db()).list(id); }
    // As the portable scanner types its memory into the focused collection area.
    static void typeLines(ui::ScanningWindow* w, const QStringList& lines) {
        auto* area = in<QPlainTextEdit>(w, "collection");
        QVERIFY(area->hasFocus());
        for (const QString& line : lines) {
            QTest::keyClicks(area, line);
            QTest::keyClick(area, Qt::Key_Return);
        }
    }
    // Closed windows are deleted later; flushing DeferredDelete events destroys them, so
    // scanning() returns null afterwards.
    static void destroyClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

class ScanningWindowTest : public QObject {
    Q_OBJECT

private slots:
    void stationHeldAndRefusedToASecondWorkstation();
    void processDataPostsAndCloses();
    void processDataWithErrorsStaysOpen();
    void closeQuestionKeepsUnprocessedLines();
    void interruptedBatchOfferedBack();
    void postedBatchNotOfferedAgain();
    void breedingSheetOfTheScannedAnimals();
};

void ScanningWindowTest::stationHeldAndRefusedToASecondWorkstation() {
    StationFixture f;
    // state.ini holds the feeder state's index: 2 is shown as F/T, and choosing index 1 writes
    // "1".
    app::TextFile::writeLines(f.folders.data() + "state.ini", {"2"});
    f.open();
    ui::ScanningWindow* w = StationFixture::activate(*f.window);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->objectName(), QString("Tscan"));
    QCOMPARE(w->windowTitle(), QString("Workstation is in scanning mode.  Please wait."));
    // The main window is disabled while the scanning window works.
    QVERIFY(!f.window->isEnabled());
    QVERIFY(w->isEnabled());
    auto* stations = f.in<QComboBox>(w, "stations");
    // There are twenty stations; this first workstation takes Station01 and locks the choice.
    QCOMPARE(stations->count(), 20);
    QCOMPARE(stations->itemText(19), QString("Station20"));
    QCOMPARE(stations->currentText(), QString("Station01"));
    QVERIFY(!stations->isEnabled());
    QVERIFY(f.locked("Station01"));
    QVERIFY(f.in<QPushButton>(w, "processData")->isEnabled());
    QCOMPARE(f.in<QComboBox>(w, "feederState")->currentText(), QString("F/T"));
    QCOMPARE(f.in<QDateEdit>(w, "processingDate")->date(), f.window->defaultActivityDate().date());
    QVERIFY(f.in<QPlainTextEdit>(w, "collection")->hasFocus());
    const QMenu* barcodes = f.in<QMenu>(w, "BarCodes");
    // The labels menu of the Reports menu, here too, its items following their files.
    QVERIFY(barcodes && barcodes->menuAction()->isEnabled());
    QVERIFY(!barcodes->findChildren<QAction*>().isEmpty());

    // The choice is written at once and the focus goes back to the collection area.
    auto* state = f.in<QComboBox>(w, "feederState");
    state->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user pick
    // would.
    emit state->activated(1);
    QCOMPARE(app::TextFile::readLines(f.folders.data() + "state.ini").value(), QStringList({"1"}));
    QVERIFY(f.in<QPlainTextEdit>(w, "collection")->hasFocus());

    // The hidden re-coding commands ask first; No changes no code.
    QAction* recode = f.in<QAction>(w, "ReCodeAllAnimals1");
    QCOMPARE(recode->shortcut(), QKeySequence("Ctrl+Alt+A"));
    QCOMPARE(f.in<QAction>(w, "ReCodeAllRacks1")->shortcut(), QKeySequence("Ctrl+Alt+R"));
    // No to the re-code question leaves every code unchanged.
    f.prompter.answerNo();
    recode->trigger();
    QCOMPARE(f.one("SELECT group_concat(Code) FROM mastercodes").toString(), QString("000000001,000000002"));
    f.prompter.clear();

    // One window at a time.
    QCOMPARE(StationFixture::activate(*f.window), w);
    QCOMPARE(f.window->findChildren<ui::ScanningWindow*>().size(), 1);

    // Screenshots are saved only when TOVAN_SHOTS names a folder.
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS")) {
        w->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/scanning-default.png");
        w->showMaximized();
        QCoreApplication::processEvents();
        w->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/scanning-maximised.png");
        w->showNormal();
    }

    {
        // Another workstation on the same data folder: Station01 is taken, Station02 is free.
        test::ScriptedPrompter otherPrompter;
        // A second session on the same folders sees the Station01 lock. It shows the busy message,
        // leaves the station choice open, and keeps Process Data off until a free station is
        // picked.
        std::unique_ptr<app::Session> other = app::Session::start(f.folders.options(), otherPrompter);
        ui::MainWindow otherMain(*other, otherPrompter);
        otherMain.show();
        ui::ScanningWindow* second = StationFixture::activate(otherMain);
        QVERIFY(second && second->isVisible());
        QCOMPARE(otherPrompter.texts(), QStringList({StationSession::busyMessage()}));
        QVERIFY(!f.in<QPushButton>(second, "processData")->isEnabled());
        auto* choice = f.in<QComboBox>(second, "stations");
        QVERIFY(choice->isEnabled());
        // Process Data cannot run: its hidden menu item is off too.
        QVERIFY(!f.in<QAction>(second, "ProcessData1")->isEnabled());
        choice->setCurrentIndex(1);
        emit choice->activated(1);
        QVERIFY(f.locked("Station02"));
        QVERIFY(f.in<QPushButton>(second, "processData")->isEnabled());
        QVERIFY(!choice->isEnabled());
        // Closing the second window releases only Station02; the first workstation keeps
        // Station01.
        QVERIFY(second->close());
        QVERIFY(!f.locked("Station02"));
        QVERIFY(f.locked("Station01"));
        otherMain.close();
    }

    // Closing with nothing collected: no question, the station let go, the main window back.
    QVERIFY(w->close());
    StationFixture::destroyClosed();
    QVERIFY(!f.scanning());
    QVERIFY(!f.locked("Station01"));
    QVERIFY(f.window->isEnabled());
    // The next activation makes a new window, which takes Station01 again.
    ui::ScanningWindow* again = StationFixture::activate(*f.window);
    QVERIFY(again && again->isVisible());
    QVERIFY(f.locked("Station01"));
    QVERIFY2(f.prompter.shown().isEmpty(), qPrintable(f.prompter.shown().join('\n')));
}

void ScanningWindowTest::processDataPostsAndCloses() {
    StationFixture f;
    f.open();
    ui::ScanningWindow* w = StationFixture::activate(*f.window);
    f.in<QDateEdit>(w, "processingDate")->setDate(QDate(2024, 6, 3));
    // F001 gets a feed with food code 00012, a shed and a pairing. The lone M001 code after PAIR^
    // names the partner, so M001 gets no record of its own.
    StationFixture::typeLines(w, {"000000001FEED00012^", "000000001SHED^", "000000001PAIR^", "000000002"});
    f.in<QPushButton>(w, "processData")->click();
    StationFixture::destroyClosed();
    QVERIFY(!f.scanning());
    QCOMPARE(f.prompter.texts(), QStringList({StationSession::completeMessage()}));
    QVERIFY(!f.locked("Station01"));
    QVERIFY(f.window->isEnabled());
    QStringList kinds;
    for (const activity::ActivityRecord& r : f.records("F001")) {
        kinds << r.activity;
        QCOMPARE(r.date, QDate(2024, 6, 3));
        if (r.activity == "Pairing")
            QCOMPARE(r.pairedWith, QString("M001"));
        if (r.activity == "Feed")
            QCOMPARE(r.foodType, QString("Small Rat"));
    }
    kinds.sort();
    QCOMPARE(kinds, QStringList({"Feed", "Pairing", "Shed"}));
    QVERIFY(f.records("M001").isEmpty());
    // The feed takes one item, 10 to 9, and the scan table is left empty after posting.
    QCOMPARE(f.one("SELECT Onhand FROM fooditems").toInt(), 9);
    QCOMPARE(f.one("SELECT COUNT(*) FROM scan").toInt(), 0);
}

void ScanningWindowTest::processDataWithErrorsStaysOpen() {
    StationFixture f;
    f.open();
    ui::ScanningWindow* w = StationFixture::activate(*f.window);
    // The window says what a line looks like, with this folder's delimiter.
    QVERIFY2(f.in<QLabel>(w, "formatHint")->text().contains("000000012FEED00012^STATEFT^SHED^"),
             qPrintable(f.in<QLabel>(w, "formatHint")->text()));
    // 000000099 has no master record, so that line is refused while the F001 shed is still posted.
    StationFixture::typeLines(w, {"000000099SHED^", "000000001SHED^"});
    f.in<QPushButton>(w, "processData")->click();
    StationFixture::destroyClosed();
    // With errors, the window stays open and reports both messages. The collection is emptied, and
    // the log holds the refused line.
    QCOMPARE(f.scanning(), w);
    QVERIFY(w->isVisible());
    QCOMPARE(f.prompter.texts(),
             QStringList({StationSession::completeMessage(), StationSession::checkLogMessage()}));
    QCOMPARE(f.in<QPlainTextEdit>(w, "errorLog")->toPlainText(),
             QString("Scan error.  No Master Record for 000000099"));
    QCOMPARE(f.in<QPlainTextEdit>(w, "collection")->toPlainText(), QString());
    QCOMPARE(f.in<QGroupBox>(w, "gaugeBox")->title(), QString("Data Process Gauge"));
    QCOMPARE(f.records("F001").size(), 1);

    // The refused line scanned again the right way round is processed on the same station; the
    // log is that run's.
    QVERIFY(f.in<QPushButton>(w, "processData")->isEnabled());
    f.prompter.clear();
    // A code and an activity on separate lines are each refused; they must share one line. The log
    // is replaced by this run's two errors.
    StationFixture::typeLines(w, {"000000002", "WATR^"});
    f.in<QPushButton>(w, "processData")->click();
    QVERIFY(w->isVisible());
    QCOMPARE(f.in<QPlainTextEdit>(w, "errorLog")->toPlainText(),
             QString("Scan error.  No Activity for 000000002\nScan error.  No Activity for WATR^"));
    QVERIFY(f.in<QPushButton>(w, "processData")->isEnabled());
    f.prompter.clear();
    // The same scan on one line posts M001's record, and the run closes the window and releases
    // the station.
    StationFixture::typeLines(w, {"000000002WATR^"});
    f.in<QPushButton>(w, "processData")->click();
    StationFixture::destroyClosed();
    QVERIFY(!f.scanning());
    QCOMPARE(f.prompter.texts(), QStringList({StationSession::completeMessage()}));
    QCOMPARE(f.records("M001").size(), 1);
    QVERIFY(!f.locked("Station01"));
}

void ScanningWindowTest::closeQuestionKeepsUnprocessedLines() {
    StationFixture f;
    f.open();
    ui::ScanningWindow* w = StationFixture::activate(*f.window);
    StationFixture::typeLines(w, {"000000001SHED^", "000000002WATR^"});
    auto* area = f.in<QPlainTextEdit>(w, "collection");

    // False is Cancel: close() is refused and the scans and lock remain.
    f.prompter.answer(false); // Cancel
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QCOMPARE(f.prompter.texts(), QStringList({StationSession::closeQuestion()}));
    // Enter keeps the scans.
    QCOMPARE(f.prompter.defaultOf(StationSession::closeQuestion()), app::Prompter::Default::No);
    QCOMPARE(area->toPlainText(), QString("000000001SHED^\n000000002WATR^\n"));
    QVERIFY(f.locked("Station01"));

    // A wrong scan taken back; the scanner goes on on a line of its own.
    f.in<QPushButton>(w, "cancelLastScan")->click();
    QCOMPARE(area->toPlainText(), QString("000000001SHED^\n"));
    QVERIFY(area->hasFocus());
    QTest::keyClicks(area, "000000001URAT^");
    // The remaining text ends with a newline, so the next scan starts on its own line; no Return
    // is typed, so none follows it.
    QCOMPARE(area->toPlainText(), QString("000000001SHED^\n000000001URAT^"));

    // A single line is asked about too: closing would lose it.
    f.in<QPushButton>(w, "cancelLastScan")->click();
    f.prompter.clear();
    f.prompter.answer(true);
    // True confirms: the window closes, the station is released and nothing is posted.
    QVERIFY(w->close());
    QCOMPARE(f.prompter.texts(), QStringList({StationSession::closeQuestion()}));
    QVERIFY(!f.locked("Station01"));
    QVERIFY(f.records("F001").isEmpty());
    QVERIFY(f.window->isEnabled());
}

void ScanningWindowTest::interruptedBatchOfferedBack() {
    StationFixture f;
    // What a run that never committed left beside the lock.
    app::TextFile::writeLines(f.folders.data() + "Station01.pending", {"000000001SHED^", "000000001OPAQ^"});
    f.open();
    f.prompter.answerYes();
    ui::ScanningWindow* w = StationFixture::activate(*f.window);
    QCOMPARE(f.prompter.texts(), QStringList({StationSession::pendingQuestion("Station01", 2)}));
    auto* area = f.in<QPlainTextEdit>(w, "collection");
    QCOMPARE(area->toPlainText(), QString("000000001SHED^\n000000001OPAQ^\n"));
    // Scanning goes on after the kept lines.
    QTest::keyClicks(area, "000000001URAT^");
    f.prompter.clear();
    f.in<QPushButton>(w, "processData")->click();
    // The two kept lines and the typed one post three records, and the pending file is removed.
    QCOMPARE(f.records("F001").size(), 3);
    QVERIFY(!QFile::exists(f.folders.data() + "Station01.pending"));
}

// A batch that was posted, whose kept file outlived the commit (the program stopped in between),
// is removed without a question.
void ScanningWindowTest::postedBatchNotOfferedAgain() {
    StationFixture f;
    f.open();
    {
        // A separate station session takes Station01 and runs the batch outside any window.
        StationSession other(f.session->files(), f.prompter);
        QCOMPARE(other.take("Station01"), StationSession::Take::Taken);
        QByteArray kept;
        const auto out =
            scanning::StationRun(*f.session, other, f.prompter)
                .process({"000000001SHED^"}, QDate(2024, 6, 1), 0, [&](const QString&, int, int) {
                    QFile file(other.pendingPath("Station01"));
                    if (kept.isEmpty() && file.open(QIODevice::ReadOnly))
                        kept = file.readAll();
                });
        // The batch is committed, yet the pending file is restored from the copy.
        QVERIFY(out.committed);
        QFile file(other.pendingPath("Station01"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    QVERIFY(QFile::exists(f.folders.data() + "Station01.pending"));
    // Activating finds the pending file already posted: no question, an empty collection, the file
    // removed and the record not posted twice.
    ui::ScanningWindow* w = StationFixture::activate(*f.window);
    QCOMPARE(f.prompter.texts(), QStringList());
    QCOMPARE(f.in<QPlainTextEdit>(w, "collection")->toPlainText(), QString());
    QVERIFY(!QFile::exists(f.folders.data() + "Station01.pending"));
    QCOMPARE(f.records("F001").size(), 1);
}

void ScanningWindowTest::breedingSheetOfTheScannedAnimals() {
    StationFixture f;
    f.open();
    ui::ScanningWindow* w = StationFixture::activate(*f.window);
    // Three codes, the last with no animal; PAIR^ is on M001's line.
    StationFixture::typeLines(w, {"000000001", "000000002PAIR^", "000000777"});
    f.in<QPushButton>(w, "breedingSheet")->click();
    // The sheet stores each scanned code in the scan table for the station, with quantity 1, in
    // scan order.
    QCOMPARE(f.db().rows("SELECT Codeid, Qty FROM scan WHERE Station = 'Station01' ORDER BY Num"),
             QList<QVariantList>({{"000000001", 1}, {"000000002", 1}, {"000000777", 1}}));
    QCOMPARE(f.prompter.texts(), QStringList());
    const QList<ui::PreviewWindow*> shown = test::previews();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first()->report().sourcePath.endsWith("Reports/VQB_BreedingScanSheet.rpt"));
    const QString text = test::pageText(shown.first()->report());
    // The sheet names the station, both animals, F001's name and sex, and the unknown code.
    for (const char* said : {"Station01", "F001", "M001", "Ruby   F", "No animal has the scanned code 000000777."})
        QVERIFY2(text.contains(said), qPrintable(said + QString(" not in: ") + text));
    // Printing the sheet empties the collection and turns Process Data off; the sheet button's
    // text is empty.
    QCOMPARE(f.in<QPlainTextEdit>(w, "collection")->toPlainText(), QString());
    QVERIFY(!f.in<QPushButton>(w, "processData")->isEnabled());
    QVERIFY(f.in<QPushButton>(w, "breedingSheet")->text().isEmpty());
    test::closePreviews();

    // A sheet the keeper deleted is named, not passed over in silence.
    QFile::remove(f.folders.base() + "Reports/VQB_BreedingScanSheet.rpt");
    f.in<QPushButton>(w, "breedingSheet")->click();
    QCOMPARE(f.prompter.texts().size(), 1);
    QVERIFY2(f.prompter.texts().first().contains("VQB_BreedingScanSheet.rpt"), qPrintable(f.prompter.texts().first()));
    QVERIFY(test::previews().isEmpty());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ScanningWindowTest)
#include "ScanningWindowTest.moc"
