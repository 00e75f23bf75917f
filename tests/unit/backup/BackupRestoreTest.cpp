/*
 * Drives backup and restore through BackupCommands on a live Session built by a per-test Fixture,
 * with a ScriptedPrompter giving the answers and recording what is shown. Tests write rows and
 * files, back up into a folder, change things, restore, and then compare tables, files and the
 * exact prompts. Other cases hand-build archives with ZipArchive::create (foreign stores, an old
 * layout, unsafe entry names, oversized settings files) and check that restore refuses them and
 * leaves data, files and work folders as they were. The rest cover archive naming, the size
 * warning, the disk space check, clean-up after killed runs, memory use on large files and the
 * shutdown rules.
 */
#include "ScriptedPrompter.h"
#include "OldLayout.h"
#include "TestFolders.h"
#include "app/ProgramVersion.h"
#include "app/Session.h"
#include "app/WorkFolder.h"
#include "archive/ZipArchive.h"
#include "backup/BackupCommands.h"
#include "backup/BackupFolder.h"
#include "backup/DatabaseBackup.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/StoreHealth.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <utime.h>

using namespace tovan;

namespace {

// Each test builds its own Fixture, so each one starts with fresh folders and a fresh store.
struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;

    Fixture() {
        // hh.ini is written before the session starts. Clearing the prompter drops whatever
        // start-up showed, so each test's checks on texts() begin empty.
        folders.writeHhIni();
        session = app::Session::start(folders.options(), prompter);
        prompter.clear();
    }
    store::Database& db() { return session->db(); }
    // A new BackupCommands is made on each call, bound to the fixture's session and prompter.
    backup::BackupCommands commands() { return backup::BackupCommands(*session, prompter); }
    QString backups() const { return folders.root() + "backups"; }
    QList<QVariantList> rows(const QString& sql) { return db().rows(sql); }
};

// A failed open records a test failure and returns from this helper only; the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing or unreadable file reads as an empty array, so comparisons fail instead of throwing.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A work folder as a killed run leaves it: with the lock of a process that has ended, or without
// a lock (an older version's) and an hour old.
void leaveWorkFolder(const QString& path, bool withDeadLock) {
    QVERIFY(QDir().mkpath(path));
    writeFile(path + "/hh.sqlite3", QByteArray(1024, 's'));
    if (withDeadLock) {
        // The pid is captured when the process starts, and the helper waits for it to finish, so
        // the lock names a process that has ended. The lock holds the pid, the program name and an
        // empty line.
        QProcess gone;
        qint64 pid = 0;
        QObject::connect(&gone, &QProcess::started, [&] { pid = gone.processId(); });
        gone.start("true", {});
        QVERIFY(gone.waitForFinished());
        QVERIFY(pid > 0);
        writeFile(path + "/.owner.lock", QByteArray::number(pid) + "\ntovan\n\n");
    } else {
        const QByteArray name = QFile::encodeName(path);
        // Setting the folder's times back by 3600 seconds makes it look as if a run left it an
        // hour ago.
        const time_t hourAgo = time(nullptr) - 3600;
        const utimbuf times{hourAgo, hourAgo};
        QCOMPARE(utime(name.constData(), &times), 0);
    }
}

