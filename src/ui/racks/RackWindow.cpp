/*
 * Builds and runs the rack operations dialog: a left panel to pick or create a rack, its
 * maintenance box, the record date and the select, prepare and post feeding steps; a central stack
 * whose page 0 is the RackGrid and page 1 the scanner build page; a hidden food editor; and the
 * menus. Each action makes a short-lived RackStore, RackPlacement or RackFeedings on the session
 * database and then redraws the grid from the store. m_filling mutes the rack combo's handler
 * during programmatic changes, m_creating switches the panel into new-rack mode, and m_target
 * holds the tub the cell menu was opened on for that menu's actions. Showing the dialog locks its
 * parent, and a non-spontaneous hide resets the visit's working data and unlocks it.
 */
#include "RackWindow.h"

#include "app/ColumnLimit.h"
#include "app/CommandButton.h"
#include <QAbstractButton>
#include <QFileInfo>

#include "RackFindWindow.h"
#include "RackGrid.h"
#include "RackMaintenanceBox.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"
#include "feeding/FoodItemsList.h"
#include "racks/RackAnimalPicker.h"
#include "racks/RackFeedings.h"
#include "racks/RackPlacement.h"
#include "racks/RackReports.h"
#include "racks/RackSheet.h"
#include "racks/RackStore.h"
#include "records/AnimalRecord.h"
#include "reports/PrinterService.h"
#include "reports/run/ReportRunner.h"

#include <QApplication>
#include <QHideEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <type_traits>

namespace tovan::ui {

using racks::RackStore;

namespace {

QLabel* boldLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The wait cursor for the length of a pass.
struct BusyCursor {
    // The destructor restores the override cursor even when the work throws, so set and restore
    // always pair up.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

RackWindow::RackWindow(app::Session& session, records::AnimalRecord& animal, app::Prompter& prompter,
                       QWidget* parent)
    : QDialog(parent, SecondaryWindow::windowFlags), m_session(session), m_animal(animal), m_prompter(prompter) {
    setObjectName(QStringLiteral("Track"));
    setWindowTitle(QStringLiteral("Rack Operations"));
    resize(1000, 680);
    build();
}

void RackWindow::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    // Menus are built before buildLeft, so the "RackMaintDueReport1" action already exists when
    // buildLeft looks it up by name.
    buildMenus(bar);

