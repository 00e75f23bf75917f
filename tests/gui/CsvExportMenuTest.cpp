// File > "Export All Tables as CSV…": the folder asked for, every table written, the keeper told;
// a folder already in use refused with nothing written into it.
#include "FrameFixture.h"

#include <QDir>
#include <QFile>

using namespace tovan;
using test::Animal;
using test::FrameFixture;

class CsvExportMenuTest : public QObject {
    Q_OBJECT

private slots:
    void exportsEveryTable();
    void folderInUseRefused();
    void cancelWritesNothing();
};

void CsvExportMenuTest::exportsEveryTable() {
    FrameFixture f;
    f.add(Animal{"B1", "F", false, false, false, "Bella, \"the\" boa"});
    f.open();
    const QString out = f.folders.root() + "csv/";
    f.prompter.answer(out);
    f.action("ExportAllTablesCsv1")->trigger();
    QCOMPARE(QDir(out).entryList({"*.csv"}).size(), 19); // the seventeen, the genes of the morphs, the stations' batches
    QFile master(out + "master.csv");
    QVERIFY(master.open(QIODevice::ReadOnly));
    QVERIFY(master.readAll().contains("B1,\"Bella, \"\"the\"\" boa\""));
    QVERIFY2(f.prompter.texts().last().startsWith("19 tables with"), qPrintable(f.prompter.texts().last()));
}

void CsvExportMenuTest::folderInUseRefused() {
    FrameFixture f;
    f.open();
    const QString out = f.folders.root() + "used/";
    QDir().mkpath(out);
    QFile(out + "mine.txt").open(QIODevice::WriteOnly);
    f.prompter.answer(out);
    f.action("ExportAllTablesCsv1")->trigger();
    QVERIFY(f.prompter.shown().last().startsWith("warning"));
    QVERIFY(f.prompter.texts().last().contains("is not empty"));
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"mine.txt"});
}

void CsvExportMenuTest::cancelWritesNothing() {
    FrameFixture f;
    f.open();
    f.prompter.clear();
    f.prompter.answer(QString());
    f.action("ExportAllTablesCsv1")->trigger();
    QCOMPARE(f.prompter.texts(), QStringList{"Export All Tables as CSV"});
}

#include "TestMain.h"
TOVAN_TEST_MAIN(CsvExportMenuTest)
#include "CsvExportMenuTest.moc"
