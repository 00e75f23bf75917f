/*
 * Checks the report files shipped with the program. It checks that a new data folder gets each of
 * them byte for byte and how session start and ShippedReports::install treat missing, edited,
 * older and newer copies. It also checks that version lines and their history agree, and that each
 * shipped report loads, fits its paper and shows the owner's name and logo unless it is a label. A
 * single Breeder collection, built once in initTestCase, is read by every rendering case; most
 * reports are run from the table in catalogueReportsShowTheirValues_data. Tests of session start
 * and install make their own folders, so the shared collection is not touched.
 * barcodeLabelsCarryTheScanCode briefly deletes M1's scan code and puts it back.
 */
#include "ReportFixture.h"
#include "app/TextFile.h"
#include "reports/ShippedReportHistory.h"
#include "reports/ShippedReports.h"
#include "racks/RackMaintenance.h"
#include "reports/run/Selection.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

using namespace tovan;
using reports::PageItem;
using reports::RenderedReport;
using test::ReportFixture;

namespace {

// Must match ShippedReports::names() exactly, including order. The list is in byte order: capitals
// before lower case, and "_" and " " before letters.
const QStringList shipped{"Specimen Data Report.rpt",
                          "Specimen Lifetime Data Report by Date.rpt",
                          "Specimen Lifetime Data Report.rpt",
                          "VQB_BreedingScanSheet.rpt",
                          "barcode_pricelabel.rpt",
                          "barcode_pricelabelfreedom.rpt",
                          "barcodecagecards_avery 5164.rpt",
                          "barcodelabelsingleroll.rpt",
                          "barcodelabelsinglerollfreedom.rpt",
                          "barcodelable8160.rpt",
                          "barcodemorphs.rpt",
                          "barcodemorphsfreedom.rpt",
                          "cagecards4x6.rpt",
                          "cagecards5x7.rpt",
                          "cagecards_avery 5164.rpt",
                          "cagetype_report.rpt",
                          "clutchlabel.rpt",
                          "clutchlabelfreedom.rpt",
                          "cofo.rpt",
                          "cofophoto.rpt",
                          "cofosingle.rpt",
                          "collectionsummary.rpt",
                          "extendedcollectionsummary.rpt",
                          "familytree.rpt",
                          "foodcostdaterange.rpt",
                          "growthchartpick.rpt",
                          "growthchartsingle.rpt",
                          "growthchartspecies.rpt",
                          "invonhand.rpt",
                          "lifetimeactivityall.rpt",
                          "lifetimeactivityallasc.rpt",
                          "malebreedingactivity.rpt",
                          "pairingplan.rpt",
                          "picklist2.rpt",
                          "picklistnew.rpt",
                          "plreport.rpt",
                          "plreport2.rpt",
                          "pricelist.rpt",
                          "productionbyclutch.rpt",
                          "productiondetail.rpt",
                          "rackbarcodelabel8160.rpt",
                          "rackbarcodelabelsingleroll.rpt",
                          "rackbarcodelabelsinglerollfreedom.rpt",
                          "rackmaint.rpt",
                          "rcpt.rpt",
                          "scan_key_0to9.rpt",
                          "scan_key_0to9_freedom.rpt",
                          "scan_key_emptytub.rpt",
                          "scan_key_finish_act.rpt",
                          "scan_key_gentrack.rpt",
                          "scan_key_input_bad_eggs.rpt",
                          "scan_key_saveclutch.rpt",
                          "scan_key_startrefu.rpt",
                          "scan_key_wakeup.rpt",
                          "scanfeedersroll.rpt",
                          "scanfeedersrollfreedom.rpt",
                          "scansheet.rpt",
                          "scansheet2.rpt",
                          "scansheetbreeding.rpt",
                          "scansheetbreedingroll.rpt",
                          "scansheetbreedingrollfreedom.rpt",
                          "scansheetmaint.rpt",
                          "scansheetmaintroll.rpt",
                          "scansheetmaintrollfreedom.rpt",
                          "scansheetstateroll.rpt",
                          "scansheetstaterollfreedom.rpt",
                          "singlelifetimeactivityallasc.rpt",
                          "singlelifetimeactivityalldesc.rpt",
                          "supermodel.rpt",
                          "vendorlisting.rpt"};

// Labels stuck on tubs, racks and sheets of scan codes carry no owner's name or logo.
bool label(const QString& name) {
    // True means the report is exempt from the owner's name and logo check. For example,
    // "scansheetbreedingroll.rpt" is a label through the last clause, while
    // "scansheetbreeding.rpt" and "barcodelabelsingleroll.rpt" are not, and so must show the name
    // and logo. "rackmaint.rpt" counts as a label through the "rack" prefix.
    if (name.startsWith("barcodemorphs") || name.startsWith("scanfeedersroll") || name.startsWith("scansheetstateroll"))
        return true;
    return name.startsWith("clutchlabel") || name.startsWith("barcode_pricelabel") || name.startsWith("rack") ||
           name.startsWith("scan_key") || name == "barcodelable8160.rpt" ||
           (name.startsWith("scansheet") && name.contains("roll"));
}

namespace {
// A keeper with a breeding pair, their history, a pick list (with an animal whose feeding interval
// was never set), a vendor and a sale.
struct Breeder : ReportFixture {
    Breeder() {
        // A 60 by 40 green PNG serves as the owner's logo, and later as F1's photo.
        QImage logo(60, 40, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        // "Scales & Tails" is the owner's name that everyShippedReportLoadsAndFitsThePaper looks
        // for.
        exec("UPDATE usersetup SET Name = 'Scales & Tails', Logo = ?", {png});
        addAnimal("F1", "Luna");
        addAnimal("M1", "Pumpkin", "M");
        exec("UPDATE master SET Morph = 'Mojave' WHERE Id = 'M1'");
        // These scan codes are the values the barcode checks expect: 000000001 for F1 and
        // 000000002 for M1.
        exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'F1'), ('000000002', 'M1')");
        // These six activities of 2024 give the dates that activityReportsNewestAndOldestFirst
        // lists in order. Only this feeding has a cost, so the total cost shown is 2.50.
        addActivity("F1", "2024-01-10", "Feed", {{"FoodType", "Small Rat"}, {"FoodState", "FT"}, {"FoodQty", 1},
                                                 {"TotalAssociatedCost", 2.5}});
        addActivity("F1", "2024-02-10", "Feed", {{"FoodType", "Small Rat"}, {"FoodRefused", 1}, {"Notes", "Not interested"}});
        addActivity("F1", "2024-03-01", "Shed");
        addActivity("F1", "2024-03-20", "Measurements", {{"Weight", 1450}, {"WeightUnit", "g"}});
        addActivity("F1", "2024-04-02", "Pairing", {{"PairedWith", "M1"}, {"User2", "Mojave"}});
        addActivity("F1", "2024-04-05", "Copulation", {{"PairedWith", "M1"}, {"User2", "Mojave"}});
        // Counts among F1's 7 records, but falls outside any 2024 date range, so the male breeding
        // report shows 2 records with F1.
        addActivity("F1", "2023-04-05", "Pairing", {{"PairedWith", "M1"}}); // outside the range asked for
        exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID, Date, LiveOrEggs, N_eggslaidgood, N_eggslaidbad, "
             "N_eggslaidtotal) VALUES ('F1', 'M1', 'BP24-1', '2024-06-01', 'Eggs', 6, 1, 7)");
        // Daydiff against Interval decides the due mark: F1 is 20 days since its last feeding with
        // an interval of 7, so it is due, while M1 at 3 days is not. N1 has interval 0, so it is
        // never due and is listed apart.
        exec("INSERT INTO feedpick (Id, Name, Species, Ldate, Ftype, Fstate, Fqty, Interval, Daydiff, blue) VALUES "
             "('F1', 'Luna', 'Python regius', '2024-01-10', 'Small Rat', 'FT', 1, 7, 20, 0), "
             "('M1', 'Pumpkin', 'Python regius', '2024-01-27', 'Small Rat', 'FT', 1, 7, 3, 0), "
             "('N1', 'Nemo', 'Python regius', '2024-01-28', 'Small Rat', 'FT', 1, 0, 2, 0)");
        exec("UPDATE master SET rackid = 'Rack A', tubid = 3 WHERE Id = 'F1'");
        exec("INSERT INTO vendor (Name, City, State, Phone, FVendor, AVendor, CVendor, SVendor) VALUES "
             "('Rodent Pro', 'Inglefield', 'IN', '812-555-0100', 1, 0, 0, 0)");
        exec("INSERT INTO customer (Name, Address1, City, State) VALUES ('Jordan Reyes', '44 Elm Street', 'Dayton', 'OH')");
        // M1 is sold for 150 against a cost of 50, which gives the profit of 100.00 in the profit
        // and loss reports.
        exec("UPDATE master SET soldto = 'Jordan Reyes', Sold = 1 WHERE Id = 'M1'");
        exec("UPDATE master2 SET SoldPrice = 150, DateOut = '2024-07-01' WHERE Id = 'M1'");
        exec("UPDATE master SET Cost = 50, Market = 120 WHERE Id = 'M1'");