    auto* body = new QHBoxLayout;
    body->addWidget(buildLeft());
    auto* centre = new QVBoxLayout;
    m_foodEditor = buildFoodEditor();
    centre->addWidget(m_foodEditor);
    // Page order matters: index 0 is the grid and index 1 the scan page, as every setCurrentIndex
    // call assumes.
    m_centre = new QStackedWidget(this);
    m_grid = new RackGrid(m_centre);
    m_centre->addWidget(m_grid);
    auto* scanPage = new QWidget(m_centre);
    auto* scanLayout = new QVBoxLayout(scanPage);
    // The scanned lines beside the tubs they land in, so the keeper sees the result before it is made.
    auto* scanColumns = new QHBoxLayout;
    m_scans = new QPlainTextEdit(scanPage);
    m_scans->setObjectName(QStringLiteral("ScanLines"));
    scanColumns->addWidget(m_scans, 1);
    auto* planColumn = new QVBoxLayout;
    planColumn->addWidget(new QLabel(QStringLiteral("Each line goes into:"), scanPage));
    m_scanPlan = new QListWidget(scanPage);
    m_scanPlan->setObjectName(QStringLiteral("ScanPlan"));
    m_scanPlan->setFocusPolicy(Qt::NoFocus);
    m_scanPlan->setWordWrap(true);
    m_scanPlan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    planColumn->addWidget(m_scanPlan, 1);
    scanColumns->addLayout(planColumn, 1);
    scanLayout->addLayout(scanColumns, 1);
    // An empty first line is either tub 1 left empty or the Enter some scanners type before each code.
    m_firstLineChoice = new QWidget(scanPage);
    m_firstLineChoice->setObjectName(QStringLiteral("FirstLineChoice"));
    auto* choice = new QHBoxLayout(m_firstLineChoice);
    choice->setContentsMargins(0, 0, 0, 0);
    choice->addWidget(new QLabel(QStringLiteral("The first line is empty:"), m_firstLineChoice));
    m_leadingEnter = new QRadioButton(QStringLiteral("my scanner types Enter before each code"), m_firstLineChoice);
    m_leadingEnter->setObjectName(QStringLiteral("FirstLineLeadingEnter"));
    // Leading Enter is the default reading of an empty first line; startScannerBuild sets it again
    // for each build.
    m_leadingEnter->setChecked(true);
    auto* tubOneEmpty = new QRadioButton(QStringLiteral("tub 1 stays as it is"), m_firstLineChoice);
    tubOneEmpty->setObjectName(QStringLiteral("FirstLineTubOneEmpty"));
    choice->addWidget(m_leadingEnter);
    choice->addWidget(tubOneEmpty);
    choice->addStretch();
    scanLayout->addWidget(m_firstLineChoice);
    auto* scanButtons = new QHBoxLayout;
    auto* process = new QPushButton(QStringLiteral("Process Scans"), scanPage);
    process->setObjectName(QStringLiteral("ProcessScans"));
    auto* cancelScans = new QPushButton(QStringLiteral("Cancel"), scanPage);
    cancelScans->setObjectName(QStringLiteral("CancelScans"));
    scanButtons->addWidget(process);
    scanButtons->addWidget(cancelScans);
    scanButtons->addStretch();
    scanLayout->addLayout(scanButtons);
    m_centre->addWidget(scanPage);
    centre->addWidget(m_centre, 1);
    centre->addWidget(RackGrid::legend(this));
    auto* hoverRow = new QHBoxLayout;
    hoverRow->addWidget(
        new QLabel(QStringLiteral("Hold down the shift key with the mouse over a tub to see the animal name."), this));
    m_name = boldLabel(QStringLiteral("AnimalName"), this);
    hoverRow->addWidget(m_name, 1);
    centre->addLayout(hoverRow);
    body->addLayout(centre, 1);
    outer->addLayout(body, 1);

