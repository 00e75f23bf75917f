/*
 * Asks for a new animal ID and hands each try to the AnimalIdChange it owns. OK offers the text,
 * and a KeepOpen outcome keeps the box up for another try. Abort, Escape or any other reject
 * aborts the change unless OK already finished it. While shown, the parent window is disabled;
 * hiding enables it again.
 */
#include "NewIdDialog.h"

#include "app/ColumnLimit.h"
#include "records/AnimalIdChange.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

NewIdDialog::NewIdDialog(std::unique_ptr<records::AnimalIdChange> change, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_change(std::move(change)) {
    setObjectName(QStringLiteral("NewIdForm"));
    // Deleted when closed, which also destroys the owned change.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(initialText(), this);
    m_edit->setObjectName(QStringLiteral("NewIdEdit"));
    // Input is limited to the width of master's Id column.
    limitToColumn(m_edit, QStringLiteral("master"), QStringLiteral("Id"));
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_ok->setDefault(true);
    m_abort = new QPushButton(QStringLiteral("Abort"), this);
    m_abort->setObjectName(QStringLiteral("AbortButton"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_abort);
    layout->addLayout(buttons);
    setFocusProxy(m_edit);
    connect(m_ok, &QPushButton::clicked, this, &NewIdDialog::ok);
    connect(m_abort, &QPushButton::clicked, this, &NewIdDialog::reject);
    adjustSize();
}

NewIdDialog::~NewIdDialog() = default;

void NewIdDialog::ok() {
    if (m_change->offer(m_edit->text()) == records::AnimalIdChange::Outcome::KeepOpen) {
        m_edit->setFocus();
        return;
    }
    // Marks the change settled so a later reject() does not abort it.
    m_finished = true;
    accept();
}

void NewIdDialog::reject() {
    if (!m_finished)
        m_change->abort();
    m_finished = true;
    QDialog::reject();
}

void NewIdDialog::showEvent(QShowEvent* event) {
    if (QWidget* main = parentWidget()) {
        // Disabling a parent disables its children, but a window such as this dialog can be
        // enabled again on its own, which the next line does.
        main->setEnabled(false);
        setEnabled(true);
    }
    QDialog::showEvent(event);
    m_edit->setFocus();
    // Selected so that typing replaces the prompt text.
    m_edit->selectAll();
}

void NewIdDialog::hideEvent(QHideEvent* event) {
    if (QWidget* main = parentWidget())
        main->setEnabled(true);
    QDialog::hideEvent(event);
}

} // namespace tovan::ui
