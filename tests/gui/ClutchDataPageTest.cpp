// The "Clutch Data" tab: the shown clutch, its edit, the panels, the hatchling and history grids
// with their double-clicks, and the remembered column layouts.
#include "FrameFixture.h"
#include "app/ClutchDataPage.h"
#include "breeding/ClutchRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QSettings>
#include <QTableView>
#include <QToolButton>

using namespace tovan;
using test::Animal;

namespace {

// The 2024 egg clutch of F-1, which H-1 and H-2 carry in master2. Tests pass it to showClutchOf to
// pick this clutch rather than the 2023 live one, and stored() reads it by default.
const QString eggClutchId = "BP24-1*F-1";

// The page on a session with a female, her mate and two hatchlings of her egg clutch, and the
// main window's current animal (the first: F-1).
struct PageFixture : test::FrameFixture {
    // Declared before page, so members are destroyed in reverse order and page goes first; the
    // page is constructed on *record in open().
    std::unique_ptr<records::AnimalRecord> record;
    // Tests reset this pointer to end the page's life, as at program end, without ending the
    // fixture; layoutsRemembered then checks the files written at that point.
    std::unique_ptr<ui::ClutchDataPage> page;

    // Seeds the data: four animals, and two clutches of F-1 by M-1. The egg clutch of 2024-06-01
    // has 6 good, 1 bad and 7 total eggs. The live clutch of 2023-05-02 has 3 good live.
    PageFixture() {
        add({"F-1", "F"});
        add({"H-1", "U"});
        add({"H-2", "U"});
        add({"M-1", "M"});
        // Only H-1 and H-2 carry the egg clutch id. No animal carries the live clutch's id, so its
        // hatchling grid stays empty.
        db().exec("UPDATE master2 SET ClutchID = ? WHERE Id IN ('H-1', 'H-2')", {eggClutchId});
        breeding::ClutchRecord c;
        c.femaleId = "F-1";
        c.maleId = "M-1";
        c.clutchId = eggClutchId;
        c.date = QDate(2024, 6, 1);
        c.liveOrEggs = "Eggs";
        c.eggsGood = 6;
        c.eggsBad = 1;
        c.eggsTotal = 7;
        c.projectedHatchDate = QDate(2024, 7, 31);
        c.maleMorph = "Pastel";
        c.barcode = "00003";
        c.incubationType = "Artificial";
        insert(c);
        // The live clutch starts as a copy of the egg clutch and keeps its female, male, male
        // morph and incubation type. It then drops every egg-only value: counts, projected hatch
        // date and barcode.
        breeding::ClutchRecord live = c;
        live.clutchId = "BP23-4*F-1";
        live.date = QDate(2023, 5, 2);
        live.liveOrEggs = "Live";
        live.eggsGood = live.eggsBad = live.eggsTotal = std::nullopt;
        live.projectedHatchDate = {};
        live.barcode.clear();
        live.goodLive = 3;
        insert(live);
    }
    // The insert passes only when ClutchRecords::insert's result tests false. QVERIFY in a helper
    // returns only from the helper, so a failure is recorded but the constructor carries on.
    void insert(const breeding::ClutchRecord& c) { QVERIFY(!breeding::ClutchRecords(db()).insert(c)); }

