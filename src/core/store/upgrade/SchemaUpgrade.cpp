/*
 * Runs the recorded schema steps that a data folder still needs, in the order schemaSteps() lists
 * them. pending() counts a step as needed when its marker flag is absent or stepApplied() finds
 * its columns missing. run() walks the step list and skips what pending() did not name, so step
 * order never depends on the pending list.
 */
#include "SchemaUpgrade.h"

#include "SchemaSteps.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QFileInfo>

namespace tovan::store {

QStringList SchemaUpgrade::versions() {
    QStringList out;
    for (const SchemaStep& s : schemaSteps())
        out << s.version;
    return out;
}

QStringList SchemaUpgrade::pending(Database& db, const app::SettingsFiles& files) {
    // Held for the whole loop so each column check reads the same state of the data.
    ReadTransaction read(db); // every column check on one read of the file
    QStringList out;
    for (const SchemaStep& s : schemaSteps()) {
        const bool marked = files.flag(app::SettingsFiles::Where::Data, markerName(s.version));
        if (!marked || !stepApplied(db, s.version))
            out << s.version;
    }
    return out;
}

bool SchemaUpgrade::run(UpgradeContext& ctx) {
    // Computed once before any step runs; a step's own change is not rechecked before the next
    // step.
    const QStringList todo = pending(ctx.db, ctx.files);
    for (const SchemaStep& step : schemaSteps()) {
        if (!todo.contains(step.version))
            continue;
        for (const QString& text : step.before)
            ctx.prompter.message(text);
        try {
            // One transaction per step: an exception from change() leaves the transaction
            // uncommitted, so that step's changes are not kept and later steps are not tried.
            Transaction tx(ctx.db);
            step.change(ctx);
            tx.commit();
            // Written only after the commit, so a step that failed keeps no marker and stays
            // pending next time.
            ctx.files.writeLines(app::SettingsFiles::Where::Data, markerName(step.version), ctx.markerLines);
        } catch (const StoreError& e) {
            ctx.prompter.warning(e.message());
            return false;
        } catch (const std::exception& e) {
            ctx.prompter.warning(QString::fromUtf8(e.what()));
            return false;
        }
        for (const QString& text : step.after)
            ctx.prompter.message(text);
    }
    return true;
}

// Writes the same lines into the marker of every step, whether or not its change has run.
void SchemaUpgrade::writeAllMarkers(const app::SettingsFiles& files, const QStringList& lines) {
    for (const SchemaStep& s : schemaSteps())
        files.writeLines(app::SettingsFiles::Where::Data, markerName(s.version), lines);
}

} // namespace tovan::store
