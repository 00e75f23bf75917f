/*
 * Drives AnimalIdChange, which renames an animal's ID across the store in two calls: begin asks
 * the confirming question and shows the gauge, then offer takes the typed ID and answers with an
 * Outcome of Changed, Failed, KeepOpen or Located; apply performs the rename without either call.
 * The tests check each table that is rewritten and those left alone, the gauge and message
 * sequence when debug.ini is set, every refusal of a typed ID, abort, and rollback when any one
 * table fails. A store snapshot taken beforehand is compared after each refusal or failure, and
 * the session's recordRewrite flag must be off again at the end.
 */
#include "AnimalRowsFixture.h"
#include "records/AnimalIdChange.h"
#include "records/AnimalRecord.h"

using namespace tovan;
using records::AnimalIdChange;
using Outcome = AnimalIdChange::Outcome;
using test::AnimalRowsFixture;

// Registers Outcome with Qt's meta-type system so QTest data rows can carry it and QFETCH can read
// it back.
Q_DECLARE_METATYPE(Outcome)

class AnimalIdChangeTest : public QObject {
    Q_OBJECT

private slots:
    void rewritesEveryTableThatKeysByTheId();
    void gaugeDebugAndRewriteFlag();
    void refusals_data();
    void refusals();
    void abortedQuestionOrDialog();
    void failureMidwayLeavesEverythingAsBefore_data();
    void failureMidwayLeavesEverythingAsBefore();
    void animalWithoutActivityWritesNoActivityRow();
};

void AnimalIdChangeTest::rewritesEveryTableThatKeysByTheId() {
    AnimalRowsFixture f;
    records::AnimalRecord shown(*f.session, f.prompter);
    QVERIFY(shown.locate("T"));
    AnimalIdChange change(*f.session, f.prompter, &shown);
    f.prompter.answerYes();
    // begin only asks and prepares; nothing is written until offer accepts a new ID.
    QVERIFY(change.begin("T"));
    QCOMPARE(change.offer("NEW-1"), Outcome::Changed);
    QCOMPARE(f.prompter.texts(), QStringList({AnimalIdChange::question("T"), "ID Change is complete."}));
    QCOMPARE(shown.id(), QString("NEW-1"));

    // Photo rows keep their Stamp; only T's two rows take the new Id, and A's photo is untouched.
    QCOMPARE(f.rows("SELECT Id, Stamp FROM photos ORDER BY rowid"),
             QList<QVariantList>({{"NEW-1", "0000*20240101120000"}, {"NEW-1", "20240102120000"},
                                  {"A", "20240103120000"}}));
    // Stamp, Month and Year stay as they were; A's pairing with T follows the new ID.
    QCOMPARE(f.rows("SELECT Id, Stamp, Month, Year, PairedWith FROM activity ORDER BY rowid"),
             QList<QVariantList>({{"NEW-1", "S1", "01", "2024", QVariant()},
                                  {"A", "S2", "02", "2024", "NEW-1"},
                                  {"NEW-1", "S3", "11", "2023", QVariant()},
                                  {"Z", "S4", "03", "2024", "A"}}));
    // Z's SireID and DamID, and its grand-sire fields below, still read T: parent and grandparent
    // columns are not rewritten, only the renamed animal's own row.
    QCOMPARE(f.rows("SELECT Id, SireID, DamID FROM master ORDER BY rowid"),
             QList<QVariantList>({{"A", QVariant(), QVariant()}, {"NEW-1", QVariant(), QVariant()},
                                  {"Z", "T", "A"}}));
    QCOMPARE(f.rows("SELECT Id, GrandSireID, DGrandSireID FROM master2 ORDER BY rowid"),
             QList<QVariantList>({{"A", QVariant(), QVariant()}, {"NEW-1", QVariant(), QVariant()},
                                  {"Z", "T", "T"}}));
    QCOMPARE(f.rows("SELECT Tubid, Animalid FROM tubs ORDER BY rowid"),
             QList<QVariantList>({{1, "A"}, {2, "NEW-1"}, {3, QVariant()}}));
    QCOMPARE(f.rows("SELECT Code, Id FROM mastercodes ORDER BY rowid"),
             QList<QVariantList>({{"000000001", "A"}, {"000000002", "NEW-1"}, {"000000003", "Z"}}));
    // The feeding pick list and the scan queue keep the old ID.
    QCOMPARE(f.rows("SELECT Id FROM feedpick"), QList<QVariantList>({{"T"}}));
    // The scan row stays keyed by code 000000002, which mastercodes now ties to NEW-1, so the
    // queue still reaches the renamed animal through its code.
    QCOMPARE(f.rows("SELECT Codeid FROM scan"), QList<QVariantList>({{"000000002"}}));
}

