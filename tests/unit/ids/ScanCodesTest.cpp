/*
 * Tests scan-code allocation, lookup and renumbering. Animal codes are nine digits taken from
 * nextcode, rack codes five digits from nextrackcode, and morph, food item and clutch codes five
 * digits from one shared nextmorphcode counter. Each allocation reads the counter text, zero-pads
 * it into the code and stores the counter plus one, and only animal allocation also writes a
 * mastercodes row. A refused allocation leaves the counter and tables as they were, even inside a
 * caller's Transaction. Lookups match the code as printed, and renumbering all animals or racks is
 * asked first through the scripted prompter and rolled back whole on failure.
 */
#include "ids/ScanCodes.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QTest>

using namespace tovan;
using ids::ScanCodes;

namespace {

// A fresh data folder: one usersetup row, counters "1", no animals, racks or code rows.
struct Fixture {
    // Declaration order matters: session needs folders and prompter, db needs session, and codes
    // needs db.
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();
    ScanCodes codes{db};

    // Counter names are spliced into the SQL, so only the fixed usersetup column names used by the
    // tests go here.
    QVariant counter(const QString& name) { return db.scalar(QString("SELECT %1 FROM usersetup").arg(name)); }
    void setCounter(const QString& name, const QVariant& value) {
        db.exec(QString("UPDATE usersetup SET %1 = ?").arg(name), {value});
    }
    int count(const QString& table) { return db.scalar("SELECT count(*) FROM " + table).toInt(); }
    QList<QVariantList> animalCodes() { return db.rows("SELECT Code, Id FROM mastercodes ORDER BY rowid"); }
};

// Maps a test row's kind to its allocator; any other kind falls through to a clutch code, and
// animal codes are always taken for Id "A1".
QString take(ScanCodes& codes, const QString& kind) {
    if (kind == "animal")
        return codes.newAnimalCode("A1");
    if (kind == "rack")
        return codes.newRackCode();
    if (kind == "morph")
        return codes.newMorphCode();
    if (kind == "food")
        return codes.newFoodItemCode();
    return codes.newClutchCode();
}

QString counterOf(const QString& kind) {
    // Morph, food and clutch kinds all map to nextmorphcode because they share that counter.
    return kind == "animal" ? "nextcode" : kind == "rack" ? "nextrackcode" : "nextmorphcode";
}

} // namespace

class ScanCodesTest : public QObject {
    Q_OBJECT

private slots:
    void allocation_data();
    void allocation();
    void sharedCounterAcrossMorphsFoodItemsAndClutches();
    void refused_data();
    void refused();
    void refusedInsideACommandLeavesTheCommandsOwnWork();
    void lookups();
    void recodeAnimalsNoChangesNothing();
    void recodeAnimalsYes();
    void recodeAnimalsFailureLeavesEverything();
    void recodeRacks();
};

void ScanCodesTest::allocation_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("after");
    // A null or empty counter gives code 1 and leaves "2"; blanks around the number are trimmed
    // and leading zeros are read as a number, so "0041" gives 41. A clutch counter of 99999 gives
    // the last five-digit code and stores 100000, unlike the rack counter, which is refused at
    // 99999.
    QTest::newRow("first rack, empty counter") << "rack" << QVariant() << "00001"
                                               << "2";
    QTest::newRow("rack 37") << "rack" << QVariant("37") << "00037"
                             << "38";
    QTest::newRow("morph, empty counter") << "morph" << QVariant("") << "00001"
                                          << "2";
    QTest::newRow("morph, blanks around") << "morph" << QVariant(" 12 ") << "00012"
                                          << "13";
    QTest::newRow("clutch 99999: last code") << "clutch" << QVariant("99999") << "99999"
                                             << "100000";
    QTest::newRow("animal 37") << "animal" << QVariant("37") << "000000037"
                               << "38";
    QTest::newRow("animal, leading zeros") << "animal" << QVariant("0041") << "000000041"
                                           << "42";
}

