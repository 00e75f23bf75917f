/*
 * Collects one activity, with its date, kind, food, cost and comments, together with a set of
 * checked animals, and hands both to BulkActivity to store one record per animal. Every edit goes
 * into the logic's form, and sync writes the form back into the widgets under the m_syncing flag,
 * so handlers for signals that also fire on programmatic changes ignore the echo. Widgets that the
 * logic may change in response (kind, food type, quantity) call sync after each edit. The ID list
 * and the names list form two columns of one table, kept row-aligned by scrolling and selection
 * links.
 */
#include "BulkActivityWindow.h"

#include "activity/ActivityEntry.h"
#include "activity/ActivityKindsList.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "feeding/FoodItemsList.h"
#include "records/AnimalRecord.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {
// The button caption doubles as its state: toggleAll compares the text against these two strings.
const QString SelectAll = QStringLiteral("Select All");
const QString DeselectAll = QStringLiteral("Deselect All");

// Writing identical text back would move the cursor to the end while the keeper is typing, so
// equal text is left alone.
void setText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}
// Empty text clears the choice, leaving the combo on its placeholder; text not already in the list
// is appended before it is chosen.
void setChoice(QComboBox* box, const QString& text) {
    if (text.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    if (box->findText(text) < 0)
        box->addItem(text); // a food since taken off the list still shows as fed
    box->setCurrentText(text);
}
} // namespace

// Widgets must exist before fill puts the kinds, foods and animals into them, and sync runs last
// so the form that open set up, starting from the default date, is what the widgets show.
BulkActivityWindow::BulkActivityWindow(app::Session& session, records::AnimalRecord& animal,
                                       app::Prompter& prompter, const QDate& defaultDate, QWidget* parent)
    : QDialog(parent), m_session(session), m_animal(animal), m_prompter(prompter), m_logic(session, prompter) {
    setObjectName(QStringLiteral("Tbulk"));
    setWindowTitle(QStringLiteral("Bulk Activity"));
    // The dialog is deleted when it closes, so callers must not keep its pointer past that.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    m_logic.open(defaultDate);
    fill();
    sync();
}

