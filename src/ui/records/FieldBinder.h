#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace tovan::app {
class Prompter;
}
namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

// Ties edit widgets to fields of the animal record: shows the field's text, writes typed text
// back (starting an edit when browsing), and limits input to the field's width. A value the
// record refuses is reported and the widget shows the stored value again.
class FieldBinder : public QObject {
    Q_OBJECT

public:
    FieldBinder(records::AnimalRecord& record, app::Prompter& prompter, QObject* parent = nullptr);

    void bindText(QLineEdit* edit, const QString& field);
    void bindMemo(QPlainTextEdit* edit, const QString& field);
    void bindCheck(QCheckBox* box, const QString& field);
    void bindChoice(QComboBox* box, const QString& field); // editable list of usual values
    // A date field with its picker; the picked date may also go to a second field.
    void bindDate(QLineEdit* edit, QToolButton* picker, const QString& field, const QString& alsoField = {});

    // A command (the look-up buttons) that works only while the record's second half is edited.
    void enableWhileEditing(QWidget* widget) { m_editOnly << widget; }

    // Shows the current values; enables the widgets for the record's state.
    void refresh();
    // Writes what a focused widget holds before a command reads the record.
    void commitPending();

private:
    enum class Kind { Text, Memo, Check, Choice, Date };
    struct Binding {
        QWidget* widget;
        QString field;
        Kind kind;
        QToolButton* picker = nullptr;
        QString alsoField;
    };
    bool write(const Binding& b, const QString& text);
    void show(const Binding& b);
    void pickDate(const Binding& b);
    QString tableOf(const QString& field) const;
    int widthOf(const QString& field) const;

    records::AnimalRecord& m_record;
    app::Prompter& m_prompter;
    QList<Binding> m_bindings;
    QList<QWidget*> m_editOnly;
    bool m_refreshing = false;
};

} // namespace tovan::ui
