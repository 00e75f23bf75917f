#pragma once

#include "reports/engine/ReportEngine.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace tovan::app {
class Prompter;
}

namespace tovan::reports {

class PrinterService;

// One parameter prompt of a run: the report's parameter and the values offered for it.
struct ParameterPrompt {
    ParameterDefinition paramDef;
    QStringList choices;
};

// How a preview window shows one run.
struct PreviewSettings {
    QString jobName;
    QString exportName;  // offered by "Export" (empty: the report file's name)
    QString printerName; // "Print" prints here (empty: the default printer)
    bool maximised = false;
};

// What a run needs from whoever shows it: messages, the parameter prompt, the preview window,
// the printers and the busy cursor. The desktop program gives windows; tests give doubles.
class RunOutputs {
public:
    virtual ~RunOutputs() = default;

    virtual app::Prompter& prompter() = 0;
    // Asks every prompt at once; nothing when the keeper cancels.
    virtual std::optional<QMap<int, ParameterValue>> askParameters(const QString& reportName,
                                                                    const QList<ParameterPrompt>& prompts) = 0;
    // The keeper may leave the preview open and go on working.
    virtual void preview(const RenderedReport& report, const PreviewSettings& settings) = 0;
    virtual PrinterService& printer() = 0;
    // On while the report is read and laid out; off puts the normal arrow back, also for a busy
    // cursor the command showed before the run.
    virtual void setBusy(bool busy) = 0;
};

} // namespace tovan::reports
