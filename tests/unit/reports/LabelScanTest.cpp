// Every kind of printed barcode scans back to exactly what the scanning vocabulary expects, read
// off the page as a 203 dot-per-inch label printer prints it.
#include "ReportFixture.h"
#include "app/TextFile.h"
#include "reports/engine/RenderedReport.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tovan;
using test::ReportFixture;

namespace {

// What zbarimg reads off the first page, one code a line, sorted.
QStringList scanned(const reports::RenderedReport& r, int dpi) {
    const QSizeF points = r.layout.fullRectPoints().size();
    QImage page(qRound(points.width() * dpi / 72), qRound(points.height() * dpi / 72), QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    page.fill(Qt::white);
    QPainter painter(&page);
    reports::paintPage(r, 0, painter);
    painter.end();
    QTemporaryDir dir;
    const QString file = dir.filePath("page.png");
    page.save(file);
    QProcess zbar;
    zbar.start("zbarimg", {"--raw", "-q", file});
    zbar.waitForFinished(30000);
    QStringList codes = QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    codes.sort();
    return codes;
}

} // namespace

class LabelScanTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyLabelScans_data();
    void everyLabelScans();
    void codesFollowTheScanKeys_data();
    void codesFollowTheScanKeys();
};

void LabelScanTest::initTestCase() {
    if (QStandardPaths::findExecutable("zbarimg").isEmpty())
        QFAIL("zbarimg (zbar-tools) is needed: scripts/deps.sh installs it");
}

void LabelScanTest::everyLabelScans_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("codes");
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
    QTest::newRow("morph roll 2.25 x 1.25") << "barcodemorphs.rpt" << 203 << QStringList{"@00003^"};
    QTest::newRow("morph roll 3 x 1") << "barcodemorphsfreedom.rpt" << 203 << QStringList{"@00003^"};
    QTest::newRow("feeder roll 2.25 x 1.25") << "scanfeedersroll.rpt" << 203 << QStringList{"FEED00012^"};
    QTest::newRow("feeder roll 3 x 1") << "scanfeedersrollfreedom.rpt" << 203 << QStringList{"FEED00012^"};
    QTest::newRow("food state roll 2.25 x 1.25") << "scansheetstateroll.rpt" << 203 << QStringList{"STATELV^"};
    QTest::newRow("food state roll 3 x 1") << "scansheetstaterollfreedom.rpt" << 203 << QStringList{"STATELV^"};
    const QStringList feederSheet{"FEED00012^", "REFU^", "STATEFT^", "STATELV^", "STATEPK^"};
    QTest::newRow("feeder scan sheet") << "scansheet.rpt" << 203 << feederSheet;
    QTest::newRow("feeder scan sheet, layout 2") << "scansheet2.rpt" << 203 << feederSheet;
}

void LabelScanTest::everyLabelScans() {
    QFETCH(QString, file);
    QFETCH(int, dpi);
    QFETCH(QStringList, codes);
    ReportFixture f;
    f.addAnimal("BP-1", "Nagini");
    f.exec("UPDATE master2 SET AskingPrice = 180 WHERE Id = 'BP-1'");
    f.exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000042', 'BP-1')");
    f.exec("INSERT INTO rack (Rackid, C, R, code) VALUES ('North wall', 5, 10, '00007')");
    f.exec("DELETE FROM morph"); // the starter list
    f.exec("INSERT INTO morph (CommonName, Morph, Code) VALUES ('Ball Python', 'Mojave', '00003')");
    f.exec("INSERT INTO fooditems (Itemname, code) VALUES ('Small Rat', '00012')");
    const reports::RenderedReport r = f.render(f.folders.base() + "Reports/" + file);
    QVERIFY(!r.pages.isEmpty());
    QCOMPARE(scanned(r, dpi), codes);
}

// The delimiter and morph mark of Data/scankey.ini, as the station parser splits on them: a line
// left empty takes its default there, so it does on the labels.
void LabelScanTest::codesFollowTheScanKeys_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("scanKeys");
    QTest::addColumn<QStringList>("codes");
    const QByteArray own("~\n#\nY\n");
    QTest::newRow("morph roll") << "barcodemorphs.rpt" << own << QStringList{"#00003~"};
    QTest::newRow("morph roll 3 x 1") << "barcodemorphsfreedom.rpt" << own << QStringList{"#00003~"};
    QTest::newRow("feeder roll") << "scanfeedersroll.rpt" << own << QStringList{"FEED00012~"};
    QTest::newRow("food state roll 3 x 1") << "scansheetstaterollfreedom.rpt" << own << QStringList{"STATELV~"};
    QTest::newRow("feeder scan sheet") << "scansheet.rpt" << own
                                       << QStringList{"FEED00012~", "REFU~", "STATEFT~", "STATELV~", "STATEPK~"};
    QTest::newRow("empty lines: the defaults") << "barcodemorphs.rpt" << QByteArray("\n\nN\n") << QStringList{"@00003^"};
    QTest::newRow("a delimiter of two") << "scanfeedersrollfreedom.rpt" << QByteArray("##\n@\nY\n")
                                        << QStringList{"FEED00012##"};
}

void LabelScanTest::codesFollowTheScanKeys() {
    QFETCH(QString, file);
    QFETCH(QByteArray, scanKeys);
    QFETCH(QStringList, codes);
    ReportFixture f;
    app::TextFile::writeBytes(f.folders.data() + "scankey.ini", scanKeys);
    f.exec("DELETE FROM morph"); // the starter list
    f.exec("INSERT INTO morph (CommonName, Morph, Code) VALUES ('Ball Python', 'Mojave', '00003')");
    f.exec("INSERT INTO fooditems (Itemname, code) VALUES ('Small Rat', '00012')");
    QCOMPARE(scanned(f.render(f.folders.base() + "Reports/" + file), 203), codes);
}

QTEST_MAIN(LabelScanTest)
#include "LabelScanTest.moc"