    // Named apart because declaring open() below hides FrameFixture::open, hence the qualified
    // call.
    ui::MainWindow& open_main() { return FrameFixture::open(); }
    // Each call builds a fresh record and page, so a second call reads whatever the previous page
    // saved. Showing comes first when asked, because the isVisible checks need a shown page.
    // refreshHistory fills the history grid before any clutch is chosen.
    ui::ClutchDataPage& open(bool show = true) {
        record = std::make_unique<records::AnimalRecord>(*session, prompter);
        page = std::make_unique<ui::ClutchDataPage>(*session, prompter, *record);
        page->resize(1100, 720);
        if (show)
            page->show();
        page->refreshHistory();
        return *page;
    }
    // Finds a descendant of the page by objectName. On a miss it logs the name before returning
    // null, so a failed lookup can be told apart from a failed check.
    template <typename T = QWidget> T* at(const QString& name) {
        T* w = page->findChild<T*>(name);
        if (!w)
            qWarning("no widget %s", qPrintable(name));
        return w;
    }
    // Line edits are named "clutch_" plus the field name, so edit("Date") finds clutch_Date.
    QLineEdit* edit(const QString& field) { return at<QLineEdit>("clutch_" + field); }
    QString text(const QString& field) { return edit(field)->text(); }
    // Reads the clutch table directly rather than the page, which separates what was saved from
    // what is shown. The field name is pasted into the SQL, so callers pass column names only.
    QVariant stored(const QString& field, const QString& clutchId = eggClutchId) {
        return one("SELECT " + field + " FROM clutch WHERE ClutchID = ?", {clutchId});
    }
    void click(const QString& name) { QTest::mouseClick(at<QAbstractButton>(name), Qt::LeftButton); }
    // A single click at the centre of the row's first cell makes that row current, then a
    // double-click is sent at the same point.
    void doubleClick(QTableView* grid, int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Display text of column c for every row in model order, so comparisons check both content and
    // order.
    QStringList column(QTableView* grid, int c) {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, c).data().toString();
        return out;
    }
};

} // namespace

class ClutchDataPageTest : public QObject {
    Q_OBJECT

private slots:
    void showingAClutchFillsTheFields();
    void liveBirthOpensTheLiveGroup();
    void editChangeAndSave();
    void fieldsChangeNothingWhileNotEditing();
    void refusedValueKeepsTheEdit();
    void saveClutchInfoGoesBackToTheActivityTab();
    void movingAwayStoresTheEdit();
    void noClutchPanels_data();
    void noClutchPanels();
    void historyDoubleClick();
    void hatchlingDoubleClick();
    void layoutsRemembered();
    void emptyGridWidthsNotKept();
    void onTheMainWindow();
};

// Dates show as MM/DD/YYYY, e.g. 2024-06-01 appears as 06/01/2024. N_eggslaidq is empty because
// the fixture never sets it.
void ClutchDataPageTest::showingAClutchFillsTheFields() {
    PageFixture f;
    f.open();
    f.page->showClutchOf("F-1", eggClutchId);

    QCOMPARE(f.text("FemaleID"), QString("F-1"));
    QCOMPARE(f.text("ClutchID"), eggClutchId);
    QCOMPARE(f.text("MaleID"), QString("M-1"));
    QCOMPARE(f.text("Date"), QString("06/01/2024"));
    QCOMPARE(f.text("LiveOrEggs"), QString("Eggs"));
    QCOMPARE(f.text("malemorph"), QString("Pastel"));
    QCOMPARE(f.at<QComboBox>("clutch_IncubationType")->currentText(), QString("Artificial"));
    QCOMPARE(f.text("barcode"), QString("00003"));
    QCOMPARE(f.text("N_eggslaidgood"), QString("6"));
    QCOMPARE(f.text("N_eggslaidbad"), QString("1"));
    QCOMPARE(f.text("N_eggslaidq"), QString());
    QCOMPARE(f.text("N_eggslaidtotal"), QString("7"));
    QCOMPARE(f.text("ProjectedHatchDate"), QString("07/31/2024"));
    QVERIFY(!f.at<QCheckBox>("clutch_TrackingGenerated")->isChecked());

    // Before Edit is clicked, only Edit is enabled and Save is not. The egg group is enabled
    // because the clutch is "Eggs".
    QVERIFY(!f.at("noClutchPanel")->isVisible());
    QVERIFY(f.at("eggGroup")->isEnabled());
    QVERIFY(!f.at("liveGroup")->isEnabled());
    QVERIFY(f.at("editClutch")->isEnabled());
    QVERIFY(!f.at("saveClutch")->isEnabled());
    // Not generated yet: both commands open.
    QVERIFY(f.at("genTrack")->isEnabled());
    QVERIFY(f.at("printClutchLabel")->isEnabled());
    // Read-only until Edit. FemaleID and ClutchID stay read-only even while editing, as
    // editChangeAndSave checks for ClutchID.
    for (const char* field : {"FemaleID", "ClutchID", "N_eggslaidgood", "FirstEggPiping", "Sire2"})
        QVERIFY2(f.edit(field)->isReadOnly(), field);

    auto* hatchlings = f.at<QTableView>("hatchlingGrid");
    QCOMPARE(f.column(hatchlings, 0), QStringList({"H-1", "H-2"}));
    auto* history = f.at<QTableView>("historyGrid");
    // Both F-1 clutches are listed oldest first: BP23-4*F-1 of 2023 before the 2024 egg clutch.
    QCOMPARE(f.column(history, 0), QStringList({"BP23-4*F-1", eggClutchId})); // by date

    // The other possible sires behind their button.
    auto* slut = f.at<QToolButton>("slutButton");
    QCOMPARE(slut->toolTip(), QString("Slut Button.  Click to View other possible Sires for this Clutch."));
    // The sires panel starts hidden and appears only after its button is clicked.
    QVERIFY(!f.at("siresPanel")->isVisible());
    f.click("slutButton");
    QVERIFY(f.at("siresPanel")->isVisible());

    // Screenshots are taken only when TOVAN_SHOTS names a folder; otherwise the test does no file
    // output.
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        f.page->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/clutch-data-tab.png");
}

