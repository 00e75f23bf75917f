/*
 * Holds the default activity date for the run. atStart and change both offer the date dialog only
 * while usedate.ini is flagged in the program folder. Both then go through ask, which runs the
 * picker and keeps a valid choice.
 */
#include "DefaultActivityDate.h"

#include "app/Prompter.h"
#include "app/SettingsFiles.h"

#include <QDateTime>

namespace tovan::activity {

namespace {
using Where = app::SettingsFiles::Where;
}

QString DefaultActivityDate::flagFile() { return QStringLiteral("usedate.ini"); }

void DefaultActivityDate::set(const QDate& date) {
    // An invalid date is ignored, so the earlier pick, or today, stays in force.
    if (date.isValid())
        m_picked = date;
}

bool DefaultActivityDate::ask(const Picker& pick) {
    // ask reports true even when the dialog was closed without OK; a missing picker counts as such
    // a close.
    if (const std::optional<QDate> chosen = pick ? pick() : std::nullopt)
        set(*chosen);
    return true;
}

bool DefaultActivityDate::atStart(const app::SettingsFiles& files, app::Prompter& prompter, bool debug,
                                  const Picker& pick) {
    if (!files.flag(Where::Program, flagFile()))
        return false;
    ask(pick);
    // The debug message joins the default date with the current time of day.
    if (debug)
        prompter.message(QStringLiteral("date is ") +
                         QDateTime(date(), QTime::currentTime()).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    return true;
}

bool DefaultActivityDate::change(const app::SettingsFiles& files, app::Prompter& prompter, const Picker& pick) {
    if (!files.flag(Where::Program, flagFile())) {
        prompter.message(QStringLiteral("Please enable in system setup screen."));
        return false;
    }
    return ask(pick);
}

} // namespace tovan::activity
