/*
 * Exercises AnimalDeletion against an AnimalRowsFixture store that, as the assertions show, holds
 * animals A, T and Z in that rowid order, with clutch rows added so that T and Z each appear as
 * both mother and father. Each test queues the prompter's answers, runs the deletion, and reads
 * rows back to check what went and what stayed. A GaugeLog records every gauge step, so the
 * progress sequence is pinned exactly. Other cases check that a refusal or a failing table leaves
 * a snapshot of the store unchanged, and that an AnimalRecord showing the deleted animal moves on
 * to another one afterwards.
 */
#include "AnimalRowsFixture.h"
#include "records/AnimalDeletion.h"
#include "records/AnimalRecord.h"

using namespace tovan;
using records::AnimalDeletion;
using test::AnimalRowsFixture;

namespace {

// T is the mother of one clutch and the father of another.
void addClutches(AnimalRowsFixture& f) {
    // C1 has T as mother and C2 has T as father, so deleting T shows which side is removed; C3
    // gives Z the same two roles for onlyClutchesAsMotherGo.
    f.exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID) VALUES ('T', 'A', 'C1'), ('Z', 'T', 'C2'), "
           "('A', 'Z', 'C3')");
}

} // namespace

class AnimalDeletionTest : public QObject {
    Q_OBJECT

private slots:
    void deletesExactlyWhatHangsFromTheAnimal();
    void onlyClutchesAsMotherGo();
    void answersOtherThanYesAndOk_data();
    void answersOtherThanYesAndOk();
    void failureMidwayLeavesEverythingAsBefore_data();
    void failureMidwayLeavesEverythingAsBefore();
    void showsTheAnimalThatFollows_data();
    void showsTheAnimalThatFollows();
};

void AnimalDeletionTest::deletesExactlyWhatHangsFromTheAnimal() {
    AnimalRowsFixture f;
    addClutches(f);
    test::GaugeLog log;
    // Two Yes answers are queued, one for the warning and one for the confirming question; run
    // returns true only once both are accepted.
    f.prompter.answerYes();
    f.prompter.answerYes();
    QVERIFY(AnimalDeletion(*f.session, f.prompter, nullptr, log.gauge()).run("T"));
    // The questions name what goes, and Enter on either answers No.
    const QString warning = AnimalDeletion::warningQuestion() +
                            "\n\nT will be deleted with its 2 activity records, 2 photos and 1 clutch record.";
    // The counts are T's own rows: 2 activity rows held under T (A's row that pairs with T is not
    // counted), 2 photos and 1 clutch, C1 only.
    QCOMPARE(f.prompter.defaultOf(warning), app::Prompter::Default::No);
    QCOMPARE(f.prompter.defaultOf(AnimalDeletion::question("T")), app::Prompter::Default::No);
    QCOMPARE(f.prompter.texts(), QStringList({warning, AnimalDeletion::question("T"),
                                              "Deletion process complete."}));
    // Six steps are counted; the gauge is shown at 0 twice before advancing through 1 to 6, and is
    // hidden at the end.
    QCOMPARE(log.steps, QStringList({"0/6", "0/6", "1/6", "2/6", "3/6", "4/6", "5/6", "6/6", "hide"}));

    // T's master, master2 and mastercodes rows are gone, while A and Z keep their order.
    QCOMPARE(f.rows("SELECT Id FROM master ORDER BY rowid"), QList<QVariantList>({{"A"}, {"Z"}}));
    QCOMPARE(f.rows("SELECT Id FROM master2 ORDER BY rowid"), QList<QVariantList>({{"A"}, {"Z"}}));
    QCOMPARE(f.rows("SELECT Code, Id FROM mastercodes ORDER BY rowid"),
             QList<QVariantList>({{"000000001", "A"}, {"000000003", "Z"}}));
    QCOMPARE(f.rows("SELECT Id FROM photos"), QList<QVariantList>({{"A"}}));
    // A's pairing with T stays part of A's history.
    QCOMPARE(f.rows("SELECT Id, Stamp, PairedWith FROM activity ORDER BY rowid"),
             QList<QVariantList>({{"A", "S2", "T"}, {"Z", "S4", "A"}}));
    // The tub stays, empty.
    QCOMPARE(f.rows("SELECT Rackid, Tubid, Animalid FROM tubs ORDER BY rowid"),
             QList<QVariantList>({{"R1", 1, "A"}, {"R1", 2, QVariant()}, {"R1", 3, QVariant()}}));
    // C1, where T is the mother, is gone; C2, where T is the father, stays.
    QCOMPARE(f.rows("SELECT ClutchID FROM clutch ORDER BY rowid"), QList<QVariantList>({{"C2"}, {"C3"}}));
    // Other animals' parent fields, the pick list and the scan queue keep the ID.
    QCOMPARE(f.rows("SELECT SireID FROM master WHERE Id = 'Z'"), QList<QVariantList>({{"T"}}));
    QCOMPARE(f.rows("SELECT GrandSireID FROM master2 WHERE Id = 'Z'"), QList<QVariantList>({{"T"}}));
    QCOMPARE(f.rows("SELECT Id FROM feedpick"), QList<QVariantList>({{"T"}}));
    QCOMPARE(f.one("SELECT count(*) FROM scan"), QVariant(1));
}

