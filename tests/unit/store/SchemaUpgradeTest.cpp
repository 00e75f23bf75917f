/*
 * Checks that starting a session on an older store brings it up to the present layout. Each
 * upgrade step adds its columns, derives codes and counters, shows its message through the
 * scripted prompter and leaves a marker file in the data folder. A test builds a store at the
 * oldest layout, or at the present layout with one step undone by dropping its columns and
 * deleting its marker. It then edits the store directly with SQL and starts a fresh session so the
 * upgrade runs. Direct edits are made only while no session holds the store.
 */
#include "OldLayout.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "store/Catalogue.h"
#include "store/StoreError.h"

#include <QFile>
#include <QTest>

using namespace tovan;

namespace {

// Reads one value through Database::scalar as text, so a SQL null comes back as an empty string,
// which later checks rely on.
QString codeOf(store::Database& db, const QString& sql, const QVariantList& params = {}) {
    return db.scalar(sql, params).toString();
}

// Collects the first column of every row the query returns, as text and in the query's own order,
// so the SQL must carry an ORDER BY wherever order is compared.
QStringList column(store::Database& db, const QString& sql) {
    QStringList out;
    for (const QVariantList& r : db.rows(sql))
        out << r.value(0).toString();
    return out;
}

// A store at the present layout whose given step looks as if it never ran.
void undoStep(const test::TestFolders& f, const QString& table, const QStringList& columns, const QString& marker) {
    auto db = store::Database::open(f.data() + QStringLiteral("hh.sqlite3"));
    for (const QString& c : columns)
        db->exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, c));
    // An empty marker leaves the marker file in place, so only the missing columns tell the next
    // start that the step has to run again.
    if (!marker.isEmpty())
        QFile::remove(f.data() + marker);
}

// Every start uses the folders' own options and the given prompter, so the prompter's texts
// afterwards are exactly the messages of that start.
std::unique_ptr<app::Session> start(const test::TestFolders& f, test::ScriptedPrompter& p) {
    return app::Session::start(f.options(), p);
}

} // namespace

// Every slot builds its own TestFolders, so no test sees another's store or marker files.
class SchemaUpgradeTest : public QObject {
    Q_OBJECT

private slots:
    void oldestLayoutComesUpThroughEveryStep();
    void sharedCounterArithmetic_data();
    void sharedCounterArithmetic();
    void existingAnimalCodesAreKept();
    void failedStepLeavesDataAndWritesNoMarker();
    void restoredOlderStoreRunsStepAgain();
    void upToDateFolderShowsNoMessage();
};

