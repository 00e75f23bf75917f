/*
 * Checks app::SettingsFiles and app::TextFile over app::Folders. A flag is on whenever its file
 * exists, whatever the file holds. Setting a flag on leaves an empty file, and some flags form
 * exclusive pairs in which switching one on switches its partner off. Lines are written with CRLF,
 * read back with LF accepted too, and a line past the end gives the caller's fallback. Rewriting
 * leaves no extra file, a folder in the way raises std::runtime_error, and Folders places Program
 * files in the workstation folder, Base files in the base folder and Data files in its Data
 * subfolder.
 */
#include "TestFolders.h"
#include "app/SettingsFiles.h"
#include "app/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tovan;
using Where = app::SettingsFiles::Where;

class SettingsFilesTest : public QObject {
    Q_OBJECT

private slots:
    void flagFileWithContentReadsOn();
    void exclusivePairs_data();
    void exclusivePairs();
    void linesAreCrLfAndBlankMeansNotSet();
    void rewriteLeavesNoTemporaryFile();
    void foldersOfEachKind();
};

void SettingsFilesTest::flagFileWithContentReadsOn() {
    test::TestFolders f;
    // forBase takes the workstation folder first and the base folder second.
    app::SettingsFiles files(app::Folders::forBase(f.workstation(), f.base()));
    QVERIFY(!files.flag(Where::Program, "acolor.ini"));
    // A file holding the word "false" still reads on, because only its existence counts.
    app::TextFile::writeLines(f.workstation() + "acolor.ini", {"false"});
    QVERIFY(files.flag(Where::Program, "acolor.ini"));
    files.setFlag(Where::Program, "acolor.ini", true);
    // Setting the flag on leaves a file of zero bytes, replacing the "false" it held.
    QCOMPARE(QFile(f.workstation() + "acolor.ini").size(), 0);
    files.setFlag(Where::Program, "acolor.ini", false);
    QVERIFY(!files.flag(Where::Program, "acolor.ini"));
    files.setFlag(Where::Program, "acolor.ini", false); // already off: harmless
}

void SettingsFilesTest::exclusivePairs_data() {
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("partner");
    QTest::newRow("auto backup") << "backup.ini" << "backupremind.ini";
    QTest::newRow("backup reminder") << "backupremind.ini" << "backup.ini";
    QTest::newRow("4x6 card") << "4x6.ini" << "5x7.ini";
    QTest::newRow("5x7 card") << "5x7.ini" << "4x6.ini";
    QTest::newRow("standard label") << "labelstandard.ini" << "labelfreedom.ini";
    QTest::newRow("freedom label") << "labelfreedom.ini" << "labelstandard.ini";
}

void SettingsFilesTest::exclusivePairs() {
    QFETCH(QString, on);
    QFETCH(QString, partner);
    test::TestFolders f;
    app::SettingsFiles files(app::Folders::forBase(f.workstation(), f.base()));
    // The partner is switched on first so that switching the other on has something to turn off.
    files.setFlag(Where::Program, partner, true);
    files.setFlag(Where::Program, on, true);
    QVERIFY(files.flag(Where::Program, on));
    QVERIFY(!files.flag(Where::Program, partner));
    // Switching one off leaves the other off too.
    files.setFlag(Where::Program, on, false);
    QVERIFY(!files.flag(Where::Program, partner));
}

void SettingsFilesTest::linesAreCrLfAndBlankMeansNotSet() {
    test::TestFolders f;
    app::SettingsFiles files(app::Folders::forBase(f.workstation(), f.base()));
    files.writeLines(Where::Data, "segs.ini", {"3"});
    // A single space and an empty line are written as distinct lines.
    files.writeLines(Where::Program, "hh.ini", {"usadate", " ", "", "true"});
    QFile raw(f.workstation() + "hh.ini");
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // Every line ends in CRLF, the last one included.
    QCOMPARE(raw.readAll(), QByteArray("usadate\r\n \r\n\r\ntrue\r\n"));
    QCOMPARE(files.lines(Where::Program, "hh.ini").value(), QStringList({"usadate", " ", "", "true"}));
    QCOMPARE(files.line(Where::Program, "hh.ini", 1, "x"), QString(" "));
    QCOMPARE(files.line(Where::Program, "hh.ini", 7, "fallback"), QString("fallback"));
    QCOMPARE(files.line(Where::Data, "segs.ini", 0, "1"), QString("3"));
    QVERIFY(QFile::exists(f.data() + "segs.ini"));
    // A missing file gives no value at all, not an empty list.
    QVERIFY(!files.lines(Where::Data, "missing.ini").has_value());
    // A file written elsewhere with plain LF reads the same.
    QFile lf(f.base() + "filter.ini");
    QVERIFY(lf.open(QIODevice::WriteOnly));
    lf.write("true\nfalse\n");
    lf.close();
    QCOMPARE(files.lines(Where::Base, "filter.ini").value(), QStringList({"true", "false"}));
}

void SettingsFilesTest::rewriteLeavesNoTemporaryFile() {
    test::TestFolders f;
    const QString path = f.base() + "tree.ini";
    app::TextFile::writeLines(path, {"Ball Python", "\tBP1"});
    // A rewrite with fewer lines leaves only the new lines, and no temporary file remains in the
    // folder.
    app::TextFile::writeLines(path, {"Corn Snake"});
    QCOMPARE(app::TextFile::readLines(path).value(), QStringList({"Corn Snake"}));
    QCOMPARE(QDir(f.base()).entryList(QDir::Files), QStringList({"tree.ini"}));
    // A folder in the way is reported, not ignored.
    QDir().mkpath(f.base() + "blocked.ini");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, app::TextFile::writeLines(f.base() + "blocked.ini", {"x"}));
}

void SettingsFilesTest::foldersOfEachKind() {
    // The folders are given without trailing slashes, and each path comes back joined with a
    // single slash.
    const app::Folders f = app::Folders::forBase("/ws", "/srv/tovan");
    QCOMPARE(f.programFile("hh.ini"), QString("/ws/hh.ini"));
    QCOMPARE(f.baseFile("filter.ini"), QString("/srv/tovan/filter.ini"));
    QCOMPARE(f.dataFile("v13.ini"), QString("/srv/tovan/Data/v13.ini"));
    QCOMPARE(f.databaseFile(), QString("/srv/tovan/Data/hh.sqlite3"));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(SettingsFilesTest)
#include "SettingsFilesTest.moc"
