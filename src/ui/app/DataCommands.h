#pragma once

#include "records/Gauge.h"

#include <QObject>

class QWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

class MainMenus;

// The File menu's ways for data to leave and come back: the backup window, the animal transfer
// file both ways and the web inventory.
class DataCommands : public QObject {
    Q_OBJECT

public:
    DataCommands(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record, MainMenus& menus,
                 records::Gauge gauge, QWidget& window);

    void backupRestore();
    void showRestored();
    void exportAnimal();
    void importAnimal();
    void createWebInventory();
    // A file the program was started on: a backup is restored into the open data folder (its
    // messages and question first), an animal transfer file offered for import, anything else
    // named as such.
    void openFile(const QString& path);

signals:
    // The web inventory is not configured: the setup window's Web Inventory page should open.
    void webInventorySetupRequested();

private:
    // file empty: the keeper is asked for one.
    void importAnimalFrom(const QString& file);

    app::Session& m_session;
    app::Prompter& m_prompter;
    records::AnimalRecord& m_record;
    records::Gauge m_gauge;
    QWidget& m_window;
};

} // namespace tovan::ui
