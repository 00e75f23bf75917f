#pragma once

#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;
class QDateEdit;

namespace tovan::ui {

// "Set Default Activity Date": a date box and a month calendar that always show the same date.
// Each showing starts at today.
class DefaultDateDialog : public QDialog {
    Q_OBJECT

public:
    // dateFormat: how the date box writes dates ("MM/dd/yyyy" with the US date option).
    explicit DefaultDateDialog(const QString& dateFormat, QWidget* parent = nullptr);

    // Shows the dialog modally; the date chosen with OK, nothing when it was closed otherwise.
    static std::optional<QDate> ask(const QString& dateFormat, QWidget* parent);

    QDate date() const;
    int exec() override;

private:
    void setDate(const QDate& date);

    QDateEdit* m_box;
    QCalendarWidget* m_calendar;
};

} // namespace tovan::ui
