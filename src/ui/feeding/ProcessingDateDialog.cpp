/*
 * Asks for one date in a borderless dialog that exists at most once. The picker starts at today,
 * uses the given display format and has a calendar popup. OK passes the picked date to the
 * callback stored at construction and then closes. Because showOnce reuses an open dialog, a later
 * call's format and callback are dropped.
 */
#include "ProcessingDateDialog.h"

#include "app/SecondaryWindow.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

QPointer<ProcessingDateDialog> ProcessingDateDialog::s_open;

ProcessingDateDialog* ProcessingDateDialog::showOnce(const QString& dateFormat, Chosen onOk,
                                                     QWidget* parent) {
    ProcessingDateDialog* d =
        s_open ? s_open.data() : new ProcessingDateDialog(dateFormat, std::move(onOk), parent);
    SecondaryWindow::showOver(d, parent);
    return d;
}

ProcessingDateDialog::ProcessingDateDialog(const QString& dateFormat, Chosen onOk, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_onOk(std::move(onOk)) {
    s_open = this;
    setObjectName(QStringLiteral("ProcessingDateDialog"));
    setWindowTitle(QStringLiteral("date"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Select The Processing Date:"), this);
    label->setObjectName(QStringLiteral("dateLabel"));
    layout->addWidget(label);
    m_picker = new QDateEdit(QDate::currentDate(), this);
    m_picker->setObjectName(QStringLiteral("datePicker"));
    m_picker->setDisplayFormat(dateFormat);
    m_picker->setCalendarPopup(true);
    layout->addWidget(m_picker);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okBtn"));
    // Making OK the default button lets Enter confirm the date.
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelBtn"));
    row->addWidget(okButton);
    row->addWidget(cancelButton);
    layout->addLayout(row);

    connect(okButton, &QPushButton::clicked, this, &ProcessingDateDialog::ok);
    // Cancel only closes and never calls m_onOk.
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
}

QDate ProcessingDateDialog::date() const {
    return m_picker->date();
}

void ProcessingDateDialog::ok() {
    // The list is built before the window goes, as the menu command's OK does.
    if (m_onOk)
        m_onOk(date());
    // WA_DeleteOnClose deletes the dialog here, so the date has to be handed on before this line.
    close();
}

} // namespace tovan::ui
