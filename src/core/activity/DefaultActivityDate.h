#pragma once

#include <QDate>
#include <functional>
#include <optional>

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app

namespace tovan::activity {

// The date proposed for new activity records for the life of the program: the one picked in the
// date dialog, or today while none was picked. The dialog is offered only while usedate.ini is
// in the workstation folder.
class DefaultActivityDate {
public:
    // Shows the date dialog (set to today) and gives the date chosen with OK, or nothing when
    // the keeper closed it without OK.
    using Picker = std::function<std::optional<QDate>()>;

    static QString flagFile(); // "usedate.ini"

    // Today when no date was picked, so a run that passes midnight moves with the calendar.
    QDate date() const { return m_picked.value_or(QDate::currentDate()); }
    bool picked() const { return m_picked.has_value(); }
    void set(const QDate& date);

    // After the main window is shown: the dialog when usedate.ini is there; with debug on the
    // chosen date is then shown as "date is ...". False when the dialog was not shown.
    bool atStart(const app::SettingsFiles& files, app::Prompter& prompter, bool debug, const Picker& pick);
    // "Change Default Activity Date": the dialog when usedate.ini is there, else a message.
    bool change(const app::SettingsFiles& files, app::Prompter& prompter, const Picker& pick);

private:
    bool ask(const Picker& pick);
    std::optional<QDate> m_picked;
};

} // namespace tovan::activity
