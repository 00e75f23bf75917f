/*
 * Keeps animal-record fields and their edit widgets in step in both directions. Each bind call
 * stores a Binding and connects the widget's change signal to write(), which stores the text with
 * setText; when the record refuses it, write() warns and calls show() to put the stored value
 * back. refresh() pushes every stored value into its widget through show(), which raises
 * m_refreshing so the signals fired by those updates are not written back.
 */
#include "FieldBinder.h"

#include "app/ColumnLimit.h"
#include "app/Prompter.h"
#include "records/AnimalRecord.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace tovan::ui {

FieldBinder::FieldBinder(records::AnimalRecord& record, app::Prompter& prompter, QObject* parent)
    : QObject(parent), m_record(record), m_prompter(prompter) {}

QString FieldBinder::tableOf(const QString& field) const {
    return m_record.isMasterField(field) ? QStringLiteral("master") : QStringLiteral("master2");
}

int FieldBinder::widthOf(const QString& field) const {
    return columnWidth(tableOf(field), field);
}

void FieldBinder::bindText(QLineEdit* edit, const QString& field) {
    if (widthOf(field) > 0)
        limitToColumn(edit, tableOf(field), field);
    m_bindings << Binding{edit, field, Kind::Text, nullptr, {}};
    // The lambdas capture a copy of the binding, so they stay valid when later appends move the
    // list's items.
    const Binding b = m_bindings.last();
    // Text goes in as typed; numbers are checked when the field is left, not at every key.
    const bool plainText = widthOf(field) > 0;
    if (plainText)
        connect(edit, &QLineEdit::textEdited, this, [this, b](const QString& t) {
            if (!m_refreshing)
                write(b, t);
        });
    // Fields with a width were already written at each key, so this writes the final text once
    // more; for other fields it is the only write. isModified skips focus changes with no typing,
    // and clearing it first stops the same edit being written twice.
    connect(edit, &QLineEdit::editingFinished, this, [this, b, edit] {
        if (!m_refreshing && edit->isModified()) {
            edit->setModified(false);
            write(b, edit->text());
        }
    });
}

void FieldBinder::bindMemo(QPlainTextEdit* edit, const QString& field) {
    m_bindings << Binding{edit, field, Kind::Memo, nullptr, {}};
    const Binding b = m_bindings.last();
    connect(edit, &QPlainTextEdit::textChanged, this, [this, b, edit] {
        if (!m_refreshing)
            write(b, edit->toPlainText());
    });
}

void FieldBinder::bindCheck(QCheckBox* box, const QString& field) {
    m_bindings << Binding{box, field, Kind::Check, nullptr, {}};
    const Binding b = m_bindings.last();
    // Check boxes store the words "True" and "False"; show() ticks the box only for exactly
    // "True".
    connect(box, &QCheckBox::toggled, this, [this, b](bool on) {
        if (!m_refreshing)
            write(b, on ? QStringLiteral("True") : QStringLiteral("False"));
    });
}

void FieldBinder::bindChoice(QComboBox* box, const QString& field) {
    box->setEditable(true);
    if (widthOf(field) > 0)
        limitToColumn(box, tableOf(field), field);
    m_bindings << Binding{box, field, Kind::Choice, nullptr, {}};
    const Binding b = m_bindings.last();
    connect(box, &QComboBox::currentTextChanged, this, [this, b](const QString& t) {
        if (!m_refreshing)
            write(b, t);
    });
}

void FieldBinder::bindDate(QLineEdit* edit, QToolButton* picker, const QString& field, const QString& alsoField) {
    // The hint is the database's date format in lower case, the same format pickDate uses to read
    // and write dates.
    edit->setPlaceholderText(m_record.master().database().dateTextFormat().toLower());
    m_bindings << Binding{edit, field, Kind::Date, picker, alsoField};
    const Binding b = m_bindings.last();
    connect(edit, &QLineEdit::editingFinished, this, [this, b, edit] {
        if (!m_refreshing && edit->isModified()) {
            edit->setModified(false);
            write(b, edit->text().trimmed());
        }
    });
    if (picker)
        connect(picker, &QToolButton::clicked, this, [this, b] { pickDate(b); });
}

