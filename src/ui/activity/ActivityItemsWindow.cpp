/*
 * A small editor window over the activity-kinds list. After each change the list widget is
 * refilled from m_kinds, and the buttons add, delete or move the selected kind. Every error from
 * the list is shown as a warning and leaves the window open. The kinds are loaded once in the
 * constructor and saved only when the window closes. A failed save keeps the window open; a
 * successful one emits kindsSaved before the window is accepted and released.
 */
#include "ActivityItemsWindow.h"

#include "app/ColumnLimit.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Auto-default is off on every button, so Return in the text box only adds a kind and presses
    // no button as well.
    b->setAutoDefault(false);
    return b;
}
} // namespace

ActivityItemsWindow::ActivityItemsWindow(const app::SettingsFiles& files, app::Prompter& prompter,
                                         QWidget* parent)
    : QWidget(parent, SecondaryWindow::windowFlags), m_prompter(prompter), m_kinds(files) {
    setObjectName(QStringLiteral("ActivityItems"));
    setWindowTitle(QStringLiteral("Activity Items"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(360, 420);

    auto* grid = new QGridLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("kindsList"));
    grid->addWidget(m_list, 0, 0, 5, 1);
    auto* up = button(QStringLiteral("Move Up"), "moveUpBtn", this);
    auto* down = button(QStringLiteral("Move Down"), "moveDownBtn", this);
    auto* remove = button(QStringLiteral("Delete Selected"), "deleteBtn", this);
    grid->addWidget(up, 0, 1);
    grid->addWidget(down, 1, 1);
    grid->addWidget(remove, 2, 1);
    grid->setRowStretch(3, 1);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("kindText"));
    // A kind is stored in every record of it.
    limitToColumn(m_text, QStringLiteral("activity"), QStringLiteral("Activity"));
    auto* addButton = button(QStringLiteral("Add to List"), "addBtn", this);
    grid->addWidget(m_text, 5, 0);
    grid->addWidget(addButton, 5, 1);
    auto* ok = button(QStringLiteral("OK"), "okBtn", this);
    grid->addWidget(ok, 6, 1);

    connect(addButton, &QPushButton::clicked, this, &ActivityItemsWindow::add);
    connect(m_text, &QLineEdit::returnPressed, this, &ActivityItemsWindow::add);
    connect(remove, &QPushButton::clicked, this, &ActivityItemsWindow::removeSelected);
    connect(up, &QPushButton::clicked, this, [this] { move(&activity::ActivityKindsList::moveUp); });
    connect(down, &QPushButton::clicked, this, [this] { move(&activity::ActivityKindsList::moveDown); });
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    // A failed load is reported, but the window still opens, showing whatever the list holds.
    try {
        m_kinds.load();
    } catch (const std::exception& e) {
        failed(e);
    }
    // -1 selects no row.
    fill(-1);
}

void ActivityItemsWindow::fill(int select) {
    m_list->clear();
    m_list->addItems(m_kinds.kinds());
    // An out-of-range row, such as -1 or 0 on an empty list, leaves nothing selected.
    if (select >= 0 && select < m_list->count())
        m_list->setCurrentRow(select);
}

void ActivityItemsWindow::failed(const std::exception& e) { m_prompter.warning(QString::fromUtf8(e.what())); }

void ActivityItemsWindow::add() {
    try {
        if (m_kinds.add(m_text->text(), m_prompter)) {
            // Selects the last row, where the new kind is expected to land; the box is cleared
            // only when add returns true.
            fill(int(m_kinds.kinds().size()) - 1);
            m_text->clear();
        }
    } catch (const std::exception& e) {
        failed(e); // the text stays in the box for another try
    }
}

void ActivityItemsWindow::removeSelected() {
    const QListWidgetItem* item = m_list->currentItem();
    // A current item that is not selected does nothing, so a stale current row is never deleted.
    if (!item || !item->isSelected())
        return;
    const int row = m_list->currentRow();
    try {
        if (m_kinds.remove(row, m_prompter))
            fill(std::min(row, int(m_kinds.kinds().size()) - 1));
    } catch (const std::exception& e) {
        failed(e);
        // Refills so the widget matches the list after the failed attempt, keeping the same row
        // selected.
        fill(row);
    }
}

// step is moveUp or moveDown; its return value is taken as the row to select after the refill.
void ActivityItemsWindow::move(int (activity::ActivityKindsList::*step)(int)) {
    const QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    fill((m_kinds.*step)(m_list->currentRow()));
}

void ActivityItemsWindow::closeEvent(QCloseEvent* event) {
    try {
        m_kinds.save();
    } catch (const std::exception& e) {
        failed(e);
        event->ignore(); // stays open with the list as edited, for another try
        return;
    }
    emit kindsSaved();
    event->accept();
}

} // namespace tovan::ui
