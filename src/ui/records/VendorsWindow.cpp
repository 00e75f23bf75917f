/*
 * Turns the shared AddressWindow into the Vendors window. It adds a File menu and a row of buttons
 * that call the same slots, keeps at most one instance reachable through s_open, and offers a
 * report of every vendor. updateView() extends the base view by switching the Edit, Save and
 * Cancel pairs (button and menu item) by whether the address book is editing, so both controls of
 * a pair are enabled or disabled together. The list report runs through the session's report
 * runner with this window's job.
 */
#include "VendorsWindow.h"

#include "app/SecondaryWindow.h"
#include "AddressFields.h"
#include "reports/run/ReportRequest.h"
#include "reports/run/ReportRunner.h"
#include "app/Session.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

QPointer<VendorsWindow> VendorsWindow::s_open;

VendorsWindow* VendorsWindow::showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent) {
    // An open window is reused and raised; a new one is built only when none exists.
    VendorsWindow* w = s_open ? s_open.data() : new VendorsWindow(session, prompter, parent);
    SecondaryWindow::showOver(w, parent);
    return w;
}

VendorsWindow::VendorsWindow(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : AddressWindow(session.db(), records::AddressBook::Kind::Vendors, prompter, parent),
      m_session(session) {
    // Registers the window so that later showOnce calls find it.
    s_open = this;
    setObjectName(QStringLiteral("Vendors"));
    setWindowTitle(QStringLiteral("Vendors"));
    // The main window waits while vendors are edited.
    setWindowModality(Qt::WindowModal);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    // New and Delete keep no member because updateView never toggles them; only the menu items of
    // Edit, Save and Cancel are kept.
    connect(addMenuItem(file, QStringLiteral("newItem"), QStringLiteral("New")), &QAction::triggered, this,
            &VendorsWindow::newRecord);
    m_menuEdit = addMenuItem(file, QStringLiteral("editItem"), QStringLiteral("Edit"));
    connect(m_menuEdit, &QAction::triggered, this, &VendorsWindow::editRecord);
    m_menuSave = addMenuItem(file, QStringLiteral("saveItem"), QStringLiteral("Save"));
    connect(m_menuSave, &QAction::triggered, this, &VendorsWindow::saveRecord);
    m_menuCancel = addMenuItem(file, QStringLiteral("cancelItem"), QStringLiteral("Cancel"));
    connect(m_menuCancel, &QAction::triggered, this, &VendorsWindow::cancelRecord);
    connect(addMenuItem(file, QStringLiteral("deleteItem"), QStringLiteral("Delete")), &QAction::triggered, this,
            &VendorsWindow::deleteRecord);

    m_new = addButton(QStringLiteral("newButton"), QStringLiteral("New"));
    m_edit = addButton(QStringLiteral("editButton"), QStringLiteral("Edit"));
    m_save = addButton(QStringLiteral("saveButton"), QStringLiteral("Save"));
    m_cancel = addButton(QStringLiteral("cancelButton"), QStringLiteral("Cancel"));
    m_viewList = addButton(QStringLiteral("viewListButton"), QStringLiteral("View Vendor List"));
    // Runs need somewhere to show their pages: the main window provides it.
    m_viewList->setEnabled(session.reportRunner().outputs() != nullptr);
    connect(m_new, &QPushButton::clicked, this, &VendorsWindow::newRecord);
    connect(m_edit, &QPushButton::clicked, this, &VendorsWindow::editRecord);
    connect(m_save, &QPushButton::clicked, this, &VendorsWindow::saveRecord);
    connect(m_cancel, &QPushButton::clicked, this, &VendorsWindow::cancelRecord);
    connect(m_viewList, &QPushButton::clicked, this, &VendorsWindow::viewVendorList);

    auto* noteLabel = new QLabel(note(), this);
    noteLabel->setObjectName(QStringLiteral("note"));
    noteLabel->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    // New, Edit, Save and Cancel sit at the left, and the stretch pushes View Vendor List to the
    // right edge.
    for (QPushButton* b : {m_new, m_edit, m_save, m_cancel})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_viewList);

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->addWidget(navigator());
    v->addWidget(fields());
    v->addLayout(buttons);
    v->addWidget(noteLabel);
    setCentralWidget(central);
    resize(520, 640);
    // Sets the first enabled states once every button and menu item exists; calling it earlier
    // would touch null pointers.
    updateView();
}

VendorsWindow::~VendorsWindow() = default;

// Every vendor, by the listing's own selection and the job's last output settings.
void VendorsWindow::viewVendorList() {
    reports::ReportRequest request;
    // The request points at the window's own job, so the output settings of one run carry over to
    // the next.
    request.job = &m_job;
    request.reportFile = records::AddressBook::vendorListReport();
    m_session.reportRunner().run(request);
}

void VendorsWindow::updateView() {
    // The base view is updated first, then the edit-state controls are set here. Edit is enabled
    // only while not editing, and Save and Cancel only while editing.
    AddressWindow::updateView();
    const bool editing = m_book.editing();
    m_edit->setEnabled(!editing);
    m_menuEdit->setEnabled(!editing);
    m_save->setEnabled(editing);
    m_menuSave->setEnabled(editing);
    m_cancel->setEnabled(editing);
    m_menuCancel->setEnabled(editing);
}

} // namespace tovan::ui