    connect(process, &QPushButton::clicked, this, &RackWindow::processScans);
    // Cancel only switches pages; the scanned text stays until the next startScannerBuild clears
    // it.
    connect(cancelScans, &QPushButton::clicked, this, [this] { m_centre->setCurrentIndex(0); });
    // The plan is rebuilt on each keystroke. The two radio buttons share a parent and exclude each
    // other, so watching toggled on one of them catches every change of choice.
    connect(m_scans, &QPlainTextEdit::textChanged, this, &RackWindow::showScanPlan);
    connect(m_leadingEnter, &QRadioButton::toggled, this, &RackWindow::showScanPlan);
    connect(m_grid, &RackGrid::hovered, this, &RackWindow::hover);
    connect(m_grid, &RackGrid::menuRequested, this, &RackWindow::showCellMenu);
    connect(m_grid, &RackGrid::tubDoubleClicked, this, &RackWindow::goToAnimal);
    // Leaves new-rack mode; this needs the create box, maintenance box and combo that buildLeft
    // made.
    setCreating(false);
}

QWidget* RackWindow::buildLeft() {
    auto* left = new QWidget(this);
    left->setFixedWidth(250);
    auto* l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    m_cancelNew = new QPushButton(QStringLiteral("Cancel New Rack"), left);
    m_cancelNew->setObjectName(QStringLiteral("CancelNewRack"));
    l->addWidget(m_cancelNew);
    l->addWidget(new QLabel(QStringLiteral("Select Rack"), left));
    m_select = new QComboBox(left);
    m_select->setObjectName(QStringLiteral("SelectRack"));
    l->addWidget(m_select);
    l->addWidget(new QLabel(QStringLiteral("Rackid"), left));
    m_rackId = new QLineEdit(left);
    m_rackId->setObjectName(QStringLiteral("Rackid"));
    limitToColumn(m_rackId, QStringLiteral("rack"), QStringLiteral("Rackid"));
    l->addWidget(m_rackId);

    m_createBox = new QWidget(left);
    auto* create = new QFormLayout(m_createBox);
    create->setContentsMargins(0, 0, 0, 0);
    m_columns = new QSpinBox(m_createBox);
    m_columns->setObjectName(QStringLiteral("NumberOfColumns"));
    m_rows = new QSpinBox(m_createBox);
    m_rows->setObjectName(QStringLiteral("NumberOfRows"));
    // A value of 0 is allowed here but never drawn, since the preview needs both counts above 0.
    for (QSpinBox* s : {m_columns, m_rows})
        s->setRange(0, 999);
    create->addRow(QStringLiteral("Number of Columns:"), m_columns);
    create->addRow(QStringLiteral("Number of Rows"), m_rows);
    auto* createButton = new QPushButton(QStringLiteral("Create Rack"), m_createBox);
    createButton->setObjectName(QStringLiteral("CreateRack"));
    create->addRow(createButton);
    l->addWidget(m_createBox);

    m_maint = new RackMaintenanceBox(m_session.db(), left);
    l->addWidget(m_maint);
    // Both lookups go by object name, one set in RackMaintenanceBox and one in buildMenus; if
    // either is not found the button is not linked and stays disabled.
    auto* maintButton = m_maint->findChild<QAbstractButton*>(QStringLiteral("PrintRackMaint"));
    auto* maintReport = findChild<QAction*>(QStringLiteral("RackMaintDueReport1"));
    if (maintButton && maintReport)
        followCommand(maintButton, maintReport);

    l->addWidget(new QLabel(QStringLiteral("Date for Records:"), left));
    m_date = new QDateEdit(QDate::currentDate(), left);
    m_date->setObjectName(QStringLiteral("DateForRecords"));
    m_date->setCalendarPopup(true);
    l->addWidget(m_date);
    auto* all = new QPushButton(QStringLiteral("Select All"), left);
    all->setObjectName(QStringLiteral("SelectAll"));
    auto* prep = new QPushButton(QStringLiteral("Prep. Feedings"), left);
    prep->setObjectName(QStringLiteral("PrepFeedings"));
    m_post = new QPushButton(QStringLiteral("Post Feedings"), left);
    m_post->setObjectName(QStringLiteral("PostFeedings"));
    m_post->setEnabled(false);
    m_progress = new QProgressBar(left);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setValue(0);
    // Alt keys for the evening's three steps; the captions stay as keepers know them.
    for (const auto& [button, key] : {std::pair{all, Qt::Key_A}, std::pair{prep, Qt::Key_R}, std::pair{m_post, Qt::Key_O}}) {
        button->setShortcut(QKeySequence(Qt::ALT | key));
        button->setToolTip(button->text() + QStringLiteral(" (") +
                           button->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{all, prep, m_post, m_progress})
        l->addWidget(w);
    l->addStretch();

    connect(m_select, &QComboBox::currentTextChanged, this, [this](const QString& id) {
        // Programmatic combo changes (m_filling) and the cleared combo in new-rack mode must not
        // select a rack.
        if (!m_filling && !m_creating)
            selectRack(id);
    });
    // The empty grid is only previewed in new-rack mode and once both counts are above 0.
    connect(m_columns, &QSpinBox::valueChanged, this, [this] {
        if (m_creating && m_columns->value() > 0 && m_rows->value() > 0)
            m_grid->drawEmpty(m_columns->value(), m_rows->value());
    });
    connect(m_rows, &QSpinBox::valueChanged, this, [this] {
        if (m_creating && m_columns->value() > 0 && m_rows->value() > 0)
            m_grid->drawEmpty(m_columns->value(), m_rows->value());
    });
    connect(createButton, &QPushButton::clicked, this, &RackWindow::createRack);
    connect(m_cancelNew, &QPushButton::clicked, this, &RackWindow::cancelNewRack);
    connect(all, &QPushButton::clicked, this, &RackWindow::selectAll);
    connect(prep, &QPushButton::clicked, this, &RackWindow::prepareFeedings);
    connect(m_post, &QPushButton::clicked, this, &RackWindow::postFeedings);
    return left;
}

QWidget* RackWindow::buildFoodEditor() {
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("FoodEditor"));
    auto* l = new QHBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Food Item Changes: ----->"), w));
    m_foodType = new QComboBox(w);
    m_foodType->setObjectName(QStringLiteral("FoodType"));
    m_foodType->setEditable(true);
    limitToColumn(m_foodType, QStringLiteral("tubs"), QStringLiteral("Foodtype"));
    m_foodType->setMinimumContentsLength(18);
    m_foodState = new QComboBox(w);
    m_foodState->setObjectName(QStringLiteral("FoodState"));
    m_foodState->addItem(QString());
    m_foodState->addItems(racks::RackFeedings::foodStates());
    m_foodQty = new QSpinBox(w);
    m_foodQty->setObjectName(QStringLiteral("FoodQty"));
    m_foodQty->setRange(0, activity::ActivityStore::MaxFoodQty);
    auto* ok = new QPushButton(QStringLiteral("OK"), w);
    ok->setObjectName(QStringLiteral("FoodOk"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), w);
    cancel->setObjectName(QStringLiteral("FoodCancel"));
    for (QWidget* c : std::initializer_list<QWidget*>{m_foodType, m_foodState, m_foodQty, ok, cancel})
        l->addWidget(c);
    l->addStretch();
    connect(ok, &QPushButton::clicked, this, &RackWindow::foodOk);
    connect(cancel, &QPushButton::clicked, this, &RackWindow::closeFoodEditor);
    w->hide();
    return w;
}

void RackWindow::buildMenus(QWidget* barWidget) {
    auto* bar = static_cast<QMenuBar*>(barWidget);
    // Passing nullptr instead of a slot makes a disabled action with no connection; any other slot
    // is connected to triggered.
    auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        if constexpr (!std::is_same_v<decltype(slot), std::nullptr_t>)
            connect(a, &QAction::triggered, this, slot);
        else
            a->setEnabled(false);
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    add(file, "NewRack1", QStringLiteral("New Rack"), {}, [this] { newRack(); });
    add(file, "Close1", QStringLiteral("Close"), {}, [this] { close(); });
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    add(edit, "ClearRack1", QStringLiteral("Clear Rack"), {}, [this] { clearRack(); });
    add(edit, "DeleteRack1", QStringLiteral("Delete Rack"), {}, [this] { deleteRack(); });
    add(edit, "BuildRackWithScanner1", QStringLiteral("Build Rack With Scanner"), {},
        [this] { startScannerBuild(); });
    QMenu* print = bar->addMenu(QStringLiteral("&Print"));
    // Report actions are only enabled when the session's report runner has outputs.
    const bool reports = m_session.reportRunner().outputs() != nullptr;
    add(print, "CageCards5x7", QStringLiteral("5x7 Cage Cards for Rack"), QKeySequence(Qt::Key_F5),
        [this] { printCageCards(true); })
        ->setEnabled(reports);
    add(print, "CageCard4x6", QStringLiteral("4x6 Cage Card for Rack"), QKeySequence(Qt::Key_F4),
        [this] { printCageCards(false); })
        ->setEnabled(reports);
    // Stays disabled until setPrinterService gets a printer.
    m_printSheet = add(print, "PrintRackSheet1", QStringLiteral("Print Rack Sheet"),
                       QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printSheet(); });
    m_printSheet->setEnabled(false);
    // Enabled while its report file is there; the box's button runs the same report.
    QAction* maint = add(print, "RackMaintDueReport1", QStringLiteral("Rack Maint. Due Report"),
                         QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
                             m_session.reportRunner().run(racks::RackReports::maintenance(m_job));
                         });
    // The maintenance report also needs its report file in the base folder; this is checked once,
    // when the menus are built.
    maint->setEnabled(reports && QFileInfo::exists(m_session.folders().baseFile(
                                     QString::fromLatin1(racks::RackReports::maintenanceFile()))));

}