void ClutchDataPageTest::liveBirthOpensTheLiveGroup() {
    PageFixture f;
    f.open();
    f.page->showClutchOf("F-1", "BP23-4*F-1");
    QCOMPARE(f.text("LiveOrEggs"), QString("Live"));
    QCOMPARE(f.text("N_goodlive"), QString("3"));
    QCOMPARE(f.text("barcode"), QString());
    QCOMPARE(f.text("ProjectedHatchDate"), QString());
    QVERIFY(f.at("liveGroup")->isEnabled());
    QVERIFY(!f.at("eggGroup")->isEnabled());
    // No master2 row carries BP23-4*F-1, so the grid is empty rather than showing F-1's other
    // hatchlings.
    QVERIFY(f.column(f.at<QTableView>("hatchlingGrid"), 0).isEmpty()); // none carry this clutch
}

void ClutchDataPageTest::editChangeAndSave() {
    PageFixture f;
    f.open();
    f.page->showClutchOf("F-1", eggClutchId);

    f.click("editClutch");
    QVERIFY(f.at("saveClutch")->isEnabled());
    QVERIFY(!f.at("editClutch")->isEnabled());
    QVERIFY(!f.edit("FinalNumberHatchlings")->isReadOnly());
    QVERIFY(!f.edit("Sire2")->isReadOnly());
    QVERIFY(f.edit("ClutchID")->isReadOnly()); // never edited here

    // Typing reaches the field only because Edit made it writable;
    // fieldsChangeNothingWhileNotEditing checks the same keys are ignored otherwise.
    f.edit("FinalNumberHatchlings")->setFocus();
    QTest::keyClicks(f.edit("FinalNumberHatchlings"), "5");
    // Queues the date the picker will receive. pending() being 0 at the end shows the picker used
    // it and asked nothing more.
    f.prompter.answer(QDate(2024, 8, 2));
    f.click("clutch_FirstEggPipingPicker");
    QCOMPARE(f.text("FirstEggPiping"), QString("08/02/2024"));
    QTest::keyClicks(f.at<QPlainTextEdit>("clutch_Notes"), "Two slugs.");
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        f.page->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/clutch-data-tab-editing.png");
    // Not stored before Save Clutch.
    QVERIFY(f.stored("FinalNumberHatchlings").isNull());

    f.click("saveClutch");
    QCOMPARE(f.stored("FinalNumberHatchlings").toInt(), 5);
    // Stored as yyyy-MM-dd while shown as MM/DD/YYYY.
    QCOMPARE(f.stored("FirstEggPiping").toString(), QString("2024-08-02"));
    QCOMPARE(f.stored("Notes").toString(), QString("Two slugs."));
    // A field not touched in the edit keeps its stored value after the save.
    QCOMPARE(f.stored("N_eggslaidgood").toInt(), 6);
    QVERIFY(!f.at("saveClutch")->isEnabled());
    QVERIFY(f.edit("FinalNumberHatchlings")->isReadOnly());
    QVERIFY(!f.at("clutch_FirstEggPipingPicker")->isEnabled());
    // The history grid shows what was stored.
    auto* history = f.at<QTableView>("historyGrid");
    // Row 1 is the 2024 clutch, because rows are ordered by date. Column 18 shows the saved
    // FinalNumberHatchlings.
    QCOMPARE(history->model()->index(1, 18).data().toString(), QString("5"));
    QCOMPARE(f.prompter.pending(), 0);
}

