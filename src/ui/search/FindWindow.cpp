/*
 * Searches animals and emits the chosen animal's id. The controls feed criteria(); runSearch()
 * passes it to AnimalSearch and then reloads the model, while m_quiet holds back searches while
 * code itself sets the controls. Each non-spontaneous showing rebuilds the filter list, reruns the
 * search and restores the grid's column layout. Closing saves the layout and the sort and
 * filter-type choices, then closes the search and empties the model.
 */
#include "FindWindow.h"

#include "app/SecondaryWindow.h"
#include "store/StoreError.h"

#include "AnimalSearchModel.h"
#include "app/WindowLayout.h"
#include "app/Prompter.h"
#include "app/Session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

namespace tovan::ui {

namespace {

using store::errorText;

// Button ids are their positions in the list, and criteria() casts those ids to enums. The list
// order therefore decides which enum value each button stands for.
QButtonGroup* radioGroup(QWidget* owner, QBoxLayout* into, const QString& name, const QString& caption,
                         const QList<QPair<QString, QString>>& buttons) {
    auto* box = new QGroupBox(caption, owner);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < buttons.size(); ++i) {
        auto* b = new QRadioButton(buttons.at(i).second, box);
        b->setObjectName(buttons.at(i).first);
        layout->addWidget(b);
        group->addButton(b, i);
    }
    layout->addStretch();
    into->addWidget(box);
    return group;
}

} // namespace

