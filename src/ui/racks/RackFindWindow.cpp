/*
 * Lists animals from a RackAnimalPicker in a read-only table, so one can be chosen for a bin. Each
 * time the dialog is shown, the species choices are reloaded and the table is rebuilt. Changing
 * the sort order, the species check box or the species choice also rebuilds the table. A double
 * click or Enter on a row hides the dialog and emits picked with that row's ID.
 */
#include "RackFindWindow.h"

#include "app/ColumnTitles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tovan::ui {

RackFindWindow::RackFindWindow(racks::RackAnimalPicker picker, const records::CollectionFilter& filter,
                               QWidget* parent)
    : QDialog(parent), m_picker(picker), m_filter(filter) {
    setObjectName(QStringLiteral("TRackFind"));
    setWindowTitle(QStringLiteral("Place Animal in Bin"));
    resize(560, 480);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Dbl-Click Row to Select Record and Close Window"), this));
    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Sort Options:"), this));
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("SortOptions"));
    m_sort->addItems({QStringLiteral("By ID"), QStringLiteral("By Name")});
    options->addWidget(m_sort);
    m_bySpecies = new QCheckBox(QStringLiteral("Filter by Species"), this);
    m_bySpecies->setObjectName(QStringLiteral("FilterBySpecies"));
    options->addWidget(m_bySpecies);
    m_species = new QComboBox(this);
    m_species->setObjectName(QStringLiteral("SpeciesBox"));
    options->addWidget(m_species, 1);
    layout->addLayout(options);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("RackFindGrid"));
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels(ColumnTitles::of({QStringLiteral("Id"), QStringLiteral("Name"),
                                                         QStringLiteral("Species"), QStringLiteral("Morph"),
                                                         QStringLiteral("Sex")}));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);

    // Index 1 is "By Name"; every other index sorts by ID.
    connect(m_sort, &QComboBox::currentIndexChanged, this, &RackFindWindow::list);
    connect(m_bySpecies, &QCheckBox::toggled, this, &RackFindWindow::list);
    connect(m_species, &QComboBox::activated, this, [this] {
        // Choosing the first species entry turns the species filter off.
        if (m_species->currentIndex() == 0)
            m_bySpecies->setChecked(false); // lists again when it was checked
        list();
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &RackFindWindow::pick);
}

void RackFindWindow::pick(int row) {
    // Rows outside the table are ignored.
    if (row < 0 || row >= m_table->rowCount())
        return;
    // Column 0 holds the ID, as list fills it.
    const QString id = m_table->item(row, 0)->text();
    hide();
    emit picked(id);
}

// Enter picks the current row, as a double click does; the list and the boxes pass it on here.
void RackFindWindow::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_table->currentRow() >= 0) {
        pick(m_table->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

void RackFindWindow::showEvent(QShowEvent* event) {
    // The species choices are read again on each show, so species added meanwhile appear.
    m_species->clear();
    m_species->addItems(m_picker.speciesChoices());
    list();
    QDialog::showEvent(event);
}

void RackFindWindow::list() {
    const auto sort = m_sort->currentIndex() == 1 ? racks::RackAnimalPicker::Sort::ByName
                                                  : racks::RackAnimalPicker::Sort::ById;
    // With the box unchecked, an empty species is passed to the picker.
    const QString species = m_bySpecies->isChecked() ? m_species->currentText() : QString();
    const QList<racks::RackAnimalPicker::Animal> animals = m_picker.animals(sort, species, m_filter);
    // setRowCount drops rows left over from a longer list, and setItem replaces the items in the
    // rows that remain.
    m_table->setRowCount(int(animals.size()));
    for (int i = 0; i < animals.size(); ++i) {
        const auto& a = animals.at(i);
        const QStringList cells{a.id, a.name, a.species, a.morph, a.sex};
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    // A row is current at once, so the arrows and Enter work without a click.
    if (m_table->rowCount() > 0)
        m_table->setCurrentCell(0, 0);
}

} // namespace tovan::ui