QString RackWindow::rackId() const {
    return m_rackId->text();
}

// findText gives -1 when the ID is missing, leaving no selection; m_filling keeps these changes
// from calling selectRack.
void RackWindow::fillRackBox(const QString& select) {
    m_filling = true;
    m_select->clear();
    m_select->addItems(RackStore(m_session.db()).ids());
    m_select->setCurrentIndex(m_select->findText(select));
    m_filling = false;
}

void RackWindow::open(const QString& preferred) {
    RackStore racks(m_session.db());
    const QStringList ids = racks.ids();
    // Example: preferred "R2" in ["R1","R2"] opens R2; an unknown preferred opens R1; with no
    // racks, first is empty and the grid is cleared.
    const QString first = ids.contains(preferred) ? preferred : ids.value(0);
    fillRackBox(first);
    m_date->setDisplayFormat(m_session.db().dateTextFormat());
    m_date->setDate(QDate::currentDate());
    m_post->setEnabled(false);
    selectRack(first);
    show();
    raise();
    activateWindow();
}

void RackWindow::selectRack(const QString& id) {
    m_rackId->setText(id);
    // The combo is only touched when it differs, under m_filling, so selectRack does not call
    // itself again.
    if (m_select->currentText() != id) {
        m_filling = true;
        m_select->setCurrentIndex(m_select->findText(id));
        m_filling = false;
    }
    redraw();
    refreshMaintenance();
}

