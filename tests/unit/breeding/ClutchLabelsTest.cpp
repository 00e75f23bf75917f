/*
 * Checks the clutch and hatchling label reports end to end: ReportCatalogue picks a report and a
 * selection, the Fixture renders it through the file report engine against the test store, and the
 * barcodes are read both from the rendered items and by scanning the page image with zbarimg. The
 * Fixture seeds a species with clutch prefix BP, three females, a code already taken by OTHER and
 * four clutches. Hatchling generation then creates animals for two clutches, and the labels for
 * one clutch must carry only that clutch's animals' codes.
 */
#include "BarcodeScan.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "breeding/ClutchHatchlings.h"
#include "breeding/ClutchRecords.h"
#include "breeding/HatchlingGeneration.h"
#include "reports/engine/FileReportEngine.h"
#include "reports/engine/RenderedReport.h"
#include "reports/run/ReportCatalogue.h"
#include "reports/run/ReportJobs.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

using namespace tovan;
using Where = app::SettingsFiles::Where;

namespace {

struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    // Members are initialised in declaration order: session first, then db and catalogue, which
    // are both taken from it.
    std::unique_ptr<app::Session> session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();
    reports::ReportCatalogue catalogue{session->reportJobs(), session->files()};

    Fixture() {
        db.exec("INSERT INTO species (CommonName, Species, ClutchPrefix, Hatchling) "
                "VALUES ('Test Python', 'Python testus', 'BP', 1)");
        for (const char* id : {"F001", "F002", "OTHER"}) {
            db.exec("INSERT INTO master (Id, Name, Sex, CommonName, Sold, Dead, Inactive) "
                    "VALUES (?, 'Juno', 'F', 'Test Python', 0, 0, 0)",
                    {QString::fromLatin1(id)});
            db.exec("INSERT INTO master2 (Id) VALUES (?)", {QString::fromLatin1(id)});
        }
        // Code 000000001 already belongs to OTHER and nextcode is 2, so later codes begin at
        // 000000002.
        db.exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'OTHER')");
        db.exec("UPDATE usersetup SET nextcode = '2'");
        session->files().writeLines(Where::Data, "segs.ini", {"1"});
        session->files().writeLines(Where::Data, "segsdelimit.ini", {"1"});
        // F001 gets three clutches and F002 one; the live-birth clutch has no barcode.
        addClutch("F001", "BP24-1*F001", "00012", "Eggs", 4);
        addClutch("F002", "BP24-2*F002", "00013", "Eggs", 2);
        addClutch("F001", "BP24-3*F001", "00014", "Eggs", 1);
        addClutch("F001", "BP24-4*F001", "", "Live", 1);
    }
    void addClutch(const QString& female, const QString& id, const QString& code, const QString& type, int count) {
        breeding::ClutchRecord c;
        c.femaleId = female;
        c.clutchId = id;
        c.barcode = code;
        c.liveOrEggs = type;
        c.date = QDate(2024, 5, 1);
        c.firstEggPiping = QDate(2024, 6, 30);
        // A count of 4 for BP24-1*F001 matches the four hatchling ids expected later.
        c.finalNumberHatchlings = count;
        breeding::ClutchRecords(db).insert(c);
    }
    reports::RenderedReport render(const reports::ReportRequest& request) {
        // The report file path is relative to the base folder; both reportFile and selection are
        // dereferenced, so the request must carry both.
        const auto report = reports::makeFileReportEngine()->load(folders.base() + *request.reportFile);
        reports::RunInput in;
        in.db = &db;
        in.dataFolder = folders.data();
        // With ownSelection false, the request's selection is passed in as the formula lines.
        in.ownSelection = false;
        in.formulaLines = *request.selection;
        return report->render(in);
    }
};

// Collects the text of every barcode item, page by page in order, so both count and order can be
// compared.
QStringList barcodes(const reports::RenderedReport& r) {
    QStringList out;
    for (const reports::RenderedPage& page : r.pages)
        for (const reports::PageItem& item : page.items)
            if (item.kind == reports::PageItem::Kind::Barcode)
                out << item.text;
    return out;
}

