/*
 * Shows the species rows from SpeciesLists in a one-column grid, with a form of six fields and the
 * current common name's morphs. A three-state mode (Browse, Edit, Insert) drives the window.
 * Typing in a field leaves Browse. Navigating, inserting, refreshing, switching mode or closing
 * first tries postRow() and stays put when storing fails, so typed values are kept. reload()
 * rereads the rows, reselects one by rowid and returns to Browse; showCurrent() then fills the
 * fields, the grid selection, the morph list and the button states. m_quiet marks grid changes
 * made by code, so they do not re-enter moveTo().
 */
#include "SpeciesListWindow.h"

#include "app/ColumnLimit.h"
#include "app/ColumnTitles.h"
#include "app/CommandButton.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"
#include "genetics/MorphGeneDialog.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace tovan::ui {

using records::SpeciesLists;

// A QPointer clears itself when the window is deleted on close, so the next showOnce builds a
// fresh window.
QPointer<SpeciesListWindow> SpeciesListWindow::s_open;

SpeciesListWindow* SpeciesListWindow::showOnce(app::Session& session, app::Prompter& prompter,
                                               std::optional<QString> recordCommonName, QWidget* parent) {
    // An open window keeps its rows and switches mode; if a pending edit cannot be stored, the old
    // mode stays.
    if (s_open)
        s_open->setRecordMode(std::move(recordCommonName));
    else
        new SpeciesListWindow(session, prompter, std::move(recordCommonName), parent);
    // s_open is valid here in both branches because the constructor assigns it.
    SecondaryWindow::showOver(s_open, parent);
    return s_open;
}

