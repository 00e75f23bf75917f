// The Find window on screen: narrowing, the incremental search box, choosing an animal, and what
// is kept between showings and runs.
#include "search/FindWindow.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "app/WindowLayout.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace tovan;

namespace {

// Adds a male animal that is neither dead nor inactive, sold only when asked, together with a
// master2 row that holds only its Id.
void addAnimal(store::Database& db, const QString& id, const QString& name, const QString& species,
               bool sold = false) {
    db.exec(
        "INSERT INTO master (Id, Name, Species, Sex, Sold, Dead, Inactive) VALUES (?, ?, ?, 'M', ?, 0, 0)",
        {id, name, species, sold});
    db.exec("INSERT INTO master2 (Id) VALUES (?)", {id});
}

// Returns the column-0 value of every grid row, in the model's order.
QStringList gridIds(QTableView* grid) {
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, 0).data().toString();
    return out;
}

// Reads the id from column 0 of the current row, whichever column the current cell is in.
QString currentId(QTableView* grid) {
    return grid->currentIndex().siblingAtColumn(0).data().toString();
}

} // namespace

class FindWindowTest : public QObject {
    Q_OBJECT

private slots:
    void searchAndSelect();
    void keptBetweenRuns();
};

void FindWindowTest::searchAndSelect() {
    test::TestFolders f;
    test::ScriptedPrompter p;
    auto session = app::Session::start(f.options(), p);
    store::Database& db = session->db();
    addAnimal(db, "A-1", "Bella", "Python regius");
    addAnimal(db, "B-2", "Arnie", "Morelia spilota");
    addAnimal(db, "C-3", "Bob", "Python regius");
    addAnimal(db, "D-4", "Bodo", "Python regius", true);
    // HideSold is clicked on the session's filter before the window is built, so D-4, the sold
    // animal, is left out.
    session->collectionFilter().click(records::CollectionFilter::HideSold);

    ui::FindWindow w(*session, p);
    QSignalSpy chosen(&w, &ui::FindWindow::animalChosen);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* grid = w.findChild<QTableView*>("GLDBSortGrid1");
    auto* box = w.findChild<QLineEdit*>("searchEdit");
    auto* list = w.findChild<QComboBox*>("filterList");
    QVERIFY(grid && box && list);
    QCOMPARE(w.windowTitle(), QString("Find"));
    QCOMPARE(gridIds(grid), QStringList({"A-1", "B-2", "C-3"})); // the sold one stays hidden
    // The search box holds the focus as soon as the window shows.
    QVERIFY(box->hasFocus());
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        w.grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/findwindow.png");

    // Typing a name into the list narrows the grid.
    list->lineEdit()->selectAll();
    // Typing the species into the list's editable line narrows the grid to the two Python regius
    // rows.
    QTest::keyClicks(list->lineEdit(), "Python regius");
    QCOMPARE(gridIds(grid), QStringList({"A-1", "C-3"}));

    w.findChild<QRadioButton*>("byName")->click();
    QCOMPARE(gridIds(grid), QStringList({"A-1", "C-3"})); // Bella, Bob
    QTest::keyClicks(box, "bo");
    // Of the rows shown, only Bob starts with "bo", matched regardless of case, so C-3 becomes
    // current.
    QCOMPARE(currentId(grid), QString("C-3"));
    QTest::keyClicks(box, "x"); // no name starts with "box": the letter is taken out
    QCOMPARE(box->text(), QString("bo"));
    QCOMPARE(currentId(grid), QString("C-3"));

    // Return chooses the current row: one animalChosen with C-3, and the window hides.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QString("C-3"));
    QVERIFY(!w.isVisible());

    // Shown again: filters as left, search box empty, the first row current.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(box->text(), QString());
    QCOMPARE(list->currentText(), QString("Python regius"));
    QVERIFY(w.findChild<QRadioButton*>("byName")->isChecked());
    QCOMPARE(currentId(grid), QString("A-1"));

    // Row 1 is the row whose id the check below expects to be C-3.
    const QModelIndex bob = grid->model()->index(1, 0);
    // A click before the double click, as a hand gives: the view pairs them.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(bob).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(bob).center());
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.at(1).at(0).toString(), QString("C-3"));
    QVERIFY(!w.isVisible());

    // Nothing found: Select Animal only closes.
    w.show();
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), "Nobody");
    QCOMPARE(grid->model()->rowCount(), 0);
    // With no rows, selectAction only hides the window; the chosen count stays at 2 and no prompt
    // is shown.
    w.findChild<QAction*>("selectAction")->trigger();
    QCOMPARE(chosen.size(), 2);
    QVERIFY(!w.isVisible());
    QVERIFY2(p.shown().isEmpty(), qPrintable(p.shown().join('|')));
}

void FindWindowTest::keptBetweenRuns() {
    test::TestFolders f;
    // An empty debug.ini in the workstation folder; with it present, building the window shows
    // "find screen complete", as checked below.
    app::TextFile::writeBytes(f.workstation() + "debug.ini", {});
    test::ScriptedPrompter p;
    auto session = app::Session::start(f.options(), p);
    addAnimal(session->db(), "A-1", "Bella", "Python regius");
    // fs.ini holds the two radio choices as lines: "0", "0" once the window is built, and "1", "1"
    // after both choices are set and Esc closes the window.
    const QString fs = f.workstation() + "fs.ini";
    // Cleared so that shown() holds only what the window itself reports.
    p.clear();
    {
        ui::FindWindow w(*session, p);
        QCOMPARE(p.shown(), QStringList({"message: find screen complete"}));
        QCOMPARE(app::TextFile::readLines(fs).value_or(QStringList{"<missing>"}), QStringList({"0", "0"}));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QRadioButton*>("byName")->click();
        w.findChild<QRadioButton*>("commonName")->click();
        // Column 2's width of 217 and the position (40, 50) are stored on closing, in the grid
        // layout file and under the geometry key of the layout settings.
        w.findChild<QTableView*>("GLDBSortGrid1")->horizontalHeader()->resizeSection(2, 217);
        w.move(40, 50);
        QTest::keyClick(w.findChild<QLineEdit*>("searchEdit"), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(app::TextFile::readLines(fs).value_or(QStringList{"<missing>"}), QStringList({"1", "1"}));
        QVERIFY(QFile::exists(f.workstation() + ui::FindWindow::gridLayoutFile()));
        QVERIFY(QSettings(f.workstation() + ui::WindowLayout::fileName(), QSettings::IniFormat)
                    .contains(ui::FindWindow::layoutSection() + "/geometry"));
    }

    // The next run: choices, column widths and place come back.
    ui::FindWindow w(*session, p);
    // The radio choices are restored at construction, before showing; the column width and
    // position are checked only after the window is exposed.
    QVERIFY(w.findChild<QRadioButton*>("byName")->isChecked());
    QVERIFY(w.findChild<QRadioButton*>("commonName")->isChecked());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.findChild<QTableView*>("GLDBSortGrid1")->horizontalHeader()->sectionSize(2), 217);
    QCOMPARE(w.pos(), QPoint(40, 50));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(FindWindowTest)
#include "FindWindowTest.moc"
