#pragma once

#include <QStringList>
#include <optional>

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app

namespace tovan::activity {

// The user's list of activity kinds, Data/activityitems.ini: the kinds the activity windows offer,
// in the order they offer them. Edited by the Activity Items window.
class ActivityKindsList {
public:
    static QString fileName(); // "activityitems.ini" in the data folder

    explicit ActivityKindsList(const app::SettingsFiles& files);

    // The kind as the list spells it: the same text, else the one listed kind equal to it
    // ignoring letter case ("feed" is "Feed"). Nothing when it is not listed.
    static std::optional<QString> listed(const QStringList& kinds, const QString& kind);
    static QString notListedMessage(const QString& kind);
    // The list as the activity windows offer it now (load()).
    static QStringList current(const app::SettingsFiles& files);

    // Reads the file; a missing file is first written with the built-in list. Blank lines are
    // not kinds and are dropped.
    void load();
    void save() const;
    const QStringList& kinds() const { return m_kinds; }

    // Appends a kind and rewrites the file. A built-in name is refused with a message and
    // nothing is written; an empty text adds nothing but the file is still rewritten.
    // Surrounding blanks are not part of a name. True when a kind was appended.
    bool add(const QString& text, app::Prompter& prompter);
    // Removes the kind at row after the keeper confirms; protected kinds are refused. A row
    // outside the list does nothing. True when removed (the file is then rewritten).
    bool remove(int row, app::Prompter& prompter);
    // Moves the kind at row one place; returns the row it is on afterwards (row itself when it
    // cannot move, -1 for a row outside the list).
    int moveUp(int row);
    int moveDown(int row);

private:
    const app::SettingsFiles& m_files;
    QStringList m_kinds;
};

} // namespace tovan::activity
