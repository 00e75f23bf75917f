/*
 * Drives a station's "Process Data" run from typed lines to committed postings. process checks
 * that a station is held, splits the lines, keeps them in the pending file and gets its digest,
 * and parses them outside any write transaction. In one transaction it then replaces the station's
 * scan rows, marks the racks' chores, posts through StationPoster in posting mode and records the
 * digest as posted. Only after the commit is the pending file dropped and the stock messages
 * shown. keptBatch uses that posted record on a later opening to tell an unfinished batch from one
 * already posted.
 */
#include "StationRun.h"

#include "PostedBatches.h"
#include "StationParser.h"
#include "StationPoster.h"
#include "StationSession.h"
#include "activity/ActivityKindsList.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "app/WorkstationWait.h"
#include "feeding/FeedingCost.h"
#include "racks/RackMaintenance.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <exception>
#include <utility>

namespace tovan::scanning {

namespace {
// Station posting mode, switched off again however the run ends.
class PostingMode {
public:
    // The flag is set on construction and cleared in the destructor, so a throw during posting
    // still clears it; it is set to false, not back to an earlier value.
    explicit PostingMode(app::ProgramFlags& flags) : m_flags(flags) { m_flags.stationPosting = true; }
    ~PostingMode() { m_flags.stationPosting = false; }
    PostingMode(const PostingMode&) = delete;
    PostingMode& operator=(const PostingMode&) = delete;

private:
    app::ProgramFlags& m_flags;
};
} // namespace

QString StationRun::parsingPhase() {
    return QStringLiteral("Parsing Scanned Data...");
}
QString StationRun::postingPhase() {
    return QStringLiteral("Posting Scanned Data...");
}
QString StationRun::deletingPhase() {
    return QStringLiteral("Deleting Temp Data...");
}

// Without a clock the system time is used for the chore dates, the posted-batch time and, through
// the poster, the record stamps.
StationRun::StationRun(app::Session& session, StationSession& station, app::Prompter& prompter, Clock clock)
    : m_session(session), m_station(station), m_prompter(prompter), m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

ScanVocabulary StationRun::vocabulary() const {
    return ScanVocabulary(m_session.scanKeys());
}

StationRun::Outcome StationRun::process(const QStringList& typed, const QDate& date, int feederState,
                                        const Progress& progress) {
    Outcome out;
    // Without a held station nothing is kept, parsed or written.
    if (!m_station.holds()) {
        out.failure = StationSession::noStationMessage();
        return out;
    }
    const QString station = m_station.station();
    const QStringList lines = StationParser::splitLines(typed);
    // Wraps progress with a phase title; with no progress it returns an empty function, so parser
    // and poster skip reporting.
    auto phase = [&](const QString& title) -> std::function<void(int, int)> {
        if (!progress)
            return {};
        return [progress, title](int done, int total) { progress(title, done, total); };
    };
    try {
        // Kept before anything is read, so a crash from here on loses no scan.
        const QString digest = m_station.keepPending(lines);
        store::Database& db = m_session.db();
        // Read once for the chores' date and the posted-batch record; the poster reads the clock
        // again for each row's stamp.
        const QDateTime now = m_clock();
        // Parsed reading only: other workstations go on saving meanwhile.
        StationParser::Result parsed =
            StationParser(db, vocabulary(), station).parse(lines, phase(parsingPhase()));
        out.log = std::move(parsed.log);
        out.rows = int(parsed.rows.size());

        StationPoster::Settings settings;
        settings.date = date;
        settings.feederState = feederState;
        settings.feederTracking = feeding::FeedingCost::trackingOn(m_session.hhIni());
        settings.kinds = activity::ActivityKindsList::current(m_session.files());

        // The whole run in one write; while another workstation holds the data the keeper is asked
        // whether to wait.
        const app::WorkstationWait wait(db, m_prompter);
        store::Transaction tx(db);
        ScanRows table(db);
        table.remove(station); // rows of a run that did not finish
        table.append(parsed.rows);
        racks::RackMaintenance chores(db);
        // Chores are dated with the clock's date, not the processing date passed in.
        for (const StationParser::Chore& c : std::as_const(parsed.chores))
            chores.markComplete(c.rackId, c.chore, now.date());
        // Posting mode stays on until the try block is left, across the batch record and the
        // commit.
        const PostingMode mode(m_session.flags());
        StationPoster::Result posted = StationPoster(db, m_clock).post(station, settings, phase(postingPhase()),
                                                                       phase(deletingPhase()));
        // With the records, so a kept file that outlives the commit is known as posted.
        PostedBatches(db).record(station, digest, now);
        tx.commit();
        out.log << posted.log;
        out.messages = std::move(posted.messages);
        out.stored = posted.stored;
        out.committed = true;
    } catch (const store::StoreError& e) {
        out.failure = e.message();
    } catch (const std::exception& e) {
        out.failure = QString::fromLocal8Bit(e.what());
    }
    // On any failure the parse log is cleared so only the failure is reported, and the pending
    // file stays for the next opening.
    if (!out.committed) {
        out.log.clear();
        return out;
    }
    // Dropped only after the commit, so a crash between the two leaves a file that keptBatch
    // recognises as posted.
    m_station.dropPending();
    for (const QString& m : std::as_const(out.messages))
        m_prompter.message(m);
    return out;
}

// Unlike process, the lines are parsed as given without splitLines, and nothing is kept, written
// or posted; with no held station the result is empty.
QList<ScanRow> StationRun::parseOnly(const QStringList& lines, QStringList* log) {
    if (!m_station.holds())
        return {};
    StationParser::Result parsed =
        StationParser(m_session.db(), vocabulary(), m_station.station()).parse(lines);
    if (log)
        *log = parsed.log;
    return parsed.rows;
}

std::optional<QStringList> StationRun::keptBatch() {
    if (!m_station.holds())
        return std::nullopt;
    const QString station = m_station.station();
    std::optional<QStringList> kept = m_station.pendingBatch(station);
    // pendingDigest hashes the whole file, header included, which is the text keepPending hashed,
    // so a match means this exact file was posted; the header's fresh UUID keeps two identical
    // batches apart.
    if (kept && PostedBatches(m_session.db()).posted(station, m_station.pendingDigest(station))) {
        // Posted by a run that stopped before it could remove the file.
        m_station.dropPending();
        return std::nullopt;
    }
    return kept;
}

// Replaces the station's rows in a transaction of its own, with no pending file and no posting.
int StationRun::fillBreedingSheet(const QStringList& lines) {
    if (!m_station.holds())
        return 0;
    store::Database& db = m_session.db();
    const QString station = m_station.station();
    const QList<ScanRow> rows = StationParser::sheetRows(lines, vocabulary(), station);
    store::Transaction tx(db);
    ScanRows table(db);
    table.remove(station);
    table.append(rows);
    tx.commit();
    return int(rows.size());
}

} // namespace tovan::scanning