void ScanCodesTest::allocation() {
    QFETCH(QString, kind);
    QFETCH(QVariant, before);
    QFETCH(QString, code);
    QFETCH(QString, after);
    Fixture f;
    f.setCounter(counterOf(kind), before);
    // The counter is checked as text after the allocation, as the next number with no padding.
    QCOMPARE(take(f.codes, kind), code);
    QCOMPARE(f.counter(counterOf(kind)).toString(), after);
    // Only the animal code is stored by the allocation itself.
    QCOMPARE(f.animalCodes(), kind == "animal" ? QList<QVariantList>({{code, "A1"}}) : QList<QVariantList>());
}

void ScanCodesTest::sharedCounterAcrossMorphsFoodItemsAndClutches() {
    Fixture f;
    f.setCounter("nextmorphcode", "12");
    f.setCounter("nextrackcode", "5");
    // Three kinds in turn take 12, 13 and 14 from one counter, leaving 15, while the rack and
    // animal counters keep their values.
    QCOMPARE(f.codes.newMorphCode(), QString("00012"));
    QCOMPARE(f.codes.newFoodItemCode(), QString("00013"));
    QCOMPARE(f.codes.newClutchCode(), QString("00014"));
    QCOMPARE(f.counter("nextmorphcode").toString(), QString("15"));
    QCOMPARE(f.counter("nextrackcode").toString(), QString("5"));
    QCOMPARE(f.counter("nextcode").toString(), QString("1"));
}

void ScanCodesTest::refused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QString>("message");
    // Empty, blank and negative counters share one message; text that is not a number gets its
    // own.
    QTest::newRow("empty nextcode") << "animal" << QVariant() << "counter nextcode must hold a number";
    QTest::newRow("blank nextcode") << "animal" << QVariant("  ") << "counter nextcode must hold a number";
    QTest::newRow("non-numeric nextcode") << "animal" << QVariant("12a") << "'12a' is not a valid integer";
    QTest::newRow("negative nextcode") << "animal" << QVariant("-3") << "counter nextcode must hold a number";
    QTest::newRow("non-numeric rack counter") << "rack" << QVariant("x") << "counter nextrackcode must hold";
    // The counter field is as wide as the code: the number after the last code has no place.
    QTest::newRow("last animal code") << "animal" << QVariant("999999999")
                                      << "No more animal codes: the counter nextcode cannot hold 1000000000";
    QTest::newRow("last rack code") << "rack" << QVariant("99999")
                                    << "No more rack codes: the counter nextrackcode cannot hold 100000";
    // The shared counter can hold 100000, but the code cannot, so the refusal names the five-digit
    // width.
    QTest::newRow("morph counter past five digits")
        << "morph" << QVariant("100000") << "No more codes: 100000 does not fit in a 5-digit code";
    QTest::newRow("food counter far past")
        << "food" << QVariant("123456789") << "does not fit in a 5-digit code";
}

