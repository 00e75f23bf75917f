#pragma once

#include "racks/RackAnimalPicker.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QTableWidget;

namespace tovan::records {
class CollectionFilter;
}

namespace tovan::ui {

// The animal look-up (TRackFind): picks the animal to put into a tub; a double click or Enter on a
// row chooses it. In front of the rack window, which it belongs to.
class RackFindWindow : public QDialog {
    Q_OBJECT

public:
    RackFindWindow(racks::RackAnimalPicker picker, const records::CollectionFilter& filter, QWidget* parent = nullptr);

    void list();
    QTableWidget* table() const { return m_table; }

signals:
    void picked(const QString& animalId);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(int row);

    racks::RackAnimalPicker m_picker;
    const records::CollectionFilter& m_filter;
    QComboBox* m_sort = nullptr;
    QCheckBox* m_bySpecies = nullptr;
    QComboBox* m_species = nullptr;
    QTableWidget* m_table = nullptr;
};

} // namespace tovan::ui
