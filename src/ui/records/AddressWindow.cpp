/*
 * Shared base of the vendor and customer windows. It owns an AddressBook of the given kind and the
 * AddressFields that edit it, and gives subclasses helpers for buttons, menu items and the record
 * navigator. Every command goes through run, which catches a thrown refusal, shows it through the
 * prompter and then calls updateView, so the widgets show the book's state after each command,
 * whether it worked or not. updateView is virtual, so subclasses enable their own controls from
 * the same calls.
 */
#include "AddressWindow.h"

#include "AddressFields.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <exception>

namespace tovan::ui {

AddressWindow::AddressWindow(store::Database& db, records::AddressBook::Kind kind, app::Prompter& prompter,
                             QWidget* parent)
    : QMainWindow(parent, SecondaryWindow::windowFlags), m_prompter(prompter), m_book(db, kind) {
    // The window frees itself once a close is accepted; closeEvent decides whether it is.
    setAttribute(Qt::WA_DeleteOnClose);
    m_fields = new AddressFields(m_book, prompter, this);
    // Every accepted field edit refreshes the view, including any subclass override.
    connect(m_fields, &AddressFields::edited, this, &AddressWindow::updateView);
}

// Returns false only when the command threw; updateView runs in both cases.
template <typename F> bool AddressWindow::run(F command) {
    bool ok = true;
    try {
        command();
    } catch (const std::exception& e) {
        m_prompter.warning(QString::fromUtf8(e.what()));
        ok = false;
    }
    updateView();
    return ok;
}

QPushButton* AddressWindow::addButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QAction* AddressWindow::addMenuItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QWidget* AddressWindow::navigator() {
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    // The three lists are matched by index: object name and caption, the AddressBook move the
    // button calls, and its tooltip.
    const QList<std::pair<const char*, const char*>> parts = {
        {"firstButton", "|<"}, {"priorButton", "<"}, {"nextButton", ">"}, {"lastButton", ">|"}};
    const QList<void (records::AddressBook::*)()> moves = {&records::AddressBook::first, &records::AddressBook::prior,
                                                           &records::AddressBook::next, &records::AddressBook::last};
    const QStringList tips = {QStringLiteral("First"), QStringLiteral("Previous"), QStringLiteral("Next"),
                              QStringLiteral("Last")};
    for (int i = 0; i < parts.size(); ++i) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(parts.at(i).first));
        b->setText(QLatin1String(parts.at(i).second));
        b->setToolTip(tips.at(i));
        const auto move = moves.at(i);
        // Each move is a pointer to an AddressBook member, called on m_book inside run, so a
        // refused move is reported like any other command.
        connect(b, &QToolButton::clicked, this, [this, move] { run([this, move] { (m_book.*move)(); }); });
        h->addWidget(b);
        m_nav << b;
    }
    h->addStretch();
    return bar;
}

void AddressWindow::newRecord() {
    // The focus moves into Name only when startNew succeeded.
    if (run([this] { m_book.startNew(); }))
        m_fields->nameBox()->setFocus();
}

void AddressWindow::editRecord() { run([this] { m_book.edit(); }); }
void AddressWindow::saveRecord() { run([this] { m_book.save(); }); }
void AddressWindow::cancelRecord() { run([this] { m_book.cancel(); }); }
void AddressWindow::deleteRecord() { run([this] { m_book.removeCurrent(); }); }

void AddressWindow::updateView() {
    m_fields->refresh();
    // The buttons exist only after navigator() has been called; a window without one skips this.
    if (m_nav.size() == 4) {
        // First and prior are disabled on the first record, next and last on the last.
        m_nav[0]->setEnabled(!m_book.atFirst());
        m_nav[1]->setEnabled(!m_book.atFirst());
        m_nav[2]->setEnabled(!m_book.atLast());
        m_nav[3]->setEnabled(!m_book.atLast());
    }
}

void AddressWindow::closeEvent(QCloseEvent* event) {
    // A refused record stays on screen to be corrected or cancelled.
    if (!run([this] { m_book.save(); })) {
        // save runs on every close; when it throws, ignoring the event keeps the window, which
        // would otherwise delete itself.
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tovan::ui
