#pragma once

#include "CapturingPrinter.h"
#include "ScriptedPrompter.h"
#include "reports/run/RunOutputs.h"

#include <QQueue>

namespace tovan::test {

// Where a run's output goes in the core tests: scripted parameter answers, previews kept as
// data, a capturing printer and the busy cursor as a log.
class RecordingOutputs : public reports::RunOutputs {
public:
    struct Preview {
        reports::RenderedReport report;
        reports::PreviewSettings settings;
    };
    using Answers = QMap<int, reports::ParameterValue>;

    app::Prompter& prompter() override { return m_prompter; }
    // A prompt with no answer queued fails the test; std::nullopt answers as Cancel.
    void answer(const std::optional<Answers>& answers) { m_answers.enqueue(answers); }
    std::optional<Answers> askParameters(const QString& reportName,
                                         const QList<reports::ParameterPrompt>& prompts) override;
    void preview(const reports::RenderedReport& report, const reports::PreviewSettings& settings) override {
        previews << Preview{report, settings};
    }
    reports::PrinterService& printer() override { return printerDouble; }
    void setBusy(bool busy) override { busyLog << busy; }

    ScriptedPrompter& scripted() { return m_prompter; }

    QList<QList<reports::ParameterPrompt>> asked;
    QList<Preview> previews;
    CapturingPrinter printerDouble;
    QList<bool> busyLog;

private:
    ScriptedPrompter m_prompter;
    QQueue<std::optional<Answers>> m_answers;
};

} // namespace tovan::test
