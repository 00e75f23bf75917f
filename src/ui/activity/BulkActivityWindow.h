#pragma once

#include "activity/BulkActivity.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

// "Bulk Activity" (Tbulk): one record of the same kind, date, food, cost and comments for every
// checked animal. Shown over the main window, which waits until it closes; released on closing.
// Every decision is activity::BulkActivity's.
class BulkActivityWindow : public QDialog {
    Q_OBJECT

public:
    BulkActivityWindow(app::Session& session, records::AnimalRecord& animal, app::Prompter& prompter,
                       const QDate& defaultDate, QWidget* parent = nullptr);

    const activity::BulkActivity& logic() const { return m_logic; }

signals:
    // OK stored this many records (the activity list reads them again).
    void stored(int count);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void fill();
    void sync();
    void kindChosen(const QString& kind);
    void toggleAll();
    void nameClicked(QListWidgetItem* item);
    void ok();

    app::Session& m_session;
    records::AnimalRecord& m_animal;
    app::Prompter& m_prompter;
    activity::BulkActivity m_logic;
    bool m_syncing = false;

    QDateEdit* m_date = nullptr;
    QComboBox* m_kind = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLineEdit* m_cost = nullptr;
    QComboBox* m_foodType = nullptr;
    QComboBox* m_foodState = nullptr;
    QLineEdit* m_quantity = nullptr;
    QListWidget* m_animals = nullptr;
    QListWidget* m_names = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tovan::ui
