/*
 * Works out the young of one sire and one dam of a common name and shows them as a table. Each
 * parent is either an animal from PairingPlanner::candidates, whose morph fills a read-only line,
 * or the first row "(typed morph)", whose empty ID leaves the morph line free for typing. A change
 * of species refills both parent lists. A change of parent, typed morph or clutch size calls
 * workOut, which asks crossWithTyped for a Plan, fills the rows and notes, and enables Print only
 * while a Plan exists. m_quiet is raised while lists are refilled or set together, so their index
 * signals do not work out a half-set pair.
 */
#include "PairingPlannerWindow.h"

#include "app/CommandButton.h"
#include "app/MainReports.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"
#include "genetics/GeneticsError.h"
#include "genetics/PairingPlanReport.h"
#include "records/SpeciesLists.h"
#include "reports/run/ReportJobs.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tovan::ui {

// The one open window. QPointer turns null once the window is deleted on close (WA_DeleteOnClose),
// and showOnce then builds a new one.
QPointer<PairingPlannerWindow> PairingPlannerWindow::s_open;

PairingPlannerWindow* PairingPlannerWindow::showOnce(app::Session& session, app::Prompter& prompter,
                                                     MainReports& reports, QWidget* parent) {
    PairingPlannerWindow* w =
        s_open ? s_open.data() : new PairingPlannerWindow(session, prompter, reports, parent);
    SecondaryWindow::showOver(w, parent);
    return w;
}

