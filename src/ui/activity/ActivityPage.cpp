/*
 * Builds the Activity tab: a table over an ActivityList through ActivityTableModel, a quick-post
 * row, the breeding-only box, a feed-interval field bound through FieldBinder, and a read-only
 * panel of the current record's details. The grid's current row drives showDetails, which also
 * runs on a model reset. It fills the panel, reports the current record upward and enables Plan
 * Pairing. Every change to what the list holds goes through changeList, so the model's
 * beginReread/endReread bracket it even when it fails. Edit, quick-post and pairing requests leave
 * as signals, and the column layout is kept in an ini file in the program folder.
 */
#include "ActivityPage.h"

#include <functional>

#include "ActivityRowDelegate.h"
#include "ActivityTableModel.h"
#include "activity/QuickPost.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "records/FieldBinder.h"
#include "store/StoreError.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

using Where = app::SettingsFiles::Where;
// The program-folder flag file that holds the breeding-only setting; the list is only refiltered
// after it is written.
const QString breedingOnlyFile = QStringLiteral("breedonly.ini");
// Under this key the ini holds the grid header's saveState bytes.
const QString headerKey = QStringLiteral("DBGrid1/header");

using store::errorText;

// Shows a yes/no value of the selected record; clicks and keys do not change it.
QCheckBox* shownFlag(const QString& text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    // Mouse-transparent and unfocusable, so the box cannot be toggled, yet its check state still
    // paints normally.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLineEdit* shownValue(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setMaximumWidth(90);
    return edit;
}

// The quick-post pictures: a coloured badge with the kind's initials, drawn so the program
// carries no image files.
QIcon quickPostIcon(const QString& kind) {
    struct Look {
        const char* kind;
        const char* letters;
        QColor colour;
    };
    static const Look looks[] = {
        {"Defecate", "D", QColor(0x8d, 0x6e, 0x63)},     {"Urate", "U", QColor(0x90, 0xa4, 0xae)},
        {"Opaque", "O", QColor(0x5c, 0x6b, 0xc0)},       {"Shed", "Sh", QColor(0x26, 0xa6, 0x9a)},
        {"Feed", "F", QColor(0xe5, 0x73, 0x73)},         {"Measurements", "M", QColor(0xff, 0xa7, 0x26)},
        {"Pairing", "P", QColor(0xab, 0x47, 0xbc)},
    };
    // An unknown kind gets a grey "?" badge.
    Look look{"", "?", QColor(Qt::gray)};
    for (const Look& l : looks)
        if (kind == QLatin1String(l.kind))
            look = l;
    // A 32×32 picture drawn with a 1.5-pixel inset, so the antialiased border is not clipped; the
    // buttons show it at 24×24.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(look.colour.darker(130));
    p.setBrush(look.colour);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 7, 7);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(picture.rect(), Qt::AlignCenter, QLatin1String(look.letters));
    return QIcon(picture);
}

} // namespace

QString ActivityPage::layoutFile() { return QStringLiteral("ACTgridv47DBGrid1.ini"); }

