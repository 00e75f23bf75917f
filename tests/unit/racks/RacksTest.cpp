// Racks and tubs: numbering and size, placing and removing with both records of a place in step,
// clearing and deleting, the scanner build, rack feedings and the maintenance display.
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "activity/ActivityStore.h"
#include "app/Session.h"
#include "feeding/FeedingCost.h"
#include "racks/RackFeedings.h"
#include "racks/RackMaintenance.h"
#include "racks/RackPlacement.h"
#include "racks/RackStore.h"
#include "racks/TubCell.h"
#include "store/ConsistencyCheck.h"
#include "records/AnimalRecord.h"
#include "records/CollectionFilter.h"
#include "store/Database.h"

#include <QTest>

using namespace tovan;
using racks::RackPlacement;
using racks::RackStore;

namespace {

// The reference day for feedings and maintenance; the fixture clock stands one day later.
const QDate Day(2024, 6, 1);

// racks() and placement() build a new RackStore or RackPlacement on the session's database at each
// call.
struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    // Clock value handed to stores and feedings that take a time source, so stamps do not depend
    // on the real time.
    QDateTime now{QDate(2024, 6, 2), QTime(9, 30)};

    Fixture() {
        folders.writeHhIni("usadate");
        session = app::Session::start(folders.options(), prompter);
        prompter.clear();
    }
    store::Database& db() { return session->db(); }
    RackStore racks() { return RackStore(db()); }
    RackPlacement placement() { return RackPlacement(db()); }
    // Counter behind generated scan codes; it only grows within one fixture, so generated codes do
    // not repeat there.
    int codes = 0;
    // Every animal has its scan code, as the check expects.
    void add(const QString& id, const QString& code = {}) {
        db().exec("INSERT INTO master (Id, Name) VALUES (?, ?)", {id, QString("Name " + id)});
        db().exec("INSERT INTO master2 (Id) VALUES (?)", {id});
        // Without a given code the animal gets "5" plus the counter padded to eight digits, so the
        // first is 500000001.
        const QString c = code.isEmpty() ? QString("5%1").arg(++codes, 8, 10, QChar('0')) : code;
        db().exec("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)", {c, id});
    }
    void rack(const QString& id, int c, int r) { QVERIFY(racks().create(id, c, r).created); }
    // (rackid, tubid) of the animal and the tubs that hold it, as "R/n" texts.
    QString place(const QString& id) {
        // value(0) gives the first row, or an empty list when the animal has no master row.
        const QVariantList m = db().rows("SELECT rackid, tubid FROM master WHERE Id = ?", {id}).value(0);
        QStringList tubs;
        for (const QVariantList& t : db().rows("SELECT Rackid, Tubid FROM tubs WHERE Animalid = ?", {id}))
            tubs << t.at(0).toString() + "/" + t.at(1).toString();
        // Gives "R/n R/n" when master and tubs agree on one place and "- -" when the animal is in
        // no tub; the master part is "-" only when both its rack and tub fields are null.
        const QString master = m.at(0).isNull() && m.at(1).isNull()
                                   ? QString("-")
                                   : m.at(0).toString() + "/" + m.at(1).toString();
        return master + " " + (tubs.isEmpty() ? QString("-") : tubs.join(","));
    }
    // An empty list means the consistency check found both records of every place in step.
    QStringList problems() { return store::checkConsistency(db()); }
};

} // namespace

// Every test builds its own Fixture, so each starts from fresh folders and a fresh session.
class RacksTest : public QObject {
    Q_OBJECT

private slots:
    void numbersTubsRowByRow();
    void creationRefusals_data();
    void creationRefusals();
    void cellTextsAndShades();
    void placementRefusalsChangeNothing_data();
    void placementRefusalsChangeNothing();
    void removeClearDeleteKeepBothRecordsInStep();
    void clearAndDeleteStopOnAbort();
    void scannerBuild();
    void scannerBuildReadsFirstLineAsTubOneWithoutLeadingBlank();
    void marksAndWorkingDataReset();
    void scanPlanShowsEachTubBeforePlacing_data();
    void scanPlanShowsEachTubBeforePlacing();
    void postSkipsAnimalHiddenByTheCollectionFilter();
    void maintenanceDueNotes_data();
    void maintenanceDueNotes();
    void moveFromRecord();
    void moveRefusals();
    void prepareTakesLastFeedingOfMarkedTubsOnly();
    void postDrawsStockAsWorkedExample();
    void postSkipsMissingAnimalAndReportsShortage();
    void postFeedingOfNone();
    void setFoodOnlyOnMarkedTub();
    void maintenanceLabels_data();
    void maintenanceLabels();
    void intervalsAndMarkComplete();
    void soldAnimalLeavesItsTubOnYes();
};

