#pragma once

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
    explicit DesktopPrinterService(app::Prompter& prompter) : m_prompter(prompter) {}

    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    void print(const reports::RenderedReport& report, const QString& printerName) override;

    static QString noPrinterQuestion();

private:
    void printOn(const reports::RenderedReport& report, const QString& printerName);
    void offerPdf(const reports::RenderedReport& report);

    app::Prompter& m_prompter;
};

} // namespace tovan::ui
