/*
 * Loads a report file into a FileLoadedReport, reading it once as UTF-8 and parsing it with its
 * full path, so errors can point into the file. Each render passes the stored definition,
 * unchanged, to ReportRenderer.
 */
#include "FileLoadedReport.h"

#include "ReportError.h"
#include "ReportFileParser.h"
#include "ReportRenderer.h"

#include <QDir>
#include <QFile>

namespace tovan::reports {

std::unique_ptr<FileLoadedReport> FileLoadedReport::load(const QString& fullPath) {
    QFile file(fullPath);
    // Existence is tested before opening, so a missing file and an unreadable one get different
    // messages, both with the path in native separators.
    if (!file.exists())
        throw ReportError(QStringLiteral("The report file %1 does not exist.").arg(QDir::toNativeSeparators(fullPath)));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Cannot open the report file %1: %2")
                              .arg(QDir::toNativeSeparators(fullPath), file.errorString()));
    const QByteArray bytes = file.readAll();
    return std::make_unique<FileLoadedReport>(ReportFileParser::parse(fullPath, QString::fromUtf8(bytes)));
}

RenderedReport FileLoadedReport::render(const RunInput& input) const { return ReportRenderer::render(m_def, input); }

} // namespace tovan::reports