void RackWindow::redraw() {
    const QString id = rackId();
    RackStore racks(m_session.db());
    const std::optional<racks::Rack> rack = id.isEmpty() ? std::nullopt : racks.rack(id);
    // An empty ID or an ID the store does not know leaves a grid with no rows or columns.
    if (!rack) {
        m_grid->clear();
        m_grid->setRowCount(0);
        m_grid->setColumnCount(0);
        return;
    }
    m_grid->draw(rack->id, rack->columns, rack->rows, racks.tubs(id));
}

void RackWindow::refreshMaintenance() {
    m_maint->showRack(rackId());
}

void RackWindow::markComplete(int chore) {
    m_maint->markComplete(chore);
}

// In new-rack mode the rack ID becomes editable and the combo is locked, so a rack can't be
// switched halfway through.
void RackWindow::setCreating(bool on) {
    m_creating = on;
    m_createBox->setVisible(on);
    m_cancelNew->setVisible(on);
    m_rackId->setEnabled(on);
    m_select->setEnabled(!on);
    m_maint->setVisible(!on);
}

void RackWindow::newRack() {
    m_centre->setCurrentIndex(0);
    setCreating(true);
    m_filling = true;
    // Clearing the combo under m_filling leaves the rack ID box free for the new name without
    // selecting anything.
    m_select->setCurrentIndex(-1);
    m_filling = false;
    m_columns->setValue(1);
    m_rows->setValue(1);
    // setValue(1) emits nothing when a count is already 1, so the empty 1x1 grid is drawn here
    // explicitly.
    m_grid->drawEmpty(1, 1);
    m_rackId->setText(QStringLiteral("Enter Rack ID Here"));
    m_rackId->selectAll();
    m_rackId->setFocus();
}