FindWindow::FindWindow(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : QMainWindow(parent, SecondaryWindow::windowFlags), m_session(session), m_prompter(prompter),
      m_search(session.db()) {
    setObjectName(QStringLiteral("Find"));
    setWindowTitle(QStringLiteral("Find"));
    resize(760, 520);
    buildControls();

    // If reading the saved choices fails, the default-constructed choices are used.
    search::FindChoices saved;
    try {
        saved = search::AnimalSearch::readChoices(m_session.files());
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
    // Checking the buttons below emits idToggled. The quiet flag keeps runSearch() and the
    // filter-list reload from running during construction.
    m_quiet = true;
    // A single "show all" entry stands in until the first showing fills the list.
    m_filterList->addItem(search::AnimalSearch::showAll());
    m_sort->button(int(saved.sort))->setChecked(true);
    m_filterType->button(int(saved.filterType))->setChecked(true);
    m_sex->button(int(search::SexFilter::ShowAll))->setChecked(true);
    m_yearBox->setValue(QDate::currentDate().year()); // only at creation: later showings keep the user's year
    m_quiet = false;

    // Where it was last closed; the first time centred over the main window as it is shown.
    WindowLayout::restore(this, m_session.folders().program, layoutSection());

    m_session.debugMessage(m_prompter, QStringLiteral("find screen complete"));
}

FindWindow::~FindWindow() = default;

QString FindWindow::gridLayoutFile() {
    return QStringLiteral("V47GLDBSortGrid1.ini");
}

QString FindWindow::layoutSection() {
    return QStringLiteral("Find");
}

QString FindWindow::settingsPath(const QString& name) const {
    return m_session.folders().programFile(name);
}

void FindWindow::buildControls() {
    auto* file = menuBar()->addMenu(QStringLiteral("File"));
    QAction* closeAction = file->addAction(QStringLiteral("Close"), this, &QWidget::close);
    closeAction->setObjectName(QStringLiteral("closeAction"));
    // Escape closes through closeEvent, so the layout and choices are saved as usual.
    closeAction->setShortcut(Qt::Key_Escape);
    auto* shortcuts = menuBar()->addMenu(QStringLiteral("Shortcuts"));
    QAction* select = shortcuts->addAction(QStringLiteral("Select Animal"), this, &FindWindow::selectAnimal);
    select->setObjectName(QStringLiteral("selectAction"));
    // Return and Enter select the current row, like a double-click does.
    select->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* hint = new QLabel(QStringLiteral("Dbl-Click Row to Select Record and Close Window"), central);
    hint->setObjectName(QStringLiteral("hintLabel"));
    left->addWidget(hint);
    auto* searchLine = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("ID/Name Search:"), central);
    m_searchBox = new QLineEdit(central);
    m_searchBox->setObjectName(QStringLiteral("searchEdit"));
    searchLabel->setBuddy(m_searchBox);
    searchLine->addWidget(searchLabel);
    searchLine->addWidget(m_searchBox, 1);
    left->addLayout(searchLine);
    m_filterList = new QComboBox(central);
    m_filterList->setObjectName(QStringLiteral("filterList"));
    m_filterList->setEditable(true);
    // Typed text is not added as an item, but it still filters through currentText().
    m_filterList->setInsertPolicy(QComboBox::NoInsert);
    m_filterList->setMinimumContentsLength(24);
    left->addWidget(m_filterList);
    auto* yearLine = new QHBoxLayout;
    m_yearCheck = new QCheckBox(QStringLiteral("Only show animals born in the year:"), central);
    m_yearCheck->setObjectName(QStringLiteral("yearCheck"));
    m_yearBox = new QSpinBox(central);
    m_yearBox->setObjectName(QStringLiteral("yearBox"));
    m_yearBox->setRange(1000, 9999); // four digits at most
    yearLine->addWidget(m_yearCheck);
    yearLine->addWidget(m_yearBox);
    yearLine->addStretch();
    left->addLayout(yearLine);
    left->addStretch();
    top->addLayout(left, 1);

    m_sort = radioGroup(central, top, QStringLiteral("sortOptions"), QStringLiteral("Sort Options:"),
                        {{QStringLiteral("byId"), QStringLiteral("By ID")},
                         {QStringLiteral("byName"), QStringLiteral("By Name")}});
    m_sex = radioGroup(central, top, QStringLiteral("filterSex"), QStringLiteral("Filter Sex:"),
                       {{QStringLiteral("sexAll"), QStringLiteral("Show All")},
                        {QStringLiteral("sexMale"), QStringLiteral("Male")},
                        {QStringLiteral("sexFemale"), QStringLiteral("Female")},
                        {QStringLiteral("sexUnsexed"), QStringLiteral("Unsexed")}});
    m_filterType = radioGroup(central, top, QStringLiteral("filterType"), QStringLiteral("Filter type:"),
                              {{QStringLiteral("speciesName"), QStringLiteral("Species Name")},
                               {QStringLiteral("commonName"), QStringLiteral("Common Name")}});
    outer->addLayout(top);

    m_model = new AnimalSearchModel(m_search, this);
    m_grid = new QTableView(central);
    m_grid->setObjectName(QStringLiteral("GLDBSortGrid1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The user's column order is kept through the header state saved on close.
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    outer->addWidget(m_grid, 1);
    setCentralWidget(central);

    connect(m_grid, &QAbstractItemView::doubleClicked, this, &FindWindow::selectAnimal);
    connect(m_searchBox, &QLineEdit::textEdited, this, &FindWindow::searchEdited);
    connect(m_sort, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            runSearch();
    });
    connect(m_sex, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            runSearch();
    });
    connect(m_filterType, &QButtonGroup::idToggled, this, [this](int, bool on) {
        // A new filter type needs its own list. The text is reset to "show all" before searching
        // again.
        if (!on || m_quiet)
            return;
        reloadFilterList(false);
        runSearch();
    });
    // Also fires while reloadFilterList() rebuilds the box; the quiet flag drops those signals.
    connect(m_filterList, &QComboBox::currentTextChanged, this, [this] { runSearch(); });
    connect(m_yearCheck, &QCheckBox::toggled, this, [this] { runSearch(); });
    connect(m_yearBox, &QSpinBox::valueChanged, this, [this] { runSearch(); });
}

search::SearchCriteria FindWindow::criteria() const {
    search::SearchCriteria c;
    // If no button is checked, the id is -1, and qMax turns it into the first enum value.
    c.sort = search::SortOrder(qMax(0, m_sort->checkedId()));
    c.filterType = search::FilterType(qMax(0, m_filterType->checkedId()));
    c.listText = m_filterList->currentText();
    c.sex = search::SexFilter(qMax(0, m_sex->checkedId()));
    c.yearOn = m_yearCheck->isChecked();
    c.year = m_yearBox->value();
    return c;
}

search::FindChoices FindWindow::choices() const {
    const search::SearchCriteria c = criteria();
    return {c.sort, c.filterType};
}

void FindWindow::reloadFilterList(bool keepText) {
    // With keepText, the user's typed filter survives the rebuild; otherwise the box returns to
    // "show all". On failure the list holds only "show all".
    const QString text = keepText ? m_filterList->currentText() : search::AnimalSearch::showAll();
    QStringList items;
    try {
        items = m_search.filterList(criteria().filterType);
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        items = QStringList{search::AnimalSearch::showAll()};
    }
    // The earlier value is restored rather than cleared, so a caller that is already quiet stays
    // quiet. setCurrentText() then triggers no search; callers run one themselves.
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    m_filterList->clear();
    m_filterList->addItems(items);
    m_filterList->setCurrentText(text);
    m_quiet = wasQuiet;
}

void FindWindow::runSearch() {
    if (m_quiet)
        return;
    try {
        m_search.run(criteria(), m_session.collectionFilter());
    } catch (const std::exception& e) {
        // On failure the search is closed and the model reloaded, so the grid shows no rows.
        m_search.close();
        m_model->reload();
        m_prompter.warning(errorText(e));
        return;
    }
    m_model->reload();
    // The box's text keeps its meaning in the new order: go to its first match, else the top.
    const int match = m_searchText.isEmpty() ? -1 : m_search.firstMatch(m_searchText);
    moveTo(match >= 0 ? match : 0);
}

// The search may return text different from what was typed. In that case the box is overwritten
// and the cursor put at the end. m_searchText holds the accepted text, which runSearch() uses to
// find its first match.
void FindWindow::searchEdited(const QString& text) {
    const search::IncrementalStep step = m_search.incremental(m_searchText, text);
    if (step.text != text) {
        m_searchBox->setText(step.text);
        m_searchBox->setCursorPosition(int(step.text.size()));
    }
    m_searchText = step.text;
    if (step.row >= 0)
        moveTo(step.row);
}

// Rows outside the result are ignored. For example, moving to row 0 of an empty result does
// nothing.
void FindWindow::moveTo(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index, QAbstractItemView::PositionAtTop);
}

