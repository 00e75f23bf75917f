#pragma once

#include "reports/run/RunOutputs.h"

#include <QDialog>

namespace tovan::app {
class Prompter;
}

namespace tovan::ui {

// The parameter prompt of a run: one box per parameter of the report. A text parameter is one
// value from the offered list (or typed), or several checked from it; a date is one day; a date
// range is a first and a last day.
class ParameterDialog : public QDialog {
    Q_OBJECT

public:
    using Answers = QMap<int, reports::ParameterValue>;

    ParameterDialog(app::Prompter& prompter, const QString& reportName, const QList<reports::ParameterPrompt>& prompts,
                    const QString& dateFormat, QWidget* parent = nullptr);

    // Shows the dialog; nothing when the keeper cancels.
    static std::optional<Answers> ask(app::Prompter& prompter, const QString& reportName,
                                      const QList<reports::ParameterPrompt>& prompts, const QString& dateFormat,
                                      QWidget* parent);

    // The answers as the dialog holds them now; a missing value is told through the prompter and
    // gives nothing.
    std::optional<Answers> answers() const;

    void accept() override;

private:
    QWidget* textBox(const reports::ParameterPrompt& prompt, QWidget* parent);
    QWidget* listBox(const reports::ParameterPrompt& prompt, QWidget* parent);
    QWidget* dateBox(const QString& name, const QDate& date, QWidget* parent);

    app::Prompter& m_prompter;
    QList<reports::ParameterPrompt> m_prompts;
    QString m_dateFormat;
    Answers m_accepted;
};

} // namespace tovan::ui
