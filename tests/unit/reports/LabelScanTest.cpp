// Every kind of printed barcode scans back to exactly what the scanning vocabulary expects, read
// off the page as a 203 dot-per-inch label printer prints it.
#include "BarcodeScan.h"
#include "ReportFixture.h"
#include "app/SettingsFiles.h"
#include "app/TextFile.h"
#include "reports/engine/RenderedReport.h"

#include <QStandardPaths>

using namespace tovan;
using test::ReportFixture;

namespace {

// What zbarimg reads off the first page, one code a line, sorted.
QStringList scanned(const reports::RenderedReport& r, int dpi) {
    // Page 0 is the only page read. SkipEmptyParts drops the empty entry after a trailing newline.
    // Sorting makes the result independent of the order in which codes are found, so the expected
    // lists are written alphabetically.
    QStringList codes = test::scanPage(r, 0, dpi).split('\n', Qt::SkipEmptyParts);
    codes.sort();
    return codes;
}

} // namespace

// Each test renders a report file from the fixture's Reports folder, scans the printed barcodes
// and compares them, sorted, with a fixed list.
class LabelScanTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyLabelScans_data();
    void everyLabelScans();
    void commandCodesEndWithTheKeepersDelimiter_data();
    void commandCodesEndWithTheKeepersDelimiter();
    void codesFollowTheScanKeys_data();
    void codesFollowTheScanKeys();
};

void LabelScanTest::initTestCase() {
    // Checking once here stops every row from failing later with an unclear scan mismatch;
    // findExecutable returns an empty string when the program is not on the search path.
    if (QStandardPaths::findExecutable("zbarimg").isEmpty())
        QFAIL("zbarimg (zbar-tools) is needed: scripts/deps.sh installs it");
}

