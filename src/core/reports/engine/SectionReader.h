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
                  const QString& dateFormat);

    // A field the layout shows; checked already.
    void need(const FieldRef& field);
    // A "when" condition, read as a 0/1 column; gives its index for SectionRows::condition.
    int addCondition(const Formula& condition);

    SectionRows read(store::Database& db) const;
    // A sub-report's rows for every row the parent reads.
    SectionRows readLinked(store::Database& db, const SectionReader& parent) const;

private:
    FormulaSql::Column resolve(const FieldRef& field, const QString& where);
    QString columnSql(const FieldRef& field) const;
    QString fromClause() const;
    SectionRows run(store::Database& db, const QString& extraWhere, const QVariantList& extraValues) const;

    const ReportSection& m_section;
    const RunParameters& m_params;
    QString m_dateFormat;
    QSet<int> m_joinedSingles;      // one-row tables the WHERE or ORDER BY needs in the join
    QString m_where;
    QVariantList m_whereValues;
    QString m_orderBy;
    QList<FieldRef> m_fields;       // joined fields to select
    QList<FieldRef> m_singleFields; // fields of one-row tables
    QStringList m_conditions;
    QVariantList m_conditionValues;
};

} // namespace tovan::reports
