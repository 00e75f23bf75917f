#pragma once

#include "webinv/WebInventorySettings.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace tovan::app {
class Prompter;
}

namespace tovan::ui {

// "Web Inventory": the folder the pages are written to, the home page address every page links
// to (Data/webinv.ini, written on OK when changed) and the template.htm in that folder (copied
// in at the click).
class WebInventoryPage : public QWidget {
    Q_OBJECT

public:
    WebInventoryPage(const app::SettingsFiles& files, app::Prompter& prompter, QWidget* parent = nullptr);
    // On OK; throws when the folder is refused, and then nothing is written.
    void save() const;

private:
    void pickFolder();
    void chooseTemplate();
    void showTemplate();

    webinv::WebInventorySettings m_settings;
    app::Prompter& m_prompter;
    std::optional<webinv::WebInventorySettings::Values> m_stored;
    QLineEdit* m_folder;
    QLineEdit* m_home;
    QLabel* m_template;
};

} // namespace tovan::ui
