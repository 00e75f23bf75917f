/*
 * Checks that app::OpenedFile tells a backup from an animal transfer file by what the file holds
 * rather than by its name, and that restoreInto asks where to restore. The OpenedFiles fixture
 * starts a session over test folders, adds one animal, then makes a real backup and exports that
 * animal, giving one genuine file of each kind. Its helpers write raw files and zips with chosen
 * entry names for the other cases. identify returns a kind together with a why message, which is
 * empty for the two recognised kinds. restoreInto is driven only by answers queued on a
 * ScriptedPrompter before the call.
 */
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/OpenedFile.h"
#include "app/Session.h"
#include "archive/ZipArchive.h"
#include "backup/BackupCommands.h"
#include "store/Database.h"
#include "transfer/AnimalTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tovan;
using Kind = app::OpenedFile::Kind;

namespace {

// A collection with one animal, its backup and its transfer file, and files that are neither.
struct OpenedFiles {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    // Members are destroyed in reverse order of declaration, so the session goes before the
    // prompter and the folders it was started with.
    std::unique_ptr<app::Session> session;
    // Each path is left empty if its command returned nothing, and toldApartByContent checks both
    // before relying on them.
    QString backup, transfer;

    OpenedFiles() {
        folders.writeHhIni();
        session = app::Session::start(folders.options(), prompter);
        // One animal, F1, with rows in both master and master2, gives the export something to
        // carry.
        session->db().exec("INSERT INTO master (Id, Name, Sex) VALUES ('F1', 'Bella', 'F')");
        session->db().exec("INSERT INTO master2 (Id) VALUES ('F1')");
        backup = backup::BackupCommands(*session, prompter).makeBackup(folders.root() + "backups").value_or(QString());
        // The Yes is queued for the export, and clear resets the prompter before any test reads
        // it.
        prompter.answerYes();
        transfer = transfer::AnimalTransfer(*session, prompter).exportAnimal("F1").value_or(QString());
        prompter.clear();
    }
    // Returns the path even when the file could not be opened, so a failed write shows up later as
    // a wrong kind rather than here.
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = folders.root() + name;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }
    // Only the entry names matter to identify: each entry's content is a one-byte "x" taken from a
    // scratch file written beside the zip.
    QString zipOf(const QString& name, const QStringList& entries) const {
        QList<archive::ZipSource> sources;
        for (const QString& e : entries)
            sources << archive::ZipSource{e, file(QString("entry%1.src").arg(sources.size()), "x")};
        const QString path = folders.root() + name;
        archive::ZipArchive::create(path, sources);
        return path;
    }
};

} // namespace

class OpenedFileTest : public QObject {
    Q_OBJECT

private slots:
    void toldApartByContent();
    void restoreIntoAsksWhere();
};

void OpenedFileTest::toldApartByContent() {
    OpenedFiles f;
    QVERIFY(!f.backup.isEmpty() && !f.transfer.isEmpty());
    // The names prove nothing: both are .thd and either may be renamed.
    const QString renamedBackup = f.folders.root() + "exportanimal.thd";
    QVERIFY(QFile::copy(f.backup, renamedBackup));
    const QString renamedTransfer = f.folders.root() + "THD47_2026Dec13at094502.thd";
    QVERIFY(QFile::copy(f.transfer, renamedTransfer));
    // This is the tail of the message for unrecognised files; the checks below also require the
    // file's own path in that message.
    const QString neither = "is neither a backup nor an animal transfer file of Tovan Husbandry Database.";
    const struct {
        const char* what;
        QString path;
        Kind kind;
        QString why; // part of the message
    } cases[] = {
        {"backup", f.backup, Kind::Backup, {}},
        {"backup renamed", renamedBackup, Kind::Backup, {}},
        {"transfer file", f.transfer, Kind::AnimalTransfer, {}},
        {"transfer file renamed", renamedTransfer, Kind::AnimalTransfer, {}},
        {"transfer file with a foreign entry", f.zipOf("mixed.thd", {"Master.db", "notes.txt"}), Kind::Other, neither},
        {"tables without the animal", f.zipOf("partial.thd", {"Activity.db", "Clutch.DB"}), Kind::Other, neither},
        {"another zip", f.zipOf("photos.thd", {"a.jpg"}), Kind::Other, neither},
        // libzip writes no file for an archive without entries: its end record alone.
        {"empty zip", f.file("empty.thd", QByteArray("PK\x05\x06") + QByteArray(18, '\0')), Kind::Other, neither},
        {"not a zip", f.file("text.thd", "just text"), Kind::Other, neither},
        {"unsafe entry", f.zipOf("unsafe.thd", {"../hh.sqlite3"}), Kind::Other, "not a plain file name"},
        {"missing", f.folders.root() + "gone.thd", Kind::Other, "does not exist"},
    };
    // Recognised kinds must give an empty why; every other case must contain the expected part and
    // the native form of its path.
    for (const auto& c : cases) {
        const app::OpenedFile::Identified got = app::OpenedFile::identify(c.path);
        QVERIFY2(got.kind == c.kind, c.what);
        // For "missing", for example, why must contain "does not exist" and the root folder
        // followed by gone.thd in native separators.
        QVERIFY2(c.why.isEmpty() ? got.why.isEmpty() : got.why.contains(c.why), qPrintable(QString(c.what) + ": " + got.why));
        if (!c.why.isEmpty())
            QVERIFY2(got.why.contains(QDir::toNativeSeparators(c.path)), c.what);
    }
}

void OpenedFileTest::restoreIntoAsksWhere() {
    QTemporaryDir dir;
    const QString planned = dir.path() + "/Tovan/";
    const QString other = dir.path() + "/Other";
    // The archive is never created: only the question and the returned folder are checked.
    const QString archive = dir.path() + "/THD47_2026Dec13at094502.thd";
    const struct {
        const char* what;
        QVariantList answers;
        std::optional<QString> into;
    } cases[] = {
        {"this folder", {0}, planned},
        {"another folder", {1, other}, other},
        {"another folder, cancelled", {1, QString()}, std::nullopt},
        {"do not restore", {2}, std::nullopt},
        {"box closed", {-1}, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh prompter for each case, so pending and the first text belong to that case alone.
        test::ScriptedPrompter prompter;
        for (const QVariant& a : c.answers)
            prompter.answer(a);
        QCOMPARE(app::OpenedFile::restoreInto(archive, planned, prompter), c.into);
        // Every queued answer is used up, including the folder answer in the two "another folder"
        // cases.
        QCOMPARE(prompter.pending(), 0);
        // The first text is the question, and it must name both the archive's file name and the
        // planned folder.
        const QString question = prompter.texts().value(0);
        QVERIFY2(question.contains("THD47_2026Dec13at094502.thd") && question.contains(QDir::toNativeSeparators(planned)),
                 qPrintable(question));
    }
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(OpenedFileTest)
#include "OpenedFileTest.moc"
