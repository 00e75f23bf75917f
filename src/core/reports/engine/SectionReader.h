#pragma once

#include "FormulaSql.h"
#include "ReportDefinition.h"
#include "SectionRows.h"

#include <QSet>

namespace tovan::store {
class Database;
}

namespace tovan::reports {

// Reads one section's rows with one query: its tables joined, its selection as a bound WHERE, its
// groups and sorts as ORDER BY, only the fields the layout shows. Tables read once (no join) are
// read on their own, so a logo is not read again for every row. A sub-report reads the rows of
// every parent row at once, through its link, and the layout sorts them out by link value.
class SectionReader {
public:
    SectionReader(const ReportSection& section, const Formula& selection, const RunParameters& params,
                  const QString& dateFormat, const QDate& today);

    // A field or named formula the layout shows; checked already. A formula's totals cover the
    // rows of the innermost group.
    void need(const FieldRef& field);
    // A "when" condition, read as a 0/1 column; gives its index for SectionRows::condition. Its
    // totals cover the rows of the groups down to `level` (0: every row; a sub-report: per main row).
    int addCondition(const Formula& condition, int level);

    SectionRows read(store::Database& db) const;
    // A sub-report's rows for every row the parent reads.
    SectionRows readLinked(store::Database& db, const SectionReader& parent) const;

private:
    FormulaSql::Column resolve(const FieldRef& field, const QString& where, const ExpressionSql::Context& context);
    FormulaSql sqlFor(const ExpressionSql::Context& context);
    ExpressionSql::Context totalsOver(int level) const;
    static QString alias(const FieldRef& formula);
    QString columnSql(const FieldRef& field) const;
    QString fromClause() const;
    QString withClause(QVariantList& values) const;
    // "WITH ..." for the fixed lists of rows of this section and its parent, or nothing.
    QString withPrefix(const SectionReader* parent, QVariantList& values) const;
    // The "when" conditions of a section (or a sub-report of one main row) that found no rows, as
    // a row of empty fields.
    QVariantList noRowConditions(store::Database& db, int conditionBase, const SectionReader* parent) const;
    SectionRows run(store::Database& db, const QString& extraWhere, const QVariantList& extraValues,
                    const SectionReader* parent) const;

    const ReportSection& m_section;
    const RunParameters& m_params;
    QString m_dateFormat;
    QDate m_today;
    QSet<int> m_joinedSingles;      // one-row tables the WHERE or ORDER BY needs in the join
    QString m_where;
    QVariantList m_whereValues;
    QString m_orderBy;
    QList<FieldRef> m_fields;       // joined fields and named formulas to select
    QHash<int, SqlCondition> m_formulaColumns; // named formulas selected, by field key
    QList<FieldRef> m_singleFields; // fields of one-row tables
    QStringList m_conditions;
    QVariantList m_conditionValues;
    QStringList m_noRowConditions; // the same over no rows
    QVariantList m_noRowConditionValues;
};

} // namespace tovan::reports