// number takes row, column and the rack's column count and counts row by row: row 2, column 3 of a
// three-column rack is 3 + 3 = 6.
void RacksTest::numbersTubsRowByRow() {
    QCOMPARE(racks::TubCell::number(1, 1, 3), 1);
    QCOMPARE(racks::TubCell::number(1, 3, 3), 3);
    QCOMPARE(racks::TubCell::number(2, 1, 3), 4);
    QCOMPARE(racks::TubCell::number(2, 3, 3), 6);
    Fixture f;
    // The ID contains an apostrophe; the first rack gets code 00001 and the next-code counter
    // moves to 2.
    const RackStore::Created c = f.racks().create("A's rack", 3, 2);
    QVERIFY(c.created);
    QCOMPARE(c.rack.code, QString("00001"));
    QList<int> numbers;
    for (const racks::Tub& t : f.racks().tubs("A's rack"))
        numbers << t.number;
    QCOMPARE(numbers, QList<int>({1, 2, 3, 4, 5, 6}));
    QCOMPARE(f.db().scalar("SELECT nextrackcode FROM usersetup").toString(), QString("2"));
    QCOMPARE(f.racks().rack("A's rack")->tubCount(), 6);
}

void RacksTest::creationRefusals_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("refusal");
    // 27 by 37 is 999 tubs and is accepted; 10 by 100 is 1000 and refused, so 999 is the limit.
    QTest::newRow("999 tubs") << "B" << 27 << 37 << "";
    QTest::newRow("1000 tubs") << "B" << 10 << 100 << RackStore::tooLargeMessage();
    // 100000 by 100000 is 10^10, beyond the range of a 32-bit int, and must still be refused as
    // too large.
    QTest::newRow("huge product") << "B" << 100000 << 100000 << RackStore::tooLargeMessage();
    QTest::newRow("used ID") << "A" << 2 << 2 << RackStore::usedIdMessage("A");
    QTest::newRow("empty ID") << "" << 2 << 2 << RackStore::emptyIdMessage();
    // An ID of spaces only counts as empty.
    QTest::newRow("blank ID") << "  " << 2 << 2 << RackStore::emptyIdMessage();
    QTest::newRow("no columns") << "B" << 0 << 4 << RackStore::noSizeMessage();
}

void RacksTest::creationRefusals() {
    QFETCH(QString, id);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QString, refusal);
    Fixture f;
    // The existing rack A of 2 by 1 accounts for the 2 tubs, the one rack and the next code of 2
    // expected after a refusal.
    f.rack("A", 2, 1);
    const RackStore::Created c = f.racks().create(id, columns, rows);
    QCOMPARE(c.refusal, refusal);
    QCOMPARE(c.created, refusal.isEmpty());
    // A refusal adds nothing; an accepted rack adds columns times rows tubs and a second rack row,
    // and moves the next code to 3.
    const int tubs = refusal.isEmpty() ? columns * rows : 0;
    QCOMPARE(f.db().scalar("SELECT count(*) FROM tubs").toInt(), 2 + tubs);
    QCOMPARE(f.db().scalar("SELECT count(*) FROM rack").toInt(), refusal.isEmpty() ? 2 : 1);
    QCOMPARE(f.db().scalar("SELECT nextrackcode FROM usersetup").toString(), QString(refusal.isEmpty() ? "3" : "2"));
}

void RacksTest::cellTextsAndShades() {
    using racks::TubCell;
    racks::Tub t;
    t.number = 12;
    // An empty tub shows only its number and has the Empty shade.
    QCOMPARE(TubCell::text(t), QString("Bin 12"));
    QCOMPARE(TubCell::shade(t), TubCell::Shade::Empty);
    t.animalId = "P 01";
    // With an animal but no food the text ends with blank food type and state and a quantity of 0.
    QCOMPARE(TubCell::text(t), QString("Bin 12 P 01   0"));
    // A tub whose mark was never set has the Plain shade; a false mark gives Deselected and a true
    // one Selected.
    QCOMPARE(TubCell::shade(t), TubCell::Shade::Plain);
    t.flagged = false;
    QCOMPARE(TubCell::shade(t), TubCell::Shade::Deselected);
    t.flagged = true;
    t.foodType = "Mouse";
    t.foodState = "FT";
    t.foodQty = 2;
    QCOMPARE(TubCell::shade(t), TubCell::Shade::Selected);
    QCOMPARE(TubCell::text(t), QString("Bin 12 P 01 Mouse FT 2"));
    // numberOf reads the tub number back from a cell text and gives nullopt for texts such as row
    // headers.
    QCOMPARE(TubCell::numberOf(TubCell::text(t)), std::optional<int>(12));
    QCOMPARE(TubCell::numberOf("Bin 7"), std::optional<int>(7));
    QCOMPARE(TubCell::numberOf("Row 2"), std::nullopt);
    // The printed text drops the "Bin n" prefix only when something follows it.
    QCOMPARE(TubCell::printedText("Bin 12 P 01 Mouse FT 2"), QString("P 01 Mouse FT 2"));
    QCOMPARE(TubCell::printedText("Bin 7"), QString("Bin 7"));
}

