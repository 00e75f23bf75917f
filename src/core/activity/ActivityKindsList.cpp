/*
 * Keeps the user's ordered list of activity kinds in a data-folder file. load() reads it, the
 * methods edit it in memory, and save() writes it back. add() and remove() rewrite the file
 * themselves, while moveUp() and moveDown() change only the in-memory order, so save() must follow
 * them for a new order to last. listed() and current() are static helpers that match a typed kind
 * against a list and read the list as it stands.
 */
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

std::optional<QString> ActivityKindsList::listed(const QStringList& kinds, const QString& kind) {
    if (kinds.contains(kind))
        return kind;
    // Kind names are compared exactly everywhere else, so a kind typed in another case is
    // stored as listed: a "feed" would draw no stock and show on no pick list.
    std::optional<QString> found;
    // Example: with "Feed" listed, "feed" gives "Feed". With both "Feed" and "FEED" listed it
    // gives nothing, but the same spelling listed twice is not ambiguous.
    for (const QString& k : kinds) {
        if (k.compare(kind, Qt::CaseInsensitive) != 0)
            continue;
        if (found && *found != k)
            return std::nullopt; // two listed kinds differ only in case: which one is meant is unknown
        found = k;
    }
    return found;
}

QString ActivityKindsList::notListedMessage(const QString& kind) {
    return QStringLiteral("\"%1\" is not in the activity list. Add it with Activity List first, or choose a "
                          "listed activity.")
        .arg(kind);
}

QStringList ActivityKindsList::current(const app::SettingsFiles& files) {
    ActivityKindsList list(files);
    list.load();
    return list.kinds();
}

void ActivityKindsList::load() {
    auto lines = m_files.lines(Where::Data, fileName());
    // Only a missing file is seeded with the built-in list; an existing empty file yields an empty
    // list.
    if (!lines) {
        m_files.writeLines(Where::Data, fileName(), ActivityKinds::builtIn());
        lines = ActivityKinds::builtIn();
    }
    m_kinds.clear();
    // Kept lines are stored untrimmed; only the blank test trims.
    for (const QString& line : *lines)
        if (!line.trimmed().isEmpty())
            m_kinds << line;
}

void ActivityKindsList::save() const { m_files.writeLines(Where::Data, fileName(), m_kinds); }

bool ActivityKindsList::add(const QString& text, app::Prompter& prompter) {
    const QString kind = text.trimmed();
    // Only the built-in names are refused, compared exactly after trimming; upgrade names and
    // kinds already in the user's list are not checked here.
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
    if (!prompter.confirm(QStringLiteral("Are you sure?"), app::Prompter::Default::No))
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