void ScanCodesTest::refused() {
    QFETCH(QString, kind);
    QFETCH(QVariant, before);
    QFETCH(QString, message);
    Fixture f;
    f.setCounter(counterOf(kind), before);
    try {
        take(f.codes, kind);
        QFAIL("allocation was not refused");
    } catch (const store::StoreError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // The counter is compared as a QVariant, so even a null or untrimmed value must come back
    // unchanged, and no mastercodes row may be left.
    QCOMPARE(f.counter(counterOf(kind)), before);
    QCOMPARE(f.count("mastercodes"), 0);
}

void ScanCodesTest::refusedInsideACommandLeavesTheCommandsOwnWork() {
    // A refused allocation undoes only itself (a savepoint); the caller decides about the rest.
    Fixture f;
    // nextcode 7 can be used, but nextrackcode 99999 would need 100000, which the rack counter
    // cannot hold.
    f.setCounter("nextcode", "7");
    f.setCounter("nextrackcode", "99999");
    store::Transaction tx(f.db);
    QCOMPARE(f.codes.newAnimalCode("A1"), QString("000000007"));
    QVERIFY_THROWS_EXCEPTION(store::StoreError, f.codes.newRackCode());
    // After the caller commits, the animal code and nextcode 8 remain, and the rack counter is
    // unchanged.
    tx.commit();
    QCOMPARE(f.animalCodes(), QList<QVariantList>({{"000000007", "A1"}}));
    QCOMPARE(f.counter("nextcode").toString(), QString("8"));
    QCOMPARE(f.counter("nextrackcode").toString(), QString("99999"));
}

void ScanCodesTest::lookups() {
    Fixture f;
    f.db.exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'A'), ('000000002', 'B')");
    f.db.exec("INSERT INTO rack (Rackid, code) VALUES ('R1', '00001'), ('R2', '00002')");
    // The fresh data may already hold morph rows, so the table is cleared and only the inserted
    // morph has code '00003'.
    f.db.exec("DELETE FROM morph");
    f.db.exec("INSERT INTO morph (CommonName, Morph, Code) VALUES ('Ball Python', 'Pastel', '00003')");
    f.db.exec(
        "INSERT INTO fooditems (Itemname, code) VALUES ('Mouse, pinky', '0004a'), ('Rat, fuzzy', '00005')");
    f.db.exec("INSERT INTO clutch (FemaleID, ClutchID, barcode) VALUES ('F1', 'BP-1', '00006'), "
              "('F2', 'BP-2', '00007')");

    QCOMPARE(f.codes.animalId("000000002"), std::optional<QString>("B"));
    // Lookup is by the exact code text, so "2" does not find the row for "000000002".
    QCOMPARE(f.codes.animalId("2"), std::nullopt); // the code as printed, not its number
    QCOMPARE(f.codes.rackId("00002"), std::optional<QString>("R2"));
    // '00003' exists only as a morph code; each lookup searches its own table alone.
    QCOMPARE(f.codes.rackId("00003"), std::nullopt);
    QCOMPARE(f.codes.morph("00003"), std::optional<QString>("Pastel"));
    QCOMPARE(f.codes.morph("00001"), std::nullopt);
    // Food lookup finds the stored '0004a' from "0004A", so its match ignores letter case.
    QCOMPARE(f.codes.foodItem("0004A"), std::optional<QString>("Mouse, pinky"));
    QCOMPARE(f.codes.foodItem("00005"), std::optional<QString>("Rat, fuzzy"));
    QCOMPARE(f.codes.foodItem("00006"), std::nullopt);
    const auto clutch = f.codes.clutch("00007");
    QVERIFY(clutch);
    QCOMPARE(clutch->femaleId, QString("F2"));
    QCOMPARE(clutch->clutchId, QString("BP-2"));
    // '00005' is a food item code, not a clutch barcode, so no clutch is found.
    QVERIFY(!f.codes.clutch("00005"));
}

void ScanCodesTest::recodeAnimalsNoChangesNothing() {
    Fixture f;
    f.db.exec("INSERT INTO master (Id) VALUES ('B'), ('A')");
    f.db.exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000010', 'B'), ('000000011', 'A')");
    f.setCounter("nextcode", "12");
    // Answering No returns nullopt after the question is shown, and leaves codes and counter as
    // they were.
    f.prompter.answerNo();
    QCOMPARE(f.codes.recodeAllAnimals(f.prompter), std::nullopt);
    QVERIFY(f.prompter.saw(ScanCodes::recodeAnimalsQuestion()));
    QCOMPARE(f.animalCodes(), QList<QVariantList>({{"000000010", "B"}, {"000000011", "A"}}));
    QCOMPARE(f.counter("nextcode").toString(), QString("12"));
}

