/*
 * Loads report files after checking only that they exist, and hands out reports that write to the
 * engine's shared log. load logs the path before the check, so failed loads also appear in loads.
 * Each render logs its input and path and returns a single page with one text item.
 */
#include "RecordingReportEngine.h"

#include "reports/engine/ReportError.h"

#include <QFileInfo>

namespace tovan::test {

namespace {

class RecordingReport : public reports::LoadedReport {
public:
    RecordingReport(QString path, std::shared_ptr<RecordingReportEngine::Log> log)
        : m_path(std::move(path)), m_log(std::move(log)) {}

    QString path() const override { return m_path; }
    QList<reports::ParameterDefinition> parameters() const override {
        // Looked up by file name without its folder, so a file with nothing registered has no
        // parameters.
        return m_log->parameters.value(QFileInfo(m_path).fileName());
    }
    int subreportCount() const override { return 0; }
    reports::RenderedReport render(const reports::RunInput& input) const override {
        m_log->renders << input;
        m_log->renderedPaths << m_path;
        reports::RenderedReport out;
        out.sourcePath = m_path;
        out.title = input.title;
        reports::PageItem item;
        item.rect = QRectF(0, 0, 400, 20);
        // Example: formula lines "a" and "b" give the text "a\nb".
        item.text = input.ownSelection ? QStringLiteral("own selection") : input.formulaLines.join(QLatin1Char('\n'));
        out.pages << reports::RenderedPage{{item}};
        return out;
    }

private:
    QString m_path;
    // Shared, so the log stays valid for as long as either the engine or any report it loaded is
    // alive.
    std::shared_ptr<RecordingReportEngine::Log> m_log;
};

} // namespace

std::unique_ptr<reports::LoadedReport> RecordingReportEngine::load(const QString& fullPath) const {
    m_log->loads << fullPath;
    if (!QFileInfo(fullPath).isFile())
        throw reports::ReportError(QStringLiteral("The report file %1 cannot be opened.").arg(fullPath));
    return std::make_unique<RecordingReport>(fullPath, m_log);
}

} // namespace tovan::test
