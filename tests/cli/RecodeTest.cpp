/*
 * Drives the command-line tool's recode command against a fresh data folder and checks both its
 * replies and the database afterwards. Each test builds its folder with init, seeds rows directly
 * through store::Database, then runs the tool and compares the exit status, the output streams and
 * the stored rows. animals and racks first run without --yes and expect a refusal that leaves the
 * data untouched, then run with it. badArguments checks that each malformed argument list fails
 * with the same message.
 */
#include "CliRun.h"
#include "TestFolders.h"
#include "ids/ScanCodes.h"
#include "store/Database.h"

#include <QTest>

using namespace tovan;

namespace {

using Run = test::CliRun;
using test::runTool;

// Opens the database afresh for every query, so each read sees what the separate tool run
// committed.
QList<QVariantList> rows(const test::TestFolders& f, const QString& sql) {
    return store::Database::open(f.data() + "hh.sqlite3")->rows(sql);
}

} // namespace

class RecodeTest : public QObject {
    Q_OBJECT

private slots:
    void animals();
    void racks();
    void badArguments();
};

void RecodeTest::animals() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    {
        auto db = store::Database::open(f.data() + "hh.sqlite3");
        db->exec("INSERT INTO master (Id) VALUES ('C'), ('A'), ('B')");
        // Only A has a code and nextcode starts at 6, yet the recode below must code all three
        // animals from 1.
        db->exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000005', 'A')");
        db->exec("UPDATE usersetup SET nextcode = '6'");
    }
    const QList<QVariantList> before = rows(f, "SELECT Code, Id FROM mastercodes");

    // Without --yes the tool prints its own question answered "No", exits 1, and leaves every code
    // and nextcode exactly as before.
    const Run no = runTool(f, {"recode", "animals"});
    QCOMPARE(no.status, 1);
    QVERIFY(no.out.contains(ids::ScanCodes::recodeAnimalsQuestion() + " No"));
    QVERIFY(no.err.contains("Nothing changed."));
    QCOMPARE(rows(f, "SELECT Code, Id FROM mastercodes"), before);
    QCOMPARE(rows(f, "SELECT nextcode FROM usersetup"), QList<QVariantList>({{"6"}}));

    // The flag goes after and then before the subcommand; the second run recodes already recoded
    // data and must give the same result.
    for (const QStringList& args :
         {QStringList{"recode", "animals", "--yes"}, QStringList{"--yes", "recode", "animals"}}) {
        const Run yes = runTool(f, args);
        QCOMPARE(yes.status, 0);
        // Worked: A, B and C get 1, 2 and 3 in Id order, not in their insertion order C, A, B, so
        // nextcode becomes 3 + 1 = 4.
        QVERIFY2(yes.out.contains("3 animal(s) re-coded; nextcode is 4."), qPrintable(yes.out));
        QCOMPARE(rows(f, "SELECT Code, Id FROM mastercodes ORDER BY Code"),
                 QList<QVariantList>({{"000000001", "A"}, {"000000002", "B"}, {"000000003", "C"}}));
    }
}

void RecodeTest::racks() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    store::Database::open(f.data() + "hh.sqlite3")
        ->exec("INSERT INTO rack (Rackid, code) VALUES ('R9', '00009')");
    QCOMPARE(runTool(f, {"recode", "racks"}).status, 1);
    QCOMPARE(rows(f, "SELECT code FROM rack"), QList<QVariantList>({{"00009"}}));
    const Run yes = runTool(f, {"recode", "racks", "--yes"});
    QCOMPARE(yes.status, 0);
    // One rack, 00009, becomes 00001 and nextrackcode becomes 2; rack codes keep five digits where
    // animal codes have nine.
    QVERIFY2(yes.out.contains("1 rack(s) re-coded; nextrackcode is 2."), qPrintable(yes.out));
    QCOMPARE(rows(f, "SELECT code FROM rack"), QList<QVariantList>({{"00001"}}));
}

void RecodeTest::badArguments() {
    test::TestFolders f;
    // No kind, an unknown kind and two kinds all get the same refusal; the folder is never
    // initialised, so these refusals cannot depend on a database.
    for (const QStringList& args : {QStringList{"recode"}, QStringList{"recode", "morphs", "--yes"},
                                    QStringList{"recode", "animals", "racks", "--yes"}}) {
        const Run r = runTool(f, args);
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("recode takes animals or racks"));
    }
    // An unknown command's error output includes the recode usage line.
    QVERIFY(runTool(f, {"frobnicate"}).err.contains("recode animals|racks --yes"));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(RecodeTest)
#include "RecodeTest.moc"
