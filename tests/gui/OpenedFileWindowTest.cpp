// The program started on a file (a double-clicked .thd): a backup restored into the open data
// folder, an animal transfer file imported, anything else named, each through the main window.
#include "FrameFixture.h"
#include "backup/BackupCommands.h"
#include "transfer/AnimalTransfer.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tovan;

// Each slot passes one kind of file to the main window's openFile, then checks the prompter's
// messages and the tables.
class OpenedFileWindowTest : public QObject {
    Q_OBJECT

private slots:
    void backupIsRestoredAfterItsQuestion();
    void transferFileIsImported();
    void otherFilesAreNamed();
};

void OpenedFileWindowTest::backupIsRestoredAfterItsQuestion() {
    test::FrameFixture f;
    f.add({"A1"});
    f.add({"A2"});
    // The backup is taken while both A1 and A2 exist. A2 is then deleted from master2 and master,
    // so only a real restore brings the count back to 2.
    const auto archive = backup::BackupCommands(*f.session, f.prompter).makeBackup(f.folders.root() + "backups");
    QVERIFY(archive);
    f.db().exec("DELETE FROM master2 WHERE Id = 'A2'");
    f.db().exec("DELETE FROM master WHERE Id = 'A2'");
    // The window opens after the deletion. Clearing the prompter drops the setup's messages, so
    // later checks see only openFile's.
    f.open();
    f.prompter.clear();

    // Declined: nothing changes.
    f.prompter.answerNo();
    // The queued No answers the restore question, so master still holds one animal.
    f.window->openFile(*archive);
    QCOMPARE(f.one("SELECT count(*) FROM master").toInt(), 1);

    f.prompter.clear();
    f.prompter.answerYes();
    f.window->openFile(*archive);
    // A confirmed restore shows four texts: a start note, the source path in native separators,
    // the question, and a completion note.
    QCOMPARE(f.prompter.texts(), (QStringList{"Restore Process Starting.",
                                              "Data will be Restored from " + QDir::toNativeSeparators(*archive),
                                              "Are you sure you want to restore from this backup?",
                                              "Restore process is complete."}));
    QCOMPARE(f.one("SELECT count(*) FROM master").toInt(), 2);
    QVERIFY(f.window->record().locate("A2")); // the window reads the restored tables
}

void OpenedFileWindowTest::transferFileIsImported() {
    QString file;
    {
        // The seller fixture lives in its own scope, so its session and folders end before the
        // buyer's fixture starts. The export is copied to the temp folder so it outlives them.
        test::FrameFixture seller;
        seller.add({"T1", "M", false, false, false, "Sold one"});
        seller.prompter.answerYes();
        const auto made = transfer::AnimalTransfer(*seller.session, seller.prompter).exportAnimal("T1");
        QVERIFY(made);
        file = QDir::tempPath() + "/tovan-opened-transfer.thd";
        // A leftover from an earlier run is removed first, because QFile::copy does not overwrite
        // an existing file.
        QFile::remove(file);
        QVERIFY(QFile::copy(*made, file));
    }
    test::FrameFixture f;
    f.add({"A1"});
    f.open();
    f.prompter.clear();
    f.prompter.answerYes();
    f.window->openFile(file);
    // The temp file is removed before the checks, so a failing QCOMPARE, which returns early,
    // still leaves nothing behind.
    QFile::remove(file);
    QCOMPARE(f.prompter.texts(), (QStringList{"Data will be extracted from " + QDir::toNativeSeparators(file),
                                              "Are you sure you want to import from this file?",
                                              "Import process complete."}));
    // The name carried in the transfer file now sits in the buyer's master table.
    QCOMPARE(f.one("SELECT Name FROM master WHERE Id = 'T1'").toString(), "Sold one");
    QCOMPARE(f.window->record().id(), "T1"); // shown once imported
}

void OpenedFileWindowTest::otherFilesAreNamed() {
    test::FrameFixture f;
    f.open();
    // Two failing cases: a .thd file holding plain text, and a path that does not exist.
    const QString text = f.folders.root() + "notes.thd";
    QFile t(text);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("not an archive");
    t.close();
    for (const QString& path : QStringList{text, f.folders.root() + "gone.thd"}) {
        f.prompter.clear();
        f.window->openFile(path);
        // Each case yields exactly one message, a warning naming the file, and no question. On
        // failure, QVERIFY2 prints the actual message.
        QCOMPARE(f.prompter.shown().size(), 1);
        QVERIFY2(f.prompter.shown().first().startsWith("warning: The file " + QDir::toNativeSeparators(path)),
                 qPrintable(f.prompter.shown().first()));
    }
    // The fixture added no animals, and neither file imported one.
    QCOMPARE(f.one("SELECT count(*) FROM master").toInt(), 0);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(OpenedFileWindowTest)
#include "OpenedFileWindowTest.moc"
