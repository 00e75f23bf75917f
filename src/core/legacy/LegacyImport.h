#pragma once

#include "app/Folders.h"
#include "app/Prompter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tovan::legacy {

struct LegacyTableCount {
    QString fileName;     // as found in the older folder ("MASTER.DB")
    qint64 rows = 0;
    QStringList emptyFields; // fields of ours the older table lacks: left as the upgrade steps leave them
};

struct LegacySummary {
    QList<LegacyTableCount> tables;
    int photos = 0;
    QStringList copiedFiles; // settings and flag files
    QStringList warnings;
    int upgradeSteps = 0; // their notes are not shown one by one during an import
    // The summary as lines for a message or the terminal.
    QStringList lines() const;
};

// Brings an older data folder (its table files with their memo files, and its settings files)
// into a new data folder of ours: each table present is read by field name into the layout it
// had, then the recorded upgrade steps bring the store to the present layout, as they would
// have at the first start on that folder. Everything is built aside and moved into place only
// when it all worked, so a refusal leaves no data folder behind.
class LegacyImport {
public:
    // Called with each table's file name and row count once before any row is read, then as its
    // rows are read (every thousand rows and at its end).
    using Progress = std::function<void(const QString& table, qint64 done, qint64 total)>;

    // source: the older data folder, or a backup zip of one (.thd, .zip).
    // target: the new data folder's folders; a store there is refused. Throws LegacyError.
    static LegacySummary run(const QString& sourceFolder, const app::Folders& target, app::Prompter& prompter,
                             const QStringList& markerLines, const Progress& progress = {});
};

} // namespace tovan::legacy
