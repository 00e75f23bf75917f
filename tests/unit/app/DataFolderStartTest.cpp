// Start-up on a data folder that is missing or damaged: nothing is made or filled in again
// without the keeper's word.
#include "ParadoxFixture.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/MissingDataFolder.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "store/StoreHealth.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tovan;

namespace {

// The indices follow the order of the buttons named in the question, as checked in
// missingStoreAsks.
enum Choice { CreateThere = 0, ImportThere = 1, ChooseAnother = 2, Quit = 3 };
// Answers to the question of where the older data comes from during an import.
enum SourceKind { ItsFolder = 0, BackupFile = 1, NoSource = 2 };
const QString noFolder = QStringLiteral("No data folder was found at ");

// Ask makes a missing store lead to the question these tests answer.
app::StartupOptions asking(const test::TestFolders& f) {
    app::StartupOptions o = f.options();
    o.missingStore = app::StartupOptions::MissingStore::Ask;
    return o;
}

// A complete data folder at base, as init makes it.
void makeDataFolder(const test::TestFolders& f, const QString& base) {
    app::StartupOptions o = f.options();
    o.baseOverride = base;
    test::ScriptedPrompter p;
    // The session is dropped at once; only the folder it left on disk is used.
    app::Session::start(o, p);
}

// base is expected to end with a slash, as the folders from TestFolders do.
QString storeOf(const QString& base) { return base + QStringLiteral("Data/hh.sqlite3"); }

} // namespace

class DataFolderStartTest : public QObject {
    Q_OBJECT

private slots:
    void missingStoreAsks_data();
    void missingStoreAsks();
    void emptyBaseLineMeansTheDefaultBase();
    void olderFolderImportedAtTheQuestion_data();
    void olderFolderImportedAtTheQuestion();
    void damagedStoreIsRefused_data();
    void damagedStoreIsRefused();
    void workingTablesAreMadeAgain();
};

void DataFolderStartTest::missingStoreAsks_data() {
    QTest::addColumn<QVariantList>("answers");   // choose / pickFolder answers in order
    QTest::addColumn<QString>("opened");         // "" when the start was cancelled, else "base" / "other"
    QTest::addColumn<int>("questions");
    QTest::newRow("quit") << QVariantList{Quit} << QString() << 1;
    // -1 stands for the question closed without a choice, which cancels the start just as Quit
    // does.
    QTest::newRow("closed without a choice") << QVariantList{-1} << QString() << 1;
    QTest::newRow("create there") << QVariantList{CreateThere} << "base" << 1;
    QTest::newRow("another folder with a store") << QVariantList{ChooseAnother, "other"} << "other" << 1;
    // Picking the Data folder inside a base still opens that base, other.
    QTest::newRow("its Data folder picked") << QVariantList{ChooseAnother, "other/Data"} << "other" << 1;
    // An empty folder answer is a cancelled picker, which leads back to the question.
    QTest::newRow("folder picker cancelled, then quit") << QVariantList{ChooseAnother, "", Quit} << QString() << 2;
    // A picked folder with no store is not made into one; the question comes again, naming that
    // folder's Data path.
    QTest::newRow("a folder without a store is asked about too")
        << QVariantList{ChooseAnother, "empty", Quit} << QString() << 2;
}

void DataFolderStartTest::missingStoreAsks() {
    QFETCH(QVariantList, answers);
    QFETCH(QString, opened);
    QFETCH(int, questions);
    test::TestFolders f;
    const QString other = f.root() + "other/";
    makeDataFolder(f, other);
    QDir().mkpath(f.root() + "empty");
    // hh.ini names a base folder whose store is gone (an unmounted shared folder).
    f.writeHhIni();
    test::ScriptedPrompter p;
    // Non-empty string answers are folder names made absolute under the test root; numbers and the
    // empty string pass through unchanged.
    for (QVariant a : answers) {
        if (a.typeId() == QMetaType::QString && !a.toString().isEmpty())
            a = QString(f.root() + a.toString());
        p.answer(a);
    }
    std::unique_ptr<app::Session> s;
    bool cancelled = false;
    try {
        s = app::Session::start(asking(f), p);
    } catch (const app::StartCancelled&) {
        cancelled = true;
    }
    // Every scripted answer must be used, so an extra or a missing question fails the test.
    QCOMPARE(p.pending(), 0);
    QCOMPARE(cancelled, opened.isEmpty());
    const QStringList asked = p.shown().filter("choose: ");
    QCOMPARE(asked.size(), questions);
    QVERIFY2(asked.first().startsWith("choose: " + noFolder + QDir::toNativeSeparators(f.data()) + "."),
             qPrintable(asked.first()));
    QVERIFY(asked.first().contains(
        "[Start with an empty data folder | Import an older data folder... | Choose another folder... | Quit]"));
    // The "first start" wording appears only when the default base folder does not exist yet, as
    // in the next test.
    QVERIFY(!asked.first().contains("first start"));
    if (questions > 1 && answers.contains("empty"))
        QVERIFY(asked.last().contains(QDir::toNativeSeparators(f.root() + "empty/Data/")));
    // Only the keeper's choice makes a store; a chosen folder is kept in hh.ini.
    QCOMPARE(QFile::exists(storeOf(f.base())), opened == "base");
    QVERIFY(!QFile::exists(storeOf(f.root() + "empty/")));
    if (opened.isEmpty())
        return;
    // The chosen base keeps its trailing slash and is written to the second line of hh.ini.
    QCOMPARE(s->folders().base, QString(f.root() + opened + "/"));
    QCOMPARE(app::TextFile::readLines(f.workstation() + "hh.ini")->at(1), s->folders().base);
}