void AnimalDeletionTest::onlyClutchesAsMotherGo() {
    AnimalRowsFixture f;
    addClutches(f);
    f.prompter.answerYes();
    f.prompter.answerYes();
    QVERIFY(AnimalDeletion(*f.session, f.prompter).run("Z"));
    // Z is the mother of C2 and the father of C3: only C2 goes.
    QCOMPARE(f.rows("SELECT ClutchID, FemaleID, MaleID FROM clutch ORDER BY rowid"),
             QList<QVariantList>({{"C1", "T", "A"}, {"C3", "A", "Z"}}));
}

void AnimalDeletionTest::answersOtherThanYesAndOk_data() {
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<int>("questions");
    QTest::newRow("No to the warning") << QVariantList{false} << 1;
    // Each row gives the answers in order and how many questions were put before run gave up: a
    // refused warning stops at once, so the second question is never asked.
    QTest::newRow("Abort to the second question") << QVariantList{true, false} << 2;
}

void AnimalDeletionTest::answersOtherThanYesAndOk() {
    QFETCH(QVariantList, answers);
    QFETCH(int, questions);
    AnimalRowsFixture f;
    addClutches(f);
    const auto before = f.snapshot();
    test::GaugeLog log;
    for (const QVariant& a : answers)
        f.prompter.answer(a);
    // A refusal at either question makes run return false before the gauge is ever shown, so the
    // log stays empty and the snapshot matches.
    QVERIFY(!AnimalDeletion(*f.session, f.prompter, nullptr, log.gauge()).run("T"));
    QCOMPARE(f.prompter.texts().size(), questions);
    QCOMPARE(f.snapshot(), before);
    QVERIFY(log.steps.isEmpty());
}

void AnimalDeletionTest::failureMidwayLeavesEverythingAsBefore_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    // Each row makes one table fail on one kind of write; tubs fails on UPDATE because the tub row
    // is emptied rather than deleted, and master is the last step.
    QTest::newRow("clutch") << "clutch" << "DELETE";
    QTest::newRow("tubs") << "tubs" << "UPDATE";
    QTest::newRow("master, the last step") << "master" << "DELETE";
}

void AnimalDeletionTest::failureMidwayLeavesEverythingAsBefore() {
    QFETCH(QString, table);
    QFETCH(QString, event);
    AnimalRowsFixture f;
    addClutches(f);
    // The table is broken before the snapshot is taken, so the comparison covers only what the
    // deletion itself would change.
    f.breakTable(table, event);
    const auto before = f.snapshot();
    // The record shows T first, so the test can check that a failure leaves it on T instead of
    // moving on.
    records::AnimalRecord shown(*f.session, f.prompter);
    QVERIFY(shown.locate("T"));
    test::GaugeLog log;
    f.prompter.answerYes();
    f.prompter.answerYes();
    // Both questions are accepted, so only the broken table can stop the run; the whole deletion
    // must roll back, and no transaction may remain open.
    QVERIFY(!AnimalDeletion(*f.session, f.prompter, &shown, log.gauge()).run("T"));
    QCOMPARE(f.snapshot(), before);
    QVERIFY(!f.db().inTransaction());
    QVERIFY(f.prompter.shown().contains("warning: broken " + table));
    QVERIFY(!f.prompter.saw(AnimalDeletion::completeMessage()));
    QCOMPARE(log.steps.last(), QString("hide"));
    QCOMPARE(shown.id(), QString("T"));
}

void AnimalDeletionTest::showsTheAnimalThatFollows_data() {
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("shownAfter");
    // With the rows ordered A, T, Z, deleting the middle or the first animal shows the one after
    // it, while deleting the last falls back to the one before.
    QTest::newRow("in the middle") << "T" << "Z";
    QTest::newRow("the first") << "A" << "T";
    QTest::newRow("the last") << "Z" << "T";
}

void AnimalDeletionTest::showsTheAnimalThatFollows() {
    QFETCH(QString, deleted);
    QFETCH(QString, shownAfter);
    AnimalRowsFixture f;
    records::AnimalRecord shown(*f.session, f.prompter);
    QVERIFY(shown.locate(deleted));
    f.prompter.answerYes();
    f.prompter.answerYes();
    QVERIFY(AnimalDeletion(*f.session, f.prompter, &shown).run(deleted));
    QCOMPARE(shown.id(), shownAfter);
    // Two animals remain after any single deletion.
    QCOMPARE(shown.count(), 2);
    QCOMPARE(shown.text("FeedingInterval"), QString("7")); // the second half followed
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(AnimalDeletionTest)
#include "AnimalDeletionTest.moc"
