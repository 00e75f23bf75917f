/*
 * Builds the tabbed setup dialog around one UserSetupRow, m_row, which is read from the session
 * database and shared by the pages. Changes to hh.ini are collected in m_hhChanges, keyed by line
 * index. OK saves the web inventory settings, has each page write into the row, posts the row and
 * then writes hh.ini. Cancel cancels the row. The first show loads the flags and the hatchling
 * page. The File menu and the path page buttons call the same path slots.
 */
#include "SetupWindow.h"

#include "HatchlingIdPage.h"
#include "NewAnimalIdPage.h"
#include "PathOptionsPage.h"
#include "ReportSetupPage.h"
#include "SystemOptionsPage.h"
#include "UserInfoPage.h"
#include "WebInventoryPage.h"
#include "app/CommandButton.h"
#include "backup/BackupWindow.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "setup/PathCommands.h"
#include "setup/SetupStart.h"
#include "store/StoreError.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tovan::ui {

using store::errorText;

// The pages keep references to m_row, session and prompter, so these must outlive the dialog,
// which deletes itself when closed.
SetupWindow::SetupWindow(app::Session& session, app::Prompter& prompter, const reports::PrinterService* printers,
                         QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_row(session.db()) {
    setObjectName(QStringLiteral("TSetup"));
    setWindowTitle(QStringLiteral("User/Company Setup Information"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    buildMenu();

    // hh.ini gives the starting state of the US date and feeder tracking boxes.
    const app::HhIni& hh = session.hhIni();
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("setupTabs"));
    m_userInfo = new UserInfoPage(m_row, prompter, hh.usDates());
    m_tabs->addTab(m_userInfo, QStringLiteral("User Info"));
    // Feeder tracking counts as on only when the text is "true" in any case after trimming; for
    // example, " TRUE " counts as on and "yes" does not.
    m_options = new SystemOptionsPage(m_row, session.files(), prompter,
                                      hh.feederTracking().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    m_tabs->addTab(m_options, QStringLiteral("System Options"));
    QString backups;
    // If the backup folder cannot be read, a warning is shown and the path page is built with an
    // empty backup folder.
    try {
        backups = setup::SetupStart::backupFolder(session.files());
    } catch (const std::exception& e) {
        prompter.warning(errorText(e));
    }
    auto* paths = new PathOptionsPage(session.folders().base, backups);
    m_paths = paths;
    m_tabs->addTab(paths, QStringLiteral("Path Options"));
    m_hatchling = new HatchlingIdPage(session.files(), prompter);
    m_tabs->addTab(m_hatchling, QStringLiteral("Hatchling ID Generation"));
    m_newId = new NewAnimalIdPage(m_row);
    m_tabs->addTab(m_newId, QStringLiteral("New Animal ID Generation"));
    // The report page is kept in no member: it gets its own ReportSettings and is reached only
    // through the tab widget.
    m_tabs->addTab(new ReportSetupPage(setup::ReportSettings(session.db()), session.computerName(), printers, prompter),
                   QStringLiteral("Report Setup"));
    m_webInventory = new WebInventoryPage(session.files(), prompter);
    m_tabs->addTab(m_webInventory, QStringLiteral("Web Inventory"));
    outer->addWidget(m_tabs, 1);
    // Switching tabs lets tabShown prompt when the hatchling page comes to the front.
    connect(m_tabs, &QTabWidget::currentChanged, this, &SetupWindow::tabShown);

    // Key 0 of m_hhChanges holds the date style line: app::HhIni::UsDate when checked, "eurodate"
    // when not.
    connect(m_userInfo, &UserInfoPage::usDatesClicked, this, [this](bool on) {
        m_hhChanges[0] = on ? app::HhIni::UsDate : QStringLiteral("eurodate");
    });
    // Key 3 of m_hhChanges holds feeder tracking as "true" or "false"; nothing is written until
    // OK.
    connect(m_options, &SystemOptionsPage::feederTrackingClicked, this, [this](bool on) {
        m_hhChanges[3] = on ? QStringLiteral("true") : QStringLiteral("false");
    });
    connect(m_options, &SystemOptionsPage::activityColoursSwitched, this, &SetupWindow::activityColoursSwitched);
    // The path page buttons and the File menu actions reach the same slots.
    connect(paths->dataPathButton(), &QPushButton::clicked, this, &SetupWindow::setDataPath);
    connect(paths->backupPathButton(), &QPushButton::clicked, this, &SetupWindow::setBackupPath);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // OK and Cancel call the accept and reject overrides, so both take the row's save or cancel
    // path.
    QPushButton* ok = commandButton(this, QStringLiteral("okBtn"), QStringLiteral("OK"));
    QPushButton* cancel = commandButton(this, QStringLiteral("cancelBtn"), QStringLiteral("Cancel"));
    ok->setMinimumWidth(90);
    cancel->setMinimumWidth(90);
    connect(ok, &QPushButton::clicked, this, &SetupWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &SetupWindow::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    resize(950, 580); // every tab title in view
}

SetupWindow::~SetupWindow() = default;

// layout() returns the outer layout only because the constructor creates it before calling this.
// The menu bar is set on that layout so it sits above the tabs.
void SetupWindow::buildMenu() {
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    QMenu* paths = file->addMenu(QStringLiteral("Path Setup"));
    paths->setObjectName(QStringLiteral("pathSetupMenu"));
    QAction* data = paths->addAction(QStringLiteral("Set Data Path"), this, &SetupWindow::setDataPath);
    data->setObjectName(QStringLiteral("setDataPathAction"));
    QAction* backup = paths->addAction(QStringLiteral("Set Backup Path"), this, &SetupWindow::setBackupPath);
    backup->setObjectName(QStringLiteral("setBackupPathAction"));
    QAction* exportPath =
        paths->addAction(QStringLiteral("Set Report Export Path"), this, &SetupWindow::setReportExportPath);
    exportPath->setObjectName(QStringLiteral("setReportExportPathAction"));
}

// Qt sends a show event on each show, so the flag refresh and the hatchling load run only the
// first time.
void SetupWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    m_options->showFlags();
    m_hatchling->load(m_row);
    m_session.debugMessage(m_prompter, QStringLiteral("setup form shown"));
}

// The hatchling page's message appears each time that tab becomes current.
void SetupWindow::tabShown(int index) {
    if (m_tabs->widget(index) == m_hatchling)
        m_prompter.message(HatchlingIdPage::shownMessage());
}

// findChild searches every descendant of the tab widget and takes the first match. An unknown name
// leaves the current tab as it is.
void SetupWindow::showPage(const QString& name) {
    if (QWidget* page = m_tabs->findChild<QWidget*>(name))
        m_tabs->setCurrentWidget(page);
}

// The web inventory settings are written before the row, so they are kept even if a later step
// throws.
void SetupWindow::accept() {
    // A refused value is reported and the window stays open with everything as typed.
    try {
        m_webInventory->save();
        m_hatchling->writeTo(m_row);
        m_userInfo->writeTo(m_row);
        m_options->writeTo(m_row);
        m_newId->writeTo(m_row);
        m_row.post();
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        return;
    }
    // A failure writing hh.ini leaves the posted row in place: applied is still emitted, the
    // warning is shown and the dialog stays open.
    QString failure;
    try {
        m_session.changeHhIni(m_hhChanges);
        // Clearing only after success means that pressing OK again writes the same hh.ini lines
        // again.
        m_hhChanges.clear();
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    emit applied();
    if (!failure.isEmpty()) {
        m_prompter.warning(failure);
        return;
    }
    QDialog::accept();
}

// A failed cancel is reported, but the dialog still closes.
void SetupWindow::reject() {
    try {
        m_row.cancel();
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
    QDialog::reject();
}

// UniqueConnection keeps repeated clicks from connecting the same backup window twice.
void SetupWindow::setBackupPath() {
    BackupWindow* w = BackupWindow::showOnce(m_session, m_prompter, this);
    connect(w, &BackupWindow::locationSet, m_paths, &PathOptionsPage::showBackupFolder, Qt::UniqueConnection);
}

// A false result means nothing was changed, and the dialog stays open. After a new data path is
// set, the row's changes are dropped before the program is asked to close.
void SetupWindow::setDataPath() {
    try {
        if (!setup::PathCommands::setDataPath(m_session, m_prompter))
            return;
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        return;
    }
    reject();
    emit closeProgramRequested();
}

// Errors are reported, and the dialog stays open either way.
void SetupWindow::setReportExportPath() {
    try {
        setup::PathCommands::setReportExportPath(m_session, m_prompter);
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
}

} // namespace tovan::ui
