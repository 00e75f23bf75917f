/*
 * Builds the Clutch Data tab: a scrollable page with the clutch's bound fields (covered by a
 * message panel when there is no clutch), and below them a splitter holding the hatchling grid and
 * the past-history grid. Field widgets are tied to the ShownClutch through a ClutchFieldBinder.
 * showShownClutch derives the panel, the group and button states, the projected young, the
 * binder's values and the hatchling rows from the ShownClutch, so every action ends by calling it.
 * A successful save refills the history from the AnimalRecord. Errors thrown by the store become
 * prompter warnings, and grid column layouts are read from ini files at build and written when the
 * page is destroyed.
 */
#include "ClutchDataPage.h"

#include "ColumnTitles.h"
#include "app/Session.h"
#include "breeding/ClutchFieldBinder.h"
#include "breeding/ClutchHatchlings.h"
#include "genetics/PairingPlanner.h"
#include "records/AnimalRecord.h"
#include "store/Database.h"
#include "store/FieldValue.h"
#include "store/StoreError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

// The key under which each layout ini stores its grid's saved header state.
const QString headerKey = QStringLiteral("header");

// The history grid's columns, in order.
const char* const historyColumns[] = {"ClutchID",
                                      "FemaleID",
                                      "MaleID",
                                      "Date",
                                      "LiveOrEggs",
                                      "TrackingGenerated",
                                      "N_goodlive",
                                      "N_badlive",
                                      "N_qlive",
                                      "N_totallive",
                                      "N_eggslaidgood",
                                      "N_eggslaidbad",
                                      "N_eggslaidq",
                                      "N_eggslaidtotal",
                                      "FirstEggPiping",
                                      "LastEggPiping",
                                      "ProjectedHatchDate",
                                      "Notes",
                                      "FinalNumberHatchlings",
                                      "FinalNumberLiveBorn",
                                      "Sire2",
                                      "Sire3",
                                      "Sire4",
                                      "Sire5",
                                      "IncubationType",
                                      "malemorph",
                                      "barcode"};

// Formats one history cell. A null value gives an empty string. A Date is parsed as ISO text and
// re-shown in the database's date format; text that does not parse is shown unchanged. A Boolean
// becomes "True" or "False".
QString cellText(const QVariant& v, store::FieldType type, const QString& dateFormat) {
    if (v.isNull())
        return {};
    switch (type) {
    case store::FieldType::Date: {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        return d.isValid() ? d.toString(dateFormat) : v.toString();
    }
    case store::FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

using store::errorText;

// Object names of bound widgets, e.g. "Notes" gives "clutch_Notes"; startHatchDay finds the
// hatchling count field by this name.
QString widgetName(const QString& field) { return QStringLiteral("clutch_") + field; }

// A width of 0 leaves the edit's maximum width unlimited.
QLineEdit* lineEdit(const QString& field, QWidget* parent, int width = 0) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(widgetName(field));
    if (width > 0)
        edit->setMaximumWidth(width);
    return edit;
}

} // namespace

// Bare file names; restoreLayouts and saveLayouts prefix them with the session's program folder.
QString ClutchDataPage::hatchlingLayoutFile() { return QStringLiteral("DBGrid3.ini"); }
QString ClutchDataPage::historyLayoutFile() { return QStringLiteral("DBGrid4.ini"); }

ClutchDataPage::ClutchDataPage(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                               QWidget* parent)
    : QWidget(parent), m_session(&session), m_prompter(prompter), m_record(record), m_clutch(session.db()) {
    build();
}

// Column layouts are written as the page goes, so widths the user set survive to the next start.
ClutchDataPage::~ClutchDataPage() { saveLayouts(); }

