/*
 * Shows one activity record for the current animal, to enter a new one or to edit a stored one,
 * with groups for feeding, measurements, breeding and a number keypad. ActivityEntry holds the
 * form and every decision: widget edits write into its form or call its commands, and sync writes
 * the form and the entry's view flags (what is enabled, shown, labelled and focused) back into the
 * widgets under m_syncing. Commands that can end the record return an Outcome, which finish turns
 * into staying open, hiding, or hiding and announcing a stored record and any new clutch. storeNow
 * runs the same steps for a scanned kind without ever showing the window.
 */
#include "RecordActivityDialog.h"

#include "app/ColumnLimit.h"
#include "activity/ActivityKindsList.h"
#include "activity/DefaultActivityDate.h"
#include "app/ColumnTitles.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"
#include "feeding/FoodItemsList.h"
#include "records/AnimalRecord.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovan::ui {

using activity::ActivityEntry;
using Box = ActivityEntry::Box;

namespace {

// A width of zero or less leaves the box's width unlimited.
QLineEdit* lineEdit(const QString& name, QWidget* parent, int width = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

// The caption is also the object name, so each check box can be found by its caption.
QCheckBox* checkBox(const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(caption);
    return c;
}

// The arrows take no focus, so the box being typed into keeps it.
QToolButton* arrow(const QString& name, Qt::ArrowType type, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(type);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Identical text is not rewritten, so the cursor does not jump while the keeper types.
void setText(QLineEdit* e, const QString& text) {
    if (e->text() != text)
        e->setText(text);
}

} // namespace

// Until shareFlags is called, the entry works on the dialog's own flags.
RecordActivityDialog::RecordActivityDialog(app::Session& session, records::AnimalRecord& animal,
                                           app::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_animal(animal), m_prompter(prompter),
      m_entry(std::make_unique<ActivityEntry>(session, m_ownFlags, prompter)) {
    setObjectName(QStringLiteral("TEnteractivity"));
    setWindowTitle(QStringLiteral("Record Activity"));
    build();
    reloadLists();
    // The debug message is only sent once the dialog is built and its lists are loaded.
    session.debugMessage(prompter, QStringLiteral("enter activity screen complete"));
}

RecordActivityDialog::~RecordActivityDialog() = default;

void RecordActivityDialog::shareFlags(activity::EntryFlags& flags) {
    // A fresh entry is made on the shared flags and the previous entry's form is dropped; the
    // flags are referenced and must outlive the dialog.
    m_flags = &flags;
    m_entry = std::make_unique<ActivityEntry>(m_session, flags, m_prompter);
}

void RecordActivityDialog::reloadLists() {
    activity::ActivityKindsList kinds(m_session.files());
    // The kinds are loaded before either box is cleared, so a load that throws, passing to the
    // caller, leaves the old items in place.
    kinds.load();
    m_kind->clear();
    m_kind->addItems(kinds.kinds());
    m_foodType->clear();
    m_foodType->addItems(feeding::FoodItemsList::read(m_session.files()));
    // Clearing the boxes drops their choice; an open window has it restored from the form at once,
    // and a hidden one gets it at its next opening.
    if (isVisible())
        sync();
}

void RecordActivityDialog::build() {
    auto* top = new QVBoxLayout(this);
    // The window takes its layout's size, so it grows and shrinks as sync shows and hides groups.
    top->setSizeConstraint(QLayout::SetFixedSize);
    // The shortcuts' menu bar is attached through layout(), so this comes after the top layout is
    // made.
    buildShortcuts();

    // The record itself.
    auto* head = new QGroupBox(this);
    auto* form = new QFormLayout(head);
    m_id = lineEdit(QStringLiteral("Id"), head, 220);
    limitToColumn(m_id, QStringLiteral("activity"), QStringLiteral("Id"));
    m_date = new QDateEdit(head);
    m_date->setObjectName(QStringLiteral("Date"));
    m_date->setCalendarPopup(true);
    // The date box needs its display format before it is first shown; openNew and openEdit set it
    // again for later changes.
    showDateStyle();
    m_kind = new QComboBox(head);
    m_kind->setObjectName(QStringLiteral("Activity"));
    m_kind->setMinimumWidth(220);
    m_kind->setMaxVisibleItems(30);
    m_notes = new QPlainTextEdit(head);
    m_notes->setObjectName(QStringLiteral("Comments"));
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(64);
    m_cost = lineEdit(QStringLiteral("TotalAssociatedCost"), head, 100);
    form->addRow(QStringLiteral("Id"), m_id);
    form->addRow(QStringLiteral("Date"), m_date);
    form->addRow(QStringLiteral("Activity"), m_kind);
    form->addRow(QStringLiteral("Comments"), m_notes);
    form->addRow(QStringLiteral("Total Associated Cost"), m_cost);

    auto* left = new QVBoxLayout;
    left->addWidget(head);
    left->addWidget(buildFeeding());
    left->addWidget(buildMeasurements());
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(buildBreeding());
    right->addWidget(buildNumberKeys());
    right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    top->addLayout(columns);

    m_scan = lineEdit(QStringLiteral("scanEntry"), this);
    m_scan->setPlaceholderText(QStringLiteral("Scan"));
    // The scan box stays hidden until showScanEntry; opening a record hides it again.
    m_scan->hide();
    top->addWidget(m_scan);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("savebtn"));
    m_ok->setToolTip(QStringLiteral("Save and Close"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelbtn"));
    m_postEdit = new QPushButton(QStringLiteral("Post Edit"), this);
    m_postEdit->setObjectName(QStringLiteral("posteditbtn"));
    m_delete = new QPushButton(QStringLiteral("Delete Record"), this);
    m_delete->setObjectName(QStringLiteral("deletebtn"));
    buttons->addWidget(m_postEdit);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);

    // Signals are connected only once every widget exists; the follicle arrows are found here by
    // their object names.
    connectBoxes();
    // Number boxes get the filter that swallows the scan delimiter.
    dropScanDelimiter();
}

QWidget* RecordActivityDialog::buildFeeding() {
    // The whole group is enabled or disabled at once by sync, from the entry's view.
    m_feeding = new QGroupBox(QStringLiteral("Feeding Activity Comments:"), this);
    m_feeding->setObjectName(QStringLiteral("feedingGroup"));
    auto* grid = new QGridLayout(m_feeding);
    m_foodType = new QComboBox(m_feeding);
    m_foodType->setObjectName(QStringLiteral("FoodType"));
    m_foodType->setMinimumWidth(160);
    m_foodState = new QComboBox(m_feeding);
    m_foodState->setObjectName(QStringLiteral("FoodState"));
    m_foodState->addItems(ActivityEntry::foodStates());
    m_foodQty = lineEdit(QStringLiteral("FoodQty"), m_feeding, 60);
    m_qtyUp = arrow(QStringLiteral("FoodQtyUp"), Qt::UpArrow, m_feeding);
    m_qtyDown = arrow(QStringLiteral("FoodQtyDown"), Qt::DownArrow, m_feeding);
    auto* qty = new QHBoxLayout;
    qty->setSpacing(2);
    qty->addWidget(m_foodQty);
    qty->addWidget(m_qtyUp);
    qty->addWidget(m_qtyDown);
    qty->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("FoodType"), m_feeding), 0, 0);
    grid->addWidget(m_foodType, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("FoodState"), m_feeding), 1, 0);
    grid->addWidget(m_foodState, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("FoodQty"), m_feeding), 2, 0);
    grid->addLayout(qty, 2, 1);
    auto* checks = new QVBoxLayout;
    checks->setSpacing(2);
    // Each pointer receives the check box built for it, and the caption also serves as its object
    // name.
    const std::pair<QCheckBox**, QString> boxes[] = {{&m_foodRefused, QStringLiteral("FoodRefused")},
                                                     {&m_overNight, QStringLiteral("OverNight")},
                                                     {&m_forceFeed, QStringLiteral("ForceFeed")},
                                                     {&m_regurge, QStringLiteral("Regurge")},
                                                     {&m_scented, QStringLiteral("Scented")}};
    for (const auto& [box, caption] : boxes) {
        *box = checkBox(caption, m_feeding);
        checks->addWidget(*box);
    }
    // The check boxes fill column 2 beside all three food rows.
    grid->addLayout(checks, 0, 2, 3, 1);
    grid->setColumnStretch(1, 1);
    return m_feeding;
}