void RacksTest::placementRefusalsChangeNothing_data() {
    QTest::addColumn<QString>("rack");
    QTest::addColumn<int>("tub");
    QTest::addColumn<QString>("animal");
    QTest::addColumn<QStringList>("messages");
    // Rack A starts with P1 in tub 1, so P2 cannot go there and P1 cannot go to rack B.
    QTest::newRow("tub occupied") << "A" << 1 << "P2" << QStringList{RackPlacement::occupiedMessage()};
    QTest::newRow("animal elsewhere")
        << "B" << 2 << "P1"
        << QStringList{RackPlacement::elsewhereMessage(), "The current location is Rack A Bin 1."};
    // Rack A is 3 by 2, so tub 7 does not exist.
    QTest::newRow("no such tub") << "A" << 7 << "P2" << QStringList{RackPlacement::noTubMessage()};
    QTest::newRow("no such animal") << "B" << 2 << "Nobody" << QStringList{RackPlacement::noAnimalMessage("Nobody")};
}

void RacksTest::placementRefusalsChangeNothing() {
    QFETCH(QString, rack);
    QFETCH(int, tub);
    QFETCH(QString, animal);
    QFETCH(QStringList, messages);
    Fixture f;
    f.rack("A", 3, 2);
    f.rack("B", 2, 2);
    f.add("P1");
    f.add("P2");
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    QVERIFY(f.prompter.texts().isEmpty());
    // Each refusal must show exactly its messages and leave P1 where it was, P2 unplaced and both
    // records consistent.
    QVERIFY(!f.placement().place(rack, tub, animal, f.prompter));
    QCOMPARE(f.prompter.texts(), messages);
    QCOMPARE(f.place("P1"), QString("A/1 A/1"));
    QCOMPARE(f.place("P2"), QString("- -"));
    QCOMPARE(f.problems(), QStringList());
}

void RacksTest::removeClearDeleteKeepBothRecordsInStep() {
    Fixture f;
    f.rack("A", 3, 2);
    f.rack("B", 2, 1);
    for (const QString id : {"P1", "P2", "P'3", "P4"})
        f.add(id);
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    QVERIFY(f.placement().place("A", 4, "P2", f.prompter));
    QVERIFY(f.placement().place("A", 6, "P'3", f.prompter));
    QVERIFY(f.placement().place("B", 2, "P4", f.prompter));

    // Removing empties both; the animal may then go elsewhere.
    QVERIFY(f.placement().removeFromTub("A", 4));
    QCOMPARE(f.place("P2"), QString("- -"));
    // Removing from a tub that is already empty returns false.
    QVERIFY(!f.placement().removeFromTub("A", 4));
    QVERIFY(f.placement().place("B", 1, "P2", f.prompter));
    QCOMPARE(f.place("P2"), QString("B/1 B/1"));

    // Queues a yes for the question clear asks.
    f.prompter.answer(true);
    QVERIFY(f.racks().clear("A", f.prompter));
    // clear asks exactly one question before emptying the rack.
    QCOMPARE(f.prompter.texts(), QStringList{RackStore::clearQuestion("A")});
    QCOMPARE(f.prompter.texts().first(), QString("Are you sure you want to clear the rack A of the tub info?"));
    QCOMPARE(f.place("P1"), QString("- -"));
    QCOMPARE(f.place("P'3"), QString("- -"));
    // Clearing keeps all six tubs of A and only unplaces their animals; P4 in rack B stays.
    QCOMPARE(f.racks().tubs("A").size(), 6);
    QCOMPARE(f.place("P4"), QString("B/2 B/2"));
    QCOMPARE(f.problems(), QStringList());

    f.prompter.answer(true);
    // Deleting B removes the rack and its tubs and unplaces P2 and P4, which were placed there.
    QVERIFY(f.racks().remove("B", f.prompter));
    QCOMPARE(f.racks().ids(), QStringList{"A"});
    QCOMPARE(f.db().scalar("SELECT count(*) FROM tubs WHERE Rackid = 'B'").toInt(), 0);
    QCOMPARE(f.place("P2"), QString("- -"));
    QCOMPARE(f.place("P4"), QString("- -"));
    QCOMPARE(f.problems(), QStringList());
}

void RacksTest::clearAndDeleteStopOnAbort() {
    Fixture f;
    f.rack("A", 1, 1);
    f.add("P1");
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    // A No answer stops clear, and the next one stops remove, leaving P1 and rack A as they were.
    f.prompter.answer(false);
    QVERIFY(!f.racks().clear("A", f.prompter));
    f.prompter.answer(false);
    QVERIFY(!f.racks().remove("A", f.prompter));
    QCOMPARE(f.place("P1"), QString("A/1 A/1"));
    QCOMPARE(f.racks().ids(), QStringList{"A"});
    // An unknown rack is refused with its own message.
    QVERIFY(!f.racks().clear("Z", f.prompter));
    QVERIFY(f.prompter.saw(RackStore::noRackMessage("Z")));
}