        // Her pedigree, price and housing, a certificate photo; a hatchling of her clutch.
        exec("UPDATE master SET cagetype = 'Tub 41qt', SireID = 'S0', SireName = 'Sol', DamID = 'D0', "
             "DamName = 'Dawn', DOB = '2021-05-02' WHERE Id = 'F1'");
        exec("UPDATE master2 SET AskingPrice = 250, Siresource = 'Atlas Reptiles', GrandSireID = 'GS1', "
             "GrandSireName = 'Atlas', GrandSireSource = 'Atlas Reptiles', GrandDamID = 'GD1', DGrandSireID = 'DGS1', "
             "DGrandDamID = 'DGD1', DGrandDamName = 'Dora', DGrandDamSource = 'Home bred' WHERE Id = 'F1'");
        // Only F1 has a photo row with cofo set, so the certificate selected for M1 renders
        // nothing.
        exec("INSERT INTO photos (Id, Stamp, Photo, cofo, Cardphoto) VALUES ('F1', '20240101000000', ?, 1, 1)", {png});
        addAnimal("H1", "Pip", "U");
        exec("UPDATE master SET Morph = 'Mojave' WHERE Id = 'H1'");
        // H1 comes from the clutch BP24-1, so it is what the production reports count as produced.
        exec("UPDATE master2 SET ClutchID = 'BP24-1' WHERE Id = 'H1'");
        // Small Rat has 3 on hand against a reorder level of 5, so it gets the REORDER mark. The
        // totals are 3 + 20 = 23 on hand and 7.5 + 40 = 47.50 in value.
        exec("INSERT INTO fooditems (Itemname, Onhand, Value, Reorder, code) VALUES "
             "('Small Rat', 3, 7.5, 5, '00007'), ('Large Rat', 20, 40, 5, '00008')");
        exec("INSERT INTO rack (Rackid, C, R, code) VALUES ('Rack A', 4, 2, '00042')");
        // A station's breeding sheet: her code and one no animal has; another station's line.
        exec("INSERT INTO scan (Num, Station, Codeid, Qty) VALUES (2, 'Station01', '000000001', 1), "
             "(3, 'Station01', '000000999', 1), (2, 'Station02', '000000002', 1)");
        // Clearing the starter list leaves exactly two morphs: Mojave with a code and Pastel
        // without one.
        exec("DELETE FROM morph"); // the starter list: a label each
        exec("INSERT INTO morph (CommonName, Morph, Expression, Code) VALUES "
             "('Ball Python', 'Mojave', 'Co-dominant', '00003'), ('Ball Python', 'Pastel', 'Co-dominant', NULL)");
        // Its chores: water overdue, spot clean not yet due, substrate never changed.
        exec("UPDATE rack SET lastwater = ?, waterdue = 3, lastspot = ?, spotdue = 7, subdue = 30 WHERE Rackid = 'Rack A'",
             {rackDay(-5), rackDay(-2)});
        // What the sold male cost to keep, before 2024 so the food costs of 2024 stay as they are.
        addActivity("M1", "2023-11-02", "Feed", {{"FoodType", "Small Rat"}, {"FoodQty", 1}, {"TotalAssociatedCost", 4.25}});
        addActivity("M1", "2023-12-15", "Medication", {{"TotalAssociatedCost", 30}});
        // Retired animals with codes, to fill label sheets.
        for (int i = 1; i <= 31; ++i) {
            const QString id = QString("L%1").arg(i, 2, 10, QChar('0'));
            addAnimal(id, "Label", "U", "Python regius", true);
            exec("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)", {QString("%1").arg(100 + i, 9, 10, QChar('0')), id});
        }
    }

    QString reportPath(const QString& name) { return folders.base() + "Reports/" + name; }
    // A chore date as the racks keep it, some days from today.
    static QString rackDay(int days) { return QDate::currentDate().addDays(days).toString("yyyyMMdd"); }
};
} // namespace