// What a scanner reads off the first page, printed at 300 dots per inch.
QString decoded(const reports::RenderedReport& r) { return test::scanPage(r, 0, 300).trimmed(); }

} // namespace

class ClutchLabelsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void clutchLabelScansAsTheClutch_data();
    void clutchLabelScansAsTheClutch();
    void hatchlingLabelsAreTheClutchsAnimals();
};

void ClutchLabelsTest::initTestCase() {
    // A missing zbarimg fails the whole test case instead of skipping it.
    if (QStandardPaths::findExecutable("zbarimg").isEmpty())
        QFAIL("zbarimg (zbar-tools) is needed: scripts/deps.sh installs it");
}

void ClutchLabelsTest::clutchLabelScansAsTheClutch_data() {
    QTest::addColumn<bool>("freedom");
    QTest::addColumn<QString>("female");
    QTest::addColumn<QString>("clutch");
    QTest::addColumn<QString>("scanned"); // "" for a clutch without a code
    // The expected scan is EGG followed by the clutch's code: 00012 gives EGG00012.
    QTest::newRow("2.25 x 1.25") << false << "F001" << "BP24-1*F001" << "EGG00012";
    QTest::newRow("3 x 1") << true << "F001" << "BP24-3*F001" << "EGG00014";
    QTest::newRow("another female's clutch") << false << "F002" << "BP24-2*F002" << "EGG00013";
    QTest::newRow("live birth: no code") << false << "F001" << "BP24-4*F001" << "";
}

void ClutchLabelsTest::clutchLabelScansAsTheClutch() {
    QFETCH(bool, freedom);
    QFETCH(QString, female);
    QFETCH(QString, clutch);
    QFETCH(QString, scanned);
    Fixture f;
    // The labelfreedom.ini flag selects the 3 x 1 report file over the 2.25 x 1.25 one.
    f.session->files().setFlag(Where::Program, "labelfreedom.ini", freedom);
    const reports::ReportRequest request = f.catalogue.clutchLabel(female, clutch);
    QCOMPARE(request.reportFile.value(), freedom ? "Reports/clutchlabelfreedom.rpt" : "Reports/clutchlabel.rpt");
    QCOMPARE(request.group, "Clutch Label");
    QCOMPARE(request.job, &f.session->reportJobs().clutch());

    const reports::RenderedReport r = f.render(request);
    // The barcode item and the scanned page must agree, and the live-birth clutch yields neither.
    QCOMPARE(barcodes(r), scanned.isEmpty() ? QStringList() : QStringList{scanned});
    QCOMPARE(decoded(r), scanned);
    bool clutchIdShown = false;
    // The clutch id must also appear as plain text on the first page.
    for (const reports::PageItem& item : r.pages.first().items)
        clutchIdShown = clutchIdShown || item.text == clutch;
    QVERIFY(clutchIdShown);
}

void ClutchLabelsTest::hatchlingLabelsAreTheClutchsAnimals() {
    Fixture f;
    for (const QString& clutch : QStringList{"BP24-1*F001", "BP24-2*F002"}) {
        // The text after '*' is the female's id, so BP24-1*F001 gives F001.
        const auto out = breeding::HatchlingGeneration(*f.session, f.prompter, f.session->collectionFilter())
                             .run(clutch.section('*', 1), clutch, {false, {}});
        QVERIFY2(out.generated(), qPrintable(out.refusal));
    }
    const QStringList ids = breeding::ClutchHatchlings(f.db).ids("BP24-1*F001");
    // Ids are the species prefix BP and a three-digit number, in order, one for each hatchling of
    // the clutch.
    QCOMPARE(ids, (QStringList{"BP-001", "BP-002", "BP-003", "BP-004"}));
    const reports::ReportRequest request = f.catalogue.hatchlingLabels(ids);
    QCOMPARE(request.group, "Barcode Labels");
    QVERIFY(request.forcePrinter);
    // Four labels, with the codes the generation gave; not F002's two nor the other animals.
    QCOMPARE(barcodes(f.render(request)), (QStringList{"000000002", "000000003", "000000004", "000000005"}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ClutchLabelsTest)
#include "ClutchLabelsTest.moc"