void RacksTest::scannerBuild() {
    Fixture f;
    f.rack("A", 3, 2);
    f.rack("B", 1, 1);
    // P1 to P8 get codes 000000001 to 000000008.
    for (int i = 1; i <= 8; ++i)
        f.add(QString("P%1").arg(i), QString("00000000%1").arg(i));
    QVERIFY(f.placement().place("B", 1, "P5", f.prompter)); // already placed elsewhere
    f.add("Q");
    QVERIFY(f.placement().place("A", 4, "Q", f.prompter)); // tub 4 already holds an animal
    // Enter before each code: a leading blank line, then tubs 1..6; tub 2 left empty, two lines too many.
    const QStringList lines{"", "000000001", "", "000000003", "000000004", "000000005", "999", "000000007", "000000008"};
    // Only the lines for P1 and P3 place an animal: tub 4 is taken by Q, P5 is in rack B, 999 is
    // unknown, and the lines for P7 and P8 place nothing.
    QCOMPARE(f.placement().buildWithScanner("A", lines, f.prompter), 2);
    // The refusals come in tub order: tub 4, tub 5 with its location, then tub 6.
    QCOMPARE(f.prompter.texts(),
             QStringList({RackPlacement::occupiedMessage(), RackPlacement::elsewhereMessage(),
                          "The current location is Rack B Bin 1.", "Code 999 not located in system."}));
    QCOMPARE(f.place("P1"), QString("A/1 A/1"));
    QCOMPARE(f.place("P3"), QString("A/3 A/3"));
    QCOMPARE(f.place("P4"), QString("- -"));
    QCOMPARE(f.place("Q"), QString("A/4 A/4"));
    QCOMPARE(f.place("P7"), QString("- -"));
    QCOMPARE(f.place("P8"), QString("- -"));
    // The empty line for tub 2 leaves it empty.
    QVERIFY(!f.racks().tub("A", 2)->occupied());
    QCOMPARE(f.problems(), QStringList());
}

void RacksTest::scannerBuildReadsFirstLineAsTubOneWithoutLeadingBlank() {
    Fixture f;
    f.rack("A", 2, 1);
    f.add("P1", "000000001");
    f.add("P2", "000000002");
    // Without a leading blank the first line is tub 1; the trailing empty line falls beyond the
    // two tubs.
    QCOMPARE(f.placement().buildWithScanner("A", {"000000001", "000000002", ""}, f.prompter), 2);
    QCOMPARE(f.place("P1"), QString("A/1 A/1"));
    QCOMPARE(f.place("P2"), QString("A/2 A/2"));
}

void RacksTest::scanPlanShowsEachTubBeforePlacing_data() {
    QTest::addColumn<int>("emptyFirst");
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<QString>("p1");
    // An empty first line: the scanner's Enter before each code, or tub 1 left empty.
    QTest::newRow("leading Enter") << int(RackPlacement::EmptyFirstLine::LeadingEnter)
                                   << QStringList{"1 000000001 P1 ", "2   ", "3 000000001 P1 elsewhere",
                                                  "4 777  unknown"}
                                   << "A/1 A/1";
    // Read as tub 1 empty, every line moves one tub on: P1 lands in tub 2, its repeat at tub 4 is
    // refused, and 777 falls beyond the four tubs.
    QTest::newRow("tub 1 empty") << int(RackPlacement::EmptyFirstLine::TubOneEmpty)
                                 << QStringList{"1   ", "2 000000001 P1 ", "3   ", "4 000000001 P1 elsewhere"}
                                 << "A/2 A/2";
}

void RacksTest::scanPlanShowsEachTubBeforePlacing() {
    QFETCH(int, emptyFirst);
    QFETCH(QStringList, plan);
    QFETCH(QString, p1);
    Fixture f;
    f.rack("A", 2, 2);
    f.add("P1", "000000001");
    const QStringList lines{"", "000000001", "", "000000001", "777"};
    // The first line is blank, so the caller must choose how to read it; with LeadingEnter the
    // next four lines fill tubs 1 to 4, so P1's repeat at tub 3 is refused as elsewhere and 777 at
    // tub 4 as unknown.
    QVERIFY(RackPlacement::startsEmpty(lines));
    const auto how = RackPlacement::EmptyFirstLine(emptyFirst);
    QStringList got;
    for (const RackPlacement::ScanLine& s : f.placement().scanPlan("A", lines, how)) {
        // Refusals are reduced to "elsewhere" or "unknown" tags, so an empty tub prints as its
        // number followed by three spaces.
        const QString why = s.refusals.join(' ');
        got << QString("%1 %2 %3 %4")
                   .arg(s.tub)
                   .arg(s.code, s.animalId,
                        why.contains("another location") ? "elsewhere" : why.contains("not located") ? "unknown" : why);
    }
    QCOMPARE(got, plan);
    // The plan changed nothing; the build then does what it showed.
    QCOMPARE(f.place("P1"), QString("- -"));
    // The build places P1 once, in the tub the plan showed for it.
    QCOMPARE(f.placement().buildWithScanner("A", lines, f.prompter, how), 1);
    QCOMPARE(f.place("P1"), p1);
}