// Every item lies on the paper.
void checkOnThePaper(const RenderedReport& r) {
    // The whole page in points, margins included, grown by 0.01 pt on each side so that rounding
    // at the edge still counts as on the paper.
    const QRectF paper = r.layout.fullRect(QPageLayout::Point).adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const auto& page : r.pages)
        for (const PageItem& it : page.items)
            QVERIFY2(paper.contains(it.rect.topLeft()) && paper.contains(it.rect.bottomRight()),
                     qPrintable(QString("%1 at %2,%3 %4x%5").arg(it.text).arg(it.rect.x()).arg(it.rect.y())
                                    .arg(it.rect.width()).arg(it.rect.height())));
}

// Keeps the texts that are in wanted, in render order and with repeats, so an order can be
// compared apart from the other texts.
QStringList kept(const QStringList& texts, const QStringList& wanted) {
    QStringList out;
    for (const QString& t : texts)
        if (wanted.contains(t))
            out << t;
    return out;
}

} // namespace

class ShippedReportsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_b = std::make_unique<Breeder>(); }
    void cleanupTestCase() { m_b.reset(); }
    void aNewDataFolderGetsEveryShippedReport();
    void startWritesMissingReportsAndKeepsEditedOnes();
    void reportsThatCannotBeWrittenAreWarnedOfAndStartGoesOn();
    void everyShippedReportCarriesItsVersion();
    void olderCopiesAreReplacedUnlessEdited_data();
    void olderCopiesAreReplacedUnlessEdited();
    void anEditedOlderCopyIsNamedOnceInTheDebugMessages();
    void everyShippedReportLoadsAndFitsThePaper();
    void activityReportsNewestAndOldestFirst();
    void pickActivityShowsTheChosenKinds();
    void maleBreedingReport();
    void pickListMarksTheAnimalsDue();
    void problemFeeders();
    void barcodeLabelsCarryTheScanCode_data();
    void barcodeLabelsCarryTheScanCode();
    void vendorList();
    void catalogueReportsShowTheirValues_data();
    void catalogueReportsShowTheirValues();
    void saleReceipt();

private:
    std::unique_ptr<Breeder> m_b;
};

// The Breeder's data folder was made new by session start, so each shipped file must be present
// there with exactly the shipped bytes.
void ShippedReportsTest::aNewDataFolderGetsEveryShippedReport() {
    QCOMPARE(reports::ShippedReports::names(), shipped);
    for (const QString& name : shipped) {
        QFile f(m_b->reportPath(name));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
        QCOMPARE(f.readAll(), reports::ShippedReports::contents(name));
    }
}

// A first start fills a fresh folder. The second start must leave the edited rcpt.rpt alone, write
// back the deleted vendorlisting.rpt and show nothing.
void ShippedReportsTest::startWritesMissingReportsAndKeepsEditedOnes() {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    app::Session::start(folders.options(), prompter);
    const QString edited = folders.base() + "Reports/rcpt.rpt";
    const QString deleted = folders.base() + "Reports/vendorlisting.rpt";
    app::TextFile::writeBytes(edited, "# my own receipt\ntable Master.db\n");
    QVERIFY(QFile::remove(deleted));
    app::Session::start(folders.options(), prompter);
    QFile e(edited);
    QVERIFY(e.open(QIODevice::ReadOnly));
    QCOMPARE(e.readAll(), QByteArray("# my own receipt\ntable Master.db\n"));
    QFile d(deleted);
    QVERIFY(d.open(QIODevice::ReadOnly));
    QCOMPARE(d.readAll(), reports::ShippedReports::contents("vendorlisting.rpt"));
    QCOMPARE(prompter.shown(), QStringList{});
}

// A plain file named "Reports" stands where the folder should be, so no report can be written. The
// session must still start with its database, and give one warning per shipped report, the first
// naming the first shipped file.
void ShippedReportsTest::reportsThatCannotBeWrittenAreWarnedOfAndStartGoesOn() {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    app::TextFile::writeBytes(folders.base() + "Reports", "a file where the folder should be");
    const auto session = app::Session::start(folders.options(), prompter);
    QVERIFY(session->db().hasTable("master"));
    QCOMPARE(prompter.shown().size(), shipped.size());
    QVERIFY2(prompter.shown().first().startsWith("warning") && prompter.shown().first().contains("Cannot write") &&
                 prompter.shown().first().contains(shipped.first()),
             qPrintable(prompter.shown().first()));
}

// The roll label as the first release shipped it, before files carried a version line.
const char* labelAsFirstShipped = R"rpt(# Barcode roll label, 2.25 x 1.25 inch, one per animal: the animal's ID, name and kind, and its
# nine-digit scan code as a Code 128 barcode.
# Printed by the button "Print barcode for this animal." for the animal shown (Default Label
# Format "2.25 Inch x 1.25 Inch"); run on its own it prints a label for every active animal.
title "Barcode Label"
page size=2.25in,1.25in margins=0
font family="DejaVu Sans" size=7
labels width=2.25in height=1.25in

table Master.db
table mastercodes.db outer on Master.Id = mastercodes.Id
table usersetup.DB

selection {Master.Inactive} = False
sort Master.Id

band label
  image at=0.08in,0.06in size=0.28in,0.2in field=usersetup.Logo
  text at=0.4in,0.07in size=1.77in,0.16in fontsize=6 color=#444444 "{usersetup.Name}"
  text at=0.08in,0.25in size=2.09in,0.2in fontsize=10 bold "{Master.Id}"
  text at=0.08in,0.44in size=2.09in,0.14in fontsize=6.5 "{Master.Name}  {Master.Sex}  {Master.CommonName}  {Master.Morph}"
  barcode at=0.08in,0.6in size=2.09in,0.6in text fontsize=7 "{mastercodes.Code}"
  text at=0.08in,0.75in size=2.09in,0.3in align=center "This animal has no scan code." when IsNull({mastercodes.Code})
end
)rpt";

// The current text of a report must never match any of its own versions 0 to the current one in
// the history. Each raised version must have its previous version recorded, so that install can
// recognise untouched older copies.
void ShippedReportsTest::everyShippedReportCarriesItsVersion() {
    for (const QString& name : reports::ShippedReports::names()) {
        const QByteArray text = reports::ShippedReports::contents(name);
        const int version = reports::ShippedReports::versionOf(text);
        QVERIFY2(version >= 1, qPrintable(name + ": no version line"));
        // What is shipped now is never listed as an earlier version of itself, and a file whose
        // version was raised has its previous version's content recorded, so keepers' untouched
        // copies of it are brought up to date.
        for (int v = 0; v <= version; ++v)
            QVERIFY2(!reports::ShippedReportHistory::shipped(name, v, text), qPrintable(name));
        if (version > 1)
            QVERIFY2(reports::ShippedReportHistory::versionsOf(name).contains(version - 1),
                     qPrintable(name + ": the hash of the version before is missing"));
    }
    // A version mentioned in a comment line does not count, so this text has version 0.
    QCOMPARE(reports::ShippedReports::versionOf("# version 9 in a comment\ntitle \"x\"\n"), 0);
    // A version line counts even when indented, capitalised or ended by CRLF.
    QCOMPARE(reports::ShippedReports::versionOf("title \"x\"\r\n  Version 12\r\n"), 12);
}

