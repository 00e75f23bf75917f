/*
 * Tests the clutch numbering and the clutch records kept beside activity records. A clutch ID is
 * composed from the species' prefix, the two-digit year, the species counter and the female ID.
 * The tests check refusals for a female with no species or no matching species record, the clutch
 * row created when a clutch activity is stored, and reading and updating that row. Each case
 * builds a fresh ActivityFixture database, so counters start from the fixture's seed. storeClutch
 * follows the window's path: compose with kindSet true, then store once. Composing leaves
 * NextClutchNo as it is, and storing advances it.
 */
#include "breeding/ClutchRecords.h"
#include "../activity/ActivityFixture.h"
#include "store/StoreError.h"

#include <QTest>

using namespace tovan;
using activity::ActivityRecord;
using activity::ActivityStore;
using breeding::ClutchRecord;
using breeding::ClutchRecords;

namespace {

// These are the two activity kinds that make a clutch: the eggs kind yields liveOrEggs "Eggs" and
// a barcode, the live kind "Live" and no barcode.
const QString eggs = "Clutch (Eggs Laid)";
const QString live = "Clutch (Live Birth)";

// A clutch as the window's OK stores it: the ID composed when the kind is set, then one command.
ActivityStore::Stored storeClutch(test::ActivityFixture& f, const QString& female, const QString& kind,
                                  const QDate& date, int good = 0, int bad = 0, int questionable = 0,
                                  const QString& male = {}, const QString& morph = {}) {
    ActivityRecord r = f.record(female, kind, date);
    // Composed as when the kind is set, so an empty counter is seeded to 1. The refusal is not
    // checked, so the female must belong to a species that can be numbered.
    r.clutchId = ClutchRecords(f.db).composeClutchId(female, date, true).clutchId;
    r.numEggsGood = good;
    r.numEggsBad = bad;
    r.numEggsQuestionable = questionable;
    r.pairedWith = male;
    r.user2 = morph;
    // Each stored clutch gets a later fixture time than the one before it.
    f.now = f.now.addMSecs(1);
    return f.store.storeNew(r, {});
}

} // namespace

class ClutchRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void clutchId_data();
    void clutchId();
    void noSpeciesRecordRefused();
    void twoFemalesOfOneSpeciesGetConsecutiveNumbers();
    void createdRecord_data();
    void createdRecord();
    void storingWithoutClutchIdRefused();
    void readAndEditTheEditableFields();
};

// Each row gives the prefix and NextClutchNo before composing, the expected ID, and the counter
// after composing and after storing. For example, prefix BP, counter 7 and 1 June 2024 give "BP" +
// "24" + "-" + "7" + "*" + "F001" = "BP24-7*F001"; composing leaves 7 and storing makes it 8.
void ClutchRecordsTest::clutchId_data() {
    QTest::addColumn<QVariant>("prefix");
    QTest::addColumn<QVariant>("counter"); // NextClutchNo before
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("kindSet"); // composing on the kind being set (else on a date change)
    QTest::addColumn<QString>("clutchId");
    QTest::addColumn<QVariant>("composed"); // NextClutchNo after composing
    QTest::addColumn<QVariant>("stored");   // after the clutch is stored

    const QDate d(2024, 6, 1);
    QTest::newRow("prefix, year, number, female")
        << QVariant("BP") << QVariant(7) << d << true << "BP24-7*F001" << QVariant(7) << QVariant(8);
    QTest::newRow("empty counter set to 1 on the kind")
        << QVariant("BP") << QVariant() << d << true << "BP24-1*F001" << QVariant(1) << QVariant(2);
    // On a date change an empty counter stays NULL, so the ID carries no number ("BP24-*F001"),
    // yet storing still sets the counter to 1.
    QTest::newRow("empty counter left alone on a date change")
        << QVariant("BP") << QVariant() << d << false << "BP24-*F001" << QVariant() << QVariant(1);
    // A NULL prefix contributes nothing, so the ID starts straight at the year.
    QTest::newRow("no prefix: begins with the year")
        << QVariant() << QVariant(3) << d << true << "24-3*F001" << QVariant(3) << QVariant(4);
    // The year keeps its leading zero: 2009 gives "09", not "9".
    QTest::newRow("two-digit year with its zero") << QVariant("BP") << QVariant(12) << QDate(2009, 1, 31)
                                                  << true << "BP09-12*F001" << QVariant(12) << QVariant(13);
}

