/*
 * Edits the stored genes of one morph of one common name. The constructor builds the form and
 * fills it from MorphGenes(m_db).gene, or chooses Unknown when nothing is stored. updateEnabled
 * keeps enabled only the fields the chosen inheritance can have. accept builds a MorphGene from
 * those fields and stores it with MorphGenes::set, while clearGenes removes the stored genes.
 * Either closes the dialog only when the store call succeeds; a refusal is shown through the
 * Prompter and the dialog stays open.
 */
#include "MorphGeneDialog.h"

#include "app/CommandButton.h"
#include "app/Prompter.h"
#include "genetics/GeneticsError.h"
#include "genetics/MorphGenes.h"
#include "store/StoreError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

// The rows of the inheritance combo, in order: row i of the combo is element i here. The
// constructor, updateEnabled and accept all map between an index and an Inheritance by this
// position, so reordering the list changes which row stored genes select.
const QList<genetics::Inheritance>& dialogInheritances() {
    static const QList<genetics::Inheritance> all{
        genetics::Inheritance::Recessive, genetics::Inheritance::IncompleteDominant,
        genetics::Inheritance::Dominant, genetics::Inheritance::Polygenic, genetics::Inheritance::Unknown};
    return all;
}

} // namespace

MorphGeneDialog::MorphGeneDialog(store::Database& db, app::Prompter& prompter, const QString& commonName,
                                 const QString& morph, QWidget* parent)
    : QDialog(parent), m_db(db), m_prompter(prompter), m_commonName(commonName), m_morph(morph) {
    setObjectName(QStringLiteral("MorphGeneDialog"));
    setWindowTitle(QStringLiteral("Genes of %1 (%2)").arg(morph, commonName));

    m_inheritance = new QComboBox(this);
    m_inheritance->setObjectName(QStringLiteral("geneInheritance"));
    for (genetics::Inheritance i : dialogInheritances())
        m_inheritance->addItem(genetics::inheritanceName(i));
    m_super = new QLineEdit(this);
    m_super->setObjectName(QStringLiteral("geneSuper"));
    m_super->setPlaceholderText(QStringLiteral("Super ") + morph);
    m_super->setMaxLength(50);
    m_lethal = new QCheckBox(QStringLiteral("The super form never hatches (lethal)"), this);
    m_lethal->setObjectName(QStringLiteral("geneLethal"));
    m_sexLinked = new QComboBox(this);
    m_sexLinked->setObjectName(QStringLiteral("geneSexLinked"));
    // Row 0 means not sex-linked. The constructor maps SexLink::XY and ZW to rows 1 and 2 by
    // index, while accept passes these rows' text to sexLinkFromName.
    m_sexLinked->addItems({QStringLiteral("no"), QStringLiteral("XY"), QStringLiteral("ZW")});
    m_locus = new QLineEdit(this);
    m_locus->setObjectName(QStringLiteral("geneLocus"));
    m_locus->setPlaceholderText(QStringLiteral("the allele group, for alleles of one gene"));
    m_locus->setMaxLength(50);
    m_combinations = new QLineEdit(this);
    m_combinations->setObjectName(QStringLiteral("geneCombinations"));
    // Entries are separated by ';' here, but the stored text holds one per line, so the
    // constructor and accept swap '\n' and ';'. Example: a stored "A=B\nC=D" shows as "A=B; C=D".
    m_combinations->setPlaceholderText(QStringLiteral("Other allele=Name; ..."));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Inheritance"), m_inheritance);
    form->addRow(QStringLiteral("Super form"), m_super);
    form->addRow(QString(), m_lethal);
    form->addRow(QStringLiteral("Sex-linked"), m_sexLinked);
    form->addRow(QStringLiteral("Allele group"), m_locus);
    form->addRow(QStringLiteral("Combinations"), m_combinations);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* none = commandButton(this, QStringLiteral("geneClear"), QStringLiteral("No Genes"));
    // ResetRole keeps "No Genes" apart from OK and Cancel; it is wired to clearGenes below, not to
    // the box's accepted signal.
    buttons->addButton(none, QDialogButtonBox::ResetRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // A failure while reading the stored gene only warns: the dialog still opens, with the form as
    // built.
    try {
        if (const std::optional<genetics::MorphGene> g = genetics::MorphGenes(m_db).gene(commonName, morph)) {
            // indexOf gives -1 for an inheritance missing from dialogInheritances, which leaves no
            // row chosen; updateEnabled and accept read that as row 0 through std::max.
            m_inheritance->setCurrentIndex(int(dialogInheritances().indexOf(g->inheritance)));
            m_super->setText(g->superName);
            m_lethal->setChecked(g->lethal);
            // XY selects row 1, ZW row 2, and any other link row 0 ("no").
            m_sexLinked->setCurrentIndex(g->sexLinked == genetics::SexLink::XY   ? 1
                                         : g->sexLinked == genetics::SexLink::ZW ? 2
                                                                                 : 0);
            m_locus->setText(g->locus);
            m_combinations->setText(g->combinationsText().replace(QLatin1Char('\n'), QStringLiteral("; ")));
        } else {
            m_inheritance->setCurrentIndex(int(dialogInheritances().indexOf(genetics::Inheritance::Unknown)));
        }
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &MorphGeneDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(none, &QPushButton::clicked, this, &MorphGeneDialog::clearGenes);
    // Connected only after the filling above, so updateEnabled is called once by hand to match the
    // index the stored gene set.
    connect(m_inheritance, &QComboBox::currentIndexChanged, this, &MorphGeneDialog::updateEnabled);
    updateEnabled();
}

// Only what the inheritance can have is offered.
void MorphGeneDialog::updateEnabled() {
    // std::max reads an empty selection (-1) as row 0, Recessive. The super form and lethal mark
    // are enabled only for incomplete dominant and dominant. Sex link, allele group and
    // combinations are enabled for those and for recessive; polygenic and unknown get none of
    // them.
    const genetics::Inheritance i = dialogInheritances().at(std::max(0, m_inheritance->currentIndex()));
    const bool twoForms =
        i == genetics::Inheritance::IncompleteDominant || i == genetics::Inheritance::Dominant;
    const bool gene = twoForms || i == genetics::Inheritance::Recessive;
    m_super->setEnabled(twoForms);
    m_lethal->setEnabled(twoForms);
    m_sexLinked->setEnabled(gene);
    m_locus->setEnabled(gene);
    m_combinations->setEnabled(gene);
}

// Takes only the fields updateEnabled leaves enabled, so leftover text in a disabled field is
// never stored. Example: with Polygenic chosen, a typed super name is dropped and the gene keeps
// its default superName.
void MorphGeneDialog::accept() {
    genetics::MorphGene g;
    g.morph = m_morph;
    g.inheritance = dialogInheritances().at(std::max(0, m_inheritance->currentIndex()));
    const bool twoForms = g.inheritance == genetics::Inheritance::IncompleteDominant ||
                          g.inheritance == genetics::Inheritance::Dominant;
    const bool gene = twoForms || g.inheritance == genetics::Inheritance::Recessive;
    if (twoForms) {
        g.superName = m_super->text();
        g.lethal = m_lethal->isChecked();
    }
    if (gene) {
        // Row 0 passes an empty name. A name sexLinkFromName does not know also falls back to
        // SexLink::None.
        g.sexLinked = genetics::sexLinkFromName(m_sexLinked->currentIndex() == 0 ? QString()
                                                                                 : m_sexLinked->currentText())
                          .value_or(genetics::SexLink::None);
        g.locus = m_locus->text();
        g.combinations = genetics::MorphGene::combinationsFromText(
            m_combinations->text().replace(QLatin1Char(';'), QLatin1Char('\n')));
    }
    // Only GeneticsError and StoreError are caught. On either, the message is shown and the dialog
    // stays open so the keeper can correct the fields and try again.
    try {
        genetics::MorphGenes(m_db).set(m_commonName, g);
    } catch (const genetics::GeneticsError& e) {
        m_prompter.warning(e.message());
        return;
    } catch (const store::StoreError& e) {
        m_prompter.warning(e.message());
        return;
    }
    QDialog::accept();
}

// Removes the morph's stored genes and closes with Accepted, as OK does. A StoreError warns and
// keeps the dialog open.
void MorphGeneDialog::clearGenes() {
    try {
        genetics::MorphGenes(m_db).remove(m_commonName, m_morph);
    } catch (const store::StoreError& e) {
        m_prompter.warning(e.message());
        return;
    }
    QDialog::accept();
}

} // namespace tovan::ui
