// The clutch commands on the main window: "Generate Tracking Records" and "GenTrack", the
// hatchling labels after a generation, "Print Clutch Label", the clutch tab after a clutch is
// stored, the history's double-click, and the clutch records window (F8).
#include "FrameFixture.h"
#include "RecordingOutputs.h"
#include "reports/run/ReportJob.h"
#include "reports/run/ReportJobs.h"
#include "reports/run/ReportRunner.h"
#include "OpenPreviews.h"
#include "activity/RecordActivityDialog.h"
#include "activity/ActivityList.h"
#include "app/ClutchDataPage.h"
#include "breeding/ClutchRecords.h"
#include "breeding/ClutchRecordsWindow.h"
#include "breeding/HatchlingGeneration.h"
#include "setup/SetupWindow.h"

#include <QComboBox>
#include <QFile>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using namespace tovan;
using test::closePreviews;
using test::previews;

namespace {

// The F-1 clutch with a final count of 3; generating it is expected to make TP-001 to TP-003 from
// the species' TP prefix.
const QString clutchId = "BP24-1*F-1";

// F-1 with two clutch activities (one ready to generate), her mate M-1, a Corn Snake female with
// a clutch, and a one-segment hatchling scheme.
struct Fixture : test::FrameFixture {
    Fixture() {
        // The species row supplies the TP prefix used in hatchling IDs.
        db().exec("INSERT INTO species (CommonName, Species, ClutchPrefix, Hatchling) "
                  "VALUES ('Test Python', 'Python testus', 'TP', 1)");
        // The IDs order as C-1, F-1, M-1, X-1, which the tests rely on: C-1 is the first animal
        // shown and X-1 the last. C-1 is a Corn Snake so the species filters can tell clutches
        // apart, and X-1 has an empty sex.
        for (const auto& [id, sex, species, common] :
             {std::tuple{"F-1", "F", "Python testus", "Test Python"}, std::tuple{"M-1", "M", "Python testus", "Test Python"},
              std::tuple{"C-1", "F", "Pantherophis guttatus", "Corn Snake"}, std::tuple{"X-1", "", "Python testus", "Test Python"}}) {
            db().exec("INSERT INTO master (Id, Name, Sex, Species, CommonName, Sold, Dead, Inactive) "
                      "VALUES (?, ?, ?, ?, ?, 0, 0, 0)",
                      {id, id, sex, species, common});
            db().exec("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 7)", {id});
        }
        // Only this clutch gets a final count; the 2023 clutch, given 0, has none, which is why
        // GenTrack refuses it.
        addClutch("F-1", clutchId, QDate(2024, 5, 1), 3, "S1");
        addClutch("F-1", "BP23-9*F-1", QDate(2023, 4, 1), 0, "S0");
        addClutch("C-1", "CS24-1*C-1", QDate(2024, 6, 15), 0, "S2");
        // One line in each file makes the one-segment hatchling scheme; a test removes segs.ini to
        // leave generation not set up.
        session->files().writeLines(app::SettingsFiles::Where::Data, "segs.ini", {"1"});
        session->files().writeLines(app::SettingsFiles::Where::Data, "segsdelimit.ini", {"1"});
    }
    void addClutch(const QString& female, const QString& id, const QDate& date, int count, const QString& stamp) {
        breeding::ClutchRecord c;
        c.femaleId = female;
        c.maleId = "M-1";
        c.clutchId = id;
        c.date = date;
        c.liveOrEggs = "Eggs";
        // The barcode is 000, the stamp's last character, then 1: S1 gives 00011.
        c.barcode = QString("000" + stamp.right(1) + "1");
        c.firstEggPiping = date.addDays(60);
        // A count of 0 leaves finalNumberHatchlings unset instead of storing zero.
        if (count > 0)
            c.finalNumberHatchlings = count;
        breeding::ClutchRecords(db()).insert(c);
        db().exec("INSERT INTO activity (Id, Date, Activity, Stamp, ClutchID) VALUES (?, ?, 'Clutch (Eggs Laid)', ?, ?)",
                  {female, date, stamp, id});
        // Something after the clutch, so the Activity tab does not stand on it by itself.
        db().exec("INSERT INTO activity (Id, Date, Activity, Stamp) VALUES (?, ?, 'Shed', ?)",
                  {female, date.addDays(1), QString(stamp + "b")});
    }
    QTabWidget* tabs() { return widget<QTabWidget>("PageControl1"); }
    ui::ClutchDataPage* page() { return widget<ui::ClutchDataPage>("ClutchData"); }
    // The Activity tab's current record: its date and kind.
    QString currentActivity() {
        auto* grid = widget<QTableView>("DBGrid1");
        // Empty when the grid has no current row; otherwise the first two columns, date and kind,
        // joined by a space.
        const QModelIndex at = grid->currentIndex();
        if (!at.isValid())
            return {};
        return grid->model()->index(at.row(), 0).data().toString() + " " +
               grid->model()->index(at.row(), 1).data().toString();
    }
    // F-1 current (the first animal is C-1), her clutch on the tab.
    void showClutch(const QString& id) {
        // A single Next is enough because C-1 is shown first and F-1 second.
        if (field("Id") != "F-1")
            window->findChild<QAction*>("Next1")->trigger();
        tabs()->setCurrentWidget(page());
        page()->showClutchOf("F-1", id);
    }
    void doubleClick(QTableView* grid, int row) {
        // A single click first makes the row current before the double-click, as a real
        // double-click would.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

class ClutchCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Closing previews after each test lets every count of previews start at zero.
    void cleanup() { closePreviews(); }
    void generateFromTheTab();
    void genTrackRefusalsAndLabels();
    void notSetUpOffersHatchlingIdGeneration();
    void printClutchLabel();
    void clutchStoredShowsTheClutchTab();
    void historyDoubleClickMakesTheClutchActivityCurrent();
    void historyEmptiedForAnUnsexedAnimal();
    void clutchRecordsWindow();
    void clutchRecordsWindowOpensTheClutch();
};

void ClutchCommandsTest::generateFromTheTab() {
    Fixture f;
    f.open();
    f.showClutch(clutchId);
    auto* generate = f.page()->findChild<QPushButton*>("genTrack");
    QVERIFY(generate->isEnabled());
    f.prompter.clear();
    generate->click();
    QCOMPARE(f.prompter.texts(), (QStringList{"AutoGeneration of Tracking Records is Complete."}));
    // Three master2 rows now carry the clutch ID, and the button is disabled afterwards.
    QCOMPARE(f.one("SELECT count(*) FROM master2 WHERE ClutchID = ?", {clutchId}).toInt(), 3);
    QVERIFY(!generate->isEnabled());
    auto* hatchlings = f.page()->findChild<QTableView*>("hatchlingGrid");
    QCOMPARE(hatchlings->model()->rowCount(), 3);
    QCOMPARE(hatchlings->model()->index(0, 0).data().toString(), "TP-001");
    // The new animals are among the main window's: a double-click reaches them.
    f.doubleClick(hatchlings, 2);
    QCOMPARE(f.field("Id"), "TP-003");
}

void ClutchCommandsTest::genTrackRefusalsAndLabels() {
    test::RecordingOutputs outputs; // outlives the window, which hands the runner back its own
    Fixture f;
    f.open();
    f.showClutch("BP23-9*F-1");
    f.prompter.clear();
    // Ctrl+Backslash runs GenTrack; the 2023 clutch has no final count, so only the message comes.
    f.press(QKeySequence(Qt::CTRL | Qt::Key_Backslash));
    QCOMPARE(f.prompter.texts(), (QStringList{"You Must Enter the Final Number and save to Generate Records."}));

    // With the label setting on, the labels of the clutch's animals instead of the message:
    // straight to the printer, even though this computer's "Barcode Labels" row says preview.
    f.session->reportRunner().setOutputs(&outputs);
    // With autoprintgentrack.ini set, the labels go to the recording printer, so no completion
    // message or preview appears and the job holds three barcodes, one per hatchling.
    f.session->files().setFlag(app::SettingsFiles::Where::Program, "autoprintgentrack.ini", true);
    f.showClutch(clutchId);
    f.prompter.clear();
    f.press(QKeySequence(Qt::CTRL | Qt::Key_Backslash));
    QVERIFY2(!f.prompter.saw("AutoGeneration of Tracking Records is Complete."),
             qPrintable(f.prompter.texts().join('\n')));
    QVERIFY(outputs.previews.isEmpty());
    QCOMPARE(outputs.printerDouble.jobs.size(), 1);
    const reports::RenderedReport labels = outputs.printerDouble.jobs.first().report;
    QStringList codes;
    for (const reports::RenderedPage& page : labels.pages)
        for (const reports::PageItem& item : page.items)
        if (item.kind == reports::PageItem::Kind::Barcode)
            codes << item.text;
    QCOMPARE(codes.size(), 3);
    QCOMPARE(f.tabs()->currentIndex(), 1); // then the Activity tab
}

// No segment scheme: the keeper is offered the setup page that sets it up, and finds it in front.
void ClutchCommandsTest::notSetUpOffersHatchlingIdGeneration() {
    // Run once declining and once accepting the offer, each on a fresh fixture.
    for (const bool open : {false, true}) {
        Fixture f;
        // Without segs.ini the hatchling scheme is not set up.
        QFile::remove(f.session->files().path(app::SettingsFiles::Where::Data, "segs.ini"));
        f.open();
        f.showClutch(clutchId);
        f.prompter.clear();
        f.prompter.answer(open);
        f.page()->findChild<QPushButton*>("genTrack")->click();
        QCOMPARE(f.prompter.texts().value(0), breeding::HatchlingGeneration::notSetUpQuestion());
        QVERIFY(f.prompter.texts().value(0).startsWith("Hatchling Generation Not Setup."));
        // The one queued answer was used by that question.
        QCOMPARE(f.prompter.pending(), 0);
        auto* setup = f.window->findChild<ui::SetupWindow*>("TSetup");
        QCOMPARE(setup != nullptr, open);
        if (open) {
            QVERIFY(setup->isVisible());
            QCOMPARE(setup->findChild<QTabWidget*>("setupTabs")->currentWidget()->objectName(), "hatchlingIdTab");
            // Closes the setup window so the loop's next fixture starts clean.
            setup->reject();
        }
        // Nothing is generated in either case.
        QCOMPARE(f.one("SELECT count(*) FROM master2 WHERE ClutchID = ?", {clutchId}).toInt(), 0);
    }
}

void ClutchCommandsTest::printClutchLabel() {
    Fixture f;
    f.open();
    f.showClutch(clutchId);
    auto* print = f.page()->findChild<QPushButton*>("printClutchLabel");
    QVERIFY(print->isEnabled());
    print->click();
    QCOMPARE(previews().size(), 1);
    const QString text = test::pageText(previews().first()->report());
    // The label holds only the clutch on the tab, not F-1's other clutch.
    QVERIFY2(text.contains(clutchId) && !text.contains("BP23-9*F-1"), qPrintable(text));
}

void ClutchCommandsTest::clutchStoredShowsTheClutchTab() {
    Fixture f;
    f.open();
    f.tabs()->setCurrentIndex(0);
    // The dialog exists as a hidden child of the main window; emitting clutchCreated directly
    // gives the window the same signal a stored clutch would.
    auto* dialog = f.window->findChild<ui::RecordActivityDialog*>();
    QVERIFY(dialog);
    emit dialog->clutchCreated("F-1", clutchId);
    QCOMPARE(f.tabs()->currentWidget(), f.page());
    QCOMPARE(f.page()->clutch().clutchId(), clutchId);
}

void ClutchCommandsTest::historyDoubleClickMakesTheClutchActivityCurrent() {
    Fixture f;
    f.open();
    QCOMPARE(f.field("Id"), "C-1"); // the first animal
    f.window->findChild<QAction*>("Next1")->trigger();
    QCOMPARE(f.field("Id"), "F-1");
    auto* history = f.page()->findChild<QTableView*>("historyGrid");
    QCOMPARE(history->model()->rowCount(), 2);
    // F-1's history holds her two clutches, the 2023 one first.
    QCOMPARE(history->model()->index(0, 0).data().toString(), "BP23-9*F-1");
    f.tabs()->setCurrentWidget(f.page());
    f.doubleClick(history, 0);
    QCOMPARE(f.tabs()->currentWidget(), f.page());
    QCOMPARE(f.page()->clutch().clutchId(), "BP23-9*F-1");
    // The double-click also moves the Activity grid onto that clutch's activity row, not the Shed
    // recorded a day later.
    QCOMPARE(f.currentActivity(), "04/01/2023 Clutch (Eggs Laid)");
}

void ClutchCommandsTest::historyEmptiedForAnUnsexedAnimal() {
    Fixture f;
    f.open();
    f.window->findChild<QAction*>("Next1")->trigger();
    QCOMPARE(f.field("Id"), "F-1");
    auto* history = f.page()->findChild<QTableView*>("historyGrid");
    QCOMPARE(history->model()->rowCount(), 2);
    f.window->findChild<QAction*>("Last1")->trigger();
    QCOMPARE(f.field("Id"), "X-1"); // no sex given
    // The same history grid empties for an animal with no sex.
    QCOMPARE(history->model()->rowCount(), 0);
}

void ClutchCommandsTest::clutchRecordsWindow() {
    Fixture f;
    f.open();
    f.press(QKeySequence(Qt::Key_F8));
    // Taken as the active window, or else found by name among the main window's children.
    auto* w = qobject_cast<ui::ClutchRecordsWindow*>(QApplication::activeWindow());
    if (!w)
        w = f.window->findChild<ui::ClutchRecordsWindow*>("Tclutch");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), "Clutch Records");
    auto* grid = w->findChild<QTableView*>("clutchGrid");
    auto* from = w->findChild<QDateEdit*>("startDate");
    auto* to = w->findChild<QDateEdit*>("endDate");
    const auto clutchIds = [&] {
        QStringList out;
        // The column is found by its header text, -1 if no header matches.
        const int column = [&] {
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->headerData(c, Qt::Horizontal).toString() == "Clutch ID")
                    return c;
            return -1;
        }();
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, column).data().toString();
        return out;
    };
    // The end date is included, the day after it is not.
    from->setDate(QDate(2023, 1, 1));
    // An end of 2024-06-14 leaves out the Corn Snake clutch of 06-15, and an end of 06-15 takes it
    // in, so the end date counts.
    to->setDate(QDate(2024, 6, 14));
    QCOMPARE(clutchIds(), (QStringList{"BP23-9*F-1", clutchId}));
    to->setDate(QDate(2024, 6, 15));
    QCOMPARE(clutchIds(), (QStringList{"BP23-9*F-1", clutchId, "CS24-1*C-1"}));

    // One species, then all again.
    auto* filter = w->findChild<QComboBox*>("filterValue");
    QCOMPARE(filter->itemText(0), "Show All");
    filter->setCurrentText("Pantherophis guttatus");
    QCOMPARE(clutchIds(), (QStringList{"CS24-1*C-1"}));
    // Switching to common names resets the filter to Show All.
    w->findChild<QRadioButton*>("byCommonName")->setChecked(true);
    QCOMPARE(filter->currentText(), "Show All");
    filter->setCurrentText("Test Python");
    QCOMPARE(clutchIds(), (QStringList{"BP23-9*F-1", clutchId}));

    // A second F8 shows the same window.
    f.press(QKeySequence(Qt::Key_F8));
    QCOMPARE(f.window->findChildren<ui::ClutchRecordsWindow*>().size(), 1);

    // Labels of a clutch without animals.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    f.prompter.clear();
    // The first row by date is the 2023 clutch, which has no animals, so printing labels only
    // reports that there is nothing to print.
    w->printLabels(false);
    QCOMPARE(f.prompter.texts(), (QStringList{"No records to print."}));

    // Delete: No keeps it; Yes removes the clutch record alone.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    f.prompter.answerNo();
    // No keeps all three clutches; Yes then removes the clutch row but leaves its activity row, so
    // the activity count stays at 1.
    w->deleteRecord();
    QCOMPARE(f.one("SELECT count(*) FROM clutch").toInt(), 3);
    f.prompter.answerYes();
    w->deleteRecord();
    QCOMPARE(f.one("SELECT count(*) FROM clutch WHERE ClutchID = 'BP23-9*F-1'").toInt(), 0);
    QCOMPARE(f.one("SELECT count(*) FROM activity WHERE ClutchID = 'BP23-9*F-1'").toInt(), 1);
    QCOMPARE(clutchIds(), (QStringList{clutchId}));

    // The range survives the window.
    w->close();
    // Closing is expected to delete the window; flushing deferred deletes makes that happen before
    // the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.window->findChildren<ui::ClutchRecordsWindow*>().isEmpty());
    f.press(QKeySequence(Qt::Key_F8));
    w = f.window->findChild<ui::ClutchRecordsWindow*>("Tclutch");
    QVERIFY(w);
    // The reopened window brings back the last range and the species filter.
    QCOMPARE(w->findChild<QDateEdit*>("startDate")->date(), QDate(2023, 1, 1));
    QCOMPARE(w->findChild<QDateEdit*>("endDate")->date(), QDate(2024, 6, 15));
    QVERIFY(w->findChild<QRadioButton*>("bySpecies")->isChecked());
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        w->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/clutch-records.png");
    w->close();
}