void ClutchDataPage::build() {
    setObjectName(QStringLiteral("ClutchData"));
    // The binder must exist before buildClutchFields, which binds every field through it.
    m_binder = new ClutchFieldBinder(m_clutch, m_prompter, this);
    // The tab of a main window of its first size is smaller than the page: it scrolls rather
    // than cut the page off.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* pageScroll = new QScrollArea(this);
    pageScroll->setObjectName(QStringLiteral("clutchPageScroll"));
    pageScroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the content follow the viewport, so the page only scrolls once the
    // viewport is smaller than the content's minimum size.
    pageScroll->setWidgetResizable(true);
    frame->addWidget(pageScroll);
    auto* content = new QWidget(pageScroll);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    // The clutch's fields; the panel covers them when there is no clutch.
    m_clutchArea = new QWidget(content);
    m_clutchArea->setObjectName(QStringLiteral("clutchArea"));
    auto* area = new QVBoxLayout(m_clutchArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(buildClutchFields(m_clutchArea));
    outer->addWidget(m_clutchArea);

    // Below, side by side: the clutch's hatchlings and the animal's clutches.
    auto* split = new QSplitter(Qt::Horizontal, content);
    split->setObjectName(QStringLiteral("gridSplitter"));
    // Stretch 1 gives the splitter all height left over after the clutch fields.
    outer->addWidget(split, 1);
    auto* hatchBox = new QGroupBox(QStringLiteral("Hatchling Records for Clutch:"), split);
    auto* hb = new QVBoxLayout(hatchBox);
    hb->setContentsMargins(4, 4, 4, 4);
    m_hatchModel = new QStandardItemModel(this);
    m_hatchModel->setHorizontalHeaderLabels(
        ColumnTitles::of(breeding::ClutchHatchlings(m_record.master().database()).columns()));
    m_hatchGrid = makeGrid("hatchlingGrid", m_hatchModel, hatchBox);
    hb->addWidget(m_hatchGrid);

    // The panel is a child of m_clutchArea but is not in its layout, so it floats over the fields;
    // eventFilter and showShownClutch set its geometry by hand to cover the whole area.
    m_panel = new QFrame(m_clutchArea);
    m_panel->setObjectName(QStringLiteral("noClutchPanel"));
    m_panel->setAutoFillBackground(true);
    static_cast<QFrame*>(m_panel)->setFrameShape(QFrame::StyledPanel);
    auto* p = new QVBoxLayout(m_panel);
    p->addStretch(2);
    m_panelHeading = new QLabel(m_panel);
    m_panelHeading->setObjectName(QStringLiteral("panelHeading"));
    QFont big = m_panelHeading->font();
    // The heading is 1.4 times the normal size, e.g. 9 points becomes 12.6.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_panelHeading->setFont(big);
    m_panelHeading->setAlignment(Qt::AlignCenter);
    m_panelHeading->setWordWrap(true);
    m_panelLine = new QLabel(m_panel);
    m_panelLine->setObjectName(QStringLiteral("panelLine"));
    m_panelLine->setAlignment(Qt::AlignCenter);
    m_panelLine->setWordWrap(true);
    p->addWidget(m_panelHeading);
    p->addSpacing(12);
    p->addWidget(m_panelLine);
    p->addStretch(3);
    // The filter sees m_clutchArea's resizes, so the panel keeps covering the area as the tab
    // changes size.
    m_clutchArea->installEventFilter(this);

    auto* history = new QGroupBox(QStringLiteral("Past Reproductive History"), split);
    auto* h = new QVBoxLayout(history);
    h->setContentsMargins(4, 4, 4, 4);
    m_model = new QStandardItemModel(this);
    QStringList headers;
    for (const char* c : historyColumns)
        headers << ColumnTitles::of(QLatin1String(c));
    m_model->setHorizontalHeaderLabels(headers);
    m_grid = makeGrid("historyGrid", m_model, history);
    h->addWidget(m_grid);
    // Extra width is shared 2:3 between the grids, e.g. 500 extra pixels gives 200 to the
    // hatchlings and 300 to the history.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    // Neither grid can be dragged down to zero width.
    split->setChildrenCollapsible(false);
    // Read-only fields look it, so the edit shows which fields it opened.
    setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"], QPlainTextEdit[readOnly=\"true\"] "
                                 "{ background: palette(window); }"));

    // The content is handed to the scroll area only after all its children and layouts exist.
    pageScroll->setWidget(content);

    connect(m_grid, &QTableView::doubleClicked, this, &ClutchDataPage::historyDoubleClicked);
    connect(m_hatchGrid, &QTableView::doubleClicked, this, &ClutchDataPage::hatchlingDoubleClicked);
    // m_edit and m_save were created by buildClutchFields above, so these connections must come
    // after it.
    connect(m_edit, &QPushButton::clicked, this, &ClutchDataPage::editClutch);
    connect(m_save, &QPushButton::clicked, this, [this] { saveClutch(); });

    // Layouts are restored before the first fill: a restored grid is marked sized, so
    // fillHatchlings and refreshHistory keep its saved widths.
    restoreLayouts();
    // Sets the panel, enabled states and hatchlings for whatever the ShownClutch holds at start.
    showShownClutch();
}