SpeciesListWindow::SpeciesListWindow(app::Session& session, app::Prompter& prompter,
                                     std::optional<QString> recordCommonName, QWidget* parent)
    : QWidget(parent, SecondaryWindow::windowFlags), m_session(session), m_prompter(prompter),
      m_lists(session.db()) {
    setObjectName(QStringLiteral("SpeciesList"));
    setWindowTitle(QStringLiteral("Edit Species List"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Set here because showOnce discards the result of new and reads the window back through
    // s_open.
    s_open = this;

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* nav = new QGridLayout;
    // Post has no slot in this table because postRow returns bool and cannot fit the void
    // member-pointer column; it is connected on its own below.
    const QList<std::tuple<QString, QString, void (SpeciesListWindow::*)()>> moves{
        {QStringLiteral("firstButton"), QStringLiteral("First"), &SpeciesListWindow::first},
        {QStringLiteral("priorButton"), QStringLiteral("Prior"), &SpeciesListWindow::prior},
        {QStringLiteral("nextButton"), QStringLiteral("Next"), &SpeciesListWindow::next},
        {QStringLiteral("lastButton"), QStringLiteral("Last"), &SpeciesListWindow::last},
        {QStringLiteral("insertButton"), QStringLiteral("Insert"), &SpeciesListWindow::insertRow},
        {QStringLiteral("deleteButton"), QStringLiteral("Delete"), &SpeciesListWindow::deleteRow},
        {QStringLiteral("editButton"), QStringLiteral("Edit"), &SpeciesListWindow::editRow},
        {QStringLiteral("postButton"), QStringLiteral("Post"), nullptr},
        {QStringLiteral("cancelButton"), QStringLiteral("Cancel"), &SpeciesListWindow::cancelRow},
        {QStringLiteral("refreshButton"), QStringLiteral("Refresh"), &SpeciesListWindow::refresh}};
    int i = 0;
    for (const auto& [name, caption, slot] : moves) {
        QPushButton* b = commandButton(this, name, caption);
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        // Two columns. Index i goes to row i/2, column i%2, so Insert (i=4) lands at row 2, column
        // 0 and Delete at row 2, column 1.
        nav->addWidget(b, i / 2, i % 2);
        ++i;
        // i has already been incremented, so only the first four buttons (First, Prior, Next,
        // Last) are collected.
        if (i <= 4)
            m_moveButtons << b;
    }
    m_postButton = findChild<QPushButton*>(QStringLiteral("postButton"));
    connect(m_postButton, &QPushButton::clicked, this, [this] { postRow(); });
    m_cancelButton = findChild<QPushButton*>(QStringLiteral("cancelButton"));
    m_deleteButton = findChild<QPushButton*>(QStringLiteral("deleteButton"));
    left->addLayout(nav);
    m_grid = new QTableWidget(0, 1, this);
    m_grid->setObjectName(QStringLiteral("speciesGrid"));
    m_grid->setHorizontalHeaderLabels({ColumnTitles::of(QStringLiteral("CommonName"))});
    // The grid is read-only; values change only through the fields on the right.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    left->addWidget(m_grid, 1);
    outer->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    auto* note = new QLabel(QStringLiteral("You may freely edit the species list using the control bar at the left.  "
                                           "Some of the commonly kept species have been provided for you."),
                            this);
    note->setWordWrap(true);
    right->addWidget(note);
    auto* form = new QFormLayout;
    // The order here must match the texts in showCurrent and the targets in fieldValues, because
    // both index m_fields by position.
    for (const auto& [field, caption] :
         {std::pair{QStringLiteral("CommonName"), QStringLiteral("CommonName")},
          std::pair{QStringLiteral("Species"), QStringLiteral("Species")},
          std::pair{QStringLiteral("IncubationDays"), QStringLiteral("IncubationDays")},
          std::pair{QStringLiteral("NextClutchNo"), QStringLiteral("NextClutchNo")},
          std::pair{QStringLiteral("ClutchPrefix"), QStringLiteral("Clutch/Hatchling Prefix")},
          std::pair{QStringLiteral("Hatchling"), QStringLiteral("Next Hatchling Number")}}) {
        auto* box = new QLineEdit(this);
        box->setObjectName(field);
        // The species column's length limit applies only when a positive width is reported;
        // otherwise the box takes any length.
        if (columnWidth(QStringLiteral("species"), field) > 0)
            limitToColumn(box, QStringLiteral("species"), field);
        // textEdited fires only for user typing, not for setText, so showCurrent filling the boxes
        // never leaves Browse.
        connect(box, &QLineEdit::textEdited, this, &SpeciesListWindow::fieldEdited);
        form->addRow(caption, box);
        m_fields << qMakePair(field, box);
    }
    right->addLayout(form);
    auto* morphNote = new QLabel(
        QStringLiteral("You may associate different morphs to any given species by editing the list below.  If you "
                       "called this screen from the Morph Lookup, just dbl-click on the morph to enter it to the "
                       "animal record."),
        this);
    morphNote->setWordWrap(true);
    right->addWidget(morphNote);
    m_morphs = new QListWidget(this);
    m_morphs->setObjectName(QStringLiteral("morphList"));
    right->addWidget(m_morphs, 1);
    auto* morphRow = new QHBoxLayout;
    m_morphBox = new QLineEdit(this);
    m_morphBox->setObjectName(QStringLiteral("morphBox"));
    limitToColumn(m_morphBox, QStringLiteral("morph"), QStringLiteral("Morph"));
    m_addMorphButton = commandButton(this, QStringLiteral("addMorphButton"), QStringLiteral("Add"));
    m_deleteMorphButton = commandButton(this, QStringLiteral("deleteMorphButton"), QStringLiteral("Delete"));
    morphRow->addWidget(m_morphBox, 1);
    morphRow->addWidget(m_addMorphButton);
    morphRow->addWidget(m_deleteMorphButton);
    m_genesButton = commandButton(this, QStringLiteral("morphGenesButton"), QStringLiteral("Genes..."));
    m_genesButton->setToolTip(QStringLiteral("The inheritance of the selected morph, for the Pairing Planner"));
    morphRow->addWidget(m_genesButton);
    right->addLayout(morphRow);
    outer->addLayout(right, 3);
    resize(760, 480);

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Skips changes made by code and clicks on the row that is already shown.
        if (!m_quiet && row != m_current)
            moveTo(row);
    });
    connect(m_addMorphButton, &QPushButton::clicked, this, &SpeciesListWindow::addMorph);
    connect(m_morphBox, &QLineEdit::returnPressed, this, &SpeciesListWindow::addMorph);
    connect(m_deleteMorphButton, &QPushButton::clicked, this, &SpeciesListWindow::deleteMorph);
    connect(m_genesButton, &QPushButton::clicked, this, &SpeciesListWindow::editGenes);
    connect(m_morphs, &QListWidget::itemDoubleClicked, this, &SpeciesListWindow::chooseMorph);

    // Loads the first rows by the same path as a mode switch; m_mode starts at Browse, so nothing
    // is posted.
    setRecordMode(std::move(recordCommonName));
}

SpeciesListWindow::~SpeciesListWindow() = default;

void SpeciesListWindow::report(const std::exception& e) {
    m_prompter.warning(QString::fromUtf8(e.what()));
}

void SpeciesListWindow::setRecordMode(std::optional<QString> recordCommonName) {
    // A refused post keeps both the previous mode and the previous common name.
    if (m_mode != Mode::Browse && !postRow())
        return;
    m_recordCommonName = std::move(recordCommonName);
    reload(-1);
}

const SpeciesLists::Species* SpeciesListWindow::currentRow() const {
    // Null when there are no rows or no row is selected (m_current is -1).
    return m_current >= 0 && m_current < m_rows.size() ? &m_rows.at(m_current) : nullptr;
}