void ClutchDataPageTest::fieldsChangeNothingWhileNotEditing() {
    PageFixture f;
    f.open();
    f.page->showClutchOf("F-1", eggClutchId);

    QLineEdit* final = f.edit("FinalNumberHatchlings");
    final->setFocus();
    QTest::keyClicks(final, "9");
    QCOMPARE(final->text(), QString()); // read only
    // Text put there anyway (not by the keeper) does not reach the clutch.
    final->setText("9");
    emit final->editingFinished();
    QVERIFY(!f.at("clutch_ProjectedHatchDatePicker")->isEnabled());
    // A disabled button receives no click, so no date is asked. The empty prompter log at the end
    // confirms it.
    f.click("clutch_ProjectedHatchDatePicker"); // disabled: no date asked
    QVERIFY(!f.at<QComboBox>("clutch_IncubationType")->isEnabled());
    QTest::keyClicks(f.at<QPlainTextEdit>("clutch_Notes"), "x");

    QVERIFY(!f.page->clutch().editing());
    QCOMPARE(f.page->clutch().text("FinalNumberHatchlings"), QString());
    // Saving with no edit open counts as success and writes nothing.
    QVERIFY(f.page->saveClutch()); // nothing to save
    QVERIFY(f.stored("FinalNumberHatchlings").isNull());
    QVERIFY(f.stored("Notes").isNull());
    QCOMPARE(f.stored("ProjectedHatchDate").toString(), QString("2024-07-31"));
    QVERIFY(f.prompter.shown().isEmpty());
}

void ClutchDataPageTest::refusedValueKeepsTheEdit() {
    PageFixture f;
    f.open();
    f.page->showClutchOf("F-1", eggClutchId);
    f.click("editClutch");
    QTest::keyClicks(f.edit("Sire3"), "M-9");
    // A non-number in a count field makes the whole save refuse, with one warning.
    f.edit("N_eggslaidgood")->setText("six");
    QVERIFY(!f.page->saveClutch());
    QCOMPARE(f.prompter.shown().size(), 1);
    QVERIFY(f.prompter.shown().first().startsWith("warning: \"six\" is not a number"));
    QVERIFY(f.page->clutch().editing());
    // The refused field reverts to the stored 6 while editing goes on and Sire3 keeps its text.
    // The next save then succeeds and stores Sire3.
    QCOMPARE(f.text("N_eggslaidgood"), QString("6")); // the clutch's value shown again
    QCOMPARE(f.text("Sire3"), QString("M-9"));        // the rest kept
    QVERIFY(f.stored("Sire3").isNull());
    QVERIFY(f.page->saveClutch());
    QCOMPARE(f.stored("Sire3").toString(), QString("M-9"));
}

void ClutchDataPageTest::saveClutchInfoGoesBackToTheActivityTab() {
    PageFixture f;
    f.open();
    f.page->showClutchOf("F-1", eggClutchId);
    QSignalSpy tab(f.page.get(), &ui::ClutchDataPage::activityTabRequested);
    QSignalSpy scan(f.page.get(), &ui::ClutchDataPage::scanningBoxRequested);
    f.click("editClutch");
    // Set without leaving the field, so no editingFinished is sent. saveClutchInfo must still take
    // the text from the field before storing.
    f.edit("FinalNumberHatchlings")->setText("4"); // typed, the field not yet left
    // One call stores the edit, then asks once for the activity tab and once for the scanning box.
    f.page->saveClutchInfo();
    QCOMPARE(f.stored("FinalNumberHatchlings").toInt(), 4);
    QCOMPARE(tab.count(), 1);
    QCOMPARE(scan.count(), 1);
}

