/*
 * Drives StationRun over scanned station batches against a small fixture collection and checks
 * what lands in the database, what is logged and what is kept on disk. StationSession takes a
 * station by writing a lock file in the data folder, and each run works through that held station,
 * reporting progress as named phases. The cases cover a full posting, a failed posting that rolls
 * everything back and keeps the batch, station locks held by other workstations or by processes
 * that have ended, and parsing without posting. Others cover a batch whose kept file outlives its
 * commit and a second database connection that writes during a run or holds the write lock.
 */
#include "scanning/StationRun.h"
#include "ScanFixture.h"
#include "app/WorkstationWait.h"
#include "scanning/ScanRows.h"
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

// Passed to every processing run as its date.
const QDate Processing(2026, 5, 14);

struct RunFixture : test::ScanFixture {
    // One species, two females and a male known by nine-digit codes, one food known by code 00012
    // with 20 on hand, and rack R1 (code 00001) holding F-1 and F-2.
    RunFixture() {
        species("Ball Python", "BP", 3, 55);
        animal("F-1", "000000001");
        animal("F-2", "000000002");
        animal("M-1", "000000003", "M");
        food("Small Rat", "00012", 20, 10.0);
        rack("R1", "00001", {"F-1", "F-2"});
        trackStock();
    }
    // Writes a lock file the way another owner would have left it: CRLF lines naming a host, a pid
    // and a workstation folder, in the data folder under the station's name.
    void writeLock(const QString& station, const QString& host, qint64 pid) {
        QFile f(folders.data() + station + ".ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString("host=%1\r\npid=%2\r\nworkstation=/elsewhere/\r\n").arg(host).arg(pid).toUtf8());
    }
    // A process of this computer that has ended.
    static qint64 endedPid() {
        // Runs a command that exits at once, so the pid it had belongs to a process that has
        // ended.
        QProcess p;
        p.start("true");
        p.waitForStarted();
        // Read between start and finish, because QProcess reports 0 as the pid once the process is
        // no longer running.
        const qint64 pid = p.processId();
        p.waitForFinished();
        return pid;
    }
};

// Says yes to waiting for another workstation, and lets that workstation finish at the asked-th
// question.
struct WaitingPrompter : test::ScriptedPrompter {
    // Called to end the other workstation's hold, for example by committing its transaction.
    std::function<void()> otherFinishes;
    int asked = 0;
    // With 0 the other never finishes, since asked is already 1 at the first question.
    int finishAt = 0;
    using test::ScriptedPrompter::confirm;
    bool confirm(const QString& text, Default byDefault) override {
        // Only the wait question is counted; other questions leave asked unchanged because of the
        // short-circuit.
        if (text == app::WorkstationWait::question() && ++asked == finishAt && otherFinishes)
            otherFinishes();
        // The scripted answer still decides whether the run keeps waiting.
        return ScriptedPrompter::confirm(text, byDefault);
    }
};

// The kept batch file as it was while a run was posting, to put back after the commit: a stop
// between the commit and the file's removal.
struct KeptFileCopy {
    QString path;
    QByteArray bytes;
    // Copies only once, on the first call that finds the file, so it can be called from every
    // progress report.
    void take() {
        QFile f(path);
        if (bytes.isEmpty() && f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    // Rewrites the copied bytes, as though the run had stopped after its commit but before the
    // file was removed.
    void putBack() const {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// F-1 fed food 00012 twice, F-2's clutch line followed by the male's code, rack 00001's water
// change, and a code with no animal behind it.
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
        // The run needs a held station; without one it refuses, as the lock test shows.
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
        // Two scans of the food give quantity 2; the three columns are joined into one string to
        // compare them at once.
        QCOMPARE(f.one("SELECT FoodQty || FoodState || TotalAssociatedCost FROM activity WHERE Activity = 'Feed'")
                     .toString(),
                 QString("2PK1.0"));
        // Two scans of the food take 20 on hand down to 18.
        QCOMPARE(f.one("SELECT Onhand FROM fooditems").toInt(), 18);
        // The clutch is F-2's, paired with M-1 from the line after it; its ID is the species
        // prefix BP, a year, the species' next clutch number 3 and the female.
        QCOMPARE(f.one("SELECT ClutchID || '/' || PairedWith FROM activity WHERE Id = 'F-2' AND Activity LIKE "
                       "'Clutch%'")
                     .toString(),
                 QString("BP26-3*F-2/M-1"));
        // One water change for each of the two animals in rack R1.
        QCOMPARE(f.one("SELECT count(*) FROM activity WHERE Activity = 'Water Change'").toInt(), 2);
        QCOMPARE(f.one("SELECT lastwater FROM rack").toString(), f.now.date().toString("yyyyMMdd"));
        // The scan rows used while posting are removed after the commit.
        QCOMPARE(f.count("scan"), 0);
        QVERIFY(!station.pendingBatch("Station01"));
        QVERIFY(!f.session->flags().stationPosting);
    }

    // A failure while posting posts nothing and leaves the batch for the next opening.
    void failureLeavesNothingAndKeepsTheBatch() {
        RunFixture f;
        // Aborts any activity insert for F-2, so the run fails partway through posting, after
        // other lines may already have been written.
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
        // Nothing from the run survives the rollback: no activity, clutch or scan rows, stock
        // still 20, the clutch counter still 3 and no rack date.
        QCOMPARE(f.count("activity"), 0);
        QCOMPARE(f.count("clutch"), 0);
        QCOMPARE(f.count("scan"), 0);
        QCOMPARE(f.one("SELECT Onhand FROM fooditems").toInt(), 20);
        QCOMPARE(f.one("SELECT NextClutchNo FROM species WHERE Species = 'Ball Python'").toInt(), 3);
        QVERIFY(f.one("SELECT lastwater FROM rack").isNull());
        QVERIFY(!f.session->flags().stationPosting);

        // With the trigger gone the kept batch can be posted.
        f.db.exec("DROP TRIGGER fail_m1");
        StationSession again(f.session->files(), f.prompter);
        // The kept batch belongs to the station that ran it, not to any other.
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
        // A second session on the same folders stands for another workstation.
        auto other = app::Session::start(f.folders.options(), otherPrompter);
        StationSession first(f.session->files(), f.prompter);
        StationSession second(other->files(), otherPrompter);
        QCOMPARE(first.take("Station01"), StationSession::Take::Taken);
        // Taking a station writes its lock file under the station's name in the data folder.
        QVERIFY(QFile::exists(f.folders.data() + "Station01.ini"));
        QCOMPARE(second.take("Station01"), StationSession::Take::Busy);
        QVERIFY(otherPrompter.saw(StationSession::busyMessage()));
        QVERIFY(!second.holds());
        // A session that holds no station cannot process; nothing is posted.
        const StationRun::Outcome refused = StationRun(*other, second, otherPrompter).process(Batch, Processing, 0);
        QVERIFY(!refused.committed);
        QCOMPARE(refused.failure, QString("You Must Select a Station."));
        QCOMPARE(f.count("activity"), 0);
        QCOMPARE(second.take("Station02"), StationSession::Take::Taken);
        // Releasing removes the lock file, so the other workstation can take it.
        first.release();
        QVERIFY(!QFile::exists(f.folders.data() + "Station01.ini"));
        QCOMPARE(second.take("Station01"), StationSession::Take::Taken); // lets Station02 go
        QVERIFY(!QFile::exists(f.folders.data() + "Station02.ini"));
        // A station name that is a path is refused.
        QCOMPARE(second.take("../hh"), StationSession::Take::Invalid);
    }

    void staleLocks_data() {
        QTest::addColumn<bool>("thisComputer");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QVariant>("answer"); // none: no question
        QTest::addColumn<int>("take");
        using T = StationSession::Take;
        // A lock left by an ended process on this computer is offered; the answer decides between
        // taking it and declining.
        QTest::newRow("ended here, taken over") << true << true << QVariant(true) << int(T::Taken);
        QTest::newRow("ended here, declined") << true << true << QVariant(false) << int(T::Declined);
        // A living process holds it: refused without a question.
        QTest::newRow("running here") << true << false << QVariant() << int(T::Busy);
        // The pid cannot be checked on another computer, so the lock stands even though it names
        // an ended process.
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
        // The lock names this computer only when the row says so.
        f.writeLock("Station07", thisComputer ? QSysInfo::machineHostName() : "other-pc", owner);
        // An answer is queued only where a question is expected.
        if (answer.isValid())
            f.prompter.answer(answer);
        StationSession station(f.session->files(), f.prompter);
        QCOMPARE(int(station.take("Station07")), take);
        // The queued answer, if any, was used.
        QCOMPARE(f.prompter.pending(), 0);
        const auto lockOwner = station.owner("Station07");
        QVERIFY(lockOwner);
        // Taking over rewrites the lock with this process's pid; otherwise the lock file keeps its
        // old owner.
        QCOMPARE(lockOwner->pid, take == int(StationSession::Take::Taken) ? QCoreApplication::applicationPid() : owner);
    }

    void feederStateFile() {
        RunFixture f;
        StationSession station(f.session->files(), f.prompter);
        // No file yet reads as 0.
        QCOMPARE(station.defaultFeederState(), 0);
        station.setDefaultFeederState(2);
        // The value lasts into a new session on the same folders.
        QCOMPARE(StationSession(f.session->files(), f.prompter).defaultFeederState(), 2);
        f.session->files().writeLines(app::SettingsFiles::Where::Data, "state.ini", {"7"});
        // A stored 7 is not taken: it reads back as 0.
        QCOMPARE(station.defaultFeederState(), 0);
    }

    // Parsing alone leaves nothing: no rows, no rack dates.
    void parseOnlyUndoes() {
        RunFixture f;
        StationSession station(f.session->files(), f.prompter);
        station.take("Station01");
        QStringList log;
        const auto rows = StationRun(*f.session, station, f.prompter).parseOnly(Batch, &log);
        // One row for each of the five batch lines.
        QCOMPARE(rows.size(), 5);
        // The clutch line's row takes the next line's code as its male.
        QCOMPARE(rows.at(1).male, QString("000000003"));
        QCOMPARE(f.count("scan"), 0);
        QVERIFY(f.one("SELECT lastwater FROM rack").isNull());
        // Not even the unknown code is logged when only parsing.
        QVERIFY(log.isEmpty());
    }

    // A REFU repeated after the run's feeding was refused marks nothing else: not the newer
    // feeding on record of another date.
    void repeatedRefusalMarksOnlyTheRunsFeeding() {
        RunFixture f;
        // A later feeding of F-1, dated after the run's date.
        f.db.exec("INSERT INTO activity (Id, Date, Activity, FoodType, FoodQty, FoodRefused, Stamp) VALUES "
                  "('F-1', '2026-12-10', 'Feed', 'Small Rat', 1, 0, '2026121020261210090000')");
        StationSession station(f.session->files(), f.prompter);
        QCOMPARE(station.take("Station01"), StationSession::Take::Taken);
        const StationRun::Outcome out = StationRun(*f.session, station, f.prompter, [&f] {
                                            return f.now;
                                        }).process({"000000001FEED00012^REFU^REFU^"}, QDate(2026, 12, 1), 0);
        QVERIFY2(out.committed, qPrintable(out.failure));
        // Only the run's own feeding, dated 2026-12-01, is refused; the 2026-12-10 feeding keeps
        // FoodRefused 0.
        QCOMPARE(f.db.rows("SELECT Date, FoodRefused FROM activity WHERE Id = 'F-1' ORDER BY Date"),
                 QList<QVariantList>({{"2026-12-01", 1}, {"2026-12-10", 0}}));
    }

    // A batch whose run committed is known by its digest: its kept file, left by a stop right
    // after the commit, is removed rather than offered again. The same lines kept by a later run
    // that did not commit are offered.
    void postedBatchIsNotOfferedAgain() {
        RunFixture f;
        StationSession station(f.session->files(), f.prompter);
        QCOMPARE(station.take("Station02"), StationSession::Take::Taken);
        KeptFileCopy kept{station.pendingPath("Station02"), {}};
        // Kept in a variable because its keptBatch is checked after processing.
        StationRun run(*f.session, station, f.prompter, [&f] { return f.now; });
        const StationRun::Outcome out =
            run.process(Batch, Processing, 0, [&](const QString& phase, int, int) {
                // The kept file exists while posting, so that is when it is copied.
                if (phase == StationRun::postingPhase())
                    kept.take();
            });
        QVERIFY(out.committed);
        QVERIFY(!kept.bytes.isEmpty());
        kept.putBack();
        // Read straight from the file, the put-back batch is still there.
        QCOMPARE(station.pendingBatch("Station02"), std::optional<QStringList>(Batch));
        // The run knows these lines from its committed run's digest, so it removes the file
        // instead of offering the batch.
        QVERIFY(!run.keptBatch());
        QVERIFY(!QFile::exists(kept.path));
        QCOMPARE(f.count("activity"), 4);

        // The same lines again, in a run that fails: these are offered.
        f.db.exec("CREATE TRIGGER fail_all BEFORE INSERT ON activity BEGIN SELECT RAISE(ABORT, 'disk went "
                  "away'); END");
        QVERIFY(!run.process(Batch, Processing, 0).committed);
        // After a failed run the same lines are kept and offered again.
        QCOMPARE(run.keptBatch(), std::optional<QStringList>(Batch));
        QVERIFY(QFile::exists(kept.path));
    }

    // Parsing reads only: another workstation saves meanwhile. The write waits for another
    // workstation as long as the keeper says so.
    void anotherWorkstationSavesWhileParsing() {
        RunFixture f;
        // A second connection to the same database file, as another workstation would have.
        auto other = store::Database::open(f.folders.data() + "hh.sqlite3");
        // A short busy timeout makes the other connection's write fail at once if the run held the
        // write lock while parsing.
        other->exec("PRAGMA busy_timeout = 50");
        StationSession station(f.session->files(), f.prompter);
        station.take("Station01");
        QStringList otherSaved;
        const StationRun::Outcome out = StationRun(*f.session, station, f.prompter, [&f] {
                                            return f.now;
                                        }).process(Batch, Processing, 0, [&](const QString& phase, int, int) {
            // Writes only once, during parsing.
            if (phase != StationRun::parsingPhase() || !otherSaved.isEmpty())
                return;
            other->exec("UPDATE fooditems SET Reorder = 5");
            otherSaved << "saved";
        });
        QVERIFY2(out.committed, qPrintable(out.failure));
        QCOMPARE(otherSaved, QStringList{"saved"});
        // The other workstation's change is still there after the run commits.
        QCOMPARE(f.one("SELECT Reorder FROM fooditems").toInt(), 5);
        QCOMPARE(f.count("activity"), 4);
    }

    void waitsForAnotherWorkstation_data() {
        QTest::addColumn<QVariantList>("answers");
        QTest::addColumn<bool>("committed");
        // Yes to both questions; the other commits before the second answer, so the retry after it
        // succeeds.
        QTest::newRow("waited twice") << QVariantList{true, true} << true;
        // Yes, then no: the run gives up while the other still holds the lock.
        QTest::newRow("keeper stops waiting") << QVariantList{true, false} << false;
    }
    void waitsForAnotherWorkstation() {
        QFETCH(QVariantList, answers);
        QFETCH(bool, committed);
        RunFixture f;
        // Our connection gives up quickly on the lock, so the wait question comes at once.
        f.db.exec("PRAGMA busy_timeout = 50");
        auto other = store::Database::open(f.folders.data() + "hh.sqlite3");
        // The other connection takes the write lock and keeps it until COMMIT or ROLLBACK.
        other->exec("BEGIN IMMEDIATE");
        other->exec("UPDATE fooditems SET Reorder = 5");
        WaitingPrompter prompter;
        for (const QVariant& a : answers)
            prompter.answer(a);
        // At 2 the other commits when the second question is asked; at 0 it never does.
        prompter.finishAt = committed ? 2 : 0;
        prompter.otherFinishes = [&] { other->exec("COMMIT"); };
        StationSession station(f.session->files(), prompter);
        station.take("Station01");
        const StationRun::Outcome out =
            StationRun(*f.session, station, prompter, [&f] { return f.now; }).process(Batch, Processing, 0);
        // Both rows ask twice: once before the other finishes or the keeper stops, once more
        // after.
        QCOMPARE(prompter.asked, 2);
        QCOMPARE(prompter.pending(), 0);
        QCOMPARE(out.committed, committed);
        if (!committed) {
            QVERIFY2(out.failure.contains("in use by another workstation"), qPrintable(out.failure));
            // Releases the other's lock before the counts are read.
            other->exec("ROLLBACK");
            QCOMPARE(f.count("activity"), 0);
            QCOMPARE(station.pendingBatch("Station01"), std::optional<QStringList>(Batch));
            return;
        }
        QCOMPARE(f.count("activity"), 4);
        // Both writes are there: the other's Reorder of 5 and the run's stock taken to 18.
        QCOMPARE(f.one("SELECT Reorder || '/' || Onhand FROM fooditems").toString(), QString("5/18"));
        QVERIFY(!station.pendingBatch("Station01"));
    }

    void breedingSheetRowsStay() {
        RunFixture f;
        StationSession station(f.session->files(), f.prompter);
        station.take("Station01");
        // Returns the number of lines filled in; unlike processing, the rows stay in the scan
        // table for the station.
        QCOMPARE(StationRun(*f.session, station, f.prompter).fillBreedingSheet({"000000001", "000000002PAIR^"}), 2);
        QCOMPARE(scanning::ScanRows(f.db).read("Station01").size(), 2);
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(StationRunTest)
#include "StationRunTest.moc"
