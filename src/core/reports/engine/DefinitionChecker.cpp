/*
 * Resolves and checks a parsed report definition in place, section by section. It links each field
 * reference to its table field through SectionFields, types the named formulas, and parses the
 * stored selection lines. It then checks that bands, items and parameters fit the section. The
 * main section is checked first with no parent; each sub-report is then checked with the main
 * section as its parent, so its links can name the main section's fields. The first fault throws a
 * ReportError.
 */
#include "DefinitionChecker.h"

#include "ExpressionSql.h"
#include "FormulaParser.h"
#include "ReportError.h"
#include "SectionFields.h"
#include "store/TableDef.h"

namespace tovan::reports {

namespace {

// Text parts name a field, a total over a field (Sum parts, whose text is the total's name), or a
// parameter. Other parts pass unchecked.
void resolveTemplate(const ReportDefinition& def, const ReportSection& s, TextTemplate& t) {
    for (TextPart& part : t.parts) {
        if (part.kind == TextPart::Kind::Field || part.kind == TextPart::Kind::Sum)
            SectionFields::resolve(s, part.field, def.path);
        // A part whose field has no definition counts as text, so a Sum part over it is refused.
        const store::FieldType type = part.field.def ? part.field.def->type : store::FieldType::Text;
        const bool number = type == store::FieldType::Integer || type == store::FieldType::Number;
        const bool ordered = part.text == QLatin1String("min") || part.text == QLatin1String("max");
        // Sum parts need numbers, but min and max also take dates. For example, a min over a Date
        // field passes, while a sum over it throws "holds no numbers to add up".
        if (part.kind == TextPart::Kind::Sum && !number && !(ordered && type == store::FieldType::Date))
            throw ReportError::at(def.path, part.field.pos.line, part.field.pos.column,
                                  ordered ? QStringLiteral("%1 holds no numbers or dates.").arg(part.field.text())
                                          : QStringLiteral("%1 holds no numbers to add up.").arg(part.field.text()));
        // Unlike the field errors, this one carries no line and column, only the file path.
        if (part.kind == TextPart::Kind::Parameter && !def.parameter(part.text))
            throw ReportError(QStringLiteral("%1: the report has no parameter {?%2}.").arg(def.path, part.text));
    }
}

// An absent or empty formula (no root) is left as it is.
void resolveFormula(const ReportDefinition& def, const ReportSection& s, std::optional<Formula>& f) {
    if (f && !f->isEmpty())
        SectionFields::resolve(s, *f->root, def.parameters, def.path);
}

// Steps run in this order: tables, joins, links, named formulas, groups, sorts, selection, then
// bands. The named formulas are therefore typed before groups, sorts, the selection and the bands
// are resolved.
void checkSection(ReportDefinition& def, ReportSection& s, const ReportSection* parent,
                  const QList<FormulaLine>& selection) {
    if (s.tables.isEmpty())
        throw ReportError::at(def.path, parent ? s.pos.line : 1, 1,
                              parent ? QStringLiteral("The sub-report %1 reads no table.").arg(s.name)
                                     : QStringLiteral("The report reads no table: add a line such as \"table Master.db\"."));
    for (TableUse& t : s.tables)
        for (auto& on : t.on) {
            SectionFields::resolve(s, on.first, def.path);
            SectionFields::resolve(s, on.second, def.path);
        }
    // A link pairs a field of this section with a field of the parent section.
    for (auto& l : s.links) {
        SectionFields::resolve(s, l.first, def.path);
        SectionFields::resolve(*parent, l.second, def.path);
    }
    // Each formula is typed in turn, so it may use only those above it.
    for (NamedFormula& f : s.formulas) {
        SectionFields::resolve(s, *f.formula.root, def.parameters, def.path);
        // Each named formula gets a new FieldDef carrying its name and the type of its expression;
        // a mismatch of operands inside throws here.
        f.def = std::make_shared<store::FieldDef>();
        f.def->name = f.name;
        f.def->type = ExpressionSql::type(*f.formula.root, [&def](const QString& n) { return def.parameter(n); }, def.path);
    }
    for (SortKey& k : s.groups) {
        // A group key written as {@Name} is refused before any resolving.
        if (k.field.isFormula())
            throw ReportError::at(def.path, k.field.pos.line, k.field.pos.column,
                                  QStringLiteral("A group is a field, not a formula; sort by %1 instead.").arg(k.field.text()));
        SectionFields::resolve(s, k.field, def.path);
    }
    for (SortKey& k : s.sorts)
        SectionFields::resolve(s, k.field, def.path);
    // Only saved selection lines are parsed; blank lines give a selection without a root, which is
    // then not resolved.
    if (!selection.isEmpty()) {
        s.selection = FormulaParser::parse(selection, def.path);
        if (!s.selection.isEmpty())
            SectionFields::resolve(s, *s.selection.root, def.parameters, def.path);
    }
    bool hasLabel = false;
    for (Band& b : s.bands) {
        // Group bands are numbered from 1 up to the number of groups. With two groups, a group
        // footer at level 3 throws "There is no group 3: the report has 2."
        if ((b.kind == Band::Kind::GroupHeader || b.kind == Band::Kind::GroupFooter) && b.level > s.groups.size())
            throw ReportError::at(def.path, b.pos.line, b.pos.column,
                                  QStringLiteral("There is no group %1: the report has %2.").arg(b.level).arg(s.groups.size()));
        hasLabel = hasLabel || b.kind == Band::Kind::Label;
        // In a label report, any band that is not the label band is refused at that band.
        if (s.labels && b.kind != Band::Kind::Label)
            throw ReportError::at(def.path, b.pos.line, b.pos.column,
                                  QStringLiteral("A label report has only its label band."));
        resolveFormula(def, s, b.when);
        for (ReportItem& it : b.items) {
            // All four text templates of an item are resolved, including those the item kind does
            // not use; an empty one has no parts to check.
            for (TextTemplate* t : {&it.text, &it.chartTitle, &it.chartXTitle, &it.chartYTitle})
                resolveTemplate(def, s, *t);
            resolveFormula(def, s, it.when);
            for (FieldRef* f : {&it.field, &it.chartX, &it.chartY, &it.chartSeries})
                if (f->isSet())
                    SectionFields::resolve(s, *f, def.path);
            // A picture item must name an Image field, and a chart needs a Date x and an Integer
            // or Number y.
            if (it.kind == ReportItem::Kind::Image && it.field.def->type != store::FieldType::Image)
                throw ReportError::at(def.path, it.field.pos.line, it.field.pos.column,
                                      QStringLiteral("%1 is not a picture field.").arg(it.field.text()));
            if (it.kind == ReportItem::Kind::Chart && it.chartX.def->type != store::FieldType::Date)
                throw ReportError::at(def.path, it.chartX.pos.line, it.chartX.pos.column,
                                      QStringLiteral("A chart's x is a date field; %1 is not.").arg(it.chartX.text()));
            if (it.kind == ReportItem::Kind::Chart && it.chartY.def->type != store::FieldType::Integer &&
                it.chartY.def->type != store::FieldType::Number)
                throw ReportError::at(def.path, it.chartY.pos.line, it.chartY.pos.column,
                                      QStringLiteral("A chart's y is a number field; %1 is not.").arg(it.chartY.text()));
            if (it.kind == ReportItem::Kind::Subreport && !def.subreport(it.subreport))
                throw ReportError::at(def.path, it.pos.line, it.pos.column,
                                      QStringLiteral("There is no sub-report %1.").arg(it.subreport));
        }
    }
    // Set while looping over the bands, hasLabel and the labels line must agree both ways.
    if (s.labels && !hasLabel)
        throw ReportError(QStringLiteral("%1: a label report needs a \"band label\".").arg(def.path));
    if (!s.labels && hasLabel)
        throw ReportError(QStringLiteral("%1: a label band needs a \"labels\" line (label size and grid).").arg(def.path));
}

} // namespace

// Sub-reports are looked up by name in subSelections; one with no entry gets an empty list and so
// no selection.
void DefinitionChecker::check(ReportDefinition& def, const QList<FormulaLine>& mainSelection,
                              const QMap<QString, QList<FormulaLine>>& subSelections) {
    checkSection(def, def.main, nullptr, mainSelection);
    for (ReportSection& s : def.subreports)
        checkSection(def, s, &def.main, subSelections.value(s.name));
}

} // namespace tovan::reports
