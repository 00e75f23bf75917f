// The Activity tab (the animal's activity list, breeding-only box, colours, column layout), the
// Activity Items window and the default activity date dialog, on the main window.
#include "FrameFixture.h"
#include "activity/ActivityItemsWindow.h"
#include "activity/ActivityPage.h"
#include "activity/ActivityTableModel.h"
#include "activity/DefaultDateDialog.h"
#include "demo/DemoGenerator.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace tovan;
using test::Animal;
using test::FrameFixture;

namespace {

// A fixture whose session starts with the given flag files in the workstation folder.
struct ActivityFixture : FrameFixture {
    // Each flag is an empty file; the session is started again only when flags were written, so
    // that it reads them.
    explicit ActivityFixture(const QStringList& flags = {}) {
        for (const QString& flag : flags)
            app::TextFile::writeBytes(folders.workstation() + flag, {});
        if (!flags.isEmpty())
            session = app::Session::start(folders.options(), prompter);
        // A-1 is the first animal shown; A-2 is added with "M".
        add({"A-1"});
        add({"A-2", "M"});
    }
    // The date comes from the first eight characters of the stamp, such as "20240102 b" giving
    // 2024-01-02; the rest of the stamp tells apart records on the same day.
    void record(const QString& id, const QString& stamp, const QString& kind, const QString& notes = {}) {
        db().exec("INSERT INTO activity (Id, Date, Activity, Stamp, Notes) VALUES (?, ?, ?, ?, ?)",
                  {id, QDate::fromString(stamp.left(8), "yyyyMMdd").toString(Qt::ISODate), kind, stamp, notes});
    }
    QTableView* grid() { return widget<QTableView>("DBGrid1"); }
    // Reads column 1, the activity kind, of each row in display order.
    QStringList kinds() {
        QStringList out;
        QAbstractItemModel* m = grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString();
        return out;
    }
    // Gives -1 when the grid has no current index.
    int currentRow() { return grid()->currentIndex().row(); }
    void showActivityTab() {
        widget<QTabWidget>("PageControl1")->setCurrentWidget(widget("Activity"));
    }
};

// Runs `handle` on the next modal dialog as soon as it is open (the caller then opens it). Gives
// up after two seconds, so a dialog that never came cannot answer a later test.
void onModal(std::function<void(QWidget*)> handle) {
    // The timer has no parent and deletes itself after it stops.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // 200 ticks of 10 ms make the two seconds; the counter is shared because the connection holds
    // its own copy of the lambda.
    auto ticks = std::make_shared<int>(200);
    QObject::connect(timer, &QTimer::timeout, [timer, handle, ticks] {
        QWidget* w = QApplication::activeModalWidget();
        // The timer stops before the handler runs, so a later tick cannot hand the same dialog to
        // it again.
        if (w || --*ticks <= 0) {
            timer->stop();
            timer->deleteLater();
        }
        if (w)
            handle(w);
    });
    timer->start();
}

} // namespace

class ActivityPageTest : public QObject {
    Q_OBJECT

private slots:
    void listFollowsTheAnimal();
    void breedingOnlyBox();
    void breedingOnlyAtStart();
    void coloursWhenOn();
    void columnLayoutRemembered();
    void doubleClickAsksForEditing();
    void changeDefaultDate();
    void dateDialogAtStart();
    void activityItemsWindow();
    void demoAnimal();
};

