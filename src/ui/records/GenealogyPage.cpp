/*
 * Builds the Genealogy tab from captioned line edits bound to the record's parent, grandparent and
 * identifier fields, plus one memo box for microchip, breeder and genetic notes. Every widget gets
 * its value and sends its writes through the FieldBinder passed in; the page keeps no state of its
 * own.
 */
#include "GenealogyPage.h"

#include "FieldBinder.h"
#include "RecordForm.h"
#include "ScrollingPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

// One line of a lineage: ID, name and source side by side.
void lineage(QGridLayout* g, int row, const QString& who, const char* id, const char* name, const char* source,
             FieldBinder& binder) {
    // Each caption and edit take two grid columns, so the three pairs fill columns 0 to 5 of the
    // row.
    RecordForm::text(g, row, 0, who + QStringLiteral(" ID"), QLatin1String(id), binder);
    RecordForm::text(g, row, 2, QStringLiteral("Name"), QLatin1String(name), binder);
    RecordForm::text(g, row, 4, QStringLiteral("Source"), QLatin1String(source), binder);
}

} // namespace

GenealogyPage::GenealogyPage(FieldBinder& binder, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Genealogy"));
    // The groups are laid out in the widget scrollingContent returns for this page, not on the
    // page itself.
    auto* outer = new QVBoxLayout(scrollingContent(this, QStringLiteral("genealogyPageScroll")));

    auto* parents = new QGroupBox(QStringLiteral("Parents"), this);
    auto* p = new QGridLayout(parents);
    lineage(p, 0, QStringLiteral("Sire"), "SireID", "SireName", "Siresource", binder);
    lineage(p, 1, QStringLiteral("Dam"), "DamID", "DamName", "Damsource", binder);
    outer->addWidget(parents);

    auto* sire = new QGroupBox(QStringLiteral("Sire Lineage"), this);
    auto* s = new QGridLayout(sire);
    lineage(s, 0, QStringLiteral("Grand Sire"), "GrandSireID", "GrandSireName", "GrandSireSource", binder);
    lineage(s, 1, QStringLiteral("Grand Dam"), "GrandDamID", "GrandDamName", "GrandDamSource", binder);
    outer->addWidget(sire);

    auto* dam = new QGroupBox(QStringLiteral("Dam Lineage"), this);
    auto* d = new QGridLayout(dam);
    // The dam's side reuses the sire side's captions and is told apart only by its D-prefixed
    // field names.
    lineage(d, 0, QStringLiteral("Grand Sire"), "DGrandSireID", "DGrandSireName", "DGrandSireSource", binder);
    lineage(d, 1, QStringLiteral("Grand Dam"), "DGrandDamID", "DGrandDamName", "DGrandDamSource", binder);
    outer->addWidget(dam);

    // An untitled group for identifiers outside the lineages; each of its two rows holds two
    // caption and edit pairs.
    auto* other = new QGroupBox(this);
    auto* o = new QGridLayout(other);
    RecordForm::text(o, 0, 0, QStringLiteral("MicroChip ID"), QStringLiteral("MicroChipID"), binder);
    RecordForm::text(o, 0, 2, QStringLiteral("Previous ID"), QStringLiteral("previd"), binder);
    RecordForm::text(o, 1, 0, QStringLiteral("Origin"), QStringLiteral("origin"), binder);
    RecordForm::text(o, 1, 2, QStringLiteral("Bloodline"), QStringLiteral("bloodline"), binder);
    outer->addWidget(other);

    outer->addWidget(new QLabel(
        QStringLiteral("MicroChip Company Information / Breeder Information / Genetic Notes:"), this));
    auto* info = new QPlainTextEdit(this);
    info->setObjectName(QStringLiteral("MicroChipInfo"));
    binder.bindMemo(info, QStringLiteral("MicroChipInfo"));
    // Stretch 1 gives the notes box all the height the groups leave.
    outer->addWidget(info, 1);
}

} // namespace tovan::ui
