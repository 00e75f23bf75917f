#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace tovan::app {
class Prompter;
}
namespace tovan::records {
class AddressBook;
}

namespace tovan::ui {

// The captioned fields of a vendor or customer (and the vendor kind boxes for vendors), tied to
// the address book: typing starts an edit and writes the field; a refused value is reported and
// the stored one shown again. Widgets are named as their fields.
class AddressFields : public QWidget {
    Q_OBJECT

public:
    AddressFields(records::AddressBook& book, app::Prompter& prompter, QWidget* parent = nullptr);

    // Shows the current record.
    void refresh();
    QLineEdit* nameBox() const { return m_name; }

signals:
    void edited();

private:
    void write(const QString& field, const QString& text);

    records::AddressBook& m_book;
    app::Prompter& m_prompter;
    QLineEdit* m_name = nullptr;
    QList<QLineEdit*> m_lines;
    QPlainTextEdit* m_comments = nullptr;
    QList<QCheckBox*> m_flags;
    bool m_refreshing = false;
};

} // namespace tovan::ui