void ShippedReportsTest::olderCopiesAreReplacedUnlessEdited_data() {
    QTest::addColumn<QByteArray>("there");
    QTest::addColumn<QString>("outcome"); // written, replaced, kept (edited), untouched

    const QByteArray first(labelAsFirstShipped);
    QTest::newRow("missing") << QByteArray() << "written";
    // Byte-equal to the first shipped version, so it is recognised as unedited and replaced.
    QTest::newRow("as first shipped") << first << "replaced";
    // One changed font size makes it no longer match any shipped version, so it is kept and
    // reported as edited.
    QTest::newRow("first shipped, then edited") << QByteArray(first).replace("fontsize=10", "fontsize=12") << "kept";
    // Changing only the line ends also makes it unrecognised, so the comparison is on the exact
    // bytes.
    QTest::newRow("first shipped, line ends changed") << QByteArray(first).replace("\n", "\r\n") << "kept";
    QTest::newRow("a keeper's own file without a version") << QByteArray("table Master.db\n") << "kept";
    const QByteArray current = reports::ShippedReports::contents("barcodelabelsingleroll.rpt");
    // Copies of the present version are left alone whether edited or not, and are not reported as
    // kept.
    QTest::newRow("present version, edited")
        << QByteArray(current).replace("fontsize=10", "fontsize=12") << "untouched";
    // A version higher than the shipped one is also left alone.
    QTest::newRow("a newer version") << QByteArray("version 99\ntable Master.db\n") << "untouched";
}

void ShippedReportsTest::olderCopiesAreReplacedUnlessEdited() {
    QFETCH(QByteArray, there);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    const QString file = dir.filePath("barcodelabelsingleroll.rpt");
    // A missing file is produced by not writing one at all; an empty file would not count as
    // missing.
    if (!there.isEmpty())
        app::TextFile::writeBytes(file, there);

    // Only the file under test exists in the fresh folder beforehand, so every other shipped file
    // is written too. That is why the "written" check uses contains.
    const auto r = reports::ShippedReports::install(dir.path());

    const QStringList one{"barcodelabelsingleroll.rpt"};
    QCOMPARE(r.written.contains(one.first()), outcome == "written");
    QCOMPARE(r.replaced, outcome == "replaced" ? one : QStringList());
    QCOMPARE(r.keptEdited, outcome == "kept" ? one : QStringList());
    QCOMPARE(r.failures, QStringList());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const bool ours = outcome == "written" || outcome == "replaced";
    QCOMPARE(f.readAll(), ours ? reports::ShippedReports::contents(one.first()) : there);
}

// With debug.ini present in the workstation folder, the second start reports the edited copies.
// Exactly one shown message mentions ".rpt", it names both unversioned files in the order
// "picklist2.rpt, rcpt.rpt", and it leaves out the replaced first-shipped label.
void ShippedReportsTest::anEditedOlderCopyIsNamedOnceInTheDebugMessages() {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    app::Session::start(folders.options(), prompter);
    app::TextFile::writeBytes(folders.base() + "Reports/rcpt.rpt", "# my own receipt\ntable Master.db\n");
    app::TextFile::writeBytes(folders.base() + "Reports/picklist2.rpt", "# my own list\ntable feedpick.db\n");
    app::TextFile::writeBytes(folders.base() + "Reports/barcodelabelsingleroll.rpt", labelAsFirstShipped);
    app::TextFile::writeBytes(folders.workstation() + "debug.ini", {});
    // Drops the first start's messages, so that only the second start's messages are counted.
    prompter.clear();
    app::Session::start(folders.options(), prompter);
    QStringList about;
    for (const QString& shown : prompter.shown())
        if (shown.contains(".rpt"))
            about << shown;
    QCOMPARE(about.size(), 1);
    QVERIFY2(about.first().contains("picklist2.rpt, rcpt.rpt") && !about.first().contains("barcodelabel"),
             qPrintable(about.first()));
    QFile label(folders.base() + "Reports/barcodelabelsingleroll.rpt");
    QVERIFY(label.open(QIODevice::ReadOnly));
    QCOMPARE(label.readAll(), reports::ShippedReports::contents("barcodelabelsingleroll.rpt"));
}

void ShippedReportsTest::everyShippedReportLoadsAndFitsThePaper() {
    for (const QString& name : shipped) {
        // Each report is loaded straight from the Breeder's Reports folder through its engine, so
        // none is skipped.
        const auto report = m_b->engine->load(m_b->reportPath(name));
        auto in = m_b->input();
        // Each parameter receives both the text "Feed" and a 2024 range, so every parameter has a
        // value whatever its kind.
        for (const auto& p : report->parameters()) {
            reports::ParameterValue v;
            v.values = {"Feed"};
            v.from = QDate(2024, 1, 1);
            v.to = QDate(2024, 12, 31);
            in.parameters.insert(p.index, v);
        }
        const RenderedReport r = report->render(in);
        QVERIFY2(!r.pages.isEmpty(), qPrintable(name));
        checkOnThePaper(r);
        if (label(name))
            continue;
        // The name may stand alone or inside a longer text, which the joined check catches.
        QVERIFY2(ReportFixture::texts(r).contains("Scales & Tails") ||
                     ReportFixture::texts(r).join(' ').contains("Scales & Tails"),
                 qPrintable(name + ": no owner's name"));
        QVERIFY2(!ReportFixture::items(r, PageItem::Kind::Image).isEmpty(), qPrintable(name + ": no logo"));
    }
}

