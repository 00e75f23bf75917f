#pragma once

#include "Gauge.h"

#include <QString>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::records {

class AnimalRecord;

// Deleting an animal with everything that hangs from it: its code, its clutches as mother, its
// photos and activities, its place in a tub and both halves of its record.
class AnimalDeletion {
public:
    static constexpr int GaugeMaximum = 6;

    // shown: the main window's animal, which moves to the animal that follows; may be null.
    AnimalDeletion(app::Session& session, app::Prompter& prompter, AnimalRecord* shown = nullptr,
                   Gauge gauge = {});

    // Both questions, then the deletion in one transaction. True when the animal was deleted.
    bool run(const QString& id);

    static QString warningQuestion();
    // The first question as asked: it names the animal and what goes with it.
    static QString warningQuestion(const QString& id, qint64 activities, qint64 photos, qint64 clutches);
    static QString question(const QString& id);
    static QString completeMessage();

private:
    app::Session& m_session;
    app::Prompter& m_prompter;
    AnimalRecord* m_shown;
    Gauge m_gauge;
};

} // namespace tovan::records
