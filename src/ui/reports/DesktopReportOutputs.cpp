#include "DesktopReportOutputs.h"

#include "ParameterDialog.h"
#include "PreviewWindow.h"
#include "app/SecondaryWindow.h"

#include <QApplication>

namespace tovan::ui {

DesktopReportOutputs::DesktopReportOutputs(app::Prompter& prompter, std::function<QString()> dateFormat,
                                           QWidget* window)
    : m_prompter(prompter), m_dateFormat(std::move(dateFormat)), m_window(window), m_printer(prompter) {}

std::optional<QMap<int, reports::ParameterValue>> DesktopReportOutputs::askParameters(
    const QString& reportName, const QList<reports::ParameterPrompt>& prompts) {
    return ParameterDialog::ask(m_prompter, reportName, prompts, m_dateFormat(),
                                SecondaryWindow::askingWindow(m_window));
}

void DesktopReportOutputs::preview(const reports::RenderedReport& report, const reports::PreviewSettings& settings) {
    // A run from a window that holds the main window (the vendors window) previews over that
    // window; a child of the blocked main window would take no input.
    QWidget* owner = SecondaryWindow::askingWindow(m_window);
    auto* w = new PreviewWindow(report, settings, m_printer, m_prompter, owner);
    if (settings.maximised)
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    SecondaryWindow::showOver(w, owner);
}

void DesktopReportOutputs::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // Also the busy cursor a command set before it handed over its run.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace tovan::ui
