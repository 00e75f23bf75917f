#pragma once

#include "engine/RenderedReport.h"

#include <QString>
#include <QStringList>

namespace tovan::reports {

// Every printed page of the program goes through this. The desktop implementation drives the
// system's printers; tests use a double that keeps the pages it was given.
class PrinterService {
public:
    virtual ~PrinterService() = default;

    // Names of the installed printers; empty when none is installed.
    virtual QStringList printerNames() const = 0;
    // The system's default printer, or empty when none is installed.
    virtual QString defaultPrinterName() const = 0;
    // Prints every page on the named printer (empty = default). Throws ReportError with a
    // message for the keeper when no printer is installed or the printer cannot be opened.
    virtual void print(const RenderedReport& report, const QString& printerName) = 0;
};

} // namespace tovan::reports
