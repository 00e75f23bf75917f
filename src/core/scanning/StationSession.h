#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app

namespace tovan::scanning {

// One workstation's hold on a scanning station: the lock file Data/StationNN.ini (naming the
// computer and process that holds it), the batch kept in Data/StationNN.pending until its run
// commits, and the default feeder state in Data/state.ini. The hold is let go when released or
// destroyed.
class StationSession {
public:
    enum class Take { Taken, Busy, Declined, Invalid };
    struct Owner {
        QString host;
        qint64 pid = 0;
        QString workstation;
    };

    StationSession(const app::SettingsFiles& files, app::Prompter& prompter);
    ~StationSession();
    StationSession(const StationSession&) = delete;
    StationSession& operator=(const StationSession&) = delete;

    static QStringList stationNames(); // Station01 ... Station20
    static bool isStationName(const QString& name);

    // Takes the station unless another holds it. A lock left by a process of this computer that
    // no longer runs is taken over when the keeper says Yes. Busy: the busy message is shown.
    // A session holds one station: taking another lets the first go.
    Take take(const QString& station);
    void release();
    bool holds() const { return !m_station.isEmpty(); }
    const QString& station() const { return m_station; }
    std::optional<Owner> owner(const QString& station) const;

    // The lines of a run that did not commit, kept for the next opening of that station. The file
    // begins with a line naming the run, so two runs of the same lines have different digests.
    std::optional<QStringList> pendingBatch(const QString& station) const;
    // The SHA-256 (hex) of the kept file; empty without one.
    QString pendingDigest(const QString& station) const;
    QString keepPending(const QStringList& lines) const; // the held station's; returns the digest
    // A kept file's lines without the line naming its run (a file posted as it is).
    static QStringList batchLines(QStringList fileLines);
    void dropPending() const; // the held station's
    void dropPending(const QString& station) const;

    // Data/state.ini: 0 Live, 1 P/K, 2 F/T; 0 without the file.
    int defaultFeederState() const;
    void setDefaultFeederState(int index) const;

    QString lockPath(const QString& station) const;
    QString pendingPath(const QString& station) const;

    static QString busyMessage();
    static QString staleLockQuestion(const QString& station, const Owner& owner);
    static QString pendingQuestion(const QString& station, int lines);
    static QString noStationMessage();  // "You Must Select a Station."
    static QString closeQuestion();     // "Close Without Processing?  Your data will be lost."
    static QString completeMessage();   // "Data Processing is Complete."
    static QString checkLogMessage();   // "Check error log."

private:
    bool createLock(const QString& station) const;
    static bool running(qint64 pid);

    const app::SettingsFiles& m_files;
    app::Prompter& m_prompter;
    QString m_station;
};

} // namespace tovan::scanning
