/*
 * Edits an animal's morph as a table of traits. readRecord loads the gene set for the record's
 * common name and parses its Morph text into a Genotype. showTraits rebuilds one row per trait,
 * with a form box in each, and genotype() reads the rows back. Each cell or form change runs
 * updateText, which writes the genotype into the read-only morph line and lets only het rows edit
 * their chance. "Write to Morph" emits morphChosen; the clutch proof may store a new morph and
 * emits morphStored. m_listed runs parallel to the table rows, and m_quiet holds updateText off
 * while the rows are rebuilt.
 */
#include "GenotypeDialog.h"

#include "app/CommandButton.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"
#include "genetics/GeneticsError.h"
#include "genetics/MorphGenes.h"
#include "genetics/PairingPlanner.h"
#include "records/AnimalRecord.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

// Column indices of m_traits, in the order of the header labels.
enum GenotypeColumn { TraitColumn, FormColumn, ChanceColumn, InheritanceColumn };

// The forms in the order of the form box.
const QList<std::pair<genetics::Trait::Form, QString>>& genotypeForms() {
    // A form box index is the position in this list: addRow and genotype() map forms to indices
    // and back through it.
    static const QList<std::pair<genetics::Trait::Form, QString>> forms{
        {genetics::Trait::Form::Visual, QStringLiteral("shown")},
        {genetics::Trait::Form::Super, QStringLiteral("super")},
        {genetics::Trait::Form::Het, QStringLiteral("het")},
        {genetics::Trait::Form::Possible, QStringLiteral("possible")}};
    return forms;
}

QString genotypeChanceText(const genetics::Fraction& chance) {
    // A certain chance shows as "100%" rather than in chanceText's wording.
    return chance.isOne() ? QStringLiteral("100%") : genetics::MorphText::chanceText(chance);
}

} // namespace

QPointer<GenotypeDialog> GenotypeDialog::s_open;

GenotypeDialog* GenotypeDialog::showOnce(app::Session& session, app::Prompter& prompter,
                                         records::AnimalRecord& record, QWidget* parent) {
    // A reused dialog keeps the record it was created with, so the record argument of later calls
    // is not used.
    GenotypeDialog* w = s_open ? s_open.data() : new GenotypeDialog(session, prompter, record, parent);
    // readRecord runs on every show, so a reused dialog reloads the genes and the morph.
    w->readRecord();
    SecondaryWindow::showOver(w, parent);
    return w;
}