// A figure of /proc/self/status in KB.
qint64 statusKb(const QByteArray& field) {
    // Returns -1 when the file cannot be read or no line starts with the field. A line such as
    // "VmHWM:    5120 kB" yields 5120, because the text after the field is trimmed and its first
    // space-separated word is parsed.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

class BackupRestoreTest : public QObject {
    Q_OBJECT

private slots:
    void archiveNameIsEnglishWhateverTheLocale();
    void warningBoundary();
    void backupThenRestoreBringsBackTheData();
    void archiveWithoutATableLeavesItAndUpgrades();
    void foreignStoresChangeNothing_data();
    void foreignStoresChangeNothing();
    void olderProgramsBackupPointsToTheImport();
    void hostileArchivesChangeNothing_data();
    void hostileArchivesChangeNothing();
    void killedRunsLeaveNothingForLong();
    void tooLittleSpaceSaysHowMuch();
    void largeFilesAreCopiedInBlocks();
    void commandsWithoutSelection();
    void setLocationIsReadBack();
    void shutDownRules();
};

void BackupRestoreTest::archiveNameIsEnglishWhateverTheLocale() {
    // The previous default locale is restored before the comparison, so a failure here does not
    // leave later tests running in German.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    const QString name = backup::BackupFolder::archiveName(QDateTime(QDate(2026, 12, 13), QTime(9, 45, 2)));
    QLocale::setDefault(before);
    // The month stays the English abbreviation "Dec", and the time is packed as zero-padded
    // hhmmss.
    QCOMPARE(name, QStringLiteral("THD47_2026Dec13at094502.thd"));
}

void BackupRestoreTest::warningBoundary() {
    // What the folder takes, subfolders (a killed run's work folder) included.
    QTemporaryDir dir;
    // The work folder nests two levels deep, so size must recurse into subfolders.
    QDir(dir.path()).mkpath(".snapshot-abcdef/deeper");
    writeFile(dir.filePath(".snapshot-abcdef/deeper/hh.sqlite3"), QByteArray(4096, 'x'));
    QFile big(dir.filePath("THD47_a.thd"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // The sizes add up to exactly WarningBytes: 4096 for the nested store, WarningBytes - 4096 -
    // 10 here and 10 for notes.txt. resize makes a sparse file, so size must count file lengths,
    // not blocks on disk.
    QVERIFY(big.resize(backup::BackupFolder::WarningBytes - 4096 - 10)); // sparse
    big.close();
    writeFile(dir.filePath("notes.txt"), QByteArray(10, 'n'));
    QCOMPARE(backup::BackupFolder::size(dir.path()), backup::BackupFolder::WarningBytes);
    // Reaching WarningBytes exactly is not yet too much.
    QVERIFY(!backup::BackupFolder::exceedsWarning(backup::BackupFolder::size(dir.path())));
    // One more byte in notes.txt puts the folder one byte over, which must trigger the warning.
    writeFile(dir.filePath("notes.txt"), QByteArray(11, 'n'));
    QVERIFY(backup::BackupFolder::exceedsWarning(backup::BackupFolder::size(dir.path())));
    // WarningBytes + 1 prints as 512.00 MBytes, rounded to two places.
    QCOMPARE(backup::BackupFolder::sizeText(backup::BackupFolder::WarningBytes + 1), "512.00 MBytes");
    // notes.txt and the hidden work folder are not listed as archives.
    QCOMPARE(backup::BackupFolder::archives(dir.path()), QStringList{"THD47_a.thd"});
}

void BackupRestoreTest::backupThenRestoreBringsBackTheData() {
    Fixture f;
    f.db().exec("INSERT INTO master (Id, Name) VALUES ('A1', 'Kept'), ('A2', 'Also kept')");
    f.db().exec("INSERT INTO activity (Id, Stamp, Activity) VALUES ('A1', '1', 'Feed')");
    f.db().exec("INSERT INTO morphgene (CommonName, Morph, Inheritance) VALUES ('Kept Gecko', 'Clown', 'Recessive')");
    // tree.ini sits in the data folder and is expected in the archive; export/left-out.db sits in
    // a subfolder and is not.
    writeFile(f.folders.data() + "tree.ini", "as at backup");
    QDir(f.folders.data()).mkpath("export");
    writeFile(f.folders.data() + "export/left-out.db", "subfolder");

    const QDateTime at(QDate(2026, 12, 13), QTime(9, 45, 2));
    // The same folder is passed as both arguments, with no extra options and a fixed time, so the
    // archive name can be checked exactly.
    const auto path = f.commands().backup(f.backups(), f.backups(), {}, at);
    QVERIFY(path);
    QCOMPARE(*path, QDir(f.backups()).filePath("THD47_2026Dec13at094502.thd"));
    QVERIFY(f.prompter.saw("Backup process is complete."));
    QVERIFY(!f.prompter.saw("Backups have exceeded 512 MB of disk space.  You may want to delete some."));
    QStringList names;
    // The bound 1 << 32 is built as qint64 so the shift does not overflow int.
    for (const auto& e : archive::ZipArchive::checkedEntries(*path, qint64(1) << 32))
        names << e.name;
    QVERIFY(names.contains("hh.sqlite3"));
    QVERIFY(names.contains("tree.ini"));
    QVERIFY(!names.contains("left-out.db") && !names.contains("export/left-out.db"));
    // No SQLite journal may be archived beside the store.
    QVERIFY(!names.contains("hh.sqlite3-journal"));
    // The archive names the program that wrote it, as its About window does.
    QCOMPARE(archive::ZipArchive::comment(*path), app::ProgramVersion::description());
    // No working files are left next to the archives.
    QCOMPARE(QDir(f.backups()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"THD47_2026Dec13at094502.thd"});

    // A mistake after the backup.
    f.db().exec("DELETE FROM master WHERE Id = 'A2'");
    f.db().exec("UPDATE master SET Name = 'Changed' WHERE Id = 'A1'");
    f.db().exec("INSERT INTO activity (Id, Stamp, Activity) VALUES ('A1', '2', 'Shed')");
    f.db().exec("UPDATE morphgene SET Inheritance = 'Dominant' WHERE CommonName = 'Kept Gecko'");
    writeFile(f.folders.data() + "tree.ini", "changed");
    writeFile(f.folders.data() + "later.ini", "not in the archive");

    // Clearing first lets the restore's exact message sequence be compared; answerYes confirms its
    // one question.
    f.prompter.clear();
    f.prompter.answerYes();
    QVERIFY(f.commands().restore(*path));
    QCOMPARE(f.prompter.texts(), (QStringList{"Restore Process Starting.",
                                              "Data will be Restored from " + QDir::toNativeSeparators(*path),
                                              "Are you sure you want to restore from this backup?",
                                              "Restore process is complete."}));
    // The deleted row, the renamed row and the extra activity are all undone.
    QCOMPARE(f.rows("SELECT Id, Name FROM master ORDER BY Id"),
             (QList<QVariantList>{{"A1", "Kept"}, {"A2", "Also kept"}}));
    QCOMPARE(f.rows("SELECT Stamp FROM activity"), QList<QVariantList>{{"1"}});
    // The keeper's genes of the morphs are data too.
    QCOMPARE(f.rows("SELECT Inheritance FROM morphgene WHERE CommonName = 'Kept Gecko'"), QList<QVariantList>{{"Recessive"}});
    QCOMPARE(readFile(f.folders.data() + "tree.ini"), QByteArray("as at backup"));
    // Files that are absent from the archive are not deleted by a restore.
    QCOMPARE(readFile(f.folders.data() + "later.ini"), QByteArray("not in the archive"));
    // The key and the indexes came back with the table.
    QVERIFY_THROWS_EXCEPTION(std::exception, f.db().exec("INSERT INTO master (Id) VALUES ('A1')"));
    QVERIFY(f.db().scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'activity_Id'").toInt() == 1);
    QCOMPARE(f.db().scalar("PRAGMA integrity_check").toString(), "ok");
}

void BackupRestoreTest::archiveWithoutATableLeavesItAndUpgrades() {
    Fixture f;
    // feedpick has a live row that the archive cannot supply, because the archived store drops
    // that table.
    f.db().exec("INSERT INTO feedpick (Id) VALUES ('L1')");
    f.db().exec("INSERT INTO master (Id, Name, Market) VALUES ('L1', 'Live', 12)");
    f.db().exec("INSERT INTO morphgene (CommonName, Morph, Inheritance) VALUES ('Kept Gecko', 'Pied', 'Recessive')");

    // An archive of the oldest layout (master without Market) lacking a working table.
    QTemporaryDir work;
    {
        // The old store is closed when the block ends, before ZipArchive::create reads its file.
        auto old = test::createOldestLayout(work.filePath("hh.sqlite3"));
        old->exec("DROP TABLE feedpick");
        // The store gets one usersetup row; a store with none is refused, as a
        // foreignStoresChangeNothing row shows.
        old->exec("INSERT INTO usersetup (NextIDNumber) VALUES (1)");
        old->exec("INSERT INTO master (Id, Name) VALUES ('OLD', 'From the archive')");
    }
    const QString archivePath = work.filePath("old.thd");
    archive::ZipArchive::create(archivePath, {{"hh.sqlite3", work.filePath("hh.sqlite3")}});

    f.prompter.answerYes();
    QVERIFY(f.commands().restore(archivePath));
    // master is replaced by the archive's row, while feedpick, missing from the archive, keeps its
    // live row and morphgene keeps the live gene.
    QCOMPARE(f.rows("SELECT Id, Name FROM master"), (QList<QVariantList>{{"OLD", "From the archive"}}));
    QCOMPARE(f.rows("SELECT Id FROM feedpick"), QList<QVariantList>{{"L1"}});
    QCOMPARE(f.rows("SELECT Inheritance FROM morphgene WHERE CommonName = 'Kept Gecko'"), QList<QVariantList>{{"Recessive"}});
    // The upgrade steps brought the restored table to the present layout.
    QVERIFY(f.db().hasColumn("master", "Market"));
    QVERIFY(f.db().hasColumn("master", "soldto"));
}

void BackupRestoreTest::foreignStoresChangeNothing_data() {
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("why");
    // Each row gives SQL to apply to the archived store and a piece of the refusal text that the
    // warning must contain.
    QTest::newRow("master of another shape")
        << QStringList{"DROP TABLE master", "CREATE TABLE master (a TEXT, b TEXT)", "INSERT INTO master VALUES ('x', 'y')"}
        << "its table Master.db is not shaped as ours (it lacks Id, Name, Species, CommonName, Locality and ";
    QTest::newRow("unrelated tables") << QStringList{"CREATE TABLE songs (title TEXT)"} << "none of its tables belong";
    QTest::newRow("a table of records missing") << QStringList{"DROP TABLE activity"} << "it lacks the table Activity.db";
    QTest::newRow("no setup row") << QStringList{"DELETE FROM usersetup"} << "usersetup.DB has 0 setup rows (expected 1)";
}

void BackupRestoreTest::foreignStoresChangeNothing() {
    QFETCH(QStringList, changes);
    QFETCH(QString, why);
    Fixture f;
    f.db().exec("INSERT INTO master (Id, Name) VALUES ('A1', 'Safe'), ('A2', 'Also safe')");
    writeFile(f.folders.data() + "tree.ini", "safe");

    QTemporaryDir work;
    const QString storePath = work.filePath("hh.sqlite3");
    {
        auto other = store::Database::open(storePath);
        // The row whose reason starts with "none" builds an empty store holding only an unrelated
        // table; every other row starts from a snapshot of the live store and then alters it.
        if (why.startsWith("none")) {
            for (const QString& sql : changes)
                other->exec(sql);
        } else {
            // The empty store opened above is closed before snapshot writes to the same path, then
            // the copy is reopened to apply the changes.
            other.reset();
            backup::DatabaseBackup::snapshot(f.db(), storePath);
            other = store::Database::open(storePath);
            for (const QString& sql : changes)
                other->exec(sql);
        }
    }
    writeFile(work.filePath("tree.ini"), "from the archive");
    const QString archivePath = work.filePath("foreign.thd");
    archive::ZipArchive::create(archivePath, {{"hh.sqlite3", storePath}, {"tree.ini", work.filePath("tree.ini")}});

    f.prompter.answerYes();
    // restore returns false for a refused archive.
    QVERIFY(!f.commands().restore(archivePath));
    // The reason is searched for in the last message shown.
    const QString warning = f.prompter.shown().last();
    QVERIFY2(warning.startsWith("warning: Nothing was restored.") && warning.contains(why), qPrintable(warning));
    QVERIFY(!f.prompter.saw("Restore process is complete."));
    QCOMPARE(f.rows("SELECT Id, Name FROM master ORDER BY Id"),
             (QList<QVariantList>{{"A1", "Safe"}, {"A2", "Also safe"}}));
    QVERIFY(!f.db().hasTable("songs"));
    QCOMPARE(readFile(f.folders.data() + "tree.ini"), QByteArray("safe"));
    // StoreHealth must report no problems, so nothing was left half-applied.
    QVERIFY(store::StoreHealth::problems(f.db()).isEmpty());
}

void BackupRestoreTest::olderProgramsBackupPointsToTheImport() {
    Fixture f;
    QTemporaryDir work;
    // The archive holds only MASTER.DB, 2048 zero bytes, and no hh.sqlite3.
    writeFile(work.filePath("MASTER.DB"), QByteArray(2048, '\0'));
    const QString archivePath = work.filePath("THD47_2019Jan01at101010.thd");
    archive::ZipArchive::create(archivePath, {{"MASTER.DB", work.filePath("MASTER.DB")}});
    f.prompter.answerYes();
    QVERIFY(!f.commands().restore(archivePath));
    const QString warning = f.prompter.shown().last();
    // The warning must name the import command, including its ellipsis character, as the way to
    // bring such data in.
    QVERIFY2(warning.contains("holds no hh.sqlite3") && warning.contains("\"Import Older Data Folder…\""),
             qPrintable(warning));
    // Nothing from the archive may reach the data folder.
    QVERIFY(!QFile::exists(f.folders.data() + "MASTER.DB"));
}

void BackupRestoreTest::hostileArchivesChangeNothing_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    // The first three rows are entry names with a parent step, a root or a folder part, and each
    // is refused with the same reason.
    QTest::newRow("parent folder") << "../evil.ini" << QByteArray("x") << "not a plain file name";
    QTest::newRow("absolute path") << "/tmp/evil.ini" << QByteArray("x") << "not a plain file name";
    QTest::newRow("folder part") << "Reports/evil.ini" << QByteArray("x") << "not a plain file name";
    // 4096 bytes that are not a SQLite database, stored under the store's name.
    QTest::newRow("store not SQLite") << "hh.sqlite3" << QByteArray(4096, 'z') << "hh.sqlite3";
    QTest::newRow("no store") << "tree.ini" << QByteArray("x") << "holds no hh.sqlite3";
    // 2 << 20 is 2 MiB of spaces, reported as 2.00 MBytes.
    QTest::newRow("settings file of megabytes") << "big.ini" << QByteArray(2 << 20, ' ')
                                                << "holds big.ini of 2.00 MBytes, far more than a settings file holds";
}

void BackupRestoreTest::hostileArchivesChangeNothing() {
    QFETCH(QString, entry);
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    Fixture f;
    f.db().exec("INSERT INTO master (Id, Name) VALUES ('A1', 'Safe')");
    writeFile(f.folders.data() + "tree.ini", "safe");

    QTemporaryDir work;
    writeFile(work.filePath("payload"), content);
    QList<archive::ZipSource> files{{entry, work.filePath("payload")}};
    // When the bad entry is neither the store nor tree.ini, a valid store with a minimal master
    // table is placed first, so the refusal can only come from the bad entry.
    if (entry != "hh.sqlite3" && entry != "tree.ini") {
        // A good store beside the bad entry: the whole archive is refused all the same.
        {
            auto good = store::Database::open(work.filePath("hh.sqlite3"));
            good->exec("CREATE TABLE master (Id CHAR(50) NOT NULL, Name CHAR(50), PRIMARY KEY (Id))");
        }
        files.prepend({"hh.sqlite3", work.filePath("hh.sqlite3")});
    }
    const QString archivePath = work.filePath("hostile.thd");
    archive::ZipArchive::create(archivePath, files);

    // The root folder's listing is taken before the restore and compared afterwards, to catch
    // files written beside the data folder.
    const QStringList baseBefore = QDir(f.folders.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    f.prompter.answerYes();
    QVERIFY(!f.commands().restore(archivePath));
    const QString warning = f.prompter.shown().last();
    QVERIFY2(warning.startsWith("warning: Nothing was restored.") && warning.contains(why), qPrintable(warning));
    QCOMPARE(f.rows("SELECT Id, Name FROM master"), (QList<QVariantList>{{"A1", "Safe"}}));
    QCOMPARE(readFile(f.folders.data() + "tree.ini"), QByteArray("safe"));
    QCOMPARE(QDir(f.folders.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), baseBefore);
    QVERIFY(!QFile::exists("/tmp/evil.ini"));
    // No .restore-* work folder, hidden ones included, may be left in the base folder.
    QCOMPARE(QDir(f.folders.base()).entryList({".restore-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

void BackupRestoreTest::killedRunsLeaveNothingForLong() {
    Fixture f;
    f.db().exec("INSERT INTO master (Id) VALUES ('A1')");
    QDir().mkpath(f.backups());
    // What killed runs left: a store copy of an older version (no lock, old), one whose process
    // is gone, and the work folder of a run still going, which stays.
    const QString oldCopy = f.backups() + "/.snapshot-OLD123";
    const QString deadCopy = f.backups() + "/.snapshot-DEAD12";
    leaveWorkFolder(oldCopy, false);
    leaveWorkFolder(deadCopy, true);
    // A WorkFolder held open by this test stands for a run still going; its file must survive the
    // backup's clean-up.
    app::WorkFolder running(f.backups(), ".snapshot");
    QVERIFY(running.isValid());
    writeFile(running.filePath("hh.sqlite3"), "in use");
    // The restore's work folder lies beside the base folder: the base path without its trailing
    // separator, plus .restore-OLD123.
    const QString restoreLeft = f.folders.base().chopped(1) + ".restore-OLD123";
    leaveWorkFolder(restoreLeft, true);

    const auto path = f.commands().backup(f.backups(), f.backups());
    QVERIFY(path);
    QVERIFY(!QFileInfo::exists(oldCopy));
    QVERIFY(!QFileInfo::exists(deadCopy));
    QVERIFY(QFileInfo::exists(running.filePath("hh.sqlite3")));
    QVERIFY(QFileInfo::exists(restoreLeft)); // only the restore clears its own

    f.prompter.answerYes();
    QVERIFY(f.commands().restore(*path));
    // Restoring clears the dead restore folder left above.
    QVERIFY(!QFileInfo::exists(restoreLeft));
}

void BackupRestoreTest::tooLittleSpaceSaysHowMuch() {
    QCOMPARE(backup::DatabaseBackup::spaceNeeded(100, 7), 207);
    // Free space equal to the need passes, and -1 as the free space does not refuse; neither call
    // may throw.
    backup::DatabaseBackup::refuseWithoutSpace("/backups", 200, 200);
    backup::DatabaseBackup::refuseWithoutSpace("/backups", 200, -1);
    try {
        // Needing 300 MiB with 100 MiB free throws ZipError, and its message gives both figures in
        // MBytes.
        backup::DatabaseBackup::refuseWithoutSpace("/backups", qint64(300) << 20, qint64(100) << 20);
        QFAIL("a backup that cannot fit was started");
    } catch (const archive::ZipError& e) {
        QVERIFY2(e.message().contains("is too full") && e.message().contains("needs about 300.00 MBytes") &&
                     e.message().contains("100.00 MBytes is free"),
                 qPrintable(e.message()));
    }
}

void BackupRestoreTest::largeFilesAreCopiedInBlocks() {
    Fixture f;
    // A big file beside the store (zeros: a small archive) is restored without being held whole.
    const qint64 big = qint64(192) << 20;
    QFile extra(f.folders.data() + "scan-export.bin");
    QVERIFY(extra.open(QIODevice::WriteOnly));
    QVERIFY(extra.resize(big));
    extra.close();
    const auto path = f.commands().backup(f.backups(), f.backups());
    QVERIFY(path);
    // Removing the file means the restore must bring it back from the archive.
    QVERIFY(QFile::remove(f.folders.data() + "scan-export.bin"));

    // The peak of resident memory from here on (Linux: writing 5 resets it).
    QFile reset("/proc/self/clear_refs");
    QVERIFY2(reset.open(QIODevice::WriteOnly) && reset.write("5") == 1, "the peak of resident memory cannot be reset");
    reset.close();
    f.prompter.answerYes();
    QVERIFY(f.commands().restore(*path));
    QCOMPARE(QFileInfo(f.folders.data() + "scan-export.bin").size(), big);
    // VmHWM is the peak resident size since the reset and VmRSS the current one, both in KB.
    const qint64 peak = statusKb("VmHWM:");
    const qint64 now = statusKb("VmRSS:");
    // 64 * 1024 KB is 64 MiB, a third of the file, so the restore's peak may sit at most that far
    // above current use.
    QVERIFY2(peak - now < 64 * 1024, qPrintable(QString("peak %1 KB, now %2 KB").arg(peak).arg(now)));
}

void BackupRestoreTest::commandsWithoutSelection() {
    Fixture f;
    // An empty path is refused at once with a message and no question.
    QVERIFY(!f.commands().restore(QString()));
    QVERIFY(!f.commands().deleteArchive(QString()));
    QCOMPARE(f.prompter.texts(),
             (QStringList{"Please Select a Backup to Restore.", "You did not select a file to delete"}));

    // No keeps the archive; Yes deletes it.
    QDir().mkpath(f.backups());
    const QString archivePath = QDir(f.backups()).filePath("THD47_x.thd");
    writeFile(archivePath, "zip");
    // The prompter's answer decides the delete: No leaves the file and Yes removes it.
    f.prompter.answerNo();
    QVERIFY(!f.commands().deleteArchive(archivePath));
    QVERIFY(QFile::exists(archivePath));
    f.prompter.answerYes();
    QVERIFY(f.commands().deleteArchive(archivePath));
    QVERIFY(!QFile::exists(archivePath));
    QVERIFY(f.prompter.saw("Are you sure you want to permanently delete this backup?"));
}

void BackupRestoreTest::setLocationIsReadBack() {
    Fixture f;
    const QString folder = f.folders.root() + "elsewhere/";
    // The folder is given with a trailing slash.
    f.commands().setLocation(folder);
    const QString stored = backup::BackupFolder::configured(f.session->files());
    // It is stored without the trailing slash and with native separators.
    QCOMPARE(stored, QDir::toNativeSeparators(f.folders.root() + "elsewhere"));
    QVERIFY(f.prompter.saw("Backup Path has been is set to: " + stored));
    // A backup goes there, the folder made on the way.
    QVERIFY(f.commands().backup(stored, stored));
    QCOMPARE(backup::BackupFolder::archives(stored).size(), 1);
}

void BackupRestoreTest::shutDownRules() {
    Fixture f;
    const auto& files = f.session->files();
    using Where = app::SettingsFiles::Where;
    // Neither flag: no question, no backup.
    QVERIFY(!f.commands().backupAtShutDown());
    QVERIFY(f.prompter.texts().isEmpty());
    // backupremind.ini alone makes the command ask first, and the answer decides.
    files.setFlag(Where::Program, "backupremind.ini", true);
    f.prompter.answerNo();
    QVERIFY(!f.commands().backupAtShutDown());
    f.prompter.answerYes();
    QVERIFY(f.commands().backupAtShutDown());
    QVERIFY(f.prompter.saw("Would you like to backup the database now?"));
    // backup.ini wins without asking (it also switches the reminder off).
    files.setFlag(Where::Program, "backup.ini", true);
    f.prompter.clear();
    // With backup.ini set, the backup runs without any prompt.
    QVERIFY(f.commands().backupAtShutDown());
    QVERIFY(f.prompter.texts().isEmpty());
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(BackupRestoreTest)
#include "BackupRestoreTest.moc"
