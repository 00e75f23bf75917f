// The setup window: its tabs, OK and Cancel over the setup row and hh.ini, flag files written at
// the click, the hatchling ID segments, the report printer settings and the path commands.
#include "backup/BackupWindow.h"
#include "FrameFixture.h"
#include "activity/ActivityPage.h"
#include "activity/ActivityTableModel.h"
#include "ids/AnimalIds.h"
#include "reports/PrinterService.h"
#include "setup/HatchlingIdPage.h"
#include "setup/ReportSetupPage.h"
#include "setup/SetupWindow.h"
#include "TestPictures.h"
#include "webinv/WebInventory.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

using namespace tovan;
using test::FrameFixture;

namespace {

// The printers of a computer, as the desktop finds them.
class PrinterDouble : public reports::PrinterService {
public:
    // Keeps the names in the order given; the first one is what the double reports as the
    // computer's default printer.
    explicit PrinterDouble(QStringList names) : m_names(std::move(names)) {}
    QStringList printerNames() const override { return m_names; }
    // QStringList::value gives an empty string when the list is empty, so a double with no names
    // has no default.
    QString defaultPrinterName() const override { return m_names.value(0); }
    // The setup window may only list and choose printers, so any print request fails the test.
    void print(const reports::RenderedReport&, const QString&) override { QFAIL("nothing is printed here"); }

private:
    QStringList m_names;
};

// Each test gets fresh folders and a database, with animal A-1 and one Shed activity row for it;
// the activity colour test reads that row.
struct SetupFixture : FrameFixture {
    // Handed to openSetup only by the report tests; the other tests open the setup window without
    // a printer service.
    PrinterDouble printers{{"Office Laser", "Label Printer"}};
    // A QPointer goes null once the setup window is deleted, so a test can check !setup to see
    // that OK or Cancel closed it.
    QPointer<ui::SetupWindow> setup;

    SetupFixture() {
        add({"A-1"});
        db().exec("INSERT INTO activity (Id, Date, Activity, Stamp) VALUES ('A-1', '2024-01-01', 'Shed', '20240101 a')");
    }
    QString hhPath() const { return folders.workstation() + "hh.ini"; }
    // A file that cannot be read gives the single line "<missing>", so a comparison with the
    // expected lines fails and shows why.
    QStringList hh() const { return app::TextFile::readLines(hhPath()).value_or(QStringList{"<missing>"}); }
    // The flag files are looked for in the workstation folder, next to hh.ini.
    bool exists(const QString& flag) const { return QFile::exists(folders.workstation() + flag); }

