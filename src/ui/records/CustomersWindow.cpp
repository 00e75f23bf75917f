/*
 * Customer window built on AddressWindow, with a File menu and New and Save buttons. While the
 * session is in sale mode and an animal was given, it also shows SaleControls that complete that
 * animal's sale to the shown customer. showOnce keeps at most one window through s_open and adds
 * the sale controls to an existing window when sale mode starts later. completeSale saves an
 * edited customer, passes the customer's name to the sale, turns sale mode off, closes, and only
 * then emits saleCompleted with the sold animal's id.
 */
#include "CustomersWindow.h"

#include "app/SecondaryWindow.h"
#include "AddressFields.h"
#include "SaleControls.h"
#include "app/WaitCursor.h"
#include "app/Session.h"
#include "records/AnimalRecord.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

QPointer<CustomersWindow> CustomersWindow::s_open;

CustomersWindow* CustomersWindow::showOnce(app::Session& session, app::Prompter& prompter,
                                           records::AnimalRecord* animal, QWidget* parent) {
    // The animal argument is used only when a new window is made; a reused window keeps the animal
    // it was built with.
    CustomersWindow* w = s_open ? s_open.data() : new CustomersWindow(session, prompter, animal, parent);
    // Opened again by "Sold Animal": the sale starts in the window that is already there.
    if (!w->m_sale)
        w->showSaleControls();
    SecondaryWindow::showOver(w, parent);
    return w;
}

CustomersWindow::CustomersWindow(app::Session& session, app::Prompter& prompter, records::AnimalRecord* animal,
                                 QWidget* parent)
    : AddressWindow(session.db(), records::AddressBook::Kind::Customers, prompter, parent), m_session(session),
      m_animal(animal) {
    s_open = this;
    setObjectName(QStringLiteral("Customers"));
    setWindowTitle(QStringLiteral("Customers"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    connect(addMenuItem(file, QStringLiteral("newItem"), QStringLiteral("New")), &QAction::triggered, this,
            &CustomersWindow::newRecord);
    connect(addMenuItem(file, QStringLiteral("deleteItem"), QStringLiteral("Delete")), &QAction::triggered, this,
            &CustomersWindow::deleteRecord);
    file->addSeparator();
    connect(addMenuItem(file, QStringLiteral("closeItem"), QStringLiteral("Close")), &QAction::triggered, this,
            &QWidget::close);

    QPushButton* newButton = addButton(QStringLiteral("newButton"), QStringLiteral("New"));
    m_save = addButton(QStringLiteral("saveButton"), QStringLiteral("Save"));
    connect(newButton, &QPushButton::clicked, this, &CustomersWindow::newRecord);
    connect(m_save, &QPushButton::clicked, this, &CustomersWindow::saveRecord);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(newButton);
    buttons->addStretch();

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->addWidget(navigator());
    v->addWidget(fields());
    v->addLayout(buttons);
    setCentralWidget(central);
    resize(520, 600);
    // Sale controls are added before updateView, so the first view already has them in the layout.
    showSaleControls();
    updateView();
}

void CustomersWindow::showSaleControls() {
    // Three guards: sale mode off, no animal, or controls already present. The last keeps repeated
    // showOnce calls from adding a second set.
    if (!m_session.flags().saleMode || !m_animal || m_sale)
        return;
    // Parented to the central widget and appended to its vertical layout, below the buttons.
    m_sale = new SaleControls(*m_animal, m_prompter, m_session.db().dateTextFormat(), centralWidget());
    centralWidget()->layout()->addWidget(m_sale);
    connect(m_sale, &SaleControls::completeRequested, this, &CustomersWindow::completeSale);
    m_sale->begin();
}

void CustomersWindow::completeSale() {
    if (!m_sale)
        return;
    // The wait cursor stays up for the whole completion, including the save.
    const WaitCursor busy;
    // A refused customer or animal stays on screen to be corrected; sale mode stays on.
    if (m_book.editing()) {
        // saveRecord goes through run, which reports a refusal instead of throwing, so a book
        // still editing afterwards is how a failed save shows.
        saveRecord();
        if (m_book.editing())
            return;
    }
    // With no customer records, an empty name is passed to complete.
    const QString customer = m_book.isEmpty() ? QString() : m_book.text(QStringLiteral("Name"));
    if (!m_sale->complete(customer))
        return;
    const QString sold = m_animal->id();
    m_session.flags().saleMode = false;
    close();
    // Only now: the receipt's preview must open over the main window, not as a child of this one.
    emit saleCompleted(sold);
}

CustomersWindow::~CustomersWindow() = default;

// Save is enabled only while the book is editing. Because this override runs after every command
// and every field edit, the button follows each change of state.
void CustomersWindow::updateView() {
    AddressWindow::updateView();
    m_save->setEnabled(m_book.editing());
}

} // namespace tovan::ui
