#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

namespace tovan::store {
class Database;
}

namespace tovan::scanning {

struct ScanRow;

// Turns a station's scan rows into activity records (through the activity store, stamps kept
// as given), food stock bookings, clutch records and refusal marks on earlier feedings, then
// deletes the rows. Problems go to the log and posting goes on. Runs in the caller's transaction.
class StationPoster {
public:
    using Clock = std::function<QDateTime()>;
    using Progress = std::function<void(int done, int total)>;

    struct Settings {
        QDate date;                  // the processing date: every record's Date
        int feederState = 0;         // default feeder state: 0 Live, 1 P/K, 2 F/T
        bool feederTracking = false; // hh.ini: book stock and cost
        QStringList kinds;           // the keeper's kinds list (empty: the named kinds)
    };
    struct Result {
        QStringList log;
        QStringList messages; // stock shortages, for message boxes after the run
        int stored = 0;       // activity records written
    };

    explicit StationPoster(store::Database& db, Clock clock = {});

    Result post(const QString& station, const Settings& settings, const Progress& posting = {},
                const Progress& deleting = {});

    // Stamp: processing date "yyyyMMdd", the storing time, the running number (six digits, so
    // one animal's records of a run sort in posting order).
    static QString stamp(const QDate& date, const QDateTime& now, int number);

    static QString noMasterMessage(const QString& code);
    static QString noFoodMessage(const QString& foodCode);
    static QString noMaleMessage(const QString& maleCode);
    static QString noMorphMessage(const QString& animalId, const QString& morphCode);

private:
    void postRow(const ScanRow& row, int number, const Settings& settings, Result& out);
    std::optional<QString> animalOf(const QString& code) const;
    std::optional<QString> foodNamed(const QString& code);

    store::Database& m_db;
    Clock m_clock;
    QHash<QString, QString> m_animals; // the run's animal and male codes -> Id, read at once
    QHash<QString, std::optional<QString>> m_foods; // food code -> item name
};

} // namespace tovan::scanning
