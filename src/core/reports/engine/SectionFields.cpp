/*
 * Binds the names used in a report section to what they refer to: a {Table.Field} to a table the
 * section reads and that table's field, a named formula to its place in the section's formula
 * list, and a parameter to the report's parameters. Each resolve fills in the reference's table
 * index, field index and definition in place. On failure it throws a ReportError carrying the
 * caller's location text and the reference's line and column. The tree version walks a formula
 * node by node, so one call checks every field and parameter the formula mentions.
 */
#include "SectionFields.h"

#include "ReportError.h"
#include "store/Database.h"
#include "store/TableDef.h"

namespace tovan::reports {

void SectionFields::resolve(const ReportSection& section, FieldRef& field, const QString& where) {
    // A formula reference takes the first formula of that name, case ignored, that has a
    // definition. A table index of -1 marks it as a formula, and its field index is its place in
    // section.formulas.
    if (field.isFormula()) {
        for (int i = 0; i < section.formulas.size(); ++i) {
            const NamedFormula& f = section.formulas.at(i);
            if (f.name.compare(field.field, Qt::CaseInsensitive) != 0 || !f.def)
                continue;
            field.tableIndex = -1;
            field.fieldIndex = i;
            field.def = f.def.get();
            return;
        }
        throw ReportError::at(where, field.pos.line, field.pos.column,
                              QStringLiteral("There is no formula %1 above this line: write formula %2 = ... first.")
                                  .arg(field.text(), field.field));
    }
    // Tables match by the name the section reads them under, case ignored, and the first match
    // wins.
    for (int i = 0; i < section.tables.size(); ++i) {
        const TableUse& t = section.tables.at(i);
        if (t.name.compare(field.table, Qt::CaseInsensitive) != 0)
            continue;
        const int f = t.def->fieldIndex(field.field);
        if (f < 0)
            throw ReportError::at(where, field.pos.line, field.pos.column,
                                  QStringLiteral("Unknown field %1: %2 has no field %3.").arg(field.text(), t.name, field.field));
        field.tableIndex = i;
        field.fieldIndex = f;
        field.def = &t.def->fields.at(f);
        return;
    }
    // The error lists every table the section reads, or says "no table" when it reads none.
    QStringList names;
    for (const TableUse& t : section.tables)
        names << t.name;
    throw ReportError::at(where, field.pos.line, field.pos.column,
                          QStringLiteral("Unknown table in %1: the report reads %2.")
                              .arg(field.text(), names.isEmpty() ? QStringLiteral("no table") : names.join(QStringLiteral(", "))));
}

// Only for a resolved table field: a formula's table index of -1 names no table here.
QString SectionFields::column(const ReportSection& section, const FieldRef& field) {
    return store::quoteIdentifier(section.tables.at(field.tableIndex).name) + QLatin1Char('.') +
           store::quoteIdentifier(field.def->name);
}

void SectionFields::resolve(const ReportSection& section, FormulaNode& node, const QList<ParameterDefinition>& parameters,
                            const QString& where) {
    // A field node is resolved in place and a parameter node checked by name, case ignored; the
    // walk then goes down every argument, so a nested error is reported at its own position.
    if (node.kind == FormulaNode::Kind::Field)
        resolve(section, node.field, where);
    if (node.kind == FormulaNode::Kind::Parameter) {
        bool known = false;
        for (const ParameterDefinition& p : parameters)
            known = known || p.name.compare(node.text, Qt::CaseInsensitive) == 0;
        if (!known)
            throw ReportError::at(where, node.pos.line, node.pos.column,
                                  QStringLiteral("The report has no parameter {?%1}.").arg(node.text));
    }
    for (FormulaNode& a : node.args)
        resolve(section, a, parameters, where);
}

} // namespace tovan::reports