void SpeciesListWindow::reload(qint64 keepRowid) {
    // On a read failure the message is shown and the grid is emptied.
    try {
        m_rows = m_recordCommonName ? m_lists.withCommonName(*m_recordCommonName) : m_lists.search(QString());
    } catch (const std::exception& e) {
        report(e);
        m_rows.clear();
    }
    // A keepRowid that matches no row, such as -1, falls back to the first row, or to -1 when the
    // list is empty.
    int row = m_rows.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).rowid == keepRowid)
            row = r;
    // setRowCount can move the current cell, which must not trigger moveTo while the rows are
    // replaced.
    m_quiet = true;
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r)
        m_grid->setItem(r, 0, new QTableWidgetItem(m_rows.at(r).commonName));
    m_quiet = false;
    m_current = row;
    // Every reload ends any edit, so callers that want typed values stored post before calling it.
    m_mode = Mode::Browse;
    showCurrent();
}

void SpeciesListWindow::moveTo(int row) {
    // The user's click has already moved the grid selection, so it is put back. In Insert no row
    // is selected (-1) because the new row is not in the list.
    if (m_mode != Mode::Browse && !postRow()) {
        // Back to the row still being edited, its typed values kept.
        m_quiet = true;
        m_grid->setCurrentCell(m_mode == Mode::Insert ? -1 : m_current, 0);
        m_quiet = false;
        return;
    }
    // Out-of-range rows are ignored after any pending edit is posted. For example, Prior on row 0
    // calls moveTo(-1) and nothing moves.
    if (row < 0 || row >= m_rows.size())
        return;
    m_current = row;
    showCurrent();
}

void SpeciesListWindow::showCurrent() {
    const SpeciesLists::Species* s = currentRow();
    const SpeciesLists::Species empty;
    // Insert shows the blank values of a default-constructed Species instead of the current row.
    const SpeciesLists::Species& v = (s && m_mode != Mode::Insert) ? *s : empty;
    const QStringList texts{v.commonName, v.species, v.incubationDays, v.nextClutchNo, v.clutchPrefix, v.hatchling};
    m_quiet = true;
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields.at(i).second->setText(texts.at(i));
    // In Insert the highlight is removed, since the row being typed has no place in the grid yet.
    m_grid->setCurrentCell(m_mode == Mode::Insert ? -1 : m_current, 0);
    m_quiet = false;
    showMorphs();
    updateButtons();
}

void SpeciesListWindow::showMorphs() {
    m_morphs->clear();
    const SpeciesLists::Species* s = currentRow();
    if (!s || m_mode == Mode::Insert)
        return;
    try {
        m_morphs->addItems(m_lists.morphs(s->commonName));
    } catch (const std::exception& e) {
        report(e);
    }
}

void SpeciesListWindow::updateButtons() {
    const bool browsing = m_mode == Mode::Browse;
    const bool has = currentRow() != nullptr;
    m_postButton->setEnabled(!browsing);
    m_cancelButton->setEnabled(!browsing);
    // In Insert, Delete stays enabled even with no rows, because it then abandons the new row.
    m_deleteButton->setEnabled(has || !browsing);
    // Morphs belong to a stored common name.
    m_addMorphButton->setEnabled(has && browsing);
    m_deleteMorphButton->setEnabled(has && browsing);
    m_genesButton->setEnabled(has && browsing);
}

void SpeciesListWindow::fieldEdited() {
    if (m_mode == Mode::Browse) {
        // Typing with no current row starts an insert instead of an edit.
        m_mode = currentRow() ? Mode::Edit : Mode::Insert;
        updateButtons();
    }
}

SpeciesLists::Species SpeciesListWindow::fieldValues() const {
    SpeciesLists::Species v;
    // Only Edit carries the stored rowid; an insert keeps the default rowid, and the store assigns
    // the new one.
    if (m_mode == Mode::Edit && currentRow())
        v.rowid = currentRow()->rowid;
    QList<QString*> targets{&v.commonName, &v.species, &v.incubationDays, &v.nextClutchNo, &v.clutchPrefix,
                            &v.hatchling};
    // The targets line up with m_fields by index, so the two orders must match.
    for (int i = 0; i < m_fields.size(); ++i)
        *targets.at(i) = m_fields.at(i).second->text();
    return v;
}

void SpeciesListWindow::first() { moveTo(0); }
void SpeciesListWindow::prior() { moveTo(m_current - 1); }
void SpeciesListWindow::next() { moveTo(m_current + 1); }
void SpeciesListWindow::last() { moveTo(int(m_rows.size()) - 1); }

void SpeciesListWindow::insertRow() {
    if (m_mode != Mode::Browse && !postRow())
        return;
    m_mode = Mode::Insert;
    showCurrent();
    m_fields.first().second->setFocus();
}