void AnimalIdChangeTest::gaugeDebugAndRewriteFlag() {
    AnimalRowsFixture f;
    QVERIFY(!f.session->debug());
    // debug.ini is read when the change runs, not only at start.
    f.session->files().setFlag(app::SettingsFiles::Where::Program, "debug.ini", true);
    test::GaugeLog log;
    QList<bool> flagWhileRunning;
    records::Gauge gauge = log.gauge();
    const auto show = gauge.show;
    // The wrapper records the recordRewrite flag at every gauge step, then passes the values on to
    // the log.
    gauge.show = [&](int v, int m) {
        flagWhileRunning << f.session->flags().recordRewrite;
        show(v, m);
    };
    AnimalIdChange change(*f.session, f.prompter, nullptr, gauge);
    f.prompter.answerYes();
    QVERIFY(change.begin("T"));
    QCOMPARE(change.offer("T2"), Outcome::Changed);
    // The activity rows are counted one by one.
    QCOMPARE(log.steps, QStringList({"0/6", "2/6", "1/2", "2/2", "7/6", "hide"}));
    // The first show, at 0/6 from begin, comes before the rewrite starts; the flag is on for the
    // four steps of the rewrite and off again once offer returns.
    QCOMPARE(flagWhileRunning, QList<bool>({false, true, true, true, true}));
    QVERIFY(!f.session->flags().recordRewrite);
    QCOMPARE(f.prompter.texts(),
             QStringList({AnimalIdChange::question("T"), "Photo table processed.", "Activity processed.",
                          "Activity paired processed.", "Master2 processed", "Master processed", "Tubs processed",
                          "Codes processed", "ID Change is complete."}));
}

void AnimalIdChangeTest::refusals_data() {
    QTest::addColumn<QString>("oldId");
    QTest::addColumn<QString>("clutch"); // SQL run first
    QTest::addColumn<QString>("newId");  // empty string: the dialog is never reached
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("messages"); // after the question
    QTest::addColumn<QString>("shownAfter");

    // A is the female and T the male of C1, so the same row serves both the female and the male
    // refusal.
    const QString female = "INSERT INTO clutch (FemaleID, MaleID, ClutchID) VALUES ('A', 'T', 'C1')";
    // A null QString in the newId column marks rows that begin refuses, so offer is never called
    // for them.
    QTest::newRow("female with clutch")
        << "A" << female << QString() << Outcome::Failed
        << QStringList{"The Female Animal A has existing Clutch records. Modification to the ID is not possible."}
        << "A";
    QTest::newRow("male with clutch")
        << "T" << female << QString() << Outcome::Failed
        << QStringList{"The Male Animal T has existing Clutch records. Modification to the ID is not possible."}
        << "T";
    QTest::newRow("single quote") << "T" << "" << "O'Neil" << Outcome::KeepOpen
                                  << QStringList{"Single quotes cannot be used in animal ID."} << "T";
    QTest::newRow("double quote") << "T" << "" << "12\" male" << Outcome::KeepOpen
                                  << QStringList{"Double quotes cannot be used in animal ID."} << "T";
    QTest::newRow("empty") << "T" << "" << "" << Outcome::KeepOpen
                           << QStringList{"Enter the new ID for this animal."} << "T";
    QTest::newRow("blanks") << "T" << "" << "   " << Outcome::KeepOpen
                            << QStringList{"Enter the new ID for this animal."} << "T";
    QTest::newRow("another animal's ID")
        << "T" << "" << "Z" << Outcome::Located
        << QStringList{"Z is already assigned to another animal in the system.",
                       "This record has been located for your convenience."}
        << "Z";
    // Offering the animal's current ID counts as taken: the outcome is Located and the record
    // stays on T.
    QTest::newRow("its own ID") << "T" << "" << "T" << Outcome::Located
                                << QStringList{"T is already assigned to another animal in the system.",
                                               "This record has been located for your convenience."}
                                << "T";
    // An ID matching another one except in letter case is refused, but keeps the dialog open
    // instead of locating Z.
    QTest::newRow("another animal's ID in other case")
        << "T" << "" << "z" << Outcome::KeepOpen
        << QStringList{"z differs only in letter case from Z, which is already assigned to another animal in the "
                       "system."}
        << "T";
    QTest::newRow("leading blank") << "T" << "" << " T2" << Outcome::KeepOpen
                                   << QStringList{"An animal ID may not begin or end with a blank."} << "T";
    QTest::newRow("line break") << "T" << "" << "T\n2" << Outcome::KeepOpen
                                << QStringList{"An animal ID may not contain a line break, a tab or another "
                                               "control character."}
                                << "T";
    // Fifty-one characters pass every check on the typed text, but the store refuses the write, so
    // the outcome is Failed and the message comes from the store engine.
    QTest::newRow("too long for the store")
        << "T" << "" << QString(51, 'x') << Outcome::Failed
        << QStringList{} << "T"; // the engine's message, checked below
}

