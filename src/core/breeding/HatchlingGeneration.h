#pragma once

#include "records/Gauge.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::records {
class CollectionFilter;
}

namespace tovan::breeding {

// "Generate Tracking Records": one new animal per hatchling of a clutch, with its ID by the
// hatchling scheme, genealogy from the dam and the sire, and a scan code. Every check runs before
// anything is written; the clutch mark, the animals, their codes and every counter are then
// stored in one transaction, so a failure leaves the store as it was.
class HatchlingGeneration {
public:
    struct Options {
        bool askReview = true; // the review question of segment 1's prompt box (desktop only)
        records::Gauge gauge;  // 1 to count while the records are made
    };

    struct Outcome {
        QStringList created; // the new IDs, in order; empty when nothing was generated
        QString refusal;     // why nothing was generated; empty on success and after a review
        bool openSetup = false;   // the setup window should open at Hatchling ID Generation (review chosen)
        // The scheme is not set up: the refusal says so, and the desktop offers to open Hatchling ID
        // Generation in the setup window (notSetUpQuestion).
        bool offerSetup = false;
        bool printLabels = false; // "autoprintgentrack.ini" is there: print the hatchlings' labels

        bool generated() const { return !created.isEmpty(); }
    };

    static QString noFinalNumberMessage();
    static QString countBelowOneMessage();
    static QString noHatchDateMessage();
    static QString sireNotFoundMessage();
    static QString completeMessage();
    static QString notSetUpQuestion();

    // `filter` is the main window's collection filter: the sire counts only when it lists him.
    HatchlingGeneration(app::Session& session, app::Prompter& prompter, const records::CollectionFilter& filter)
        : m_session(session), m_prompter(prompter), m_filter(filter) {}

    // The clutch (femaleId, clutchId) as stored; a clutch being edited is saved by the caller first.
    Outcome run(const QString& femaleId, const QString& clutchId, const Options& options);

private:
    void debug(const QString& text);

    app::Session& m_session;
    app::Prompter& m_prompter;
    const records::CollectionFilter& m_filter;
};

} // namespace tovan::breeding
