/*
 * Tests how feeding::PickListBuilder fills the feedpick table for the Today, Future and Problem
 * lists. Each test writes animals and activity rows through PickListFixture, builds for a
 * reference moment, then reads feedpick back as space-separated strings. The data-driven slots
 * check which feeding counts as last, how quantities and day counts are written, and which animals
 * qualify. The last two slots build through PickListBuilder directly so they can pass a
 * CollectionFilter and a progress callback, and so they can make a build fail part-way.
 */
#include "PickListFixture.h"
#include "store/StoreError.h"

#include <QTest>

using namespace tovan;
using feeding::PickListKind;

// QTest::addColumn and QFETCH can carry only registered metatypes, so these two declarations let
// the data tables hold list kinds and whole animals.
Q_DECLARE_METATYPE(PickListKind)
Q_DECLARE_METATYPE(test::PickAnimal)

namespace {

// The reference moment for most builds is 10 May 2024 at 9:00, five days after the usual "Feed
// 2024-05-05" history.
const QDateTime may10{QDate(2024, 5, 10), QTime(9, 0)};

} // namespace

class PickListBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void lastFeedingDate_data();
    void lastFeedingDate();
    void quantities_data();
    void quantities();
    void dayCounts_data();
    void dayCounts();
    void candidates_data();
    void candidates();
    void collectionFilterOrderAndProgress();
    void failureKeepsThePreviousList();
};

void PickListBuilderTest::lastFeedingDate_data() {
    QTest::addColumn<QStringList>("history"); // in key order
    QTest::addColumn<QStringList>("today");   // rows as "Ldate Ftype"
    QTest::addColumn<QStringList>("future");  // the problem list reads as the future list

    // May 1 is the earliest feeding in most histories below, with the fixture's default food type.
    const QStringList may1{"2024-05-01 Rat"};
    // An Opaque as the latest record keeps the animal off Today's list, but the Future and Problem
    // lists still show its last good feeding.
    QTest::newRow("opaque last: in shed today, listed in the future")
        << QStringList{"Feed 2024-05-01", "Opaque 2024-05-05"} << QStringList{} << may1;
    QTest::newRow("feed, opaque, shed")
        << QStringList{"Feed 2024-05-01", "Opaque 2024-05-05", "Shed 2024-05-08"} << may1 << may1;
    // The refused feed is skipped, and the next record back is the Opaque, so Today's list stays
    // empty even though a feeding lies further back.
    QTest::newRow("feed, opaque, refused feed: the walk ends at the opaque")
        << QStringList{"Feed 2024-05-01", "Opaque 2024-05-05", "Feed 2024-05-06 refused"} << QStringList{}
        << may1;
    // Here the Shed comes after the Opaque, so the Opaque no longer holds the animal back and the
    // 1 May feeding is listed today.
    QTest::newRow("a shed after the opaque frees the feeding before it")
        << QStringList{"Feed 2024-05-01", "Opaque 2024-05-02", "Shed 2024-05-06", "Feed 2024-05-08 refused"}
        << may1 << may1;
    // Both feedings of 3 May get a row, and the table holds the Mouse row before the Rat row,
    // which is the reverse of their key order.
    QTest::newRow("two feedings on the last date, one row each")
        << QStringList{"Feed 2024-05-01 type=Mouse", "Feed 2024-05-03", "Feed 2024-05-03 type=Mouse"}
        << QStringList{"2024-05-03 Mouse", "2024-05-03 Rat"}
        << QStringList{"2024-05-03 Mouse", "2024-05-03 Rat"};
    QTest::newRow("regurgitated feeding skipped")
        << QStringList{"Feed 2024-05-01", "Feed 2024-05-04 regurge"} << may1 << may1;
    QTest::newRow("refused feeding skipped")
        << QStringList{"Feed 2024-05-01", "Feed 2024-05-04 refused"} << may1 << may1;
    // "unflagged" stores Regurge as NULL, and the builder treats that feeding like a regurgitated
    // one: it is skipped and 1 May stays last.
    QTest::newRow("a flag without a value is not false")
        << QStringList{"Feed 2024-05-01", "Feed 2024-05-04 unflagged"} << may1 << may1;
    QTest::newRow("a Regurge record is no feeding")
        << QStringList{"Feed 2024-05-01", "Regurge 2024-05-04"} << may1 << may1;
    QTest::newRow("other kinds are not read")
        << QStringList{"Feed 2024-05-01", "Defecate 2024-05-02", "Observation 2024-05-03"} << may1 << may1;
    // The 8 May Mouse feeding has the lower Stamp, so the 1 May Rat feeding, written after it,
    // counts as last.
    QTest::newRow("key order decides which is last, not the date")
        << QStringList{"Feed 2024-05-08 type=Mouse", "Feed 2024-05-01"} << may1 << may1;
    QTest::newRow("no feeding at all")
        << QStringList{"Opaque 2024-05-01", "Shed 2024-05-05"} << QStringList{} << QStringList{};
    QTest::newRow("no records") << QStringList{} << QStringList{} << QStringList{};
}