// Lays out three columns side by side (identity fields, egg counts, live counts with notes) plus
// the hidden extra-sires panel, then puts the tracking checkbox and the command buttons
// underneath. Every data widget is bound to its clutch field through m_binder.
QWidget* ClutchDataPage::buildClutchFields(QWidget* parent) {
    auto* fields = new QWidget(parent);
    auto* rows = new QVBoxLayout(fields);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setAlignment(Qt::AlignTop);
    rows->addLayout(row);

    // The clutch's identity, as created with its activity.
    auto* idBox = new QWidget(fields);
    auto* ids = new QFormLayout(idBox);
    ids->setContentsMargins(0, 0, 0, 0);
    ids->setVerticalSpacing(4);
    // Creates an identity field, binds it to the clutch field of the same name, and adds it under
    // its caption.
    const auto shown = [&](const char* field, const char* caption, int width = 0) {
        QLineEdit* e = lineEdit(QLatin1String(field), idBox, width);
        m_binder->bindText(e, QLatin1String(field));
        ids->addRow(QLatin1String(caption), e);
        return e;
    };
    shown("FemaleID", "Dam ID:");
    shown("ClutchID", "Clutch ID:");
    shown("MaleID", "Sire ID:");
    shown("Date", "Date", 100);
    shown("LiveOrEggs", "Type", 100);
    shown("malemorph", "Male Morph");
    // IncubationType is the only field bound as a choice, limited to "Maternal" or "Artificial".
    auto* incubation = new QComboBox(idBox);
    incubation->setObjectName(widgetName(QStringLiteral("IncubationType")));
    m_binder->bindChoice(incubation, QStringLiteral("IncubationType"),
                         {QStringLiteral("Maternal"), QStringLiteral("Artificial")});
    ids->addRow(QStringLiteral("IncubationType"), incubation);
    shown("barcode", "Clutch Barcode", 100);
    row->addWidget(idBox, 3, Qt::AlignTop);

    // A count field: capped at 55 pixels wide and bound as text.
    const auto count = [&](QGroupBox* group, QFormLayout* form, const char* field, const char* caption) {
        QLineEdit* e = lineEdit(QLatin1String(field), group, 55);
        m_binder->bindText(e, QLatin1String(field));
        form->addRow(QLatin1String(caption), e);
    };
    // A date field: an edit plus a "..." picker button, both handed to bindDate so the binder
    // controls the pair together.
    const auto date = [&](QGroupBox* group, QFormLayout* form, const char* field, const char* caption) {
        auto* line = new QHBoxLayout;
        QLineEdit* e = lineEdit(QLatin1String(field), group, 100);
        // The minimum width fits the sample text "00/00/00000" plus 12 pixels for the frame, so a
        // full date is never clipped.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
        auto* picker = new QToolButton(group);
        // The picker's name is derived from its field, e.g. "clutch_FirstEggPipingPicker".
        picker->setObjectName(widgetName(QLatin1String(field)) + QStringLiteral("Picker"));
        picker->setText(QStringLiteral("..."));
        picker->setToolTip(QStringLiteral("Choose the date"));
        m_binder->bindDate(e, picker, QLatin1String(field));
        line->addWidget(e);
        line->addWidget(picker);
        line->addStretch();
        form->addRow(QLatin1String(caption), line);
    };

    m_eggGroup = new QGroupBox(QStringLiteral("Egg Clutch Data:"), fields);
    m_eggGroup->setObjectName(QStringLiteral("eggGroup"));
    auto* eggs = new QFormLayout(m_eggGroup);
    eggs->setVerticalSpacing(4);
    // A field goes under its long caption when the tab is narrow, rather than the tab scrolling sideways.
    eggs->setRowWrapPolicy(QFormLayout::WrapLongRows);
    count(m_eggGroup, eggs, "N_eggslaidgood", "Number of Good Viable Eggs:");
    count(m_eggGroup, eggs, "N_eggslaidbad", "Number of Bad Eggs or Slugs:");
    count(m_eggGroup, eggs, "N_eggslaidq", "Number of Questionable Eggs:");
    count(m_eggGroup, eggs, "N_eggslaidtotal", "Clutch Total:");
    // The caption "Actual Hatch Date" is bound to FirstEggPiping, the same field startHatchDay
    // sets.
    date(m_eggGroup, eggs, "FirstEggPiping", "Actual Hatch Date:");
    date(m_eggGroup, eggs, "LastEggPiping", "Last Hatchling Out:");
    date(m_eggGroup, eggs, "ProjectedHatchDate", "Projected Hatch Date:");
    count(m_eggGroup, eggs, "FinalNumberHatchlings", "Final Number Hatchlings");
    // What the pairing should give, beside the count; the whole of it in the tip.
    const auto projected = [&](QGroupBox* group, QFormLayout* form, const char* name) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setMinimumWidth(55);
        form->addRow(QStringLiteral("Projected Young"), e);
        return e;
    };
    // The egg and live groups each get their own projected field, and both show the same text.
    m_projectedEggs = projected(m_eggGroup, eggs, "projectedYoung");
    row->addWidget(m_eggGroup, 3, Qt::AlignTop);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    m_liveGroup = new QGroupBox(QStringLiteral("Live Clutch Data:"), fields);
    m_liveGroup->setObjectName(QStringLiteral("liveGroup"));
    auto* live = new QFormLayout(m_liveGroup);
    live->setVerticalSpacing(4);
    live->setRowWrapPolicy(QFormLayout::WrapLongRows);
    count(m_liveGroup, live, "N_goodlive", "Number of Viable Live Born:");
    count(m_liveGroup, live, "N_badlive", "Number of Still Births or Slugs:");
    count(m_liveGroup, live, "N_qlive", "Number of Questionable Live Born:");
    count(m_liveGroup, live, "N_totallive", "Litter Total:");
    count(m_liveGroup, live, "FinalNumberLiveBorn", "Final Number Live Born");
    m_projectedLive = projected(m_liveGroup, live, "projectedLiveYoung");
    middle->addWidget(m_liveGroup);
    auto* tracking = new QCheckBox(QStringLiteral("Tracking Records For Hatchlings Have Been Generated"), fields);
    tracking->setObjectName(widgetName(QStringLiteral("TrackingGenerated")));
    m_binder->bindCheck(tracking, QStringLiteral("TrackingGenerated"));
    auto* notesLabel = new QLabel(QStringLiteral("Clutch Notes:"), fields);
    auto* notes = new QPlainTextEdit(fields);
    notes->setObjectName(widgetName(QStringLiteral("Notes")));
    // The notes box is at least two text lines tall, plus 12 pixels for the frame.
    notes->setMinimumHeight(notes->fontMetrics().height() * 2 + 12);
    notes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored); // what the column leaves
    m_binder->bindMemo(notes, QStringLiteral("Notes"));
    middle->addWidget(notesLabel);
    middle->addWidget(notes, 1);
    row->addLayout(middle, 3);

    // Under the columns, as wide as its caption needs, so the columns fit the tab's first width.
    rows->addWidget(tracking);

    // The commands, and the further possible sires behind their button.
    auto* commands = new QHBoxLayout;
    rows->addLayout(commands);
    m_edit = new QPushButton(QStringLiteral("Edit Clutch"), fields);
    m_edit->setObjectName(QStringLiteral("editClutch"));
    m_save = new QPushButton(QStringLiteral("Save Clutch"), fields);
    m_save->setObjectName(QStringLiteral("saveClutch"));
    m_generate = new QPushButton(QStringLiteral("Generate Tracking Records"), fields);
    m_generate->setObjectName(QStringLiteral("genTrack"));
    m_printLabel = new QPushButton(QStringLiteral("Print Clutch Label"), fields);
    m_printLabel->setObjectName(QStringLiteral("printClutchLabel"));
    connect(m_generate, &QPushButton::clicked, this, &ClutchDataPage::generateRequested);
    connect(m_printLabel, &QPushButton::clicked, this, &ClutchDataPage::printLabelRequested);
    m_planPairing = new QPushButton(QStringLiteral("Plan Pairing"), fields);
    m_planPairing->setObjectName(QStringLiteral("planPairing"));
    m_planPairing->setToolTip(QStringLiteral("The Pairing Planner on this clutch's parents"));
    // The lambda emits only when a record is shown; showShownClutch also disables this button when
    // there is none.
    connect(m_planPairing, &QPushButton::clicked, this, [this] {
        if (const auto& r = m_clutch.record())
            emit planPairingRequested(r->maleId, r->maleMorph, r->femaleId,
                                      genetics::PairingPlanner::clutchYoung(*r));
    });
    // A checkable button: its toggled state shows or hides m_sires through the connection below.
    auto* slut = new QToolButton(fields);
    slut->setObjectName(QStringLiteral("slutButton"));
    slut->setText(QStringLiteral("Other Sires"));
    slut->setCheckable(true);
    slut->setToolTip(QStringLiteral("Slut Button.  Click to View other possible Sires for this Clutch."));
    commands->addWidget(m_edit);
    commands->addWidget(m_save);
    commands->addSpacing(16);
    commands->addWidget(m_generate);
    commands->addWidget(m_printLabel);
    commands->addWidget(m_planPairing);
    commands->addSpacing(16);
    commands->addWidget(slut);
    commands->addStretch();

    m_sires = new QWidget(fields);
    m_sires->setObjectName(QStringLiteral("siresPanel"));
    auto* sires = new QFormLayout(m_sires);
    sires->setContentsMargins(0, 0, 0, 0);
    for (const char* field : {"Sire2", "Sire3", "Sire4", "Sire5"}) {
        QLineEdit* e = lineEdit(QLatin1String(field), m_sires, 140);
        m_binder->bindText(e, QLatin1String(field));
        sires->addRow(QLatin1String(field), e);
    }
    // Hidden at start to match the button's unchecked state.
    m_sires->hide();
    row->addWidget(m_sires, 0, Qt::AlignTop);
    connect(slut, &QToolButton::toggled, m_sires, &QWidget::setVisible);
    return fields;
}

