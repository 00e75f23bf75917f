#include "CustomersWindow.h"

#include "AddressFields.h"
#include "app/Session.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

QPointer<CustomersWindow> CustomersWindow::s_open;

CustomersWindow* CustomersWindow::showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent) {
    CustomersWindow* w = s_open ? s_open.data() : new CustomersWindow(session, prompter, parent);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

CustomersWindow::CustomersWindow(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : AddressWindow(session.db(), records::AddressBook::Kind::Customers, prompter, parent) {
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
    updateView();
}

CustomersWindow::~CustomersWindow() = default;

void CustomersWindow::updateView() {
    AddressWindow::updateView();
    m_save->setEnabled(m_book.editing());
}

} // namespace tovan::ui