PairingPlannerWindow::PairingPlannerWindow(app::Session& session, app::Prompter& prompter,
                                           MainReports& reports, QWidget* parent)
    : QWidget(parent, SecondaryWindow::windowFlags), m_session(session), m_prompter(prompter),
      m_reports(reports), m_planner(session.db()) {
    // Set first, so current() returns this window for the rest of its life.
    s_open = this;
    setObjectName(QStringLiteral("PairingPlannerWindow"));
    setWindowTitle(QStringLiteral("Pairing Planner"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_species = new QComboBox(this);
    m_species->setObjectName(QStringLiteral("plannerSpecies"));
    // Builds one parent's animal box and morph line; std::tie unpacks the pair into the sire's or
    // the dam's two members.
    const auto parent_ = [this](const char* box, const char* morph) {
        auto* b = new QComboBox(this);
        b->setObjectName(QLatin1String(box));
        auto* m = new QLineEdit(this);
        m->setObjectName(QLatin1String(morph));
        m->setPlaceholderText(QStringLiteral("the morph, as on a record"));
        return std::pair{b, m};
    };
    std::tie(m_sire, m_sireMorph) = parent_("plannerSire", "plannerSireMorph");
    std::tie(m_dam, m_damMorph) = parent_("plannerDam", "plannerDamMorph");
    m_eggs = new QSpinBox(this);
    m_eggs->setObjectName(QStringLiteral("plannerClutchSize"));
    // 0 shows as "none" and means no forecast: workOut then hides the Expected column and leaves
    // out the at-least-one note.
    m_eggs->setRange(0, 1000);
    m_eggs->setSpecialValueText(QStringLiteral("none"));
    m_eggs->setToolTip(QStringLiteral("Good eggs (or young) of a clutch: the number of each kind to expect"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Common Name"), m_species);
    for (const auto& [caption, box, morph] :
         {std::tuple{"Sire", m_sire, m_sireMorph}, std::tuple{"Dam", m_dam, m_damMorph}}) {
        auto* line = new QHBoxLayout;
        line->addWidget(box, 2);
        line->addWidget(morph, 3);
        form->addRow(QLatin1String(caption), line);
    }
    form->addRow(QStringLiteral("Clutch Size"), m_eggs);

    m_outcomes = new QTableWidget(0, 4, this);
    m_outcomes->setObjectName(QStringLiteral("plannerOutcomes"));
    m_outcomes->setHorizontalHeaderLabels({QStringLiteral("Outcome"), QStringLiteral("Sex"),
                                           QStringLiteral("Percent"), QStringLiteral("Expected")});
    m_outcomes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outcomes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_outcomes->verticalHeader()->hide();
    m_outcomes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("plannerNotes"));
    m_notes->setWordWrap(true);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_print = commandButton(this, QStringLiteral("plannerPrint"), QStringLiteral("Print"));
    QPushButton* close = commandButton(this, QStringLiteral("plannerClose"), QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_outcomes, 1);
    layout->addWidget(m_notes);
    layout->addLayout(buttons);
    resize(620, 460);

    // The species list is filled before its signal is connected, so filling triggers no refill.
    // fillParents and workOut are called once by hand at the end instead.
    fillSpecies();
    connect(m_species, &QComboBox::currentIndexChanged, this, [this] {
        fillParents();
        workOut();
    });
    connect(m_sire, &QComboBox::currentIndexChanged, this, [this] { parentChosen(m_sire, m_sireMorph); });
    connect(m_dam, &QComboBox::currentIndexChanged, this, [this] { parentChosen(m_dam, m_damMorph); });
    // textEdited fires only on the keeper's typing, not on setText, so a morph written by
    // parentChosen or selectParent does not start another work-out.
    for (QLineEdit* morph : {m_sireMorph, m_damMorph})
        connect(morph, &QLineEdit::textEdited, this, &PairingPlannerWindow::workOut);
    connect(m_eggs, &QSpinBox::valueChanged, this, &PairingPlannerWindow::workOut);
    connect(m_print, &QPushButton::clicked, this, &PairingPlannerWindow::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    fillParents();
    workOut();
}

PairingPlannerWindow::~PairingPlannerWindow() = default;

// findText keeps each common name to one row. A failure warns and keeps the rows added so far.
void PairingPlannerWindow::fillSpecies() {
    m_quiet = true;
    m_species->clear();
    try {
        for (const records::SpeciesLists::Species& s :
             records::SpeciesLists(m_session.db()).search(QString()))
            if (m_species->findText(s.commonName) < 0)
                m_species->addItem(s.commonName);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
    m_quiet = false;
}

// The animals that can take each part, after a typed morph as the first choice.
void PairingPlannerWindow::fillParents() {
    // The refill's own index changes must not reach parentChosen until both lists are complete.
    m_quiet = true;
    // Males ("M") are offered for the sire, females ("F") for the dam.
    for (const auto& [box, sex] : {std::pair{m_sire, "M"}, std::pair{m_dam, "F"}}) {
        // The chosen animal's ID is kept over the refill. If it is still a candidate, findData
        // finds it again; otherwise it gives -1 and the box falls back to row 0, the typed morph.
        const QString had = box->currentData().toString();
        box->clear();
        // Row 0 carries an empty ID, which parentChosen reads as no animal.
        box->addItem(QStringLiteral("(typed morph)"), QString());
        try {
            for (const genetics::PairingPlanner::Animal& a :
                 m_planner.candidates(m_species->currentText(), QLatin1String(sex)))
                box->addItem(a.caption(), a.id);
        } catch (const std::exception& e) {
            m_prompter.warning(store::errorText(e));
        }
        box->setCurrentIndex(std::max(0, box->findData(had)));
    }
    m_quiet = false;
    // Called by hand after m_quiet drops, because the refill's signals were ignored. Each call
    // also runs workOut.
    parentChosen(m_sire, m_sireMorph);
    parentChosen(m_dam, m_damMorph);
}

// An animal shows its morph, not to be typed over; the typed choice takes a morph.
void PairingPlannerWindow::parentChosen(QComboBox* box, QLineEdit* morph) {
    if (m_quiet)
        return;
    const QString id = box->currentData().toString();
    // An animal's morph comes from its record and cannot be typed over. Going back to the typed
    // row makes the line editable again but keeps its last text.
    morph->setReadOnly(!id.isEmpty());
    if (!id.isEmpty()) {
        const std::optional<genetics::PairingPlanner::Animal> a = m_planner.animal(id);
        // An ID the planner no longer finds clears the line.
        morph->setText(a ? a->morph : QString());
    }
    workOut();
}

// Chooses the animal with this ID. When the ID is empty or not in the box, the typed row is chosen
// instead, and only then is the given morph written into the line and left editable.
void PairingPlannerWindow::selectParent(QComboBox* box, QLineEdit* morph, const QString& id,
                                        const QString& typed) {
    const int at = id.isEmpty() ? -1 : box->findData(id);
    box->setCurrentIndex(std::max(0, at));
    parentChosen(box, morph);
    if (at < 0) {
        morph->setText(typed);
        morph->setReadOnly(false);
    }
}

// The species comes from the dam's record, otherwise from the sire's, and a name not yet listed is
// added so it can be chosen. Example: with no dam found and no sire ID, common stays empty and the
// current species is kept.
void PairingPlannerWindow::showPair(const QString& sireId, const QString& sireMorph, const QString& damId,
                                    int goodEggs) {
    const std::optional<genetics::PairingPlanner::Animal> dam = m_planner.animal(damId);
    const std::optional<genetics::PairingPlanner::Animal> sire = m_planner.animal(sireId);
    const QString common = dam ? dam->commonName : sire ? sire->commonName : QString();
    m_quiet = true;
    if (!common.isEmpty() && m_species->findText(common) < 0)
        m_species->addItem(common);
    if (!common.isEmpty())
        m_species->setCurrentIndex(m_species->findText(common));
    // A negative count becomes 0, which the spin box shows as "none".
    m_eggs->setValue(std::max(0, goodEggs));
    m_quiet = false;
    // Run with m_quiet down so the parent lists are refilled for the chosen species before the IDs
    // are looked up in them.
    fillParents();
    m_quiet = true;
    // A sire the planner knows passes its own morph; otherwise sireMorph is used as typed. The dam
    // has no typed form here, so an unknown dam leaves the typed row with an empty morph.
    selectParent(m_sire, m_sireMorph, sire ? sire->id : QString(), sire ? sire->morph : sireMorph);
    selectParent(m_dam, m_damMorph, dam ? dam->id : QString(), dam ? dam->morph : QString());
    m_quiet = false;
    // The one work-out of the whole pair, once every field is set.
    workOut();
}

void PairingPlannerWindow::workOut() {
    if (m_quiet)
        return;
    // Starts from an empty table and no Plan, so a failed cross leaves Print disabled and only the
    // error text in the notes. Each of the caught error types becomes a note rather than a warning
    // box.
    m_outcomes->setRowCount(0);
    m_plan.reset();
    QStringList notes;
    try {
        m_plan = m_planner.crossWithTyped(m_species->currentText(), m_sire->currentData().toString(),
                                          m_sireMorph->text(), m_dam->currentData().toString(),
                                          m_damMorph->text());
    } catch (const genetics::GeneticsError& e) {
        notes << e.message();
    } catch (const store::StoreError& e) {
        notes << e.message();
    } catch (const std::runtime_error& e) {
        notes << QString::fromUtf8(e.what());
    }
    if (m_plan) {
        const genetics::CrossResult& r = m_plan->result;
        // forecast uses the clutch size; expected.at(i) is the number shown for row i. When rarest
        // is not negative, it picks the row that the at-least-one note names.
        const genetics::ClutchForecast f = genetics::PairingCross::forecast(r, m_eggs->value());
        m_outcomes->setRowCount(int(r.rows.size()));
        for (int i = 0; i < r.rows.size(); ++i) {
            const genetics::OutcomeRow& row = r.rows.at(i);
            // OffspringSex::Any gives an empty Sex cell.
            const QString sex = row.sex == genetics::OffspringSex::Male     ? QStringLiteral("male")
                                : row.sex == genetics::OffspringSex::Female ? QStringLiteral("female")
                                                                            : QString();
            const QStringList cells{
                row.name, sex, genetics::PairingCross::percentText(row.chance) + QLatin1Char('%'),
                m_eggs->value() > 0 ? QString::number(f.expected.at(i), 'f', 2) : QString()};
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells.at(c));
                if (c >= 2)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_outcomes->setItem(i, c, item);
            }
        }
        // The Sex column shows only when some row is split by sex, and Expected only when there is
        // a clutch size.
        m_outcomes->setColumnHidden(
            1, std::none_of(r.rows.cbegin(), r.rows.cend(), [](const genetics::OutcomeRow& o) {
                return o.sex != genetics::OffspringSex::Any;
            }));
        m_outcomes->setColumnHidden(3, m_eggs->value() == 0);
        m_outcomes->resizeColumnsToContents();
        notes << r.notes;
        // Example: atLeastOne 0.4375 with 8 eggs reads "Chance of at least one … in 8: 43.75%."
        if (m_eggs->value() > 0 && f.rarest >= 0)
            notes << QStringLiteral("Chance of at least one %1 in %2: %3%.")
                         .arg(r.rows.at(f.rarest).label())
                         .arg(m_eggs->value())
                         .arg(QString::number(f.atLeastOne * 100.0, 'f', 2));
    }
    m_notes->setText(notes.join(QLatin1Char('\n')));
    m_print->setEnabled(m_plan.has_value());
}

// The "Pairing Plan" report on this one pairing.
void PairingPlannerWindow::print() {
    // The parents and clutch size are read from the fields as shown, while the common name comes
    // from the Plan. The lambda holds its own copy of p, so the report gets this pairing even if
    // the fields change later.
    if (!m_plan)
        return;
    genetics::PairingPlanReport::Pairing p;
    p.commonName = m_plan->commonName;
    p.sireId = m_sire->currentData().toString();
    p.sireMorph = m_sireMorph->text();
    p.damId = m_dam->currentData().toString();
    p.damMorph = m_damMorph->text();
    p.goodEggs = m_eggs->value();
    m_reports.run(genetics::PairingPlanReport::request(m_session.reportJobs().general(), m_session.db(), [p] {
        return QList<genetics::PairingPlanReport::Pairing>{p};
    }));
}

} // namespace tovan::ui