void PickListBuilderTest::lastFeedingDate() {
    QFETCH(QStringList, history);
    QFETCH(QStringList, today);
    QFETCH(QStringList, future);
    test::PickListFixture f;
    f.addAnimal("A");
    f.addHistory("A", history);
    // The return value of build is the number of rows written, so it must match the expected Today
    // rows.
    QCOMPARE(f.build(PickListKind::Today, may10), int(today.size()));
    QCOMPARE(f.feedings(), today);
    f.build(PickListKind::Future, may10);
    QCOMPARE(f.feedings(), future);
    // Each build replaces the table. For every history here, the Problem list expects the same
    // rows as the Future list.
    f.build(PickListKind::Problem, may10);
    QCOMPARE(f.feedings(), future);
}

void PickListBuilderTest::quantities_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("others"); // future and problem list

    // Today's list writes a stored quantity of 0 or NULL as 1, so there is always something to
    // pick. Future and Problem keep the stored value, and NULL shows as "-".
    QTest::newRow("zero") << "qty=0"
                          << "1"
                          << "0";
    QTest::newRow("empty") << "qty="
                           << "1"
                           << "-";
    QTest::newRow("three") << "qty=3"
                           << "3"
                           << "3";
}

void PickListBuilderTest::quantities() {
    QFETCH(QString, stored);
    QFETCH(QString, today);
    QFETCH(QString, others);
    test::PickListFixture f;
    f.addAnimal("A");
    f.addHistory("A", {"Feed 2024-05-05 " + stored});
    for (const auto& [kind, expected] : {std::pair{PickListKind::Today, today},
                                         {PickListKind::Future, others},
                                         {PickListKind::Problem, others}}) {
        f.build(kind, may10);
        QCOMPARE(f.rows().size(), 1);
        // Field 4 of a row() string is Fqty, after Id, Ldate, Ftype and Fstate.
        QCOMPARE(f.rows().first().split(' ').at(4), expected);
    }
}

void PickListBuilderTest::dayCounts_data() {
    QTest::addColumn<PickListKind>("kind");
    QTest::addColumn<QDateTime>("reference");
    QTest::addColumn<QString>("row"); // fed 5 May 2024, interval 7

    // The fixed head of each expected row is Id, Ldate, Ftype, Fstate, Fqty and Interval. Each
    // case appends Daydiff and blue.
    const QString fed = "A 2024-05-05 Rat FT 1 7 ";
    // Today counts whole calendar days, so 00:01 and 23:59 on 10 May both give 5. blue is 0 on
    // Today rows and empty on the other lists.
    QTest::newRow("today, early") << PickListKind::Today << QDateTime(QDate(2024, 5, 10), QTime(0, 1))
                                  << fed + "5 0";
    QTest::newRow("today, late") << PickListKind::Today << QDateTime(QDate(2024, 5, 10), QTime(23, 59))
                                 << fed + "5 0";
    // Future counts calendar days from the feeding to the reference date and can go below zero: 3
    // May is -2.
    QTest::newRow("five days ahead of today")
        << PickListKind::Future << QDateTime(QDate(2024, 5, 15), QTime(0, 0)) << fed + "10 -";
    QTest::newRow("a date before the feeding")
        << PickListKind::Future << QDateTime(QDate(2024, 5, 3), QTime(0, 0)) << fed + "-2 -";
    // These Problem cases match the elapsed time since midnight of the feeding date, rounded half
    // up. On 6 May, 11:59 is just under 1.5 days and gives 1, 12:00 is 1.5 and gives 2, and 10 May
    // 06:00 is 5.25 and gives 5.
    QTest::newRow("problem, fed yesterday, before midday")
        << PickListKind::Problem << QDateTime(QDate(2024, 5, 6), QTime(11, 59)) << fed + "1 -";
    QTest::newRow("problem, fed yesterday, at midday")
        << PickListKind::Problem << QDateTime(QDate(2024, 5, 6), QTime(12, 0)) << fed + "2 -";
    QTest::newRow("problem, fed yesterday, after midday")
        << PickListKind::Problem << QDateTime(QDate(2024, 5, 6), QTime(18, 30)) << fed + "2 -";
    QTest::newRow("problem, fed today, morning")
        << PickListKind::Problem << QDateTime(QDate(2024, 5, 5), QTime(8, 0)) << fed + "0 -";
    QTest::newRow("problem, five days and a quarter")
        << PickListKind::Problem << QDateTime(QDate(2024, 5, 10), QTime(6, 0)) << fed + "5 -";
}