void ClutchRecordsTest::clutchId() {
    QFETCH(QVariant, prefix);
    QFETCH(QVariant, counter);
    QFETCH(QDate, date);
    QFETCH(bool, kindSet);
    QFETCH(QString, clutchId);
    QFETCH(QVariant, composed);
    QFETCH(QVariant, stored);

    test::ActivityFixture f;
    f.addAnimal("F001", "F");
    // Only the seeded Python regius row gets the prefix and counter under test; the row inserted
    // next keeps 50 and RP, so the checks show it is neither used nor advanced.
    f.db.exec("UPDATE species SET ClutchPrefix = ?, NextClutchNo = ? WHERE Species = 'Python regius'",
              {prefix, counter});
    // A later common name of the same scientific name: the first record in table order numbers.
    f.db.exec("INSERT INTO species (CommonName, Species, NextClutchNo, ClutchPrefix) "
              "VALUES ('Royal Python', 'Python regius', 50, 'RP')");
    // Ordering by rowid puts the seeded row first and the later row second in every comparison.
    const auto counters = [&] {
        return f.db.rows("SELECT NextClutchNo FROM species WHERE Species = 'Python regius' ORDER BY rowid");
    };

    const auto c = ClutchRecords(f.db).composeClutchId("F001", date, kindSet);
    QCOMPARE(c.refusal, QString());
    QCOMPARE(c.clutchId, clutchId);
    QCOMPARE(counters(), QList<QVariantList>({{composed}, {50}}));

    ActivityRecord r = f.record("F001", eggs, date);
    r.clutchId = c.clutchId;
    // Stored straight from the composed ID rather than through storeClutch, so the counter can be
    // checked between composing and storing.
    const ActivityStore::Stored s = f.store.storeNew(r, {});
    QVERIFY2(s.stored, qPrintable(s.refusal));
    QCOMPARE(s.record.clutchId, clutchId);
    QCOMPARE(counters(), QList<QVariantList>({{stored}, {50}}));
}

// Two distinct refusals: a species with no species-list row, and a female whose species is empty.
void ClutchRecordsTest::noSpeciesRecordRefused() {
    test::ActivityFixture f;
    f.addAnimal("F1", "F", "Varanus exanthematicus");
    f.addAnimal("F2", "F", "");
    ClutchRecords clutches(f.db);
    QCOMPARE(
        clutches.composeClutchId("F1", QDate(2024, 6, 1), true).refusal,
        QString("No species record has the species \"Varanus exanthematicus\" of F1, so her clutch cannot be "
                "numbered. Add the species to the species list first."));
    QCOMPARE(clutches.composeClutchId("F2", QDate(2024, 6, 1), true).refusal,
             QString("F2 has no species, so her clutch cannot be numbered. Give her a species first."));
    // A null date also gives a refusal.
    QVERIFY(!clutches.composeClutchId("F1", QDate(), true).refusal.isEmpty());
    // DISTINCT returns one row of 1, so no refusal moved any species counter from the fixture's 1.
    QCOMPARE(f.db.rows("SELECT DISTINCT NextClutchNo FROM species"), QList<QVariantList>({{1}}));
}

// One species counter is shared across females, kinds and years: F1 gets 1, F2's live birth 2, and
// F1's clutch in the next year 3, not a fresh 1.
void ClutchRecordsTest::twoFemalesOfOneSpeciesGetConsecutiveNumbers() {
    test::ActivityFixture f;
    f.addAnimal("F1", "F");
    f.addAnimal("F2", "F");
    const QDate d(2024, 6, 1);
    QCOMPARE(storeClutch(f, "F1", eggs, d).record.clutchId, QString("BP24-1*F1"));
    QCOMPARE(storeClutch(f, "F2", live, d).record.clutchId, QString("BP24-2*F2"));
    QCOMPARE(storeClutch(f, "F1", eggs, d.addYears(1)).record.clutchId, QString("BP25-3*F1"));
    QCOMPARE(f.db.rows("SELECT FemaleID, ClutchID FROM clutch ORDER BY rowid"),
             QList<QVariantList>({{"F1", "BP24-1*F1"}, {"F2", "BP24-2*F2"}, {"F1", "BP25-3*F1"}}));
}

// The projected hatch date is the clutch date plus IncubationDays: 1 June 2024 + 60 = 31 July, +
// 56 = 27 July. NULL days, or a live birth, give no date.
void ClutchRecordsTest::createdRecord_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("incubationDays");
    QTest::addColumn<QDate>("projected");
    QTest::addColumn<bool>("barcode");

    QTest::newRow("eggs, 60 days from 1 June 2024") << eggs << QVariant(60) << QDate(2024, 7, 31) << true;
    QTest::newRow("eggs, 56 days") << eggs << QVariant(56) << QDate(2024, 7, 27) << true;
    QTest::newRow("eggs, no incubation days") << eggs << QVariant() << QDate() << true;
    QTest::newRow("live birth: no projected date, no barcode") << live << QVariant(60) << QDate() << false;
}

