#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tovan::store {
class Database;
}

namespace tovan::racks {

struct Rack;

// The three chores of a rack: when each was last done ("yyyymmdd", empty for never) and its
// interval in days.
class RackMaintenance {
public:
    enum class Chore { Water, Spot, Substrate };

    struct Display {
        QString water, spot, substrate;         // "Never", "N Days." / "N days", "0 Days."
        int waterDue = 0, spotDue = 0, subDue = 0; // the boxes
        QString waterNote, spotNote, subNote;       // dueNote of each chore
    };

    // Chore names as the command line takes them: water, spot, substrate.
    static std::optional<Chore> choreNamed(const QString& name);
    // Days from the last-done date to today; negative for a date in the future.
    static QString label(Chore chore, const QString& lastDone, const QDate& today);
    static Display display(const Rack& rack, const QDate& today);
    // What the maintenance report shades as due: empty while the chore has no interval or its
    // interval has not run out; else "DUE, never done", "DUE today", "DUE, N days over".
    static QString dueNote(const QString& lastDone, int interval, const QDate& today);

    explicit RackMaintenance(store::Database& db) : m_db(db) {}

    // A changed number box: saved unless it is 0 (0 saves nothing). False when nothing was saved.
    bool setInterval(const QString& rackId, Chore chore, int days);
    // "Mark Complete": the chore's last-done date becomes today; the interval stays.
    bool markComplete(const QString& rackId, Chore chore, const QDate& today);

private:
    store::Database& m_db;
};

} // namespace tovan::racks