void ClutchDataPageTest::movingAwayStoresTheEdit() {
    PageFixture f;
    f.open();
    f.page->showClutchOf("F-1", eggClutchId);
    f.click("editClutch");
    f.edit("FinalNumberHatchlings")->setText("7");
    f.edit("N_eggslaidgood")->setText("lots");
    // Choosing another clutch while editing saves first. The valid 7 is stored, the refused "lots"
    // warns once and the stored 6 stays. Editing then ends and the new clutch is shown.
    f.page->showClutchOf("F-1", "BP23-4*F-1"); // another activity record chosen
    QCOMPARE(f.prompter.shown().size(), 1);     // the refused count, once
    QCOMPARE(f.stored("FinalNumberHatchlings").toInt(), 7);
    QCOMPARE(f.stored("N_eggslaidgood").toInt(), 6);
    QVERIFY(!f.page->clutch().editing());
    QCOMPARE(f.text("ClutchID"), QString("BP23-4*F-1"));
}

// QtTest pairs this with noClutchPanels by the _data suffix. Each row gives the animal, the clutch
// id, whether the panel covers the fields, and its two texts. Texts are empty when the panel stays
// hidden.
void ClutchDataPageTest::noClutchPanels_data() {
    QTest::addColumn<QString>("animal");
    QTest::addColumn<QString>("clutchId");
    QTest::addColumn<bool>("covered");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("line");

    const QString noActivity = "To Record Clutch Data, first enter an Activity Record for the Clutch.";
    const QString noActivityLine = "To view Clutch Detail Data, Select the Clutch Activity Record on the Activity Tab.";
    const QString female = "Clutch Detail Data is Recorded on Female Tracking Records.";
    const QString femaleLine = "Click the \"Male Breeding Report\" button on the Activity Tab to view Breeding "
                               "Activity Linked to a Male.";
    // F-1 with an empty clutch id means an activity that has no clutch. Males and unsexed animals
    // get the other panel, even with an empty id.
    QTest::newRow("female, activity without clutch") << "F-1" << "" << true << noActivity << noActivityLine;
    QTest::newRow("male") << "M-1" << "" << true << female << femaleLine;
    QTest::newRow("unsexed") << "H-1" << "" << true << female << femaleLine;
    QTest::newRow("a clutch") << "F-1" << eggClutchId << false << "" << "";
}