void ShippedReportsTest::activityReportsNewestAndOldestFirst() {
    // Dates are shown month/day/year. The 2023 pairing is not among them, so kept() ignores its
    // row.
    const QStringList dates{"01/10/2024", "02/10/2024", "03/01/2024", "03/20/2024", "04/02/2024", "04/05/2024"};
    const auto desc = m_b->render(m_b->reportPath("lifetimeactivityall.rpt"), m_b->selecting({R"({Master.Id} = "F1")"}));
    QStringList texts = ReportFixture::texts(desc);
    QVERIFY(texts.contains("F1   Luna"));
    QVERIFY(!texts.contains("M1   Pumpkin"));
    QVERIFY(texts.contains("Lifetime Activity Report"));
    QVERIFY(texts.contains("1 Small Rat FT"));
    QVERIFY(texts.contains("Small Rat - refused"));
    QVERIFY(texts.contains("with M1"));
    QVERIFY(texts.contains("1450 g"));
    // F1 has 7 records, the 2023 pairing included. Only the first feeding carries a cost.
    QVERIFY(texts.contains("Records for F1: 7"));
    QVERIFY(texts.contains("Total cost 2.50"));
    QVERIFY(texts.contains("Page 1 of 1"));
    QStringList newest = dates;
    std::reverse(newest.begin(), newest.end());
    // The descending report must show the 2024 dates newest first.
    QCOMPARE(kept(texts, dates), newest);

    // Across all active animals, M1's activities date from 2023 and so do not disturb the kept
    // 2024 dates.
    const auto asc = m_b->render(m_b->reportPath("lifetimeactivityallasc.rpt"), m_b->selecting({"{Master.Inactive} = False"}));
    texts = ReportFixture::texts(asc);
    QCOMPARE(kept(texts, dates), dates);
    QVERIFY(!texts.contains("H1   Pip")); // no activity of its own
}

void ShippedReportsTest::pickActivityShowsTheChosenKinds() {
    for (const QString& name : {QString("singlelifetimeactivityallasc.rpt"), QString("singlelifetimeactivityalldesc.rpt")}) {
        auto in = m_b->selecting({R"({Master.Id} = "F1" and {Activity.Activity} = {?Activity})"});
        // operator[] creates index 0 if the run input has no entry for it yet.
        in.parameters[0].values = QStringList{"Shed", "Measurements"};
        const QStringList texts = ReportFixture::texts(m_b->render(m_b->reportPath(name), in));
        QCOMPARE(kept(texts, {"Feed", "Shed", "Measurements", "Pairing"}),
                 name.contains("asc") ? (QStringList{"Shed", "Measurements"}) : (QStringList{"Measurements", "Shed"}));
        QVERIFY(texts.contains(name.contains("asc") ? "Shed, Measurements, oldest first" : "Shed, Measurements, newest first"));
    }
}

void ShippedReportsTest::maleBreedingReport() {
    auto in = m_b->selecting({R"({Activity.PairedWith} = "M1" and {Activity.Date} = {?DateRange})"});
    in.parameters[0].from = QDate(2024, 1, 1);
    in.parameters[0].to = QDate(2024, 12, 31);
    const RenderedReport r = m_b->render(m_b->reportPath("malebreedingactivity.rpt"), in);
    const QStringList texts = ReportFixture::texts(r);
    QVERIFY(texts.contains("Male M1   Pumpkin"));
    QVERIFY(texts.contains("Female F1   Luna"));
    QVERIFY(texts.contains("01/01/2024 - 12/31/2024"));
    QCOMPARE(kept(texts, {"Pairing", "Copulation"}), (QStringList{"Pairing", "Copulation"}));
    // Only the 2024 pairing and copulation fall within the range; the 2023 pairing is left out.
    QVERIFY(texts.contains("Records with F1: 2"));
    QVERIFY(texts.contains("BP24-1 (Eggs)"));
    QVERIFY(texts.contains("Clutches: 1"));
}

void ShippedReportsTest::pickListMarksTheAnimalsDue() {
    auto in = m_b->input();
    // The run's title is printed as the pick list's heading.
    in.title = "Pick List Date is: 01/30/2024 8:00:00 AM";
    const RenderedReport r = m_b->render(m_b->reportPath("picklistnew.rpt"), in);
    const QStringList texts = ReportFixture::texts(r);
    QVERIFY(texts.contains("Pick List Date is: 01/30/2024 8:00:00 AM"));
    // N1 has no interval set: never due, listed apart at the end.
    QCOMPARE(texts.count("DUE"), 1);
    const qsizetype apart = texts.indexOf("No interval set");
    // "No interval set" comes after the listed animals. N1's ID is the second text after that
    // heading and appears nowhere else.
    QVERIFY(apart > texts.indexOf("M1"));
    QCOMPARE(texts.indexOf("N1"), apart + 2);
    QCOMPARE(texts.count("N1"), 1);
    QVERIFY(texts.contains("Rack A / 3"));
    // Only F1 has a rack and tub, so no other line shows a bare "/".
    QVERIFY(!texts.contains("/"));
    // The mark stands on F1's line: due (20 days since, every 7); M1 (3 days) is not.
    const auto& items = r.pages.first().items;
    // Distinct start values ensure that a missing item cannot make the tops compare equal.
    double dueTop = -1, f1Top = -2, m1Top = -3;
    for (const PageItem& it : items) {
        if (it.text == "DUE")
            dueTop = it.rect.top();
        if (it.text == "F1")
            f1Top = it.rect.top();
        if (it.text == "M1")
            m1Top = it.rect.top();
    }
    // Equal tops place DUE on F1's line; M1's line is below it.
    QCOMPARE(dueTop, f1Top);
    QVERIFY(m1Top > f1Top);
    QVERIFY(texts.contains("20 d"));
    QVERIFY(texts.contains("Feedings listed: 2"));
}

void ShippedReportsTest::problemFeeders() {
    // The general job's last title (a pick list's) is not this report's heading.
    auto in = m_b->input();
    // The general job keeps the title of the last pick list. picklist2.rpt must print its own
    // heading instead.
    in.title = "Pick List Date is: 01/30/2024 8:00:00 AM";
    const QStringList texts = ReportFixture::texts(m_b->render(m_b->reportPath("picklist2.rpt"), in));
    QCOMPARE(texts.count("Problem Feeder Info"), 1);
    QVERIFY(texts.contains("Scales & Tails - Problem Feeder Info"));
    QVERIFY(!texts.join(' ').contains("Pick List Date"));
    QVERIFY(texts.contains("F1   Luna"));
    QVERIFY(!texts.contains("M1   Pumpkin"));
    // No interval set: not a problem feeder, named once apart.
    QVERIFY(!texts.contains("N1   Nemo"));
    // N1 is left out of the problem feeders and named once after "No interval set".
    QCOMPARE(texts.indexOf("N1"), texts.indexOf("No interval set") + 2);
    QVERIFY(texts.contains("20 days without food"));
    QVERIFY(texts.contains("02/10/2024"));
    QVERIFY(texts.contains("refused"));
}

void ShippedReportsTest::barcodeLabelsCarryTheScanCode_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("label");
    // Page sizes in points at 72 per inch: 2.25 x 1.25 in is 162 x 90, and 3 x 1 in is 216 x 72.
    QTest::newRow("2.25 x 1.25") << "barcodelabelsingleroll.rpt" << QSizeF(162, 90);
    QTest::newRow("3 x 1 freedom") << "barcodelabelsinglerollfreedom.rpt" << QSizeF(216, 72);
}