// Runs every step from the oldest layout in one start and checks both the message order and the
// data each step derives.
void SchemaUpgradeTest::oldestLayoutComesUpThroughEveryStep() {
    test::TestFolders f;
    f.writeHhIni();
    {
        // Scoped so the oldest-layout handle is gone before the session opens the same file.
        auto db = test::createOldestLayout(f.data() + QStringLiteral("hh.sqlite3"));
        // Inserted as C, A, B so that the codes checked below can only follow Id order, not
        // insertion order.
        for (const char* id : {"C", "A", "B"})
            db->exec(QStringLiteral("INSERT INTO master (Id, Name, Sold, Dead, Inactive) VALUES (?, ?, 0, 0, 0)"),
                     {QString::fromLatin1(id), QString(QStringLiteral("name ") + QLatin1String(id))});
        db->exec(QStringLiteral("INSERT INTO master2 (Id, MicroChipID) VALUES ('A', 'chip-A')"));
        for (int i = 0; i < 3; ++i)
            db->exec(QStringLiteral("INSERT INTO activity (Id, Date, Activity, Notes, Stamp) VALUES ('A', ?, 'Feed', ?, ?)"),
                     {QStringLiteral("2024-03-0%1").arg(i + 1), QStringLiteral("note %1").arg(i),
                      QStringLiteral("2024030%1x").arg(i + 1)});
        db->exec(QStringLiteral("INSERT INTO photos (Id, Stamp, Photo) VALUES ('A', '0000*20240101000000', X'89504E47')"));
        db->exec(QStringLiteral("INSERT INTO rack (Rackid, C, R) VALUES ('R1', 2, 2), ('R2', 1, 1)"));
        // Animal B sits in two tubs; the check further down expects the first tub row, R1/3, to
        // become its place.
        db->exec(QStringLiteral("INSERT INTO tubs (Rackid, Tubid, Animalid) VALUES ('R1', 3, 'B'), ('R2', 1, 'B')"));
        db->exec(QStringLiteral("INSERT INTO morph (CommonName, Morph) VALUES ('Ball Python', 'Pastel'), "
                                "('Ball Python', 'Albino')"));
        db->exec(QStringLiteral("INSERT INTO fooditems (Itemname, Onhand) VALUES ('Small Mouse', 10), ('Rat', 2)"));
        for (int i = 0; i < 3; ++i)
            db->exec(QStringLiteral("INSERT INTO clutch (FemaleID, ClutchID) VALUES ('A', ?)"),
                     {QStringLiteral("BP-%1").arg(i)});
        db->exec(QStringLiteral("INSERT INTO feedpick (Id) VALUES ('A')"));
        // NextIDNumber 7 and the keeper's name must pass through every step unchanged.
        db->exec(QStringLiteral("INSERT INTO usersetup (Name, NextIDNumber) VALUES ('Keeper', 7)"));
    }
    // The food list starts in the base folder; the upgrade is expected to move it into the data
    // folder.
    app::TextFile::writeLines(f.base() + QStringLiteral("fooditems.ini"), {QStringLiteral("Small Mouse")});

    test::ScriptedPrompter p;
    auto s = start(f, p);
    // runShowSteps is checked separately because some messages come from steps that run only when
    // shown.
    QVERIFY(s->upgradeSucceeded());
    QVERIFY(s->runShowSteps(p));

    // Messages in the exact order the steps show them; a reordered or skipped step changes this
    // list.
    const QStringList expected{
        QStringLiteral("Conversion Starting for Activity Data."),
        QStringLiteral("Conversion 1.3 Complete for Activity Data."),
        QStringLiteral("Conversion 1.9 Complete."),
        QStringLiteral("Conversion Starting for Version 2.2  Please Click OK and Wait. You Will See a Message When "
                       "Complete."),
        QStringLiteral("data copy done"),
        QStringLiteral("Conversion 2.2 Complete. Please Click OK and Wait."),
        QStringLiteral("Data upgrade to version 222 complete."),
        QStringLiteral("Data upgrade to version 227 complete."),
        QStringLiteral("Data upgrade to version 228 complete."),
        QStringLiteral("Data upgrade to version 229 complete."),
        QStringLiteral("Data upgrade to version 2210 complete."),
        QStringLiteral("Data upgrade to version 2211 complete."),
        QStringLiteral("Data upgrade to version 2212 complete."),
        QStringLiteral("Data upgrade to version 2213 complete."),
        QStringLiteral("Data upgrade to version 2215 complete."),
        QStringLiteral("Data upgrade to version 23 complete."),
        QStringLiteral("Data upgrade to version 231 complete."),
        QStringLiteral("Data upgrade to version 232 complete."),
        QStringLiteral("Data upgrade to version 303 complete."),
        QStringLiteral("Data upgrade to version 37 complete."),
        QStringLiteral("Data upgrade to version 39 complete."),
        QStringLiteral("Data upgrade to version 4 complete."),
        QStringLiteral("Data upgrade to version 45 complete."),
        QStringLiteral("Data upgrade to version 47 complete."),
        QStringLiteral("Data upgrade to activity list complete."),
        QStringLiteral("Data upgrade 305 to activity list complete."),
        QStringLiteral("Data upgrade to version 481 will now proceed. Click ok and wait for completion message."),
        QStringLiteral("The database filter will be set to SHOW ALL for this update.  You may hide inactives once it "
                       "is complete.  Click ok and wait."),
        QStringLiteral("THIS MAY TAKE SEVERAL MINUTES! BE PATIENT AND WAIT FOR THE COMPLETION MESSAGE"),
        QStringLiteral("Data upgrade to version 481 complete."),
    };
    QCOMPARE(p.texts(), expected);
    // After a full upgrade no step is left pending.
    QVERIFY(s->pendingSteps().isEmpty());

    store::Database& db = s->db();
    // Every column of the present layout is there.
    for (const store::TableDef& def : store::Catalogue::tables())
        for (const store::FieldDef& fd : def.fields)
            QVERIFY2(db.hasColumn(def.sqlName, fd.name), qPrintable(def.sqlName + QLatin1Char('.') + fd.name));
    // Animal codes in Id order, counters after the last code; the shared counter's arithmetic.
    QCOMPARE(column(db, QStringLiteral("SELECT Id || '=' || Code FROM mastercodes ORDER BY Code")),
             QStringList({QStringLiteral("A=000000001"), QStringLiteral("B=000000002"), QStringLiteral("C=000000003")}));
    QCOMPARE(column(db, QStringLiteral("SELECT code FROM rack ORDER BY rowid")),
             QStringList({QStringLiteral("00001"), QStringLiteral("00002")}));
    QCOMPARE(column(db, QStringLiteral("SELECT Code FROM morph ORDER BY rowid")),
             QStringList({QStringLiteral("00001"), QStringLiteral("00002")}));
    QCOMPARE(column(db, QStringLiteral("SELECT code FROM fooditems ORDER BY rowid")),
             QStringList({QStringLiteral("00001"), QStringLiteral("00002")}));
    // Clutch barcodes continue from the shared counter after racks, morphs and food items took
    // their codes, giving 00006 to 00008.
    QCOMPARE(column(db, QStringLiteral("SELECT barcode FROM clutch ORDER BY rowid")),
             QStringList({QStringLiteral("00006"), QStringLiteral("00007"), QStringLiteral("00008")}));
    // nextcode 4, nextrackcode 3 after two racks, nextmorphcode 15 from the shared counter, and
    // NextIDNumber 7 untouched.
    QCOMPARE(column(db, QStringLiteral("SELECT nextcode || ',' || nextrackcode || ',' || nextmorphcode || ',' || "
                                       "NextIDNumber || ',' || Name FROM usersetup")),
             QStringList(QStringLiteral("4,3,15,7,Keeper")));
    // The first tub row of an animal gives its place.
    QCOMPARE(codeOf(db, QStringLiteral("SELECT rackid || '/' || tubid FROM master WHERE Id = 'B'")),
             QStringLiteral("R1/3"));
    // Nothing lost, booleans of the steps false, each animal with its second half.
    QCOMPARE(column(db, QStringLiteral("SELECT Notes || ':' || Scented FROM activity ORDER BY Stamp")),
             QStringList({QStringLiteral("note 0:0"), QStringLiteral("note 1:0"), QStringLiteral("note 2:0")}));
    // The photo bytes come through unchanged, with the new cofo column at 0.
    QCOMPARE(codeOf(db, QStringLiteral("SELECT hex(Photo) || ':' || cofo FROM photos")), QStringLiteral("89504E47:0"));
    QCOMPARE(codeOf(db, QStringLiteral("SELECT blue FROM feedpick")), QStringLiteral("0"));
    QCOMPARE(codeOf(db, QStringLiteral("SELECT s1num + s2auto + s3year + s4prompt FROM usersetup")), QStringLiteral("0"));
    // master2 gains a row for each animal that lacked one, with FeedingInterval 0 and no chip.
    QCOMPARE(column(db, QStringLiteral("SELECT Id || ':' || FeedingInterval || ':' || ifnull(MicroChipID, '') "
                                       "FROM master2 ORDER BY Id")),
             QStringList({QStringLiteral("A:0:chip-A"), QStringLiteral("B:0:"), QStringLiteral("C:0:")}));
    // Activity ends up keyed on the pair (Id, Stamp).
    QCOMPARE(db.layout(QStringLiteral("Activity.db")).primaryKey,
             QStringList({QStringLiteral("Id"), QStringLiteral("Stamp")}));
    // The food list moved into the data folder; the kinds list grew without repeating a kind.
    QVERIFY(!QFile::exists(f.base() + QStringLiteral("fooditems.ini")));
    QCOMPARE(app::TextFile::readLines(f.data() + QStringLiteral("fooditems.ini")).value(),
             QStringList(QStringLiteral("Small Mouse")));
    const QStringList kinds = app::TextFile::readLines(f.data() + QStringLiteral("activityitems.ini")).value();
    // The kinds list reaches 25 entries; Follicles appears once even though the list is merged,
    // and the newest kind is appended last.
    QCOMPARE(kinds.size(), 25);
    QCOMPARE(kinds.count(QStringLiteral("Follicles")), 1);
    QCOMPARE(kinds.last(), QStringLiteral("Post Ovulation Shed"));
    // The step announcing SHOW ALL leaves the collection filter empty.
    QVERIFY(s->collectionFilter().filterText().isEmpty());
}

