#pragma once

#include "ReportDefinition.h"

namespace tovan::reports {

// A report file read and checked once; each render reads the tables afresh.
class FileLoadedReport : public LoadedReport {
public:
    explicit FileLoadedReport(ReportDefinition definition) : m_def(std::move(definition)) {}

    // Reads the file; throws ReportError when it is missing, unreadable or faulty.
    static std::unique_ptr<FileLoadedReport> load(const QString& fullPath);

    QString path() const override { return m_def.path; }
    QList<ParameterDefinition> parameters() const override { return m_def.parameters; }
    int subreportCount() const override { return int(m_def.subreports.size()); }
    RenderedReport render(const RunInput& input) const override;

    const ReportDefinition& definition() const { return m_def; }

private:
    ReportDefinition m_def;
};

} // namespace tovan::reports