ActivityPage::ActivityPage(app::Session& session, app::Prompter& prompter, FieldBinder& binder, QWidget* parent)
    : QWidget(parent), m_session(session), m_prompter(prompter), m_list(session.db()) {
    setObjectName(QStringLiteral("Activity"));
    m_list.setBreedingOnly(session.breedingOnly());
    m_model = new ActivityTableModel(m_list, session.activityColours(), this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* group = new QGroupBox(
        QStringLiteral("Activity Record: (Double-Click an Activity Record if you need to Edit it.)"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    outer->addWidget(group, 1);
    auto* groupLayout = new QVBoxLayout(group);

    m_grid = new QTableView(group);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new ActivityRowDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    // Row height follows the font plus 6 pixels, e.g. a 16-pixel line gives 22-pixel rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // Starting widths for the first 15 columns; restoreLayout runs later, so a saved header state
    // replaces them.
    const int widths[] = {82, 150, 110, 56, 66, 90, 110, 60, 80, 70, 70, 64, 64, 60, 60};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_grid->setColumnWidth(c, widths[c]);
    groupLayout->addWidget(m_grid, 1);

    // Under the list: the view and animal settings in one row, then the selected record's details.
    auto* controls = new QHBoxLayout;
    groupLayout->addLayout(controls);
    m_breedingOnly = new QCheckBox(QStringLiteral("Show Breeding Records Only"), group);
    m_breedingOnly->setObjectName(QStringLiteral("breedingOnly"));
    m_breedingOnly->setChecked(session.breedingOnly());
    controls->addWidget(m_breedingOnly);
    controls->addSpacing(12);
    controls->addWidget(buildQuickPost(group));
    controls->addStretch();
    auto* intervalLabel = new QLabel(QStringLiteral("Feed Interval"), group);
    auto* intervalEdit = new QLineEdit(group);
    intervalEdit->setObjectName(QStringLiteral("FeedInterval"));
    intervalEdit->setMaximumWidth(60);
    intervalEdit->setToolTip(QStringLiteral("Days between feedings of this animal"));
    intervalLabel->setBuddy(intervalEdit);
    binder.bindText(intervalEdit, QStringLiteral("FeedingInterval"));
    controls->addWidget(intervalLabel);
    controls->addWidget(intervalEdit);

    // The record commands in a row of their own, so no caption is cut at the window's smallest.
    auto* commands = new QHBoxLayout;
    // The main window gives it the "Activity" command of the New menu.
    auto* newActivity = new QPushButton(QStringLiteral("New Activity"), group);
    newActivity->setObjectName(QStringLiteral("newActBtn"));
    newActivity->setToolTip(QStringLiteral("Record New Activity [Ctrl+Ins]"));
    newActivity->setAutoDefault(false);
    commands->addWidget(newActivity);
    m_rawEdit = new QPushButton(QStringLiteral("Edit Activity"), group);
    m_rawEdit->setObjectName(QStringLiteral("rawEditBtn"));
    m_rawEdit->setToolTip(QStringLiteral("Raw Editing of Activity Database"));
    m_rawEdit->setEnabled(false);
    commands->addWidget(m_rawEdit);
    m_planPairing = new QPushButton(QStringLiteral("Plan Pairing"), group);
    m_planPairing->setObjectName(QStringLiteral("planPairingBtn"));
    m_planPairing->setToolTip(QStringLiteral("The Pairing Planner on this breeding record's pair"));
    m_planPairing->setEnabled(false);
    m_planPairing->setAutoDefault(false);
    commands->addWidget(m_planPairing);
    commands->addStretch();

    auto* details =
        new QGroupBox(QStringLiteral("Supplemental Information about currently selected activity:"), group);
    details->setObjectName(QStringLiteral("GroupBox2"));
    groupLayout->addWidget(details);
    // The details box goes above the command row, though the row was built first.
    groupLayout->addLayout(commands);
    auto* d = new QGridLayout(details);
    auto* notesLabel = new QLabel(QStringLiteral("Activity Notes:"), details);
    m_notes = new QPlainTextEdit(details);
    m_notes->setObjectName(QStringLiteral("ActivityNotes"));
    m_notes->setReadOnly(true);
    m_notes->setFixedHeight(m_notes->fontMetrics().height() * 3 + 12);
    notesLabel->setBuddy(m_notes);
    d->addWidget(notesLabel, 0, 0, Qt::AlignTop);
    d->addWidget(m_notes, 0, 1, 3, 1);
    m_regurge = shownFlag(QStringLiteral("Regurge"), "Regurge", details);
    m_forceFeed = shownFlag(QStringLiteral("ForceFeed"), "ForceFeed", details);
    m_overNight = shownFlag(QStringLiteral("OverNight"), "OverNight", details);
    m_foodRefused = shownFlag(QStringLiteral("FoodRefused"), "FoodRefused", details);
    m_scented = shownFlag(QStringLiteral("Scented"), "Scented", details);
    d->addWidget(m_regurge, 0, 2);
    d->addWidget(m_forceFeed, 1, 2);
    d->addWidget(m_overNight, 2, 2);
    d->addWidget(m_foodRefused, 0, 3);
    d->addWidget(m_scented, 1, 3);
    m_length = shownValue("ActivityLength", details);
    m_weight = shownValue("ActivityWeight", details);
    auto* lengthLabel = new QLabel(QStringLiteral("Length (cm)"), details);
    auto* weightLabel = new QLabel(QStringLiteral("Weight (g)"), details);
    lengthLabel->setBuddy(m_length);
    weightLabel->setBuddy(m_weight);
    d->addWidget(lengthLabel, 0, 4);
    d->addWidget(m_length, 0, 5);
    d->addWidget(weightLabel, 1, 4);
    d->addWidget(m_weight, 1, 5);
    // The animal's whole history on paper, oldest or newest first; the main window runs them.
    auto* ascending = new QPushButton(QStringLiteral("Activity Report Ascending"), group);
    ascending->setObjectName(QStringLiteral("actrptascbtn"));
    auto* descending = new QPushButton(QStringLiteral("Activity Report Descending"), group);
    descending->setObjectName(QStringLiteral("actrptdescbtn"));
    // The two report buttons join the command row after Plan Pairing, disabled and without
    // auto-default.
    for (QPushButton* b : {ascending, descending}) {
        b->setEnabled(false);
        b->setAutoDefault(false);
        commands->addWidget(b);
    }
    d->setColumnStretch(1, 1);
    d->setHorizontalSpacing(12);

    connect(m_breedingOnly, &QCheckBox::clicked, this, &ActivityPage::breedingOnlyClicked);
    // A new current row, or a reread that resets the model, refreshes the panel and the record
    // reported upward.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ActivityPage::showDetails);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ActivityPage::showDetails);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &ActivityPage::requestEdit);
    connect(m_rawEdit, &QPushButton::clicked, this, &ActivityPage::requestEdit);
    connect(m_planPairing, &QPushButton::clicked, this,
            [this] { emit planPairingRequested(m_pair.id, m_pair.pairedWith, m_pair.maleMorph); });
    // A saved layout overrides the widths set above; showDetails then fills the empty panel and
    // reports the animal.
    restoreLayout();
    showDetails();
}

QWidget* ActivityPage::buildQuickPost(QWidget* parent) {
    m_quickPost = new QWidget(parent);
    m_quickPost->setObjectName(QStringLiteral("quickPost"));
    auto* row = new QHBoxLayout(m_quickPost);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (const activity::QuickPost::Button& b : activity::QuickPost::buttons()) {
        auto* button = new QToolButton(m_quickPost);
        button->setObjectName(b.objectName);
        button->setToolTip(b.hint);
        button->setAccessibleName(b.kind);
        button->setIcon(quickPostIcon(b.kind));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        row->addWidget(button);
        // Each button captures its own kind by value, so the signal still carries it after the
        // loop has moved on.
        connect(button, &QToolButton::clicked, this, [this, kind = b.kind] { emit quickPostRequested(kind); });
    }
    m_quickPost->setEnabled(false); // until an animal is shown
    return m_quickPost;
}

void ActivityPage::showAnimal(const QString& animalId) {
    // An empty id disables quick posting, since there is no animal to post to.
    m_quickPost->setEnabled(!animalId.isEmpty());
    // Moves to the last record only when the read succeeded.
    if (changeList([&] { m_list.show(animalId); }))
        moveToLast();
}

// Changes what the list holds with the grid told around it; a failure is reported.
bool ActivityPage::changeList(const std::function<void()>& change) {
    // endReread runs on both paths, so the model is never left inside a reread, even when the
    // change throws.
    m_model->beginReread();
    try {
        change();
    } catch (const std::exception& e) {
        m_model->endReread();
        m_prompter.warning(errorText(e));
        return false;
    }
    m_model->endReread();
    return true;
}

void ActivityPage::moveToLast() {
    // An empty list leaves the current index as it is.
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const QModelIndex last = m_model->index(rows - 1, 0);
    m_grid->setCurrentIndex(last);
    m_grid->scrollTo(last);
}

bool ActivityPage::selectClutch(const QString& clutchId) {
    if (clutchId.isEmpty())
        return false;
    // A row is used only when both the list and the model hold it; the first record with the
    // clutch id wins.
    for (int row = 0; row < m_list.count() && row < m_model->rowCount(); ++row) {
        if (m_list.key(row).clutchId != clutchId)
            continue;
        const QModelIndex at = m_model->index(row, 0);
        m_grid->setCurrentIndex(at);
        m_grid->scrollTo(at);
        return true;
    }
    return false;
}

void ActivityPage::breedingOnlyClicked(bool on) {
    try {
        // The flag file is written first; if that throws, the list is not refiltered.
        m_session.files().setFlag(Where::Program, breedingOnlyFile, on);
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        m_breedingOnly->setChecked(!on); // the view follows the file, which did not change
        return;
    }
    if (changeList([&] { m_list.setBreedingOnly(on); }))
        moveToLast();
}

void ActivityPage::showDetails() {
    const QModelIndex current = m_grid->currentIndex();
    activity::ActivityList::Details d;
    // Without a valid current row, or when a read fails, the default Details and Key clear the
    // panel. A failed details read is reported, while a failed key read is passed over in silence.
    if (current.isValid() && current.row() < m_list.count()) {
        try {
            d = m_list.details(current.row());
        } catch (const std::exception& e) {
            m_prompter.warning(errorText(e));
        }
    }
    activity::ActivityList::Key key;
    if (current.isValid() && current.row() < m_list.count()) {
        try {
            key = m_list.key(current.row());
        } catch (const std::exception&) {
        }
    }
    // With no record, the animal's id is sent instead, so an empty list reports the animal id with
    // an empty clutch id.
    emit currentRecordChanged(key.id.isEmpty() ? m_list.animalId() : key.id, key.clutchId);
    // Kept so Plan Pairing sends the pair of the record that is current when it is clicked.
    m_pair = key;
    // Plan Pairing is enabled only when the record names a mate; a mate field of blanks counts as
    // none.
    m_planPairing->setEnabled(!key.pairedWith.trimmed().isEmpty());
    m_notes->setPlainText(d.notes);
    m_regurge->setChecked(d.regurge);
    m_forceFeed->setChecked(d.forceFeed);
    m_overNight->setChecked(d.overNight);
    m_foodRefused->setChecked(d.foodRefused);
    m_scented->setChecked(d.scented);
    m_length->setText(d.length);
    m_weight->setText(d.weight);
}

void ActivityPage::requestEdit() {
    const QModelIndex current = m_grid->currentIndex();
    // Double-click and the Edit button share this method; with no current row, neither emits
    // anything.
    if (!current.isValid())
        return;
    activity::ActivityList::Key key;
    try {
        key = m_list.key(current.row());
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        return;
    }
    // Emits the current row's key id and stamp as read from the list; a failed read emits nothing.
    emit editRequested(key.id, key.stamp);
}

void ActivityPage::setColours(bool on) {
    m_model->setColours(on);
    // Repaints the visible rows at once with the new colouring.
    m_grid->viewport()->update();
}

void ActivityPage::setEditAvailable(bool available) { m_rawEdit->setEnabled(available); }

void ActivityPage::restoreLayout() {
    // The program folder and the file name are joined with no separator added.
    QSettings ini(m_session.folders().program + layoutFile(), QSettings::IniFormat);
    const QByteArray state = ini.value(headerKey).toByteArray();
    // With no saved state, as on a first run, the default widths stay.
    if (!state.isEmpty())
        m_grid->horizontalHeader()->restoreState(state);
}

void ActivityPage::saveLayout() const {
    QSettings ini(m_session.folders().program + layoutFile(), QSettings::IniFormat);
    ini.setValue(headerKey, m_grid->horizontalHeader()->saveState());
    ini.sync();
}

} // namespace tovan::ui