// Columns: table and column the step adds, its marker file, the starting shared counter (empty
// means SQL null), rows to insert, expected codes, and the counter afterwards.
void SchemaUpgradeTest::sharedCounterArithmetic_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("counterAfter");

    // Clutches number from the counter: 12 with three rows gives 00012 to 00014, and the counter
    // ends at 27.
    QTest::newRow("clutches start at the counter") << "clutch" << "barcode" << "v45.ini" << "12" << 3
        << QStringList{"00012", "00013", "00014"} << "27";
    // A null counter makes clutches start at 00001; two rows leave the counter at 3.
    QTest::newRow("clutches, empty counter") << "clutch" << "barcode" << "v45.ini" << "" << 2
        << QStringList{"00001", "00002"} << "3";
    // Food items always start at 00001; with the counter at 12 and two items it ends at 15.
    QTest::newRow("food items start at one") << "fooditems" << "code" << "v303.ini" << "12" << 2
        << QStringList{"00001", "00002"} << "15";
    // With no food items the counter stays at 12 and the marker is still written.
    QTest::newRow("no food items, counter kept") << "fooditems" << "code" << "v303.ini" << "12" << 0
        << QStringList{} << "12";
}

void SchemaUpgradeTest::sharedCounterArithmetic() {
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, marker);
    QFETCH(QString, counter);
    QFETCH(int, rows);
    QFETCH(QStringList, codes);
    QFETCH(QString, counterAfter);

    test::TestFolders f;
    f.writeHhIni();
    test::ScriptedPrompter p;
    // A first start builds a store at the present layout and is destroyed at once, so undoStep
    // works on a closed file.
    start(f, p).reset();
    undoStep(f, table, {field}, marker);
    {
        auto db = store::Database::open(f.data() + QStringLiteral("hh.sqlite3"));
        // Food items already in the fresh store are removed so that only the rows inserted here
        // receive codes.
        db->exec(QStringLiteral("DELETE FROM fooditems"));
        // An empty counter is written as SQL null, not as an empty string, to reach the null
        // branch of the step.
        db->exec(QStringLiteral("UPDATE usersetup SET nextmorphcode = ?"),
                 {counter.isEmpty() ? QVariant() : QVariant(counter)});
        // Each row only needs its key column; the step under test fills the code column.
        const QString keyField = table == QLatin1String("clutch") ? QStringLiteral("FemaleID") : QStringLiteral("Itemname");
        for (int i = 0; i < rows; ++i)
            db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, keyField), {QStringLiteral("x%1").arg(i)});
    }
    p.clear();
    auto s = start(f, p);
    QVERIFY(s->upgradeSucceeded());
    QCOMPARE(column(s->db(), QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(field, table)), codes);
    QCOMPARE(codeOf(s->db(), QStringLiteral("SELECT nextmorphcode FROM usersetup")), counterAfter);
    // The marker appears only because the step finished.
    QVERIFY(QFile::exists(f.data() + marker));
}