// Both grids are read-only and select one whole row at a time. Columns can be moved by dragging,
// and that order is part of the header state the layout files save.
QTableView* ClutchDataPage::makeGrid(const char* name, QStandardItemModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    // Rows are one text line plus 6 pixels high.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsMovable(true);
    // Room for the header, two rows and the scroll bar; more as the window grows.
    grid->setMinimumHeight(grid->verticalHeader()->defaultSectionSize() * 3 + 24);
    return grid;
}

bool ClutchDataPage::eventFilter(QObject* watched, QEvent* event) {
    // Only m_clutchArea's resizes are acted on; every event still passes on to the base filter.
    if (watched == m_clutchArea && event->type() == QEvent::Resize)
        m_panel->setGeometry(m_clutchArea->rect());
    return QWidget::eventFilter(watched, event);
}

void ClutchDataPage::showClutchOf(const QString& femaleId, const QString& clutchId) {
    // The clutch left behind keeps what was typed, as a table posts its edit on moving: a value
    // it refuses is reported and the rest is stored.
    if (m_clutch.editing()) {
        // Moves any text still being typed into the clutch before it is saved.
        m_binder->commitPending();
        // The result is ignored: saveClutch reports a refusal itself, and the new clutch is shown
        // either way.
        saveClutch();
    }
    try {
        m_clutch.show(femaleId, clutchId, m_record.text(QStringLiteral("Sex")));
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        // After a failure, an empty clutch is shown instead, which brings up the panel.
        m_clutch.show({}, {}, m_record.text(QStringLiteral("Sex")));
    }
    showShownClutch();
}