void ClutchDataPageTest::noClutchPanels() {
    QFETCH(QString, animal);
    QFETCH(QString, clutchId);
    QFETCH(bool, covered);
    QFETCH(QString, heading);
    QFETCH(QString, line);

    PageFixture f;
    f.open();
    // A clutch is shown first, so the covered case must also clear it: no ClutchID, Edit disabled,
    // no hatchlings.
    f.page->showClutchOf("F-1", eggClutchId); // a clutch shown before
    // The animal is made current on the record before showClutchOf is called for it.
    QVERIFY(f.record->locate(animal));
    f.page->showClutchOf(animal, clutchId);
    QCOMPARE(f.at("noClutchPanel")->isVisible(), covered);
    if (covered && qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        f.page->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/clutch-data-tab-" + QTest::currentDataTag() + ".png");
    if (covered) {
        QCOMPARE(f.at<QLabel>("panelHeading")->text(), heading);
        QCOMPARE(f.at<QLabel>("panelLine")->text(), line);
        // A child's geometry is relative to its parent and rect() starts at 0,0. Equal values mean
        // the panel sits at the area's origin at its full size.
        QCOMPARE(f.at("noClutchPanel")->geometry(), f.at("clutchArea")->rect()); // covers the fields
        QCOMPARE(f.text("ClutchID"), QString());
        QVERIFY(!f.at("editClutch")->isEnabled());
        QVERIFY(f.column(f.at<QTableView>("hatchlingGrid"), 0).isEmpty());
    }
}

void ClutchDataPageTest::historyDoubleClick() {
    PageFixture f;
    // The third field marks the animal sold. With HideSold on, F-2 is inactive.
    f.add({"F-2", "F", true}); // sold: the collection filter hides her
    f.add({"F-3", "F"});
    f.session->collectionFilter().click(records::CollectionFilter::HideSold);
    for (const char* female : {"F-2", "F-3"}) {
        breeding::ClutchRecord c;
        c.femaleId = female;
        c.maleId = "M-1";
        c.clutchId = QString("BP22-1*") + female;
        // F-2's clutch is 2022-04-01 and F-3's is 2022-04-02. Ordered by date, that gives F-2,
        // F-3, then F-1's 2023 and 2024 clutches in column 1.
        c.date = QDate(2022, 4, female == QString("F-2") ? 1 : 2);
        c.liveOrEggs = "Eggs";
        f.insert(c);
    }
    f.open();
    QVERIFY(f.record->locate("M-1"));
    f.page->refreshHistory();
    auto* history = f.at<QTableView>("historyGrid");
    QCOMPARE(f.column(history, 1), QStringList({"F-2", "F-3", "F-1", "F-1"})); // the clutches he sired

    QSignalSpy clutchTab(f.page.get(), &ui::ClutchDataPage::clutchTabRequested);
    QSignalSpy activity(f.page.get(), &ui::ClutchDataPage::clutchActivityRequested);
    // Row 0 is F-2, who is hidden as sold. The double-click only informs: M-1 stays current and no
    // tab is requested.
    f.doubleClick(history, 0);
    QCOMPARE(f.prompter.shown(), QStringList({"information: Inactive Animal Record."}));
    QCOMPARE(f.record->id(), QString("M-1"));
    QCOMPARE(clutchTab.count(), 0);

    // Through the main window when it listens: it makes the animal current.
    QStringList asked;
    // Stands in for the main window: it records the asked id and makes that animal current. The
    // page is the context object, so the connection ends with the page.
    QObject::connect(f.page.get(), &ui::ClutchDataPage::animalRequested, f.page.get(), [&](const QString& id) {
        asked << id;
        f.record->locate(id);
    });
    f.prompter.clear();
    f.doubleClick(history, 1);
    QCOMPARE(asked, QStringList({"F-3"}));
    QVERIFY(f.prompter.shown().isEmpty());
    QCOMPARE(f.record->id(), QString("F-3"));
    QCOMPARE(clutchTab.count(), 1);
    QCOMPARE(activity.count(), 1);
    // The activity request carries the female's id and the clutch id. The clutch tab then shows
    // that clutch with the panel hidden.
    QCOMPARE(activity.first(), QVariantList({"F-3", "BP22-1*F-3"}));
    QCOMPARE(f.text("ClutchID"), QString("BP22-1*F-3"));
    QVERIFY(!f.at("noClutchPanel")->isVisible());
}

void ClutchDataPageTest::hatchlingDoubleClick() {
    PageFixture f;
    // H-3 is sold and linked to the egg clutch. The grid still lists it as row 2, but
    // double-clicking it is refused like a hidden history row.
    f.add({"H-3", "U", true}); // sold and hidden
    f.db().exec("UPDATE master2 SET ClutchID = ? WHERE Id = 'H-3'", {eggClutchId});
    f.session->collectionFilter().click(records::CollectionFilter::HideSold);
    f.open();
    f.page->showClutchOf("F-1", eggClutchId);
    auto* hatchlings = f.at<QTableView>("hatchlingGrid");
    QCOMPARE(f.column(hatchlings, 0), QStringList({"H-1", "H-2", "H-3"}));
    QSignalSpy activityTab(f.page.get(), &ui::ClutchDataPage::activityTabRequested);

    f.doubleClick(hatchlings, 2);
    QCOMPARE(f.prompter.shown(), QStringList({"information: Inactive Animal Record."}));
    QCOMPARE(activityTab.count(), 0);
    QCOMPARE(f.record->id(), QString("F-1"));

    f.prompter.clear();
    // Row 1 is H-2, which is active, so it becomes the current animal and the activity tab is
    // requested once.
    f.doubleClick(hatchlings, 1);
    QVERIFY(f.prompter.shown().isEmpty());
    QCOMPARE(f.record->id(), QString("H-2"));
    QCOMPARE(activityTab.count(), 1);
}

void ClutchDataPageTest::layoutsRemembered() {
    PageFixture f;
    f.open();
    f.page->showClutchOf("F-1", eggClutchId);
    auto* hatchHeader = f.at<QTableView>("hatchlingGrid")->horizontalHeader();
    auto* historyHeader = f.at<QTableView>("historyGrid")->horizontalHeader();
    hatchHeader->resizeSection(1, 211);
    historyHeader->resizeSection(3, 177);
    // visualIndex(17) finds where logical column 17 sits now, and moving it to visual 0 puts Notes
    // first. After reopening, logicalIndex(0) must again be 17.
    historyHeader->moveSection(historyHeader->visualIndex(17), 0); // Notes first
    // Destroying the page writes the grid layouts; DBGrid3.ini is the hatchling grid's, as the
    // next test reads it.
    f.page.reset();                                              // the program ends
    const QString ws = f.folders.workstation();
    QVERIFY(QFile::exists(ws + "DBGrid3.ini"));
    QVERIFY(QFile::exists(ws + "DBGrid4.ini"));

    f.open();
    // The grids are refilled here, and refilling must not refit the columns over the restored
    // widths.
    f.page->showClutchOf("F-1", eggClutchId); // filling the grids keeps the remembered widths
    hatchHeader = f.at<QTableView>("hatchlingGrid")->horizontalHeader();
    historyHeader = f.at<QTableView>("historyGrid")->horizontalHeader();
    QCOMPARE(hatchHeader->sectionSize(1), 211);
    QCOMPARE(historyHeader->sectionSize(3), 177);
    QCOMPARE(historyHeader->logicalIndex(0), 17);
}

// A hatchling grid that never held a row is not remembered at its empty widths: the next start
// still fits its columns to the hatchlings it shows.
void ClutchDataPageTest::emptyGridWidthsNotKept() {
    PageFixture f;
    f.open();
    // No clutch is shown, so the hatchling grid holds no rows when the page is destroyed.
    // DBGrid3.ini must then have no "header" value.
    QCOMPARE(f.at<QTableView>("hatchlingGrid")->model()->rowCount(), 0);
    f.page.reset();
    const QString file = f.folders.workstation() + "DBGrid3.ini";
    QVERIFY(QSettings(file, QSettings::IniFormat).value("header").toByteArray().isEmpty());

    f.open();
    f.page->showClutchOf("F-1", eggClutchId);
    auto* grid = f.at<QTableView>("hatchlingGrid");
    QVERIFY(grid->model()->rowCount() > 0);
    // Fitted already: fitting it again changes nothing.
    const int shown = grid->columnWidth(0);
    grid->resizeColumnToContents(0);
    QCOMPARE(shown, grid->columnWidth(0));
}

// The tab in a main window of its first size: shown without making the window grow.
void ClutchDataPageTest::onTheMainWindow() {
    PageFixture f;
    ui::MainWindow& window = f.open_main();
    const QSize before = window.size();
    auto* page = window.findChild<ui::ClutchDataPage*>("ClutchData");
    QVERIFY(page);
    // The page is made the current tab so it has a real size before the clutch is shown.
    f.widget<QTabWidget>("PageControl1")->setCurrentWidget(page);
    page->showClutchOf("F-1", eggClutchId);
    QCOMPARE(page->findChild<QLineEdit*>("clutch_ClutchID")->text(), eggClutchId);
    // Filling the tab with a clutch must leave the window at its first size.
    QCOMPARE(window.size(), before);
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        window.grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/mainwindow-ClutchData-clutch.png");
    // The page's minimum size hint fits inside its actual size, so the layout is never squeezed
    // below its minimum.
    QVERIFY(page->minimumSizeHint().width() <= page->width());
    QVERIFY(page->minimumSizeHint().height() <= page->height());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ClutchDataPageTest)
#include "ClutchDataPageTest.moc"
