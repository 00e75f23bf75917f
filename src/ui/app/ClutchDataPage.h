#pragma once

#include <QWidget>

class QStandardItemModel;
class QTableView;

namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

// The "Clutch Data" tab. This version has the animal's past reproductive history: a read-only grid
// of its clutches, refilled when the current animal changes.
class ClutchDataPage : public QWidget {
    Q_OBJECT

public:
    ClutchDataPage(records::AnimalRecord& record, QWidget* parent = nullptr);

    // Refills the history grid; an animal whose sex selects no clutches leaves it as it was.
    void refreshHistory();

private:
    records::AnimalRecord& m_record;
    QStandardItemModel* m_model;
    QTableView* m_grid;
};

} // namespace tovan::ui
