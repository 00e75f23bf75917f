/*
 * Edits the inventory record of one feeder food item at a time and records stock changes against
 * it. FeederInventory holds the item list, the chosen item's fields and any stock change under
 * way. The window changes it through choose, setText, begin, commit, cancel and setVendor, then
 * redraws with showRecord and showChange. While a stock change is open, item choice and list edits
 * are disabled and closing is refused. Commit or Cancel ends the change. m_quiet stops signals
 * raised by the window's own updates from writing back. Only a window whose inventory opened
 * becomes s_open; closing stores the inventory.
 */
#include "FeederInventoryWindow.h"

#include "app/ColumnLimit.h"
#include "FoodItemsWindow.h"
#include "app/CommandButton.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

namespace tovan::ui {

using feeding::FeederInventory;
using StockCommand = FeederInventory::StockCommand;

QPointer<FeederInventoryWindow> FeederInventoryWindow::s_open;

namespace {

QString closeDuringChangeMessage() {
    return QStringLiteral("Please Commit to Inventory or Cancel the stock change before closing.");
}

} // namespace

FeederInventoryWindow* FeederInventoryWindow::showOnce(app::Session& session, app::Prompter& prompter,
                                                       QWidget* parent) {
    // s_open is set only by a constructor whose inventory opened, so a window that failed to open
    // is never reused. It is dropped and the caller gets nullptr.
    if (!s_open) {
        auto* w = new FeederInventoryWindow(session, prompter, parent);
        if (!w->isReady()) {
            w->deleteLater();
            return nullptr;
        }
    }
    SecondaryWindow::showOver(s_open, parent);
    return s_open;
}

FeederInventoryWindow::FeederInventoryWindow(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : QMainWindow(parent, SecondaryWindow::windowFlags), m_session(session), m_prompter(prompter),
      m_inventory(session) {
    setObjectName(QStringLiteral("FeederInventory"));
    setWindowTitle(QStringLiteral("Feeder Inventory"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    // The controls are built first, so report and the prompts that open may show have a window in
    // place. A refusal or an exception leaves m_ready false and the window unregistered.
    try {
        m_ready = m_inventory.open(m_prompter);
    } catch (const std::exception& e) {
        report(e);
    }
    if (!m_ready)
        return;
    s_open = this;
    // Filling the combo would raise currentTextChanged. Quiet, it does not call choose, and
    // showRecord shows the item the inventory itself has chosen.
    m_quiet = true;
    m_itemBox->addItems(m_inventory.items());
    m_itemBox->setCurrentIndex(m_inventory.items().isEmpty() ? -1 : 0);
    m_quiet = false;
    showRecord();
    showChange();
}

FeederInventoryWindow::~FeederInventoryWindow() = default;

QLineEdit* FeederInventoryWindow::fieldBox(Field field, const QString& name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    // Every field except the vendor is a right-aligned, narrow box.
    if (field != Field::Vendor) {
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(110);
    }
    // m_fields lets showRecord fill each box and lets fieldEdited find the box that belongs to a
    // field.
    m_fields << qMakePair(field, box);
    connect(box, &QLineEdit::editingFinished, this, [this, field] { fieldEdited(field); });
    return box;
}

void FeederInventoryWindow::buildControls() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    // New Item and Delete Item both open the Food Items window, where the list is edited. Both are
    // disabled while a stock change is open.
    QAction* newItem = file->addAction(QStringLiteral("New Item"), this, &FeederInventoryWindow::openFoodItems);
    newItem->setObjectName(QStringLiteral("newItemAction"));
    file->addSeparator();
    QAction* exitAction = file->addAction(QStringLiteral("Exit"), this, &FeederInventoryWindow::closeWindow);
    exitAction->setObjectName(QStringLiteral("exitAction"));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    QAction* deleteItem = edit->addAction(QStringLiteral("Delete Item"), this, &FeederInventoryWindow::openFoodItems);
    deleteItem->setObjectName(QStringLiteral("deleteItemAction"));
    m_itemActions = {newItem, deleteItem};

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(12, 10, 12, 12);
    outer->setSpacing(10);

    auto* top = new QHBoxLayout;
    auto* itemLabel = new QLabel(QStringLiteral("Food Item:"), central);
    m_itemBox = new QComboBox(central);
    m_itemBox->setObjectName(QStringLiteral("itemBox"));
    m_itemBox->setMinimumWidth(220);
    itemLabel->setBuddy(m_itemBox);
    QFont bold = itemLabel->font();
    bold.setBold(true);
    itemLabel->setFont(bold);
    top->addWidget(itemLabel);
    top->addWidget(m_itemBox, 1);
    outer->addLayout(top);

    // The chosen name as stored; the item box already shows it.
    m_nameField = new QLineEdit(central);
    m_nameField->setObjectName(QStringLiteral("Itemname"));
    m_nameField->setReadOnly(true);
    // The length allowed for the name is tied to the Itemname column of fooditems.
    limitToColumn(m_nameField, QStringLiteral("fooditems"), QStringLiteral("Itemname"));
    m_nameField->hide();

    auto* record = new QGroupBox(QStringLiteral("Inventory"), central);
    record->setObjectName(QStringLiteral("recordGroup"));
    auto* form = new QFormLayout(record);
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(FeederInventory::caption(Field::Onhand), fieldBox(Field::Onhand, QStringLiteral("Onhand")));
    form->addRow(FeederInventory::caption(Field::Value), fieldBox(Field::Value, QStringLiteral("Value")));
    form->addRow(FeederInventory::caption(Field::Reorder), fieldBox(Field::Reorder, QStringLiteral("Reorder")));
    form->addRow(FeederInventory::caption(Field::ItemsToReorder),
                 fieldBox(Field::ItemsToReorder, QStringLiteral("User2")));
    QLineEdit* vendor = fieldBox(Field::Vendor, QStringLiteral("Vendor"));
    limitToColumn(vendor, QStringLiteral("fooditems"), QStringLiteral("Vendor"));
    // A right click opens a vendor menu that is built fresh each time, in place of the usual edit
    // menu.
    vendor->setContextMenuPolicy(Qt::CustomContextMenu);
    vendor->setToolTip(QStringLiteral("Right click to choose from your feeder vendors."));
    vendor->setPlaceholderText(QStringLiteral("Right click for vendors"));
    connect(vendor, &QWidget::customContextMenuRequested, this,
            [this, vendor](const QPoint& pos) { vendorMenu()->exec(vendor->mapToGlobal(pos)); });
    form->addRow(FeederInventory::caption(Field::Vendor), vendor);
    outer->addWidget(record);

    auto* stock = new QGroupBox(QStringLiteral("Stock Changes"), central);
    stock->setObjectName(QStringLiteral("stockGroup"));
    auto* stockLayout = new QVBoxLayout(stock);
    auto* buttons = new QHBoxLayout;
    const QList<std::tuple<QString, QString, StockCommand>> commands{
        {QStringLiteral("addQtyButton"), QStringLiteral("Add Qty to Inventory"), StockCommand::AddQuantity},
        {QStringLiteral("sellOffButton"), QStringLiteral("Sell off Inventory"), StockCommand::SellOff},
        {QStringLiteral("wasteButton"), QStringLiteral("Waste Feeders"), StockCommand::Waste}};
    // Each button captures its own command, which beginChange passes to the inventory.
    for (const auto& [name, caption, command] : commands) {
        QPushButton* b = commandButton(stock, name, caption);
        connect(b, &QPushButton::clicked, this, [this, command = command] { beginChange(command); });
        buttons->addWidget(b);
        m_stockButtons << b;
    }
    stockLayout->addLayout(buttons);

    m_changeTitle = new QLabel(stock);
    m_changeTitle->setObjectName(QStringLiteral("changeTitle"));
    m_changeTitle->setFont(bold);
    stockLayout->addWidget(m_changeTitle);
    auto* change = new QHBoxLayout;
    m_qtyLabel = new QLabel(QStringLiteral("Item Qty:"), stock);
    m_qtyBox = new QLineEdit(stock);
    m_qtyBox->setObjectName(QStringLiteral("qtyBox"));
    m_qtyBox->setAlignment(Qt::AlignRight);
    m_qtyBox->setMaximumWidth(80);
    m_qtyLabel->setBuddy(m_qtyBox);
    m_costLabel = new QLabel(QStringLiteral("Cost Each"), stock);
    m_costBox = new QLineEdit(stock);
    m_costBox->setObjectName(QStringLiteral("costBox"));
    m_costBox->setAlignment(Qt::AlignRight);
    m_costBox->setMaximumWidth(80);
    m_costLabel->setBuddy(m_costBox);
    m_commitButton = commandButton(stock, QStringLiteral("commitButton"), QStringLiteral("Commit to Inventory"));
    change->addWidget(m_qtyLabel);
    change->addWidget(m_qtyBox);
    change->addSpacing(12);
    change->addWidget(m_costLabel);
    change->addWidget(m_costBox);
    change->addStretch();
    change->addWidget(m_commitButton);
    stockLayout->addLayout(change);
    // Hidden, the row keeps its place, so the window does not jump at each change.
    for (QWidget* w : {static_cast<QWidget*>(m_qtyLabel), static_cast<QWidget*>(m_qtyBox),
                       static_cast<QWidget*>(m_costLabel), static_cast<QWidget*>(m_costBox),
                       static_cast<QWidget*>(m_commitButton)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    outer->addWidget(stock);
    outer->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* cancel = commandButton(central, QStringLiteral("cancelButton"), QStringLiteral("Cancel"));
    QPushButton* close = commandButton(central, QStringLiteral("closeButton"), QStringLiteral("&Close"));
    bottom->addWidget(cancel);
    bottom->addWidget(close);
    outer->addLayout(bottom);
    setCentralWidget(central);
    resize(480, 420);

    connect(m_itemBox, &QComboBox::currentTextChanged, this, &FeederInventoryWindow::chooseItem);
    // Return in either change box commits, just as the Commit button does. commitChange ignores it
    // when no change is open.
    connect(m_qtyBox, &QLineEdit::returnPressed, this, &FeederInventoryWindow::commitChange);
    connect(m_costBox, &QLineEdit::returnPressed, this, &FeederInventoryWindow::commitChange);
    connect(m_commitButton, &QPushButton::clicked, this, &FeederInventoryWindow::commitChange);
    connect(cancel, &QPushButton::clicked, this, &FeederInventoryWindow::cancelChange);
    connect(close, &QPushButton::clicked, this, &FeederInventoryWindow::closeWindow);
}

void FeederInventoryWindow::report(const std::exception& e) {
    // Every exception from the inventory reaches the user as a warning with its what() text.
    m_prompter.warning(QString::fromUtf8(e.what()));
}

void FeederInventoryWindow::showRecord() {
    // Filling and enabling the boxes here must not count as user edits, so the editing-finished
    // handler is kept quiet meanwhile.
    m_quiet = true;
    m_nameField->setText(m_inventory.chosen());
    for (const auto& [field, box] : std::as_const(m_fields)) {
        box->setText(m_inventory.text(field));
        // With no record, for example an empty item list, every field box is disabled.
        box->setEnabled(m_inventory.hasRecord());
    }
    m_quiet = false;
}

void FeederInventoryWindow::showChange() {
    const FeederInventory::Change change = m_inventory.change();
    const bool begun = change != FeederInventory::Change::None;
    for (QPushButton* b : std::as_const(m_stockButtons))
        b->setEnabled(!begun);
    // Another item or list edits would pull the record away from under the change.
    m_itemBox->setEnabled(!begun);
    for (QAction* a : std::as_const(m_itemActions))
        a->setEnabled(!begun);
    m_changeTitle->setEnabled(begun); // greyed while idle, as a hint
    m_qtyLabel->setVisible(begun);
    m_qtyBox->setVisible(begun);
    m_commitButton->setVisible(begun);
    // The cost row appears only for a change whose command asks for a cost, as the inventory
    // decides.
    m_costLabel->setVisible(begun && m_inventory.asksCost());
    m_costBox->setVisible(begun && m_inventory.asksCost());
    if (!begun)
        m_changeTitle->setText(QStringLiteral("Choose a stock change for the item above."));
    else if (change == FeederInventory::Change::Addition)
        m_changeTitle->setText(QStringLiteral("Adding to the stock of %1").arg(m_inventory.chosen()));
    else
        m_changeTitle->setText(QStringLiteral("Taking from the stock of %1").arg(m_inventory.chosen()));
}

void FeederInventoryWindow::chooseItem(const QString& name) {
    if (m_quiet)
        return;
    try {
        // The record shown afterwards is the inventory's, even when choose fails, so the boxes
        // never show another item's values.
        m_inventory.choose(name);
    } catch (const std::exception& e) {
        report(e);
    }
    showRecord();
}

void FeederInventoryWindow::fieldEdited(Field field) {
    if (m_quiet)
        return;
    QLineEdit* box = nullptr;
    // There is one box per field, so the match found is that field's box.
    for (const auto& [f, b] : std::as_const(m_fields))
        if (f == field)
            box = b;
    const QString text = box->text();
    m_quiet = true; // a message box taking the focus ends the editing a second time
    const bool ok = m_inventory.setText(field, text, m_prompter);
    m_quiet = false;
    // A refused value is replaced by the stored one. Focus returns to the box with its text
    // selected, so the user can type again.
    if (!ok) {
        box->setText(m_inventory.text(field));
        box->setFocus();
        box->selectAll();
    }
}

void FeederInventoryWindow::beginChange(StockCommand command) {
    try {
        // begin may decline after prompting; in that case the window stays idle.
        if (!m_inventory.begin(command, m_prompter))
            return;
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    // Both boxes start at "0", and the quantity is focused with its text selected so the first key
    // press replaces it.
    m_qtyBox->setText(QStringLiteral("0"));
    m_costBox->setText(QStringLiteral("0"));
    showChange();
    m_qtyBox->setFocus();
    m_qtyBox->selectAll();
}

void FeederInventoryWindow::commitChange() {
    if (m_inventory.change() == FeederInventory::Change::None)
        return;
    bool done = false;
    try {
        done = m_inventory.commit(m_qtyBox->text(), m_costBox->text(), m_prompter);
    } catch (const std::exception& e) {
        report(e);
    }
    // A refused or failed commit keeps the change open, with the quantity box focused for
    // correction.
    if (!done) {
        m_qtyBox->setFocus();
        return;
    }
    // After a commit the change row is hidden again and the record shows the new stock figures.
    showChange();
    showRecord();
}

void FeederInventoryWindow::cancelChange() {
    // Drops the open change. The record is redrawn as the inventory now holds it.
    m_inventory.cancel();
    showChange();
    showRecord();
}

void FeederInventoryWindow::openFoodItems() {
    // It reloads this window when it closes.
    emit foodItemsShown(FoodItemsWindow::showOnce(m_session, m_prompter, this));
}

void FeederInventoryWindow::reload() {
    try {
        // Runs after the Food Items window has changed the list. A failure is reported, and the
        // combo is still refilled from whatever items the inventory holds.
        m_inventory.reload();
    } catch (const std::exception& e) {
        report(e);
    }
    m_quiet = true;
    m_itemBox->clear();
    m_itemBox->addItems(m_inventory.items());
    // The chosen item is found again by name. If it was deleted, indexOf gives -1 and the combo
    // shows no selection. Quiet, choose is not called.
    m_itemBox->setCurrentIndex(int(m_inventory.items().indexOf(m_inventory.chosen())));
    m_quiet = false;
    showRecord();
}

QMenu* FeederInventoryWindow::vendorMenu() {
    // The menu is rebuilt at each request so it lists the current vendors. The previous menu is
    // released through the event loop.
    if (m_vendorMenu)
        m_vendorMenu->deleteLater();
    m_vendorMenu = new QMenu(this);
    m_vendorMenu->setObjectName(QStringLiteral("vendorMenu"));
    m_vendorMenu->addAction(QStringLiteral("Add New Vendor"), this, &FeederInventoryWindow::addVendorRequested);
    m_vendorMenu->addSeparator();
    QStringList vendors;
    try {
        // If the vendors cannot be read the menu still offers Add New Vendor.
        vendors = m_inventory.feederVendors();
    } catch (const std::exception& e) {
        report(e);
    }
    for (const QString& name : std::as_const(vendors)) {
        // A vendor name may hold "&": it is a name, not a shortcut mark.
        QAction* a = m_vendorMenu->addAction(QString(name).replace(QLatin1Char('&'), QLatin1String("&&")));
        connect(a, &QAction::triggered, this, [this, name] {
            // The record is redrawn only when the inventory accepts the vendor.
            if (m_inventory.setVendor(name))
                showRecord();
        });
    }
    return m_vendorMenu;
}

// A slot without arguments, so the Exit action and the Close button can both call close.
void FeederInventoryWindow::closeWindow() { close(); }

void FeederInventoryWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window that did not open closes itself once shown. The queued call lets the show finish
    // first.
    if (!m_ready)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void FeederInventoryWindow::closeEvent(QCloseEvent* event) {
    // A window that never opened has nothing to check or store.
    if (!m_ready) {
        event->accept();
        return;
    }
    // Closing is refused while a stock change is open, so the change is always committed or
    // cancelled first.
    if (m_inventory.change() != FeederInventory::Change::None) {
        m_prompter.message(closeDuringChangeMessage());
        event->ignore();
        return;
    }
    // The Food Items window opened from here writes its list before it goes with this one.
    if (!SecondaryWindow::closeOpened(this)) {
        event->ignore();
        return;
    }
    // The inventory is stored only after the Food Items window has closed. If storing fails, the
    // window stays open so no edits are lost.
    try {
        m_inventory.store();
    } catch (const std::exception& e) {
        report(e);
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tovan::ui
