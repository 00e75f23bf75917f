#include "StationRun.h"

#include "StationParser.h"
#include "StationPoster.h"
#include "StationSession.h"
#include "activity/ActivityKindsList.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "feeding/FeedingCost.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <exception>
#include <utility>

namespace tovan::scanning {

namespace {
// Station posting mode, switched off again however the run ends.
class PostingMode {
public:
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

StationRun::StationRun(app::Session& session, StationSession& station, app::Prompter& prompter, Clock clock)
    : m_session(session), m_station(station), m_prompter(prompter), m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

ScanVocabulary StationRun::vocabulary() const {
    return ScanVocabulary(m_session.scanKeys());
}

StationRun::Outcome StationRun::process(const QStringList& lines, const QDate& date, int feederState,
                                        const Progress& progress) {
    Outcome out;
    if (!m_station.holds()) {
        out.failure = StationSession::noStationMessage();
        return out;
    }
    const QString station = m_station.station();
    auto phase = [&](const QString& title) -> std::function<void(int, int)> {
        if (!progress)
            return {};
        return [progress, title](int done, int total) { progress(title, done, total); };
    };
    try {
        // Kept before anything is read, so a crash from here on loses no scan.
        m_station.keepPending(lines);
        store::Database& db = m_session.db();
        store::Transaction tx(db);
        ScanRows table(db);
        table.remove(station); // rows of a run that did not finish
        StationParser parser(db, vocabulary(), station, m_clock().date());
        StationParser::Result parsed = parser.parse(lines, phase(parsingPhase()));
        table.append(parsed.rows);
        out.log = std::move(parsed.log);
        out.rows = int(parsed.rows.size());

        StationPoster::Settings settings;
        settings.date = date;
        settings.feederState = feederState;
        settings.feederTracking = feeding::FeedingCost::trackingOn(m_session.hhIni());
        settings.kinds = activity::ActivityKindsList::current(m_session.files());
        const PostingMode mode(m_session.flags());
        StationPoster::Result posted = StationPoster(db, m_clock).post(station, settings, phase(postingPhase()),
                                                                       phase(deletingPhase()));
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
    if (!out.committed) {
        out.log.clear();
        return out;
    }
    m_station.dropPending();
    for (const QString& m : std::as_const(out.messages))
        m_prompter.message(m);
    return out;
}

QList<ScanRow> StationRun::parseOnly(const QStringList& lines, QStringList* log) {
    if (!m_station.holds())
        return {};
    store::Database& db = m_session.db();
    const QString station = m_station.station();
    store::Transaction tx(db); // never committed: the rows and the racks' dates go again
    ScanRows table(db);
    table.remove(station);
    StationParser::Result parsed = StationParser(db, vocabulary(), station, m_clock().date()).parse(lines);
    table.append(parsed.rows);
    if (log)
        *log = parsed.log;
    return table.read(station);
}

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