void ActivityPageTest::listFollowsTheAnimal() {
    ActivityFixture f;
    // Inserted out of order; the list sorts by stamp, so a (Shed), b (Feed), c (Urate).
    f.record("A-1", "20240102 b", "Feed", "ate well");
    f.record("A-1", "20240101 a", "Shed");
    f.record("A-1", "20240103 c", "Urate", "last one");
    f.record("A-2", "20240105 a", "Opaque");
    f.record("A-2", "20240104 a", "Cycled");
    f.open();
    QCOMPARE(f.field("Id"), QString("A-1"));
    QCOMPARE(f.kinds(), QStringList({"Shed", "Feed", "Urate"}));
    // The list opens on its last row, and the notes show that row.
    QCOMPARE(f.currentRow(), 2);
    QCOMPARE(f.widget<QPlainTextEdit>("ActivityNotes")->toPlainText(), QString("last one"));
    QCOMPARE(f.grid()->model()->headerData(6, Qt::Horizontal).toString(), QString("Male Morph"));
    QCOMPARE(f.widget<QLineEdit>("FeedInterval")->text(), QString("7"));

    // The details follow the selected row and cannot be changed there.
    f.grid()->setCurrentIndex(f.grid()->model()->index(1, 0));
    QCOMPARE(f.widget<QPlainTextEdit>("ActivityNotes")->toPlainText(), QString("ate well"));
    QVERIFY(f.widget<QPlainTextEdit>("ActivityNotes")->isReadOnly());

    f.showActivityTab();
    // F11 moves to the next animal, A-2.
    f.press(QKeySequence("F11"));
    QCOMPARE(f.field("Id"), QString("A-2"));
    QCOMPARE(f.kinds(), QStringList({"Cycled", "Opaque"}));
    QCOMPARE(f.currentRow(), 1);
    QCOMPARE(f.widget<QPlainTextEdit>("ActivityNotes")->toPlainText(), QString());

    // Every navigator button ends on the last row, also when the animal stays (refresh).
    f.grid()->setCurrentIndex(f.grid()->model()->index(0, 0));
    // Refresh keeps A-2 but still moves the selection back to the last row.
    f.action("Refresh1")->trigger();
    QCOMPARE(f.currentRow(), 1);

    // Showing the tab reads the records again: one stored meanwhile becomes the last row.
    f.record("A-2", "20240201 a", "Medication");
    // Leaving the tab makes the next showing read the records again.
    f.press(QKeySequence("Ctrl+Tab"));
    f.grid()->setCurrentIndex(f.grid()->model()->index(0, 0));
    f.showActivityTab();
    QCOMPARE(f.kinds(), QStringList({"Cycled", "Opaque", "Medication"}));
    QCOMPARE(f.currentRow(), 2);
}

void ActivityPageTest::breedingOnlyBox() {
    ActivityFixture f;
    f.record("A-1", "20240101 a", "Feed");
    f.record("A-1", "20240102 a", "Pairing");
    f.record("A-1", "20240103 a", "Shed");
    f.record("A-1", "20240104 a", "Post Ovulation Shed");
    f.open();
    auto* box = f.widget<QCheckBox>("breedingOnly");
    QCOMPARE(box->text(), QString("Show Breeding Records Only"));
    QVERIFY(!box->isChecked());
    // Checking the box creates this empty file in the workstation folder and unchecking deletes
    // it.
    const QString flag = f.folders.workstation() + "breedonly.ini";
    f.showActivityTab();
    box->click();
    QVERIFY(QFile::exists(flag));
    QCOMPARE(QFile(flag).size(), 0);
    // Of the four kinds only Pairing and Post Ovulation Shed are shown, and the selection moves to
    // the last of them.
    QCOMPARE(f.kinds(), QStringList({"Pairing", "Post Ovulation Shed"}));
    QCOMPARE(f.currentRow(), 1);
    f.press(QKeySequence("F11")); // stays in force for the next animal
    // A-2 has no records at all.
    QCOMPARE(f.kinds(), QStringList());
    // F10 goes back to A-1 with the filter still on.
    f.press(QKeySequence("F10"));
    QCOMPARE(f.kinds(), QStringList({"Pairing", "Post Ovulation Shed"}));
    box->click();
    QVERIFY(!QFile::exists(flag));
    QCOMPARE(f.kinds(), QStringList({"Feed", "Pairing", "Shed", "Post Ovulation Shed"}));
}

void ActivityPageTest::breedingOnlyAtStart() {
    // The flag present at start checks the box and filters from the first showing.
    ActivityFixture f({"breedonly.ini"});
    f.record("A-1", "20240101 a", "Feed");
    f.record("A-1", "20240102 a", "Clutch (Eggs Laid)");
    f.open();
    QVERIFY(f.widget<QCheckBox>("breedingOnly")->isChecked());
    QCOMPARE(f.kinds(), QStringList({"Clutch (Eggs Laid)"}));
}

void ActivityPageTest::coloursWhenOn() {
    for (bool on : {false, true}) {
        // acolor.ini switches the row colouring on.
        ActivityFixture f(on ? QStringList{"acolor.ini"} : QStringList{});
        f.record("A-1", "20240101 a", "Shed");
        f.record("A-1", "20240102 a", "Observation");
        f.open();
        f.showActivityTab();
        QAbstractItemModel* m = f.grid()->model();
        const QModelIndex shed = m->index(0, 1);
        // Only the Shed row is coloured, and only when the flag is on.
        QCOMPARE(shed.data(ui::ActivityTableModel::ColouredRole).toBool(), on);
        QVERIFY(!m->index(1, 1).data(ui::ActivityTableModel::ColouredRole).toBool());
        // What the grid draws: the shed row (not the selected one) filled gray.
        QTRY_VERIFY(f.grid()->isVisible());
        const QImage shot = f.grid()->viewport()->grab().toImage();
        const QRect cell = f.grid()->visualRect(shed);
        // The current row is the last one, so the Shed row is unselected; the pixel near its
        // bottom-right corner lies in the fill, away from the text.
        const QColor pixel = shot.pixelColor(cell.right() - 1, cell.bottom() - 1);
        QCOMPARE(pixel == QColor(0x80, 0x80, 0x80), on);
    }
}