void SpeciesListWindow::editRow() {
    if (m_mode == Mode::Browse) {
        m_mode = currentRow() ? Mode::Edit : Mode::Insert;
        updateButtons();
    }
}

bool SpeciesListWindow::postRow() {
    if (m_mode == Mode::Browse)
        return true;
    try {
        qint64 keep = -1;
        if (m_mode == Mode::Insert) {
            // An empty result means the store refused the row; Insert mode and the typed values
            // remain.
            const auto added = m_lists.add(fieldValues(), m_prompter);
            if (!added)
                return false;
            keep = added->rowid;
        } else {
            const SpeciesLists::Species v = fieldValues();
            const SpeciesLists::Species* read = currentRow();
            // update gets both the row as read and the new values; a false result keeps Edit mode.
            if (!read || !m_lists.update(*read, v, m_prompter))
                return false;
            keep = v.rowid;
        }
        // Reselects the added or updated row by its rowid, which also returns the window to
        // Browse.
        reload(keep);
        return true;
    } catch (const std::exception& e) {
        report(e); // the typed values stay in the fields
        return false;
    }
}

void SpeciesListWindow::cancelRow() {
    // Drops the typed values by refilling the fields from the current row, or leaves blanks if
    // there is none.
    m_mode = Mode::Browse;
    showCurrent();
}

void SpeciesListWindow::deleteRow() {
    if (m_mode == Mode::Insert) {
        cancelRow();
        return;
    }
    const SpeciesLists::Species* s = currentRow();
    if (!s)
        return;
    // The neighbour is picked from the pre-delete list. For example, deleting index 2 of three
    // rows gives at+1=3, which is not below 3, so row 1's rowid is kept; deleting the only row
    // keeps -1.
    const int at = m_current;
    try {
        m_lists.remove(s->rowid);
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    // Deleting while in Edit discards the typed values.
    m_mode = Mode::Browse;
    const qint64 keep = at + 1 < m_rows.size() ? m_rows.at(at + 1).rowid
                        : at > 0              ? m_rows.at(at - 1).rowid
                                              : -1;
    reload(keep);
}

void SpeciesListWindow::refresh() {
    if (m_mode != Mode::Browse && !postRow())
        return;
    // currentRow is read after postRow, whose own reload may already have replaced the rows.
    reload(currentRow() ? currentRow()->rowid : -1);
}

void SpeciesListWindow::addMorph() {
    const SpeciesLists::Species* s = currentRow();
    // Morphs attach only to a stored common name, so they are refused during an edit or an insert.
    if (!s || m_mode != Mode::Browse || m_morphBox->text().isEmpty())
        return;
    try {
        m_lists.addMorph(s->commonName, m_morphBox->text());
    } catch (const std::exception& e) {
        report(e); // the typed name stays in the box
        return;
    }
    m_morphBox->clear();
    // The rowid is read before reload replaces m_rows, which s points into.
    reload(s->rowid);
}

void SpeciesListWindow::deleteMorph() {
    const SpeciesLists::Species* s = currentRow();
    QListWidgetItem* item = m_morphs->currentItem();
    if (!s || !item || m_mode != Mode::Browse)
        return;
    // The rowid is copied because s points into m_rows, which reload replaces.
    const qint64 keep = s->rowid;
    try {
        // A false result leaves the list unchanged without reloading.
        if (!m_lists.removeMorph(s->commonName, item->text()))
            return;
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    reload(keep);
}

void SpeciesListWindow::editGenes() {
    const SpeciesLists::Species* s = currentRow();
    QListWidgetItem* item = m_morphs->currentItem();
    if (!s || m_mode != Mode::Browse)
        return;
    // With no morph selected the user is told to choose one instead of getting an empty dialog.
    if (!item) {
        m_prompter.information(QStringLiteral("Choose the morph in the list first."));
        return;
    }
    auto* dialog = new MorphGeneDialog(m_session.db(), m_prompter, s->commonName, item->text(), this);
    // The dialog is parented to this window and deletes itself when closed; open() shows it
    // window-modal without blocking this call.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void SpeciesListWindow::chooseMorph() {
    QListWidgetItem* item = m_morphs->currentItem();
    // A double-click does something only in record mode; otherwise it has no effect.
    if (!recordMode() || !item)
        return;
    emit morphChosen(item->text());
    close();
}

void SpeciesListWindow::closeEvent(QCloseEvent* event) {
    // An edit that cannot be stored keeps the window open, so nothing typed is lost.
    if (m_mode != Mode::Browse && !postRow()) {
        event->ignore();
        return;
    }
    // Record mode ends with the window.
    m_recordCommonName.reset();
    event->accept();
}

} // namespace tovan::ui
