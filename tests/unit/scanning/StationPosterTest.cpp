/*
 * Checks that StationPoster turns a station's saved ScanRow records into activity records, clutch
 * rows and stock bookings. PostFixture seeds a species with clutch settings, a female, a male with
 * a morph, a food item and a morph key. post() numbers the rows from 2, appends them to the scan
 * table and fills Settings with a fixed processing date, the feeder state and the stock flag read
 * from the session. It then posts Station02 with the fixture's fixed clock. Tests read records
 * back through ActivityStore or raw SQL and check the log and messages the poster returns.
 */
#include "ScanFixture.h"
#include "activity/ActivityStore.h"
#include "scanning/ScanRows.h"
#include "scanning/StationPoster.h"

#include <QTest>

using namespace tovan;
using scanning::ScanRow;
using scanning::ScanRows;
using scanning::StationPoster;

namespace {

// Every posted record takes this date, and the projected hatch date counts from it.
const QDate Processing(2026, 5, 14);

struct PostFixture : test::ScanFixture {
    PostFixture() {
        // Prefix BP, next clutch number 7 and 60 incubation days give clutch id BP26-7*F-1, a next
        // number of 8 after posting, and a hatch date 60 days after Processing.
        species("Ball Python", "BP", 7, 60);
        animal("F-1", "000000001");
        animal("M-1", "000000003", "M", "Ball Python", "Pastel");
        // Ten on hand worth 5.00 in total, so each item costs 0.50.
        food("Small Rat", "00012", 10, 5.00);
        morph("00777", "Clown");
    }
    ScanRow row(const QString& act, int qty, const QString& fstate = {}, const QString& refu = {},
                const QString& code = "000000001") {
        ScanRow r;
        r.station = "Station02";
        r.codeid = code;
        r.act = act;
        r.fstate = fstate;
        r.refu = refu;
        r.qty = qty;
        return r;
    }
    StationPoster::Result post(QList<ScanRow> rows, int feederState = 0) {
        for (int i = 0; i < rows.size(); ++i)
            rows[i].num = i + 2;
        ScanRows(db).append(rows);
        StationPoster::Settings s;
        s.date = Processing;
        s.feederState = feederState;
        // Stock tracking is on only when the ini value equals "true" ignoring case, so the "True"
        // written by trackStock counts.
        s.feederTracking = session->hhIni().feederTracking().compare("true", Qt::CaseInsensitive) == 0;
        return StationPoster(db, [this] { return now; }).post("Station02", s);
    }
    QList<activity::ActivityRecord> records(const QString& id = "F-1") { return activity::ActivityStore(db).list(id); }
};

} // namespace

class StationPosterTest : public QObject {
    Q_OBJECT
private slots:
    void feedings_data() {
        QTest::addColumn<QString>("fstate");
        QTest::addColumn<int>("feederState");
        QTest::addColumn<QString>("foodState");
        // With no scanned state, feeder state 1 gives PK and 2 gives FT. A scanned LV is stored as
        // L, and any scanned state beats the feeder state.
        QTest::newRow("P/K default") << "" << 1 << "PK";
        QTest::newRow("F/T default") << "" << 2 << "FT";
        QTest::newRow("LV becomes L") << "LV" << 1 << "L";
        QTest::newRow("scanned state wins") << "FT" << 0 << "FT";
    }
    void feedings() {
        QFETCH(QString, fstate);
        QFETCH(int, feederState);
        QFETCH(QString, foodState);
        PostFixture f;
        const StationPoster::Result r = f.post({f.row("FEED00012", 2, fstate)}, feederState);
        QVERIFY(r.log.isEmpty());
        const auto recs = f.records();
        QCOMPARE(recs.size(), 1);
        const activity::ActivityRecord& a = recs.first();
        QCOMPARE(a.activity, QString("Feed"));
        QCOMPARE(a.foodType, QString("Small Rat"));
        QCOMPARE(a.foodQty, 2);
        QCOMPARE(a.foodState, foodState);
        QCOMPARE(a.date, Processing);
        QVERIFY(!a.foodRefused && !a.regurge && !a.forceFeed && !a.overNight && !a.scented);
        QCOMPARE(a.totalAssociatedCost, 0.0); // no stock tracking
        // The stamp is the processing date as yyyyMMdd, then the clock time with milliseconds,
        // then a six-digit running number starting at 000000.
        QCOMPARE(a.stamp, QString("20260514") + "2026-05-14 21:05:00.250" + "000000");
        QCOMPARE(a.month, QString("05"));
        QCOMPARE(a.year, QString("2026"));
        // Posted rows are deleted from the scan table.
        QCOMPARE(f.count("scan"), 0);
    }