// Recomputes every piece of state that depends on the clutch. The panel shows whenever its kind is
// not None. Edit is enabled only with a record and no edit open; Save only while editing; Generate
// only while tracking records have not yet been generated. Raising keeps the panel above the
// fields.
void ClutchDataPage::showShownClutch() {
    const breeding::ShownClutch::Panel panel = m_clutch.panel();
    m_panelHeading->setText(breeding::ShownClutch::panelHeading(panel));
    m_panelLine->setText(breeding::ShownClutch::panelLine(panel));
    m_panel->setGeometry(m_clutchArea->rect());
    m_panel->setVisible(panel != breeding::ShownClutch::Panel::None);
    m_panel->raise();
    m_eggGroup->setEnabled(m_clutch.eggGroupEnabled());
    m_liveGroup->setEnabled(m_clutch.liveGroupEnabled());
    m_edit->setEnabled(m_clutch.record() && !m_clutch.editing());
    m_save->setEnabled(m_clutch.editing());
    m_generate->setEnabled(m_clutch.record() && !m_clutch.record()->trackingGenerated);
    m_printLabel->setEnabled(m_clutch.record().has_value());
    m_planPairing->setEnabled(m_clutch.record().has_value());
    showProjectedYoung();
    m_binder->refresh();
    fillHatchlings();
}