void RacksTest::marksAndWorkingDataReset() {
    Fixture f;
    f.rack("A", 3, 2);
    for (const QString id : {"P1", "P2", "P3"})
        f.add(id);
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    QVERIFY(f.placement().place("A", 3, "P2", f.prompter));
    QVERIFY(f.placement().place("A", 5, "P3", f.prompter));
    // selectAll marks each occupied tub and returns their count; the empty tubs keep no mark,
    // hence T-T-T-.
    QCOMPARE(f.racks().selectAll("A"), 3);
    QStringList marks;
    for (const racks::Tub& t : f.racks().tubs("A"))
        marks << (t.flagged ? (*t.flagged ? "T" : "F") : "-");
    QCOMPARE(marks.join(""), QString("T-T-T-"));
    // toggleMark turns tub 3's true mark to false.
    QVERIFY(f.racks().toggleMark("A", 3));
    QVERIFY(f.racks().toggleMark("A", 2)); // no mark becomes True
    QCOMPARE(f.racks().tub("A", 3)->flagged, std::optional<bool>(false));
    QCOMPARE(f.racks().tub("A", 2)->flagged, std::optional<bool>(true));
    // A tub number the rack lacks is refused.
    QVERIFY(!f.racks().toggleMark("A", 9));
    // Food can be set on tub 1 because it is marked.
    QVERIFY(racks::RackFeedings(*f.session).setFood("A", 1, "Mouse", "FT", 2));

    // The reset sets every tub's mark to false, including tubs that had none, and clears the food.
    f.racks().resetWorkingData();
    for (const racks::Tub& t : f.racks().tubs("A")) {
        QCOMPARE(t.flagged, std::optional<bool>(false));
        QVERIFY(t.foodType.isEmpty());
    }
    // After the reset the cell shows the animal with blank food and quantity 0.
    QCOMPARE(racks::TubCell::text(*f.racks().tub("A", 1)), QString("Bin 1 P1   0"));
}

void RacksTest::moveFromRecord() {
    Fixture f;
    f.rack("A", 4, 3);
    f.rack("B", 2, 2);
    f.add("P1");
    QVERIFY(f.placement().place("B", 2, "P1", f.prompter));
    // moveTo reports where the animal came from and updates both records.
    QVERIFY(f.placement().moveTo("P1", "A", 5, f.prompter));
    QCOMPARE(f.prompter.texts(), QStringList{"Location changed from Rack B Bin 2."});
    QCOMPARE(f.place("P1"), QString("A/5 A/5"));
    f.prompter.clear();
    QVERIFY(f.placement().moveTo("P1", "A", 5, f.prompter)); // the same tub again
    // Moving to the tub the animal already holds still succeeds and reports that tub as the old
    // place.
    QCOMPARE(f.prompter.texts(), QStringList{"Location changed from Rack A Bin 5."});
    QCOMPARE(f.place("P1"), QString("A/5 A/5"));
    QCOMPARE(f.problems(), QStringList());
}

void RacksTest::moveRefusals() {
    Fixture f;
    f.rack("A", 2, 1);
    f.add("P1");
    f.add("P2");
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    QVERIFY(!f.placement().moveTo("P2", "A", 1, f.prompter));
    // Rack A is 2 by 1, so tub 3 does not exist.
    QVERIFY(!f.placement().moveTo("P2", "A", 3, f.prompter));
    QVERIFY(!f.placement().moveTo("P2", "Z", 1, f.prompter));
    // An unknown rack gets the same no-tub message as a missing tub.
    QCOMPARE(f.prompter.texts(), QStringList({RackPlacement::occupiedMessage(), RackPlacement::noTubMessage(),
                                              RackPlacement::noTubMessage()}));
    QCOMPARE(f.place("P1"), QString("A/1 A/1"));
    QCOMPARE(f.place("P2"), QString("- -"));
}

void RacksTest::prepareTakesLastFeedingOfMarkedTubsOnly() {
    Fixture f;
    f.rack("A", 3, 1);
    for (const QString id : {"P1", "P2", "P3"})
        f.add(id);
    // The store reads the fixture clock for its stamps.
    activity::ActivityStore store(f.db(), [&f] { return f.now; });
    auto feed = [&](const QString& id, const QDate& d, const QString& food, int qty) {
        activity::ActivityRecord r;
        r.id = id;
        r.date = d;
        r.activity = "Feed";
        r.foodType = food;
        r.foodState = "FT";
        r.foodQty = qty;
        store.store(r, activity::ActivityStore::Origin::Ordinary, d);
    };
    // P1's later feeding, 2 Rat a week before Day, is the one prepare should copy; P3's feeding on
    // Day is ignored because tub 3 gets unmarked.
    feed("P1", Day.addDays(-14), "Mouse", 1);
    feed("P1", Day.addDays(-7), "Rat", 2);
    feed("P3", Day, "Rat", 5);
    for (int n = 1; n <= 3; ++n)
        QVERIFY(f.placement().place("A", n, QString("P%1").arg(n), f.prompter));
    f.racks().selectAll("A");
    // Unmarks tub 3, leaving tubs 1 and 2 for prepare.
    f.racks().toggleMark("A", 3);
    racks::RackFeedings feedings(*f.session);
    // prepare counts the two marked tubs, including P2, which was never fed.
    QCOMPARE(feedings.prepare("A").count, 2);
    QStringList cells;
    for (const racks::Tub& t : f.racks().tubs("A"))
        cells << racks::TubCell::text(t);
    // P2's cell stays empty with quantity 0, and unmarked tub 3 gets no food.
    QCOMPARE(cells, QStringList({"Bin 1 P1 Rat FT 2", "Bin 2 P2   0", "Bin 3 P3   0"}));
    // The marked animal never fed is named, so the keeper sees the empty feeding before posting.
    QCOMPARE(feedings.prepare("A").neverFed, QStringList{"Bin 2 (P2)"});
}

