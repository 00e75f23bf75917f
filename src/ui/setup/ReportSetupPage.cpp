/*
 * Shows and edits this computer's per-report printer settings. reload reads the rows for the
 * computer from ReportSettings into m_rows and a read-only grid. showChoices mirrors the current
 * row into three combo boxes. choose stores a pick at once, then updates m_rows and the grid cell.
 * Grid rows and m_rows share indexes, and every lookup by current row depends on that.
 */
#include "ReportSetupPage.h"

#include "app/Prompter.h"
#include "reports/PrinterService.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tovan::ui {

using Choice = setup::ReportSettings::Choice;

namespace {
// Grid columns in display order, matching the header labels and the order in which reload places
// texts.
enum Column { ReportColumn, PrinterColumn, OrientationColumn, PreviewColumn };

int columnOf(Choice choice) {
    switch (choice) {
    case Choice::Printer: return PrinterColumn;
    case Choice::Orientation: return OrientationColumn;
    case Choice::Preview: return PreviewColumn;
    }
    return ReportColumn;
}
} // namespace

QString ReportSetupPage::noPrinterText() { return QStringLiteral("(No printer is installed on this computer)"); }

ReportSetupPage::ReportSetupPage(setup::ReportSettings settings, const QString& computer,
                                 const reports::PrinterService* printers, app::Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_computer(computer), m_prompter(prompter) {
    setObjectName(QStringLiteral("reportSetupTab"));
    // With no printer service the list stays empty, and showChoices then offers only the
    // no-printer line.
    if (printers)
        m_printers = printers->printerNames();
    auto* outer = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Select the report you wish to set default parameters for."), this);
    note->setObjectName(QStringLiteral("reportNote"));
    outer->addWidget(note);

    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("reportGrid"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Report"), QStringLiteral("Printer"), QStringLiteral("Orientation"), QStringLiteral("Preview")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(ReportColumn, QHeaderView::Stretch);
    m_grid->setColumnWidth(PrinterColumn, 180);
    m_grid->setColumnWidth(OrientationColumn, 100);
    m_grid->setColumnWidth(PreviewColumn, 70);
    outer->addWidget(m_grid, 1);

    auto* choices = new QFormLayout;
    choices->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_printer = choiceBox(QStringLiteral("Printer"), Choice::Printer);
    m_orientation = choiceBox(QStringLiteral("Orientation"), Choice::Orientation);
    m_preview = choiceBox(QStringLiteral("Preview"), Choice::Preview);
    choices->addRow(QStringLiteral("Printer"), m_printer);
    choices->addRow(QStringLiteral("Orientation"), m_orientation);
    choices->addRow(QStringLiteral("Preview"), m_preview);
    outer->addLayout(choices);
    // Each orientation item shows its caption but carries the stored name as data, which choose
    // reads back. Previews are shown as stored.
    for (const QString& stored : setup::ReportSettings::orientations())
        m_orientation->addItem(orientationCaption(stored), stored);
    m_preview->addItems(setup::ReportSettings::previews());

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { showChoices(); });
    reload();
}

QComboBox* ReportSetupPage::choiceBox(const QString& name, Choice choice) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setMinimumWidth(280);
    // One slot serves all three combos by capturing the box and its choice. activated fires only
    // on a user pick, not on the index changes made in showChoices.
    connect(box, &QComboBox::activated, this, [this, choice, box](int at) { this->choose(choice, box, at); });
    return box;
}

// Any stored text but "orLandscape" prints portrait; none chosen shows nothing.
QString ReportSetupPage::orientationCaption(const QString& stored) {
    if (stored.isEmpty())
        return {};
    return stored == QLatin1String("orLandscape") ? QStringLiteral("Landscape") : QStringLiteral("Portrait");
}

void ReportSetupPage::reload() {
    try {
        m_rows = m_settings.rowsFor(m_computer);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
        // On a failed read the grid is emptied rather than left showing stale rows.
        m_rows.clear();
    }
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const auto& row = m_rows.at(r);
        const QStringList texts{row.report, row.printer, orientationCaption(row.orientation), row.preview};
        for (int c = 0; c < texts.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    // Selecting the first row makes the combos show it. With no rows nothing is selected, and
    // showChoices disables them.
    if (!m_rows.isEmpty())
        m_grid->setCurrentCell(0, ReportColumn);
    showChoices();
}

// The choices show the selected row's settings. A stored printer that is not installed here is
// listed first as it is stored, and stays until another one is chosen; with no printer installed
// the one entry says so and the stored name stays untouched.
void ReportSetupPage::showChoices() {
    const int r = m_grid->currentRow();
    // have is false both for no selection (-1) and for an index past m_rows, so the combos are
    // then disabled and left empty.
    const bool have = r >= 0 && r < m_rows.size();
    for (QComboBox* box : {m_printer, m_orientation, m_preview})
        box->setEnabled(have);
    const QSignalBlocker a(m_printer), b(m_orientation), c(m_preview);
    m_printer->clear();
    if (!have) {
        m_orientation->setCurrentIndex(-1);
        m_preview->setCurrentIndex(-1);
        return;
    }
    const auto& row = m_rows.at(r);
    if (m_printers.isEmpty()) {
        m_printer->addItem(noPrinterText());
        m_printer->setCurrentIndex(0);
    } else {
        QStringList names = m_printers;
        // With installed printers A and B and stored C, the list becomes C, A, B and C is
        // selected. An empty stored name adds nothing, and indexOf gives -1, so nothing is
        // selected.
        if (!row.printer.isEmpty() && !names.contains(row.printer))
            names.prepend(row.printer);
        m_printer->addItems(names);
        m_printer->setCurrentIndex(names.indexOf(row.printer));
    }
    // A stored value missing from the fixed lists gives index -1, so that combo shows empty.
    m_orientation->setCurrentIndex(setup::ReportSettings::orientations().indexOf(row.orientation));
    m_preview->setCurrentIndex(setup::ReportSettings::previews().indexOf(row.preview));
}

void ReportSetupPage::choose(Choice choice, QComboBox* box, int at) {
    const int r = m_grid->currentRow();
    if (r < 0 || r >= m_rows.size())
        return;
    // The orientation is stored by its internal name, shown by its caption.
    const QString text = choice == Choice::Orientation ? box->itemData(at).toString() : box->itemText(at);
    if (choice == Choice::Printer && !m_printers.contains(text))
        return; // the stored name or the "no printer" line: nothing new to store
    try {
        // The row is stored by its rowid before the cached row and the grid are touched, so a
        // failure leaves both as they were.
        m_settings.set(m_rows.at(r).rowid, choice, text);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
        showChoices();
        return;
    }
    auto& row = m_rows[r];
    (choice == Choice::Printer ? row.printer : choice == Choice::Orientation ? row.orientation : row.preview) = text;
    // The grid cell gets the shown text instead, for example "Landscape" for orLandscape.
    m_grid->item(r, columnOf(choice))->setText(box->itemText(at));
}

} // namespace tovan::ui
