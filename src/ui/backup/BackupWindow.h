#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QProgressBar;
class QTreeView;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

// "Backup/Restore" (Tbackup): the archives of a folder, its size, and the four commands. At most
// one is open; closing frees it.
class BackupWindow : public QWidget {
    Q_OBJECT

public:
    static BackupWindow* showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    static BackupWindow* open() { return s_open.data(); }
    // At shut-down: backup.ini backs up without asking (unless the window is already open),
    // backupremind.ini asks first.
    static void atShutDown(app::Session& session, app::Prompter& prompter, QWidget* parent);

    QString shownFolder() const { return m_folder; }
    void showFolder(const QString& folder);

    void backupDatabase();
    void restoreDatabase();
    void deleteSelected();
    void setLocation();

signals:
    void restored();
    void locationSet(const QString& folder);

private:
    BackupWindow(app::Session& session, app::Prompter& prompter, QWidget* parent);
    void refresh();
    QString selectedArchive() const;
    void showProgress(double file, double run);

    static QPointer<BackupWindow> s_open;
    app::Session& m_session;
    app::Prompter& m_prompter;
    QString m_folder;
    QComboBox* m_drives;
    QFileSystemModel* m_model;
    QTreeView* m_tree;
    QListWidget* m_files;
    QLabel* m_size;
    QProgressBar* m_fileBar;
    QProgressBar* m_runBar;
};

} // namespace tovan::ui