void BulkActivityWindow::build() {
    auto* outer = new QHBoxLayout(this);

    // Left: what every record gets.
    auto* recordBox = new QGroupBox(QStringLiteral("Activity for every checked animal"), this);
    auto* form = new QFormLayout(recordBox);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_date = new QDateEdit(recordBox);
    m_date->setObjectName(QStringLiteral("Date"));
    m_date->setCalendarPopup(true);
    form->addRow(QStringLiteral("Date"), m_date);
    m_kind = new QComboBox(recordBox);
    m_kind->setObjectName(QStringLiteral("Activity"));
    m_kind->setPlaceholderText(QStringLiteral("Choose an activity"));
    m_kind->setMinimumWidth(220);
    form->addRow(QStringLiteral("Activity"), m_kind);

    auto* food = new QGroupBox(QStringLiteral("Feeding"), recordBox);
    food->setObjectName(QStringLiteral("feeding"));
    auto* foodForm = new QFormLayout(food);
    m_foodType = new QComboBox(food);
    m_foodType->setObjectName(QStringLiteral("FoodType"));
    m_foodState = new QComboBox(food);
    m_foodState->setObjectName(QStringLiteral("FoodState"));
    m_foodState->addItems(activity::ActivityEntry::foodStates());
    m_quantity = new QLineEdit(food);
    m_quantity->setObjectName(QStringLiteral("FoodQty"));
    m_quantity->setMaximumWidth(70);
    m_quantity->setToolTip(QStringLiteral("Food items per animal"));
    foodForm->addRow(QStringLiteral("Food Type"), m_foodType);
    foodForm->addRow(QStringLiteral("Food State"), m_foodState);
    foodForm->addRow(QStringLiteral("Qty per Animal"), m_quantity);
    form->addRow(food);

    m_cost = new QLineEdit(recordBox);
    m_cost->setObjectName(QStringLiteral("TotalAssociatedCost"));
    m_cost->setMaximumWidth(100);
    m_cost->setToolTip(QStringLiteral("Cost per animal"));
    form->addRow(QStringLiteral("Total Associated Cost"), m_cost);
    m_notes = new QPlainTextEdit(recordBox);
    m_notes->setObjectName(QStringLiteral("Notes"));
    m_notes->setTabChangesFocus(true);
    auto* notesLabel = new QLabel(QStringLiteral("Comments"), recordBox);
    form->addRow(notesLabel, m_notes);
    // The record side and the animals side share the width in the ratio 3:2.
    outer->addWidget(recordBox, 3);

    // Right: the animals, their names beside them, and the commands.
    auto* right = new QVBoxLayout;
    auto* animalsBox = new QGroupBox(QStringLiteral("Animals"), this);
    auto* grid = new QGridLayout(animalsBox);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    m_animals = new QListWidget(animalsBox);
    m_animals->setObjectName(QStringLiteral("animalList"));
    m_names = new QListWidget(animalsBox);
    m_names->setObjectName(QStringLiteral("nameList"));
    for (QListWidget* list : {m_animals, m_names}) {
        list->setUniformItemSizes(true);
        list->setMinimumHeight(260);
    }
    // Only the names list shows a scroll bar; the ID list follows it through the links below.
    m_animals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_animals->setMinimumWidth(130);
    m_names->setMinimumWidth(170);
    auto* idHeading = new QLabel(QStringLiteral("ID"), animalsBox);
    auto* nameHeading = new QLabel(QStringLiteral("Name"), animalsBox);
    // The ID heading's mnemonic moves the focus to the ID list.
    idHeading->setBuddy(m_animals);
    grid->addWidget(idHeading, 0, 0);
    grid->addWidget(nameHeading, 0, 1);
    grid->addWidget(m_animals, 1, 0);
    grid->addWidget(m_names, 1, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    right->addWidget(animalsBox, 1);
    m_selectAll = new QPushButton(SelectAll, this);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    right->addWidget(m_selectAll, 0, Qt::AlignLeft);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("okbtn"));
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancelbtn"));
    right->addWidget(buttons);
    outer->addLayout(right, 2);

    // The two lists are one table to the keeper: they scroll and select together.
    connect(m_names->verticalScrollBar(), &QScrollBar::valueChanged, m_animals->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_animals->verticalScrollBar(), &QScrollBar::valueChanged, m_names->verticalScrollBar(),
            &QScrollBar::setValue);
    // The current row is followed one way only, from IDs to names; clicks in the names list go
    // through nameClicked.
    connect(m_animals, &QListWidget::currentRowChanged, m_names, [this](int row) { m_names->setCurrentRow(row); });
    connect(m_names, &QListWidget::itemClicked, this, &BulkActivityWindow::nameClicked);

    // textActivated fires only for the keeper's choices, not for sync's setCurrentText, so sync
    // cannot feed back into the logic here.
    connect(m_kind, &QComboBox::textActivated, this, &BulkActivityWindow::kindChosen);
    // A food type passes through the logic, which may change other fields, so the widgets are
    // refreshed afterwards.
    connect(m_foodType, &QComboBox::textActivated, this, [this](const QString& name) {
        m_logic.setFoodType(name);
        sync();
    });
    // The food state goes straight into the form; nothing else depends on it here, so no sync
    // follows.
    connect(m_foodState, &QComboBox::textActivated, this,
            [this](const QString& state) { m_logic.form().foodState = state; });
    // textEdited fires only on typing, never on sync's setText.
    connect(m_quantity, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_logic.setQuantity(text);
        sync();
    });
    connect(m_cost, &QLineEdit::textEdited, this, [this](const QString& text) { m_logic.form().cost = text; });
    // textChanged also fires for sync's setPlainText, hence the m_syncing guard.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_syncing)
            m_logic.form().notes = m_notes->toPlainText();
    });
    // dateChanged also fires for sync's setDate, hence the guard.
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_syncing)
            m_logic.form().date = d;
    });
    connect(m_selectAll, &QPushButton::clicked, this, &BulkActivityWindow::toggleAll);
    connect(m_ok, &QPushButton::clicked, this, &BulkActivityWindow::ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 440);
}

