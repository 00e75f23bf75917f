#pragma once

#include "Gauge.h"

#include <QString>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::records {

class AnimalRecord;

// Changing the current animal's ID across the database: the question, the clutch refusals, the
// checks of the new ID and the rewrite of every table that keys its rows by the ID.
class AnimalIdChange {
public:
    // What the new ID dialog does after OK.
    enum class Outcome { KeepOpen, Located, Changed, Failed };

    // Gauge values while the rewrite runs.
    static constexpr int GaugeMaximum = 6;
    static constexpr int GaugeComplete = 7;

    // shown: the main window's animal, moved to the animal concerned; may be null.
    AnimalIdChange(app::Session& session, app::Prompter& prompter, AnimalRecord* shown = nullptr,
                   Gauge gauge = {});

    // The question and the clutch refusals. True when a new ID is to be asked for.
    bool begin(const QString& oldId);
    // OK with the typed new ID (after begin() returned true).
    Outcome offer(const QString& newId);
    // Abort: nothing changes.
    void abort();

    // The rewrite itself, in one transaction: all tables or none.
    bool apply(const QString& oldId, const QString& newId);

    static QString question(const QString& oldId);
    // The command works on the stored rows, so edits in progress are settled first.
    static QString unsavedMessage(const QString& id);
    static QString femaleClutchMessage(const QString& oldId);
    static QString maleClutchMessage(const QString& oldId);
    static QString emptyIdMessage();
    static QString singleQuoteMessage();
    static QString doubleQuoteMessage();
    static QString takenMessage(const QString& newId);
    static QString locatedMessage();
    static QString completeMessage();

private:
    void debugMessage(const QString& text);

    app::Session& m_session;
    app::Prompter& m_prompter;
    AnimalRecord* m_shown;
    Gauge m_gauge;
    QString m_oldId;
};

} // namespace tovan::records
