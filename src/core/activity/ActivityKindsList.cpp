#include "ActivityKindsList.h"

#include "ActivityKinds.h"
#include "app/Prompter.h"
#include "app/SettingsFiles.h"

namespace tovan::activity {

namespace {
using Where = app::SettingsFiles::Where;
}

QString ActivityKindsList::fileName() { return QStringLiteral("activityitems.ini"); }

ActivityKindsList::ActivityKindsList(const app::SettingsFiles& files) : m_files(files) {}

void ActivityKindsList::load() {
    auto lines = m_files.lines(Where::Data, fileName());
    if (!lines) {
        m_files.writeLines(Where::Data, fileName(), ActivityKinds::builtIn());
        lines = ActivityKinds::builtIn();
    }
    m_kinds.clear();
    for (const QString& line : *lines)
        if (!line.trimmed().isEmpty())
            m_kinds << line;
}

void ActivityKindsList::save() const { m_files.writeLines(Where::Data, fileName(), m_kinds); }

bool ActivityKindsList::add(const QString& text, app::Prompter& prompter) {
    const QString kind = text.trimmed();
    if (ActivityKinds::builtIn().contains(kind)) {
        prompter.message(QStringLiteral("This activity already exists in the list"));
        return false;
    }
    if (!kind.isEmpty())
        m_kinds << kind;
    save();
    return !kind.isEmpty();
}

bool ActivityKindsList::remove(int row, app::Prompter& prompter) {
    if (row < 0 || row >= m_kinds.size())
        return false;
    if (ActivityKinds::isProtected(m_kinds.at(row))) {
        prompter.message(QStringLiteral("You may not delete this activity from the list"));
        return false;
    }
    if (!prompter.confirm(QStringLiteral("Are you sure?")))
        return false;
    m_kinds.removeAt(row);
    save();
    return true;
}

int ActivityKindsList::moveUp(int row) {
    if (row < 0 || row >= m_kinds.size())
        return -1;
    if (row == 0)
        return row;
    m_kinds.swapItemsAt(row, row - 1);
    return row - 1;
}

int ActivityKindsList::moveDown(int row) {
    if (row < 0 || row >= m_kinds.size())
        return -1;
    if (row == m_kinds.size() - 1)
        return row;
    m_kinds.swapItemsAt(row, row + 1);
    return row + 1;
}

} // namespace tovan::activity