QWidget* RecordActivityDialog::buildMeasurements() {
    m_measurements = new QGroupBox(QStringLiteral("Measurements:"), this);
    m_measurements->setObjectName(QStringLiteral("measurementsGroup"));
    auto* grid = new QGridLayout(m_measurements);
    m_weightLabel = new QLabel(QStringLiteral("Weight (grams)"), m_measurements);
    m_weight = lineEdit(QStringLiteral("Weight"), m_measurements, 100);
    m_lengthLabel = new QLabel(QStringLiteral("Length (cm)"), m_measurements);
    m_length = lineEdit(QStringLiteral("Length"), m_measurements, 100);
    grid->addWidget(m_weightLabel, 0, 0);
    grid->addWidget(m_weight, 0, 1);
    grid->addWidget(m_lengthLabel, 1, 0);
    grid->addWidget(m_length, 1, 1);

    auto* english = new QGroupBox(QStringLiteral("English Conversion:"), m_measurements);
    english->setObjectName(QStringLiteral("englishGroup"));
    auto* eg = new QGridLayout(english);
    m_pounds = lineEdit(QStringLiteral("Pounds"), english, 48);
    m_oz = lineEdit(QStringLiteral("Oz"), english, 48);
    m_feet = lineEdit(QStringLiteral("Feet"), english, 48);
    m_inches = lineEdit(QStringLiteral("Inches"), english, 48);
    m_feetLabel = new QLabel(QStringLiteral("Feet"), english);
    m_inchesLabel = new QLabel(QStringLiteral("Inches"), english);
    eg->addWidget(new QLabel(QStringLiteral("Pounds"), english), 0, 0);
    eg->addWidget(m_pounds, 0, 1);
    eg->addWidget(new QLabel(QStringLiteral("Oz"), english), 0, 2);
    eg->addWidget(m_oz, 0, 3);
    eg->addWidget(m_feetLabel, 1, 0);
    eg->addWidget(m_feet, 1, 1);
    eg->addWidget(m_inchesLabel, 1, 2);
    eg->addWidget(m_inches, 1, 3);
    m_convert = new QPushButton(QStringLiteral("Convert"), english);
    m_convert->setObjectName(QStringLiteral("Convert"));
    // The Convert button spans both English rows.
    eg->addWidget(m_convert, 0, 4, 2, 1);
    grid->addWidget(english, 0, 2, 2, 1);
    grid->setColumnStretch(2, 1);
    return m_measurements;
}

