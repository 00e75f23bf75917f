#pragma once

#include "DesktopPrinterService.h"
#include "reports/run/RunOutputs.h"

#include <QPointer>
#include <functional>

class QWidget;

namespace tovan::ui {

// Where runs go on the desktop: the parameter dialog, preview windows (children of the window
// given, released when closed), the system's printers and the busy cursor.
class DesktopReportOutputs : public reports::RunOutputs {
public:
    // dateFormat: the store's short date form at the time of asking (the setup window may change it).
    DesktopReportOutputs(app::Prompter& prompter, std::function<QString()> dateFormat, QWidget* window);

    app::Prompter& prompter() override { return m_prompter; }
    std::optional<QMap<int, reports::ParameterValue>> askParameters(
        const QString& reportName, const QList<reports::ParameterPrompt>& prompts) override;
    void preview(const reports::RenderedReport& report, const reports::PreviewSettings& settings) override;
    reports::PrinterService& printer() override { return m_printer; }
    void setBusy(bool busy) override;

private:
    app::Prompter& m_prompter;
    std::function<QString()> m_dateFormat;
    QPointer<QWidget> m_window;
    DesktopPrinterService m_printer;
};

} // namespace tovan::ui