// An animal the main window does not list (here: sold, with sold animals hidden) is not fed.
void RacksTest::postSkipsAnimalHiddenByTheCollectionFilter() {
    Fixture f;
    f.rack("A", 2, 1);
    f.add("P1");
    f.add("Sold1");
    // Sold becomes 1 for Sold1 and 0 for P1; Dead and Inactive are cleared for all animals.
    f.db().exec("UPDATE master SET Sold = (Id = 'Sold1'), Dead = 0, Inactive = 0");
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    QVERIFY(f.placement().place("A", 2, "Sold1", f.prompter));
    // With sold animals hidden, Sold1 drops out of the main window's list.
    f.session->collectionFilter().click(records::CollectionFilter::HideSold);
    f.racks().selectAll("A");
    racks::RackFeedings feedings(*f.session, [&f] { return f.now; });
    feedings.prepare("A");
    // Only P1 is posted; Sold1 is reported as not found and gets no activity row.
    const racks::RackFeedings::Posted p = feedings.post("A", Day, f.prompter);
    QCOMPARE(p.count, 1);
    QCOMPARE(p.messages, QStringList{"Could not locate Master Record for Sold1"});
    QCOMPARE(f.db().scalar("SELECT count(*) FROM activity WHERE Id = 'Sold1'").toInt(), 0);
    QCOMPARE(f.db().scalar("SELECT count(*) FROM activity WHERE Id = 'P1'").toInt(), 1);
}

void RacksTest::postDrawsStockAsWorkedExample() {
    Fixture f;
    f.rack("A", 2, 1);
    f.add("P1");
    f.add("P2");
    // 20 mice on hand worth 10.0 in all, so one mouse costs 0.5.
    f.db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Mouse', 20, 10.0)");
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    QVERIFY(f.placement().place("A", 2, "P2", f.prompter));
    f.racks().selectAll("A");
    racks::RackFeedings feedings(*f.session, [&f] { return f.now; });
    QVERIFY(feedings.setFood("A", 1, "Mouse", "FT", 3));
    QVERIFY(feedings.setFood("A", 2, "Mouse", "FT", 3));
    // Two tubs of 3 mice: each feeding costs 3 times 0.5, that is 1.5, and stock drops by 6 to 14
    // with value 10.0 minus 3.0, that is 7.0.
    const racks::RackFeedings::Posted p = feedings.post("A", Day, f.prompter);
    QCOMPARE(p.count, 2);
    QVERIFY(p.messages.isEmpty());
    // The posting flag is cleared again once post returns.
    QVERIFY(!f.session->flags().rackPosting);
    const QVariantList stock = f.db().rows("SELECT Onhand, Value FROM fooditems").value(0);
    QCOMPARE(stock.at(0).toInt(), 14);
    QCOMPARE(stock.at(1).toDouble(), 7.0);
    for (const QString id : {"P1", "P2"}) {
        const QList<activity::ActivityRecord> list = activity::ActivityStore(f.db()).list(id);
        QCOMPARE(list.size(), 1);
        const activity::ActivityRecord& r = list.first();
        QCOMPARE(r.activity, QString("Feed"));
        QCOMPARE(r.date, Day);
        QCOMPARE(r.totalAssociatedCost, std::optional<double>(1.5));
        QCOMPARE(r.foodQty, std::optional<int>(3));
        // The stamp starts with the feeding date as yyyyMMdd, and month and year are stored as
        // texts.
        QVERIFY(r.stamp.startsWith("20240601"));
        QCOMPARE(r.month, QString("06"));
        QCOMPARE(r.year, QString("2024"));
        // A rack feeding sets none of the feeding's special flags.
        QVERIFY(!r.regurge && !r.forceFeed && !r.overNight && !r.foodRefused && !r.scented);
    }
}