void ActivityPageTest::columnLayoutRemembered() {
    ActivityFixture f;
    f.open();
    QHeaderView* header = f.grid()->horizontalHeader();
    // Column 1 is widened to 222 and logical column 14 moved to the front.
    header->resizeSection(1, 222);
    header->moveSection(header->visualIndex(14), 0); // Weight first
    // Closing the window writes the layout file.
    f.window->close();
    QVERIFY(QFile::exists(f.folders.workstation() + "ACTgridv47DBGrid1.ini"));

    // A new window on the same session must read the layout back.
    ui::MainWindow again(*f.session, f.prompter);
    auto* grid = again.findChild<QTableView*>("DBGrid1");
    QCOMPARE(grid->horizontalHeader()->sectionSize(1), 222);
    QCOMPARE(grid->horizontalHeader()->logicalIndex(0), 14);
}

void ActivityPageTest::doubleClickAsksForEditing() {
    ActivityFixture f;
    f.record("A-1", "20240101 first", "Feed");
    f.record("A-1", "20240102 second", "Shed");
    f.open();
    f.showActivityTab();
    QSignalSpy spy(&f.window->activityPage(), &ui::ActivityPage::editRequested);
    const QRect cell = f.grid()->visualRect(f.grid()->model()->index(0, 1));
    QTest::mouseClick(f.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    // The No is queued before the double-click because the question comes during it.
    f.prompter.answerNo(); // the Record Activity window asks before editing a stored record
    QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    // editRequested fires once with the Id and stamp, even though the answer is No.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), QVariantList({"A-1", "20240101 first"}));
    QCOMPARE(f.prompter.texts().last(), QString("Are you sure you want to edit the existing activity record?"));
    QVERIFY(f.widget("rawEditBtn")->isEnabled());
}

void ActivityPageTest::changeDefaultDate() {
    ActivityFixture f;
    f.open();
    QVERIFY(f.action("ChangeDefaultDate1")->isEnabled());
    // Without usedate.ini, Alt+D only shows the message and the date stays today.
    f.press(QKeySequence("Alt+D"));
    QCOMPARE(f.prompter.texts().last(), QString("Please enable in system setup screen."));
    QCOMPARE(f.window->defaultActivityDate().date(), QDate::currentDate());

    // The flag is written mid-session and the next Alt+D already honours it.
    app::TextFile::writeBytes(f.folders.workstation() + "usedate.ini", {});
    // March 3 and the day after, so the second pick differs from the first.
    const QDate march3(QDate::currentDate().year(), 3, 3);
    for (const QDate& pick : {march3, march3.addDays(1)}) {
        QDate shownAtFirst;
        // pick is copied because the loop variable changes; shownAtFirst is written back through
        // the reference.
        onModal([&, pick](QWidget* w) {
            auto* dialog = qobject_cast<ui::DefaultDateDialog*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("Set Default Activity Date"));
            QCOMPARE(dialog->findChild<QLabel*>("dateLabel")->text(), QString("Select default date for record  entry."));
            auto* box = dialog->findChild<QDateEdit*>("dateBox");
            auto* calendar = dialog->findChild<QCalendarWidget*>("calendar");
            shownAtFirst = box->date();
            QCOMPARE(calendar->selectedDate(), shownAtFirst);
            // Two days earlier, so each control visibly moves the other.
            calendar->setSelectedDate(pick.addDays(-2)); // the calendar moves the box
            QCOMPARE(box->date(), pick.addDays(-2));
            box->setDate(pick); // and the box the calendar
            QCOMPARE(calendar->selectedDate(), pick);
            dialog->findChild<QPushButton*>("okBtn")->click();
        });
        // The offscreen platform leaves no window active after a dialog: the second time, the menu item.
        if (pick == march3)
            f.press(QKeySequence("Alt+D"));
        else
            f.action("ChangeDefaultDate1")->trigger();
        // QTRY waits for the timer to answer the dialog.
        QTRY_COMPARE(f.window->defaultActivityDate().date(), pick);
        QCOMPARE(shownAtFirst, QDate::currentDate()); // each showing starts at today
    }
}