void DataFolderStartTest::emptyBaseLineMeansTheDefaultBase() {
    test::TestFolders f;
    // No default base folder yet: the very first start may make it, once the keeper says so.
    QDir(f.base()).removeRecursively();
    // The base line holds nothing, so the default base is used rather than a folder relative to
    // the current one.
    app::TextFile::writeLines(f.workstation() + "hh.ini", {" ", "", " ", "false"});
    const QString previous = QDir::currentPath();
    // The current folder is moved to the test root so that a store wrongly made relative to it
    // would show up as root/Data.
    QDir::setCurrent(f.root());
    test::ScriptedPrompter p;
    p.answer(CreateThere);
    auto s = app::Session::start(asking(f), p);
    QDir::setCurrent(previous);
    QCOMPARE(s->folders().base, f.base());
    QVERIFY(QFile::exists(storeOf(f.base())));
    QVERIFY(!QFile::exists(f.root() + "Data"));
    QCOMPARE(app::TextFile::readLines(f.workstation() + "hh.ini")->at(1), f.base());
    QVERIFY(p.shown().filter("choose: ").value(0).contains("first start"));
}

void DataFolderStartTest::olderFolderImportedAtTheQuestion_data() {
    QTest::addColumn<QVariantList>("answers"); // choose / pickFolder answers in order
    QTest::addColumn<int>("animals");          // -1: the start was cancelled
    QTest::addColumn<QString>("warning");      // a warning shown on the way, or ""
    // ItsFolder followed by a folder path imports that folder's Master.db, whose two rows become
    // two animals.
    QTest::newRow("older folder imported") << QVariantList{ImportThere, ItsFolder, "older"} << 2 << QString();
    QTest::newRow("damaged folder refused, then quit")
        << QVariantList{ImportThere, ItsFolder, "broken", Quit} << -1 << "Master.db is damaged";
    // Without a source the question returns, and an empty folder is then made, with no animals and
    // no import.
    QTest::newRow("no source given, then an empty folder")
        << QVariantList{ImportThere, NoSource, CreateThere} << 0 << QString();
    // When the picker is cancelled, no import runs, so importEnded is never called.
    QTest::newRow("folder picker cancelled, then quit") << QVariantList{ImportThere, ItsFolder, "", Quit} << -1 << QString();
}

void DataFolderStartTest::olderFolderImportedAtTheQuestion() {
    QFETCH(QVariantList, answers);
    QFETCH(int, animals);
    QFETCH(QString, warning);
    test::TestFolders f;
    f.writeHhIni();
    QDir().mkpath(f.root() + "older");
    // Two text fields and two rows, one name with a non-ASCII letter, to check that text survives
    // the import.
    test::writeParadoxTable(f.root() + "older/Master.db", {{"Id", 'A', 20}, {"Name", 'A', 30}},
                            {{"B1", "Crème"}, {"B2", "Rex"}});
    QDir().mkpath(f.root() + "broken");
    app::TextFile::writeBytes(f.root() + "broken/Master.db", "not a table at all");
    test::ScriptedPrompter p;
    for (QVariant a : answers) {
        if (a.typeId() == QMetaType::QString && !a.toString().isEmpty())
            a = QString(f.root() + a.toString());
        p.answer(a);
    }
    app::StartupOptions options = asking(f);
    QStringList progressed;
    // Only the last progress call for a table, where done equals total, is recorded.
    options.importProgress = [&](const QString& table, qint64 done, qint64 total) {
        if (done == total)
            progressed << QStringLiteral("%1 %2").arg(table).arg(total);
    };
    int ended = 0; // the desktop closes its progress window there, refused or not
    options.importEnded = [&] { ++ended; };
    std::unique_ptr<app::Session> s;
    try {
        s = app::Session::start(options, p);
    } catch (const app::StartCancelled&) {
    }
    QCOMPARE(p.pending(), 0);
    // importEnded runs once for each import actually tried, refused or not.
    QCOMPARE(ended, answers.contains("older") || answers.contains("broken") ? 1 : 0);
    const QStringList warnings = p.shown().filter("warning: ");
    QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty()) {
        QVERIFY2(warnings.first().contains(warning), qPrintable(warnings.first()));
        QVERIFY(warnings.first().endsWith("Nothing was imported."));
    }
    QCOMPARE(bool(s), animals >= 0);
    if (!s) {
        // A refused import leaves nothing behind, not even its work folder.
        QVERIFY(!QFile::exists(storeOf(f.base())));
        // A refused import also removes its base.importing work folder.
        QVERIFY(!QFileInfo::exists(f.root() + "base.importing"));
        return;
    }
    QCOMPARE(s->folders().base, f.base());
    QCOMPARE(s->db().scalar("SELECT count(*) FROM master").toInt(), animals);
    // importedAtStart is set only when an import ran, which here is the case with animals.
    QCOMPARE(bool(s->importedAtStart()), animals > 0);
    if (animals > 0) {
        QCOMPARE(s->db().scalar("SELECT Name FROM master WHERE Id = 'B1'").toString(), QString("Crème"));
        QCOMPARE(s->importedAtStart()->tables.value(0).rows, 2);
        QVERIFY2(progressed.contains("Master.db 2"), qPrintable(progressed.join("; ")));
        QVERIFY(s->upgradeSucceeded());
    }
}