    void stockBookings_data() {
        QTest::addColumn<int>("onhand");
        QTest::addColumn<int>("qty");
        QTest::addColumn<double>("cost");
        QTest::addColumn<int>("onhandAfter");
        QTest::addColumn<double>("valueAfter");
        QTest::addColumn<bool>("shortage");
        // Enough: 2 × 0.50 = 1.00 cost, leaving 8 on hand worth 4.00. Short: 1 on hand for 2 gives
        // 0 cost and −1 on hand, the value stays 5.00 and a message is returned.
        QTest::newRow("enough") << 10 << 2 << 1.00 << 8 << 4.00 << false;
        QTest::newRow("short") << 1 << 2 << 0.0 << -1 << 5.00 << true;
    }
    // A refused feeding still books its stock.
    void stockBookings() {
        QFETCH(int, onhand);
        QFETCH(int, qty);
        QFETCH(double, cost);
        QFETCH(int, onhandAfter);
        QFETCH(double, valueAfter);
        QFETCH(bool, shortage);
        PostFixture f;
        f.trackStock();
        // No WHERE clause: this updates the fixture's only food item.
        f.db.exec("UPDATE fooditems SET Onhand = ?, Value = 5.0", {onhand});
        const StationPoster::Result r = f.post({f.row("FEED00012", qty, {}, "Y")});
        const auto a = f.records().value(0);
        QVERIFY(a.foodRefused);
        QCOMPARE(a.totalAssociatedCost, cost);
        QCOMPARE(f.one("SELECT Onhand FROM fooditems").toInt(), onhandAfter);
        QCOMPARE(f.one("SELECT Value FROM fooditems").toDouble(), valueAfter);
        QCOMPARE(r.messages,
                 shortage ? QStringList{"You do not have enough inventory to preform this action. Items on hand is 1 "
                                        "and feed qty is 2"}
                          : QStringList{});
    }

    void refusalMarksTheNewestFeeding() {
        PostFixture f;
        activity::ActivityStore store(f.db);
        // Three feedings stored out of date order; the newest is May 9.
        for (const QDate& d : {QDate(2026, 5, 1), QDate(2026, 5, 9), QDate(2026, 4, 20)}) {
            activity::ActivityRecord a;
            a.id = "F-1";
            a.activity = "Feed";
            a.date = d;
            a.foodQty = 1;
            store.store(a, activity::ActivityStore::Origin::Ordinary, d);
        }
        activity::ActivityRecord shed;
        shed.id = "F-1";
        shed.activity = "Shed";
        shed.date = QDate(2026, 5, 12);
        // The shed on May 12 is newer than every feeding, but it is not a feeding and must stay
        // unmarked.
        store.store(shed, activity::ActivityStore::Origin::Ordinary, shed.date);
        f.animal("F-9", "000000009");
        // F-9 has no feeding on record, so its refusal changes nothing and logs nothing.
        const StationPoster::Result r = f.post({f.row("REFU", 1, {}, "Y"), f.row("REFU", 1, {}, "Y", "000000009")});
        QVERIFY(r.log.isEmpty());
        // Three feedings plus the shed: a lone refusal adds no record.
        QCOMPARE(f.count("activity"), 4);
        QStringList refused;
        for (const auto& a : f.records())
            if (a.foodRefused)
                refused << a.date.toString(Qt::ISODate);
        QCOMPARE(refused, QStringList{"2026-05-09"});
        QVERIFY(f.records("F-9").isEmpty());
    }

    void weightAndChores() {
        PostFixture f;
        ScanRow spot = f.row("SPOT", 1);
        spot.male = "000000003";
        const StationPoster::Result r = f.post({f.row("WGHT", 512), spot, f.row("SHED", 2)});
        QVERIFY(r.log.isEmpty());
        const auto recs = f.records();
        QCOMPARE(recs.size(), 3);
        QCOMPARE(recs.at(0).activity, QString("Measurements"));
        // The WGHT quantity becomes the weight, and the food quantity stays 0.
        QCOMPARE(recs.at(0).weight, 512.0);
        QCOMPARE(recs.at(0).foodQty, 0);
        QCOMPARE(recs.at(1).activity, QString("Spot Clean"));
        // The male's code on a SPOT row is resolved to the animal id M-1.
        QCOMPARE(recs.at(1).pairedWith, QString("M-1"));
        QCOMPARE(recs.at(2).activity, QString("Shed"));
        // SHED's quantity 2 is also stored as a weight.
        QCOMPARE(recs.at(2).weight, 2.0);
        // The running number keeps one animal's records of a run in posting order.
        QVERIFY(recs.at(0).stamp.endsWith("000000") && recs.at(2).stamp.endsWith("000002"));
    }

