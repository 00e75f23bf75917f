#include "ScanFixture.h"
#include "scanning/ScanRows.h"
#include "scanning/StationRun.h"
#include "scanning/StationSession.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <unistd.h>

using namespace tovan;
using scanning::StationRun;
using scanning::StationSession;

namespace {

const QDate Processing(2026, 5, 14);

struct RunFixture : test::ScanFixture {
    RunFixture() {
        species("Ball Python", "BP", 3, 55);
        animal("F-1", "000000001");
        animal("F-2", "000000002");
        animal("M-1", "000000003", "M");
        food("Small Rat", "00012", 20, 10.0);
        rack("R1", "00001", {"F-1", "F-2"});
        trackStock();
    }
    void writeLock(const QString& station, const QString& host, qint64 pid) {
        QFile f(folders.data() + station + ".ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString("host=%1\r\npid=%2\r\nworkstation=/elsewhere/\r\n").arg(host).arg(pid).toUtf8());
    }
    // A process of this computer that has ended.
    static qint64 endedPid() {
        QProcess p;
        p.start("true");
        p.waitForStarted();
        const qint64 pid = p.processId();
        p.waitForFinished();
        return pid;
    }
};

const QStringList Batch{"000000001FEED00012^FEED00012^", "000000002KLCH^6", "000000003", "RACK00001WATR^",
                        "000000009SHED^"};

} // namespace

class StationRunTest : public QObject {
    Q_OBJECT
private slots:
    // The keeper's evening: every record, the stock, the clutch, the rack date, the log naming
    // exactly the unknown code; the rows and the kept batch gone.
    void processPostsEverything() {
        RunFixture f;
        StationSession station(f.session->files(), f.prompter);
        QCOMPARE(station.take("Station01"), StationSession::Take::Taken);
        QStringList phases;
        const StationRun::Outcome out =
            StationRun(*f.session, station, f.prompter, [&f] { return f.now; })
                .process(Batch, Processing, 1, [&](const QString& phase, int, int) {
                    if (!phases.contains(phase))
                        phases << phase;
                });
        QVERIFY2(out.committed, qPrintable(out.failure));
        QCOMPARE(out.log, QStringList{"Scan error.  No Master Record for 000000009"});
        QCOMPARE(phases, (QStringList{"Parsing Scanned Data...", "Posting Scanned Data...", "Deleting Temp Data..."}));
        QCOMPARE(f.one("SELECT FoodQty || FoodState || TotalAssociatedCost FROM activity WHERE Activity = 'Feed'")
                     .toString(),
                 QString("2PK1.0"));
        QCOMPARE(f.one("SELECT Onhand FROM fooditems").toInt(), 18);
        QCOMPARE(f.one("SELECT ClutchID || '/' || PairedWith FROM activity WHERE Id = 'F-2' AND Activity LIKE "
                       "'Clutch%'")
                     .toString(),
                 QString("BP26-3*F-2/M-1"));
        QCOMPARE(f.one("SELECT count(*) FROM activity WHERE Activity = 'Water Change'").toInt(), 2);
        QCOMPARE(f.one("SELECT lastwater FROM rack").toString(), f.now.date().toString("yyyyMMdd"));
        QCOMPARE(f.count("scan"), 0);
        QVERIFY(!station.pendingBatch("Station01"));
        QVERIFY(!f.session->flags().stationPosting);
    }

    // A failure while posting posts nothing and leaves the batch for the next opening.
    void failureLeavesNothingAndKeepsTheBatch() {
        RunFixture f;
        f.db.exec("CREATE TRIGGER fail_m1 BEFORE INSERT ON activity WHEN NEW.Id = 'F-2' "
                  "BEGIN SELECT RAISE(ABORT, 'disk went away'); END");
        {
            StationSession station(f.session->files(), f.prompter);
            QCOMPARE(station.take("Station04"), StationSession::Take::Taken);
            const StationRun::Outcome out =
                StationRun(*f.session, station, f.prompter, [&f] { return f.now; }).process(Batch, Processing, 0);
            QVERIFY(!out.committed);
            QVERIFY(out.failure.contains("disk went away"));
            QVERIFY(out.log.isEmpty());
        }
        QCOMPARE(f.count("activity"), 0);
        QCOMPARE(f.count("clutch"), 0);
        QCOMPARE(f.count("scan"), 0);
        QCOMPARE(f.one("SELECT Onhand FROM fooditems").toInt(), 20);
        QCOMPARE(f.one("SELECT NextClutchNo FROM species WHERE Species = 'Ball Python'").toInt(), 3);
        QVERIFY(f.one("SELECT lastwater FROM rack").isNull());
        QVERIFY(!f.session->flags().stationPosting);

        f.db.exec("DROP TRIGGER fail_m1");
        StationSession again(f.session->files(), f.prompter);
        QCOMPARE(again.pendingBatch("Station04"), std::optional<QStringList>(Batch));
        QVERIFY(!again.pendingBatch("Station05"));
        QCOMPARE(again.take("Station04"), StationSession::Take::Taken);
        const StationRun::Outcome out =
            StationRun(*f.session, again, f.prompter).process(*again.pendingBatch("Station04"), Processing, 0);
        QVERIFY(out.committed);
        QCOMPARE(out.stored, 4); // the feeding, the clutch, two water changes
        QVERIFY(!again.pendingBatch("Station04"));
    }