void DataFolderStartTest::damagedStoreIsRefused_data() {
    QTest::addColumn<QString>("damage"); // SQL run on the store, or "empty" / "foreign"
    QTest::addColumn<QString>("message");
    QTest::newRow("0-byte file") << "empty" << "is empty (0 bytes)";
    QTest::newRow("foreign file") << "foreign" << "is not a Tovan data file";
    // Missing tables are named by their older file names, in the singular or plural form of the
    // sentence.
    QTest::newRow("activity dropped") << "DROP TABLE activity" << "it lacks the table Activity.db, which holds";
    QTest::newRow("setup and clutches dropped")
        << "DROP TABLE usersetup; DROP TABLE clutch" << "it lacks the tables usersetup.DB, Clutch.DB, which hold";
    // With only the setup table left, the message lists the three missing animal tables.
    QTest::newRow("animals dropped, setup row kept")
        << "DROP TABLE master; DROP TABLE master2; DROP TABLE mastercodes" << "Master.db, Master2.db, mastercodes.db";
}

void DataFolderStartTest::damagedStoreIsRefused() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    test::TestFolders f;
    f.writeHhIni();
    const QString path = storeOf(f.base());
    if (damage == "empty") {
        QDir().mkpath(f.data());
        app::TextFile::writeBytes(path, {});
    } else if (damage == "foreign") {
        QDir().mkpath(f.data());
        // A valid SQLite file that holds none of the expected tables.
        store::Database::open(path)->exec("CREATE TABLE notes (body TEXT)");
    } else {
        // A complete store is made first and then damaged with the row's SQL.
        makeDataFolder(f, f.base());
        auto db = store::Database::open(path);
        for (const QString& sql : damage.split("; "))
            db->exec(sql);
    }
    // The table list and the file size are taken before the start, to prove afterwards that it
    // changed nothing.
    const QStringList tablesBefore = store::Database::open(path)->tableNames();
    const qint64 sizeBefore = QFileInfo(path).size();
    test::ScriptedPrompter p;
    try {
        app::Session::start(f.options(), p);
        QFAIL("a damaged store was opened");
    } catch (const store::DamagedStoreError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        // The message also points at the backups folder under the base.
        QVERIFY2(e.message().contains("(kept in " + QDir::toNativeSeparators(f.base() + "backups") + ")"),
                 qPrintable(e.message()));
        QCOMPARE(e.path(), path);
    }
    // Nothing was added to the file.
    QCOMPARE(QFileInfo(path).size(), sizeBefore);
    QCOMPARE(store::Database::open(path)->tableNames(), tablesBefore);
}

void DataFolderStartTest::workingTablesAreMadeAgain() {
    test::TestFolders f;
    f.writeHhIni();
    makeDataFolder(f, f.base());
    {
        auto db = store::Database::open(storeOf(f.base()));
        for (const char* t : {"feedpick", "scan", "reports"})
            db->exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    }
    test::ScriptedPrompter p;
    auto s = app::Session::start(f.options(), p);
    // The session makes the dropped working tables again instead of refusing the store.
    QVERIFY(store::StoreHealth::missingTables(s->db()).isEmpty());
    // The report settings come back with the rows each computer's settings are copied from.
    QCOMPARE(s->db().scalar("SELECT count(*) FROM reports WHERE Pc = ''").toInt(), 10);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(DataFolderStartTest)
#include "DataFolderStartTest.moc"
