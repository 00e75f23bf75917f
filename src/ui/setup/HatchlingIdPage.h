#pragma once

#include <QList>
#include <QWidget>

class QComboBox;

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app
namespace tovan::setup {
class UserSetupRow;
}

namespace tovan::ui {

class SegmentBox;

// "Hatchling ID Generation": the number of segments and the delimiter (data-folder files, written
// when chosen) and the four segments (the setup row, written on OK).
class HatchlingIdPage : public QWidget {
    Q_OBJECT

public:
    HatchlingIdPage(const app::SettingsFiles& files, app::Prompter& prompter, QWidget* parent = nullptr);

    // What the keeper is told each time the tab is shown.
    static QString shownMessage();

    // The two choices from their files (then written back) and every segment from the row.
    void load(setup::UserSetupRow& row);
    void writeTo(setup::UserSetupRow& row) const;

private:
    void chooseCount(int at);
    void chooseDelimiter(int at);
    void enableSegments();

    const app::SettingsFiles& m_files;
    app::Prompter& m_prompter;
    QComboBox* m_count;
    QComboBox* m_delimiter;
    QList<SegmentBox*> m_segments;
};

} // namespace tovan::ui