// Each row gives a report file name relative to the Reports folder, the resolution to scan at, and
// the sorted codes expected on the first page; every row here scans at 203.
void LabelScanTest::everyLabelScans_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("codes");
    // These codes come from the data everyLabelScans inserts: the mastercodes row gives the animal
    // code, and "RACK" joined to the rack's code '00007' gives the rack code.
    const QStringList animal{"000000042"};
    const QStringList rack{"RACK00007"};
    QTest::newRow("animal roll 2.25 x 1.25") << "barcodelabelsingleroll.rpt" << 203 << animal;
    QTest::newRow("animal roll 3 x 1") << "barcodelabelsinglerollfreedom.rpt" << 203 << animal;
    QTest::newRow("animal 8160 sheet") << "barcodelable8160.rpt" << 203 << animal;
    QTest::newRow("5164 cage label") << "barcodecagecards_avery 5164.rpt" << 203 << animal;
    QTest::newRow("price label 2.25 x 1.25") << "barcode_pricelabel.rpt" << 203 << animal;
    QTest::newRow("price label 3 x 1") << "barcode_pricelabelfreedom.rpt" << 203 << animal;
    QTest::newRow("rack 8160 sheet") << "rackbarcodelabel8160.rpt" << 203 << rack;
    QTest::newRow("rack roll 2.25 x 1.25") << "rackbarcodelabelsingleroll.rpt" << 203 << rack;
    QTest::newRow("rack roll 3 x 1") << "rackbarcodelabelsinglerollfreedom.rpt" << 203 << rack;
    QTest::newRow("number code 2.25 x 1.25") << "scan_key_0to9.rpt" << 203 << QStringList{"0"};
    QTest::newRow("number code 3 x 1") << "scan_key_0to9_freedom.rpt" << 203 << QStringList{"0"};
    QTest::newRow("batch refusal") << "scan_key_startrefu.rpt" << 203 << QStringList{"REFU"};
    // A keyboard-wedge scanner types these control characters as the Ctrl key combinations.
    QTest::newRow("wake up, Ctrl+6") << "scan_key_wakeup.rpt" << 203 << QStringList{"\x1e"};
    QTest::newRow("save clutch, Ctrl+-") << "scan_key_saveclutch.rpt" << 203 << QStringList{"\x1f"};
    QTest::newRow("tracking records, Ctrl+\\") << "scan_key_gentrack.rpt" << 203 << QStringList{"\x1c"};
    QTest::newRow("finish activity, Ctrl+]") << "scan_key_finish_act.rpt" << 203 << QStringList{"\x1d"};
    QTest::newRow("bad egg count, Ctrl+[") << "scan_key_input_bad_eggs.rpt" << 203 << QStringList{"\x1b"};
    QTest::newRow("empty tub, Enter") << "scan_key_emptytub.rpt" << 203 << QStringList{"\r"};
    // Only the first page is scanned, so a roll file is checked here by the one code on its first
    // page; commandCodesEndWithTheKeepersDelimiter reads every page of such rolls. The trailing
    // "^" is the default delimiter.
    QTest::newRow("breeding code 2.25 x 1.25") << "scansheetbreedingroll.rpt" << 203 << QStringList{"PAIR^"};
    QTest::newRow("breeding code 3 x 1") << "scansheetbreedingrollfreedom.rpt" << 203 << QStringList{"PAIR^"};
    QTest::newRow("maintenance code 2.25 x 1.25") << "scansheetmaintroll.rpt" << 203 << QStringList{"WATR^"};
    QTest::newRow("maintenance code 3 x 1") << "scansheetmaintrollfreedom.rpt" << 203 << QStringList{"WATR^"};
    // A sheet prints all its codes on one page, so the full set is expected.
    QTest::newRow("breeding scan sheet") << "scansheetbreeding.rpt" << 203
                                         << QStringList{"COPU^", "COUR^", "FOLL^", "KLCH^", "LTTR^", "OVUL^",
                                                        "PAIR^", "POVS^", "SEPA^"};
    QTest::newRow("maintenance scan sheet") << "scansheetmaint.rpt" << 203
                                            << QStringList{"DEFE^", "OPAQ^", "SHED^", "SPOT^", "SUBC^", "URAT^",
                                                           "WATR^", "WGHT^"};
    QTest::newRow("station breeding sheet") << "VQB_BreedingScanSheet.rpt" << 203 << animal;
    // Morph codes are the default mark "@", the inserted morph's code '00003', then "^".
    QTest::newRow("morph roll 2.25 x 1.25") << "barcodemorphs.rpt" << 203 << QStringList{"@00003^"};
    QTest::newRow("morph roll 3 x 1") << "barcodemorphsfreedom.rpt" << 203 << QStringList{"@00003^"};
    // Feeder codes are "FEED", the inserted food item's code '00012', then "^".
    QTest::newRow("feeder roll 2.25 x 1.25") << "scanfeedersroll.rpt" << 203 << QStringList{"FEED00012^"};
    QTest::newRow("feeder roll 3 x 1") << "scanfeedersrollfreedom.rpt" << 203 << QStringList{"FEED00012^"};
    QTest::newRow("food state roll 2.25 x 1.25") << "scansheetstateroll.rpt" << 203 << QStringList{"STATELV^"};
    QTest::newRow("food state roll 3 x 1") << "scansheetstaterollfreedom.rpt" << 203 << QStringList{"STATELV^"};
    // Both sheet layouts carry the same set of codes.
    const QStringList feederSheet{"FEED00012^", "REFU^", "STATEFT^", "STATELV^", "STATEPK^"};
    QTest::newRow("feeder scan sheet") << "scansheet.rpt" << 203 << feederSheet;
    QTest::newRow("feeder scan sheet, layout 2") << "scansheet2.rpt" << 203 << feederSheet;
}

// One fixture holds the records for every row, so each report file finds the animal, rack, scan,
// morph and food item it prints.
void LabelScanTest::everyLabelScans() {
    QFETCH(QString, file);
    QFETCH(int, dpi);
    QFETCH(QStringList, codes);
    ReportFixture f;
    f.addAnimal("BP-1", "Nagini");
    // Only barcodes are compared, so the price itself is never checked.
    f.exec("UPDATE master2 SET AskingPrice = 180 WHERE Id = 'BP-1'");
    f.exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000042', 'BP-1')");
    f.exec("INSERT INTO rack (Rackid, C, R, code) VALUES ('North wall', 5, 10, '00007')");
    f.exec("INSERT INTO scan (Num, Station, Codeid, Qty) VALUES (2, 'Station01', '000000042', 1)");
    // With the starter morphs gone, the inserted Mojave is the only morph, so the morph roll's
    // first page carries '00003'.
    f.exec("DELETE FROM morph"); // the starter list
    f.exec("INSERT INTO morph (CommonName, Morph, Code) VALUES ('Ball Python', 'Mojave', '00003')");
    f.exec("INSERT INTO fooditems (Itemname, code) VALUES ('Small Rat', '00012')");
    const reports::RenderedReport r = f.render(f.folders.base() + "Reports/" + file);
    // QVERIFY returns on failure, so scanned() never asks for page 0 of an empty render.
    QVERIFY(!r.pages.isEmpty());
    QCOMPARE(scanned(r, dpi), codes);
}

