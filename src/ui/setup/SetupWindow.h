#pragma once

#include "setup/UserSetupRow.h"

#include <QDialog>
#include <QMap>

class QAction;
class QTabWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::reports {
class PrinterService;
}

namespace tovan::ui {

class HatchlingIdPage;
class NewAnimalIdPage;
class PathOptionsPage;
class SystemOptionsPage;
class UserInfoPage;
class WebInventoryPage;

// "User/Company Setup Information" ("TSetup"): the owner's data and the options. The setup row
// and hh.ini change on OK only; Cancel drops them. Flag files, the segment files and the report
// printer settings are written as they are chosen. Released when closed.
class SetupWindow : public QDialog {
    Q_OBJECT

public:
    // printers may be null: the printer choice then says no printer is installed.
    SetupWindow(app::Session& session, app::Prompter& prompter, const reports::PrinterService* printers,
                QWidget* parent = nullptr);
    ~SetupWindow() override;

    // The page of that objectName ("hatchlingIdTab", "webInventoryTab") comes to the front.
    void showPage(const QString& name);

    void accept() override; // OK
    void reject() override; // Cancel, Escape, closing the window

signals:
    // OK stored the row and hh.ini: the main window shows them.
    void applied();
    void activityColoursSwitched(bool on);
    // A new data path was set: the program closes.
    void closeProgramRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();
    void tabShown(int index);
    void setDataPath();
    void setReportExportPath();
    // The backup window, whose "Set  Location" shows its folder here.
    void setBackupPath();

    app::Session& m_session;
    app::Prompter& m_prompter;
    setup::UserSetupRow m_row;
    QMap<int, QString> m_hhChanges; // the lines of hh.ini that OK writes
    QTabWidget* m_tabs = nullptr;
    UserInfoPage* m_userInfo = nullptr;
    SystemOptionsPage* m_options = nullptr;
    PathOptionsPage* m_paths = nullptr;
    HatchlingIdPage* m_hatchling = nullptr;
    NewAnimalIdPage* m_newId = nullptr;
    WebInventoryPage* m_webInventory = nullptr;
    bool m_shownOnce = false;
};

} // namespace tovan::ui
