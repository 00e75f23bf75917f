#pragma once

#include "records/Gauge.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::transfer {

// Handing one animal's records to another keeper: its two halves, its whole activity history
// and the clutches it was a parent of, in a zip of four one-table SQLite files.
class AnimalTransfer {
public:
    // Hostile archives are refused before they can fill the disk.
    static constexpr qint64 MaxUnpacked = qint64(1) << 30;

    AnimalTransfer(app::Session& session, app::Prompter& prompter, records::Gauge gauge = {})
        : m_session(session), m_prompter(prompter), m_gauge(std::move(gauge)) {}

    // The question, the working folder Data/export emptied, the reduced tables and the archive
    // Data/export/exportanimal.thd, whose path is returned; nothing when declined or failed (said).
    std::optional<QString> exportAnimal(const QString& id);
    // The save dialog preset to the archive; the archive is copied where the keeper says.
    bool offerCopy(const QString& archive);
    // file empty: the keeper is told what to pick and picks it. The whole import is one
    // transaction; the animal gets a new scan code. Returns the imported animal's ID.
    std::optional<QString> importAnimal(const QString& file = {});

    static QString exportFileName() { return QStringLiteral("exportanimal.thd"); }
    // The four table files a transfer file holds, Master.db first.
    static QStringList entryNames();

private:
    std::optional<QString> workingFolder(const QString& name);
    void writeReducedTables(const QString& folder, const QString& id, const QString& sex);
    QString importChecked(const QString& folder);

    app::Session& m_session;
    app::Prompter& m_prompter;
    records::Gauge m_gauge;
};

} // namespace tovan::transfer
