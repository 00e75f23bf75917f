// The main window's report commands and the custom report viewer, on the real runner: which
// file each command runs, the male check, the label format, and the viewer's folders.
#include "FrameFixture.h"
#include "reports/CustomReportViewer.h"
#include "OpenPreviews.h"
#include "reports/run/ReportJobs.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace tovan;
using test::closePreviews;
using test::previews;
using test::Animal;
using test::FrameFixture;

namespace {

// The one message a run ended with: a missing file names the file.
QString lastWarning(FrameFixture& f) {
    // The prompter records every message in the order shown, so the last one is the one the run
    // ended with. An empty list yields an empty string, which makes the startsWith and contains
    // checks below fail instead of reading past the list.
    const QStringList shown = f.prompter.shown();
    return shown.isEmpty() ? QString() : shown.last();
}

} // namespace

// Each _data slot fills rows that the slot of the same name reads with QFETCH. cleanup runs after
// each test function and closes any preview windows left open, so a later test's
// previews().isEmpty() check starts from nothing.
class ReportCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { closePreviews(); }
    void commandsRunTheirFiles_data();
    void commandsRunTheirFiles();
    void maleBreedingOnlyForMales_data();
    void maleBreedingOnlyForMales();
    void barcodeLabelFormat_data();
    void barcodeLabelFormat();
    void currentAnimalCommandsNeedAnAnimal();
    void viewer();
};

// The rows mix action object names with button object names. Several commands share one report
// file: the current-animal and all-animals variants of a direction both name the same file, and
// the Pick Act. button runs the descending pick file.
void ReportCommandsTest::commandsRunTheirFiles_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::newRow("Lifetime current ASC") << "LifetimeActivityCurrentAsc1" << "lifetimeactivityallasc.rpt";
    QTest::newRow("Lifetime all ASC") << "LifetimeActivityAllAsc1" << "lifetimeactivityallasc.rpt";
    QTest::newRow("Lifetime current DESC") << "LifetimeActivityCurrentDesc1" << "lifetimeactivityall.rpt";
    QTest::newRow("Lifetime all DESC") << "LifetimeActivityAllDesc1" << "lifetimeactivityall.rpt";
    QTest::newRow("Pick current ASC") << "PickActivityCurrentAsc1" << "singlelifetimeactivityallasc.rpt";
    QTest::newRow("Pick all ASC") << "PickActivityAllAsc1" << "singlelifetimeactivityallasc.rpt";
    QTest::newRow("Pick current DESC") << "PickActivityCurrentDesc1" << "singlelifetimeactivityalldesc.rpt";
    QTest::newRow("Pick all DESC") << "PickActivityAllDesc1" << "singlelifetimeactivityalldesc.rpt";
    QTest::newRow("button Pick Act.") << "pickactbtn" << "singlelifetimeactivityalldesc.rpt";
    QTest::newRow("button Activity Report Ascending") << "actrptascbtn" << "lifetimeactivityallasc.rpt";
    QTest::newRow("button Activity Report Descending") << "actrptdescbtn" << "lifetimeactivityall.rpt";
}

