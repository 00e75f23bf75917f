#pragma once

#include "records/AddressBook.h"

#include <QMainWindow>

class QAction;
class QPushButton;
class QToolButton;

namespace tovan::app {
class Prompter;
}

namespace tovan::ui {

class AddressFields;

// What the Vendors and Customers windows share: the fields of one record, the navigator, the
// record commands (each refusal shown, the typed record kept) and closing, which saves an edited
// record first and stays open when it is refused.
class AddressWindow : public QMainWindow {
    Q_OBJECT

public:
    AddressWindow(store::Database& db, records::AddressBook::Kind kind, app::Prompter& prompter,
                  QWidget* parent);

public slots:
    void newRecord(); // and the focus into "Name"
    void editRecord();
    void saveRecord();
    void cancelRecord();
    void deleteRecord(); // no question

protected:
    QPushButton* addButton(const QString& name, const QString& caption);
    QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption);
    QWidget* navigator();
    AddressFields* fields() const { return m_fields; }
    void closeEvent(QCloseEvent* event) override;
    // Shows the record and enables the commands for its state.
    virtual void updateView();

    app::Prompter& m_prompter;
    records::AddressBook m_book;

private:
    template <typename F> bool run(F command);
    AddressFields* m_fields;
    QList<QToolButton*> m_nav; // first, prior, next, last
};

} // namespace tovan::ui