void ScanCodesTest::recodeAnimalsYes() {
    Fixture f;
    // Inserted out of order, with stale and orphan codes, so the Id order and the clean slate show.
    {
        store::Transaction setup(f.db);
        // 250 Ids are inserted in descending order, K250 down to K001, zero-padded to three digits
        // so that text order matches number order.
        for (int i = 250; i >= 1; --i)
            f.db.exec("INSERT INTO master (Id) VALUES (?)", {QString("K%1").arg(i, 3, 10, QChar('0'))});
        // K001 has a stale code, and 'gone' has a code but no master row; renumbering must drop
        // both.
        f.db.exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000900', 'K001'), ('000000901', 'gone')");
        f.setCounter("nextcode", "902");
        setup.commit();
    }
    int calls = 0, lastDone = 0, lastTotal = 0;
    f.prompter.answerYes();
    // The progress callback gets (done, total) once per animal, and the call returns the number of
    // animals coded.
    QCOMPARE(f.codes.recodeAllAnimals(f.prompter,
                                      [&](int done, int total) {
                                          ++calls;
                                          lastDone = done;
                                          lastTotal = total;
                                      }),
             std::optional<int>(250));
    QCOMPARE(calls, 250);
    QCOMPARE(lastDone, 250);
    QCOMPARE(lastTotal, 250);
    const QList<QVariantList> rows = f.animalCodes();
    QCOMPARE(rows.size(), 250);
    // Codes are reassigned from 1 in ascending Id order, so row i pairs code i with K i; the stale
    // and orphan rows are gone and the counter stands at 251.
    for (int i = 1; i <= 250; ++i)
        QCOMPARE(rows.at(i - 1), QVariantList({QString("%1").arg(i, 9, 10, QChar('0')),
                                               QString("K%1").arg(i, 3, 10, QChar('0'))}));
    QCOMPARE(f.counter("nextcode").toString(), QString("251"));
    // The next new animal goes on from there.
    QCOMPARE(f.codes.newAnimalCode("K251"), QString("000000251"));
}

void ScanCodesTest::recodeAnimalsFailureLeavesEverything() {
    Fixture f;
    for (const char* id : {"A", "B", "C"})
        f.db.exec("INSERT INTO master (Id) VALUES (?)", {QString(id)});
    f.db.exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000007', 'A')");
    f.setCounter("nextcode", "8");
    f.prompter.answerYes();
    // The callback throws on the second animal; the exception comes out of recodeAllAnimals as it
    // is.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.codes.recodeAllAnimals(f.prompter, [](int done, int) {
        if (done == 2)
            throw std::runtime_error("interrupted");
    }));
    // After the failure the original code for A and nextcode 8 must remain, so the renumbering is
    // undone as a whole.
    QCOMPARE(f.animalCodes(), QList<QVariantList>({{"000000007", "A"}}));
    QCOMPARE(f.counter("nextcode").toString(), QString("8"));
}

void ScanCodesTest::recodeRacks() {
    Fixture f;
    f.setCounter("nextrackcode", "40");
    // No racks: asked, but nothing to number and the counter stays.
    f.prompter.answerYes();
    // With no racks the question is still asked; 0 racks are coded and the counter keeps 40.
    QCOMPARE(f.codes.recodeAllRacks(f.prompter), std::optional<int>(0));
    QCOMPARE(f.counter("nextrackcode").toString(), QString("40"));

    // Three racks, inserted out of name order, one of them with a NULL code.
    f.db.exec("INSERT INTO rack (Rackid, code) VALUES ('Zeta', '00031'), ('Alpha', '00007'), ('Mid', NULL)");
    f.prompter.answerNo();
    // Answering No returns nullopt and keeps every code, including the NULL, and the counter.
    QCOMPARE(f.codes.recodeAllRacks(f.prompter), std::nullopt);
    QCOMPARE(f.db.rows("SELECT code FROM rack ORDER BY rowid"),
             QList<QVariantList>({{"00031"}, {"00007"}, {QVariant()}}));
    QCOMPARE(f.counter("nextrackcode").toString(), QString("40"));

    f.prompter.answerYes();
    // Answering Yes codes all three racks from 1 in table order and leaves the counter at 4.
    QCOMPARE(f.codes.recodeAllRacks(f.prompter), std::optional<int>(3));
    // Table order, not name order.
    QCOMPARE(f.db.rows("SELECT Rackid, code FROM rack ORDER BY rowid"),
             QList<QVariantList>({{"Zeta", "00001"}, {"Alpha", "00002"}, {"Mid", "00003"}}));
    QCOMPARE(f.counter("nextrackcode").toString(), QString("4"));
    // The rack question was asked once per call, three times in all, and pending() of 0 shows
    // every scripted answer was used.
    QCOMPARE(f.prompter.texts().count(ScanCodes::recodeRacksQuestion()), 3);
    QCOMPARE(f.prompter.pending(), 0);
}

#include "TestMain.h"
// Runs the test class without a GUI.
TOVAN_TEST_GUILESS_MAIN(ScanCodesTest)
#include "ScanCodesTest.moc"
