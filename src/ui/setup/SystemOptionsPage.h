#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app
namespace tovan::setup {
class UserSetupRow;
}

namespace tovan::ui {

// "System Options": feeder inventory tracking (hh.ini), hiding the prices (the setup row), the
// flag files of the workstation (written or deleted at the click, whatever OK or Cancel does
// later) and the report units (the setup row).
class SystemOptionsPage : public QWidget {
    Q_OBJECT

public:
    SystemOptionsPage(setup::UserSetupRow& row, const app::SettingsFiles& files, app::Prompter& prompter,
                      bool feederTracking, QWidget* parent = nullptr);

    void writeTo(setup::UserSetupRow& row) const;
    // The flag controls as the files are now.
    void showFlags();

signals:
    void feederTrackingClicked(bool on);
    void activityColoursSwitched(bool on);

private:
    QCheckBox* flagBox(const QString& caption, const QString& file);
    QWidget* choiceGroup(const QString& title, const QList<std::pair<QString, QString>>& items);
    QComboBox* unitsBox(const QString& name, const QString& field, const QStringList& units);
    void flagClicked(QAbstractButton* control, bool on);

    setup::UserSetupRow& m_row;
    const app::SettingsFiles& m_files;
    app::Prompter& m_prompter;
    QCheckBox* m_hideFinancial = nullptr;
    QList<QAbstractButton*> m_flags; // objectName: the flag file without ".ini"
};

} // namespace tovan::ui
