/*
 * Ties the Clutch Data tab's widgets to fields of a ShownClutch. Each bind call stores a Binding,
 * shows the field at once and connects the widget's edit signal to write, which passes the text to
 * setText and restores a refused value with a warning. show fills a widget and sets it read-only
 * or enabled from editing() and isEditable, raising m_refreshing so the signals its own changes
 * fire are not written back. refresh shows every binding, and commitPending writes every editable
 * one.
 */
#include "ClutchFieldBinder.h"

#include "app/Prompter.h"
#include "breeding/ShownClutch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace tovan::ui {

ClutchFieldBinder::ClutchFieldBinder(breeding::ShownClutch& clutch, app::Prompter& prompter, QObject* parent)
    : QObject(parent), m_clutch(clutch), m_prompter(prompter) {}

void ClutchFieldBinder::add(const Binding& b) {
    m_bindings << b;
    show(b);
}

void ClutchFieldBinder::bindText(QLineEdit* edit, const QString& field) {
    const Binding b{edit, field, Kind::Text};
    add(b);
    // editingFinished fires on Return or focus loss, and a read-only line, as shown when not
    // editing, never writes.
    connect(edit, &QLineEdit::editingFinished, this, [this, b] {
        if (!m_refreshing && !static_cast<QLineEdit*>(b.widget)->isReadOnly())
            write(b, widgetText(b));
    });
}

void ClutchFieldBinder::bindMemo(QPlainTextEdit* edit, const QString& field) {
    const Binding b{edit, field, Kind::Memo};
    add(b);
    // textChanged fires on every keystroke, so a memo is written on each change while editing.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, b] {
        if (!m_refreshing && m_clutch.editing())
            write(b, widgetText(b));
    });
}

void ClutchFieldBinder::bindCheck(QCheckBox* box, const QString& field) {
    // Check boxes only display the field: they take no mouse clicks or focus and have no signal
    // connected, so they never write.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    add({box, field, Kind::Check});
}

void ClutchFieldBinder::bindChoice(QComboBox* box, const QString& field, const QStringList& choices) {
    // The empty first item lets a blank field be shown and chosen.
    box->addItem(QString());
    box->addItems(choices);
    const Binding b{box, field, Kind::Choice};
    add(b);
    connect(box, &QComboBox::currentTextChanged, this, [this, b] {
        if (!m_refreshing && m_clutch.editing())
            write(b, widgetText(b));
    });
}

void ClutchFieldBinder::bindDate(QLineEdit* edit, QToolButton* picker, const QString& field) {
    Binding b{edit, field, Kind::Date, picker};
    add(b);
    connect(edit, &QLineEdit::editingFinished, this, [this, b] {
        if (!m_refreshing && !static_cast<QLineEdit*>(b.widget)->isReadOnly())
            write(b, widgetText(b));
    });
    // The picker writes through setDate in pickDate, not through the line's text.
    connect(picker, &QToolButton::clicked, this, [this, b] { pickDate(b); });
}

QString ClutchFieldBinder::widgetText(const Binding& b) const {
    switch (b.kind) {
    case Kind::Text:
    case Kind::Date:
        return static_cast<QLineEdit*>(b.widget)->text();
    case Kind::Memo:
        return static_cast<QPlainTextEdit*>(b.widget)->toPlainText();
    case Kind::Choice:
        return static_cast<QComboBox*>(b.widget)->currentText();
    case Kind::Check:
        // These are the same two strings that show compares against.
        return static_cast<QCheckBox*>(b.widget)->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

bool ClutchFieldBinder::write(const Binding& b, const QString& text) {
    // An unchanged value returns early, so commitPending does not rewrite fields that were not
    // touched.
    if (text == m_clutch.text(b.field))
        return true;
    if (const auto refused = m_clutch.setText(b.field, text)) {
        m_prompter.warning(*refused);
        // Puts back the value the clutch still holds.
        show(b);
        return false;
    }
    // Counts and dates are shown as the clutch holds them ("007" as 7).
    if (b.kind != Kind::Memo)
        show(b);
    return true;
}

void ClutchFieldBinder::pickDate(const Binding& b) {
    if (!m_clutch.editing() || !m_clutch.isEditable(b.field))
        return;
    const QDate shown = m_clutch.date(b.field);
    // The calendar opens on the field's date, or on today when the field holds no valid date.
    const auto picked =
        m_prompter.pickDate(QStringLiteral("Select a Date"), shown.isValid() ? shown : QDate::currentDate());
    if (!picked)
        return;
    if (const auto refused = m_clutch.setDate(b.field, *picked))
        m_prompter.warning(*refused);
    show(b);
}

void ClutchFieldBinder::show(const Binding& b) {
    // The previous flag is restored rather than cleared, so a show called while refreshing keeps
    // the flag raised.
    const bool was = m_refreshing;
    m_refreshing = true;
    const QString text = m_clutch.text(b.field);
    const bool writable = m_clutch.editing() && m_clutch.isEditable(b.field);
    switch (b.kind) {
    case Kind::Text:
    case Kind::Date: {
        auto* edit = static_cast<QLineEdit*>(b.widget);
        if (edit->text() != text)
            edit->setText(text);
        edit->setReadOnly(!writable);
        // A width of 0 leaves the maximum length unchanged.
        if (const int width = m_clutch.widthOf(b.field))
            edit->setMaxLength(width);
        if (b.picker)
            b.picker->setEnabled(writable);
        break;
    }
    case Kind::Memo: {
        auto* edit = static_cast<QPlainTextEdit*>(b.widget);
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
        edit->setReadOnly(!writable);
        break;
    }
    case Kind::Choice: {
        auto* box = static_cast<QComboBox*>(b.widget);
        // A value typed elsewhere that is none of the usual ones is still shown.
        if (box->findText(text) < 0)
            box->addItem(text);
        box->setCurrentText(text);
        box->setEnabled(writable);
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox*>(b.widget)->setChecked(text == QLatin1String("True"));
        break;
    }
    m_refreshing = was;
}

void ClutchFieldBinder::refresh() {
    for (const Binding& b : std::as_const(m_bindings))
        show(b);
}

bool ClutchFieldBinder::commitPending() {
    if (!m_clutch.editing())
        return true;
    bool allTaken = true;
    // Every editable field is tried even after one is refused, so each refusal shows its warning,
    // and the result is false if any field was refused.
    for (const Binding& b : std::as_const(m_bindings))
        if (m_clutch.isEditable(b.field) && !write(b, widgetText(b)))
            allTaken = false;
    return allTaken;
}

} // namespace tovan::ui
