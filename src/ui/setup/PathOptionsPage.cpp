/*
 * Builds the Path Options tab: a three-column grid of captions, folder labels and buttons, then a
 * note on sharing the base folder. The buttons are only created here and are handed out through
 * dataPathButton and backupPathButton, so whoever holds the page connects them. Only the backup
 * label is kept in a member, so showBackupFolder can update it. The server label cannot be changed
 * after construction.
 */
#include "PathOptionsPage.h"

#include "app/CommandButton.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

QLabel* folderLabel(const QString& name, const QString& folder, QWidget* parent) {
    // Shows the folder with the platform's separators, for example backslashes on Windows. The
    // label can be selected for copying but not edited.
    auto* label = new QLabel(QDir::toNativeSeparators(folder), parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(360);
    return label;
}

} // namespace

PathOptionsPage::PathOptionsPage(const QString& baseFolder, const QString& backupFolder, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pathOptionsTab"));
    auto* outer = new QVBoxLayout(this);
    auto* paths = new QGroupBox(this);
    auto* grid = new QGridLayout(paths);
    grid->addWidget(new QLabel(QStringLiteral("Path to Server is:"), paths), 0, 0);
    grid->addWidget(folderLabel(QStringLiteral("serverPath"), baseFolder, paths), 0, 1);
    m_dataPath = commandButton(paths, QStringLiteral("setDataPathBtn"), QStringLiteral("Set Server/Data Path"));
    grid->addWidget(m_dataPath, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Path to Backups is:"), paths), 1, 0);
    m_backupFolder = folderLabel(QStringLiteral("backupPath"), backupFolder, paths);
    grid->addWidget(m_backupFolder, 1, 1);
    m_backupPath = commandButton(paths, QStringLiteral("setBackupPathBtn"), QStringLiteral("Set Backup Path"));
    grid->addWidget(m_backupPath, 1, 2);
    // Only the middle column stretches, so long paths widen the labels while the captions and
    // buttons keep their size.
    grid->setColumnStretch(1, 1);
    outer->addWidget(paths);

    auto* noteLabel = new QLabel(
        QStringLiteral("In order to use Tovan in a multi user system, put the Tovan base folder (the folder that "
                       "holds Data and Reports) in a shared network folder that every computer mounts, and set the "
                       "server path on each computer to that folder.\n"
                       "If you are using an NAS device as a server, copy the entire Tovan base folder from your "
                       "computer to the NAS first, then set the server path accordingly."),
        this);
    noteLabel->setObjectName(QStringLiteral("pathNote"));
    noteLabel->setWordWrap(true);
    outer->addWidget(noteLabel);
    outer->addStretch();
}

void PathOptionsPage::showBackupFolder(const QString& folder) {
    // Uses the same native-separator form as the label built in the constructor.
    m_backupFolder->setText(QDir::toNativeSeparators(folder));
}

} // namespace tovan::ui
