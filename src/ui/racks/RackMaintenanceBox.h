#pragma once

#include <QGroupBox>

class QLabel;
class QSpinBox;
class QWidget;

namespace tovan::store {
class Database;
}

namespace tovan::ui {

// The rack window's "Rack Maint." group: how long ago each chore was done, its interval and
// whether it is due (as the maintenance report shades it), and (expanded by a click on the group
// or a label) the intervals to edit, "Mark Complete" per chore and the report button.
class RackMaintenanceBox : public QGroupBox {
    Q_OBJECT

public:
    RackMaintenanceBox(store::Database& db, QWidget* parent = nullptr);

    // Shows the rack's values (nothing for no rack).
    void showRack(const QString& rackId);
    void markComplete(int chore);
    bool expanded() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void intervalChanged(int chore, int days);

    store::Database& m_db;
    QString m_rackId;
    bool m_filling = false;
    QLabel* m_last[3] = {nullptr, nullptr, nullptr};
    QLabel* m_note[3] = {nullptr, nullptr, nullptr}; // the interval, and what is due (red)
    QSpinBox* m_due[3] = {nullptr, nullptr, nullptr};
    QWidget* m_details = nullptr;
};

} // namespace tovan::ui
