// Key combinations in barcode data: each label makes a keyboard-wedge scanner type its key codes,
// checked by reading the rendered label back with zbarimg.
#include "BarcodeScan.h"
#include "ReportFixture.h"
#include "app/SettingsFiles.h"
#include "reports/engine/ReportError.h"

using namespace tovan;
using test::ReportFixture;

class BarcodeKeyCodesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void scansAsTheKeyCodes_data();
    void scansAsTheKeyCodes();
    void outOfRangeCodeRefused();
    void followsTheKeepersScanSettings();
    void rollLabelPrintedLandscapeStaysWhole();

private:
    // Writes a one-band report for a 2.25 by 1.25 inch label holding a single barcode whose text
    // is data, and returns its path. Every call reuses keys.rpt.
    QString label(const QString& data) {
        return m_f->writeReport("keys.rpt", QString(R"(page size=2.25in,1.25in margins=0
table Master.db
band detail height=1.25in
  barcode at=0.1in,0.1in size=2.05in,0.9in text "%1"
end
)")
                                                .arg(data));
    }
    std::unique_ptr<ReportFixture> m_f;
};

// All slots share one fixture holding one animal, A1. A missing zbarimg fails the run instead of
// skipping it.
void BarcodeKeyCodesTest::initTestCase() {
    if (!test::haveBarcodeReader())
        QFAIL("zbarimg (zbar-tools) is needed: scripts/deps.sh installs it");
    m_f = std::make_unique<ReportFixture>();
    m_f->addAnimal("A1", "Ann");
}

void BarcodeKeyCodesTest::scansAsTheKeyCodes_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("scanned");
    // Ctrl with a character gives a control code. For example, Ctrl+6 gives 0x1E, and the letters
    // map Ctrl+A to 1 up to Ctrl+Z at 26, in either case.
    QTest::newRow("Ctrl+6") << "{Ctrl+6}" << QString(QChar(0x1e));
    QTest::newRow("Ctrl+-") << "{Ctrl+-}" << QString(QChar(0x1f));
    QTest::newRow("Ctrl+\\") << "{Ctrl+\\}" << QString(QChar(0x1c));
    QTest::newRow("Ctrl+]") << "{Ctrl+]}" << QString(QChar(0x1d));
    QTest::newRow("Ctrl+[") << "{Ctrl+[}" << QString(QChar(0x1b));
    QTest::newRow("Enter") << "{Enter}" << "\r";
    QTest::newRow("a word then Enter") << "REFU{Enter}" << "REFU\r";
    // Char(n) gives code n, and the field between the two codes is filled in as usual.
    QTest::newRow("Char() around a field") << "{Char(30)}{Master.Id}{Char(31)}{Tab}"
                                           << QString(QChar(0x1e)) + "A1" + QChar(0x1f) + "\t";
    QTest::newRow("Ctrl+letter, any case") << "{ctrl+a}{CTRL+Z}" << QString(QChar(1)) + QChar(26);
}

void BarcodeKeyCodesTest::scansAsTheKeyCodes() {
    QFETCH(QString, written);
    QFETCH(QString, scanned);
    const reports::RenderedReport r = m_f->render(label(written));
    const auto bars = ReportFixture::items(r, reports::PageItem::Kind::Barcode);
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first().text, scanned);
    // The barcode item's text and what zbarimg reads from the rendered page must both equal the
    // key codes.
    QCOMPARE(test::scanPage(r), scanned);
    // The line under the bars shows only what can be printed.
    for (const QString& t : ReportFixture::texts(r))
        for (const QChar c : t)
            QVERIFY(c.unicode() >= 0x20);
}

void BarcodeKeyCodesTest::outOfRangeCodeRefused() {
    for (const char* code : {"{Char(0)}", "{Char(128)}", "{Char(99999)}"}) {
        try {
            m_f->render(label(code));
            // Reached only if render did not throw.
            QFAIL(code);
        } catch (const reports::ReportError& e) {
            QVERIFY2(e.message().endsWith("line 4, column 50: Char() takes a character code from 1 to 127."),
                     qPrintable(e.message()));
        }
    }
}

void BarcodeKeyCodesTest::followsTheKeepersScanSettings() {
    const QString path = label("{MorphKey}PIED{ScanDelimiter}");
    // Without scankey.ini the morph key is "@" and the delimiter is "^". With the lines "~", "#",
    // "Y" the result becomes "#PIED~", so the second line is the morph key and the first is the
    // delimiter.
    QCOMPARE(test::scanPage(m_f->render(path)), "@PIED^"); // no scankey.ini: the defaults
    m_f->session->files().writeLines(app::SettingsFiles::Where::Data, "scankey.ini", {"~", "#", "Y"});
    QCOMPARE(test::scanPage(m_f->render(path)), "#PIED~");
    // The fixture is shared, so the file is removed to give later slots the defaults again.
    QFile::remove(m_f->folders.data() + "scankey.ini");
}

void BarcodeKeyCodesTest::rollLabelPrintedLandscapeStaysWhole() {
    // The label group's printer setting says landscape: the label keeps its shape and scans.
    reports::RunInput in = m_f->input();
    in.orientation = 2;
    const reports::RenderedReport r = m_f->render(label("{Master.Id}"), in);
    // 162 by 90 points is 2.25 by 1.25 inches at 72 points per inch. The page is not turned into
    // 90 by 162 by the landscape setting.
    QCOMPARE(r.layout.fullRect(QPageLayout::Point).size(), QSizeF(162, 90));
    QCOMPARE(test::scanPage(r), "A1");
}

#include "TestMain.h"
TOVAN_TEST_MAIN(BarcodeKeyCodesTest)
#include "BarcodeKeyCodesTest.moc"