void RacksTest::postSkipsMissingAnimalAndReportsShortage() {
    Fixture f;
    f.rack("A", 3, 1);
    f.add("P1");
    f.add("P2");
    // Only 2 rats on hand, worth 4.0 in total.
    f.db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Rat', 2, 4.0)");
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    QVERIFY(f.placement().place("A", 2, "P2", f.prompter));
    // A tub whose animal record is gone (an older file; the check would report it).
    f.db().exec("UPDATE tubs SET Animalid = 'Ghost' WHERE Rackid = 'A' AND Tubid = 3");
    f.racks().selectAll("A");
    racks::RackFeedings feedings(*f.session, [&f] { return f.now; });
    QVERIFY(feedings.setFood("A", 1, "Rat", "L", 3));
    // Tub 1 asks for 3 rats against 2 on hand, and tub 3's Ghost has no master record.
    const racks::RackFeedings::Posted p = feedings.post("A", Day, f.prompter); // P2 never fed: empty, 0
    // P1 and P2 are posted and Ghost is skipped.
    QCOMPARE(p.count, 2);
    QCOMPARE(p.messages,
             QStringList({feeding::FeedingCost::shortageMessage(2, 3), "Could not locate Master Record for Ghost"}));
    QCOMPARE(f.prompter.texts(), p.messages);
    const activity::ActivityRecord r1 = activity::ActivityStore(f.db()).list("P1").first();
    // With too little stock the feeding is stored at no cost.
    QCOMPARE(r1.totalAssociatedCost, std::optional<double>(0));
    const QVariantList stock = f.db().rows("SELECT Onhand, Value FROM fooditems").value(0);
    // Stock on hand still drops by 3, to -1, while its value stays 4.0.
    QCOMPARE(stock.at(0).toInt(), -1);
    QCOMPARE(stock.at(1).toDouble(), 4.0);
    const activity::ActivityRecord r2 = activity::ActivityStore(f.db()).list("P2").first();
    QVERIFY(r2.foodType.isEmpty());
    // P2 had no food set, so it is stored with no food type and quantity 0.
    QCOMPARE(r2.foodQty, std::optional<int>(0));
}

void RacksTest::postFeedingOfNone() {
    // A tub corrected to 0 items of a food is a feeding of none: stored, no cost, nothing drawn,
    // also from an empty stock.
    Fixture f;
    f.rack("A", 2, 1);
    f.add("P1");
    f.add("P2");
    // Rat has nothing on hand, so the feeding of none must pass without a shortage.
    f.db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Mouse', 20, 10.0), ('Rat', 0, 0)");
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    QVERIFY(f.placement().place("A", 2, "P2", f.prompter));
    f.racks().selectAll("A");
    racks::RackFeedings feedings(*f.session, [&f] { return f.now; });
    QVERIFY(feedings.setFood("A", 1, "Mouse", "FT", 0));
    QVERIFY(feedings.setFood("A", 2, "Rat", "L", 0));
    f.prompter.clear();
    const racks::RackFeedings::Posted p = feedings.post("A", Day, f.prompter);
    QCOMPARE(p.count, 2);
    // No prompt at all, not even a shortage for Rat.
    QCOMPARE(f.prompter.texts(), QStringList());
    QCOMPARE(f.db().rows("SELECT Id, FoodType, FoodQty, TotalAssociatedCost FROM activity ORDER BY Id"),
             QList<QVariantList>({{"P1", "Mouse", 0, 0.0}, {"P2", "Rat", 0, 0.0}}));
    // Both stock rows are unchanged.
    QCOMPARE(f.db().rows("SELECT Onhand, Value FROM fooditems ORDER BY Itemname"),
             QList<QVariantList>({{20, 10.0}, {0, 0.0}}));
}

void RacksTest::setFoodOnlyOnMarkedTub() {
    Fixture f;
    f.rack("A", 2, 1);
    f.add("P1");
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    racks::RackFeedings feedings(*f.session);
    // Tub 1 holds P1 but carries no mark yet, so setFood is refused and stores nothing.
    QVERIFY(!feedings.setFood("A", 1, "Mouse", "L", 1));
    QVERIFY(f.racks().tub("A", 1)->foodType.isEmpty());
    // Toggling an unset mark makes it true, after which food can be set.
    f.racks().toggleMark("A", 1);
    QVERIFY(feedings.setFood("A", 1, "Mouse", "L", 1));
    QCOMPARE(f.racks().tub("A", 1)->foodType, QString("Mouse"));
}

void RacksTest::maintenanceDueNotes_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("note");
    // Day is 2024-06-01 and last dates are yyyyMMdd texts; an interval of 0 means no note.
    QTest::newRow("no interval") << "" << 0 << "";
    QTest::newRow("never done") << "" << 7 << "DUE, never done";
    // 20240526 plus 7 days is June 2, after Day, so nothing is due.
    QTest::newRow("not yet") << "20240526" << 7 << "";
    // 20240525 plus 7 days is Day itself, so the chore is due today.
    QTest::newRow("today") << "20240525" << 7 << "DUE today";
    // 20240524 plus 7 days is May 31, one day before Day.
    QTest::newRow("one day over") << "20240524" << 7 << "DUE, 1 day over";
    // 20240501 plus 7 days is May 8, and from May 8 to June 1 is 24 days.
    QTest::newRow("days over") << "20240501" << 7 << "DUE, 24 days over";
    // Text that is not a date gives no note.
    QTest::newRow("not a date") << "abc" << 7 << "";
}