    // The main window is opened, and given the printer service, only on the first call. Later
    // calls reuse it, so their argument is ignored. Each call runs the menu command again and
    // picks up the setup window it shows.
    ui::SetupWindow& openSetup(reports::PrinterService* with = nullptr) {
        if (!window) {
            open();
            window->setPrinterService(with);
        }
        action("SystemSetupData1")->trigger();
        setup = window->findChild<ui::SetupWindow*>();
        // qFatal stops the whole run rather than just this test, because later steps would
        // dereference the missing window.
        if (!setup)
            qFatal("no setup window");
        return *setup;
    }
    // Finds a named child of the setup window as T, widgets and QActions alike; a wrong name stops
    // the run instead of crashing on null.
    template <typename T = QWidget> T* in(const QString& name) {
        T* w = setup->findChild<T*>(name);
        if (!w)
            qFatal("no setup control %s", qPrintable(name));
        return w;
    }
    void press(const char* button) {
        in<QPushButton>(QLatin1String(button))->click();
        // Flushing DeferredDelete events deletes a window that closed itself with deleteLater now,
        // so setup is already null when the next line checks it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void choose(const QString& box, const QString& item) {
        auto* combo = in<QComboBox>(box);
        const int at = combo->findText(item);
        if (at < 0)
            qFatal("no item %s", qPrintable(item));
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand to reach the window's handlers.
        combo->setCurrentIndex(at);
        emit combo->activated(at);
    }
    void type(const QString& box, const QString& text) {
        auto* e = in<QLineEdit>(box);
        // Selecting everything first makes the typed text replace what the box held. keyClicks
        // goes through the box's key handling, so its length limits and validators apply, as the
        // State and prefix checks rely on.
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Switches tabs the way the keeper would, so a tab's shown handler runs (the hatchling page
    // shows its message that way).
    void showTab(const QString& name) { in<QTabWidget>("setupTabs")->setCurrentWidget(in(name)); }
    // The field name is pasted into the SQL, so only column names of usersetup belong here.
    QVariant setupField(const QString& field) { return one("SELECT " + field + " FROM usersetup"); }
};

QStringList tabTexts(QTabWidget* tabs) {
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

} // namespace

class SetupWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnceWithItsTabs();
    void dateStyleOnOkOnly();
    void hideFinancialOnOk();
    void flagFilesAtTheClick_data();
    void flagFilesAtTheClick();
    void activityColoursAtOnce();
    void feederTrackingOnOk();
    void segmentsOnOkDroppedOnCancel();
    void segmentControlsKeepToTheirSegment();
    void ownerDataLogoAndNewIds();
    void reportSettingsPostedAtOnce();
    void reportSettingsWithoutPrinters();
    void noReportTemplates();
    void dataPathClosesTheProgram();
    void startDoesNotAskTwice();
    void webInventoryNotConfiguredOpensItsPage();
};

// A second run of the command while the window is open must bring up the same window, not a second
// one.
void SetupWindowTest::opensOnceWithItsTabs() {
    SetupFixture f;
    ui::SetupWindow& w = f.openSetup();
    f.action("SystemSetupData1")->trigger();
    QCOMPARE(f.window->findChildren<ui::SetupWindow*>().size(), 1);
    QVERIFY(w.isVisible());
    QCOMPARE(w.objectName(), QString("TSetup"));
    QCOMPARE(w.windowTitle(), QString("User/Company Setup Information"));
    QCOMPARE(tabTexts(f.in<QTabWidget>("setupTabs")),
             QStringList({"User Info", "System Options", "Path Options", "Hatchling ID Generation",
                          "New Animal ID Generation", "Report Setup", "Web Inventory"}));
    QVERIFY(f.in<QAction>("setDataPathAction")->isEnabled());
    QVERIFY(f.in<QAction>("setReportExportPathAction")->isEnabled());
    // The paths are shown with native separators, so the comparison converts the expected folder
    // the same way.
    QCOMPARE(f.in<QLabel>("serverPath")->text(), QDir::toNativeSeparators(f.folders.base()));
    QCOMPARE(f.in<QLabel>("backupPath")->text(), QDir::toNativeSeparators(f.folders.base() + "backups"));
    // The backup folder is chosen in the backup window; its "Set  Location" shows here at once.
    QVERIFY(f.in<QAction>("setBackupPathAction")->isEnabled());
    // The button opens the backup window, where the folder is really chosen.
    f.press("setBackupPathBtn");
    auto* backups = f.window->findChild<ui::BackupWindow*>("Tbackup");
    QVERIFY(backups && backups->isVisible());
    const QString other = f.folders.root() + "elsewhere";
    QDir().mkpath(other);
    backups->showFolder(other);
    // Setting the location in the backup window must update the setup window's label while it
    // stays open.
    backups->findChild<QPushButton*>("locationButton")->click();
    QCOMPARE(f.in<QLabel>("backupPath")->text(), QDir::toNativeSeparators(other));
    backups->close();
    // The backup window is deleted later, not at close, so the check retries until it is gone.
    QTRY_VERIFY(!f.window->findChild<ui::BackupWindow*>("Tbackup"));
    f.press("cancelBtn");
    QVERIFY(!f.setup);
}

void SetupWindowTest::dateStyleOnOkOnly() {
    SetupFixture f;
    f.openSetup();
    // The raw bytes are kept so Cancel can be shown to leave hh.ini exactly as it was, not just
    // equal line by line.
    const QByteArray before = [&] {
        QFile file(f.hhPath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    QVERIFY(f.in<QCheckBox>("usDate")->isChecked());
    f.in<QCheckBox>("usDate")->click();
    f.press("cancelBtn");
    QFile file(f.hhPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(f.db().dateTextFormat(), QString("MM/dd/yyyy"));

    // The lines before OK let the check below show that only the first line changes.
    const QStringList lines = f.hh();
    f.openSetup();
    QVERIFY(f.in<QCheckBox>("usDate")->isChecked());
    f.in<QCheckBox>("usDate")->click();
    f.press("okBtn");
    QVERIFY(!f.setup);
    // hh.ini holds four lines; the date style is the first one, written as "eurodate" once US
    // dates are turned off.
    QCOMPARE(f.hh(), QStringList({"eurodate", lines.at(1), lines.at(2), lines.at(3)}));
    QCOMPARE(f.db().dateTextFormat(), QString("dd/MM/yyyy")); // dates typed from now on
    f.openSetup();
    QVERIFY(!f.in<QCheckBox>("usDate")->isChecked());
}

void SetupWindowTest::hideFinancialOnOk() {
    SetupFixture f;
    // The four price widgets live in the main window, not in the setup window, so f.widget finds
    // them.
    const char* prices[] = {"Cost", "Market", "AskingPrice", "SoldPrice"};
    f.openSetup();
    for (const char* p : prices)
        QVERIFY2(!f.widget(QLatin1String(p))->isHidden(), p);
    f.in<QCheckBox>("Hidefinancial")->click();
    f.press("okBtn");
    for (const char* p : prices)
        QVERIFY2(f.widget(QLatin1String(p))->isHidden(), p);
    // The choice is stored in the setup row as 1 as well as applied to the main window.
    QCOMPARE(f.setupField("Hidefinancial").toInt(), 1);

    f.openSetup();
    QVERIFY(f.in<QCheckBox>("Hidefinancial")->isChecked());
    f.in<QCheckBox>("Hidefinancial")->click();
    f.press("cancelBtn"); // dropped: still hidden
    for (const char* p : prices)
        QVERIFY2(f.widget(QLatin1String(p))->isHidden(), p);
    f.openSetup();
    // Unticking again, this time with OK, shows the price widgets once more.
    f.in<QCheckBox>("Hidefinancial")->click();
    f.press("okBtn");
    for (const char* p : prices)
        QVERIFY2(!f.widget(QLatin1String(p))->isHidden(), p);
}

// Each row names a control whose flag file is <control>.ini, the control that file excludes if
// any, and whether it is a radio button.
void SetupWindowTest::flagFilesAtTheClick_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("partner"); // of an exclusive pair, or empty
    QTest::addColumn<bool>("radio");
    // These five flags stand alone, with no partner to clear.
    for (const char* flag : {"usedate", "atab", "splash", "printclutch", "autoprintgentrack"})
        QTest::newRow(flag) << QString(flag) << QString() << false;
    // Backup and backup reminder exclude each other though they are not radio buttons.
    QTest::newRow("backup") << "backup" << "backupremind" << false;
    QTest::newRow("backupremind") << "backupremind" << "backup" << false;
    // The two label sizes and the two label styles are radio pairs.
    QTest::newRow("5x7") << "5x7" << "4x6" << true;
    QTest::newRow("4x6") << "4x6" << "5x7" << true;
    QTest::newRow("labelfreedom") << "labelfreedom" << "labelstandard" << true;
    QTest::newRow("labelstandard") << "labelstandard" << "labelfreedom" << true;
}

void SetupWindowTest::flagFilesAtTheClick() {
    QFETCH(QString, control);
    QFETCH(QString, partner);
    QFETCH(bool, radio);
    SetupFixture f;
    // An empty partner file makes the window open with the partner set and the control under test
    // clear.
    if (!partner.isEmpty())
        app::TextFile::writeBytes(f.folders.workstation() + partner + ".ini", {});
    f.openSetup();
    auto* box = f.in<QAbstractButton>(control);
    QCOMPARE(box->isChecked(), false);
    if (!partner.isEmpty())
        QVERIFY(f.in<QAbstractButton>(partner)->isChecked());
    // Clicking writes an empty <control>.ini at once and removes the partner's file, clearing the
    // partner too.
    box->click();
    QVERIFY(box->isChecked());
    QVERIFY(f.exists(control + ".ini"));
    QCOMPARE(QFile(f.folders.workstation() + control + ".ini").size(), 0);
    if (!partner.isEmpty()) {
        QVERIFY(!f.exists(partner + ".ini"));
        QVERIFY(!f.in<QAbstractButton>(partner)->isChecked());
    }
    // A checked radio button stays checked when clicked again, so only the checkboxes are tested
    // for removing their file; the second click ticks them again.
    if (!radio) {
        box->click();
        QVERIFY(!f.exists(control + ".ini"));
        box->click();
    }
    f.press("cancelBtn"); // written at the click, whatever Cancel does
    QVERIFY(f.exists(control + ".ini"));
    // Reopening reads the flags back from the files.
    f.openSetup();
    QVERIFY(f.in<QAbstractButton>(control)->isChecked());
}

void SetupWindowTest::activityColoursAtOnce() {
    SetupFixture f;
    f.openSetup();
    // The activity grid shows A-1's single row, the Shed entry.
    f.window->activityPage().showAnimal("A-1");
    QAbstractItemModel* m = f.window->activityPage().grid()->model();
    QCOMPARE(m->rowCount(), 1);
    QVERIFY(!m->index(0, 1).data(ui::ActivityTableModel::ColouredRole).toBool());
    // The acolor flag is applied to the open grid at the click: column 1 of the row becomes
    // coloured and the session reports colours on.
    f.in<QCheckBox>("acolor")->click();
    QVERIFY(f.exists("acolor.ini"));
    QVERIFY(m->index(0, 1).data(ui::ActivityTableModel::ColouredRole).toBool()); // the shed row, before OK
    QVERIFY(f.session->activityColours());
    // Unticking removes the file and the colouring straight away.
    f.in<QCheckBox>("acolor")->click();
    QVERIFY(!f.exists("acolor.ini"));
    QVERIFY(!m->index(0, 1).data(ui::ActivityTableModel::ColouredRole).toBool());
}

void SetupWindowTest::feederTrackingOnOk() {
    SetupFixture f;
    f.openSetup();
    // The fourth line of hh.ini, index 3, holds the feeder tracking choice.
    QVERIFY(f.in<QCheckBox>("feederTracking")->isChecked());
    f.in<QCheckBox>("feederTracking")->click();
    // Unlike the flag files, this choice waits for OK.
    QCOMPARE(f.hh().at(3), QString("true"));
    f.press("okBtn");
    QCOMPARE(f.hh().at(3), QString("false"));
    // OK also updates the session's copy of hh.ini, not just the file.
    QCOMPARE(f.session->hhIni().feederTracking(), QString("false"));
}

void SetupWindowTest::segmentsOnOkDroppedOnCancel() {
    SetupFixture f;
    // Used twice: once before Cancel and once before OK.
    auto fillIn = [&f] {
        f.showTab("hatchlingIdTab");
        // Showing the hatchling ID tab shows the page's message.
        QCOMPARE(f.prompter.texts().last(), ui::HatchlingIdPage::shownMessage());
        f.choose("segs", "2");
        f.choose("segsdelimit", "-   (dash)");
        f.in<QCheckBox>("s1year")->click();
        // Ticking the year fills the segment's text with the current two-digit year; it is then
        // typed over with "24" so the expected IDs do not depend on the date.
        QCOMPARE(f.in<QLineEdit>("s1text")->text(), QDate::currentDate().toString("yy"));
        f.type("s1text", "24");
        f.in<QCheckBox>("s2num")->click();
        f.in<QCheckBox>("s2auto")->click();
        // The value typed for segment 2 is echoed into its text box.
        f.type("s2value", "7");
        QCOMPARE(f.in<QLineEdit>("s2text")->text(), QString("7"));
    };
    f.openSetup();
    QCOMPARE(f.in<QComboBox>("segs")->currentIndex(), -1); // not set up yet
    fillIn();
    // The two choices are files, written as they are chosen.
    QCOMPARE(app::TextFile::readLines(f.folders.data() + "segs.ini"), QStringList({"2"}));
    // The dash is stored as 1, yet on reopening the delimiter combo shows it at index 0, so the
    // file's number is not the combo index.
    QCOMPARE(app::TextFile::readLines(f.folders.data() + "segsdelimit.ini"), QStringList({"1"}));
    // With two segments, segment 2's group is enabled and segment 3's is not.
    QVERIFY(!f.in("segment3")->isEnabled());
    QVERIFY(f.in("segment2")->isEnabled());
    f.press("cancelBtn");
    // After Cancel the segment columns still hold their defaults: 0 for the ticks and null for the
    // texts.
    QCOMPARE(f.db().rows("SELECT s1year, s1text, s2num, s2auto, s2value FROM usersetup"),
             QList<QVariantList>({{0, QVariant(), 0, 0, QVariant()}}));

    f.openSetup();
    // The segment count survives Cancel because its file was written when chosen; the year tick
    // did not.
    QCOMPARE(f.in<QComboBox>("segs")->currentText(), QString("2"));
    QVERIFY(!f.in<QCheckBox>("s1year")->isChecked());
    fillIn();
    f.press("okBtn");
    // s1chars is 2, the length of the text "24".
    QCOMPARE(f.db().rows("SELECT s1year, s1text, s1chars, s2num, s2auto, s2value, s2text FROM usersetup"),
             QList<QVariantList>({{1, "24", 2, 1, 1, "7", "7"}}));

    // The next hatchlings are named from what was stored.
    ids::AnimalIds ids(f.db());
    // Reads the scheme from the stored row and the segment files; it is empty when nothing usable
    // is set up.
    auto scheme = ids.readHatchlingSetup(f.session->files());
    QVERIFY(scheme);
    qint64 hatch = 12;
    // Traced: year text 24, the prefix BP, segment 2's value 7 written as 007, and hatch number 12
    // as 012, joined by the chosen dash.
    QCOMPARE(ids::AnimalIds::hatchlingId(*scheme, "BP", hatch), QString("24-BP-007-012"));
    // Moves the auto-increment segment from 7 to 8 and the hatch number, passed by reference, from
    // 12 to 13.
    ids.advanceHatchling(*scheme, hatch);
    QCOMPARE(ids::AnimalIds::hatchlingId(*scheme, "BP", hatch), QString("24-BP-008-013"));

    // The window shows what is stored, counters moved by generation included.
    f.openSetup();
    QVERIFY(f.in<QCheckBox>("s1year")->isChecked());
    // The window shows the value moved to 8 by generation, not the 7 typed earlier.
    QCOMPARE(f.in<QLineEdit>("s2value")->text(), QString("8"));
    QCOMPARE(f.in<QComboBox>("segsdelimit")->currentIndex(), 0);
}

void SetupWindowTest::segmentControlsKeepToTheirSegment() {
    SetupFixture f;
    f.openSetup();
    f.in<QCheckBox>("s1alpha")->click();
    f.in<QCheckBox>("s3alpha")->click();
    // Numeric and alpha exclude each other within one segment: choosing numeric clears s3alpha and
    // sets s3value to "00".
    f.in<QCheckBox>("s3num")->click();
    QVERIFY(!f.in<QCheckBox>("s3alpha")->isChecked());
    QCOMPARE(f.in<QLineEdit>("s3value")->text(), QString("00"));
    // Segment 1 keeps its own choice, untouched by segment 3's.
    QVERIFY(f.in<QCheckBox>("s1alpha")->isChecked());
    QVERIFY(!f.in<QCheckBox>("s1num")->isChecked());

    // Cleared so that only the refusal below is compared.
    f.prompter.clear();
    // Auto-increment needs a numeric segment; segment 4 is not one, so the tick is refused with a
    // message and undone.
    f.in<QCheckBox>("s4auto")->click();
    QCOMPARE(f.prompter.shown(), QStringList({"message: Must be numeric to be autoincrement."}));
    QVERIFY(!f.in<QCheckBox>("s4auto")->isChecked());
    // Only segment 1's prompt box is shown; the others are kept in the row all the same.
    QVERIFY(f.in("s1prompt")->isVisibleTo(f.in("segment1")));
    QVERIFY(!f.in("s2prompt")->isVisibleTo(f.in("segment2")));
    QCOMPARE(f.in<QCheckBox>("s1prompt")->text(), QString("Prompt with Reminder at Generation"));
}

void SetupWindowTest::ownerDataLogoAndNewIds() {
    SetupFixture f;
    const QString logo = f.folders.root() + "logo.png";
    // A 900 by 300 picture, three times as wide as it is high.
    const QByteArray picture = test::pictureBytes(900, 300);
    app::TextFile::writeBytes(logo, picture);
    f.openSetup();
    f.type("Name", "Scales & Tails");
    f.type("State", "OKX"); // two characters at most
    QCOMPARE(f.in<QLineEdit>("State")->text(), QString("OK"));
    // The file dialog's answer is scripted through the prompter.
    f.prompter.answer(logo);
    f.in<QPushButton>("findLogoBtn")->click();
    const QPixmap shown = f.in<QLabel>("Logo")->pixmap();
    QVERIFY(!shown.isNull());
    QVERIFY(shown.width() <= f.in("Logo")->width());
    // Integer division of the shown size gives 3 only if the aspect ratio was kept while scaling
    // to fit the label.
    QCOMPARE(shown.width() / shown.height(), 3); // scaled, not stretched
    f.showTab("newAnimalIdTab");
    f.type("DefaultIdPrefix", "B'P"); // no quote gets into an ID
    QCOMPARE(f.in<QLineEdit>("DefaultIdPrefix")->text(), QString("BP"));
    f.type("NextIDNumber", "41");
    QCOMPARE(f.in<QComboBox>("weightUnits")->placeholderText(), QString("grams")); // as stored until one is chosen
    f.choose("weightUnits", "Oz");
    f.press("okBtn");
    // Lengthunits keeps its stored "cm", since no length unit was chosen.
    QCOMPARE(f.db().rows("SELECT Name, State, DefaultIdPrefix, NextIDNumber, Weightunits, Lengthunits FROM usersetup"),
             QList<QVariantList>({{"Scales & Tails", "OK", "BP", 41, "Oz", "cm"}}));
    // The logo is stored as the file's bytes, unchanged.
    QCOMPARE(f.setupField("Logo").toByteArray(), picture);
    // The auto ID joins the stored prefix, the given year and the next number: BP, 2024 and 41.
    QCOMPARE(ids::AnimalIds(f.db()).takeAutoId(2024).id, QString("BP-2024-41"));

    // A file that is no picture is refused; the logo shown stays.
    app::TextFile::writeBytes(f.folders.root() + "notes.txt", "hello");
    f.openSetup();
    f.prompter.clear();
    f.prompter.answer(QString(f.folders.root() + "notes.txt"));
    f.in<QPushButton>("findLogoBtn")->click();
    QCOMPARE(f.prompter.shown().last(), QString("warning: notes.txt is not a picture that can be used as the logo. "
                                                 "Choose a PNG, JPEG, BMP or GIF file."));
    // The refused file leaves the earlier logo shown and, after OK, the stored one too.
    QVERIFY(!f.in<QLabel>("Logo")->pixmap().isNull());
    f.press("okBtn");
    QCOMPARE(f.setupField("Logo").toByteArray(), picture);
}

void SetupWindowTest::reportSettingsPostedAtOnce() {
    SetupFixture f;
    f.openSetup(&f.printers);
    f.showTab("reportSetupTab");
    auto* grid = f.in<QTableWidget>("reportGrid");
    // The report rows with an empty Pc are the templates; the grid lists this computer's rows, one
    // for each template.
    const QString pc = f.session->computerName();
    const int rows = f.one("SELECT count(*) FROM reports WHERE Pc = ''").toInt();
    QCOMPARE(grid->rowCount(), rows);
    // Row 1 shows the second of this computer's reports in rowid order.
    QCOMPARE(grid->item(1, 0)->text(), f.one("SELECT Report FROM reports WHERE Pc = ? ORDER BY rowid LIMIT 1 OFFSET 1", {pc}).toString());
    // Selecting the row fills the combos below with that report's settings, and choices there edit
    // that report.
    grid->setCurrentCell(1, 0);
    // The keeper reads the orientation's caption; the setting stores its internal name.
    QCOMPARE(f.in<QComboBox>("Orientation")->currentText(), QString("Portrait"));
    QCOMPARE(grid->item(1, 2)->text(), QString("Portrait"));
    QCOMPARE(f.in<QComboBox>("Preview")->currentText(), QString("Yes"));
    auto* printer = f.in<QComboBox>("Printer");
    QCOMPARE(printer->count(), 2);
    // No printer is stored for the report yet, so none is selected.
    QCOMPARE(printer->currentIndex(), -1); // none chosen yet
    // Each choice is written to the report's row as it is made.
    f.choose("Orientation", "Landscape");
    f.choose("Preview", "No");
    f.choose("Printer", "Label Printer");
    const QString report = grid->item(1, 0)->text();
    auto stored = [&] {
        return f.db().rows("SELECT Printer, Orientation, Preview FROM reports WHERE Report = ? AND Pc = ?", {report, pc});
    };
    // Orientation is stored as "orLandscape" while the grid shows the caption.
    QCOMPARE(stored(), QList<QVariantList>({{"Label Printer", "orLandscape", "No"}}));
    QCOMPARE(grid->item(1, 2)->text(), QString("Landscape"));
    f.press("cancelBtn"); // posted already
    QCOMPARE(stored(), QList<QVariantList>({{"Label Printer", "orLandscape", "No"}}));
    // The templates keep their defaults.
    QCOMPARE(f.one("SELECT count(*) FROM reports WHERE Pc = '' AND Orientation = 'orLandscape'").toInt(), 0);
}

void SetupWindowTest::reportSettingsWithoutPrinters() {
    SetupFixture f;
    // Opening the main window first means openSetup below finds it open and gives it no printer
    // service.
    f.open();
    // Gives every report row of this computer a stored printer that the combo cannot list.
    f.db().exec("UPDATE reports SET Printer = 'Old Printer' WHERE Pc = ?", {f.session->computerName()});
    f.openSetup(); // no printer service
    auto* printer = f.in<QComboBox>("Printer");
    QCOMPARE(printer->count(), 1);
    QCOMPARE(printer->itemText(0), ui::ReportSetupPage::noPrinterText());
    // Choosing the placeholder must not overwrite the stored printer.
    f.choose("Printer", ui::ReportSetupPage::noPrinterText());
    QCOMPARE(f.one("SELECT count(*) FROM reports WHERE Printer = 'Old Printer'").toInt(),
             f.in<QTableWidget>("reportGrid")->rowCount());
    // The grid's column 1 keeps showing the stored printer.
    QCOMPARE(f.in<QTableWidget>("reportGrid")->item(0, 1)->text(), QString("Old Printer"));
}

void SetupWindowTest::noReportTemplates() {
    SetupFixture f;
    // Removing every report, the templates included, leaves nothing to list.
    f.db().exec("DELETE FROM reports");
    f.openSetup(&f.printers);
    // Opening the window creates no report rows when there are no templates.
    QCOMPARE(f.one("SELECT count(*) FROM reports").toInt(), 0);
    QCOMPARE(f.in<QTableWidget>("reportGrid")->rowCount(), 0);
    // With no row to edit, the printer combo is disabled.
    QVERIFY(!f.in("Printer")->isEnabled());
}

void SetupWindowTest::dataPathClosesTheProgram() {
    SetupFixture f;
    f.openSetup();
    // The activity page's layout file is written at shut-down, so its absence here and presence at
    // the end show the shut-down ran.
    QVERIFY(!QFile::exists(f.folders.workstation() + ui::ActivityPage::layoutFile()));
    f.in<QCheckBox>("usDate")->click(); // not stored: only the path line is written
    const QStringList before = f.hh();
    const QString shared = f.folders.root() + "Shared/App";
    QDir().mkpath(shared);
    f.prompter.answer(QString()); // the first time the keeper picks nothing
    f.in<QPushButton>("setDataPathBtn")->click();
    // Picking nothing leaves hh.ini as it was and the setup window open.
    QCOMPARE(f.hh(), before);
    QVERIFY(f.setup && f.setup->isVisible());

    f.prompter.answer(shared);
    // The action runs the same path command as the button.
    f.in<QAction>("setDataPathAction")->trigger();
    // The second line of hh.ini takes the new data folder with a trailing slash; the first line is
    // kept as read before, despite the date click.
    QCOMPARE(f.hh(), QStringList({before.at(0), shared + "/", before.at(2), before.at(3)}));
    QCOMPARE(f.prompter.texts().last(), shared + "/ has been set.  Tovan will now close.");
    QVERIFY(!f.window->isVisible()); // the main window closed, its shut-down ran
    QVERIFY(QFile::exists(f.folders.workstation() + ui::ActivityPage::layoutFile()));
}

void SetupWindowTest::startDoesNotAskTwice() {
    SetupFixture f;
    // A blank fourth line means feeder tracking has not been decided yet.
    app::TextFile::writeLines(f.hhPath(), {"usadate", f.folders.base(), " ", " "});
    // The session is started again so it reads the rewritten hh.ini.
    f.session = app::Session::start(f.folders.options(), f.prompter);
    f.prompter.clear();
    f.prompter.answerYes();
    f.open();
    QCOMPARE(f.prompter.texts().first(),
             QString("Feeder Inventory Tracking is now available in Tovan.  Would you like to initialize it now?"));
    // Answering yes stores "true" on the fourth line.
    QCOMPARE(f.hh().at(3), QString("true"));
    f.prompter.clear();
    f.openSetup();
    QVERIFY(f.in<QCheckBox>("feederTracking")->isChecked());
    // With the choice already stored, the setup window asks nothing.
    QVERIFY(f.prompter.shown().isEmpty());
}

// "Create Web Inventory" without Data/webinv.ini opens the page that sets it up; there the
// folder, the home page and the template are chosen, and the next run writes the pages.
void SetupWindowTest::webInventoryNotConfiguredOpensItsPage() {
    SetupFixture f;
    f.db().exec("UPDATE master2 SET askingprice = 100 WHERE Id = 'A-1'");
    f.db().exec("INSERT INTO mastercodes (Id, Code) VALUES ('A-1', '000000001')");
    f.open();
    f.prompter.answerYes(); // the run's question
    f.action("CreateWebInventory1")->trigger();
    QVERIFY(f.prompter.saw(webinv::WebInventory::notConfiguredMessage()));
    // The run opened the setup window itself, on the web inventory tab.
    f.setup = f.window->findChild<ui::SetupWindow*>("TSetup");
    QVERIFY(f.setup && f.setup->isVisible());
    QCOMPARE(f.in<QTabWidget>("setupTabs")->currentWidget()->objectName(), "webInventoryTab");

    // A folder that is not there is refused on OK, and nothing is written.
    const QString web = f.folders.root() + "web/";
    // This folder does not exist yet.
    f.type("webFolder", web);
    f.type("webHome", "https://example.com/thdinv/index.htm");
    f.prompter.clear();
    f.press("okBtn");
    // The refused OK leaves the window open.
    QVERIFY(f.setup);
    QVERIFY2(f.prompter.texts().join('\n').contains("does not exist"), qPrintable(f.prompter.texts().join('\n')));
    QVERIFY(!QFile::exists(f.folders.data() + "webinv.ini"));

    // A template without its marker line is refused; one with it is copied in byte for byte.
    QDir().mkpath(web);
    const QString bad = f.folders.root() + "bad.htm";
    const QString good = f.folders.root() + "mine.htm";
    const QByteArray page = "<html><body>\r\n<h1>Caf\xe9 Reptiles</h1>\r\nTHDINV\r\n</body></html>\r\n";
    // Here THDINV shares its line with other text, unlike in the good page, where it stands on a
    // line of its own.
    test::writeFile(bad, "<html>THDINV\r\n</html>\r\n");
    test::writeFile(good, page);
    f.prompter.clear();
    f.prompter.answer(bad);
    f.press("webTemplateBtn");
    QVERIFY2(f.prompter.texts().join('\n').contains("needs a line containing THDINV"), qPrintable(f.prompter.texts().join('\n')));
    // A refused template is not copied.
    QVERIFY(!QFile::exists(web + "template.htm"));
    f.prompter.answer(good);
    f.press("webTemplateBtn");
    QFile copied(web + "template.htm");
    QVERIFY(copied.open(QIODevice::ReadOnly));
    // Copied byte for byte, line endings included.
    QCOMPARE(copied.readAll(), page);
    QCOMPARE(f.in<QLabel>("webTemplate")->text(), QDir::toNativeSeparators(web + "template.htm"));

    f.press("okBtn");
    QVERIFY(!f.setup);
    // webinv.ini holds two lines: the folder, then the home page.
    QCOMPARE(app::TextFile::readLines(f.folders.data() + "webinv.ini").value_or(QStringList{}),
             (QStringList{web, "https://example.com/thdinv/index.htm"}));
    f.prompter.clear();
    f.prompter.answerYes();
    // With webinv.ini written, the run goes ahead without the setup window and writes the home
    // page into the folder.
    f.action("CreateWebInventory1")->trigger();
    QVERIFY2(!f.prompter.saw(webinv::WebInventory::notConfiguredMessage()), qPrintable(f.prompter.texts().join('\n')));
    QVERIFY(QFile::exists(web + "index.htm"));
    QVERIFY(!f.window->findChild<ui::SetupWindow*>("TSetup"));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(SetupWindowTest)
#include "SetupWindowTest.moc"
