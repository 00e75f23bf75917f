/*
 * Builds a modal dialog with one group box per parameter prompt, then reads the widgets back into
 * a map keyed by each parameter's index. The widgets are found again by object name, so the names
 * paramName gives at build time in the constructor, textBox, listBox and dateBox must match the
 * ones answers looks up. accept closes the dialog only when answers succeeds and stores the result
 * in m_accepted. ask returns that result after exec, or nothing on Cancel.
 */
#include "ParameterDialog.h"

#include "app/CommandButton.h"
#include "app/Prompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

using Kind = reports::ParameterDefinition::Kind;

// paramName(3, "From") gives "param3From"; with no part it gives "param3". Two prompts with the
// same index would share names, and findChild would return only one of their widgets.
QString paramName(int index, const char* part = "") {
    return QStringLiteral("param%1").arg(index) + QLatin1String(part);
}

// The parameter's own name stands in when it has no prompt text.
QString caption(const reports::ParameterDefinition& paramDef) {
    return paramDef.prompt.isEmpty() ? paramDef.name : paramDef.prompt;
}

} // namespace

ParameterDialog::ParameterDialog(app::Prompter& prompter, const QString& reportName,
                                 const QList<reports::ParameterPrompt>& prompts, const QString& dateFormat,
                                 QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_prompts(prompts), m_dateFormat(dateFormat) {
    setObjectName(QStringLiteral("ParameterDialog"));
    setWindowTitle(QStringLiteral("Enter Parameter Values"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("The report <b>%1</b> asks for these values.").arg(reportName.toHtmlEscaped()),
                             this);
    intro->setObjectName(QStringLiteral("intro"));
    layout->addWidget(intro);

    for (const reports::ParameterPrompt& prompt : m_prompts) {
        auto* group = new QGroupBox(caption(prompt.paramDef), this);
        group->setObjectName(paramName(prompt.paramDef.index, "Box"));
        auto* inner = new QVBoxLayout(group);
        switch (prompt.paramDef.kind) {
        case Kind::Text:
            inner->addWidget(prompt.paramDef.multiple ? listBox(prompt, group) : textBox(prompt, group));
            break;
        case Kind::Date:
            // A single date starts at today; a range starts from the first of January of the
            // current year through today.
            inner->addWidget(dateBox(paramName(prompt.paramDef.index), QDate::currentDate(), group));
            break;
        case Kind::DateRange: {
            auto* form = new QFormLayout;
            const QDate today = QDate::currentDate();
            form->addRow(QStringLiteral("From:"), dateBox(paramName(prompt.paramDef.index, "From"),
                                                          QDate(today.year(), 1, 1), group));
            form->addRow(QStringLiteral("To:"), dateBox(paramName(prompt.paramDef.index, "To"), today, group));
            inner->addLayout(form);
            break;
        }
        }
        // A multiple-choice group gets stretch 1, so its list takes the spare height and the other
        // groups keep their natural size.
        layout->addWidget(group, prompt.paramDef.multiple ? 1 : 0);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ParameterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(380);
}

// Editable combo box: a value may be picked or typed. NoInsert keeps typed text out of the
// choices. With no choices the index is -1, which leaves the text empty, so a value must be typed.
QWidget* ParameterDialog::textBox(const reports::ParameterPrompt& prompt, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(paramName(prompt.paramDef.index));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(prompt.choices);
    box->setMaxVisibleItems(20);
    box->setCurrentIndex(prompt.choices.isEmpty() ? -1 : 0);
    return box;
}

// The holder carries the list and its two buttons. Only the list gets the plain paramName, because
// answers looks it up by that name.
QWidget* ParameterDialog::listBox(const reports::ParameterPrompt& prompt, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new QListWidget(holder);
    list->setObjectName(paramName(prompt.paramDef.index));
    for (const QString& choice : prompt.choices) {
        auto* item = new QListWidgetItem(choice, list);
        // Items are checkable but not selectable, so a click shows no selection; the click handler
        // below does the checking.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    list->setMinimumHeight(160);
    // A click anywhere on the row checks it.
    connect(list, &QListWidget::itemClicked, list, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    auto* row = new QHBoxLayout;
    QPushButton* all = commandButton(holder, paramName(prompt.paramDef.index, "All"), QStringLiteral("Select All"));
    QPushButton* none = commandButton(holder, paramName(prompt.paramDef.index, "None"), QStringLiteral("Clear All"));
    // The lambda copies the list pointer, so the buttons act on this list only. The connections
    // use the list as context, so they end with it.
    auto mark = [list](Qt::CheckState state) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(state);
    };
    connect(all, &QPushButton::clicked, list, [mark] { mark(Qt::Checked); });
    connect(none, &QPushButton::clicked, list, [mark] { mark(Qt::Unchecked); });
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch(1);
    layout->addWidget(list, 1);
    layout->addLayout(row);
    return holder;
}

// Dates show in the store's short date form handed to the dialog.
QWidget* ParameterDialog::dateBox(const QString& name, const QDate& date, QWidget* parent) {
    auto* box = new QDateEdit(date, parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(m_dateFormat);
    return box;
}

// Builds the map prompt by prompt and stops at the first missing or invalid value. It warns
// through the prompter and returns nothing, leaving the widgets as they are.
std::optional<ParameterDialog::Answers> ParameterDialog::answers() const {
    Answers out;
    for (const reports::ParameterPrompt& prompt : m_prompts) {
        const int i = prompt.paramDef.index;
        reports::ParameterValue value;
        switch (prompt.paramDef.kind) {
        case Kind::Text:
            if (prompt.paramDef.multiple) {
                // findChild searches all descendants, so it reaches the list inside its holder
                // widget.
                const auto* list = findChild<QListWidget*>(paramName(i));
                for (int row = 0; row < list->count(); ++row)
                    if (list->item(row)->checkState() == Qt::Checked)
                        value.values << list->item(row)->text();
                if (value.values.isEmpty()) {
                    m_prompter.warning(QStringLiteral("Please choose at least one value for \"%1\".")
                                           .arg(caption(prompt.paramDef)));
                    return std::nullopt;
                }
            } else {
                const QString text = findChild<QComboBox*>(paramName(i))->currentText();
                // A value of only spaces is refused, but an accepted value is stored untrimmed.
                if (text.trimmed().isEmpty()) {
                    m_prompter.warning(QStringLiteral("Please enter a value for \"%1\".").arg(caption(prompt.paramDef)));
                    return std::nullopt;
                }
                value.values << text;
            }
            break;
        case Kind::Date:
            value.from = findChild<QDateEdit*>(paramName(i))->date();
            // A single date is stored as a range of one day.
            value.to = value.from;
            break;
        case Kind::DateRange:
            value.from = findChild<QDateEdit*>(paramName(i, "From"))->date();
            value.to = findChild<QDateEdit*>(paramName(i, "To"))->date();
            // Equal first and last dates pass; only a first date later than the last is refused.
            if (value.from > value.to) {
                m_prompter.warning(QStringLiteral("The first date of \"%1\" is after its last date.")
                                       .arg(caption(prompt.paramDef)));
                return std::nullopt;
            }
            break;
        }
        // Keyed by parameter index, so a second prompt with the same index would replace the first
        // one's value.
        out.insert(i, value);
    }
    return out;
}

// Overrides QDialog::accept so that both the OK button and any other route to accept go through
// validation first.
void ParameterDialog::accept() {
    const auto values = answers();
    if (!values)
        return; // stays open with what the keeper chose
    m_accepted = *values;
    QDialog::accept();
}

std::optional<ParameterDialog::Answers> ParameterDialog::ask(app::Prompter& prompter, const QString& reportName,
                                                             const QList<reports::ParameterPrompt>& prompts,
                                                             const QString& dateFormat, QWidget* parent) {
    // Lives on the stack, so the dialog and its widgets are gone once ask returns; only the copied
    // answers survive.
    ParameterDialog dialog(prompter, reportName, prompts, dateFormat, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_accepted;
}

} // namespace tovan::ui
