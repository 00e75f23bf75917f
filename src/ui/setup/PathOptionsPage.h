#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tovan::ui {

// "Path Options": where the data and the backups are, and the buttons that change them.
class PathOptionsPage : public QWidget {
    Q_OBJECT

public:
    PathOptionsPage(const QString& baseFolder, const QString& backupFolder, QWidget* parent = nullptr);

    QPushButton* dataPathButton() const { return m_dataPath; }
    QPushButton* backupPathButton() const { return m_backupPath; }
    void showBackupFolder(const QString& folder);

private:
    QPushButton* m_dataPath;
    QPushButton* m_backupPath;
    QLabel* m_backupFolder;
};

} // namespace tovan::ui
