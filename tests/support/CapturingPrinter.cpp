/*
 * Checks a print request against the test's printer list and, when it passes, keeps the report as
 * a job.
 */
#include "CapturingPrinter.h"

#include "reports/engine/ReportError.h"

namespace tovan::test {

void CapturingPrinter::print(const reports::RenderedReport& report, const QString& printerName) {
    if (m_names.isEmpty())
        throw reports::ReportError(QStringLiteral("No printer is installed on this computer."));
    // An empty list fails before the name is checked; an empty name means the default printer and
    // passes; a thrown request adds no job.
    if (!printerName.isEmpty() && !m_names.contains(printerName))
        throw reports::ReportError(QStringLiteral("The printer %1 is not installed.").arg(printerName));
    jobs << Job{report, printerName};
}

} // namespace tovan::test