void RackWindow::createRack() {
    const RackStore::Created r =
        RackStore(m_session.db()).create(m_rackId->text(), m_columns->value(), m_rows->value());
    // On refusal, new-rack mode stays on so the ID or counts can be corrected and Create pressed
    // again.
    if (!r.created) {
        m_prompter.message(r.refusal); // the new rack stays open for correction
        return;
    }
    setCreating(false);
    fillRackBox(r.rack.id);
    selectRack(r.rack.id);
}

void RackWindow::cancelNewRack() {
    setCreating(false);
    // Cancelling closes the whole window rather than going back to a rack.
    close();
}

void RackWindow::clearRack() {
    if (rackId().isEmpty() || m_creating)
        return;
    // The store asks its own questions through the prompter; only a completed clear or delete
    // tells listeners and closes the window.
    if (!RackStore(m_session.db()).clear(rackId(), m_prompter))
        return;
    emit animalsChanged();
    close();
}

void RackWindow::deleteRack() {
    if (rackId().isEmpty() || m_creating)
        return;
    if (!RackStore(m_session.db()).remove(rackId(), m_prompter))
        return;
    emit animalsChanged();
    close();
}

void RackWindow::startScannerBuild() {
    // Needs an existing rack that is not being created.
    if (rackId().isEmpty() || m_creating)
        return;
    m_prompter.message(racks::RackPlacement::scanStartMessage());
    m_prompter.message(racks::RackPlacement::scanBlankMessage());
    m_leadingEnter->setChecked(true);
    m_scans->clear();
    showScanPlan();
    m_centre->setCurrentIndex(1);
    m_scans->setFocus();
}