void LabelScanTest::commandCodesEndWithTheKeepersDelimiter_data() {
    QTest::addColumn<QString>("file");
    // Unlike scanned(), every page is read here, so each label of a roll is checked, not only the
    // first.
    QTest::addColumn<QStringList>("codes"); // on every page together, sorted
    QTest::newRow("breeding roll, every label")
        << "scansheetbreedingrollfreedom.rpt"
        << QStringList{"COPU~", "COUR~", "FOLL~", "KLCH~", "LTTR~", "OVUL~", "PAIR~", "POVS~", "SEPA~"};
    QTest::newRow("maintenance roll, every label")
        << "scansheetmaintroll.rpt" << QStringList{"DEFE~", "OPAQ~", "SHED~", "SPOT~", "SUBC~", "URAT~", "WATR~", "WGHT~"};
    QTest::newRow("maintenance sheet")
        << "scansheetmaint.rpt" << QStringList{"DEFE~", "OPAQ~", "SHED~", "SPOT~", "SUBC~", "URAT~", "WATR~", "WGHT~"};
}

void LabelScanTest::commandCodesEndWithTheKeepersDelimiter() {
    QFETCH(QString, file);
    QFETCH(QStringList, codes);
    ReportFixture f;
    // The first line of Data/scankey.ini sets the delimiter, so "~" replaces the default "^" on
    // every command code.
    f.session->files().writeLines(app::SettingsFiles::Where::Data, "scankey.ini", {"~", "#", "Y"});
    const reports::RenderedReport r = f.render(f.folders.base() + "Reports/" + file);
    QStringList read;
    // Page codes are appended in page order and then sorted, so the order in which labels print
    // does not matter.
    for (int p = 0; p < r.pages.size(); ++p)
        read << test::scanPage(r, p, 203).split('\n');
    read.sort();
    QCOMPARE(read, codes);
}

// The delimiter and morph mark of Data/scankey.ini, as the station parser splits on them: a line
// left empty takes its default there, so it does on the labels.
void LabelScanTest::codesFollowTheScanKeys_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("scanKeys");
    QTest::addColumn<QStringList>("codes");
    // The delimiter is "~" and the morph mark is "#".
    const QByteArray own("~\n#\nY\n");
    // Mark, code and delimiter: "#" + "00003" + "~".
    QTest::newRow("morph roll") << "barcodemorphs.rpt" << own << QStringList{"#00003~"};
    QTest::newRow("morph roll 3 x 1") << "barcodemorphsfreedom.rpt" << own << QStringList{"#00003~"};
    QTest::newRow("feeder roll") << "scanfeedersroll.rpt" << own << QStringList{"FEED00012~"};
    QTest::newRow("food state roll 3 x 1") << "scansheetstaterollfreedom.rpt" << own << QStringList{"STATELV~"};
    QTest::newRow("feeder scan sheet") << "scansheet.rpt" << own
                                       << QStringList{"FEED00012~", "REFU~", "STATEFT~", "STATELV~", "STATEPK~"};
    // Empty first and second lines fall back to "@" and "^", the same codes everyLabelScans
    // expects.
    QTest::newRow("empty lines: the defaults") << "barcodemorphs.rpt" << QByteArray("\n\nN\n") << QStringList{"@00003^"};
    // The whole two-character delimiter is kept. The morph mark "@" does not appear because a
    // feeder code carries no mark.
    QTest::newRow("a delimiter of two") << "scanfeedersrollfreedom.rpt" << QByteArray("##\n@\nY\n")
                                        << QStringList{"FEED00012##"};
}

// A new fixture for each row keeps each scankey.ini from affecting the next row.
void LabelScanTest::codesFollowTheScanKeys() {
    QFETCH(QString, file);
    QFETCH(QByteArray, scanKeys);
    QFETCH(QStringList, codes);
    ReportFixture f;
    // Raw bytes keep the empty lines and exact line breaks that the defaults row depends on.
    app::TextFile::writeBytes(f.folders.data() + "scankey.ini", scanKeys);
    f.exec("DELETE FROM morph"); // the starter list
    f.exec("INSERT INTO morph (CommonName, Morph, Code) VALUES ('Ball Python', 'Mojave', '00003')");
    f.exec("INSERT INTO fooditems (Itemname, code) VALUES ('Small Rat', '00012')");
    // Only page 0 is scanned; each file listed here yields the expected codes there.
    QCOMPARE(scanned(f.render(f.folders.base() + "Reports/" + file), 203), codes);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(LabelScanTest)
#include "LabelScanTest.moc"
