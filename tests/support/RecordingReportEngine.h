#pragma once

#include "reports/engine/ReportEngine.h"

#include <QHash>
#include <memory>

namespace tovan::test {

// A report engine double: loads any file that exists, renders one page that names the file and
// the formula, and keeps what every load and render was given.
class RecordingReportEngine : public reports::ReportEngine {
public:
    struct Log {
        QStringList loads;                 // full paths, in order
        QList<reports::RunInput> renders;  // in order
        QStringList renderedPaths;         // the file of each render
        QHash<QString, QList<reports::ParameterDefinition>> parameters; // by file name ("x.rpt")
    };

    RecordingReportEngine() : m_log(std::make_shared<Log>()) {}
    // The log outlives the engine the runner owns.
    std::shared_ptr<Log> log() const { return m_log; }

    std::unique_ptr<reports::LoadedReport> load(const QString& fullPath) const override;

private:
    std::shared_ptr<Log> m_log;
};

} // namespace tovan::test
