// The Backup/Restore window: the folder of backup2.ini with its archives and size, the commands
// with and without a selection, and Set  Location read back by the next window.
#include "backup/BackupWindow.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "backup/BackupFolder.h"
#include "store/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace tovan;

class BackupWindowTest : public QObject {
    Q_OBJECT

private slots:
    void commandsAndLocation();
    void shutDown();
};

namespace {

// A data folder whose backups go to root/backups.
struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    QString backups = folders.root() + "backups";

    Fixture() {
        folders.writeHhIni();
        session = app::Session::start(folders.options(), prompter);
        prompter.clear();
        backup::BackupFolder::setConfigured(session->files(), backups);
    }
};

void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

} // namespace

void BackupWindowTest::commandsAndLocation() {
    Fixture f;
    test::ScriptedPrompter& prompter = f.prompter;
    app::Session* session = f.session.get();
    const QString backups = f.backups;

    QPointer<ui::BackupWindow> w = ui::BackupWindow::showOnce(*session, prompter);
    QCOMPARE(w->objectName(), "Tbackup");
    QCOMPARE(w->windowTitle(), "Backup/Restore");
    // In front of its opener as its dialog, never above other programs.
    QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(w->windowType(), Qt::Dialog);
    QCOMPARE(ui::BackupWindow::showOnce(*session, prompter), w.data());
    auto* list = w->findChild<QListWidget*>("fileList");
    auto* size = w->findChild<QLabel*>("folderSize");
    QCOMPARE(w->shownFolder(), QDir::toNativeSeparators(backups));
    QCOMPARE(list->count(), 0);
    QCOMPARE(size->text(), "0.00 MBytes");
    w->grab().save(QDir::temp().filePath("tovan-backup-window.png"));

    click(w, "restoreButton");
    click(w, "deleteButton");
    QCOMPARE(prompter.texts(), (QStringList{"Please Select a Backup to Restore.", "You did not select a file to delete"}));

    // A backup closes the window; the next one lists the archive.
    click(w, "backupButton");
    QVERIFY(prompter.saw("Backup process is complete."));
    QTRY_VERIFY(w.isNull());
    // An older copy whose name sorts last: the newest archive by its time starts chosen.
    const QStringList made = backup::BackupFolder::archives(backups);
    QCOMPARE(made.size(), 1);
    const QString older = QDir(backups).filePath("THD47_2099Jan01at000000.thd");
    QVERIFY(QFile::copy(QDir(backups).filePath(made[0]), older));
    QFile olderFile(older);
    QVERIFY(olderFile.open(QIODevice::ReadWrite));
    QVERIFY(olderFile.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    olderFile.close();
    w = ui::BackupWindow::showOnce(*session, prompter);
    list = w->findChild<QListWidget*>("fileList");
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(0)->text().startsWith("THD47_"));
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems()[0]->text(), made[0]);
    QVERIFY(w->findChild<QLabel*>("folderSize")->text() != "0.00 MBytes");

    // Restore of the chosen archive after a change (Alt+R as the button).
    session->db().exec("INSERT INTO master (Id) VALUES ('LATER')");
    QCOMPARE(w->findChild<QPushButton*>("restoreButton")->shortcut(), QKeySequence("Alt+R"));
    prompter.answerYes();
    bool restored = false;
    connect(w, &ui::BackupWindow::restored, this, [&] { restored = true; });
    click(w, "restoreButton");
    QVERIFY(restored);
    QVERIFY(prompter.saw("Restore process is complete."));
    QCOMPARE(session->db().scalar("SELECT count(*) FROM master WHERE Id = 'LATER'").toInt(), 0);
    QTRY_VERIFY(w.isNull());

    // Set  Location writes the folder shown; the next window opens there.
    const QString other = f.folders.root() + "other";
    QDir().mkpath(other);
    w = ui::BackupWindow::showOnce(*session, prompter);
    w->showFolder(other);
    QString announced;
    connect(w, &ui::BackupWindow::locationSet, this, [&](const QString& f) { announced = f; });
    click(w, "locationButton");
    QCOMPARE(announced, QDir::toNativeSeparators(other));
    w->close();
    QTRY_VERIFY(w.isNull());
    w = ui::BackupWindow::showOnce(*session, prompter);
    QCOMPARE(w->shownFolder(), QDir::toNativeSeparators(other));
    w->close();
}

void BackupWindowTest::shutDown() {
    Fixture f;
    test::ScriptedPrompter& prompter = f.prompter;
    app::Session* session = f.session.get();
    const QString backups = f.backups;
    using Where = app::SettingsFiles::Where;

    // Neither flag: no question, no archive, no window.
    ui::BackupWindow::atShutDown(*session, prompter, nullptr);
    QVERIFY(prompter.texts().isEmpty());
    QVERIFY(!ui::BackupWindow::open());
    // The reminder asks; No leaves it at that.
    session->files().setFlag(Where::Program, "backupremind.ini", true);
    prompter.answerNo();
    ui::BackupWindow::atShutDown(*session, prompter, nullptr);
    QCOMPARE(backup::BackupFolder::archives(backups).size(), 0);
    // Auto backup: the window backs up without asking, then closes.
    session->files().setFlag(Where::Program, "backup.ini", true);
    prompter.clear();
    ui::BackupWindow::atShutDown(*session, prompter, nullptr);
    QCOMPARE(prompter.texts(), QStringList{"Backup process is complete."});
    QCOMPARE(backup::BackupFolder::archives(backups).size(), 1);
    QTRY_VERIFY(!ui::BackupWindow::open());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(BackupWindowTest)
#include "BackupWindowTest.moc"
