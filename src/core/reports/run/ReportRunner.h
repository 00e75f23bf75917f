#pragma once

#include "ReportRequest.h"
#include "app/Folders.h"

#include <QString>
#include <memory>

namespace tovan::store {
class Database;
}

namespace tovan::reports {

class LoadedReport;
class ReportEngine;
class ReportJob;
class RunOutputs;

// Turns a report run request into a run: close, load, tables, selection, parameters, output
// settings, names, then the run itself to a preview window or a printer. A missing report file
// or any engine fault ends the command with its message; a run changes no data but what the
// request's own fill step writes.
class ReportRunner {
public:
    enum class Outcome { Done, Cancelled, Failed };

    // general: the job the settings commands apply to.
    ReportRunner(store::Database& db, app::Folders folders, QString computerName, ReportJob& general,
                 std::unique_ptr<ReportEngine> engine);
    ~ReportRunner();

    // Until outputs are given (the desktop gives windows) a run is refused.
    void setOutputs(RunOutputs* outputs) { m_outputs = outputs; }
    RunOutputs* outputs() const { return m_outputs; }

    Outcome run(const ReportRequest& request);

    // The reports.db row of the group for this computer (Report and Pc compared exactly): printer,
    // orientation ("orLandscape" or portrait) and output ("No": the printer, else a preview).
    // With no row the job stays as it is; false then. Throws StoreError.
    bool applyGroup(ReportJob& job, const QString& group, bool forcePrinter = false);
    // The hidden commands of the main window.
    bool actRptSettings();  // "Activity and Financial Reports" on the general job
    bool chartsSettings();  // "Charts" on the general job

    // A name relative to the base folder ("Reports/x.rpt"), or a full path as it is.
    QString fullPath(const QString& reportFile) const;
    const app::Folders& folders() const { return m_folders; }

private:
    void applySettings(const ReportRequest& request);
    std::unique_ptr<LoadedReport> prepare(const ReportRequest& request);
    Outcome runPrepared(const ReportRequest& request, std::unique_ptr<LoadedReport> report);

    store::Database& m_db;
    app::Folders m_folders;
    QString m_computerName;
    ReportJob& m_general;
    std::unique_ptr<ReportEngine> m_engine;
    RunOutputs* m_outputs = nullptr;
};

} // namespace tovan::reports
