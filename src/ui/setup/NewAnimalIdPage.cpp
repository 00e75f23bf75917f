/*
 * Fills the New Animal ID fields from the setup row when the page is built. Nothing reaches the
 * row until writeTo copies both texts back as they stand.
 */
#include "NewAnimalIdPage.h"

#include "setup/UserSetupRow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tovan::ui {

NewAnimalIdPage::NewAnimalIdPage(setup::UserSetupRow& row, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("newAnimalIdTab"));
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    m_prefix = new QLineEdit(row.text(QStringLiteral("DefaultIdPrefix")), box);
    m_prefix->setObjectName(QStringLiteral("DefaultIdPrefix"));
    // Caps the prefix at the row's own width for that column.
    m_prefix->setMaxLength(row.width(QStringLiteral("DefaultIdPrefix")));
    // No animal ID may hold a quote, so neither may the prefix of every new one.
    m_prefix->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^'\"]*")), m_prefix));
    m_prefix->setMaximumWidth(80);
    form->addRow(QStringLiteral("Default ID Prefix: "), m_prefix);
    m_next = new QLineEdit(row.text(QStringLiteral("NextIDNumber")), box);
    m_next->setObjectName(QStringLiteral("NextIDNumber"));
    // Limits typing to whole numbers from 0 up to the largest int.
    m_next->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), m_next));
    m_next->setMaximumWidth(120);
    form->addRow(QStringLiteral("Next ID Number:"), m_next);
    outer->addWidget(box);
    auto* note = new QLabel(QStringLiteral("Please note that this is also used as a clutch ID segment for a clutch "
                                           "activity in addition to the optional data in the Species table."),
                            this);
    note->setObjectName(QStringLiteral("newIdNote"));
    note->setWordWrap(true);
    outer->addWidget(note);
    outer->addStretch();
}

void NewAnimalIdPage::writeTo(setup::UserSetupRow& row) const {
    // Both values are stored as text, and the number is not converted here.
    row.setText(QStringLiteral("DefaultIdPrefix"), m_prefix->text());
    row.setText(QStringLiteral("NextIDNumber"), m_next->text());
}

} // namespace tovan::ui