// The filter list is rebuilt with its text kept, then the search box is emptied, so the search
// that follows lands on the top row.
void FindWindow::refresh() {
    reloadFilterList(true);
    m_searchBox->clear();
    m_searchText.clear();
    runSearch();
    m_searchBox->setFocus();
}

// Shows caused by the window system, such as restoring from minimised, do not refresh. The header
// state is restored after the search so it applies to the freshly loaded columns.
void FindWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    refresh();
    restoreLayout();
}

void FindWindow::restoreLayout() {
    QSettings grid(settingsPath(gridLayoutFile()), QSettings::IniFormat);
    const QByteArray state = grid.value(QStringLiteral("columns")).toByteArray();
    // Without a saved state, the grid keeps its default column order and widths.
    if (!state.isEmpty())
        m_grid->horizontalHeader()->restoreState(state);
}

void FindWindow::saveLayout() {
    QSettings grid(settingsPath(gridLayoutFile()), QSettings::IniFormat);
    grid.setValue(QStringLiteral("columns"), m_grid->horizontalHeader()->saveState());
    WindowLayout::save(this, m_session.folders().program, layoutSection());
}

// With no current row, -1 is passed to the search. An empty id emits nothing, and the window
// closes either way.
void FindWindow::selectAnimal() {
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    const QString id = m_search.id(row);
    if (!id.isEmpty())
        emit animalChosen(id);
    close();
}

void FindWindow::closeEvent(QCloseEvent* event) {
    // The wait cursor covers only the saving. Any warning appears after the cursor is restored.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    saveLayout();
    QString failure;
    try {
        search::AnimalSearch::writeChoices(m_session.files(), choices());
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty())
        m_prompter.warning(failure);
    // The search is closed, so the model is reloaded to match it and the grid empties.
    m_search.close();
    m_model->reload();
    event->accept();
}

} // namespace tovan::ui
