/*
 * Checks app::Session::start against fresh TestFolders and a ScriptedPrompter that records every
 * text it is given. A new installation must ask nothing, write hh.ini and filter.ini, leave a
 * marker for every schema and list upgrade, and seed counters, morphs, reports and item lists; a
 * second start must reuse that store. A base override must move the data without touching hh.ini.
 * An existing debug.ini must produce a fixed sequence of messages. Scan keys and the collection
 * filter must be read from their files, and a filter change must be written back at shutDown.
 */
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "store/upgrade/ListUpgrade.h"
#include "store/upgrade/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tovan;

namespace {
// A file that cannot be read gives the single line "<missing>", so a comparison fails with a
// visible cause.
QStringList readLines(const QString& path) { return app::TextFile::readLines(path).value_or(QStringList{"<missing>"}); }
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class SessionStartTest : public QObject {
    Q_OBJECT

private slots:
    void newInstallation();
    void baseOverrideLeavesHhIniAlone();
    void debugMessagesInOrder();
    void scanKeysAndFilterFromFiles();
};

void SessionStartTest::newInstallation() {
    test::TestFolders f;
    test::ScriptedPrompter p;
    auto s = app::Session::start(f.options(), p);
    // Nothing shown means a fresh installation runs its steps without asking the keeper anything.
    QVERIFY(s->runShowSteps(p));
    QVERIFY2(p.shown().isEmpty(), qPrintable(p.shown().join('|')));

    // Four lines: the base folder comes second, the report export folder under the workstation
    // third, and a single space fourth.
    const QStringList hh = readLines(f.workstation() + "hh.ini");
    QCOMPARE(hh.size(), 4);
    QCOMPARE(hh.at(1), f.base());
    QCOMPARE(hh.at(2), f.workstation() + "exportreports/");
    QCOMPARE(hh.at(3), QString(" "));
    QCOMPARE(readLines(f.base() + "filter.ini"), QStringList({"false", "false", "false", "false"}));

    // A marker for every schema version and list upgrade, together with no pending steps, shows
    // that a new store needs no upgrade.
    for (const QString& v : store::SchemaUpgrade::versions())
        QVERIFY2(QFile::exists(f.data() + store::SchemaUpgrade::markerName(v)), qPrintable(v));
    for (const QString& m : store::ListUpgrade::markers())
        QVERIFY2(QFile::exists(f.data() + m), qPrintable(m));
    QVERIFY(s->pendingSteps().isEmpty());
    QVERIFY(!QFile::exists(f.data() + "hh.sqlite3.new"));

    store::Database& db = s->db();
    // All three counters start at 1 in a new store.
    QCOMPARE(db.rows("SELECT NextIDNumber, nextcode, nextrackcode FROM usersetup"),
             QList<QVariantList>({{1, "1", "1"}}));
    // Every morph has a distinct five-character code and the next code follows the count; with 30
    // morphs, for example, nextmorphcode would be "31".
    const int morphs = db.scalar("SELECT count(*) FROM morph").toInt();
    QVERIFY(db.scalar("SELECT count(*) FROM species WHERE ClutchPrefix <> ''").toInt() >= 10);
    QVERIFY(morphs > 20);
    QCOMPARE(db.scalar("SELECT count(DISTINCT Code) FROM morph WHERE length(Code) = 5").toInt(), morphs);
    QCOMPARE(db.scalar("SELECT nextmorphcode FROM usersetup").toString(), QString::number(morphs + 1));
    // There are ten reports, all previewed, and the Pc column is empty in every row.
    QCOMPARE(db.rows("SELECT count(*), min(Preview), max(Preview), max(Pc) FROM reports"),
             QList<QVariantList>({{10, "Yes", "Yes", ""}}));
    QCOMPARE(readLines(f.data() + "activityitems.ini").size(), 25);
    QCOMPARE(readLines(f.data() + "fooditems.ini").first(), QString("Pinky Mouse"));

    // A second start opens the same store and asks nothing.
    s.reset();
    auto again = app::Session::start(f.options(), p);
    QVERIFY(p.shown().isEmpty());
    QCOMPARE(again->db().scalar("SELECT count(*) FROM morph").toInt(), morphs);
}

void SessionStartTest::baseOverrideLeavesHhIniAlone() {
    test::TestFolders f;
    app::TextFile::writeLines(f.workstation() + "hh.ini", {"usadate", " ", " ", "true"});
    // The raw bytes are compared, so even a change of line endings would fail the test.
    const QByteArray before = bytes(f.workstation() + "hh.ini");
    app::StartupOptions o = f.options();
    // The override is given without a trailing slash, and folders().base returns it with one.
    o.baseOverride = f.root() + "other";
    test::ScriptedPrompter p;
    auto s = app::Session::start(o, p);
    QCOMPARE(bytes(f.workstation() + "hh.ini"), before);
    QCOMPARE(s->folders().base, f.root() + "other/");
    QVERIFY(QFile::exists(f.root() + "other/Data/hh.sqlite3"));
    // The date setting still comes from the workstation's hh.ini while the data lives under the
    // override.
    QVERIFY(s->hhIni().usDates());
    QCOMPARE(s->db().dateTextFormat(), QString("MM/dd/yyyy"));
}

void SessionStartTest::debugMessagesInOrder() {
    test::TestFolders f;
    app::TextFile::writeLines(f.workstation() + "hh.ini", {"usadate", " ", " ", "true"});
    // An empty debug.ini is enough to turn debug on.
    app::TextFile::writeBytes(f.workstation() + "debug.ini", {});
    test::ScriptedPrompter p;
    auto s = app::Session::start(f.options(), p);
    QVERIFY(s->debug());
    const QString hint =
        "If this is a Client Installation please go to the setup screen and select the appropriate path.";
    // The hint follows each of the two paths left blank in hh.ini, so it appears twice.
    QCOMPARE(p.texts(), QStringList({"Start main form debug.", "super slimey debug version.",
                                     "path to exe is " + f.workstation(), "date format is usadate",
                                     "Client Installation Path not set.  Using Default.", hint,
                                     "Path is being set to :" + f.base(),
                                     "Report export Path not set.  Using Default.", hint, "set database path", "set",
                                     "file lock paths have been set", "database session has been started.",
                                     "database connection has been established.", "tables have been activated.",
                                     "Data filters initialized", "report Data connections made"}));
    // shown() records each text with its kind, so the first entry carries the "message: " prefix.
    QCOMPARE(p.shown().first(), QString("message: Start main form debug."));
}

void SessionStartTest::scanKeysAndFilterFromFiles() {
    test::TestFolders f;
    f.writeHhIni();
    test::ScriptedPrompter p;
    {
        auto s = app::Session::start(f.options(), p);
        // These are the values read when no scankey.ini has been written yet.
        QCOMPARE(s->scanKeys().delimiter, QString("^"));
        QCOMPARE(s->scanKeys().morphKey, QString("@"));
        QCOMPARE(s->scanKeys().caseMode, QString("Y"));
        // shutDown writes the filter, so the click shows up as the third line of filter.ini.
        s->collectionFilter().click(records::CollectionFilter::HideInactives);
        s->shutDown();
    }
    QCOMPARE(readLines(f.base() + "filter.ini"), QStringList({"false", "false", "true", "false"}));
    // The three lines are the delimiter, the morph key and the case mode, in that order.
    app::TextFile::writeLines(f.data() + "scankey.ini", {"~", "#", "N"});
    {
        auto s = app::Session::start(f.options(), p);
        QCOMPARE(s->scanKeys().delimiter, QString("~"));
        QCOMPARE(s->scanKeys().caseMode, QString("N"));
        // The third flag, hide inactives, read back from filter.ini, becomes this filter text.
        QCOMPARE(s->collectionFilter().filterText(), QString("Inactive = 'False'"));
    }
    // A "Show All" mark from the file clears what the lines before it applied.
    app::TextFile::writeLines(f.base() + "filter.ini", {"false", "false", "true", "true"});
    auto s = app::Session::start(f.options(), p);
    QCOMPARE(s->collectionFilter().filterText(), QString());
    QVERIFY(s->collectionFilter().checked(records::CollectionFilter::ShowAll));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(SessionStartTest)
#include "SessionStartTest.moc"
