#pragma once

#include "ReportDefinition.h"

namespace tovan::reports {

// Checks {Table.Field} against a section's tables: the table must be one the section reads and
// the field one of that table's fields (case ignored, as the keeper may write {Master.species}).
class SectionFields {
public:
    // Fills field.tableIndex and field.def; throws ReportError at the field's position.
    static void resolve(const ReportSection& section, FieldRef& field, const QString& where);
    // The SQL column of a resolved field: "Alias"."Field".
    static QString column(const ReportSection& section, const FieldRef& field);
    // Resolves every field of a formula and checks that every parameter it names exists.
    static void resolve(const ReportSection& section, FormulaNode& node, const QList<ParameterDefinition>& parameters,
                        const QString& where);
};

} // namespace tovan::reports