void ClutchCommandsTest::clutchRecordsWindowOpensTheClutch() {
    Fixture f;
    f.open();
    // A range from 2020 to 2030 covers all three clutches when the window opens.
    f.session->files().writeLines(app::SettingsFiles::Where::Program, "cdate1.ini", {"01/01/2020", "12/31/2030"});
    f.press(QKeySequence(Qt::Key_F8));
    auto* w = f.window->findChild<ui::ClutchRecordsWindow*>("Tclutch");
    QVERIFY(w);
    auto* grid = w->findChild<QTableView*>("clutchGrid");
    QCOMPARE(grid->model()->rowCount(), 3);
    // The double-click shows F-1 with that clutch on its tab and closes the window, which is
    // deleted once deferred deletes are flushed.
    f.doubleClick(grid, 0); // BP23-9*F-1, by date
    QCOMPARE(f.field("Id"), "F-1");
    QCOMPARE(f.tabs()->currentWidget(), f.page());
    QCOMPARE(f.page()->clutch().clutchId(), "BP23-9*F-1");
    QCOMPARE(f.currentActivity(), "04/01/2023 Clutch (Eggs Laid)");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.window->findChildren<ui::ClutchRecordsWindow*>().isEmpty());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ClutchCommandsTest)
#include "ClutchCommandsTest.moc"