void BulkActivityWindow::fill() {
    // If the kinds file fails to load, a warning is shown and the combo gets whatever the list
    // holds.
    activity::ActivityKindsList kinds(m_session.files());
    try {
        kinds.load();
    } catch (const std::exception& e) {
        m_prompter.warning(QString::fromUtf8(e.what()));
    }
    // offeredKinds chooses which of the loaded kinds this window offers.
    m_kind->addItems(activity::BulkActivity::offeredKinds(kinds.kinds()));
    m_foodType->addItems(feeding::FoodItemsList::read(m_session.files()));
    try {
        // Each animal adds one checkable, initially unchecked ID row and one name row, keeping the
        // two lists row for row; a store error stops the loop with a warning, keeping the rows
        // added so far.
        for (const activity::BulkActivity::Animal& a : activity::BulkActivity::animals(m_session.db())) {
            auto* item = new QListWidgetItem(a.id, m_animals);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            // An animal without a name gets a single space in place of its name.
            m_names->addItem(a.name.isEmpty() ? QStringLiteral(" ") : a.name);
        }
    } catch (const store::StoreError& e) {
        m_prompter.warning(e.message());
    }
}

void BulkActivityWindow::sync() {
    // While set, the notes and date handlers ignore the signals raised by the writes below.
    m_syncing = true;
    const activity::BulkActivity::Form& f = m_logic.form();
    m_date->setDate(f.date);
    setChoice(m_kind, f.kind);
    if (m_notes->toPlainText() != f.notes)
        m_notes->setPlainText(f.notes);
    setText(m_cost, f.cost);
    setChoice(m_foodType, f.foodType);
    setChoice(m_foodState, f.foodState);
    setText(m_quantity, f.quantity);
    // The three food widgets are enabled only when the logic reports a feeding activity; their
    // values are written either way.
    const bool feeding = m_logic.feeding();
    m_foodType->setEnabled(feeding);
    m_foodState->setEnabled(feeding);
    m_quantity->setEnabled(feeding);
    m_syncing = false;
}

void BulkActivityWindow::kindChosen(const QString& kind) {
    // The animal shown in the main window is passed as the kind's animal only when it is an
    // existing record, neither being inserted nor empty; otherwise an empty string is passed.
    const QString shown = m_animal.inserting() || m_animal.isEmpty() ? QString() : m_animal.id();
    m_logic.setKind(kind, shown);
    sync();
}

void BulkActivityWindow::toggleAll() {
    // With the caption "Select All", every row is checked and the caption becomes "Deselect All";
    // the next click unchecks them all. Checks made by hand do not change the caption.
    const bool check = m_selectAll->text() == SelectAll;
    for (int row = 0; row < m_animals->count(); ++row)
        m_animals->item(row)->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    m_selectAll->setText(check ? DeselectAll : SelectAll);
}

void BulkActivityWindow::nameClicked(QListWidgetItem* item) {
    // The clicked name's row is the row of its animal; a row with no ID item gets nothing.
    const int row = m_names->row(item);
    if (QListWidgetItem* animal = m_animals->item(row)) {
        m_animals->setCurrentRow(row);
        animal->setCheckState(Qt::Checked);
    }
}

void BulkActivityWindow::ok() {
    // The IDs of checked rows are collected in list order.
    QStringList checked;
    for (int row = 0; row < m_animals->count(); ++row)
        if (m_animals->item(row)->checkState() == Qt::Checked)
            checked << m_animals->item(row)->text();
    activity::BulkActivity::Result result;
    try {
        result = m_logic.store(checked);
    } catch (const store::StoreError& e) {
        m_prompter.warning(e.message() + QStringLiteral("\nNothing was stored."));
        return;
    }
    if (!result.stored)
        return; // the refusal was shown; everything typed stays
    // The signal carries the number of records stored; a successful store of none closes the
    // window without it.
    if (result.count > 0)
        emit stored(result.count);
    accept();
}

void BulkActivityWindow::showEvent(QShowEvent* event) {
    // Dates as the keeper writes them everywhere else; the style may change in the setup window.
    m_date->setDisplayFormat(m_session.db().dateTextFormat());
    // The main window waits while the bulk window is open.
    if (QWidget* main = parentWidget()) {
        // The dialog is a child of the main window, so it is enabled explicitly after its parent
        // is disabled, to stay usable.
        main->setEnabled(false);
        setEnabled(true);
    }
    QDialog::showEvent(event);
}

void BulkActivityWindow::hideEvent(QHideEvent* event) {
    // Any hiding, whether by OK, Cancel or closing, gives the main window back.
    if (QWidget* main = parentWidget())
        main->setEnabled(true);
    QDialog::hideEvent(event);
}

} // namespace tovan::ui