void ClutchRecordsTest::createdRecord() {
    QFETCH(QString, kind);
    QFETCH(QVariant, incubationDays);
    QFETCH(QDate, projected);
    QFETCH(bool, barcode);

    test::ActivityFixture f;
    f.addAnimal("F1", "F");
    f.addAnimal("M1", "M", "Python regius", "Pastel");
    f.db.exec("UPDATE species SET IncubationDays = ? WHERE Species = 'Python regius'", {incubationDays});
    // The morph-code counter is read before storing, so the barcode can be checked against it.
    const qint64 code = f.one("SELECT nextmorphcode FROM usersetup").toLongLong();

    // Good 3, bad 1, questionable 0, so the laid total checked next is 3 + 1 + 0 = 4.
    const ActivityStore::Stored s = storeClutch(f, "F1", kind, QDate(2024, 6, 1), 3, 1, 0, "M1", "Pastel");
    QVERIFY2(s.stored, qPrintable(s.refusal));
    QCOMPARE(s.record.numEggsLaid, std::optional<int>(4));
    QVERIFY(s.clutch);

    const std::optional<ClutchRecord> c = ClutchRecords(f.db).read("F1", "BP24-1*F1");
    QVERIFY(c);
    QCOMPARE(*c, *s.clutch);
    QCOMPARE(c->maleId, QString("M1"));
    QCOMPARE(c->maleMorph, QString("Pastel"));
    QCOMPARE(c->date, QDate(2024, 6, 1));
    QCOMPARE(c->projectedHatchDate, projected);
    // The order is good, bad, questionable, total. The kind decides which group holds the counts,
    // and the other group must stay all empty.
    const QList<std::optional<int>> counts{3, 1, 0, 4};
    const QList<std::optional<int>> none{std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    const QList<std::optional<int>> eggCounts{c->eggsGood, c->eggsBad, c->eggsQuestionable, c->eggsTotal};
    const QList<std::optional<int>> liveCounts{c->goodLive, c->badLive, c->questionableLive, c->totalLive};
    if (kind == eggs) {
        QCOMPARE(c->liveOrEggs, QString("Eggs"));
        QVERIFY(eggCounts == counts && liveCounts == none);
    } else {
        QCOMPARE(c->liveOrEggs, QString("Live"));
        QVERIFY(liveCounts == counts && eggCounts == none);
    }
    // The barcode is the counter read before storing, padded to five digits (7 becomes "00007"),
    // and the counter then moves by one. A live birth takes no code and leaves the counter alone.
    QCOMPARE(c->barcode, barcode ? QString::number(code).rightJustified(5, '0') : QString());
    QCOMPARE(f.one("SELECT nextmorphcode FROM usersetup").toLongLong(), barcode ? code + 1 : code);
    // A newly created clutch is not yet marked as having its tracking records generated.
    QVERIFY(!c->trackingGenerated);
}

// insert and update both refuse an empty clutch ID with the same message and write no row.
void ClutchRecordsTest::storingWithoutClutchIdRefused() {
    test::ActivityFixture f;
    ClutchRecords clutches(f.db);
    ClutchRecord c;
    c.femaleId = "F1";
    c.liveOrEggs = "Eggs";
    QCOMPARE(clutches.insert(c).value_or(QString()), QString("Please enter Clutch Activity Data."));
    QCOMPARE(clutches.update(c).value_or(QString()), QString("Please enter Clutch Activity Data."));
    QCOMPARE(f.count("clutch"), 0);
    // A rewrite copies the record as it is.
    QVERIFY(!clutches.insert(c, true));
    QCOMPARE(f.count("clutch"), 1);

    // Only a clutch kind makes a clutch record.
    ActivityRecord shed = f.record("F1", "Shed", QDate(2024, 6, 1));
    shed.clutchId = "X";
    // createFor refuses a non-clutch kind such as Shed even though it has a clutch ID, and the row
    // count stays at 1.
    QVERIFY(!clutches.createFor(shed).refusal.isEmpty());
    QCOMPARE(f.count("clutch"), 1);
}

// update writes the fields the Clutch Data tab can edit and keeps maleId, date, barcode and
// trackingGenerated as they were created.
void ClutchRecordsTest::readAndEditTheEditableFields() {
    test::ActivityFixture f;
    f.addAnimal("F1", "F");
    const ActivityStore::Stored s = storeClutch(f, "F1", eggs, QDate(2024, 6, 1), 6);
    QVERIFY(s.stored);
    ClutchRecords clutches(f.db);
    const ClutchRecord created = *clutches.read("F1", s.record.clutchId);

    ClutchRecord edited = created;
    edited.eggsGood = 5;
    edited.eggsBad = 1;
    edited.firstEggPiping = QDate(2024, 7, 25);
    edited.finalNumberHatchlings = 5;
    edited.notes = "one slug";
    edited.sire2 = "M9";
    edited.incubationType = "Artificial";
    edited.maleMorph = "Spider";
    // Not editable on the Clutch Data tab: kept as created.
    edited.maleId = "M7";
    edited.date = QDate(2024, 6, 2);
    edited.barcode = "99999";
    edited.trackingGenerated = true;
    // An empty optional from update means no refusal.
    QVERIFY(!clutches.update(edited));

    ClutchRecord expected = edited;
    expected.maleId = created.maleId;
    expected.date = created.date;
    expected.barcode = created.barcode;
    expected.trackingGenerated = created.trackingGenerated;
    QCOMPARE(*clutches.read("F1", s.record.clutchId), expected);

    // Reading an unknown ID gives no record, but updating one throws StoreError rather than
    // returning a refusal.
    QVERIFY(!clutches.read("F1", "other"));
    edited.clutchId = "other";
    QVERIFY_THROWS_EXCEPTION(store::StoreError, clutches.update(edited));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ClutchRecordsTest)
#include "ClutchRecordsTest.moc"