void AnimalIdChangeTest::refusals() {
    QFETCH(QString, oldId);
    QFETCH(QString, clutch);
    QFETCH(QString, newId);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, messages);
    QFETCH(QString, shownAfter);
    AnimalRowsFixture f;
    if (!clutch.isEmpty())
        f.exec(clutch);
    records::AnimalRecord shown(*f.session, f.prompter);
    QVERIFY(shown.locate(oldId));
    const auto before = f.snapshot();
    test::GaugeLog log;
    AnimalIdChange change(*f.session, f.prompter, &shown, log.gauge());
    f.prompter.answerYes();
    const bool asked = change.begin(oldId);
    // begin returns false exactly for the clutch rows, whose newId is null; an empty but non-null
    // string still reaches offer.
    QCOMPARE(asked, !newId.isNull());
    if (asked)
        QCOMPARE(change.offer(newId), outcome);
    QStringList said = f.prompter.texts();
    QCOMPARE(said.takeFirst(), AnimalIdChange::question(oldId));
    // The engine's message carries detail after its fixed opening, so only its start is compared.
    if (QString(QTest::currentDataTag()) == "too long for the store") {
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith("Text is too long for its field."), qPrintable(said.first()));
    } else {
        QCOMPARE(said, messages);
    }
    // Every refusal leaves the store as it was and the recordRewrite flag off.
    QCOMPARE(f.snapshot(), before);
    QCOMPARE(shown.id(), shownAfter);
    QVERIFY(!f.session->flags().recordRewrite);
    // begin shows the gauge at 0/6 even when it then refuses because of clutch records.
    QCOMPARE(log.steps.first(), QString("0/6"));
    // The dialog stays open with the gauge up; every other ending hides it.
    QCOMPARE(log.steps.last() == "hide", outcome != Outcome::KeepOpen);
}

void AnimalIdChangeTest::abortedQuestionOrDialog() {
    AnimalRowsFixture f;
    const auto before = f.snapshot();
    test::GaugeLog log;
    AnimalIdChange change(*f.session, f.prompter, nullptr, log.gauge());
    f.prompter.answerNo();
    // Answering No makes begin return false without ever showing the gauge.
    QVERIFY(!change.begin("T"));
    QVERIFY(log.steps.isEmpty());

    f.prompter.answerYes();
    // The same object can begin again after a refusal; abort then hides the gauge without writing
    // anything.
    QVERIFY(change.begin("T"));
    change.abort();
    QCOMPARE(log.steps, QStringList({"0/6", "hide"}));
    QCOMPARE(f.snapshot(), before);
}

void AnimalIdChangeTest::failureMidwayLeavesEverythingAsBefore_data() {
    QTest::addColumn<QString>("table");
    // The list follows the order of the rewrite seen in the debug messages: photos, activity,
    // master2, master, tubs, codes.
    for (const char* table : {"photos", "activity", "master2", "master", "tubs", "mastercodes"})
        QTest::newRow(table) << QString(table);
}

// Each table in the order of the rewrite fails in turn: the ones before it are rolled back too.
void AnimalIdChangeTest::failureMidwayLeavesEverythingAsBefore() {
    QFETCH(QString, table);
    AnimalRowsFixture f;
    // Only UPDATE is broken, since the rename rewrites rows in place; the table is broken before
    // the snapshot so the comparison sees only the change's own writes.
    f.breakTable(table, "UPDATE");
    const auto before = f.snapshot();
    test::GaugeLog log;
    records::AnimalRecord shown(*f.session, f.prompter);
    QVERIFY(shown.locate("T"));
    AnimalIdChange change(*f.session, f.prompter, &shown, log.gauge());
    f.prompter.answerYes();
    QVERIFY(change.begin("T"));
    QCOMPARE(change.offer("NEW-1"), Outcome::Failed);
    QCOMPARE(f.snapshot(), before);
    QVERIFY(!f.session->flags().recordRewrite);
    // After the rollback no transaction may be left open on the database.
    QVERIFY(!f.db().inTransaction());
    QVERIFY(f.prompter.shown().contains("warning: broken " + table));
    QVERIFY(!f.prompter.saw(AnimalIdChange::completeMessage()));
    QCOMPARE(log.steps.last(), QString("hide"));
    QCOMPARE(shown.id(), QString("T"));
}

void AnimalIdChangeTest::animalWithoutActivityWritesNoActivityRow() {
    AnimalRowsFixture f;
    // Removing every activity row that holds T as Id or PairedWith leaves nothing in that table to
    // rename.
    f.exec("DELETE FROM activity WHERE Id = 'T' OR PairedWith = 'T'");
    const auto activity = f.rows("SELECT rowid, * FROM activity ORDER BY rowid");
    f.breakTable("activity", "UPDATE"); // any write to it would fail the change
    // apply runs the rename directly, with no question or dialog, and returns true on success even
    // though activity cannot be updated.
    QVERIFY(AnimalIdChange(*f.session, f.prompter).apply("T", "T2"));
    QCOMPARE(f.rows("SELECT rowid, * FROM activity ORDER BY rowid"), activity);
    // rowid 2 in master was T, so that row now holds T2.
    QCOMPARE(f.one("SELECT Id FROM master WHERE rowid = 2"), QVariant("T2"));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(AnimalIdChangeTest)
#include "AnimalIdChangeTest.moc"
