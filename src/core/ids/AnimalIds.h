#pragma once

#include <QString>
#include <array>
#include <optional>

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app
namespace tovan::store {
class Database;
}

namespace tovan::ids {

// The IDs the program composes: the auto-assigned ID of a new animal and the segmented ID of
// each hatchling. Counters live in the usersetup row (and the species' hatch number); each use
// advances them at once, so no ID is composed twice from the same counters. A composed ID never
// contains a quote: such an ID is refused (StoreError) before any counter moves.
class AnimalIds {
public:
    struct AutoId {
        QString id;
        QString message; // what the keeper is told
    };

    struct Segment {
        bool autoIncrement = false;
        qint64 counter = 0; // the running value of an auto increment segment
        QString text;       // what any other segment contributes (a two-digit year included)
    };

    struct HatchlingSetup {
        int segmentCount = 0; // 1 to 4
        QString delimiter;    // may be empty: the parts are then joined directly
        std::array<Segment, 4> segments;
    };

    struct SpeciesNumbering {
        QString prefix;         // ClutchPrefix
        qint64 hatchNumber = 1; // Hatchling, at least 1
    };

    explicit AnimalIds(store::Database& db) : m_db(db) {}

    // DefaultIdPrefix + "-" + year + "-" + NextIDNumber (no leading "-" without a prefix), and NextIDNumber advanced by one (inside
    // the caller's transaction, if any). An empty NextIDNumber counts as 1.
    AutoId takeAutoId(int year);
    static QString autoId(const QString& prefix, int year, qint64 number);

    // Stops of a generation run, for the caller to show.
    static QString notSetUpMessage();
    static QString speciesNotSetUpMessage();
    static QString reviewQuestion();
    static QString reviewReminder();
    // The review asked before a generation run when segment 1's prompt box is checked: true when
    // the keeper chose to review (the reminder was shown and nothing may be generated).
    bool stopsForReview(app::Prompter& prompter);

    // N, D and the starting counters; nothing when the number of segments is not set up. An auto
    // increment segment whose value is not a whole number is refused (StoreError).
    std::optional<HatchlingSetup> readHatchlingSetup(const app::SettingsFiles& files);
    // Nothing when the common name is unknown or has no hatchling prefix.
    std::optional<SpeciesNumbering> readSpeciesNumbering(const QString& commonName);
    static QString delimiterOf(const QString& choiceLine);

    static QString threeDigits(qint64 number);
    static QString hatchlingId(const HatchlingSetup& setup, const QString& prefix, qint64 hatchNumber);
    // After a hatchling record is stored: every counter and the hatch number rise by one; the
    // value and text fields of the auto increment segments in use are written back.
    void advanceHatchling(HatchlingSetup& setup, qint64& hatchNumber);

private:
    qint64 setupRow();

    store::Database& m_db;
};

} // namespace tovan::ids
