/*
 * Builds and drives the single Backup/Restore window. The drive list and folder tree pick a
 * folder, and refresh lists that folder's archives, with the newest chosen, and shows the folder's
 * size. The four buttons hand the backup, restore, delete and location commands to BackupCommands,
 * which does the work and asks the questions. s_open lets showOnce reuse the open window, and
 * WA_DeleteOnClose frees it on close. Long commands run under a WaitCursor while showProgress
 * moves two bars and repaints without taking user input.
 */
#include "BackupWindow.h"

#include "app/SecondaryWindow.h"
#include "app/Session.h"
#include "app/WaitCursor.h"
#include "backup/BackupCommands.h"
#include "backup/BackupFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace tovan::ui {

// A guarded pointer: it becomes null by itself when the window is deleted, so showOnce never
// reuses a closed window.
QPointer<BackupWindow> BackupWindow::s_open;

BackupWindow* BackupWindow::showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent) {
    // The open window is reused with the session, prompter and parent it was made with; showOver
    // centres it only on its first showing.
    BackupWindow* w = s_open ? s_open.data() : new BackupWindow(session, prompter, parent);
    SecondaryWindow::showOver(w, parent);
    return w;
}

void BackupWindow::atShutDown(app::Session& session, app::Prompter& prompter, QWidget* parent) {
    // With backup.ini present and the window already open, nothing happens at all. Otherwise
    // backupAtShutDown decides whether to back up, and a yes runs the backup inside the window so
    // its bars show the progress.
    if (session.files().flag(app::SettingsFiles::Where::Program, QStringLiteral("backup.ini")) && s_open)
        return;
    if (!backup::BackupCommands(session, prompter).backupAtShutDown())
        return;
    showOnce(session, prompter, parent)->backupDatabase();
}

BackupWindow::BackupWindow(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : QWidget(parent, SecondaryWindow::windowFlags), m_session(session), m_prompter(prompter) {
    // Set first so showOnce and open() find this window; it clears itself when WA_DeleteOnClose
    // deletes the window.
    s_open = this;
    setObjectName(QStringLiteral("Tbackup"));
    setWindowTitle(QStringLiteral("Backup/Restore"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_fileBar = new QProgressBar(this);
    m_fileBar->setObjectName(QStringLiteral("fileProgress"));
    m_runBar = new QProgressBar(this);
    m_runBar->setObjectName(QStringLiteral("runProgress"));
    for (QProgressBar* bar : {m_fileBar, m_runBar}) {
        // Progress fractions from 0 to 1 are scaled to this range, e.g. 0.25 shows as 250.
        bar->setRange(0, 1000);
        bar->setValue(0);
        bar->setTextVisible(false);
    }

    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("driveBox"));
    // Each ready volume shows its native root, while the item data keeps the Qt-style path that
    // the model looks up when the drive is chosen.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            m_drives->addItem(QDir::toNativeSeparators(volume.rootPath()), volume.rootPath());
    m_model = new QFileSystemModel(this);
    // Folders only; the archives in the chosen folder are listed in m_files instead.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setModel(m_model);
    // Only the name column stays visible; the size, type and date columns are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->header()->hide();
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("fileList"));
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("folderSize"));

    // Each button has an Alt key of its own; the caption stays as keepers know it.
    auto button = [this](const char* name, const QString& caption, Qt::Key key, void (BackupWindow::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        // Each button gets its own Alt shortcut; the tooltip adds that shortcut in the platform's
        // spelling, e.g. "Backup Database (Alt+B)".
        b->setShortcut(QKeySequence(Qt::ALT | key));
        b->setToolTip(caption + QStringLiteral(" (") + b->shortcut().toString(QKeySequence::NativeText) +
                      QLatin1Char(')'));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        button("backupButton", QStringLiteral("Backup Database"), Qt::Key_B, &BackupWindow::backupDatabase));
    buttons->addWidget(
        button("restoreButton", QStringLiteral("Restore Database"), Qt::Key_R, &BackupWindow::restoreDatabase));
    buttons->addWidget(
        button("deleteButton", QStringLiteral("Delete Selected Backup"), Qt::Key_D, &BackupWindow::deleteSelected));
    buttons->addWidget(
        button("locationButton", QStringLiteral("Set  Location"), Qt::Key_L, &BackupWindow::setLocation));

    auto* grid = new QGridLayout;
    grid->addWidget(m_drives, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("File list:"), this), 0, 1);
    grid->addWidget(m_tree, 1, 0);
    grid->addWidget(m_files, 1, 1);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("Folder Size:"), this));
    sizeRow->addWidget(m_size, 1);
    grid->addLayout(sizeRow, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Progress Indicator:"), this));
    layout->addWidget(m_fileBar);
    layout->addWidget(m_runBar);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The window keeps its layout's size, with the two views fixed at 300 by 260, so it cannot be
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_tree->setFixedSize(300, 260);
    m_files->setFixedSize(300, 260);

    // Choosing a drive moves the tree's current item, which fires the currentChanged handler below
    // and so refreshes the list.
    connect(m_drives, &QComboBox::activated, this,
            [this](int i) { m_tree->setCurrentIndex(m_model->index(m_drives->itemData(i).toString())); });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        // m_folder keeps native separators, as showFolder does, and refresh and every command read
        // it.
        m_folder = QDir::toNativeSeparators(m_model->filePath(index));
        refresh();
    });

    const QString folder = backup::BackupFolder::configured(session.files());
    // Created before showFolder so the model can give an index for it; mkpath changes nothing when
    // the folder already exists.
    QDir().mkpath(folder); // the default folder is expected to be there
    showFolder(folder);
}

