/*
 * Single-instance editor for the cage type list held by records::CageTypes, loaded from the
 * session's files. Add and Remove change that list in memory, and fill reloads the list widget
 * from it. The list is saved only when the window closes, and a failed save keeps the window open.
 * s_open is a QPointer to the live window, which Qt clears when the window is deleted, so showOnce
 * either reuses it or builds a new one.
 */
#include "CageTypesWindow.h"

#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace tovan::ui {

// Null whenever no window exists; the QPointer resets itself when the window is deleted on close.
QPointer<CageTypesWindow> CageTypesWindow::s_open;

CageTypesWindow* CageTypesWindow::showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent) {
    // An existing window is reused and only shown over the parent again.
    CageTypesWindow* w = s_open ? s_open.data() : new CageTypesWindow(session, prompter, parent);
    SecondaryWindow::showOver(w, parent);
    return w;
}

CageTypesWindow::CageTypesWindow(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : QWidget(parent, SecondaryWindow::windowFlags), m_prompter(prompter), m_types(session.files()) {
    // Registered at construction, so current() and showOnce see the window at once.
    s_open = this;
    setObjectName(QStringLiteral("CageTypes"));
    setWindowTitle(QStringLiteral("Cage Types"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_view = new QListWidget(this);
    m_view->setObjectName(QStringLiteral("typeList"));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The box starts with initialText(); addType treats that text like an empty box.
    m_box = new QLineEdit(records::CageTypes::initialText(), this);
    m_box->setObjectName(QStringLiteral("typeBox"));
    m_box->setMaxLength(records::CageTypes::MaxLength);

    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* add = button(QStringLiteral("addButton"), QStringLiteral("Add"));
    QPushButton* remove = button(QStringLiteral("removeButton"), QStringLiteral("Remove"));
    QPushButton* close = button(QStringLiteral("closeButton"), QStringLiteral("Close"));

    auto* row = new QHBoxLayout;
    row->addWidget(m_box, 1);
    row->addWidget(add);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(row);
    layout->addLayout(buttons);
    resize(360, 380);

    connect(add, &QPushButton::clicked, this, &CageTypesWindow::addType);
    // Enter in the box adds the type just as the Add button does.
    connect(m_box, &QLineEdit::returnPressed, this, &CageTypesWindow::addType);
    connect(remove, &QPushButton::clicked, this, &CageTypesWindow::removeSelected);
    // Closing goes through closeEvent, which saves the list.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    fill();
}

CageTypesWindow::~CageTypesWindow() = default;

void CageTypesWindow::fill() {
    m_view->clear();
    m_view->addItems(m_types.types());
}

void CageTypesWindow::addType() {
    // add receives the prompter and reports its own refusals. On success the list is reloaded and
    // its last row is selected.
    if (m_types.add(m_box->text(), m_prompter)) {
        fill();
        m_view->setCurrentRow(m_view->count() - 1);
        m_box->clear();
    } else if (const QString t = m_box->text().trimmed(); t.isEmpty() || t == records::CageTypes::initialText()) {
        // Reached only when add refused text that was blank or still the initial text; any other
        // refused text stays.
        m_box->clear(); // nothing to add: the box is cleared all the same
    }
    // A refused type stays in the box to be corrected.
    m_box->setFocus();
}

void CageTypesWindow::removeSelected() {
    // SingleSelection gives at most one item.
    const QList<QListWidgetItem*> items = m_view->selectedItems();
    if (items.isEmpty())
        return;
    const int row = m_view->row(items.first());
    if (m_types.remove(row)) {
        fill();
        // The same index now holds the following type. When the last row is removed, qMin picks
        // the new last row: removing row 4 of 5 selects row 3, and removing the only row gives -1,
        // no selection.
        m_view->setCurrentRow(qMin(row, m_view->count() - 1));
    }
}

void CageTypesWindow::closeEvent(QCloseEvent* event) {
    try {
        // Saving happens on every close, whether or not the list changed.
        m_types.save();
    } catch (const std::exception& e) {
        // The list is still here to try again.
        m_prompter.warning(QString::fromUtf8(e.what()));
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tovan::ui