void RacksTest::maintenanceDueNotes() {
    QFETCH(QString, last);
    QFETCH(int, interval);
    QFETCH(QString, note);
    QCOMPARE(racks::RackMaintenance::dueNote(last, interval, Day), note);
}

void RacksTest::maintenanceLabels_data() {
    using Chore = racks::RackMaintenance::Chore;
    QTest::addColumn<int>("chore");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("label");
    QTest::newRow("never") << int(Chore::Water) << "" << "Never";
    // May 27 to June 1 is 5 days; Spot writes it as "5 days" where Water writes "5 Days.".
    QTest::newRow("spot 5 days") << int(Chore::Spot) << "20240527" << "5 days";
    QTest::newRow("water 5 days") << int(Chore::Water) << "20240527" << "5 Days.";
    QTest::newRow("substrate today") << int(Chore::Substrate) << "20240601" << "0 Days.";
    // At 0 days Spot uses the same "0 Days." as the other chores.
    QTest::newRow("spot today") << int(Chore::Spot) << "20240601" << "0 Days.";
    // A last date after Day gives a negative count.
    QTest::newRow("future") << int(Chore::Water) << "20240604" << "-3 Days.";
    // 2023-12-31 to 2024-06-01 is 1 day plus 31, 29, 31, 30 and 31 for January to May of the leap
    // year, 153 in all.
    QTest::newRow("across a year") << int(Chore::Substrate) << "20231231" << "153 Days.";
    // Text that is not a date is shown as it stands.
    QTest::newRow("not a date") << int(Chore::Spot) << "abc" << "abc";
}

void RacksTest::maintenanceLabels() {
    QFETCH(int, chore);
    QFETCH(QString, last);
    QFETCH(QString, label);
    QCOMPARE(racks::RackMaintenance::label(racks::RackMaintenance::Chore(chore), last, Day), label);
}

void RacksTest::intervalsAndMarkComplete() {
    using Chore = racks::RackMaintenance::Chore;
    Fixture f;
    f.rack("A", 1, 1);
    racks::RackMaintenance m(f.db());
    racks::RackMaintenance::Display d = racks::RackMaintenance::display(*f.racks().rack("A"), Day);
    // A new rack has never had any chore done and has no intervals.
    QCOMPARE(QStringList({d.water, d.spot, d.substrate}), QStringList({"Never", "Never", "Never"}));
    QCOMPARE(d.waterDue + d.spotDue + d.subDue, 0);
    QVERIFY(m.setInterval("A", Chore::Water, 14));
    // An interval of 0 is refused and leaves the water interval at 14.
    QVERIFY(!m.setInterval("A", Chore::Water, 0));
    QVERIFY(m.setInterval("A", Chore::Substrate, 30));
    // markComplete stores the day as yyyyMMdd in the rack's last-substrate field.
    QVERIFY(m.markComplete("A", Chore::Substrate, Day));
    const racks::Rack r = *f.racks().rack("A");
    QCOMPARE(r.waterDue, 14);
    QCOMPARE(r.lastSub, QString("20240601"));
    QCOMPARE(r.subDue, 30);
    d = racks::RackMaintenance::display(r, Day);
    // The substrate done on Day shows 0 days, while water, given only an interval, is still Never.
    QCOMPARE(d.substrate, QString("0 Days."));
    QCOMPARE(d.water, QString("Never"));
    // An unknown rack is refused.
    QVERIFY(!m.markComplete("Z", Chore::Water, Day));
}

void RacksTest::soldAnimalLeavesItsTubOnYes() {
    Fixture f;
    f.rack("A", 2, 1);
    f.add("P1");
    f.add("P2");
    QVERIFY(f.placement().place("A", 1, "P1", f.prompter));
    QVERIFY(f.placement().place("A", 2, "P2", f.prompter));
    records::AnimalRecord r(*f.session, f.prompter);
    // For P1 the answer is no and it keeps tub A/1; for P2 it is yes and both records let go of
    // its tub.
    for (const auto& [id, yes, place] : {std::tuple{"P1", false, "A/1 A/1"}, std::tuple{"P2", true, "- -"}}) {
        QVERIFY(r.locate(id));
        // With a sale price entered, save asks whether to free the tub, and the queued answer
        // decides.
        r.setText("SoldPrice", "150");
        f.prompter.answer(yes);
        QCOMPARE(r.save(), yes ? records::AnimalRecord::SaveResult::SavedAskRack
                                                : records::AnimalRecord::SaveResult::Saved);
        QCOMPARE(f.place(id), QString(place));
        // The record's rackid field is emptied only when the tub was freed.
        QCOMPARE(r.text("rackid"), QString(yes ? "" : "A"));
    }
    QCOMPARE(f.problems(), QStringList());
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(RacksTest)
#include "RacksTest.moc"
