/*
 * Holds one of twenty station names for this program through a lock file in the data folder, and
 * keeps a station's collected lines in a pending file. take creates the lock atomically; a lock
 * left by another owner is taken over only when it names this host and a different process that no
 * longer runs, and the keeper confirms. release, also run by the destructor, deletes the held
 * lock. The pending file starts with a "#batch " header and a fresh UUID. Its digest, a SHA-256
 * over every file line including that header, is what StationRun records as posted. The default
 * feeder state is kept in state.ini.
 */
#include "StationSession.h"

#include "app/Prompter.h"
#include "app/SettingsFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>
#include <QUuid>

#include <cerrno>
#include <signal.h>

namespace tovan::scanning {

using Where = app::SettingsFiles::Where;

namespace {
constexpr int StationCount = 20;
const QString StateFile = QStringLiteral("state.ini");

const QString BatchHeader = QStringLiteral("#batch ");

// Compared with a lock's host field to decide whether its process can be checked on this machine.
QString currentHost() {
    return QSysInfo::machineHostName();
}

// Lines are joined with LF and hashed as UTF-8; the result is 64 lowercase hex characters.
QString digestOf(const QStringList& fileLines) {
    return QString::fromLatin1(
        QCryptographicHash::hash(fileLines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}
} // namespace

StationSession::StationSession(const app::SettingsFiles& files, app::Prompter& prompter)
    : m_files(files), m_prompter(prompter) {}

StationSession::~StationSession() {
    release();
}

// Two-digit zero padding: i = 7 gives "Station07", so the names run from "Station01" to
// "Station20".
QStringList StationSession::stationNames() {
    QStringList names;
    for (int i = 1; i <= StationCount; ++i)
        names << QStringLiteral("Station%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

bool StationSession::isStationName(const QString& name) {
    return stationNames().contains(name);
}

QString StationSession::busyMessage() {
    return QStringLiteral(
        "This Station is Currently Active for Another User.  Check the Scanner for the Correct Station Number.");
}
QString StationSession::staleLockQuestion(const QString& station, const Owner& owner) {
    return QStringLiteral("%1 was left locked by a program on this computer (process %2) that is no longer "
                          "running.  Take the station over?")
        .arg(station)
        .arg(owner.pid);
}
QString StationSession::pendingQuestion(const QString& station, int lines) {
    return QStringLiteral("%1 has %2 scanned lines from a run that did not finish.  Put them back into Data "
                          "Collection?")
        .arg(station)
        .arg(lines);
}
QString StationSession::noStationMessage() {
    return QStringLiteral("You Must Select a Station.");
}
QString StationSession::closeQuestion() {
    return QStringLiteral("Close Without Processing?  Your data will be lost.");
}
QString StationSession::completeMessage() {
    return QStringLiteral("Data Processing is Complete.");
}
QString StationSession::checkLogMessage() {
    return QStringLiteral("Check error log.");
}

QString StationSession::lockPath(const QString& station) const {
    return m_files.path(Where::Data, station + QStringLiteral(".ini"));
}
QString StationSession::pendingPath(const QString& station) const {
    return m_files.path(Where::Data, station + QStringLiteral(".pending"));
}

// Signal 0 only tests for the process: success or EPERM (it exists under another user) counts as
// running, any other error as gone. A pid of 0 or below counts as running, so take never treats
// such a lock as stale.
bool StationSession::running(qint64 pid) {
    if (pid <= 0)
        return true; // unknown: assume it runs
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// A missing or unreadable lock gives nullopt; unknown keys are ignored, a value keeps any '='
// after the first, a pid that does not parse reads as 0, and trimming drops the CR of each CRLF
// line.
std::optional<StationSession::Owner> StationSession::owner(const QString& station) const {
    QFile f(lockPath(station));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    Owner o;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QString key = line.section(QLatin1Char('='), 0, 0), value = line.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            o.host = value;
        else if (key == QLatin1String("pid"))
            o.pid = value.toLongLong();
        else if (key == QLatin1String("workstation"))
            o.workstation = value;
    }
    return o;
}

bool StationSession::createLock(const QString& station) const {
    QFile f(lockPath(station));
    // NewOnly: of two workstations taking the station at once, one creates the file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QString text = QStringLiteral("host=%1\r\npid=%2\r\nworkstation=%3\r\n")
                             .arg(currentHost())
                             .arg(QCoreApplication::applicationPid())
                             .arg(m_files.folders().program);
    f.write(text.toUtf8());
    return true;
}

// Returns Invalid for a name outside the station list, Taken, Busy when another live owner holds
// the lock, or Declined when the keeper refuses a takeover.
StationSession::Take StationSession::take(const QString& station) {
    if (!isStationName(station))
        return Take::Invalid;
    // The station already held is returned as Taken without touching its lock file.
    if (m_station == station)
        return Take::Taken;
    // Any held station is released first, so a failed take leaves this session holding none.
    release();
    if (createLock(station)) {
        m_station = station;
        return Take::Taken;
    }
    const std::optional<Owner> o = owner(station);
    // Stale only when the lock names this host, a positive pid other than this program's, and that
    // process is no longer running; a foreign host or an unreadable lock always counts as busy.
    const bool stale = o && !o->host.isEmpty() && o->host == currentHost() && o->pid > 0 &&
                       o->pid != QCoreApplication::applicationPid() && !running(o->pid);
    if (!stale) {
        m_prompter.information(busyMessage());
        return Take::Busy;
    }
    // The question defaults to No, so dismissing it keeps the other lock.
    if (!m_prompter.confirm(staleLockQuestion(station, *o), app::Prompter::Default::No))
        return Take::Declined;
    QFile::remove(lockPath(station));
    // Another workstation may create the lock between the removal and this call; it then keeps the
    // station and this take reports Busy.
    if (!createLock(station)) {
        m_prompter.information(busyMessage());
        return Take::Busy;
    }
    m_station = station;
    return Take::Taken;
}

void StationSession::release() {
    if (m_station.isEmpty())
        return;
    QFile::remove(lockPath(m_station));
    m_station.clear();
}

std::optional<QStringList> StationSession::pendingBatch(const QString& station) const {
    if (!isStationName(station))
        return std::nullopt;
    // A missing pending file gives nullopt; the header line is stripped before the lines are
    // returned.
    const std::optional<QStringList> lines = m_files.lines(Where::Data, station + QStringLiteral(".pending"));
    if (!lines)
        return std::nullopt;
    return batchLines(*lines);
}

// Only the first line is checked for the header; a later line starting with it stays as data.
QStringList StationSession::batchLines(QStringList fileLines) {
    if (!fileLines.isEmpty() && fileLines.first().startsWith(BatchHeader))
        fileLines.removeFirst();
    return fileLines;
}

// Hashes the raw file, header included, unlike pendingBatch; an invalid name or a missing file
// gives an empty string.
QString StationSession::pendingDigest(const QString& station) const {
    if (!isStationName(station))
        return {};
    const std::optional<QStringList> file = m_files.lines(Where::Data, station + QStringLiteral(".pending"));
    return file ? digestOf(*file) : QString();
}

// Overwrites any earlier pending file of the held station; without one, nothing is written and the
// digest is empty.
QString StationSession::keepPending(const QStringList& lines) const {
    if (!holds())
        return {};
    QStringList file{QString(BatchHeader + QUuid::createUuid().toString(QUuid::WithoutBraces))};
    file << lines;
    m_files.writeLines(Where::Data, m_station + QStringLiteral(".pending"), file);
    return digestOf(file);
}

void StationSession::dropPending() const {
    if (holds())
        dropPending(m_station);
}

void StationSession::dropPending(const QString& station) const {
    if (isStationName(station))
        QFile::remove(pendingPath(station));
}

// Reads the first line of state.ini with "0" as the fallback; text that is not a number from 0 to
// 2 gives 0.
int StationSession::defaultFeederState() const {
    bool ok = false;
    const int index = m_files.line(Where::Data, StateFile, 0, QStringLiteral("0")).trimmed().toInt(&ok);
    return ok && index >= 0 && index <= 2 ? index : 0;
}

// The index is written unchecked; defaultFeederState turns a value outside 0 to 2 back into 0 when
// it is read.
void StationSession::setDefaultFeederState(int index) const {
    m_files.writeLines(Where::Data, StateFile, {QString::number(index)});
}

} // namespace tovan::scanning
