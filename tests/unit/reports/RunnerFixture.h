// A data folder with a session, the main window's jobs and a runner on a recording engine.
#pragma once

#include "RecordingOutputs.h"
#include "RecordingReportEngine.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "reports/run/ReportJobs.h"
#include "reports/run/ReportRunner.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace tovan::test {

struct RunnerFixture {
    TestFolders folders;
    ScriptedPrompter startPrompter;
    std::unique_ptr<app::Session> session;
    std::unique_ptr<reports::ReportJobs> jobs;
    std::shared_ptr<RecordingReportEngine::Log> log;
    std::unique_ptr<reports::ReportRunner> runner;
    RecordingOutputs outputs;

    RunnerFixture() {
        folders.writeHhIni("usadate");
        session = app::Session::start(folders.options(), startPrompter);
        jobs = std::make_unique<reports::ReportJobs>(session->folders().base);
        auto engine = std::make_unique<RecordingReportEngine>();
        log = engine->log();
        runner = std::make_unique<reports::ReportRunner>(session->db(), session->folders(), pc(), jobs->general(),
                                                         std::move(engine));
        runner->setOutputs(&outputs);
        for (const char* name : {"lifetimeactivityall.rpt", "lifetimeactivityallasc.rpt", "cagecards4x6.rpt",
                                 "collectionsummary.rpt", "malebreedingactivity.rpt",
                                 "singlelifetimeactivityallasc.rpt", "singlelifetimeactivityalldesc.rpt",
                                 "barcodelabelsingleroll.rpt", "barcodelabelsinglerollfreedom.rpt", "a.rpt", "b.rpt"})
            addReport(QLatin1String(name));
    }

    QString pc() const { return session->computerName(); }
    store::Database& db() { return session->db(); }
    QString reports() const { return folders.base() + "Reports/"; }
    void addReport(const QString& name) {
        QDir().mkpath(reports());
        QFile f(reports() + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A reports.db row; pc "@" stands for this computer.
    void addSettings(const QString& group, const QString& printer, const QString& orientation,
                     const QString& preview, const QString& rowPc = "@") {
        db().exec("INSERT INTO reports (Report, Printer, Orientation, Paper, Preview, Pc) VALUES (?, ?, ?, '', ?, ?)",
                  {group, printer, orientation, preview, rowPc == "@" ? pc() : rowPc});
    }
};

} // namespace tovan::test
