#pragma once

#include "reports/PrinterService.h"

#include <QList>

namespace tovan::test {

// A printer service double: the installed printers are whatever the test says, and every
// report printed is kept with the printer it went to.
class CapturingPrinter : public reports::PrinterService {
public:
    struct Job {
        reports::RenderedReport report;
        QString printer; // as asked: empty for the default
    };

    explicit CapturingPrinter(QStringList names = {QStringLiteral("Label Writer"), QStringLiteral("Office Laser")})
        : m_names(std::move(names)) {}

    QStringList printerNames() const override { return m_names; }
    QString defaultPrinterName() const override { return m_names.value(0); }
    void print(const reports::RenderedReport& report, const QString& printerName) override;

    QList<Job> jobs;

private:
    QStringList m_names;
};

} // namespace tovan::test
