#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tovan::reports {

class ReportJob;

// What a command hands to the report runner: which job runs which report with which selection,
// prompt values and output settings. Unset parts leave the job as its last run left it.
struct ReportRequest {
    // The output settings a run applies before it runs.
    enum class Settings {
        None,         // the job prints or previews as its last run did
        Group,        // the reports.db row of `group` for this computer
        ActRptSettings, // the hidden command "act rpt settings": "Activity and Financial Reports" on the general job
        ChartsSettings, // the hidden command "charts settings": "Charts" on the general job
    };

    // Made out of line: GCC's inliner otherwise warns falsely about the optional members when a
    // request is moved into an optional.
    ReportRequest();
    ~ReportRequest();
    ReportRequest(const ReportRequest&);
    ReportRequest(ReportRequest&&) noexcept;
    ReportRequest& operator=(const ReportRequest&);
    ReportRequest& operator=(ReportRequest&&) noexcept;

    ReportJob* job = nullptr;
    // Relative to the base folder ("Reports/cagecards4x6.rpt") or a full path; none runs the
    // job's loaded report again.
    std::optional<QString> reportFile;
    // False: the job is first closed (most requests). True: a preloaded job keeps its report.
    bool keepLoaded = false;
    // Formula lines; none keeps the job's formula (after a close: the report's own selection).
    std::optional<QStringList> selection;
    // Prompt values by parameter index.
    QMap<int, QStringList> prompts;
    Settings settings = Settings::None;
    QString group;
    std::optional<QString> exportName;
    std::optional<QString> title;
    // Hatchling labels: straight to the printer when the group has a row for this computer.
    bool forcePrinter = false;
    // Fills a shared working table the report reads (feedpick.db). Runs in one transaction with
    // the report's reading of the tables, after any parameter prompt, so another workstation's
    // fill cannot come between. Throws StoreError; the run then ends with its message.
    std::function<void()> fillTables;

    void setGroup(const QString& name) {
        settings = Settings::Group;
        group = name;
    }
};

} // namespace tovan::reports
