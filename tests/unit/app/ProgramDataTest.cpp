/*
 * Checks where app::ProgramData finds the files shipped with the program. folderFor takes a bin
 * folder and a source tree folder and returns one of them with a trailing slash. An installed
 * share/tovan beside bin wins over the source tree, and the result is empty when neither has
 * reports. The second test runs from the build folder and requires that reportsFolder resolve to
 * the source tree, whose .rpt files must match ShippedReports in both names and bytes.
 */
#include "app/ProgramData.h"
#include "reports/ShippedReports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tovan;

class ProgramDataTest : public QObject {
    Q_OBJECT

private slots:
    void installedBeforeSourceTree_data();
    void installedBeforeSourceTree();
    void buildFolderReadsTheSourceTree();
};

void ProgramDataTest::installedBeforeSourceTree_data() {
    QTest::addColumn<bool>("installed"); // <prefix>/share/tovan/reports beside <prefix>/bin
    QTest::addColumn<bool>("source");    // the source tree has reports/
    QTest::addColumn<QString>("found");  // "installed", "source" or ""
    QTest::newRow("installed program") << true << false << "installed";
    QTest::newRow("installed, built from a tree still there") << true << true << "installed";
    QTest::newRow("build folder") << false << true << "source";
    QTest::newRow("neither") << false << false << "";
}

// The layout under the temporary root always has usr/bin and src, and each row adds only the
// reports folders it names.
void ProgramDataTest::installedBeforeSourceTree() {
    QFETCH(bool, installed);
    QFETCH(bool, source);
    QFETCH(QString, found);
    QTemporaryDir dir;
    const QString root = dir.path();
    QVERIFY(QDir().mkpath(root + "/usr/bin"));
    QVERIFY(QDir().mkpath(root + "/src"));
    if (installed)
        QVERIFY(QDir().mkpath(root + "/usr/share/tovan/reports"));
    if (source)
        QVERIFY(QDir().mkpath(root + "/src/reports"));
    // expected stays empty for the "neither" row.
    QString expected;
    if (found == "installed")
        expected = root + "/usr/share/tovan/";
    else if (found == "source")
        expected = root + "/src/";
    // With both reports folders present, the result is still root/usr/share/tovan/, because the
    // installed folder is preferred.
    QCOMPARE(app::ProgramData::folderFor(root + "/usr/bin", root + "/src"), expected);
    // A package build compiles no source tree in.
    QCOMPARE(app::ProgramData::folderFor(root + "/usr/bin", ""), installed ? expected : QString());
}

void ProgramDataTest::buildFolderReadsTheSourceTree() {
    // This test program runs from the build folder: the shipped files are the source tree's.
    const QString reports = app::ProgramData::reportsFolder();
    QVERIFY2(!reports.isEmpty(), qPrintable(app::ProgramData::placesLooked()));
    QVERIFY(reports.endsWith("/reports/"));
    const QStringList names = reports::ShippedReports::names();
    QVERIFY(!names.isEmpty());
    for (const QString& name : names) {
        QFile f(reports + name);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        QCOMPARE(reports::ShippedReports::contents(name), f.readAll());
    }
    // Both lists are sorted because the directory order and the order of names() need not agree;
    // equality then means every listed report is on disk and no extra .rpt is.
    QStringList onDisk = QDir(reports).entryList({"*.rpt"}, QDir::Files);
    QStringList listed = names;
    onDisk.sort();
    listed.sort();
    QCOMPARE(onDisk, listed);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ProgramDataTest)
#include "ProgramDataTest.moc"