// With no record the fields are cleared. A planner error is shown as the field's text rather than
// in a dialog.
void ClutchDataPage::showProjectedYoung() {
    QString text;
    if (const auto& r = m_clutch.record()) {
        try {
            text = genetics::PairingPlanner(m_record.master().database()).clutchOutlook(*r);
        } catch (const std::exception& e) {
            text = errorText(e);
        }
    }
    for (QLineEdit* e : {m_projectedEggs, m_projectedLive}) {
        e->setText(text);
        // The tooltip puts each ", "-separated part on its own line, e.g. "a, b" becomes "a" and
        // "b" on two lines.
        e->setToolTip(QString(text).replace(QStringLiteral(", "), QStringLiteral("\n")));
        // Cursor position 0 keeps the start of long text visible.
        e->setCursorPosition(0);
    }
}

// Refills the hatchling grid for the shown clutch's ID. If reading fails, a warning is shown and
// the default grid is used. Columns are fitted to their contents once, at the first fill with
// rows, unless a layout was restored.
void ClutchDataPage::fillHatchlings() {
    breeding::ClutchHatchlings::Grid grid;
    try {
        grid = breeding::ClutchHatchlings(m_record.master().database()).of(m_clutch.clutchId());
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
    m_hatchModel->setRowCount(0);
    for (const QStringList& row : std::as_const(grid.rows)) {
        QList<QStandardItem*> items;
        for (const QString& text : row)
            items << new QStandardItem(text);
        m_hatchModel->appendRow(items);
    }
    if (!m_hatchSized && !grid.rows.isEmpty()) {
        m_hatchGrid->resizeColumnsToContents();
        m_hatchSized = true;
    }
}

void ClutchDataPage::editClutch() {
    // When the clutch refuses to open an edit, nothing on screen changes.
    if (!m_clutch.edit())
        return;
    showShownClutch();
}

// Opens an edit unless one is already open, then sets FirstEggPiping to the day. A refused date is
// only reported: the page is still refreshed and the focus still moves to the count field.
void ClutchDataPage::startHatchDay(const QDate& day) {
    if (!m_clutch.editing() && !m_clutch.edit())
        return;
    if (const std::optional<QString> refused = m_clutch.setDate(QStringLiteral("FirstEggPiping"), day))
        m_prompter.message(*refused);
    showShownClutch();
    if (auto* count = findChild<QLineEdit*>(widgetName(QStringLiteral("FinalNumberHatchlings"))))
        count->setFocus();
}

// Returns true when there is no edit to save, and false when pending text cannot be committed, the
// save throws, or the clutch refuses to store. A refusal is shown and leads to the Activity tab.
// Only a stored save refreshes the history.
bool ClutchDataPage::saveClutch() {
    if (!m_clutch.editing())
        return true;
    if (!m_binder->commitPending())
        return false;
    breeding::ShownClutch::Saved saved;
    try {
        // The record-rewrite flag is read from the session only when one is set.
        saved = m_clutch.save(m_session && m_session->flags().recordRewrite);
    } catch (const std::exception& e) {
        // The edit stays open with what was typed.
        m_prompter.warning(errorText(e));
        return false;
    }
    showShownClutch();
    if (!saved.stored) {
        m_prompter.message(saved.refusal);
        emit activityTabRequested();
        return false;
    }
    refreshHistory();
    return true;
}

void ClutchDataPage::saveClutchInfo() {
    // The tab change and scanning box follow only a successful save.
    if (!saveClutch())
        return;
    emit activityTabRequested();
    emit scanningBoxRequested();
}

// A reread failure is reported, but the page and history are redrawn anyway.
void ClutchDataPage::rereadClutch() {
    try {
        m_clutch.reread();
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
    }
    showShownClutch();
    refreshHistory();
}

// If the shown clutch belongs to another animal, that animal's panel is shown first (showClutchOf
// saves any open edit). The history grid is cleared when the record gives no rows; otherwise each
// history column is mapped to a field index in Clutch.DB.
void ClutchDataPage::refreshHistory() {
    if (m_clutch.femaleId() != m_record.id())
        showClutchOf(m_record.id(), {});
    const auto rows = m_record.clutchHistory();
    if (!rows) {
        m_model->setRowCount(0); // not the last animal's clutches
        return;
    }
    store::Database& db = m_record.master().database();
    const store::TableDef& layout = db.layout(QStringLiteral("Clutch.DB"));
    // Rows hold every field in the file's order; the grid picks its columns by name.
    QList<int> source;
    QList<store::FieldType> types;
    for (const char* c : historyColumns) {
        // The name match ignores case; if two fields match, the last one wins. A column with no
        // field keeps -1 and the Text type.
        int at = -1;
        for (int i = 0; i < layout.fields.size(); ++i)
            if (layout.fields.at(i).name.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
                at = i;
        source << at;
        types << (at >= 0 ? layout.fields.at(at).type : store::FieldType::Text);
    }
    m_model->setRowCount(0);
    for (const QVariantList& row : *rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < source.size(); ++c) {
            const int at = source.at(c);
            // A missing field, or a row too short for its index, gives an empty cell; any other
            // cell is formatted by cellText and then by FieldValue::shownText for its type.
            items << new QStandardItem(at >= 0 && at < row.size()
                                           ? store::FieldValue::shownText(
                                                 types.at(c), cellText(row.at(at), types.at(c), db.dateTextFormat()))
                                           : QString());
        }
        m_model->appendRow(items);
    }
    // As with the hatchlings, columns are fitted once, at the first non-empty fill, unless a
    // layout was restored.
    if (!m_historySized && !rows->isEmpty()) {
        m_grid->resizeColumnsToContents();
        m_historySized = true;
    }
}

// The move goes through the main window when something listens to animalRequested, and straight to
// the record otherwise. The result is true only for a non-empty ID that the record now holds,
// compared without regard to case.
bool ClutchDataPage::makeCurrent(const QString& id) {
    // The main window moves itself when it listens (its pending edits first).
    if (isSignalConnected(QMetaMethod::fromSignal(&ClutchDataPage::animalRequested)))
        emit animalRequested(id);
    else
        m_record.locate(id);
    return !id.isEmpty() && !m_record.isEmpty() && m_record.id().compare(id, Qt::CaseInsensitive) == 0;
}

void ClutchDataPage::historyDoubleClicked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // Model columns 0 and 1 are ClutchID and FemaleID in historyColumns order; dragging header
    // sections moves only the view, so these indexes stay correct.
    const QString clutchId = m_model->index(index.row(), 0).data().toString();
    const QString femaleId = m_model->index(index.row(), 1).data().toString();
    if (!makeCurrent(femaleId)) {
        m_prompter.information(QStringLiteral("Inactive Animal Record."));
        return;
    }
    emit clutchTabRequested();
    emit clutchActivityRequested(femaleId, clutchId);
    showClutchOf(femaleId, clutchId);
}