void BackupWindow::showFolder(const QString& folder) {
    // cleanPath removes doubled and trailing separators, so "C:/data//backup/" and
    // "C:/data/backup" select the same tree row.
    m_folder = QDir::toNativeSeparators(QDir::cleanPath(folder));
    const QModelIndex index = m_model->index(QDir::fromNativeSeparators(m_folder));
    if (index.isValid()) {
        // Blocked so the currentChanged handler neither replaces m_folder with the model's path
        // nor refreshes a second time.
        const QSignalBlocker block(m_tree->selectionModel());
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
    // This runs even when the model has no index for the folder, so the list still shows the
    // folder's archives.
    refresh();
}

void BackupWindow::refresh() {
    m_files->clear();
    m_files->addItems(backup::BackupFolder::archives(m_folder));
    // The newest backup is the one a keeper most often restores: it starts chosen.
    QDateTime newest;
    // Each newer modification time moves the current row, so times 10:00, 12:00, 11:00 select row
    // 0, then row 1, and row 1 stays. Equal times keep the earlier row, and an empty folder leaves
    // no row current.
    for (int i = 0; i < m_files->count(); ++i) {
        const QDateTime made = QFileInfo(QDir(m_folder).filePath(m_files->item(i)->text())).lastModified();
        if (!newest.isValid() || made > newest) {
            newest = made;
            m_files->setCurrentRow(i);
        }
    }
    m_size->setText(backup::BackupFolder::sizeText(backup::BackupFolder::size(m_folder)));
}

QString BackupWindow::selectedArchive() const {
    const QListWidgetItem* item = m_files->currentItem();
    // A current item that was deselected gives an empty path, and the commands receive that path
    // unchanged.
    return item && item->isSelected() ? QDir(m_folder).filePath(item->text()) : QString();
}

void BackupWindow::showProgress(double file, double run) {
    // int() truncates, so 0.9995 shows as 999.
    m_fileBar->setValue(int(file * 1000));
    m_runBar->setValue(int(run * 1000));
    // Lets the bars repaint during the long command while user input is held back, so no second
    // command can start meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BackupWindow::backupDatabase() {
    backup::BackupCommands commands(m_session, m_prompter);
    std::optional<QString> made;
    {
        WaitCursor wait;
        // The backup goes to the configured folder, not necessarily the one shown in the tree;
        // refresh then lists the shown folder.
        made = commands.makeBackup(backup::BackupFolder::configured(m_session.files()),
                                   [this](double file, double run) { showProgress(file, run); });
        // The bars are emptied inside the block, before the normal cursor comes back.
        showProgress(0, 0);
        refresh();
    }
    // With no archive made, the window stays open.
    if (!made)
        return;
    commands.backupComplete(m_folder);
    // close deletes the window because of WA_DeleteOnClose, so backupComplete has to run before
    // it.
    close();
}

void BackupWindow::restoreDatabase() {
    backup::BackupCommands commands(m_session, m_prompter);
    const QString archive = selectedArchive();
    if (!commands.confirmRestore(archive))
        return;
    bool done = false;
    {
        WaitCursor wait;
        done = commands.runRestore(archive, [this](double file, double run) { showProgress(file, run); });
        showProgress(0, 0);
    }
    if (!done)
        return;
    // restored is emitted before restoreComplete runs and before the window closes and is deleted.
    emit restored();
    commands.restoreComplete();
    close();
}

void BackupWindow::deleteSelected() {
    // The list is reread only when deleteArchive reports that the archive was deleted.
    if (backup::BackupCommands(m_session, m_prompter).deleteArchive(selectedArchive()))
        refresh();
}

void BackupWindow::setLocation() {
    backup::BackupCommands(m_session, m_prompter).setLocation(m_folder);
    // Listeners get the folder read back from the settings after the command, not m_folder.
    emit locationSet(backup::BackupFolder::configured(m_session.files()));
}

} // namespace tovan::ui