QWidget* RecordActivityDialog::buildBreeding() {
    m_breeding = new QGroupBox(QStringLiteral("Breeding Operations:"), this);
    m_breeding->setObjectName(QStringLiteral("breedingGroup"));
    // The window keeps its width from kind to kind, and fits a 1024 pixel wide screen.
    m_breeding->setFixedWidth(420);
    auto* v = new QVBoxLayout(m_breeding);

    m_follicle = new QWidget(m_breeding);
    auto* fl = new QHBoxLayout(m_follicle);
    fl->setContentsMargins(0, 0, 0, 0);
    m_follicleSize = lineEdit(QStringLiteral("FollicleSize"), m_follicle, 70);
    fl->addWidget(new QLabel(QStringLiteral("Follicle Size:"), m_follicle));
    fl->addWidget(m_follicleSize);
    // The follicle arrows are not kept as members; connectBoxes finds them by object name.
    fl->addWidget(arrow(QStringLiteral("FollicleUp"), Qt::UpArrow, m_follicle));
    fl->addWidget(arrow(QStringLiteral("FollicleDown"), Qt::DownArrow, m_follicle));
    fl->addStretch();
    v->addWidget(m_follicle);

    m_maleArea = new QWidget(m_breeding);
    auto* ml = new QVBoxLayout(m_maleArea);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->addWidget(new QLabel(QStringLiteral("Please Click the Male (Sire) of this clutch:"), m_maleArea));
    // The male table starts empty; sync fills it with the entry's males on every call.
    m_males = new QTableWidget(0, 3, m_maleArea);
    m_males->setObjectName(QStringLiteral("maleList"));
    m_males->setHorizontalHeaderLabels(
        ColumnTitles::of({QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("CommonName")}));
    m_males->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_males->setSelectionMode(QAbstractItemView::SingleSelection);
    m_males->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_males->verticalHeader()->hide();
    m_males->horizontalHeader()->setStretchLastSection(true);
    m_males->setMinimumHeight(140);
    ml->addWidget(m_males);
    auto* sire = new QHBoxLayout;
    sire->addWidget(new QLabel(QStringLiteral("Selected Sire is:"), m_maleArea));
    m_chosenMale = new QLabel(m_maleArea);
    m_chosenMale->setObjectName(QStringLiteral("selectedSire"));
    QFont bold = m_chosenMale->font();
    bold.setBold(true);
    m_chosenMale->setFont(bold);
    sire->addWidget(m_chosenMale, 1);
    ml->addLayout(sire);
    auto* morph = new QHBoxLayout;
    morph->addWidget(new QLabel(QStringLiteral("Male Morph:"), m_maleArea));
    m_maleMorph = new QComboBox(m_maleArea);
    m_maleMorph->setObjectName(QStringLiteral("MaleMorph"));
    m_maleMorph->setMinimumWidth(160);
    morph->addWidget(m_maleMorph, 1);
    ml->addLayout(morph);
    m_sameSpecies = checkBox(QStringLiteral("Show Same Species Only"), m_maleArea);
    ml->addWidget(m_sameSpecies);
    v->addWidget(m_maleArea);

    m_counts = new QWidget(m_breeding);
    auto* cf = new QFormLayout(m_counts);
    cf->setContentsMargins(0, 0, 0, 0);
    m_eggsLaid = lineEdit(QStringLiteral("NumEggsLaid"), m_counts, 70);
    m_good = lineEdit(QStringLiteral("NumEggsGood"), m_counts, 70);
    m_bad = lineEdit(QStringLiteral("NumEggsBad"), m_counts, 70);
    m_questionable = lineEdit(QStringLiteral("NumEggsQuestionable"), m_counts, 70);
    m_clutchId = lineEdit(QStringLiteral("ClutchID"), m_counts);
    limitToColumn(m_clutchId, QStringLiteral("activity"), QStringLiteral("ClutchID"));
    cf->addRow(QStringLiteral("Total Number of Eggs Laid / Number of Live Births"), m_eggsLaid);
    cf->addRow(QStringLiteral("Number of Good Eggs / Live Births"), m_good);
    cf->addRow(QStringLiteral("Number Infertile/Slugs/Stillborns"), m_bad);
    cf->addRow(QStringLiteral("Number Questionable"), m_questionable);
    cf->addRow(QStringLiteral("Clutch ID"), m_clutchId);
    // The clutch ID box is filtered for focus-in, to have the entry recompose the ID, not for the
    // scan delimiter.
    m_clutchId->installEventFilter(this);
    v->addWidget(m_counts);
    v->addStretch();
    return m_breeding;
}

