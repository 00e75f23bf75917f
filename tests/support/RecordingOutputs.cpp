/*
 * Records each list of parameter prompts, then returns the next queued answer. An empty queue
 * fails the test and answers as Cancel.
 */
#include "RecordingOutputs.h"

#include <QTest>

namespace tovan::test {

std::optional<RecordingOutputs::Answers> RecordingOutputs::askParameters(
    const QString& reportName, const QList<reports::ParameterPrompt>& prompts) {
    asked << prompts;
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected parameter prompt for %1").arg(reportName)), __FILE__,
                     __LINE__);
        return std::nullopt;
    }
    return m_answers.dequeue();
}

} // namespace tovan::test