void ActivityPageTest::dateDialogAtStart() {
    ActivityFixture f({"usedate.ini"});
    const QDate pick = QDate::currentDate().addDays(-10);
    // Armed before the window exists, so it catches the dialog that comes up at start.
    onModal([pick](QWidget* w) {
        auto* dialog = qobject_cast<ui::DefaultDateDialog*>(w);
        QVERIFY(dialog);
        auto* calendar = dialog->findChild<QCalendarWidget*>("calendar");
        calendar->setSelectedDate(pick);
        // Emitting activated stands for the double-click without simulating mouse events.
        emit calendar->activated(pick); // a double-click on the calendar acts as OK
    });
    // Shown as the program shows it; the dialog comes up once the window is on screen.
    f.window = std::make_unique<ui::MainWindow>(*f.session, f.prompter);
    f.window->show();
    QTRY_COMPARE(f.window->defaultActivityDate().date(), pick);
}

void ActivityPageTest::activityItemsWindow() {
    ActivityFixture f;
    f.open();
    QAction* open = f.action("ActivityList1");
    QVERIFY(open->isEnabled());
    // Triggering twice must still leave one window.
    open->trigger();
    open->trigger();
    const auto windows = f.window->findChildren<ui::ActivityItemsWindow*>();
    QCOMPARE(windows.size(), 1);
    ui::ActivityItemsWindow* w = windows.first();
    QCOMPARE(w->windowTitle(), QString("Activity Items"));
    // In front of its opener as its dialog, never above other programs.
    QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(w->windowType(), Qt::Dialog);
    auto* list = w->findChild<QListWidget*>("kindsList");
    const QString file = f.folders.data() + "activityitems.ini";
    const QStringList before = app::TextFile::readLines(file).value();
    QCOMPARE(list->count(), before.size());

    // Feed is already in the list, so adding it is refused with a message.
    QTest::keyClicks(w->findChild<QLineEdit*>("kindText"), "Feed");
    w->findChild<QPushButton*>("addBtn")->click();
    QCOMPARE(f.prompter.texts().last(), QString("This activity already exists in the list"));
    QCOMPARE(list->count(), before.size());
    // Soak is added at the end and becomes the current item.
    w->findChild<QLineEdit*>("kindText")->setText("Soak");
    w->findChild<QPushButton*>("addBtn")->click();
    QCOMPARE(list->currentItem()->text(), QString("Soak"));
    // Moving up one puts it at before.size() - 1, just above the old last entry.
    w->findChild<QPushButton*>("moveUpBtn")->click();
    QCOMPARE(list->currentRow(), before.size() - 1);

    QSignalSpy saved(w, &ui::ActivityItemsWindow::kindsSaved);
    w->findChild<QPushButton*>("okBtn")->click();
    QCOMPARE(saved.count(), 1);
    QStringList expected = before;
    // The saved file holds Soak just before the last original entry.
    expected.insert(before.size() - 1, "Soak");
    QCOMPARE(app::TextFile::readLines(file).value(), expected);
    // QTRY because the window is deleted after OK rather than at once.
    QTRY_VERIFY(f.window->findChildren<ui::ActivityItemsWindow*>().isEmpty()); // released
}

// A demonstration animal with years of records, coloured: the rows are hers, all of them, ending
// on the last. TOVAN_SHOTS=dir saves a picture of the tab.
void ActivityPageTest::demoAnimal() {
    ActivityFixture f({"acolor.ini"});
    demo::generateDemo(f.db(), {30, 7, QDate(2024, 6, 1)});
    // The animal with the most Clutch (Eggs Laid) records.
    const QString female = f.db()
                               .scalar("SELECT Id FROM activity WHERE Activity = 'Clutch (Eggs Laid)' "
                                       "GROUP BY Id ORDER BY count(*) DESC LIMIT 1")
                               .toString();
    QVERIFY(!female.isEmpty());
    f.open();
    // Moves the main window to that animal.
    QVERIFY(f.window->record().locate(female));
    f.showActivityTab();
    const int rows = f.db().scalar("SELECT count(*) FROM activity WHERE Id = ?", {female}).toInt();
    // More than 20 rows makes the list long enough for the checks below.
    QVERIFY(rows > 20);
    QCOMPARE(f.grid()->model()->rowCount(), rows);
    QCOMPARE(f.currentRow(), rows - 1);
    const QString lastStamp = f.db().scalar("SELECT max(Stamp) FROM activity WHERE Id = ?", {female}).toString();
    // The last row shows the kind of the record with the greatest stamp, so rows follow stamp
    // order.
    QCOMPARE(f.grid()->model()->index(rows - 1, 1).data().toString(),
             f.db().scalar("SELECT Activity FROM activity WHERE Id = ? AND Stamp = ?", {female, lastStamp}).toString());
    // The picture is saved only when TOVAN_SHOTS is set.
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        f.window->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/mainwindow-Activity-demo.png");
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ActivityPageTest)
#include "ActivityPageTest.moc"
