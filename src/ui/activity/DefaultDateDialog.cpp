/*
 * Asks for one date through a date box and a month calendar that mirror each other: a change in
 * either is passed to setDate, which updates the other only when its date differs, so the pair
 * settles after one round. Every exec, including the one inside ask, starts again from today. ask
 * runs the dialog on the stack and returns the box's date only when the dialog was accepted.
 */
#include "DefaultDateDialog.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

DefaultDateDialog::DefaultDateDialog(const QString& dateFormat, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DateDialog"));
    setWindowTitle(QStringLiteral("Set Default Activity Date"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Select default date for record  entry."), this);
    label->setObjectName(QStringLiteral("dateLabel"));
    layout->addWidget(label);
    m_box = new QDateEdit(this);
    m_box->setObjectName(QStringLiteral("dateBox"));
    m_box->setDisplayFormat(dateFormat);
    // The box keeps its up/down arrows rather than a popup calendar, since the dialog's own
    // calendar is below it.
    m_box->setCalendarPopup(false); // up/down arrows; the calendar is below
    layout->addWidget(m_box);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setGridVisible(true);
    layout->addWidget(m_calendar);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okBtn"));
    ok->setDefault(true);
    row->addWidget(ok);
    layout->addLayout(row);

    // Editing the box moves the calendar, and choosing in the calendar moves the box, both through
    // setDate.
    connect(m_box, &QDateEdit::dateChanged, this, &DefaultDateDialog::setDate);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this] { setDate(m_calendar->selectedDate()); });
    // Activating a day closes the dialog with that day, the same as OK.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept); // double-click or Enter
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The box and the calendar start at today before the first showing.
    setDate(QDate::currentDate());
}

void DefaultDateDialog::setDate(const QDate& date) {
    // Picking 5 March in the calendar sets the box to 5 March; the box's dateChanged then calls
    // setDate again, finds both equal and stops.
    if (m_box->date() != date)
        m_box->setDate(date);
    if (m_calendar->selectedDate() != date)
        m_calendar->setSelectedDate(date);
}

// The box holds the answer, since it and the calendar always match.
QDate DefaultDateDialog::date() const { return m_box->date(); }

int DefaultDateDialog::exec() {
    // A date chosen at an earlier showing is not kept: each showing starts at today.
    setDate(QDate::currentDate());
    return QDialog::exec();
}

std::optional<QDate> DefaultDateDialog::ask(const QString& dateFormat, QWidget* parent) {
    // A dialog closed other than with OK or by activating a calendar day gives no date.
    DefaultDateDialog dialog(dateFormat, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.date();
}

} // namespace tovan::ui