QWidget* RecordActivityDialog::buildNumberKeys() {
    m_numberKeys = new QGroupBox(QStringLiteral("Number Keys"), this);
    m_numberKeys->setObjectName(QStringLiteral("numberKeys"));
    auto* grid = new QGridLayout(m_numberKeys);
    grid->setSpacing(3);
    // Keys take no focus, so focusedBox still finds the box the keeper was typing into.
    auto key = [this](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, m_numberKeys);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus); // the box being typed into keeps the focus
        b->setAutoDefault(false);
        b->setFixedSize(40, 32);
        return b;
    };
    for (int d = 1; d <= 9; ++d) {
        QPushButton* b = key(QString::number(d), QStringLiteral("key%1").arg(d));
        // Key d sits at row (d-1)/3, column (d-1)%3: 1 is top left, 5 is at row 1, column 1, and 9
        // is at row 2, column 2.
        grid->addWidget(b, (d - 1) / 3, (d - 1) % 3);
        connect(b, &QPushButton::clicked, this, [this, d] {
            m_entry->numberKey(d, focusedBox());
            sync();
        });
    }
    QPushButton* zero = key(QStringLiteral("0"), QStringLiteral("key0"));
    connect(zero, &QPushButton::clicked, this, [this] {
        m_entry->numberKey(0, focusedBox());
        sync();
    });
    QPushButton* back = key(QStringLiteral("<-"), QStringLiteral("keyBack"));
    connect(back, &QPushButton::clicked, this, [this] {
        m_entry->backspace(focusedBox());
        sync();
    });
    grid->addWidget(zero, 3, 0, 1, 2);
    // 83 pixels is two 40-pixel keys plus the grid's 3-pixel spacing, so zero lines up under 1 and
    // 2.
    zero->setFixedWidth(83);
    grid->addWidget(back, 3, 2);
    grid->setColumnStretch(3, 1); // a keypad, not a spread of keys
    return m_numberKeys;
}

void RecordActivityDialog::buildShortcuts() {
    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(QStringLiteral("Shortcuts"));
    menu->setObjectName(QStringLiteral("Shortcuts"));
    // Each entry's caption is also its object name, and its shortcut works anywhere in this
    // window.
    auto add = [&](const QString& caption, const QKeySequence& keys, auto slot) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(caption);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("Activity"), QKeySequence(Qt::ALT | Qt::Key_A), [this] { m_kind->setFocus(); });
    add(QStringLiteral("Date"), QKeySequence(Qt::ALT | Qt::Key_D), [this] { m_date->setFocus(); });
    add(QStringLiteral("Comments"), QKeySequence(Qt::ALT | Qt::Key_C), [this] { m_notes->setFocus(); });
    add(QStringLiteral("Cost"), QKeySequence(Qt::ALT | Qt::Key_O), [this] { m_cost->setFocus(); });
    add(QStringLiteral("Food Type"), QKeySequence(Qt::ALT | Qt::Key_F), [this] { m_foodType->setFocus(); });
    add(QStringLiteral("Weight"), QKeySequence(Qt::ALT | Qt::Key_W), [this] { m_weight->setFocus(); });
    add(QStringLiteral("Length"), QKeySequence(Qt::ALT | Qt::Key_L), [this] { m_length->setFocus(); });
    // Control with the right bracket clicks OK, running the same path as the button.
    add(QStringLiteral("Save and Close - press enter or"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
        [this] { m_ok->click(); });
    add(QStringLiteral("Move to Infertile"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), [this] { m_bad->setFocus(); });
    // The action is kept so sync can enable it together with the Post Edit button.
    m_postEditAction =
        add(QStringLiteral("Post Edit"), QKeySequence(Qt::ALT | Qt::Key_Return), [this] { m_postEdit->click(); });
    layout()->setMenuBar(bar);
}