void ShippedReportsTest::barcodeLabelsCarryTheScanCode() {
    QFETCH(QString, name);
    QFETCH(QSizeF, label);
    const RenderedReport r = m_b->render(m_b->reportPath(name), m_b->selecting({R"({Master.Id} = "M1")"}));
    QCOMPARE(r.pages.size(), 1);
    QCOMPARE(r.layout.fullRect(QPageLayout::Point).size(), label);
    const QList<PageItem> codes = ReportFixture::items(r, PageItem::Kind::Barcode);
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes.first().text, QString("000000002"));
    const QStringList texts = ReportFixture::texts(r);
    QVERIFY(texts.contains("M1"));
    QVERIFY(texts.contains("000000002"));

    // An animal without a scan code gets a label that says so instead of a barcode.
    m_b->exec("DELETE FROM mastercodes WHERE Id = 'M1'");
    const RenderedReport none = m_b->render(m_b->reportPath(name), m_b->selecting({R"({Master.Id} = "M1")"}));
    m_b->exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000002', 'M1')");
    QCOMPARE(ReportFixture::items(none, PageItem::Kind::Barcode).size(), 0);
    QVERIFY(ReportFixture::texts(none).contains("This animal has no scan code."));
}

void ShippedReportsTest::vendorList() {
    const QStringList texts = ReportFixture::texts(m_b->render(m_b->reportPath("vendorlisting.rpt")));
    QVERIFY(texts.contains("Rodent Pro"));
    // "Feeders" is how this vendor's FVendor flag is shown.
    QVERIFY(texts.contains("Feeders"));
    QVERIFY(texts.contains("Inglefield IN"));
    QVERIFY(texts.contains("Vendors: 1"));
}

void ShippedReportsTest::saleReceipt() {
    // Printed on the general job, which keeps the title of the pick list printed before.
    auto in = m_b->selecting({R"({Master.Id} = "M1")"});
    in.title = "Pick List Date is: 01/30/2024 8:00:00 AM";
    const RenderedReport r = m_b->render(m_b->reportPath("rcpt.rpt"), in);
    QCOMPARE(r.pages.size(), 1);
    const QStringList texts = ReportFixture::texts(r);
    QVERIFY(texts.contains("Sales Receipt"));
    QVERIFY(!texts.join(' ').contains("Pick List Date"));
    QVERIFY(texts.contains("Jordan Reyes"));
    QVERIFY(texts.contains("44 Elm Street"));
    QVERIFY(texts.contains("M1  Pumpkin"));
    QVERIFY(texts.contains("07/01/2024"));
    // The sale price of 150 is shown as "150.00" exactly twice.
    QCOMPARE(texts.count("150.00"), 2);
}

namespace {

QStringList labelIds(int n) {
    QStringList ids;
    for (int i = 1; i <= n; ++i)
        ids << QString("L%1").arg(i, 2, 10, QChar('0'));
    // The IDs L01 to Ln are turned into selection lines by Selection::idList, used as a command's
    // selection.
    return reports::Selection::idList(ids);
}

// "0=2024-01-10;1=2024-02-09" (dates) or "0=2024-01-01..2024-12-31" (a range) or "1=F1" (a text).
QMap<int, reports::ParameterValue> parameters(const QString& given) {
    QMap<int, reports::ParameterValue> out;
    for (const QString& p : given.split(';', Qt::SkipEmptyParts)) {
        const int index = p.section('=', 0, 0).toInt();
        const QString value = p.section('=', 1);
        reports::ParameterValue& v = out[index];
        if (value.contains(".."))
            v = {{}, QDate::fromString(value.section("..", 0, 0), Qt::ISODate),
                 QDate::fromString(value.section("..", 1), Qt::ISODate)};
        else if (QDate::fromString(value, Qt::ISODate).isValid())
            v.from = QDate::fromString(value, Qt::ISODate);
        else
            v.values << value;
    }
    return out;
}

} // namespace