QStringList RackWindow::scanLines() const {
    // Example: "A1\nB2\n" splits into "A1", "B2" and ""; the trailing empty line is dropped,
    // leaving two. A single empty line is kept.
    QStringList lines = m_scans->toPlainText().split(QLatin1Char('\n'));
    // The Enter after the last code opens a line no tub belongs to.
    if (lines.size() > 1 && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

racks::RackPlacement::EmptyFirstLine RackWindow::emptyFirstLine() const {
    return m_leadingEnter->isChecked() ? racks::RackPlacement::EmptyFirstLine::LeadingEnter
                                       : racks::RackPlacement::EmptyFirstLine::TubOneEmpty;
}

void RackWindow::showScanPlan() {
    const QStringList lines = scanLines();
    // The choice only matters, and is only shown, when the first line is empty and more lines
    // follow.
    m_firstLineChoice->setVisible(racks::RackPlacement::startsEmpty(lines) && lines.size() > 1);
    m_scanPlan->clear();
    // Without a rack or any scanned text there is nothing to plan.
    if (rackId().isEmpty() || m_scans->toPlainText().isEmpty())
        return;
    QList<racks::RackPlacement::ScanLine> plan;
    try {
        plan = racks::RackPlacement(m_session.db()).scanPlan(rackId(), lines, emptyFirstLine());
    } catch (const std::exception& e) {
        // The exception text takes the place of the plan until the next change rebuilds it.
        m_scanPlan->addItem(QString::fromUtf8(e.what())); // the store is busy: the plan shows on the next line
        return;
    }
    for (const racks::RackPlacement::ScanLine& line : plan) {
        QString text = QStringLiteral("Bin %1: ").arg(line.tub);
        if (line.code.isEmpty())
            text += QStringLiteral("left as it is");
        else if (line.placed())
            text += line.animalId + QStringLiteral(" (") + line.code + QLatin1Char(')');
        else
            text += line.code + QStringLiteral(": not placed. ") + line.refusals.join(QLatin1Char(' '));
        auto* item = new QListWidgetItem(text, m_scanPlan);
        // Codes that could not be placed are shown in dark red; empty lines and placed codes keep
        // the default colour.
        if (!line.code.isEmpty() && !line.placed())
            item->setForeground(QColor(0xb0, 0x00, 0x00));
    }
}

void RackWindow::processScans() {
    // The outcome of buildWithScanner is not checked: the window goes back to the grid, tells
    // listeners and closes either way.
    racks::RackPlacement(m_session.db()).buildWithScanner(rackId(), scanLines(), m_prompter, emptyFirstLine());
    m_centre->setCurrentIndex(0);
    emit animalsChanged();
    close();
}

void RackWindow::setPrinterService(reports::PrinterService* printer) {
    m_printer = printer;
    // Print Rack Sheet follows the printer: enabled with one, disabled without.
    m_printSheet->setEnabled(printer != nullptr);
}

void RackWindow::printSheet() {
    RackStore racks(m_session.db());
    const std::optional<racks::Rack> rack = racks.rack(rackId());
    // Nothing prints without a printer, for an unknown rack, or in new-rack mode.
    if (!m_printer || !rack || m_creating)
        return;
    m_printer->print(racks::RackSheet::build(*rack, racks.tubs(rack->id)), m_printer->defaultPrinterName());
}

void RackWindow::printCageCards(bool fiveBySeven) {
    if (rackId().isEmpty() || m_creating)
        return;
    using racks::RackReports::CardSize;
    m_session.reportRunner().run(racks::RackReports::cageCards(
        m_session.db(), rackId(), fiveBySeven ? CardSize::FiveBySeven : CardSize::FourBySix, m_job));
}

void RackWindow::showCellMenu(int tub, const QPoint& at) {
    // m_target is set before the menu opens; exec blocks, so the chosen action runs while the
    // stack-held menu still exists, and every action reads this tub.
    m_target = tub;
    // Rebuilt at every opening.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("CellMenu"));
    connect(menu.addAction(QStringLiteral("Select/Deselect")), &QAction::triggered, this, &RackWindow::toggleTarget);
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Change Food Item")), &QAction::triggered, this, &RackWindow::changeFood);
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Place Animal in Bin")), &QAction::triggered, this, [this] {
        // The find window is made once and kept as a child, so the picked connection is also made
        // only once.
        if (!m_find) {
            m_find = new RackFindWindow(racks::RackAnimalPicker(m_session.db()), m_session.collectionFilter(), this);
            connect(m_find, &RackFindWindow::picked, this, &RackWindow::placeAnimal);
        }
        m_find->show();
        m_find->raise();
    });
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Remove Animal from Bin")), &QAction::triggered, this,
            &RackWindow::removeFromTarget);
    menu.addSeparator();
    menu.exec(at);
}

void RackWindow::toggleTarget() {
    RackStore(m_session.db()).toggleMark(rackId(), m_target);
    redraw();
}

void RackWindow::selectAll() {
    if (rackId().isEmpty())
        return;
    RackStore(m_session.db()).selectAll(rackId());
    redraw();
}

void RackWindow::prepareFeedings() {
    if (rackId().isEmpty())
        return;
    racks::RackFeedings::Prepared prepared;
    {
        BusyCursor busy;
        // A 0..0 range turns the progress bar into a busy indicator while prepare runs.
        m_progress->setRange(0, 0);
        prepared = racks::RackFeedings(m_session).prepare(rackId());
        m_progress->setRange(0, 100);
    }
    // Posting is only offered after a prepare in this visit; hideEvent and open disable it again.
    m_post->setEnabled(true);
    redraw();
    m_prompter.message(racks::RackFeedings::preparedMessage());
    // The never-fed warning follows the general message, only when prepare reports such animals.
    if (!prepared.neverFed.isEmpty())
        m_prompter.warning(racks::RackFeedings::neverFedMessage(prepared.neverFed));
    m_progress->setValue(0);
}