void RecordActivityDialog::connectBoxes() {
    // Typed text goes into the entry; commands run there and the window shows the result.
    auto typed = [this](QLineEdit* e, QString ActivityEntry::Form::*field) {
        connect(e, &QLineEdit::textEdited, this, [this, field](const QString& t) { m_entry->form().*field = t; });
    };
    typed(m_id, &ActivityEntry::Form::id);
    typed(m_cost, &ActivityEntry::Form::cost);
    typed(m_weight, &ActivityEntry::Form::weight);
    typed(m_length, &ActivityEntry::Form::length);
    // The follicle size box writes the same form field as the length box, and sync shows that
    // field in both.
    typed(m_follicleSize, &ActivityEntry::Form::length);
    typed(m_pounds, &ActivityEntry::Form::pounds);
    typed(m_oz, &ActivityEntry::Form::oz);
    typed(m_feet, &ActivityEntry::Form::feet);
    typed(m_inches, &ActivityEntry::Form::inches);
    typed(m_clutchId, &ActivityEntry::Form::clutchId);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_syncing)
            m_entry->form().notes = m_notes->toPlainText();
    });
    // clicked fires only on the keeper's clicks, not on sync's setChecked.
    auto checked = [this](QCheckBox* c, bool ActivityEntry::Form::*field) {
        connect(c, &QCheckBox::clicked, this, [this, field](bool on) { m_entry->form().*field = on; });
    };
    checked(m_foodRefused, &ActivityEntry::Form::foodRefused);
    checked(m_overNight, &ActivityEntry::Form::overNight);
    checked(m_forceFeed, &ActivityEntry::Form::forceFeed);
    checked(m_regurge, &ActivityEntry::Form::regurge);
    checked(m_scented, &ActivityEntry::Form::scented);

    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // sync's setDate raises dateChanged too; the guard stops that echo from reaching the
        // entry.
        if (m_syncing)
            return;
        m_entry->setDate(d);
        sync();
    });
    // activated fires only for the keeper's choice; setKind then passes it to the entry.
    connect(m_kind, &QComboBox::activated, this, [this](int row) { setKind(m_kind->itemText(row)); });
    connect(m_foodType, &QComboBox::activated, this, [this](int row) {
        m_entry->setFoodType(m_foodType->itemText(row));
        sync();
    });
    // The food state is passed without a sync afterwards, so any change the entry makes in
    // response appears at the next sync.
    connect(m_foodState, &QComboBox::activated, this,
            [this](int row) { m_entry->setFoodState(m_foodState->itemText(row)); });
    connect(m_foodQty, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_entry->setQuantity(t);
        sync();
    });
    // The arrows step the quantity in the entry by one up or down, and the box shows the result.
    connect(m_qtyUp, &QToolButton::clicked, this, [this] { m_entry->quantityStep(+1);
        sync(); });
    connect(m_qtyDown, &QToolButton::clicked, this, [this] { m_entry->quantityStep(-1);
        sync(); });
    connect(findChild<QToolButton*>(QStringLiteral("FollicleUp")), &QToolButton::clicked, this,
            [this] { m_entry->follicleStep(+1);
        sync(); });
    connect(findChild<QToolButton*>(QStringLiteral("FollicleDown")), &QToolButton::clicked, this,
            [this] { m_entry->follicleStep(-1);
        sync(); });
    // Each count box is named to the entry by its Box, and the entry may change the other counts,
    // so sync follows.
    auto count = [this](QLineEdit* e, Box box) {
        connect(e, &QLineEdit::textEdited, this, [this, box](const QString& t) {
            m_entry->setCount(box, t);
            sync();
        });
    };
    count(m_eggsLaid, Box::Total);
    count(m_good, Box::Good);
    count(m_bad, Box::Bad);
    count(m_questionable, Box::Questionable);
    connect(m_convert, &QPushButton::clicked, this, [this] {
        m_entry->convert();
        sync();
    });

    // A row without an ID item chooses nothing; a single or a double click on any cell of the row
    // chooses its male.
    auto chooseRow = [this](int row) {
        if (QTableWidgetItem* item = m_males->item(row, 0)) {
            m_entry->chooseMale(item->text());
            sync();
        }
    };
    connect(m_males, &QTableWidget::cellClicked, this, chooseRow);
    connect(m_males, &QTableWidget::cellDoubleClicked, this, chooseRow);
    connect(m_maleMorph, &QComboBox::activated, this, [this](int row) {
        m_entry->chooseMorph(m_maleMorph->itemText(row));
        sync();
    });
    connect(m_sameSpecies, &QCheckBox::clicked, this, [this](bool on) {
        m_entry->setSameSpeciesOnly(on);
        sync();
    });
    // textChanged also fires for sync's setText, hence the guard; each change of scanned text goes
    // to the entry, which may close the record.
    connect(m_scan, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_syncing)
            finish(m_entry->scanTextChanged(t));
    });

    connect(m_ok, &QPushButton::clicked, this,
            [this] { finish(m_entry->ok(m_scan->hasFocus(), m_scan->isVisible())); });
    connect(m_postEdit, &QPushButton::clicked, this, [this] { finish(m_entry->postEdit()); });
    connect(m_delete, &QPushButton::clicked, this, [this] { finish(m_entry->deleteRecord()); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(m_entry->cancel()); });
}