void ShippedReportsTest::catalogueReportsShowTheirValues_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("selection"); // the command's; empty: the report's own
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("notShown");
    QTest::addColumn<int>("pages");          // -1: any
    QTest::addColumn<int>("firstPageCodes"); // barcodes on page 1; -1: not counted
    QTest::addColumn<QStringList>("codes");  // what the barcodes carry; empty: not checked

    const QStringList own;
    const QStringList f1{R"({Master.Id} = "F1")"};
    const QString feeds = R"({Activity.Activity} = "Feed" and {Activity.Date} in {?StartDate} to {?EndDate})";
    const QString measured = R"( and {Activity.Activity} = "Measurements" and {Activity.Date} = {?DateRange})";
    // Defaults: any number of pages, barcodes on the first page not counted, and carried codes not
    // checked.
    const auto row = [](const char* name, const QString& file, const QStringList& selection, const QString& params,
                        const QStringList& shown, const QStringList& notShown, int pages = -1, int codes = -1,
                        const QStringList& carried = {}) {
        QTest::newRow(name) << file << selection << params << shown << notShown << pages << codes << carried;
    };
    // The report's own selection shows the active F1, M1 and H1 on one page, and not the retired
    // L01.
    row("5164 labels: the active animals", "cagecards_avery 5164.rpt", own, "", {"F1", "M1", "H1"},
        {"L01"}, 1);
    // 7 labels at six to a page make 2 pages, with 6 barcodes on the first.
    row("5164 labels: six to a page", "barcodecagecards_avery 5164.rpt", labelIds(7), "", {"L07"}, {}, 2, 6);
    // 31 labels at thirty to a page make 2 pages, with 30 barcodes on the first.
    row("8160 labels: thirty to a page", "barcodelable8160.rpt", labelIds(31), "", {"L31"}, {}, 2, 30);
    // A rack's barcode carries "RACK" followed by the rack's code, 00042.
    row("8160 rack labels", "rackbarcodelabel8160.rpt", own, "", {"Rack Rack A"}, {}, 1, 1, {"RACK00042"});
    row("rack roll", "rackbarcodelabelsingleroll.rpt", own, "", {"Rack Rack A"}, {}, 1, 1, {"RACK00042"});
    row("rack roll 3 x 1", "rackbarcodelabelsinglerollfreedom.rpt", own, "", {"Rack Rack A"}, {}, 1, 1, {"RACK00042"});
    row("batch refusal code", "scan_key_startrefu.rpt", own, "", {"Start Batch Refusal"}, {}, 1, 1, {"REFU"});
    const QStringList digits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Ten pages with one code each, carrying the digits in order.
    row("number codes", "scan_key_0to9.rpt", own, "", digits, {}, 10, 1, digits);
    row("number codes 3 x 1", "scan_key_0to9_freedom.rpt", own, "", digits, {}, 10, 1, digits);
    // Appends the scan delimiter "^" to each word.
    const auto delimited = [](const QStringList& words) {
        QStringList codes;
        for (const QString& w : words)
            codes << w + "^";
        return codes;
    };
    const QStringList breeding = delimited({"PAIR", "COUR", "COPU", "OVUL", "POVS", "SEPA", "FOLL", "KLCH", "LTTR"});
    const QStringList care = delimited({"WATR", "SUBC", "SPOT", "DEFE", "URAT", "OPAQ", "SHED", "WGHT"});
    row("breeding scan sheet", "scansheetbreeding.rpt", own, "",
        {"Post Ovulation Shed", "Clutch (Live Birth)", "then scan the male", "Scales & Tails"}, {}, 1, 9, breeding);
    row("breeding codes roll", "scansheetbreedingroll.rpt", own, "", {"Pairing", "Follicles"}, {}, 9, 1, breeding);
    row("breeding codes 3 x 1", "scansheetbreedingrollfreedom.rpt", own, "", {"Ovulation"}, {}, 9, 1, breeding);
    row("maintenance scan sheet", "scansheetmaint.rpt", own, "",
        {"Water Change", "Weight", "then scan the weight in grams"}, {}, 1, 8, care);
    row("maintenance codes roll", "scansheetmaintroll.rpt", own, "", {"Spot Clean", "Shed"}, {}, 8, 1, care);
    row("maintenance codes 3 x 1", "scansheetmaintrollfreedom.rpt", own, "", {"Urate"}, {}, 8, 1, care);
    // These codes carry a single control character instead of a word; the printed text names the
    // key the scanner types.
    row("wake up code", "scan_key_wakeup.rpt", own, "", {"Wake Up", "scanner types Ctrl+6"}, {}, 1, 1, {"\x1e"});
    row("save clutch code", "scan_key_saveclutch.rpt", own, "", {"Save Clutch Info"}, {}, 1, 1, {"\x1f"});
    row("tracking records code", "scan_key_gentrack.rpt", own, "", {"Generate Tracking Records"}, {}, 1, 1, {"\x1c"});
    row("finish activity code", "scan_key_finish_act.rpt", own, "", {"Finish Activity"}, {}, 1, 1, {"\x1d"});
    row("bad egg count code", "scan_key_input_bad_eggs.rpt", own, "", {"Enter Bad Egg Count"}, {}, 1, 1, {"\x1b"});
    row("empty tub code", "scan_key_emptytub.rpt", own, "", {"Empty Tub", "scanner types Enter"}, {}, 1, 1, {"\r"});
    // One page a station; an unknown code is said, not dropped; only breeding records are listed.
    row("station breeding sheet", "VQB_BreedingScanSheet.rpt", own, "",
        {"Station01", "F1", "Luna   F", "Copulation", "M1 Pumpkin", "No animal has the scanned code 000000999.",
         "Station02", "Scales & Tails"},
        {"Shed", "Feed"}, 2, 1, {"000000001", "000000002"});
    // F1's asking price of 250 shows as 250.00.
    row("price label", "barcode_pricelabel.rpt", f1, "", {"F1", "250.00"}, {}, 1, 1, {"000000001"});
    row("price label 3 x 1", "barcode_pricelabelfreedom.rpt", f1, "", {"F1", "250.00"}, {}, 1, 1, {"000000001"});
    // Counts are over the 3 active animals: F1 has a cage type, and M1 and H1 have none.
    row("cage types", "cagetype_report.rpt", own, "", {"Tub 41qt", "1 animals", "No cage type set", "2 animals",
        "Active animals: 3"}, {"L01"});
    row("inventory on hand", "invonhand.rpt", own, "", {"Small Rat", "REORDER", "Items: 2", "23", "47.50"}, {});
    // Both ends of the range count: the feeding of the first day is in, the one after the last out.
    row("food cost: the first day counts", "foodcostdaterange.rpt", {feeds + R"( and {Activity.Id} = "F1")"},
        "0=2024-01-10;1=2024-02-09", {"2.50", "1 feedings of F1", "Total food cost, 1 feedings"}, {"refused"});
    // The range moves one day later, so the refused feeding is in and the 2.50 feeding is out.
    row("food cost: the last day counts", "foodcostdaterange.rpt", {feeds + R"( and {Activity.Id} = "F1")"},
        "0=2024-01-11;1=2024-02-10", {"refused", "Total food cost, 1 feedings"}, {"2.50"});
    // Both feedings of 2024 are F1's; M1's feeding is from 2023.
    row("food cost of all", "foodcostdaterange.rpt", {feeds}, "0=2024-01-01;1=2024-12-31",
        {"2.50", "Total food cost, 2 feedings"}, {});
    // Only F1 has an asking price; the sold M1 is not listed.
    row("price list: for sale only", "pricelist.rpt", own, "", {"F1", "250.00", "Ball Python"}, {"M1"});
    row("P&L: the sold animal, its profit and the totals", "plreport.rpt", own, "",
        {"M1", "Jordan Reyes", "50.00", "150.00", "100.00", "Animals sold: 1"}, {"F1"});
    // M1's two records cost 34.25: counted once in the totals however many records it has.
    row("P&L with associated cost: profit after the costs", "plreport2.rpt", own, "",
        {"M1", "Jordan Reyes", "50.00", "150.00", "100.00", "34.25", "65.75", "Animals sold: 1"},
        {"F1", "300.00", "Animals sold: 2"});
    // The days since each chore read as the rack window shows them.
    using Chore = racks::RackMaintenance::Chore;
    const QDate today = QDate::currentDate();
    // The expected texts come from RackMaintenance::label with the same chore dates and today, so
    // the report must match the rack window.
    row("rack maintenance: due, not yet due, never", "rackmaint.rpt", own, "",
        {"Rack A", racks::RackMaintenance::label(Chore::Water, Breeder::rackDay(-5), today), "DUE, 2 days over",
         racks::RackMaintenance::label(Chore::Spot, Breeder::rackDay(-2), today), "due in 5 days",
         racks::RackMaintenance::label(Chore::Substrate, QString(), today), "DUE, never done", "Racks: 1"},
        {"no schedule"}, 1);
    // F1 was last fed in 2024; M1 is sold and so not a keeper's worry.
    row("super model: an active animal long unfed", "supermodel.rpt", own, "", {"F1", "Last Fed"}, {"M1"});
    row("collection summary", "collectionsummary.rpt", own, "", {"Ball Python", "Mojave", "All Ball Python", "3",
        "50.00", "120.00"}, {"L01"});
    row("extended collection summary", "extendedcollectionsummary.rpt", own, "",
        {"F1", "H1", "250.00", "Whole collection: 3 animals"}, {"L01"});
    row("certificate", "cofo.rpt", {R"({Master.Id} = "F1" and {Photos.cofo} = True)"}, "",
        {"Certificate of Origin", "F1", "GS1 Atlas", "DGD1 Dora", "S0 Sol"}, {}, 1);
    // M1 has no photo row, so nothing is selected and no text is shown. An empty shown list also
    // skips the image count below.
    row("no certificate without its photo", "cofo.rpt", {R"({Master.Id} = "M1" and {Photos.cofo} = True)"}, "", {},
        {"M1", "Certificate of Origin"});
    row("condensed certificate", "cofosingle.rpt", f1, "", {"Certificate of Origin", "F1", "S0 Sol"}, {}, 1);
    row("photo ID", "cofophoto.rpt", f1, "", {"F1", "Luna", "000000001"}, {}, 1);
    // "Source:" on its own must not appear, so a missing source leaves no empty label.
    row("family tree: grandparents with sources", "familytree.rpt", f1, "",
        {"Family Tree of F1", "S0", "Sol", "GS1", "Atlas", "Source: Atlas Reptiles", "DGD1", "Dora",
         "Source: Home bred", "DGS1"},
        {"Source:"}, 1);
    row("specimen short", "Specimen Data Report.rpt", f1, "", {"F1   Luna", "Latest feedings", "1450 g"}, {}, 1);
    row("specimen by activity", "Specimen Lifetime Data Report.rpt", f1, "", {"Feed", "Shed", "7 records of F1"}, {});
    row("specimen by date", "Specimen Lifetime Data Report by Date.rpt", f1, "", {"Pairing", "7 records of F1"}, {});
    row("production by clutch", "productionbyclutch.rpt", own, "", {"BP24-1", "All clutches and litters: 1", "6", "7"}, {});
    row("production by morph", "productiondetail.rpt", own, "", {"H1", "Mojave", "1 produced", "Produced in all: 1"},
        {"F1"});
    row("growth chart of one", "growthchartsingle.rpt", {R"({Activity.Id} = "F1")" + measured},
        "0=2024-01-01..2024-12-31", {"1450 g", "Weights between 01/01/2024 - 12/31/2024"}, {});
    row("growth chart of a species", "growthchartspecies.rpt", {R"({Master.species} = "Python regius")" + measured},
        "0=2024-01-01..2024-12-31", {"F1   Luna"}, {});
    // Empty selection: the report's own input, with F1 picked through the text value of parameter
    // 1.
    row("growth chart of those picked", "growthchartpick.rpt", {}, "0=2024-01-01..2024-12-31;1=F1", {"F1   Luna"}, {});
    // Morph, feeder and food state codes end with the scan delimiter; a morph without a code says so.
    row("morph labels", "barcodemorphs.rpt", own, "", {"Mojave", "Ball Python   Co-dominant", "@00003^",
        "This morph has no scan code."}, {}, 2, 1, {"@00003^"});
    row("morph labels 3 x 1", "barcodemorphsfreedom.rpt", own, "", {"Mojave", "Co-dominant", "Pastel",
        "This morph has no scan code."}, {}, 2, 1, {"@00003^"});
    // The labels are in name order, so Large Rat's code comes first.
    const QStringList feeders{"FEED00008^", "FEED00007^"}; // by name: Large Rat, Small Rat
    row("feeder roll", "scanfeedersroll.rpt", own, "", {"Large Rat", "Small Rat"}, {}, 2, 1, feeders);
    row("feeder roll 3 x 1", "scanfeedersrollfreedom.rpt", own, "", {"Large Rat", "Small Rat"}, {}, 2, 1, feeders);
    const QStringList states{"STATELV^", "STATEPK^", "STATEFT^"};
    row("food state roll", "scansheetstateroll.rpt", own, "", {"Live", "Pre-killed", "P/K", "Frozen/thawed", "F/T"},
        {}, 3, 1, states);
    row("food state roll 3 x 1", "scansheetstaterollfreedom.rpt", own, "", {"Live", "Pre-killed", "Frozen/thawed"},
        {}, 3, 1, states);
    // All six codes are on a single page: the three states, then the refusal code, then the two
    // feeders.
    row("feeder scan sheet", "scansheet.rpt", own, "", {"Scales & Tails", "Feeder Scan Sheet", "Large Rat",
        "Small Rat", "Frozen/thawed (F/T)", "Refused"}, {}, 1, 6, states + QStringList{"REFU^"} + feeders);
    row("feeder scan sheet, layout 2", "scansheet2.rpt", own, "", {"Scales & Tails", "Feeder Scan Sheet", "Large Rat",
        "Small Rat", "Frozen/thawed", "Refused"}, {}, 1, 6, states + QStringList{"REFU^"} + feeders);
}