    // Two workstations on one data folder: the second is told and cannot process.
    void lockRefusesASecondWorkstation() {
        RunFixture f;
        test::ScriptedPrompter otherPrompter;
        auto other = app::Session::start(f.folders.options(), otherPrompter);
        StationSession first(f.session->files(), f.prompter);
        StationSession second(other->files(), otherPrompter);
        QCOMPARE(first.take("Station01"), StationSession::Take::Taken);
        QVERIFY(QFile::exists(f.folders.data() + "Station01.ini"));
        QCOMPARE(second.take("Station01"), StationSession::Take::Busy);
        QVERIFY(otherPrompter.saw(StationSession::busyMessage()));
        QVERIFY(!second.holds());
        const StationRun::Outcome refused = StationRun(*other, second, otherPrompter).process(Batch, Processing, 0);
        QVERIFY(!refused.committed);
        QCOMPARE(refused.failure, QString("You Must Select a Station."));
        QCOMPARE(f.count("activity"), 0);
        QCOMPARE(second.take("Station02"), StationSession::Take::Taken);
        first.release();
        QVERIFY(!QFile::exists(f.folders.data() + "Station01.ini"));
        QCOMPARE(second.take("Station01"), StationSession::Take::Taken); // lets Station02 go
        QVERIFY(!QFile::exists(f.folders.data() + "Station02.ini"));
        QCOMPARE(second.take("../hh"), StationSession::Take::Invalid);
    }

    void staleLocks_data() {
        QTest::addColumn<bool>("thisComputer");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QVariant>("answer"); // none: no question
        QTest::addColumn<int>("take");
        using T = StationSession::Take;
        QTest::newRow("ended here, taken over") << true << true << QVariant(true) << int(T::Taken);
        QTest::newRow("ended here, declined") << true << true << QVariant(false) << int(T::Declined);
        QTest::newRow("running here") << true << false << QVariant() << int(T::Busy);
        QTest::newRow("another computer") << false << true << QVariant() << int(T::Busy);
    }
    void staleLocks() {
        QFETCH(bool, thisComputer);
        QFETCH(bool, ended);
        QFETCH(QVariant, answer);
        QFETCH(int, take);
        RunFixture f;
        // A running process other than this one: our parent.
        const qint64 owner = ended ? RunFixture::endedPid() : qint64(getppid());
        QVERIFY(owner > 0);
        f.writeLock("Station07", thisComputer ? QSysInfo::machineHostName() : "other-pc", owner);
        if (answer.isValid())
            f.prompter.answer(answer);
        StationSession station(f.session->files(), f.prompter);
        QCOMPARE(int(station.take("Station07")), take);
        QCOMPARE(f.prompter.pending(), 0);
        const auto lockOwner = station.owner("Station07");
        QVERIFY(lockOwner);
        QCOMPARE(lockOwner->pid, take == int(StationSession::Take::Taken) ? QCoreApplication::applicationPid() : owner);
    }

    void feederStateFile() {
        RunFixture f;
        StationSession station(f.session->files(), f.prompter);
        QCOMPARE(station.defaultFeederState(), 0);
        station.setDefaultFeederState(2);
        QCOMPARE(StationSession(f.session->files(), f.prompter).defaultFeederState(), 2);
        f.session->files().writeLines(app::SettingsFiles::Where::Data, "state.ini", {"7"});
        QCOMPARE(station.defaultFeederState(), 0);
    }

    // Parsing alone leaves nothing: no rows, no rack dates.
    void parseOnlyUndoes() {
        RunFixture f;
        StationSession station(f.session->files(), f.prompter);
        station.take("Station01");
        QStringList log;
        const auto rows = StationRun(*f.session, station, f.prompter).parseOnly(Batch, &log);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(1).male, QString("000000003"));
        QCOMPARE(f.count("scan"), 0);
        QVERIFY(f.one("SELECT lastwater FROM rack").isNull());
        QVERIFY(log.isEmpty());
    }

    void breedingSheetRowsStay() {
        RunFixture f;
        StationSession station(f.session->files(), f.prompter);
        station.take("Station01");
        QCOMPARE(StationRun(*f.session, station, f.prompter).fillBreedingSheet({"000000001", "000000002PAIR^"}), 2);
        QCOMPARE(scanning::ScanRows(f.db).read("Station01").size(), 2);
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(StationRunTest)
#include "StationRunTest.moc"
