/*
 * Lists the clutches of a date range, optionally narrowed to one species or common name, and below
 * them the hatchlings of the selected clutch. A refresh reads ClutchList into m_grid, copies it
 * into a model that a sort proxy shows, and selects the first row, which fills the hatchling grid.
 * Double clicks and Delete Record act on the m_grid row behind the current index and go back to
 * the main window through MainWindowHooks. The date range, the column layouts of both grids and
 * the window placement are read when the window opens and written when it closes. The static
 * s_open keeps a single window alive at a time.
 */
#include "ClutchRecordsWindow.h"

#include "app/ColumnTitles.h"
#include "app/MainReports.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"
#include "breeding/ClutchHatchlings.h"
#include "breeding/ClutchRecords.h"
#include "reports/run/ReportJob.h"
#include "reports/run/ReportRequest.h"
#include "reports/run/Selection.h"
#include "store/StoreError.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tovan::ui {

using breeding::ClutchList;
using store::errorText;

// Set by the constructor; as a QPointer it becomes null once the window closes and deletes itself,
// so showOnce then builds a new one.
QPointer<ClutchRecordsWindow> ClutchRecordsWindow::s_open;

namespace {

const QString headerKey = QStringLiteral("header");

// Both grids are read only and select one whole row. Rows are as tall as the font plus 6 pixels.
// Columns can be dragged to a new order, and that order is part of the header state kept in the
// grid's ini file.
QTableView* makeGrid(const QString& name, QAbstractItemModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionsMovable(true);
    return grid;
}

// Dates sort as dates and counts as numbers when a title is clicked.
QVariant sortKey(const QString& text, const QString& dateFormat) {
    // An empty cell keeps its empty text, so all blank cells sort together.
    if (text.isEmpty())
        return text;
    // With a format of "MM/dd/yyyy", "03/04/2024" becomes "2024-03-04". ISO text compares in date
    // order, which the displayed text does not do across years.
    const QDate d = QDate::fromString(text, dateFormat);
    if (d.isValid())
        return d.toString(Qt::ISODate);
    // A cell that is neither a date nor a number sorts by its own text. A number sorts by value:
    // "9" comes before "12", although as text it would come after.
    bool number = false;
    const double n = text.toDouble(&number);
    return number ? QVariant(n) : QVariant(text);
}

} // namespace

// Both files sit in the program folder; each holds only the saved state of one grid's horizontal
// header under headerKey.
QString ClutchRecordsWindow::clutchGridLayoutFile() { return QStringLiteral("clutchGLDBSortGrid1.ini"); }
QString ClutchRecordsWindow::hatchlingGridLayoutFile() { return QStringLiteral("clutchDBGrid1.ini"); }

ClutchRecordsWindow* ClutchRecordsWindow::showOnce(app::Session& session, app::Prompter& prompter,
                                                   MainReports& reports, MainWindowHooks hooks, QWidget* parent) {
    // A window that is already open is reused, so its filter, selection and layout are kept. The
    // hooks are then not replaced.
    ClutchRecordsWindow* w =
        s_open ? s_open.data() : new ClutchRecordsWindow(session, prompter, reports, std::move(hooks), parent);
    SecondaryWindow::showOver(w, parent); // centred over its opener, on the screen
    return w;
}