void RackWindow::changeFood() {
    const std::optional<racks::Tub> tub = RackStore(m_session.db()).tub(rackId(), m_target);
    // Food can only be changed on a tub whose flag is true; an unset or false flag does nothing.
    if (!tub || tub->flagged != true)
        return;
    m_foodType->clear();
    m_foodType->addItems(feeding::FoodItemsList::read(m_session.files()));
    m_foodType->setCurrentText(tub->foodType);
    m_foodState->setCurrentText(tub->foodState);
    m_foodQty->setValue(tub->foodQty.value_or(0));
    m_foodEditor->show();
    // The grid is locked while the editor is open so m_target can't change under it;
    // closeFoodEditor unlocks it.
    m_grid->setEnabled(false);
}

void RackWindow::foodOk() {
    // The food type is trimmed; a quantity of 0 is passed on as it is.
    racks::RackFeedings(m_session).setFood(rackId(), m_target, m_foodType->currentText().trimmed(),
                                           m_foodState->currentText(), m_foodQty->value());
    closeFoodEditor();
    redraw();
}

void RackWindow::closeFoodEditor() {
    m_foodEditor->hide();
    m_grid->setEnabled(true);
}

void RackWindow::postFeedings() {
    if (!m_prompter.confirm(racks::RackFeedings::postQuestion()))
        return;
    {
        // A post that fails leaves the window as it was: feedings prepared, Post Feedings enabled.
        BusyCursor busy;
        m_progress->setRange(0, 0);
        // The guard resets the bar even if post throws; the exception then skips the lines below,
        // so Post Feedings stays enabled.
        const auto idle = qScopeGuard([this] { m_progress->setRange(0, 100); });
        racks::RackFeedings(m_session).post(rackId(), m_date->date(), m_prompter);
    }
    m_post->setEnabled(false);
    redraw();
    m_prompter.message(racks::RackFeedings::postedMessage());
    m_progress->setValue(0);
    emit activitiesChanged();
    close();
}

void RackWindow::placeAnimal(const QString& animalId) {
    if (racks::RackPlacement(m_session.db()).place(rackId(), m_target, animalId, m_prompter))
        emit animalsChanged();
    redraw();
}

void RackWindow::removeFromTarget() {
    if (racks::RackPlacement(m_session.db()).removeFromTub(rackId(), m_target))
        emit animalsChanged();
    redraw();
}

void RackWindow::hover(std::optional<int> tub) {
    m_hoverTub = tub;
    m_name->clear();
    // The Shift key is read when a cell is entered, so pressing it while resting on a tub shows
    // nothing until the mouse enters a cell.
    if (!tub || !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
        return;
    if (const std::optional<racks::Tub> t = RackStore(m_session.db()).tub(rackId(), *tub))
        m_name->setText(racks::RackAnimalPicker(m_session.db()).nameOf(t->animalId));
}

void RackWindow::goToAnimal(int tub) {
    const std::optional<racks::Tub> t = RackStore(m_session.db()).tub(rackId(), tub);
    // An empty tub and an animal that the record cannot locate get the same message; only a
    // located animal closes the window.
    if (!t || !t->occupied() || !m_animal.locate(t->animalId)) {
        m_prompter.message(QStringLiteral("Animal not found. Possibly Marked Inactive."));
        return;
    }
    close();
}

void RackWindow::showEvent(QShowEvent* event) {
    // The parent is locked while this window is open, then this window enables itself explicitly
    // so it stays usable.
    if (QWidget* main = parentWidget()) {
        main->setEnabled(false);
        setEnabled(true);
    }
    QDialog::showEvent(event);
}

void RackWindow::hideEvent(QHideEvent* event) {
    // However the window goes (Close, Escape, a command that closes it), marks and prepared
    // feedings belong to one visit.
    if (!event->spontaneous()) {
        RackStore(m_session.db()).resetWorkingData();
        if (m_find)
            m_find->hide();
        closeFoodEditor();
        m_centre->setCurrentIndex(0);
        setCreating(false);
        m_post->setEnabled(false);
        emit animalsChanged();
        if (QWidget* main = parentWidget())
            main->setEnabled(true);
    }
    QDialog::hideEvent(event);
}

} // namespace tovan::ui
