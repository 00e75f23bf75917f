/*
 * Runs a ReportRequest in two steps: prepare applies close, load, selection, prompts, output
 * settings and names to the request's job, then runPrepared asks for any parameters, renders the
 * report against the database and sends the pages to the printer or to a preview. Output settings
 * come from the reports table row that matches the group and this computer's name. run wraps both
 * steps and turns any std::exception into a warning, which is shown after the busy cursor is
 * cleared. setOutputs must be called before any run.
 */
#include "ReportRunner.h"

#include "ReportJob.h"
#include "RunOutputs.h"
#include "app/Prompter.h"
#include "reports/PrinterService.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportError.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include "reports/ReportGroups.h"

#include <QFileInfo>

namespace tovan::reports {

namespace {

// Puts the normal cursor back however the run ends.
class NormalCursorAtEnd {
public:
    // runPrepared sets the busy cursor only just before rendering; this guard clears it whether
    // the run ends by returning, by cancelling or by throwing.
    explicit NormalCursorAtEnd(RunOutputs& outputs) : m_outputs(outputs) {}
    ~NormalCursorAtEnd() { m_outputs.setBusy(false); }
    NormalCursorAtEnd(const NormalCursorAtEnd&) = delete;
    NormalCursorAtEnd& operator=(const NormalCursorAtEnd&) = delete;

private:
    RunOutputs& m_outputs;
};

// Default gives 0, Portrait gives 1 and Landscape gives 2.
int engineOrientation(ReportJob::Orientation o) {
    switch (o) {
    case ReportJob::Orientation::Portrait:
        return 1;
    case ReportJob::Orientation::Landscape:
        return 2;
    case ReportJob::Orientation::Default:
        break;
    }
    return 0;
}

} // namespace

ReportRunner::ReportRunner(store::Database& db, app::Folders folders, QString computerName, ReportJob& general,
                           std::unique_ptr<ReportEngine> engine)
    : m_db(db), m_folders(std::move(folders)), m_computerName(std::move(computerName)), m_general(general),
      m_engine(std::move(engine)) {}

ReportRunner::~ReportRunner() = default;

// The base folder string is prefixed as it is, so base "/data/" with "Reports/x.rpt" gives
// "/data/Reports/x.rpt".
QString ReportRunner::fullPath(const QString& reportFile) const {
    if (QFileInfo(reportFile).isAbsolute())
        return reportFile;
    return m_folders.base + reportFile;
}

// Takes the first matching row by rowid. Any orientation other than "orLandscape" gives Portrait,
// never Default, and forcePrinter sends output to the printer whatever the Preview column says.
bool ReportRunner::applyGroup(ReportJob& job, const QString& group, bool forcePrinter) {
    const QList<QVariantList> rows =
        m_db.rows(QStringLiteral("SELECT Printer, Orientation, Preview FROM reports WHERE Report = ? AND Pc = ? "
                                 "ORDER BY rowid LIMIT 1"),
                  {group, m_computerName});
    // With no row, forcePrinter has no effect either: the job keeps its previous printer,
    // orientation and output.
    if (rows.isEmpty())
        return false;
    const QVariantList& row = rows.first();
    job.setPrinterName(row.value(0).toString());
    job.setOrientation(row.value(1).toString() == QLatin1String("orLandscape") ? ReportJob::Orientation::Landscape
                                                                              : ReportJob::Orientation::Portrait);
    const bool direct = forcePrinter || row.value(2).toString() == QLatin1String("No");
    job.setOutput(direct ? ReportJob::Output::Printer : ReportJob::Output::Preview);
    return true;
}

bool ReportRunner::actRptSettings() { return applyGroup(m_general, activityGroup()); }

bool ReportRunner::chartsSettings() { return applyGroup(m_general, chartsGroup()); }

// The results are discarded, so a group with no row leaves the job to print as its last run did.
void ReportRunner::applySettings(const ReportRequest& request) {
    switch (request.settings) {
    case ReportRequest::Settings::None:
        break;
    case ReportRequest::Settings::Group:
        applyGroup(*request.job, request.group, request.forcePrinter);
        break;
    case ReportRequest::Settings::ActRptSettings:
        actRptSettings();
        break;
    case ReportRequest::Settings::ChartsSettings:
        chartsSettings();
        break;
    }
}

ReportRunner::Outcome ReportRunner::run(const ReportRequest& request) {
    Q_ASSERT(request.job);
    // In builds without assertions, a missing job or missing outputs gives Failed instead of a
    // crash.
    if (!m_outputs || !request.job)
        return Outcome::Failed;
    Outcome outcome = Outcome::Failed;
    QString failure;
    {
        // This scope ends before the warning, so the cursor is normal while the message is read.
        NormalCursorAtEnd atEnd(*m_outputs);
        try {
            outcome = runPrepared(request, prepare(request));
        } catch (const std::exception& e) {
            failure = store::errorText(e);
        }
    }
    // The message is read with the normal cursor.
    if (!failure.isEmpty())
        m_outputs->prompter().warning(failure);
    return outcome;
}

std::unique_ptr<LoadedReport> ReportRunner::prepare(const ReportRequest& request) {
    ReportJob& job = *request.job;
    // 1. Close.
    if (!request.keepLoaded)
        job.close();
    // 2. Load: a file that cannot be read ends the run before the selection, prompts and output
    // settings of the job change.
    std::unique_ptr<LoadedReport> report;
    // The engine loads the file before the job records it, so a file the engine cannot read throws
    // here with the job only closed; its formula, prompts and settings are not yet changed.
    if (request.reportFile) {
        const QString path = fullPath(*request.reportFile);
        report = m_engine->load(path);
        job.load(path);
    }
    // 3. Tables: every run reads the data folder's store; there is nothing to point.
    // 4. Selection.
    if (request.selection) {
        // The whole formula is replaced; an empty list leaves it empty, and runPrepared then lets
        // the report use its own selection.
        job.clearFormula();
        for (const QString& line : *request.selection)
            job.appendFormula(line);
    }
    // 5. Parameters.
    for (auto it = request.prompts.cbegin(); it != request.prompts.cend(); ++it)
        job.setPromptValues(it.key(), it.value());
    // 6. Output settings.
    applySettings(request);
    // 7. Names.
    if (request.exportName)
        job.setExportName(*request.exportName);
    if (request.title)
        job.setTitle(*request.title);
    // Null when the request named no file; runPrepared then loads the file the job kept.
    return report;
}

// 8. Refresh, then run: the tables are read as they are now, and a report the job kept is read
// from its file again.
ReportRunner::Outcome ReportRunner::runPrepared(const ReportRequest& request, std::unique_ptr<LoadedReport> report) {
    ReportJob& job = *request.job;
    if (!report) {
        // Reached when a job that was closed, or never had a file, is run without one.
        if (job.reportFile().isEmpty())
            throw ReportError(QStringLiteral("No report is loaded for this command."));
        report = m_engine->load(job.reportFile());
    }

    RunInput input;
    input.db = &m_db;
    input.dataFolder = m_folders.data;
    input.ownSelection = job.formula().isEmpty();
    input.formulaLines = job.formula();
    input.title = job.title();
    input.orientation = engineOrientation(job.orientation());

    const QList<ParameterDefinition> paramDefs = report->parameters();
    if (!paramDefs.isEmpty()) {
        QList<ParameterPrompt> prompts;
        const QMap<int, QStringList> values = job.promptValues();
        for (const ParameterDefinition& paramDef : paramDefs)
            prompts << ParameterPrompt{paramDef, values.value(paramDef.index, paramDef.defaultValues)};
        const auto answers = m_outputs->askParameters(QFileInfo(job.reportFile()).fileName(), prompts);
        // Returned before the busy cursor is set and before anything is rendered or written.
        if (!answers)
            return Outcome::Cancelled; // the keeper's choice: nothing further
        input.parameters = *answers;
    }

    m_outputs->setBusy(true);
    RenderedReport pages;
    if (request.fillTables) {
        // The report reads exactly what its own fill wrote: the transaction keeps every other
        // writer out until the pages are made.
        store::Transaction tx(m_db);
        // The fill and the render share one transaction, and it is committed only after the render
        // has succeeded.
        request.fillTables();
        pages = report->render(input);
        tx.commit();
    } else {
        pages = report->render(input);
    }
    // Printer output goes straight to the job's printer; otherwise the preview gets the job's
    // name, export name, printer and window state.
    if (job.output() == ReportJob::Output::Printer) {
        m_outputs->printer().print(pages, job.printerName());
    } else {
        PreviewSettings settings;
        settings.jobName = job.name();
        settings.exportName = job.exportName();
        settings.printerName = job.printerName();
        settings.maximised = job.maximised();
        m_outputs->preview(pages, settings);
    }
    return Outcome::Done;
}

} // namespace tovan::reports