ClutchRecordsWindow::ClutchRecordsWindow(app::Session& session, app::Prompter& prompter, MainReports& reports,
                                         MainWindowHooks hooks, QWidget* parent)
    : QMainWindow(parent, SecondaryWindow::windowFlags), m_session(session), m_prompter(prompter),
      m_reports(reports), m_hooks(std::move(hooks)), m_job(std::make_unique<reports::ReportJob>(QStringLiteral("clutchLabels"))) {
    s_open = this;
    setObjectName(QStringLiteral("Tclutch"));
    // Esc closes it from any of its boxes and grids.
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    setWindowTitle(QStringLiteral("Clutch Records"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps refresh from running while the boxes are still being given their first values. The
    // single refresh follows once everything is set.
    m_loading = true;

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    const QString dateFormat = session.db().dateTextFormat();
    auto* dates = new QFormLayout;
    m_from = new QDateEdit(central);
    m_from->setObjectName(QStringLiteral("startDate"));
    m_to = new QDateEdit(central);
    m_to->setObjectName(QStringLiteral("endDate"));
    for (QDateEdit* e : {m_from, m_to}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(dateFormat);
    }
    dates->addRow(QStringLiteral("Record Start Date:"), m_from);
    dates->addRow(QStringLiteral("Record End Date:"), m_to);
    top->addLayout(dates);

    auto* filterBox = new QGroupBox(QStringLiteral("Filter type:"), central);
    filterBox->setObjectName(QStringLiteral("filterType"));
    auto* fb = new QHBoxLayout(filterBox);
    m_bySpecies = new QRadioButton(QStringLiteral("Species Name"), filterBox);
    m_bySpecies->setObjectName(QStringLiteral("bySpecies"));
    m_byCommonName = new QRadioButton(QStringLiteral("Common Name"), filterBox);
    m_byCommonName->setObjectName(QStringLiteral("byCommonName"));
    m_bySpecies->setChecked(true);
    auto* group = new QButtonGroup(filterBox);
    group->addButton(m_bySpecies);
    group->addButton(m_byCommonName);
    m_filter = new QComboBox(filterBox);
    m_filter->setObjectName(QStringLiteral("filterValue"));
    m_filter->setMinimumContentsLength(24);
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fb->addWidget(m_bySpecies);
    fb->addWidget(m_byCommonName);
    fb->addWidget(m_filter, 1);
    top->addWidget(filterBox, 1);

    auto* split = new QSplitter(Qt::Vertical, central);
    m_clutchModel = new QStandardItemModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_clutchModel);
    m_sorted->setSortRole(Qt::UserRole);
    m_clutches = makeGrid(QStringLiteral("clutchGrid"), m_sorted, split);
    m_clutches->setSortingEnabled(true);
    m_clutches->horizontalHeader()->setSortIndicatorShown(true);
    // Column -1 switches off sorting, so rows keep the order ClutchList returns until the user
    // clicks a column title.
    m_clutches->sortByColumn(-1, Qt::AscendingOrder); // the query's order until a title is clicked
    auto* hatchBox = new QWidget(split);
    auto* hb = new QVBoxLayout(hatchBox);
    hb->setContentsMargins(0, 0, 0, 0);
    hb->addWidget(new QLabel(QStringLiteral("Hatchling Records for Clutch:"), hatchBox));
    m_hatchModel = new QStandardItemModel(this);
    m_hatchlings = makeGrid(QStringLiteral("hatchlingGrid"), m_hatchModel, hatchBox);
    hb->addWidget(m_hatchlings);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    outer->addWidget(split, 1);
    setCentralWidget(central);
    buildMenus();

    // Opening: a year up to today, or the range kept from the last time.
    const auto [from, to] = ClutchList::openingRange(session.files(), dateFormat, QDate::currentDate());
    m_from->setDate(from);
    m_to->setDate(to);
    // The hatchling titles are taken from the ClutchHatchlings columns, independently of any rows.
    // A read failure is reported and leaves the grid without titles.
    try {
        m_hatchModel->setHorizontalHeaderLabels(
            ColumnTitles::of(breeding::ClutchHatchlings(session.db()).columns()));
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
    loadFilterValues();
    m_loading = false;
    refresh();

    const QString folder = session.folders().program;
    const QList<std::pair<QString, QTableView*>> grids{{clutchGridLayoutFile(), m_clutches},
                                                       {hatchlingGridLayoutFile(), m_hatchlings}};
    // This runs after the first refresh, so a saved header state replaces the column fit that
    // refresh may already have made. A grid is sized to its contents here only when no state was
    // saved, or the saved state is refused, and it already holds rows.
    for (const auto& [file, grid] : grids) {
        QSettings ini(folder + file, QSettings::IniFormat);
        const QByteArray state = ini.value(headerKey).toByteArray();
        if (!state.isEmpty() && grid->horizontalHeader()->restoreState(state))
            m_sized.insert(grid);
        else if (grid->model()->rowCount() > 0)
            sizeToContents(grid);
    }
    // The default size, used whenever restoreGeometry finds no saved placement or refuses it.
    resize(900, 600);
    QSettings win(folder + QStringLiteral("WIN.INI"), QSettings::IniFormat);
    // A kept placement; without one, showing centres it over its opener, on the screen.
    restoreGeometry(win.value(QStringLiteral("clutch/geometry")).toByteArray());

    // The signals are connected only after the first values are set, so building the window causes
    // no extra refreshes.
    connect(m_from, &QDateEdit::dateChanged, this, &ClutchRecordsWindow::refresh);
    connect(m_to, &QDateEdit::dateChanged, this, &ClutchRecordsWindow::refresh);
    // Only the species button is connected. Switching to the other name type toggles it off, and
    // switching back toggles it on, so each change loads the matching filter list once and
    // refreshes once.
    connect(m_bySpecies, &QRadioButton::toggled, this, [this] {
        loadFilterValues();
        refresh();
    });
    connect(m_filter, &QComboBox::currentIndexChanged, this, &ClutchRecordsWindow::refresh);
    connect(m_clutches->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ClutchRecordsWindow::fillHatchlings);
    connect(m_clutches, &QTableView::doubleClicked, this, &ClutchRecordsWindow::clutchDoubleClicked);
    connect(m_hatchlings, &QTableView::doubleClicked, this, &ClutchRecordsWindow::hatchlingDoubleClicked);
}

ClutchRecordsWindow::~ClutchRecordsWindow() = default;

void ClutchRecordsWindow::buildMenus() {
    // Gives each action an object name, links it to its slot and returns it, so a caller can
    // adjust the action further.
    const auto command = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    command(file, "Exit1", QStringLiteral("Exit"), [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    command(edit, "DeleteRecord1", QStringLiteral("Delete Record"), [this] { deleteRecord(); });
    QMenu* print = menuBar()->addMenu(QStringLiteral("Print"));
    QMenu* labels = print->addMenu(QStringLiteral("Print Barcode Labels for Clutch"));
    // The flag passed to printLabels picks the label size: false for 2.25 x 1.25 inch, true for 3
    // x 1 inch.
    command(labels, "labels225x125", QStringLiteral("2.25 x 1.25 Inch"), [this] { printLabels(false); });
    command(labels, "labels3x1", QStringLiteral("3 x 1 Inch"), [this] { printLabels(true); });
    // Not shown: the main window's card of the animal shown, as its "CageCard" button prints it.
    command(print, "cageCardsForClutch", QStringLiteral("Print Cage Cards for Clutch"),
            [this] { m_reports.printCageCard(); })
        ->setVisible(false);
}

ClutchList::FilterType ClutchRecordsWindow::filterType() const {
    return m_byCommonName->isChecked() ? ClutchList::FilterType::CommonName : ClutchList::FilterType::SpeciesName;
}

void ClutchRecordsWindow::loadFilterValues() {
    // The caller's m_loading value is put back at the end. Clearing and refilling the combo raises
    // currentIndexChanged, and this stops each of those signals from starting its own refresh; the
    // caller refreshes afterwards.
    const bool loading = m_loading;
    m_loading = true;
    m_filter->clear();
    try {
        m_filter->addItems(ClutchList(m_session.db()).filterValues(filterType()));
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        // If the values cannot be read, the combo still gets its show-all entry, so index 0 exists
        // and the list stays unfiltered.
        m_filter->addItem(ClutchList::showAll());
    }
    m_filter->setCurrentIndex(0);
    m_loading = loading;
}

void ClutchRecordsWindow::refresh() {
    if (m_loading)
        return;
    ClutchList::Query query;
    query.from = m_from->date();
    query.to = m_to->date();
    query.type = filterType();
    // Index 0 holds the show-all entry. Selecting it sends an empty value, meaning no species or
    // common-name filter.
    query.value = m_filter->currentIndex() > 0 ? m_filter->currentText() : QString();
    try {
        m_grid = ClutchList(m_session.db()).read(query);
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        m_grid = {};
    }
    const QString dateFormat = m_session.db().dateTextFormat();
    // The columns stay, so a restored or dragged layout survives every refresh.
    m_clutchModel->setRowCount(0);
    if (m_clutchModel->columnCount() != m_grid.columns.size())
        m_clutchModel->setHorizontalHeaderLabels(ColumnTitles::of(m_grid.columns));
    for (const QStringList& row : std::as_const(m_grid.rows)) {
        QList<QStandardItem*> items;
        for (const QString& text : row) {
            auto* item = new QStandardItem(text);
            // The proxy sorts on Qt::UserRole, so each cell stores its typed key next to the text
            // it shows.
            item->setData(sortKey(text, dateFormat), Qt::UserRole);
            items << item;
        }
        m_clutchModel->appendRow(items);
    }
    // The first refresh that brings rows fits the columns. After that the widths are left to the
    // user and to the saved layout.
    if (!m_sized.contains(m_clutches) && m_clutchModel->rowCount() > 0)
        sizeToContents(m_clutches);
    if (m_sorted->rowCount() > 0)
        m_clutches->setCurrentIndex(m_sorted->index(0, 0));
    // Called here as well so the hatchling grid matches the new list even when no current-row
    // signal fires. With no rows, it asks for the hatchlings of an empty clutch id.
    fillHatchlings();
}

int ClutchRecordsWindow::selectedRow() const {
    const QModelIndex at = m_clutches->currentIndex();
    // The proxy may show the rows in a sorted order. The source row equals the row's index in
    // m_grid.rows, because refresh appends the rows in that same order.
    return at.isValid() ? m_sorted->mapToSource(at).row() : -1;
}

void ClutchRecordsWindow::fillHatchlings() {
    const int row = selectedRow();
    const QString clutchId = row >= 0 ? m_grid.rows.at(row).value(m_grid.clutchIdColumn) : QString();
    breeding::ClutchHatchlings::Grid grid;
    try {
        grid = breeding::ClutchHatchlings(m_session.db()).of(clutchId);
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
    m_hatchModel->setRowCount(0);
    for (const QStringList& r : std::as_const(grid.rows)) {
        QList<QStandardItem*> items;
        for (const QString& text : r)
            items << new QStandardItem(text);
        m_hatchModel->appendRow(items);
    }
    if (!m_sized.contains(m_hatchlings) && m_hatchModel->rowCount() > 0)
        sizeToContents(m_hatchlings);
}

void ClutchRecordsWindow::sizeToContents(QTableView* grid) {
    grid->resizeColumnsToContents();
    m_sized.insert(grid);
}

QStringList ClutchRecordsWindow::hatchlingIds() const {
    QStringList ids;
    // Column 0 of the hatchling grid holds each hatchling's id; clutchDoubleClicked and
    // printLabels both rely on it.
    for (int r = 0; r < m_hatchModel->rowCount(); ++r)
        ids << m_hatchModel->index(r, 0).data().toString();
    return ids;
}

void ClutchRecordsWindow::clutchDoubleClicked() {
    const int row = selectedRow();
    if (row < 0 || !m_hooks.openClutch)
        return;
    const QStringList& r = m_grid.rows.at(row);
    // When the hook returns false the female is not among the main window's animals. The user is
    // told, and this window stays open.
    if (!m_hooks.openClutch(r.value(m_grid.femaleIdColumn), r.value(m_grid.clutchIdColumn))) {
        m_prompter.information(QStringLiteral("Inactive Animal Record."));
        return;
    }
    close();
}

void ClutchRecordsWindow::hatchlingDoubleClicked() {
    const QModelIndex at = m_hatchlings->currentIndex();
    if (!at.isValid() || !m_hooks.openAnimal)
        return;
    if (!m_hooks.openAnimal(m_hatchModel->index(at.row(), 0).data().toString())) {
        m_prompter.information(QStringLiteral("Inactive Animal Record."));
        return;
    }
    close();
}

void ClutchRecordsWindow::deleteRecord() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const QStringList& r = m_grid.rows.at(row);
    const QString femaleId = r.value(m_grid.femaleIdColumn);
    const QString clutchId = r.value(m_grid.clutchIdColumn);
    try {
        // removeAsked asks the user first. A false return means nothing was removed, so nothing is
        // refreshed or announced.
        if (!breeding::ClutchRecords(m_session.db()).removeAsked(m_prompter, femaleId, clutchId))
            return;
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        return;
    }
    // After a deletion the list is read again, and the main window is told so it can update its
    // own clutch data.
    refresh();
    if (m_hooks.clutchesChanged)
        m_hooks.clutchesChanged();
}

void ClutchRecordsWindow::printLabels(bool freedom) {
    // The labels cover the hatchlings of the clutch currently selected, as shown in the lower
    // grid.
    const QStringList ids = hatchlingIds();
    if (ids.isEmpty()) {
        m_prompter.message(QStringLiteral("No records to print."));
        return;
    }
    reports::ReportRequest r;
    r.job = m_job.get();
    r.reportFile = freedom ? QStringLiteral("Reports/barcodelabelsinglerollfreedom.rpt")
                           : QStringLiteral("Reports/barcodelabelsingleroll.rpt");
    r.selection = reports::Selection::idList(ids);
    r.setGroup(QStringLiteral("Barcode Labels"));
    m_reports.run(r);
}

void ClutchRecordsWindow::closeEvent(QCloseEvent* event) {
    try {
        // Stores the current range so that openingRange offers it the next time the window opens.
        // A failure is reported, and the window still closes.
        ClutchList::saveRange(m_session.files(), m_session.db().dateTextFormat(), m_from->date(), m_to->date());
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
    const QString folder = m_session.folders().program;
    const QList<std::pair<QString, QTableView*>> grids{{clutchGridLayoutFile(), m_clutches},
                                                       {hatchlingGridLayoutFile(), m_hatchlings}};
    for (const auto& [file, grid] : grids) {
        // Widths of a grid that never held a row are those of its empty headers: not kept.
        if (!m_sized.contains(grid))
            continue;
        QSettings ini(folder + file, QSettings::IniFormat);
        ini.setValue(headerKey, grid->horizontalHeader()->saveState());
    }
    // The placement is always saved, and the next window restores it in its constructor.
    QSettings win(folder + QStringLiteral("WIN.INI"), QSettings::IniFormat);
    win.setValue(QStringLiteral("clutch/geometry"), saveGeometry());
    event->accept();
}

} // namespace tovan::ui