void PickListBuilderTest::dayCounts() {
    QFETCH(PickListKind, kind);
    QFETCH(QDateTime, reference);
    QFETCH(QString, row);
    test::PickListFixture f;
    f.addAnimal("A");
    f.addHistory("A", {"Feed 2024-05-05"});
    f.build(kind, reference);
    QCOMPARE(f.rows(), QStringList{row});
}

void PickListBuilderTest::candidates_data() {
    using Animal = test::PickAnimal;
    QTest::addColumn<Animal>("animal");
    QTest::addColumn<bool>("listed");

    QTest::newRow("alive, here, active, with an interval") << Animal{} << true;
    QTest::newRow("date of death") << Animal{.dod = "2024-04-01"} << false;
    QTest::newRow("date out") << Animal{.dateOut = "2024-04-01"} << false;
    QTest::newRow("inactive") << Animal{.inactive = true} << false;
    // A NULL Inactive counts as active, unlike a NULL Regurge, which counts as set.
    QTest::newRow("inactive without a value") << Animal{.inactive = QVariant()} << true;
    QTest::newRow("no feeding interval") << Animal{.interval = QVariant()} << false;
    // Only a missing interval excludes the animal; an interval of 0 still lists it.
    QTest::newRow("feeding interval 0") << Animal{.interval = 0} << true;
    // Without a master2 row the animal has no interval, and it is left out.
    QTest::newRow("no second half") << Animal{.secondHalf = false} << false;
}

void PickListBuilderTest::candidates() {
    using Animal = test::PickAnimal;
    QFETCH(Animal, animal);
    QFETCH(bool, listed);
    test::PickListFixture f;
    f.addAnimal("A", animal);
    f.addHistory("A", {"Feed 2024-05-05"});
    for (PickListKind kind : {PickListKind::Today, PickListKind::Future, PickListKind::Problem}) {
        f.build(kind, may10);
        QCOMPARE(f.rows().size(), listed ? 1 : 0);
    }
}

void PickListBuilderTest::collectionFilterOrderAndProgress() {
    test::PickListFixture f;
    for (const char* id : {"C", "A", "D", "B"})
        f.addAnimal(id, {.dod = QString(id) == "D" ? QVariant("2024-01-01") : QVariant(),
                         .sold = QString(id) == "B"});
    // D has a date of death and B is sold. Each gets the same 5 May feeding, so only the candidate
    // rules and the filter decide.
    for (const char* id : {"A", "B", "C", "D"})
        f.addHistory(id, {"Feed 2024-05-05"});

    QList<std::pair<int, int>> steps;
    const auto progress = [&](int done, int total) { steps << std::pair{done, total}; };
    records::CollectionFilter all;
    // This is the only way to pass a progress callback; the fixture's build gives none. With no
    // filter settings, sold B stays listed and dead D is dropped, giving 3 rows.
    QCOMPARE(feeding::PickListBuilder(f.db).build(PickListKind::Today, all, may10, progress), 3);
    // The regex removes everything from each first space up to the next '|', leaving the Ids. The
    // rows come out in Id order although the animals were added as C, A, D, B.
    QCOMPARE(f.rows().join('|').remove(QRegularExpression(" [^|]*")), QString("A|B|C"));
    // Every animal of the list moves the bar, listed or not.
    QCOMPARE(steps, (QList<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    records::CollectionFilter hideSold;
    hideSold.click(records::CollectionFilter::HideSold);
    steps.clear();
    // With HideSold on, B is dropped before counting, so the total is 3 (A, C, D). Dead D still
    // moves the bar while it is checked.
    QCOMPARE(feeding::PickListBuilder(f.db).build(PickListKind::Today, hideSold, may10, progress), 2);
    QCOMPARE(f.rows().join('|').remove(QRegularExpression(" [^|]*")), QString("A|C"));
    QCOMPARE(steps.last(), (std::pair{3, 3}));
}

void PickListBuilderTest::failureKeepsThePreviousList() {
    test::PickListFixture f;
    f.addAnimal("A");
    f.addAnimal("B");
    f.addHistory("A", {"Feed 2024-05-05"});
    f.addHistory("B", {"Feed 2024-05-06"});
    f.build(PickListKind::Future, may10);
    const QStringList before = f.rows();
    QCOMPARE(before.size(), 2);

    // SQLite's RAISE(ABORT) makes the insert of B's row fail, while A's row, which comes first in
    // Id order, may already have been written.
    f.db.exec("CREATE TRIGGER refuse_b BEFORE INSERT ON feedpick WHEN NEW.Id = 'B' "
              "BEGIN SELECT RAISE(ABORT, 'no room for B'); END");
    QVERIFY_THROWS_EXCEPTION(store::StoreError, f.build(PickListKind::Today, may10));
    // The table still holds the Future rows: both the clearing of the old rows and A's new row
    // were undone.
    QCOMPARE(f.rows(), before);
    QVERIFY(!f.db.inTransaction());
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(PickListBuilderTest)
#include "PickListBuilderTest.moc"