GenotypeDialog::GenotypeDialog(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                               QWidget* parent)
    : QWidget(parent, SecondaryWindow::windowFlags), m_session(session), m_prompter(prompter),
      m_record(record) {
    s_open = this;
    setObjectName(QStringLiteral("GenotypeDialog"));
    setWindowTitle(QStringLiteral("Genotype"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_animal = new QLabel(this);
    m_animal->setObjectName(QStringLiteral("genotypeAnimal"));
    m_traits = new QTableWidget(0, 4, this);
    m_traits->setObjectName(QStringLiteral("genotypeTraits"));
    m_traits->setHorizontalHeaderLabels({QStringLiteral("Trait"), QStringLiteral("Form"),
                                         QStringLiteral("Chance"), QStringLiteral("Inheritance")});
    m_traits->verticalHeader()->hide();
    m_traits->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_traits->horizontalHeader()->setSectionResizeMode(TraitColumn, QHeaderView::Stretch);
    m_newTrait = new QComboBox(this);
    m_newTrait->setObjectName(QStringLiteral("genotypeNewTrait"));
    m_newTrait->setEditable(true);
    m_newTrait->setToolTip(QStringLiteral("A morph of the list, or any other trait typed"));
    QPushButton* add = commandButton(this, QStringLiteral("genotypeAdd"), QStringLiteral("Add"));
    QPushButton* remove = commandButton(this, QStringLiteral("genotypeRemove"), QStringLiteral("Remove"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("genotypeText"));
    m_text->setReadOnly(true);
    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("genotypeNotes"));
    m_notes->setWordWrap(true);
    QPushButton* prove =
        commandButton(this, QStringLiteral("hetProof"), QStringLiteral("What the Clutches Proved"));
    prove->setToolTip(
        QStringLiteral("Work the possible hets out from the hatchlings recorded in this animal's clutches"));
    m_proof = new QPlainTextEdit(this);
    m_proof->setObjectName(QStringLiteral("hetProofReasoning"));
    m_proof->setReadOnly(true);
    m_proof->setPlaceholderText(QStringLiteral("The reasoning of the clutch proof shows here."));
    m_proof->setMaximumHeight(m_proof->fontMetrics().lineSpacing() * 7);
    QPushButton* ok = commandButton(this, QStringLiteral("genotypeOk"), QStringLiteral("Write to Morph"));
    QPushButton* close = commandButton(this, QStringLiteral("genotypeClose"), QStringLiteral("Close"));

    auto* adding = new QHBoxLayout;
    adding->addWidget(m_newTrait, 1);
    adding->addWidget(add);
    adding->addWidget(remove);
    auto* text = new QHBoxLayout;
    text->addWidget(new QLabel(QStringLiteral("Morph"), this));
    text->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(prove);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_animal);
    layout->addWidget(m_traits, 1);
    layout->addLayout(adding);
    layout->addLayout(text);
    layout->addWidget(m_notes);
    layout->addWidget(m_proof);
    layout->addLayout(buttons);
    resize(560, 460);

    connect(add, &QPushButton::clicked, this, &GenotypeDialog::addTrait);
    connect(remove, &QPushButton::clicked, this, &GenotypeDialog::removeTrait);
    connect(ok, &QPushButton::clicked, this, &GenotypeDialog::write);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(prove, &QPushButton::clicked, this, &GenotypeDialog::proveFromClutches);
    connect(m_traits, &QTableWidget::itemChanged, this, [this] { updateText(); });
}

GenotypeDialog::~GenotypeDialog() = default;

void GenotypeDialog::readRecord() {
    // An empty record gives an empty common name, and load receives it as it is.
    const QString common = m_record.isEmpty() ? QString() : m_record.text(QStringLiteral("CommonName"));
    try {
        m_genes = genetics::MorphGenes(m_session.db()).load(common);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
        // When loading fails, the dialog carries on with an empty GeneSet after the warning.
        m_genes = genetics::GeneSet();
    }
    m_animal->setText(m_record.isEmpty()
                          ? QStringLiteral("No animal is shown.")
                          : QStringLiteral("%1, %2").arg(
                                m_record.id(), common.isEmpty() ? QStringLiteral("no common name") : common));
    m_newTrait->clear();
    for (const genetics::GeneSet::ListedMorph& m : m_genes.morphList())
        m_newTrait->addItem(m.morph);
    // The trait box is editable, so its text is cleared to keep it from starting at the first
    // morph.
    m_newTrait->setCurrentText(QString());
    m_proof->clear();
    showTraits(genetics::MorphText::read(
        m_record.isEmpty() ? QString() : m_record.text(QStringLiteral("Morph")), m_genes));
}

void GenotypeDialog::showTraits(const genetics::Genotype& genotype) {
    // Rows are built with m_quiet set, so form box signals don't call updateText on a half-built
    // table; updateText runs once after the rows are built.
    m_quiet = true;
    m_traits->setRowCount(0);
    m_listed.clear();
    for (const genetics::Trait& t : genotype.traits)
        addRow(t);
    m_quiet = false;
    // These are the parse notes; updateText replaces them only when the edited genotype has notes
    // of its own.
    m_notes->setText(genotype.notes.join(QLatin1Char('\n')));
    updateText();
}

void GenotypeDialog::addRow(const genetics::Trait& trait) {
    const int row = m_traits->rowCount();
    m_traits->insertRow(row);
    // m_listed has to stay aligned with the table rows by index, which is why rows are added and
    // removed only through showTraits.
    m_listed << trait.listed;
    auto* name = new QTableWidgetItem(trait.name);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    m_traits->setItem(row, TraitColumn, name);
    auto* form = new QComboBox(m_traits);
    form->setObjectName(QStringLiteral("genotypeForm%1").arg(row));
    for (const auto& [value, caption] : genotypeForms())
        form->addItem(caption);
    // When no form matches trait.form, the box stays at index 0, which is "shown".
    for (int i = 0; i < genotypeForms().size(); ++i)
        if (genotypeForms().at(i).first == trait.form)
            form->setCurrentIndex(i);
    m_traits->setCellWidget(row, FormColumn, form);
    connect(form, &QComboBox::currentIndexChanged, this, [this] { updateText(); });
    m_traits->setItem(row, ChanceColumn, new QTableWidgetItem(genotypeChanceText(trait.chance)));
    // Only listed traits look up a gene. A listed trait with no gene shows "not set".
    const genetics::MorphGene* gene = trait.listed ? m_genes.gene(trait.name) : nullptr;
    auto* inheritance = new QTableWidgetItem(gene           ? genetics::inheritanceName(gene->inheritance)
                                             : trait.listed ? QStringLiteral("not set")
                                                            : QStringLiteral("not in the morph list"));
    inheritance->setFlags(inheritance->flags() & ~Qt::ItemIsEditable);
    m_traits->setItem(row, InheritanceColumn, inheritance);
}

genetics::Genotype GenotypeDialog::genotype() const {
    genetics::Genotype g;
    for (int row = 0; row < m_traits->rowCount(); ++row) {
        genetics::Trait t;
        t.name = m_traits->item(row, TraitColumn)->text();
        // value() gives false for a row past the end of m_listed.
        t.listed = m_listed.value(row);
        const auto* form = qobject_cast<const QComboBox*>(m_traits->cellWidget(row, FormColumn));
        // std::max maps index -1, meaning no item chosen, to the first form.
        t.form = genotypeForms().at(std::max(0, form->currentIndex())).first;
        // Only het rows read a chance; other forms keep the default chance of Trait.
        if (t.form == genetics::Trait::Form::Het) {
            // For example, "50 %" loses its '%' to give "50 ", which the second trim turns into
            // "50" for chanceFromPercent.
            QString chance = m_traits->item(row, ChanceColumn)->text().trimmed();
            if (chance.endsWith(QLatin1Char('%')))
                chance.chop(1);
            const std::optional<genetics::Fraction> value =
                genetics::MorphText::chanceFromPercent(chance.trimmed());
            // An unreadable chance leaves the row out and adds a note; write refuses to run while
            // any note exists.
            if (!value) {
                g.notes << QStringLiteral("\"%1\" is no chance for het %2: give a percentage from 0 to 100.")
                               .arg(m_traits->item(row, ChanceColumn)->text(), t.name);
                continue;
            }
            // A het at 0% is left out of the genotype, so it disappears from the morph text.
            if (value->isZero())
                continue;
            t.chance = *value;
        }
        g.traits << t;
    }
    return g;
}

QString GenotypeDialog::morphText() const {
    return genetics::MorphText::write(genotype(), m_genes);
}

void GenotypeDialog::updateText() {
    // Skipped during rebuilds; showTraits calls it once the rows are complete.
    if (m_quiet)
        return;
    const genetics::Genotype g = genotype();
    m_text->setText(genetics::MorphText::write(g, m_genes));
    for (int row = 0; row < m_traits->rowCount(); ++row) {
        const auto* form = qobject_cast<const QComboBox*>(m_traits->cellWidget(row, FormColumn));
        const bool het =
            form && genotypeForms().at(std::max(0, form->currentIndex())).first == genetics::Trait::Form::Het;
        if (QTableWidgetItem* chance = m_traits->item(row, ChanceColumn)) {
            // The blocker keeps these flag and colour changes from emitting itemChanged, which
            // would call updateText again.
            const QSignalBlocker quiet(m_traits);
            chance->setFlags(het ? chance->flags() | Qt::ItemIsEditable
                                 : chance->flags() & ~Qt::ItemIsEditable);
            // A chance that is not used is greyed with the placeholder colour.
            chance->setForeground(het ? palette().text() : palette().placeholderText());
        }
    }
    // When the genotype has no notes, the notes already shown are kept.
    if (!g.notes.isEmpty())
        m_notes->setText(g.notes.join(QLatin1Char('\n')));
}

void GenotypeDialog::addTrait() {
    const QString typed = m_newTrait->currentText().trimmed();
    if (typed.isEmpty())
        return;
    // Read as the parser reads it: "het Clown" or "Super Pastel" typed here come in as such.
    const genetics::Genotype read = genetics::MorphText::read(typed, m_genes);
    // This starts from genotype(), so rows whose chance was unreadable or 0% are dropped when the
    // table is rebuilt.
    genetics::Genotype now = genotype();
    for (const genetics::Trait& t : read.traits) {
        const auto same = std::find_if(now.traits.begin(), now.traits.end(), [&](const genetics::Trait& o) {
            // Names match case-insensitively. For example, with "clown" listed as het, typing
            // "Clown" replaces that row with the visual form instead of adding a second row.
            return o.name.compare(t.name, Qt::CaseInsensitive) == 0;
        });
        if (same != now.traits.end())
            *same = t;
        else
            now.traits << t;
    }
    showTraits(now);
    if (!read.notes.isEmpty())
        m_notes->setText(read.notes.join(QLatin1Char('\n')));
    m_newTrait->setCurrentText(QString());
}

void GenotypeDialog::removeTrait() {
    const int row = m_traits->currentRow();
    // currentRow is -1 when no row is current.
    if (row < 0)
        return;
    genetics::Genotype now = genotype();
    // genotype() leaves out rows it skipped, so its list can be shorter than the table; the bound
    // keeps removeAt within that list.
    if (row < now.traits.size())
        now.traits.removeAt(row);
    showTraits(now);
}

void GenotypeDialog::write() {
    // With no record shown, there is nothing to write to.
    if (m_record.isEmpty())
        return;
    const genetics::Genotype g = genotype();
    // Any note, such as an unreadable het chance, stops the write and shows the notes instead.
    if (!g.notes.isEmpty()) {
        m_prompter.warning(g.notes.join(QLatin1Char('\n')));
        return;
    }
    const QString text = genetics::MorphText::write(g, m_genes);
    // The text is only emitted; the receiver decides where it goes.
    emit morphChosen(text);
    close();
}

void GenotypeDialog::proveFromClutches() {
    if (m_record.isEmpty())
        return;
    // The proof is refused while the record has unsaved edits, as the message tells the user.
    if (m_record.editing()) {
        m_prompter.information(
            QStringLiteral("Save or cancel the changes to %1 first: the clutches are read against "
                           "the stored morph.")
                .arg(m_record.id()));
        return;
    }
    const QString id = m_record.id();
    genetics::PairingPlanner planner(m_session.db());
    try {
        const genetics::HetProofResult r = planner.proof(id);
        // The reasoning is shown even when the proof leaves the morph unchanged.
        m_proof->setPlainText(r.reasoning.join(QLatin1Char('\n')));
        if (!r.changed())
            return;
        // The confirm defaults to No, so the stored morph changes only on an explicit yes.
        if (!m_prompter.confirm(
                QStringLiteral("The clutches of %1 give the morph \"%2\" (now \"%3\"). Change it?")
                    .arg(id, r.morphAfter, r.morphBefore),
                app::Prompter::Default::No))
            return;
        planner.applyProof(id, r);
    } catch (const genetics::GeneticsError& e) {
        m_prompter.warning(e.message());
        return;
    }
    // This line is reached only after applyProof. The table is then rebuilt from the record's
    // Morph field.
    emit morphStored();
    showTraits(genetics::MorphText::read(m_record.text(QStringLiteral("Morph")), m_genes));
}

} // namespace tovan::ui
