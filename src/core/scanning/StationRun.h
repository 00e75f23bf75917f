#pragma once

#include "ScanRows.h"
#include "ScanVocabulary.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>

namespace tovan::app {
class Session;
class Prompter;
} // namespace tovan::app

namespace tovan::scanning {

class StationSession;

// "Process Data" of a held station: the collected lines are kept beside the lock and parsed into
// scan rows, reading only; then the rows, the racks' chores, the postings and the batch's digest
// are written in one transaction. Only when it commits is the kept batch dropped. A failure posts
// nothing and leaves the batch for the next opening of the station.
class StationRun {
public:
    using Clock = std::function<QDateTime()>;
    // The phase title ("Parsing Scanned Data...", "Posting Scanned Data...", "Deleting Temp
    // Data..."), then the gauge.
    using Progress = std::function<void(const QString& phase, int done, int total)>;

    struct Outcome {
        bool committed = false;
        QString failure;      // why nothing was posted (engine error); empty when committed
        QStringList log;      // the error log lines, parsing then posting
        QStringList messages; // stock shortages, already shown through the prompter
        int rows = 0;         // scan rows parsed
        int stored = 0;       // activity records written
    };

    static QString parsingPhase();
    static QString postingPhase();
    static QString deletingPhase();

    // Without a clock the system clock is read (stamps, the racks' chore dates).
    StationRun(app::Session& session, StationSession& station, app::Prompter& prompter, Clock clock = {});

    Outcome process(const QStringList& lines, const QDate& date, int feederState, const Progress& progress = {});

    // Parses as process does and returns the rows it would store; nothing is written.
    QList<ScanRow> parseOnly(const QStringList& lines, QStringList* log = nullptr);

    // The held station's batch kept from a run that did not commit. A kept file whose batch was
    // posted (the program stopped between the commit and the file's removal) is removed instead.
    std::optional<QStringList> keptBatch();

    // The breeding sheet: this station's rows replaced by one row per line (code, Qty 1); they stay
    // until the station's next run.
    int fillBreedingSheet(const QStringList& lines);

private:
    ScanVocabulary vocabulary() const;

    app::Session& m_session;
    StationSession& m_station;
    app::Prompter& m_prompter;
    Clock m_clock;
};

} // namespace tovan::scanning