void ClutchDataPage::hatchlingDoubleClicked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // The hatchling model's first column is taken as the animal's ID.
    if (!makeCurrent(m_hatchModel->index(index.row(), 0).data().toString())) {
        m_prompter.information(QStringLiteral("Inactive Animal Record."));
        return;
    }
    emit activityTabRequested();
}

// Reads each grid's saved header state from its ini file. A successful restore marks that grid as
// sized, so its saved widths are not replaced by fitting to contents.
void ClutchDataPage::restoreLayouts() {
    if (!m_session)
        return;
    const QString folder = m_session->folders().program;
    const QList<std::pair<QString, QTableView*>> grids{{hatchlingLayoutFile(), m_hatchGrid},
                                                       {historyLayoutFile(), m_grid}};
    for (const auto& [file, grid] : grids) {
        QSettings ini(folder + file, QSettings::IniFormat);
        const QByteArray state = ini.value(headerKey).toByteArray();
        // A remembered layout keeps its widths: the grids are then not sized to their contents.
        if (!state.isEmpty() && grid->horizontalHeader()->restoreState(state))
            (grid == m_grid ? m_historySized : m_hatchSized) = true;
    }
}

void ClutchDataPage::saveLayouts() const {
    if (!m_session)
        return;
    const QString folder = m_session->folders().program;
    const QList<std::pair<QString, QTableView*>> grids{{hatchlingLayoutFile(), m_hatchGrid},
                                                       {historyLayoutFile(), m_grid}};
    for (const auto& [file, grid] : grids) {
        // A grid never filled has the widths of its empty headers: saving those would keep it
        // from being sized to its contents at the next start.
        if (!(grid == m_grid ? m_historySized : m_hatchSized))
            continue;
        QSettings ini(folder + file, QSettings::IniFormat);
        // sync writes the file at once rather than waiting for the QSettings object to go away.
        ini.setValue(headerKey, grid->horizontalHeader()->saveState());
        ini.sync();
    }
}

} // namespace tovan::ui
