#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <functional>

class QDateEdit;

namespace tovan::ui {

// "date": the borderless window of "Future Date Pick List" that asks for the processing date. OK
// hands the chosen date on and closes; Cancel only closes. Exists at most once and is released
// when it closes.
class ProcessingDateDialog : public QDialog {
    Q_OBJECT

public:
    using Chosen = std::function<void(const QDate&)>;

    // Shows the open one (raised, its own callback kept) or a new one starting at today. onOk runs
    // inside the click and shows its own failures; the dialog closes after it.
    // dateFormat: how the picker writes dates ("MM/dd/yyyy" with the US date option).
    static ProcessingDateDialog* showOnce(const QString& dateFormat, Chosen onOk, QWidget* parent = nullptr);
    static ProcessingDateDialog* current() { return s_open.data(); }

    QDate date() const;

private:
    ProcessingDateDialog(const QString& dateFormat, Chosen onOk, QWidget* parent);
    void ok();

    static QPointer<ProcessingDateDialog> s_open;
    Chosen m_onOk;
    QDateEdit* m_picker;
};

} // namespace tovan::ui