void FieldBinder::pickDate(const Binding& b) {
    const QString format = m_record.master().database().dateTextFormat();
    // An empty or unreadable stored date gives an invalid QDate, so the picker opens on today
    // instead.
    QDate initial = QDate::fromString(m_record.text(b.field), format);
    const auto picked = m_prompter.pickDate(QStringLiteral("Select a Date"), initial.isValid() ? initial : QDate::currentDate());
    if (!picked)
        return;
    const QString text = picked->toString(format);
    // The second field is filled only when the first write succeeded and a second field was named;
    // with DOD bound to also fill DateOut, picking a D.O.D. fills Date Out too.
    if (write(b, text) && !b.alsoField.isEmpty()) {
        for (const Binding& other : std::as_const(m_bindings))
            if (other.field == b.alsoField)
                write(other, text);
    }
    refresh();
}

// Returns false after warning, with a StoreError's own message or any other std::exception's
// what() text, and after resetting the widget to the stored value.
bool FieldBinder::write(const Binding& b, const QString& text) {
    try {
        m_record.setText(b.field, text);
        return true;
    } catch (const store::StoreError& e) {
        m_prompter.warning(e.message());
    } catch (const std::exception& e) {
        m_prompter.warning(QString::fromUtf8(e.what()));
    }
    show(b);
    return false;
}

void FieldBinder::show(const Binding& b) {
    // The previous flag is restored rather than cleared, so a show() inside refresh() leaves the
    // caller's state as it was.
    const bool was = m_refreshing;
    m_refreshing = true;
    const QString text = m_record.text(b.field);
    switch (b.kind) {
    case Kind::Text:
    case Kind::Date: {
        auto* e = static_cast<QLineEdit*>(b.widget);
        // Only changed text is set, so an unchanged edit keeps its cursor; new text is scrolled to
        // its start.
        if (e->text() != text) {
            e->setText(text);
            e->setCursorPosition(0);
        }
        // Cleared so that a later editingFinished or commitPending does not write the shown value
        // back.
        e->setModified(false);
        break;
    }
    case Kind::Memo: {
        auto* e = static_cast<QPlainTextEdit*>(b.widget);
        if (e->toPlainText() != text)
            e->setPlainText(text);
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox*>(b.widget)->setChecked(text == QLatin1String("True"));
        break;
    case Kind::Choice:
        static_cast<QComboBox*>(b.widget)->setCurrentText(text);
        break;
    }
    m_refreshing = was;
}

void FieldBinder::refresh() {
    // A record counts as present while a new one is being inserted or when the set is not empty;
    // with none, every bound widget is disabled.
    const bool hasRecord = m_record.inserting() || !m_record.isEmpty();
    for (const Binding& b : std::as_const(m_bindings)) {
        show(b);
        b.widget->setEnabled(hasRecord);
        if (b.picker) {
            // A picker works only while the half of the record holding its field is edited: master
            // fields follow editing(), the others secondHalfEditing().
            const bool editing = m_record.isMasterField(b.field) ? m_record.editing() : m_record.secondHalfEditing();
            b.picker->setEnabled(editing);
        }
    }
    for (QWidget* w : std::as_const(m_editOnly))
        w->setEnabled(m_record.secondHalfEditing());
}

void FieldBinder::commitPending() {
    for (const Binding& b : std::as_const(m_bindings)) {
        // Memo, check and choice widgets write on every change, so only line edits can hold text
        // not yet written.
        if (b.kind != Kind::Text && b.kind != Kind::Date)
            continue;
        auto* e = static_cast<QLineEdit*>(b.widget);
        if (e->isModified()) {
            e->setModified(false);
            write(b, e->text());
        }
    }
}

} // namespace tovan::ui
