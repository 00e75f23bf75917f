#pragma once

#include "activity/ActivityKindsList.h"

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app

namespace tovan::ui {

// "Activity Items": the keeper's list of activity kinds. Stays on top; released when closed.
// Closing writes the list and tells the windows that offer the kinds to read it again.
class ActivityItemsWindow : public QWidget {
    Q_OBJECT

public:
    ActivityItemsWindow(const app::SettingsFiles& files, app::Prompter& prompter, QWidget* parent = nullptr);

signals:
    void kindsSaved();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fill(int select);
    void add();
    void removeSelected();
    void move(int (activity::ActivityKindsList::*step)(int));
    void failed(const std::exception& e);

    app::Prompter& m_prompter;
    activity::ActivityKindsList m_kinds;
    QListWidget* m_list;
    QLineEdit* m_text;
};

} // namespace tovan::ui