// A base folder without the file: the command ends with the engine's message naming it.
void ReportCommandsTest::commandsRunTheirFiles() {
    QFETCH(QString, command);
    QFETCH(QString, file);
    FrameFixture f;
    f.add({"A-1"});
    f.open();
    // Deleting the named report before the command runs makes the real runner stop when it loads
    // the file. The warning then names the file it tried, without anything being printed or
    // previewed.
    QFile::remove(f.folders.base() + "Reports/" + file);
    // Opening the window may already have shown messages; clearing them makes the count of one
    // below count only this command's messages.
    f.prompter.clear();
    // The name is tried first as a button in the window and otherwise as an action. A button must
    // be enabled because an animal was added, and a name matching neither leaves action() to
    // handle it.
    if (auto* b = f.window->findChild<QAbstractButton*>(command)) {
        QVERIFY(b->isEnabled());
        b->click();
    } else {
        f.action(command)->trigger();
    }
    // Exactly one message, no preview, and no override cursor left behind: a failed run still
    // restores the busy cursor.
    QCOMPARE(f.prompter.shown().size(), 1);
    QVERIFY2(lastWarning(f).startsWith("warning: ") && lastWarning(f).contains(file), qPrintable(lastWarning(f)));
    QVERIFY(previews().isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void ReportCommandsTest::maleBreedingOnlyForMales_data() {
    QTest::addColumn<QString>("sex");
    QTest::addColumn<bool>("runs");
    // Only the male row expects the report to run; female and unsexed animals are refused before
    // any file is loaded.
    QTest::newRow("female") << "F" << false;
    QTest::newRow("unsexed") << "U" << false;
    QTest::newRow("male") << "M" << true;
}

void ReportCommandsTest::maleBreedingOnlyForMales() {
    QFETCH(QString, sex);
    QFETCH(bool, runs);
    FrameFixture f;
    f.add({"A-1", sex});
    f.open();
    // With the report file gone, a male run ends with the missing-file warning naming it. A
    // refused sex never reaches the file and shows the selection message instead.
    QFile::remove(f.folders.base() + "Reports/malebreedingactivity.rpt");
    f.prompter.clear();
    // Alt+M is the keyboard route to the male breeding report.
    f.press(QKeySequence("Alt+M"));
    QCOMPARE(f.prompter.shown().size(), 1);
    if (runs)
        QVERIFY2(lastWarning(f).contains("malebreedingactivity.rpt"), qPrintable(lastWarning(f)));
    else
        QCOMPARE(lastWarning(f), QString("message: Please select a Male to report on."));
}

void ReportCommandsTest::barcodeLabelFormat_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("file");
    // An empty flag writes no settings flag at all; that row expects the same single-roll file as
    // the explicit standard flag.
    QTest::newRow("no choice") << "" << "barcodelabelsingleroll.rpt";
    QTest::newRow("standard") << "labelstandard.ini" << "barcodelabelsingleroll.rpt";
    QTest::newRow("rack style") << "labelfreedom.ini" << "barcodelabelsinglerollfreedom.rpt";
}

void ReportCommandsTest::barcodeLabelFormat() {
    QFETCH(QString, flag);
    QFETCH(QString, file);
    FrameFixture f;
    f.add({"A-1"});
    if (!flag.isEmpty())
        f.session->files().setFlag(app::SettingsFiles::Where::Program, flag, true);
    f.open();
    QFile::remove(f.folders.base() + "Reports/" + file);
    f.prompter.clear();
    auto* button = f.widget<QToolButton>("barcodebtn");
    QCOMPARE(button->toolTip(), QString("Print barcode for this animal."));
    QVERIFY(button->isEnabled());
    button->click();
    // Only the file name matters here: the rack-style flag picks the freedom variant of the label
    // report.
    QVERIFY2(lastWarning(f).contains(file), qPrintable(lastWarning(f)));
}

// No animal is added, so every command about the current animal, whether menu action or toolbar
// button, must be disabled.
void ReportCommandsTest::currentAnimalCommandsNeedAnAnimal() {
    FrameFixture f;
    f.open();
    for (const char* name : {"LifetimeActivityCurrentAsc1", "PickActivityCurrentDesc1", "MaleBreedingReport1",
                             "PrintBarcode1"})
        QVERIFY2(!f.action(name)->isEnabled(), name);
    for (const char* name : {"barcodebtn", "pickactbtn", "actrptascbtn", "actrptdescbtn"})
        QVERIFY2(!f.widget(name)->isEnabled(), name);
    // The collection-wide ones work without an animal.
    QVERIFY(f.action("LifetimeActivityAllAsc1")->isEnabled());
    QVERIFY(f.action("PickActivityAllDesc1")->isEnabled());
}

void ReportCommandsTest::viewer() {
    FrameFixture f;
    f.open();
    // The viewer's root folder lives under the base folder, and the test checks that the viewer
    // creates it when it is missing.
    const QString root = f.folders.base() + "customreports/";
    f.press(QKeySequence("Ctrl+Alt+V"));
    ui::CustomReportViewer* v = ui::CustomReportViewer::current();
    QVERIFY(v);
    QCOMPARE(v->windowTitle(), QString("Tovan Custom Report Viewer."));
    QCOMPARE(v->objectName(), QString("Trptv"));
    QVERIFY(QDir(root).exists()); // made for the keeper to find
    auto* list = v->findChild<QListWidget*>("reportList");
    // An empty root lists no reports.
    QCOMPARE(list->count(), 0);

    // Nothing chosen: the message, and no run.
    v->findChild<QPushButton*>("executeBtn")->click();
    // Execute with no selection shows an information message and starts no run.
    QCOMPARE(f.prompter.shown(), QStringList{"information: Please select a report to execute."});

    // A second Ctrl+Alt+V brings no second viewer.
    QDir().mkpath(root + "Breeders/Old");
    // These files include two top-level reports differing in case, a non-report text file, and one
    // report in a subfolder. After reopening, only the top-level .rpt files are listed,
    // case-insensitively sorted, with A.RPT before b.rpt.
    for (const char* name : {"b.rpt", "A.RPT", "notes.txt", "Breeders/pairs.rpt"}) {
        QFile file(root + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a report");
    }
    // A second Ctrl+Alt+V returns the viewer that is already open rather than making another.
    f.press(QKeySequence("Ctrl+Alt+V"));
    QCOMPARE(ui::CustomReportViewer::current(), v);
    v->close();
    // Closing queues the viewer for deletion; flushing DeferredDelete events destroys it, so
    // current() is null again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ui::CustomReportViewer::current());

    // The new viewer reads the folder anew, so it sees the files written above.
    f.press(QKeySequence("Ctrl+Alt+V"));
    v = ui::CustomReportViewer::current();
    list = v->findChild<QListWidget*>("reportList");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    QCOMPARE(names, QStringList({"A.RPT", "b.rpt"}));
    auto* tree = v->findChild<QTreeWidget*>("folderTree");
    // The single top-level item is the root; its only child is Breeders, whose child is Old.
    QTreeWidgetItem* top = tree->topLevelItem(0);
    QCOMPARE(top->childCount(), 1);
    QCOMPARE(top->child(0)->text(0), QString("Breeders"));
    QCOMPARE(top->child(0)->child(0)->text(0), QString("Old"));
    // Selecting a folder item lists that folder's report files only.
    tree->setCurrentItem(top->child(0));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("pairs.rpt"));
    tree->setCurrentItem(top->child(0)->child(0));
    QCOMPARE(list->count(), 0); // a folder with no report files

    // A double click runs the file; one that is no report ends with the engine's message.
    tree->setCurrentItem(top->child(0));
    f.prompter.clear();
    list->setCurrentRow(0);
    // The double-click signal is emitted directly, as a real double click would emit it. The
    // file's "not a report" content makes the engine fail with a warning naming it.
    emit list->itemDoubleClicked(list->item(0));
    QCOMPARE(f.prompter.shown().size(), 1);
    QVERIFY2(lastWarning(f).startsWith("warning: ") && lastWarning(f).contains("pairs.rpt"), qPrintable(lastWarning(f)));
    v->close();
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ReportCommandsTest)
#include "ReportCommandsTest.moc"
