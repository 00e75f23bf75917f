/*
 * Edits the food list in a window that exists at most once. A list view mirrors the names held by
 * a FoodItemsList, and each add, delete or move goes through that list and then rebuilds the view
 * with fill, which selects the row to keep. The enabled state of the delete and move buttons
 * follows the selected row. The list is written only when the window closes: a failed save keeps
 * the window open, and a successful one emits foodListChanged, which showOnce connects to the
 * reload of an open Feeder Inventory window.
 */
#include "FoodItemsWindow.h"

#include "FeederInventoryWindow.h"
#include "app/CommandButton.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace tovan::ui {

QPointer<FoodItemsWindow> FoodItemsWindow::s_open;

FoodItemsWindow* FoodItemsWindow::showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent) {
    // An open window is reused while s_open still points at it; s_open is a QPointer, so it turns
    // null once the window deletes itself on closing.
    FoodItemsWindow* w = s_open ? s_open.data() : new FoodItemsWindow(session, prompter, parent);
    // This connects only to an inventory window that is open when this one is shown.
    // Qt::UniqueConnection keeps repeated showOnce calls from connecting reload more than once.
    if (FeederInventoryWindow* inventory = FeederInventoryWindow::current())
        connect(w, &FoodItemsWindow::foodListChanged, inventory, &FeederInventoryWindow::reload,
                Qt::UniqueConnection);
    SecondaryWindow::showOver(w, parent);
    return w;
}

FoodItemsWindow::FoodItemsWindow(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : QWidget(parent, SecondaryWindow::windowFlags), m_prompter(prompter), m_list(session) {
    // The constructor is public, so any window built directly also becomes the instance that
    // showOnce reuses.
    s_open = this;
    setObjectName(QStringLiteral("FoodItems"));
    setWindowTitle(QStringLiteral("Food Items"));
    // Once closeEvent accepts, the window is deleted, which also clears s_open.
    setAttribute(Qt::WA_DeleteOnClose);

    m_view = new QListWidget(this);
    m_view->setObjectName(QStringLiteral("foodList"));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setMinimumWidth(220);

    auto* boxLabel = new QLabel(QStringLiteral("New food item:"), this);
    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("nameBox"));
    // The box stops typing at the list's name limit, so over-long names never reach add.
    m_nameBox->setMaxLength(feeding::FoodItemsList::MaxNameLength);
    m_nameBox->setPlaceholderText(QStringLiteral("Food item name"));
    boxLabel->setBuddy(m_nameBox);
    m_addButton = commandButton(this, QStringLiteral("addButton"), QStringLiteral("Add to List"));
    m_deleteButton = commandButton(this, QStringLiteral("deleteButton"), QStringLiteral("Delete Selected"));
    m_upButton = commandButton(this, QStringLiteral("upButton"), QStringLiteral("Move Up"));
    m_downButton = commandButton(this, QStringLiteral("downButton"), QStringLiteral("Move Down"));
    QPushButton* ok = commandButton(this, QStringLiteral("okButton"), QStringLiteral("OK"));

    auto* side = new QVBoxLayout;
    side->addWidget(boxLabel);
    side->addWidget(m_nameBox);
    side->addWidget(m_addButton);
    side->addSpacing(16);
    side->addWidget(m_deleteButton);
    side->addSpacing(16);
    side->addWidget(m_upButton);
    side->addWidget(m_downButton);
    side->addStretch();
    side->addWidget(ok);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(side);
    resize(430, 420);

    connect(m_addButton, &QPushButton::clicked, this, &FoodItemsWindow::addToList);
    connect(m_nameBox, &QLineEdit::returnPressed, this, &FoodItemsWindow::addToList);
    connect(m_deleteButton, &QPushButton::clicked, this, &FoodItemsWindow::deleteSelected);
    connect(m_upButton, &QPushButton::clicked, this, &FoodItemsWindow::moveUp);
    connect(m_downButton, &QPushButton::clicked, this, &FoodItemsWindow::moveDown);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    // Both signals are needed because the current row and the selection can change separately.
    connect(m_view, &QListWidget::currentRowChanged, this, &FoodItemsWindow::updateButtons);
    connect(m_view, &QListWidget::itemSelectionChanged, this, &FoodItemsWindow::updateButtons);

    // A row of -1 selects nothing, so the delete and move buttons start disabled.
    fill(-1);
}

FoodItemsWindow::~FoodItemsWindow() = default;

void FoodItemsWindow::fill(int selectRow) {
    m_view->clear();
    m_view->addItems(m_list.names());
    // A row out of range, such as -1 or a row past the end, leaves nothing selected.
    if (selectRow >= 0 && selectRow < m_view->count()) {
        m_view->setCurrentRow(selectRow);
        m_view->scrollToItem(m_view->currentItem());
    }
    updateButtons();
}

int FoodItemsWindow::selectedRow() const {
    const QList<QListWidgetItem*> items = m_view->selectedItems();
    // Single selection means at most one item is selected; -1 means none.
    return items.isEmpty() ? -1 : m_view->row(items.first());
}

void FoodItemsWindow::updateButtons() {
    const int row = selectedRow();
    m_deleteButton->setEnabled(row >= 0);
    // For example, with 3 rows, row 0 disables Move Up, and row 2 disables Move Down.
    m_upButton->setEnabled(row > 0);
    m_downButton->setEnabled(row >= 0 && row < m_view->count() - 1);
}

void FoodItemsWindow::addToList() {
    try {
        // When add returns false, the box keeps its text so it can be corrected. When it succeeds,
        // the last row of the rebuilt view is selected.
        if (m_list.add(m_nameBox->text(), m_prompter)) {
            m_nameBox->clear();
            fill(int(m_list.names().size()) - 1);
        }
    } catch (const std::exception& e) {
        m_prompter.warning(QString::fromUtf8(e.what()));
    }
    // Focus returns to the box after a success or a failure, ready for the next name.
    m_nameBox->setFocus();
}

void FoodItemsWindow::deleteSelected() {
    const int row = selectedRow();
    try {
        // The row is -1 when nothing is selected, and it is passed to remove as it is. For
        // example, deleting row 4 of 5 leaves 4 names and qMin(4, 3) selects row 3; deleting the
        // only name gives -1, so nothing is selected.
        if (m_list.remove(row, m_prompter))
            fill(qMin(row, int(m_list.names().size()) - 1));
    } catch (const std::exception& e) {
        m_prompter.warning(QString::fromUtf8(e.what()));
    }
}

void FoodItemsWindow::moveUp() {
    const int row = selectedRow();
    if (row >= 0)
        fill(m_list.moveUp(row));
}

void FoodItemsWindow::moveDown() {
    const int row = selectedRow();
    if (row >= 0)
        fill(m_list.moveDown(row));
}

void FoodItemsWindow::closeEvent(QCloseEvent* event) {
    try {
        m_list.save();
    } catch (const std::exception& e) {
        // The moved order is still here to try again.
        m_prompter.warning(QString::fromUtf8(e.what()));
        // Ignoring the event keeps the window open and not deleted, so the unsaved list is not
        // lost.
        event->ignore();
        return;
    }
    // The signal is emitted only after a successful save, so listeners never reload a list that
    // was not written.
    emit foodListChanged();
    event->accept();
}

} // namespace tovan::ui
