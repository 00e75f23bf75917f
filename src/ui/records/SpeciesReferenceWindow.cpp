/*
 * A filtered pick list over the species rows. Each change in the search box reruns
 * SpeciesLists::search with the typed start of a common name, refills the four columns and selects
 * the first row. A double-click or Enter goes to choose(), which emits speciesChosen with the
 * row's species and common name and then accepts. Every way of closing passes through the finished
 * handler, which clears the search and emits closed().
 */
#include "SpeciesReferenceWindow.h"

#include "app/ColumnTitles.h"
#include "app/Session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tovan::ui {

SpeciesReferenceWindow::SpeciesReferenceWindow(app::Session& session, QWidget* parent)
    : QDialog(parent), m_lists(session.db()) {
    setObjectName(QStringLiteral("SpeciesReference"));
    setWindowTitle(QStringLiteral("Species and Common Name Reference"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal: only the window that opened it is blocked, not the whole application.
    setWindowModality(Qt::WindowModal);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Search Common Name:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchBox"));
    m_search->setPlaceholderText(QStringLiteral("Type Common Name Here to Filter"));
    m_search->setToolTip(QStringLiteral("Type Common Name Here to Filter"));
    label->setBuddy(m_search);
    top->addWidget(label);
    top->addWidget(m_search, 1);
    outer->addLayout(top);

    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("speciesGrid"));
    m_grid->setHorizontalHeaderLabels(ColumnTitles::of({QStringLiteral("CommonName"), QStringLiteral("Species"),
                                                        QStringLiteral("IncubationDays"),
                                                        QStringLiteral("NextClutchNo")}));
    m_grid->setToolTip(QStringLiteral("Dbl-Click on Record to Insert"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(m_grid, 1);
    auto* note = new QLabel(QStringLiteral("Dbl-Click Row to Insert Data to Master Record."), this);
    note->setObjectName(QStringLiteral("note"));
    outer->addWidget(note);
    resize(640, 420);

    // However it closes (a choice, Esc, the title bar) it ends here.
    connect(this, &QDialog::finished, this, [this] {
        m_search->clear();
        emit closed();
    });
    connect(m_search, &QLineEdit::textChanged, this, &SpeciesReferenceWindow::filter);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
    // Passing an empty start fills the initial list.
    filter(QString());
}

SpeciesReferenceWindow::~SpeciesReferenceWindow() = default;

void SpeciesReferenceWindow::filter(const QString& commonNameStart) {
    m_rows = m_lists.search(commonNameStart);
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const auto& s = m_rows.at(r);
        const QStringList cells{s.commonName, s.species, s.incubationDays, s.nextClutchNo};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    // Selecting the first row lets Enter pick a result straight after typing, without touching the
    // grid.
    if (!m_rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
}

// Enter picks the current row, from the list or the search box, as a double click does.
void SpeciesReferenceWindow::keyPressEvent(QKeyEvent* event) {
    // With no current row, Enter falls through to the normal dialog handling, and Esc also goes
    // there.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_grid->currentRow() >= 0) {
        choose(m_grid->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

void SpeciesReferenceWindow::choose(int row) {
    // Rows outside the list are ignored, so a stale index cannot emit anything.
    if (row < 0 || row >= m_rows.size())
        return;
    const auto chosen = m_rows.at(row);
    emit speciesChosen(chosen.species, chosen.commonName);
    // accept() ends the dialog, and the finished handler then emits closed().
    accept();
}

} // namespace tovan::ui
