/*
 * Builds the sale panel's widgets and passes their text to an AnimalSale that wraps the record.
 * begin() has to run before complete(): it puts the animal into edit, fills the caption, price and
 * date boxes from the sale, and resets the picker's starting date to today. The date picker writes
 * its choice into the date box in the given format. "Complete Sale" only emits completeRequested;
 * the owner then calls complete() with the customer, which hands the typed text and the prompter
 * to the sale.
 */
#include "SaleControls.h"

#include "app/Prompter.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tovan::ui {

SaleControls::SaleControls(records::AnimalRecord& record, app::Prompter& prompter, const QString& dateFormat,
                           QWidget* parent)
    : QWidget(parent), m_sale(record), m_prompter(prompter), m_dateFormat(dateFormat) {
    setObjectName(QStringLiteral("saleControls"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("saleAnimal"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);

    m_price = new QLineEdit(this);
    m_price->setObjectName(QStringLiteral("sellingPrice"));
    // Allows 0 to 1e9 with at most two decimals. Standard notation rules out exponents, and the C
    // locale makes the decimal separator a dot whatever the user's locale is.
    auto* validator = new QDoubleValidator(0, 1e9, 2, m_price);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    m_price->setValidator(validator);

    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("saleDate"));
    auto* picker = new QToolButton(this);
    picker->setObjectName(QStringLiteral("saleDatePicker"));
    picker->setText(QStringLiteral("..."));
    picker->setToolTip(QStringLiteral("Pick the date of the sale"));
    connect(picker, &QToolButton::clicked, this, &SaleControls::pickDate);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date);
    dateRow->addWidget(picker);

    auto* complete = new QPushButton(QStringLiteral("Complete Sale"), this);
    complete->setObjectName(QStringLiteral("completeSale"));
    // Not auto-default, so in a dialog the button does not become the Enter target just because it
    // gets focus.
    complete->setAutoDefault(false);
    // The button only signals; the owner decides when to call complete() and supplies the
    // customer.
    connect(complete, &QPushButton::clicked, this, &SaleControls::completeRequested);

    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 6, 0, 0);
    form->addRow(m_caption);
    form->addRow(QStringLiteral("Selling Price:"), m_price);
    form->addRow(QStringLiteral("Date:"), dateRow);
    form->addRow(complete);
}

void SaleControls::begin() {
    m_sale.begin();
    m_caption->setText(m_sale.caption());
    m_price->setText(m_sale.price());
    m_date->setText(m_sale.dateText());
    // The picker starts at today, not at the date shown in the box, even when the sale already has
    // a date.
    m_pickerDate = QDate::currentDate();
}

QString SaleControls::price() const { return m_price->text(); }
QString SaleControls::dateText() const { return m_date->text(); }

void SaleControls::pickDate() {
    // When no date comes back, the box and the picker date stay as they were. A pick becomes the
    // starting date of the next pick.
    if (const auto picked = m_prompter.pickDate(QStringLiteral("Select a Date"), m_pickerDate)) {
        m_pickerDate = *picked;
        m_date->setText(picked->toString(m_dateFormat));
    }
}

bool SaleControls::complete(const QString& customer) {
    // Raw text goes to the sale, which checks it, saves it and shows any refusal through the
    // prompter.
    return m_sale.complete(m_price->text(), m_date->text(), customer, m_prompter);
}

} // namespace tovan::ui
