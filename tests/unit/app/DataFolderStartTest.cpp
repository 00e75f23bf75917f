// Start-up on a data folder that is missing or damaged: nothing is made or filled in again
// without the keeper's word.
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

enum Choice { CreateThere = 0, ChooseAnother = 1, Quit = 2 };
const QString noFolder = QStringLiteral("No data folder was found at ");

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
    app::Session::start(o, p);
}

QString storeOf(const QString& base) { return base + QStringLiteral("Data/hh.sqlite3"); }

} // namespace

class DataFolderStartTest : public QObject {
    Q_OBJECT

private slots:
    void missingStoreAsks_data();
    void missingStoreAsks();
    void emptyBaseLineMeansTheDefaultBase();
    void damagedStoreIsRefused_data();
    void damagedStoreIsRefused();
    void workingTablesAreMadeAgain();
};

void DataFolderStartTest::missingStoreAsks_data() {
    QTest::addColumn<QVariantList>("answers");   // choose / pickFolder answers in order
    QTest::addColumn<QString>("opened");         // "" when the start was cancelled, else "base" / "other"
    QTest::addColumn<int>("questions");
    QTest::newRow("quit") << QVariantList{Quit} << QString() << 1;
    QTest::newRow("closed without a choice") << QVariantList{-1} << QString() << 1;
    QTest::newRow("create there") << QVariantList{CreateThere} << "base" << 1;
    QTest::newRow("another folder with a store") << QVariantList{ChooseAnother, "other"} << "other" << 1;
    QTest::newRow("its Data folder picked") << QVariantList{ChooseAnother, "other/Data"} << "other" << 1;
    QTest::newRow("folder picker cancelled, then quit") << QVariantList{ChooseAnother, "", Quit} << QString() << 2;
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
    QCOMPARE(p.pending(), 0);
    QCOMPARE(cancelled, opened.isEmpty());
    const QStringList asked = p.shown().filter("choose: ");
    QCOMPARE(asked.size(), questions);
    QVERIFY2(asked.first().startsWith("choose: " + noFolder + QDir::toNativeSeparators(f.data()) + "."),
             qPrintable(asked.first()));
    QVERIFY(asked.first().contains("[Create a New Data Folder There | Choose Another Folder... | Quit]"));
    QVERIFY(!asked.first().contains("first start"));
    if (questions > 1 && answers.contains("empty"))
        QVERIFY(asked.last().contains(QDir::toNativeSeparators(f.root() + "empty/Data/")));
    // Only the keeper's choice makes a store; a chosen folder is kept in hh.ini.
    QCOMPARE(QFile::exists(storeOf(f.base())), opened == "base");
    QVERIFY(!QFile::exists(storeOf(f.root() + "empty/")));
    if (opened.isEmpty())
        return;
    QCOMPARE(s->folders().base, QString(f.root() + opened + "/"));
    QCOMPARE(app::TextFile::readLines(f.workstation() + "hh.ini")->at(1), s->folders().base);
}

void DataFolderStartTest::emptyBaseLineMeansTheDefaultBase() {
    test::TestFolders f;
    // No default base folder yet: the very first start may make it, once the keeper says so.
    QDir(f.base()).removeRecursively();
    app::TextFile::writeLines(f.workstation() + "hh.ini", {" ", "", " ", "false"});
    const QString previous = QDir::currentPath();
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

void DataFolderStartTest::damagedStoreIsRefused_data() {
    QTest::addColumn<QString>("damage"); // SQL run on the store, or "empty" / "foreign"
    QTest::addColumn<QString>("message");
    QTest::newRow("0-byte file") << "empty" << "is empty (0 bytes)";
    QTest::newRow("foreign file") << "foreign" << "is not a Tovan data file";
    QTest::newRow("activity dropped") << "DROP TABLE activity" << "it lacks the table Activity.db, which holds";
    QTest::newRow("setup and clutches dropped")
        << "DROP TABLE usersetup; DROP TABLE clutch" << "it lacks the tables usersetup.DB, Clutch.DB, which hold";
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
        store::Database::open(path)->exec("CREATE TABLE notes (body TEXT)");
    } else {
        makeDataFolder(f, f.base());
        auto db = store::Database::open(path);
        for (const QString& sql : damage.split("; "))
            db->exec(sql);
    }
    const QStringList tablesBefore = store::Database::open(path)->tableNames();
    const qint64 sizeBefore = QFileInfo(path).size();
    test::ScriptedPrompter p;
    try {
        app::Session::start(f.options(), p);
        QFAIL("a damaged store was opened");
    } catch (const store::DamagedStoreError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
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
    QVERIFY(store::StoreHealth::missingTables(s->db()).isEmpty());
    // The report settings come back with the rows each computer's settings are copied from.
    QCOMPARE(s->db().scalar("SELECT count(*) FROM reports WHERE Pc = ''").toInt(), 10);
}

QTEST_GUILESS_MAIN(DataFolderStartTest)
#include "DataFolderStartTest.moc"