    void pairings() {
        PostFixture f;
        ScanRow pair = f.row("PAIR", 1);
        pair.male = "000000003";
        ScanRow keyed = f.row("COPU", 1);
        keyed.male = "000000003";
        keyed.mmorph = "00777";
        ScanRow foll = f.row("FOLL", 35);
        ScanRow unknown = f.row("OVUL", 1);
        unknown.male = "000000099";
        unknown.mmorph = "00099";
        const StationPoster::Result r = f.post({pair, keyed, foll, unknown});
        // An unknown male code and an unknown morph key are logged, with the female id and the
        // key, yet the Ovulation record is still written.
        QCOMPARE(r.log, (QStringList{"Scan error.  No Male Record for 000000099",
                                      "Scan error.  No Morph Key for F-1 00099"}));
        const auto recs = f.records();
        QCOMPARE(recs.size(), 4);
        QCOMPARE(recs.at(0).activity, QString("Pairing"));
        QCOMPARE(recs.at(0).pairedWith, QString("M-1"));
        // Without a morph key, user2 takes the male's morph.
        QCOMPARE(recs.at(0).user2, QString("Pastel")); // the male's morph
        // Quantity goes to length for pairings and follicles: 1 for PAIR, 35 for FOLL.
        QCOMPARE(recs.at(0).length, 1.0);
        QCOMPARE(recs.at(1).user2, QString("Clown"));  // the morph key wins
        QCOMPARE(recs.at(2).activity, QString("Follicles"));
        QCOMPARE(recs.at(2).length, 35.0);
        QCOMPARE(recs.at(3).activity, QString("Ovulation"));
        QVERIFY(recs.at(3).pairedWith.isEmpty());
    }

    void clutches_data() {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("liveOrEggs");
        QTest::newRow("eggs") << "KLCH" << "Clutch (Eggs Laid)" << "Eggs";
        QTest::newRow("live birth") << "LTTR" << "Clutch (Live Birth)" << "Live";
    }
    void clutches() {
        QFETCH(QString, act);
        QFETCH(QString, kind);
        QFETCH(QString, liveOrEggs);
        PostFixture f;
        ScanRow klch = f.row(act, 14);
        klch.male = "000000003";
        const StationPoster::Result r = f.post({klch});
        QVERIFY(r.log.isEmpty());
        const auto a = f.records().value(0);
        QCOMPARE(a.activity, kind);
        // Clutch id is the species prefix, two-digit year, the species' next number, "*" and the
        // female id.
        QCOMPARE(a.clutchId, QString("BP26-7*F-1"));
        QCOMPARE(a.numEggsLaid, 14);
        QCOMPARE(a.numEggsGood, 14);
        QCOMPARE(a.pairedWith, QString("M-1"));
        QCOMPARE(f.one("SELECT NextClutchNo FROM species WHERE Species = 'Ball Python'").toInt(), 8);
        const QVariantList c = f.db.rows("SELECT LiveOrEggs, N_eggslaidtotal, N_eggslaidgood, N_totallive, "
                                         "N_goodlive, ProjectedHatchDate, IncubationType, MaleID, malemorph, "
                                         "barcode FROM clutch WHERE FemaleID = 'F-1' AND ClutchID = 'BP26-7*F-1'")
                                   .value(0);
        QCOMPARE(c.size(), 10);
        QCOMPARE(c.at(0).toString(), liveOrEggs);
        const bool eggs = liveOrEggs == "Eggs";
        // For eggs the laid and good totals are 14 and 0 with live total NULL; a live birth fills
        // the live columns the same way and leaves the egg total NULL.
        QCOMPARE(c.at(eggs ? 1 : 3).toInt(), 14);
        QCOMPARE(c.at(eggs ? 2 : 4).toInt(), 0);
        QVERIFY(c.at(eggs ? 3 : 1).isNull());
        QCOMPARE(c.at(5).toString(), Processing.addDays(60).toString(Qt::ISODate));
        // Eggs are incubated Artificial, live births Maternal.
        QCOMPARE(c.at(6).toString(), QString(eggs ? "Artificial" : "Maternal"));
        QCOMPARE(c.at(7).toString(), QString("M-1"));
        QCOMPARE(c.at(8).toString(), QString("Pastel"));
        QVERIFY(c.at(9).isNull()); // no clutch code
    }

    void problemsAreLoggedAndPostingGoesOn() {
        PostFixture f;
        const StationPoster::Result r = f.post(
            {f.row("FEED00012", 1, {}, {}, "000000077"), f.row("FEED00099", 1), f.row("XYZ", 1), f.row("STATELV", 1),
             f.row("SHED", 1)});
        // An unknown animal is logged and gets no record. An unknown food is logged, but the
        // feeding is still recorded with an empty food type. XYZ and STATELV rows post nothing and
        // log nothing.
        QCOMPARE(r.log, (QStringList{"Scan error.  No Master Record for 000000077", "Scan error.  No Food Item 00099"}));
        const auto recs = f.records();
        QCOMPARE(recs.size(), 2); // the feeding of an unknown food and the shed
        QCOMPARE(recs.at(0).activity, QString("Feed"));
        QVERIFY(recs.at(0).foodType.isEmpty());
        QCOMPARE(recs.at(1).activity, QString("Shed"));
        // Every row of the station is deleted, including those that failed.
        QCOMPARE(f.count("scan"), 0);
    }

    // Another station's rows are neither posted nor deleted.
    void onlyItsOwnStation() {
        PostFixture f;
        ScanRow other = f.row("SHED", 1);
        other.station = "Station05";
        // Appended straight to the scan table under Station05, so posting Station02 must leave it
        // untouched.
        ScanRows(f.db).append({other});
        f.post({f.row("WGHT", 300)});
        QCOMPARE(f.records().size(), 1);
        QCOMPARE(ScanRows(f.db).read("Station05").size(), 1);
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(StationPosterTest)
#include "StationPosterTest.moc"
