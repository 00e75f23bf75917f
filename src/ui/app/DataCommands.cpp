#include "DataCommands.h"

#include "MainMenus.h"
#include "WebLinks.h"
#include "app/Session.h"
#include "backup/BackupWindow.h"
#include "records/AnimalRecord.h"
#include "transfer/AnimalTransfer.h"
#include "webinv/WebInventory.h"

#include <QAction>

namespace tovan::ui {

DataCommands::DataCommands(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                           MainMenus& menus, records::Gauge gauge, QWidget& window)
    : QObject(&window), m_session(session), m_prompter(prompter), m_record(record), m_gauge(std::move(gauge)),
      m_window(window) {
    connect(menus.backupRestore, &QAction::triggered, this, &DataCommands::backupRestore);
    connect(menus.exportAnimal, &QAction::triggered, this, &DataCommands::exportAnimal);
    connect(menus.importAnimal, &QAction::triggered, this, &DataCommands::importAnimal);
    connect(menus.createWebInventory, &QAction::triggered, this, &DataCommands::createWebInventory);
}

void DataCommands::backupRestore() {
    BackupWindow* w = BackupWindow::showOnce(m_session, m_prompter, &m_window);
    // A unique connection needs a member function: with a lambda Qt refuses it and the record
    // was never refreshed after a restore.
    connect(w, &BackupWindow::restored, this, &DataCommands::showRestored, Qt::UniqueConnection);
}

// Every table may have changed under the shown animal.
void DataCommands::showRestored() { m_record.refresh(); }

void DataCommands::exportAnimal() {
    if (m_record.isEmpty() || m_record.editing())
        return;
    transfer::AnimalTransfer transfer(m_session, m_prompter, m_gauge);
    const auto archive = transfer.exportAnimal(m_record.id());
    if (archive)
        transfer.offerCopy(*archive);
}

void DataCommands::importAnimal() {
    if (m_record.editing())
        return;
    const auto id = transfer::AnimalTransfer(m_session, m_prompter, m_gauge).importAnimal();
    if (!id)
        return;
    m_record.refresh();
    m_record.locate(*id);
}

void DataCommands::createWebInventory() {
    if (m_record.editing())
        return;
    const QString id = m_record.isEmpty() ? QString() : m_record.id();
    webinv::WebInventory run(m_session, m_prompter, WebLinks(m_session.folders().program).maker().toString(), m_gauge);
    run.run();
    if (!id.isEmpty())
        m_record.locate(id);
    if (run.notConfigured())
        emit webInventorySetupRequested();
}

} // namespace tovan::ui