void ShippedReportsTest::catalogueReportsShowTheirValues() {
    QFETCH(QString, file);
    QFETCH(QStringList, selection);
    QFETCH(QString, params);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    QFETCH(int, pages);
    QFETCH(int, firstPageCodes);
    QFETCH(QStringList, codes);
    // An empty selection runs the report with its own selection; otherwise the row's lines are
    // used.
    auto in = selection.isEmpty() ? m_b->input() : m_b->selecting(selection);
    in.parameters = parameters(params);
    const RenderedReport r = m_b->render(m_b->reportPath(file), in);
    const QStringList texts = ReportFixture::texts(r);
    for (const QString& t : shown)
        QVERIFY2(texts.contains(t), qPrintable(t + " not in: " + texts.join(" | ")));
    for (const QString& t : notShown)
        QVERIFY2(!texts.contains(t), qPrintable(t));
    if (pages >= 0)
        QCOMPARE(r.pages.size(), pages);
    if (firstPageCodes >= 0) {
        qsizetype onFirst = 0;
        for (const PageItem& it : r.pages.first().items)
            onFirst += it.kind == PageItem::Kind::Barcode;
        QCOMPARE(onFirst, firstPageCodes);
    }
    if (!codes.isEmpty()) {
        QStringList carried;
        for (const PageItem& it : ReportFixture::items(r, PageItem::Kind::Barcode))
            carried << it.text;
        // Barcodes are compared in render order across all pages.
        QCOMPARE(carried, codes);
    }
    if (file.startsWith("growthchart"))
        QVERIFY(!ReportFixture::items(r, PageItem::Kind::Polyline).isEmpty()); // the weight line
    if (file.startsWith("cofo") && !shown.isEmpty())
        QCOMPARE(ReportFixture::items(r, PageItem::Kind::Image).size(), 2); // the logo and the photo
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ShippedReportsTest)
#include "ShippedReportsTest.moc"
