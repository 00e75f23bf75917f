/*
 * Supplies the ReportEngine that hands each path to FileLoadedReport::load; a ReportError from
 * loading reaches the caller unchanged.
 */
#include "FileReportEngine.h"

#include "FileLoadedReport.h"

namespace tovan::reports {

namespace {

class FileReportEngine : public ReportEngine {
public:
    std::unique_ptr<LoadedReport> load(const QString& fullPath) const override {
        return FileLoadedReport::load(fullPath);
    }
};

} // namespace

std::unique_ptr<ReportEngine> makeFileReportEngine() { return std::make_unique<FileReportEngine>(); }

} // namespace tovan::reports