// The version 23 step adds the counter columns but must not renumber an animal that already has a
// code.
void SchemaUpgradeTest::existingAnimalCodesAreKept() {
    test::TestFolders f;
    f.writeHhIni();
    test::ScriptedPrompter p;
    start(f, p).reset();
    undoStep(f, QStringLiteral("usersetup"), {QStringLiteral("nextcode"), QStringLiteral("nextrackcode")},
             QStringLiteral("v23.ini"));
    {
        auto db = store::Database::open(f.data() + QStringLiteral("hh.sqlite3"));
        db->exec(QStringLiteral("INSERT INTO master (Id) VALUES ('A'), ('B')"));
        db->exec(QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES ('000000042', 'A')"));
    }
    p.clear();
    auto s = start(f, p);
    // Only the undone step runs, so its message is the only one shown.
    QCOMPARE(p.texts(), QStringList(QStringLiteral("Data upgrade to version 23 complete.")));
    // Animal B is left without a code and A keeps 000000042; nothing new is numbered.
    QCOMPARE(column(s->db(), QStringLiteral("SELECT Code FROM mastercodes")), QStringList(QStringLiteral("000000042")));
    QVERIFY(s->db().hasColumn(QStringLiteral("usersetup"), QStringLiteral("nextrackcode")));
    // nextcode stays null when codes already exist.
    QVERIFY(codeOf(s->db(), QStringLiteral("SELECT nextcode FROM usersetup")).isEmpty());
}

// A counter that is not a number makes the clutch step fail. It must leave the clutch table as it
// was, write no marker, and stay pending.
void SchemaUpgradeTest::failedStepLeavesDataAndWritesNoMarker() {
    test::TestFolders f;
    f.writeHhIni();
    test::ScriptedPrompter p;
    start(f, p).reset();
    undoStep(f, QStringLiteral("clutch"), {QStringLiteral("barcode")}, QStringLiteral("v45.ini"));
    {
        auto db = store::Database::open(f.data() + QStringLiteral("hh.sqlite3"));
        // The shared counter holds text the step cannot turn into a number.
        db->exec(QStringLiteral("UPDATE usersetup SET nextmorphcode = 'abc'"));
        db->exec(QStringLiteral("INSERT INTO clutch (FemaleID, ClutchID) VALUES ('F', 'C1')"));
    }
    p.clear();
    {
        auto s = start(f, p);
        QVERIFY(!s->upgradeSucceeded());
        // Exactly one message, a warning naming the bad value.
        QCOMPARE(p.shown().size(), 1);
        QVERIFY2(p.shown().first().startsWith(QLatin1String("warning: ")) && p.texts().first().contains(QLatin1String("abc")),
                 qPrintable(p.shown().join(QLatin1Char('|'))));
        // The column the step would have added is absent and the existing clutch row is intact.
        QVERIFY(!s->db().hasColumn(QStringLiteral("clutch"), QStringLiteral("barcode")));
        QCOMPARE(codeOf(s->db(), QStringLiteral("SELECT ClutchID FROM clutch")), QStringLiteral("C1"));
        QVERIFY(!QFile::exists(f.data() + QStringLiteral("v45.ini")));
        QCOMPARE(s->pendingSteps(), QStringList(QStringLiteral("v45.ini")));
    }
    // Mended, the next start runs the step.
    store::Database::open(f.data() + QStringLiteral("hh.sqlite3"))->exec(QStringLiteral("UPDATE usersetup SET nextmorphcode = '5'"));
    p.clear();
    auto s = start(f, p);
    QVERIFY(s->upgradeSucceeded());
    QCOMPARE(codeOf(s->db(), QStringLiteral("SELECT barcode FROM clutch")), QStringLiteral("00005"));
}

// A step whose marker exists still runs when its column is missing.
void SchemaUpgradeTest::restoredOlderStoreRunsStepAgain() {
    test::TestFolders f;
    f.writeHhIni();
    test::ScriptedPrompter p;
    start(f, p).reset();
    // The marker stays, the column is gone: an older backup restored over a newer folder.
    undoStep(f, QStringLiteral("master"), {QStringLiteral("soldto")}, QString());
    p.clear();
    auto s = start(f, p);
    QCOMPARE(p.texts(), QStringList(QStringLiteral("Data upgrade to version 4 complete.")));
    // hasColumn accepts the catalogue file name Master.db for the master table.
    QVERIFY(s->db().hasColumn(QStringLiteral("Master.db"), QStringLiteral("soldto")));
}

// A store created fresh at the present layout needs no step, so neither start nor runShowSteps
// shows anything.
void SchemaUpgradeTest::upToDateFolderShowsNoMessage() {
    test::TestFolders f;
    f.writeHhIni();
    test::ScriptedPrompter p;
    start(f, p).reset();
    QVERIFY(p.shown().isEmpty());
    auto s = start(f, p);
    QVERIFY(s->runShowSteps(p));
    QVERIFY(p.shown().isEmpty());
    QVERIFY(s->pendingSteps().isEmpty());
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(SchemaUpgradeTest)
#include "SchemaUpgradeTest.moc"
