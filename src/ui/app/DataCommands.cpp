/*
 * Connects four File menu actions to handlers that work with the session, the prompter and the
 * shown animal record. After a restore or an import the record is refreshed. Where an animal id is
 * known, the record is moved to it. The object is a child of the window, so Qt deletes it with the
 * window.
 */
#include "DataCommands.h"

#include "MainMenus.h"
#include "WaitCursor.h"
#include "WebLinks.h"
#include "app/OpenedFile.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "backup/BackupCommands.h"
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
    // Runs each time the menu item is chosen. Qt::UniqueConnection stops a later call from
    // connecting showRestored to the same window a second time.
    BackupWindow* w = BackupWindow::showOnce(m_session, m_prompter, &m_window);
    // A unique connection needs a member function: with a lambda Qt refuses it and the record
    // was never refreshed after a restore.
    connect(w, &BackupWindow::restored, this, &DataCommands::showRestored, Qt::UniqueConnection);
}

// Every table may have changed under the shown animal.
void DataCommands::showRestored() { m_record.refresh(); }

void DataCommands::exportAnimal() {
    // Nothing happens, and no message is shown, when no animal is shown or the record is being
    // edited.
    if (m_record.isEmpty() || m_record.editing())
        return;
    transfer::AnimalTransfer transfer(m_session, m_prompter, m_gauge);
    const auto archive = transfer.exportAnimal(m_record.id());
    // An empty result means no archive was written, so no copy is offered.
    if (archive)
        transfer.offerCopy(*archive);
}

void DataCommands::importAnimal() { importAnimalFrom(QString()); }

void DataCommands::importAnimalFrom(const QString& file) {
    // Nothing is imported while the record is being edited.
    if (m_record.editing())
        return;
    const auto id = transfer::AnimalTransfer(m_session, m_prompter, m_gauge).importAnimal(file);
    if (!id)
        return;
    // The record is refreshed first and then moved to the imported animal's id.
    m_record.refresh();
    m_record.locate(*id);
}

void DataCommands::openFile(const QString& path) {
    const app::OpenedFile::Identified file = app::OpenedFile::identify(path);
    switch (file.kind) {
    case app::OpenedFile::Kind::Backup: {
        backup::BackupCommands commands(m_session, m_prompter);
        // If the keeper declines the restore, the file is left alone.
        if (!commands.confirmRestore(path))
            return;
        bool restored = false;
        {
            WaitCursor busy;
            restored = commands.runRestore(path);
        }
        if (!restored)
            return;
        commands.restoreComplete();
        showRestored();
        return;
    }
    case app::OpenedFile::Kind::AnimalTransfer:
        importAnimalFrom(path);
        return;
    case app::OpenedFile::Kind::Other:
        // file.why carries the reason the file was not recognised.
        m_prompter.warning(file.why);
        return;
    }
}

void DataCommands::createWebInventory() {
    if (m_record.editing())
        return;
    // The shown animal's id is kept so the record can return to it after the run.
    const QString id = m_record.isEmpty() ? QString() : m_record.id();
    webinv::WebInventory run(m_session, m_prompter, WebLinks(m_session.folders().program).maker().toString(), m_gauge);
    run.run();
    if (!id.isEmpty())
        m_record.locate(id);
    // The signal goes out after the record has returned to its animal.
    if (run.notConfigured())
        emit webInventorySetupRequested();
}

} // namespace tovan::ui
