#pragma once

#include <functional>

#include "reports/PrinterService.h"

namespace tovan::app {
class Prompter;
}

namespace tovan::ui {

// The system's printers through Qt. A computer with no printer installed is told so and offered
// a PDF file instead; a printer named in the settings but not installed is told so and offered
// the default printer. Declining either prints nothing and is no failure.
class DesktopPrinterService : public reports::PrinterService {
public:
    // installed: the names of the installed printers; by default the system's list. Tests hand in
    // their own so the answer does not depend on the machine.
    explicit DesktopPrinterService(app::Prompter& prompter, std::function<QStringList()> installed = {})
        : m_prompter(prompter), m_installed(std::move(installed)) {}

    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    void print(const reports::RenderedReport& report, const QString& printerName) override;

    static QString noPrinterQuestion();

private:
    void printOn(const reports::RenderedReport& report, const QString& printerName);
    void offerPdf(const reports::RenderedReport& report);

    app::Prompter& m_prompter;
    std::function<QStringList()> m_installed;
};

} // namespace tovan::ui