// The date style can change in the setup window while the program runs.
void RecordActivityDialog::showDateStyle() {
    // The format follows the setting at the time of each call: month first with US dates, day
    // first otherwise.
    m_date->setDisplayFormat(m_session.hhIni().usDates() ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
}

QDate RecordActivityDialog::defaultDate() const {
    // Without a default-date holder, new records start at today.
    return m_defaultDate ? m_defaultDate->date() : QDate::currentDate();
}

void RecordActivityDialog::openNew() {
    // An open window is never taken over by a new record; the call does nothing.
    if (isVisible())
        return;
    // Morphs are cleared so that sync fills them for this animal when a breeding kind is set.
    m_maleMorph->clear(); // filled for this animal when a breeding kind is set
    m_entry->openNew(m_animal.id(), defaultDate());
    showDateStyle();
    m_scan->hide();
    sync();
    SecondaryWindow::showOver(this, parentWidget());
    // The focus starts in the activity box after the window is shown.
    m_kind->setFocus();
}

void RecordActivityDialog::openEdit(const QString& id, const QString& stamp) {
    if (isVisible())
        return;
    m_maleMorph->clear();
    // When the entry refuses to open the record, the window stays hidden and unchanged apart from
    // the cleared morphs.
    if (!m_entry->openEdit(id, stamp, defaultDate()))
        return;
    showDateStyle();
    m_scan->hide();
    sync();
    SecondaryWindow::showOver(this, parentWidget());
}

void RecordActivityDialog::setKind(const QString& kind) {
    if (m_kind->currentText() != kind) {
        // The box is set under m_syncing so that its change is not taken for an edit; the entry
        // then decides and finish acts on the outcome.
        m_syncing = true;
        m_kind->setCurrentText(kind);
        m_syncing = false;
    }
    finish(m_entry->setKind(kind));
}

void RecordActivityDialog::showScanEntry() {
    // The box is shown and focused; a later opening hides it again.
    m_scan->show();
    m_scan->setFocus();
}

void RecordActivityDialog::pressOk() {
    m_ok->click();
}

// Mapping the window and taking it down in the same moment leaves a window manager's keyboard focus
// on a window that is gone, so the main window takes no more scans: the record is made and stored
// while the window stays hidden.
bool RecordActivityDialog::storeNow(const QString& kind) {
    // An open window is left alone and false is returned.
    if (isVisible())
        return false;
    m_maleMorph->clear();
    m_entry->openNew(m_animal.id(), defaultDate());
    m_scan->hide();
    ActivityEntry::Outcome outcome = m_entry->setKind(kind); // a scanned food label stores itself
    // When the kind leaves the record open, OK is run as if pressed; a kind that closed the entry
    // itself, such as a food label, is not pressed again.
    if (outcome == ActivityEntry::Outcome::Stay && m_entry->mode() != ActivityEntry::Mode::Closed)
        outcome = m_entry->ok();
    // Stay after both steps means refused: the entry is cancelled so nothing is left open, and the
    // hidden widgets are refreshed.
    if (outcome == ActivityEntry::Outcome::Stay) {
        m_entry->cancel(); // refused: its message was shown; nothing stays open behind the scene
        sync();
        return false;
    }
    finish(outcome);
    // finish announces the stored record; true only when the outcome was Changed, false for any
    // other closing.
    return outcome == ActivityEntry::Outcome::Changed;
}

void RecordActivityDialog::focusFollicleSize() {
    m_follicleSize->setFocus();
}

void RecordActivityDialog::finish(ActivityEntry::Outcome outcome) {
    // Stay keeps the window open with its widgets refreshed; every other outcome hides it.
    if (outcome == ActivityEntry::Outcome::Stay) {
        sync();
        return;
    }
    hide();
    if (outcome == ActivityEntry::Outcome::Changed) {
        // The stored signal always comes first, then clutchCreated with the entry's pair when this
        // record made a clutch.
        emit stored();
        if (const auto clutch = m_entry->createdClutch())
            emit clutchCreated(clutch->first, clutch->second);
    }
}

ActivityEntry::Box RecordActivityDialog::focusedBox() const {
    // Focus in any widget other than the seven number boxes gives None.
    const QWidget* f = focusWidget(); // the number keys take no focus: this is the box typed into
    if (f == m_weight)
        return Box::Weight;
    if (f == m_length)
        return Box::Length;
    if (f == m_follicleSize)
        return Box::Follicle;
    if (f == m_eggsLaid)
        return Box::Total;
    if (f == m_good)
        return Box::Good;
    if (f == m_bad)
        return Box::Bad;
    if (f == m_questionable)
        return Box::Questionable;
    return Box::None;
}

void RecordActivityDialog::sync() {
    // The flag stays set for every write below, so handlers for signals raised by these writes
    // leave the entry alone.
    m_syncing = true;
    const ActivityEntry::Form& f = m_entry->form();
    const ActivityEntry::View& v = m_entry->view();

    setText(m_id, f.id);
    m_id->setReadOnly(!v.idEditable);
    // A form without a valid date shows today; the form keeps its own date until the keeper
    // changes the box.
    m_date->setDate(f.date.isValid() ? f.date : QDate::currentDate());
    m_date->setEnabled(v.dateEnabled);
    if (f.kind.isEmpty())
        m_kind->setCurrentIndex(-1);
    else if (m_kind->currentText() != f.kind) {
        // A kind missing from the list is appended, so a stored record still shows it.
        if (m_kind->findText(f.kind) < 0)
            m_kind->addItem(f.kind); // a stored kind no longer in the list
        m_kind->setCurrentText(f.kind);
    }
    m_kind->setEnabled(v.kindEnabled);
    if (m_notes->toPlainText() != f.notes)
        m_notes->setPlainText(f.notes);
    setText(m_cost, f.cost);

    m_feeding->setEnabled(v.foodEnabled);
    if (f.foodType.isEmpty())
        m_foodType->setCurrentIndex(-1);
    else {
        if (m_foodType->findText(f.foodType) < 0)
            m_foodType->addItem(f.foodType);
        m_foodType->setCurrentText(f.foodType);
    }
    // A state not in the list gives index -1, which leaves the box without a choice.
    m_foodState->setCurrentIndex(m_foodState->findText(f.foodState));
    setText(m_foodQty, f.foodQty);
    m_foodRefused->setChecked(f.foodRefused);
    m_overNight->setChecked(f.overNight);
    m_forceFeed->setChecked(f.forceFeed);
    m_regurge->setChecked(f.regurge);
    m_scented->setChecked(f.scented);

    m_measurements->setEnabled(v.measurementsEnabled);
    // A caption gets exactly one trailing colon: "Measurements" becomes "Measurements:", and
    // "Weight:" stays as it is.
    m_measurements->setTitle(v.measurementsCaption + (v.measurementsCaption.endsWith(QLatin1Char(':')) ? QString() : QStringLiteral(":")));
    m_weightLabel->setText(v.weightLabel);
    setText(m_weight, f.weight);
    setText(m_length, f.length);
    // The length row and the feet and inches boxes are shown or hidden together.
    for (QWidget* w : std::initializer_list<QWidget*>{m_lengthLabel, m_length, m_feetLabel, m_feet, m_inchesLabel, m_inches})
        w->setVisible(v.lengthShown);
    setText(m_pounds, f.pounds);
    setText(m_oz, f.oz);
    setText(m_feet, f.feet);
    setText(m_inches, f.inches);

    // The group is enabled when any of its three parts is in use, and each part is shown or hidden
    // on its own below.
    m_breeding->setEnabled(v.maleListOpen || v.countsShown || v.follicleShown);
    m_follicle->setVisible(v.follicleShown);
    setText(m_follicleSize, f.length);
    m_maleArea->setVisible(v.breedingShown);
    // Dropping every row first deletes the old items, and the table is rebuilt from the entry's
    // males, selecting the chosen one.
    m_males->setRowCount(0);
    const QList<ActivityEntry::Male>& males = m_entry->males();
    m_males->setRowCount(int(males.size()));
    for (int r = 0; r < males.size(); ++r) {
        m_males->setItem(r, 0, new QTableWidgetItem(males[r].id));
        m_males->setItem(r, 1, new QTableWidgetItem(males[r].name));
        m_males->setItem(r, 2, new QTableWidgetItem(males[r].commonName));
        if (males[r].id == f.chosenMale)
            m_males->selectRow(r);
    }
    m_chosenMale->setText(f.chosenMale);
    // Morphs are filled only into an empty box, so they are read once per opening, after openNew
    // or openEdit cleared them.
    if (v.breedingShown && m_maleMorph->count() == 0)
        m_maleMorph->addItems(m_entry->morphChoices());
    m_maleMorph->setCurrentIndex(m_maleMorph->findText(f.maleMorph));
    // A stored morph missing from the choices is appended and chosen.
    if (!f.maleMorph.isEmpty() && m_maleMorph->currentIndex() < 0) {
        m_maleMorph->addItem(f.maleMorph);
        m_maleMorph->setCurrentText(f.maleMorph);
    }
    m_sameSpecies->setVisible(v.sameSpeciesShown);
    m_sameSpecies->setChecked(f.sameSpeciesOnly);
    m_counts->setVisible(v.countsShown);
    setText(m_eggsLaid, f.eggsLaid);
    setText(m_good, f.good);
    setText(m_bad, f.bad);
    setText(m_questionable, f.questionable);
    setText(m_clutchId, f.clutchId);
    m_clutchId->setReadOnly(!v.clutchIdEnabled);
    m_numberKeys->setVisible(v.numberKeysShown);
    setText(m_scan, f.scanText);

    m_ok->setEnabled(v.okEnabled);
    m_postEdit->setEnabled(v.postEditEnabled);
    m_postEditAction->setEnabled(v.postEditEnabled);
    m_delete->setEnabled(v.deleteEnabled);
    // The flag is cleared before the focus moves, so a focus change caused here is handled like
    // any other.
    m_syncing = false;

    // The entry's focus request is applied after the widgets are written, and only then.
    switch (m_entry->takeFocus()) {
    case ActivityEntry::Focus::Ok: m_ok->setFocus(); break;
    case ActivityEntry::Focus::Good: m_good->setFocus(); break;
    case ActivityEntry::Focus::Total: m_eggsLaid->setFocus(); break;
    case ActivityEntry::Focus::None: break;
    }
}

// A scanned command word ends with the scan delimiter, which arrives after the word has opened
// this window and moved the focus to a number box: it is no part of a number.
void RecordActivityDialog::dropScanDelimiter() {
    // The clutch ID box is not in this list, and eventFilter lets the delimiter into it.
    for (QLineEdit* box : {m_cost, m_foodQty, m_weight, m_length, m_pounds, m_oz, m_feet, m_inches, m_follicleSize,
                           m_eggsLaid, m_good, m_bad, m_questionable})
        box->installEventFilter(this);
}

bool RecordActivityDialog::eventFilter(QObject* watched, QEvent* event) {
    // A key press in a filtered number box whose text equals the scan delimiter is swallowed; an
    // empty delimiter never matches, since empty key text is passed on.
    if (event->type() == QEvent::KeyPress && watched != m_clutchId && qobject_cast<QLineEdit*>(watched)) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text == m_session.scanKeys().delimiter)
            return true;
    }
    // Focus entering the clutch ID box has the entry recompose the ID, except when sync moved the
    // focus there.
    if (watched == m_clutchId && event->type() == QEvent::FocusIn && !m_syncing) {
        m_entry->recomposeClutchId();
        sync();
    }
    return QDialog::eventFilter(watched, event);
}

void RecordActivityDialog::showEvent(QShowEvent* event) {
    // The main window waits while an activity is being entered.
    if (QWidget* main = parentWidget()) {
        // The dialog is a child of the main window, so it is enabled explicitly after its parent
        // is disabled.
        main->setEnabled(false);
        setEnabled(true);
    }
    QDialog::showEvent(event);
}

void RecordActivityDialog::hideEvent(QHideEvent* event) {
    // Every hiding, through finish or reject, gives the main window back.
    if (QWidget* main = parentWidget())
        main->setEnabled(true);
    QDialog::hideEvent(event);
}

void RecordActivityDialog::reject() {
    // Escape and the title bar's close act as Cancel.
    m_cancel->click();
    // When Cancel left the window open, the base reject hides it anyway, so Escape always closes
    // the window.
    if (isVisible())
        QDialog::reject();
}

} // namespace tovan::ui
