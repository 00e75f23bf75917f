/*
 * Builds the General tab: two side-by-side groups of fields over a notes row, every field bound
 * through the FieldBinder. The constructor keeps a few layout handles so later calls can fit in
 * widgets made elsewhere: setRackBoxes fills a row left free in the identity grid, and setPicture
 * adds a photo beside the notes. The price captions and edits are remembered so setFinancialHidden
 * can hide them without unbinding.
 */
#include "GeneralPage.h"

#include "FieldBinder.h"
#include "RecordForm.h"
#include "ScrollingPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

GeneralPage::GeneralPage(FieldBinder& binder, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("General"));
    QWidget* content = scrollingContent(this, QStringLiteral("generalPageScroll"));
    auto* outer = new QVBoxLayout(content);
    // Tight rows, so that the notes show without scrolling at the window's first size.
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    auto* identity = new QGroupBox(this);
    auto* g = new QGridLayout(identity);
    g->setVerticalSpacing(2);
    using RecordForm::date;
    using RecordForm::text;
    // r is the next free grid row; it advances only once a row is complete, so a button added at
    // column 2 shares the row of the field before it.
    int r = 0;
    text(g, r, 0, QStringLiteral("Species"), QStringLiteral("Species"), binder);
    auto* lookSpecies = new QPushButton(QStringLiteral("Look Up Species"), identity);
    lookSpecies->setObjectName(QStringLiteral("lookupSpecies"));
    // Enabled only while the record's second half is being edited; the binder's refresh sets it.
    binder.enableWhileEditing(lookSpecies);
    g->addWidget(lookSpecies, r++, 2);
    text(g, r++, 0, QStringLiteral("Common Name"), QStringLiteral("CommonName"), binder);
    text(g, r, 0, QStringLiteral("Morph"), QStringLiteral("Morph"), binder);
    auto* lookMorph = new QPushButton(QStringLiteral("Look Up Species"), identity);
    lookMorph->setObjectName(QStringLiteral("lookupMorph"));
    binder.enableWhileEditing(lookMorph);
    g->addWidget(lookMorph, r++, 2);
    text(g, r, 0, QStringLiteral("Locality"), QStringLiteral("Locality"), binder);
    // Under the morph it reads: the morph as traits, and what the clutches proved.
    auto* genotype = new QPushButton(QStringLiteral("Genotype..."), identity);
    genotype->setObjectName(QStringLiteral("genotypeBtn"));
    genotype->setToolTip(QStringLiteral("The morph read as genes; what this animal's clutches proved"));
    g->addWidget(genotype, r++, 2);
    auto* sexLabel = new QLabel(QStringLiteral("Sex"), identity);
    auto* sex = new QComboBox(identity);
    sex->setObjectName(QStringLiteral("Sex"));
    // bindChoice makes the box editable, so a value other than these three can still be typed.
    sex->addItems({QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("U")});
    binder.bindChoice(sex, QStringLiteral("Sex"));
    g->addWidget(sexLabel, r, 0);
    g->addWidget(sex, r++, 1);
    // The dates reach under the look-up buttons, so the narrow field column beside the long
    // captions still leaves room for a whole date at the smallest window.
    date(g, r++, 0, QStringLiteral("D.O.B."), QStringLiteral("DOB"), binder, {}, 2);
    date(g, r++, 0, QStringLiteral("Date In"), QStringLiteral("DateIn"), binder, {}, 2);
    text(g, r++, 0, QStringLiteral("Source/Breeder"), QStringLiteral("Source"), binder);
    text(g, r++, 0, QStringLiteral("Location"), QStringLiteral("location"), binder);
    text(g, r++, 0, QStringLiteral("Cage/Tub Type (right click)"), QStringLiteral("cagetype"), binder);
    text(g, r++, 0, QStringLiteral("Feeding Interval (days)"), QStringLiteral("FeedingInterval"), binder);
    QLineEdit* rack = text(g, r++, 0, QStringLiteral("Rack"), QStringLiteral("rackid"), binder);
    QLineEdit* tub = text(g, r++, 0, QStringLiteral("Bin Number"), QStringLiteral("tubid"), binder);
    // A place is changed from the racks, which keep both records of it in step.
    for (QLineEdit* e : {rack, tub}) {
        // Bold sets these two apart from the editable fields above them.
        e->setReadOnly(true);
        QFont bold = e->font();
        bold.setBold(true);
        e->setFont(bold);
    }
    m_identity = g;
    // This row stays empty here and is filled later by setRackBoxes, so the boxes appear just
    // below Bin Number.
    m_rackRow = r++;
    // Stretch 3 against the price group's 2 gives the identity group about three fifths of the
    // width.
    columns->addWidget(identity, 3);

    auto* money = new QGroupBox(this);
    auto* m = new QGridLayout(money);
    m->setVerticalSpacing(2);
    r = 0;
    for (const auto& [caption, field] : {std::pair{"Purchase Price", "Cost"}, std::pair{"Market Price", "Market"},
                                         std::pair{"Asking Price", "AskingPrice"}, std::pair{"Sold Price", "SoldPrice"}}) {
        QWidget* label = nullptr;
        QLineEdit* e = text(m, r++, 0, QLatin1String(caption), QLatin1String(field), binder, &label);
        // Both caption and edit of each price are kept, eight widgets in all, so hiding leaves no
        // stray caption.
        m_financial << label << e;
    }
    text(m, r++, 0, QStringLiteral("Sold To"), QStringLiteral("soldto"), binder);
    date(m, r++, 0, QStringLiteral("Date Out"), QStringLiteral("DateOut"), binder);
    // Picking a D.O.D. also writes the same date to Date Out.
    date(m, r++, 0, QStringLiteral("D.O.D."), QStringLiteral("DOD"), binder, QStringLiteral("DateOut"));
    text(m, r++, 0, QStringLiteral("Hatch Color"), QStringLiteral("HatchColor"), binder);
    auto* incLabel = new QLabel(QStringLiteral("Incubation Type"), money);
    auto* inc = new QComboBox(money);
    inc->setObjectName(QStringLiteral("IncubationType"));
    // The empty first item lets the type be cleared.
    inc->addItems({QString(), QStringLiteral("Maternal"), QStringLiteral("Artificial")});
    binder.bindChoice(inc, QStringLiteral("IncubationType"));
    m->addWidget(incLabel, r, 0);
    m->addWidget(inc, r++, 1);
    text(m, r++, 0, QStringLiteral("Inc.Duration (days)"), QStringLiteral("IncubationDuration"), binder);
    text(m, r++, 0, QStringLiteral("Hatch Wt. (g)"), QStringLiteral("Hatchweight"), binder);
    text(m, r++, 0, QStringLiteral("Clutch"), QStringLiteral("ClutchID"), binder);
    // Stretch on the row after the last field keeps the fields at the top when the group is taller
    // than they need.
    m->setRowStretch(r, 1);
    columns->addWidget(money, 2);

    outer->addWidget(new QLabel(QStringLiteral("Notes"), this));
    auto* notes = new QPlainTextEdit(this);
    notes->setObjectName(QStringLiteral("Notes"));
    // At least two text lines plus 4 px, so the box never shrinks below two readable lines.
    notes->setMinimumHeight(notes->fontMetrics().lineSpacing() * 2 + 4);
    binder.bindMemo(notes, QStringLiteral("Notes"));
    m_bottom = new QHBoxLayout;
    m_bottom->addWidget(notes, 3);
    // Stretch 1 gives the notes row the height the groups leave.
    outer->addLayout(m_bottom, 1);
}

void GeneralPage::setRackBoxes(QWidget* boxes) {
    // One row spanning three columns: caption, field and button columns.
    m_identity->addWidget(boxes, m_rackRow, 0, 1, 3);
}

void GeneralPage::setPicture(QWidget* picture) {
    // No taller than the notes beside it need be, so a small window does not scroll for it.
    picture->setMinimumSize(80, 40);
    // Stretch 2 against the notes' 3 gives the photo two fifths of the row.
    m_bottom->addWidget(picture, 2);
}

void GeneralPage::setFinancialHidden(bool hidden) {
    // Only visibility changes; the bindings stay, so the values remain in the record and show
    // again when unhidden.
    for (QWidget* w : std::as_const(m_financial))
        w->setVisible(!hidden);
}

} // namespace tovan::ui
