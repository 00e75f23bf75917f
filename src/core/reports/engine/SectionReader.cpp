/*
 * Builds and runs the SQL that reads one report section. The constructor turns the selection into
 * a bound WHERE, and the links, groups and sorts into ORDER BY. need and addCondition then add the
 * selected fields, named formulas and 0/1 condition columns, each keeping its bound values in the
 * order its SQL is written. read or readLinked assembles WITH, SELECT, FROM, WHERE and ORDER BY
 * and binds every value by position. They return the rows, the values of one-row tables read on
 * their own and, where needed, the conditions over no rows. Every need and addCondition call must
 * come before reading, because the query is built from what they gathered.
 */
#include "SectionReader.h"

#include "SectionFields.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/TableDef.h"

namespace tovan::reports {

namespace {

bool isText(const FieldRef& f) {
    return f.def->type == store::FieldType::Text || f.def->type == store::FieldType::Memo;
}

} // namespace

SectionReader::SectionReader(const ReportSection& section, const Formula& selection, const RunParameters& params,
                             const QString& dateFormat, const QDate& today)
    : m_section(section), m_params(params), m_dateFormat(dateFormat), m_today(today) {
    // Totals cannot pick rows: the selection gets no window to take them over.
    const SqlCondition where = sqlFor(ExpressionSql::Context{m_today, std::nullopt}).condition(selection);
    // The SQL keeps ? marks; m_whereValues holds their values in order and is bound after the
    // select and condition values in run.
    m_where = where.sql;
    m_whereValues = where.values;

    QStringList order;
    // A sub-report's rows come parent by parent, so each parent's rows are one run.
    for (const auto& link : section.links)
        order << SectionFields::column(section, link.first);
    // Groups come before sorts, so rows are ordered by every group level first. For example, a
    // text group on Species and a text sort on Name descending give "Master"."Species" COLLATE
    // NOCASE, "Master"."Name" COLLATE NOCASE DESC.
    for (const QList<SortKey>* keys : {&section.groups, &section.sorts})
        for (const SortKey& k : *keys) {
            // A one-row table stays out of the join unless something uses it, and sorting on its
            // field does.
            if (k.field.tableIndex > 0 && section.tables.at(k.field.tableIndex).single())
                m_joinedSingles.insert(k.field.tableIndex);
            // A formula sort key must also be selected, so that ORDER BY can name it by its alias.
            if (k.field.isFormula())
                need(k.field);
            const QString column = k.field.isFormula() ? alias(k.field) : SectionFields::column(section, k.field);
            // NOCASE on text keys matches the case-free comparison SectionRun uses for group
            // breaks, so rows sorted together also group together.
            order << column + (isText(k.field) ? QStringLiteral(" COLLATE NOCASE") : QString()) +
                         (k.descending ? QStringLiteral(" DESC") : QString());
        }
    // Rows that sort alike keep the order they were stored (or written) in.
    order << store::quoteIdentifier(section.tables.first().name) +
                 (section.tables.first().ownDef ? QStringLiteral(".\"_row\"") : QStringLiteral(".rowid"));
    // The final key is the first table's "_row" (numbered from 1 by withClause) for a list written
    // in the file, or its rowid otherwise.
    m_orderBy = order.join(QStringLiteral(", "));
}

FormulaSql SectionReader::sqlFor(const ExpressionSql::Context& context) {
    // Field references inside the formula come back through resolve with the same context, so a
    // named formula used inside another is written inline under the same totals window.
    return FormulaSql([this, context](const FieldRef& f, const QString& where) { return resolve(f, where, context); },
                      m_params, m_dateFormat, context);
}

ExpressionSql::Context SectionReader::totalsOver(int level) const {
    // A sub-report reads every main row's rows at once: its totals never run across main rows.
    QStringList by;
    // Example: with one link and level 2, the window is PARTITION BY the link column, group 0's
    // column and group 1's column. Level 0 with no links gives an empty window, so totals run over
    // every row.
    for (const auto& link : m_section.links)
        by << SectionFields::column(m_section, link.first);
    for (int g = 0; g < level && g < m_section.groups.size(); ++g)
        by << SectionFields::column(m_section, m_section.groups.at(g).field);
    return ExpressionSql::Context{m_today, by.isEmpty() ? QString() : QStringLiteral("PARTITION BY ") + by.join(QStringLiteral(", "))};
}

QString SectionReader::alias(const FieldRef& formula) {
    // Named formula 3 becomes "formula_3"; SELECT and ORDER BY both use this name, so a formula
    // sort key matches its selected column.
    return store::quoteIdentifier(QStringLiteral("formula_%1").arg(formula.fieldIndex));
}

FormulaSql::Column SectionReader::resolve(const FieldRef& field, const QString& where, const ExpressionSql::Context& context) {
    FieldRef r = field;
    // A field already resolved keeps its indexes. One found in a formula's text is looked up by
    // name here, with `where` as the error location.
    if (r.def == nullptr)
        SectionFields::resolve(m_section, r, where);
    if (r.isFormula()) {
        const NamedFormula& f = m_section.formulas.at(r.fieldIndex);
        const SqlCondition c = sqlFor(context).value(f.formula);
        // The parentheses keep the expanded formula a single operand inside a larger expression.
        return FormulaSql::Column{QLatin1Char('(') + c.sql + QLatin1Char(')'), r.def, c.values};
    }
    // Any expression that reads a one-row table's field marks that table for the join, so
    // fromClause only reflects the expressions built before it runs.
    if (r.tableIndex > 0 && m_section.tables.at(r.tableIndex).single())
        m_joinedSingles.insert(r.tableIndex);
    return FormulaSql::Column{SectionFields::column(m_section, r), r.def, {}};
}

void SectionReader::need(const FieldRef& field) {
    const bool single = field.tableIndex > 0 && m_section.tables.at(field.tableIndex).single();
    // Fields of one-row tables go to m_singleFields and are read by a separate query in run;
    // everything else becomes a SELECT column.
    QList<FieldRef>& list = single ? m_singleFields : m_fields;
    // A field asked for twice is kept once; fields are compared by SectionRows::key.
    for (const FieldRef& f : list)
        if (SectionRows::key(f) == SectionRows::key(field))
            return;
    list << field;
    if (field.isFormula()) {
        // A formula's totals are taken per innermost group: the window partitions by the links and
        // every group level.
        const FormulaSql::Column c = resolve(field, m_section.name, totalsOver(int(m_section.groups.size())));
        m_formulaColumns.insert(SectionRows::key(field), SqlCondition{c.sql, c.values});
    }
}

int SectionReader::addCondition(const Formula& condition, int level) {
    // Each condition is written twice: once over the rows, with totals down to `level`, and once
    // with overNoRows set for when no row exists. Both lists grow together, so one index serves
    // both.
    const SqlCondition c = sqlFor(totalsOver(level)).condition(condition);
    m_conditions << QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(c.sql);
    // Values are appended in condition order, which is also their order in the SELECT list.
    m_conditionValues += c.values;
    ExpressionSql::Context none = totalsOver(level);
    none.overNoRows = true;
    const SqlCondition n = sqlFor(none).condition(condition);
    m_noRowConditions << QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(n.sql);
    m_noRowConditionValues += n.values;
    // The index counts from the first condition column; SectionRows adds conditionBase to it.
    return int(m_conditions.size()) - 1;
}

QString SectionReader::columnSql(const FieldRef& field) const { return SectionFields::column(m_section, field); }

QString SectionReader::withClause(QVariantList& values) const {
    const TableUse& first = m_section.tables.first();
    // Only a first table written in the file as a list of rows (it has ownDef) needs a WITH
    // clause; a stored table gives an empty string.
    if (!first.ownDef)
        return QString();
    QStringList columns, rows;
    for (const store::FieldDef& f : first.ownDef->fields)
        columns << store::quoteIdentifier(f.name);
    columns << QStringLiteral("\"_row\"");
    for (int r = 0; r < first.fixedRows.size(); ++r) {
        QStringList marks;
        for (const QString& v : first.fixedRows.at(r)) {
            values << v;
            marks << QStringLiteral("?");
        }
        // Example: two rows of two fields add four values and give (?, ?, 1), (?, ?, 2).
        rows << QStringLiteral("(%1, %2)").arg(marks.join(QStringLiteral(", "))).arg(r + 1);
    }
    return QStringLiteral("%1(%2) AS (VALUES %3)")
        .arg(store::quoteIdentifier(first.sqlName), columns.join(QStringLiteral(", ")), rows.join(QStringLiteral(", ")));
}

QString SectionReader::withPrefix(const SectionReader* parent, QVariantList& values) const {
    // Lists of rows written in the file come first, as common table expressions.
    QStringList with;
    // This section's list comes before the parent's, and its values are appended first, matching
    // the order of their marks. The parent's list is needed because readLinked's subquery reads
    // the parent's FROM.
    for (const SectionReader* r : {this, parent})
        if (r) {
            const QString w = r->withClause(values);
            if (!w.isEmpty())
                with << w;
        }
    return with.isEmpty() ? QString() : QStringLiteral("WITH ") + with.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

QString SectionReader::fromClause() const {
    QStringList from;
    const TableUse& first = m_section.tables.first();
    // The first table is read by its SQL name under its section name, which every column reference
    // uses.
    from << store::quoteIdentifier(first.sqlName) + QStringLiteral(" AS ") + store::quoteIdentifier(first.name);
    for (int i = 1; i < m_section.tables.size(); ++i) {
        const TableUse& t = m_section.tables.at(i);
        const QString alias = store::quoteIdentifier(t.name);
        const QString table = store::quoteIdentifier(t.sqlName);
        // A one-row table not in m_joinedSingles is left out of FROM; its fields come from the
        // separate query in run.
        if (t.single()) {
            if (m_joinedSingles.contains(i))
                from << QStringLiteral("LEFT JOIN %1 AS %2 ON %2.rowid = (SELECT min(rowid) FROM %1)").arg(table, alias);
            continue;
        }
        QStringList on;
        // Every `on` pair must hold. An outer table keeps rows with no match, with its fields
        // null.
        for (const auto& pair : t.on)
            on << columnSql(pair.first) + QStringLiteral(" = ") + columnSql(pair.second);
        from << QStringLiteral("%1 JOIN %2 AS %3 ON %4")
                    .arg(t.outer ? QStringLiteral("LEFT") : QStringLiteral("INNER"), table, alias,
                         on.join(QStringLiteral(" AND ")));
    }
    return from.join(QLatin1Char(' '));
}

SectionRows SectionReader::run(store::Database& db, const QString& extraWhere, const QVariantList& extraValues,
                               const SectionReader* parent) const {
    SectionRows out;
    QVariantList withValues;
    const QString with = withPrefix(parent, withValues);
    QStringList select;
    QVariantList selectValues;
    for (const FieldRef& f : m_fields) {
        // columns maps each field key to its SELECT position, which SectionRows::value uses to
        // find it in a row.
        out.columns.insert(SectionRows::key(f), int(select.size()));
        if (f.isFormula()) {
            const SqlCondition c = m_formulaColumns.value(SectionRows::key(f));
            select << c.sql + QStringLiteral(" AS ") + alias(f);
            selectValues += c.values;
        } else {
            select << columnSql(f);
        }
    }
    // Condition columns follow the fields, starting at conditionBase, in addCondition order.
    out.conditionBase = int(select.size());
    select += m_conditions;
    // With no field and no condition the SELECT still needs a column, so the constant 1 is read.
    if (select.isEmpty())
        select << QStringLiteral("1");

    // The marks appear in this order: WITH, selected formulas, conditions, WHERE, extraWhere. The
    // bind loop below follows that order.
    QString sql = with + QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(select.join(QStringLiteral(", ")), fromClause(), m_where);
    if (!extraWhere.isEmpty())
        sql += QStringLiteral(" AND ") + extraWhere;
    sql += QStringLiteral(" ORDER BY ") + m_orderBy;
    // A sub-report reads every parent's rows in one query, where a limit would cut across parents,
    // so only a section without links is limited.
    if (m_section.limit > 0 && m_section.links.isEmpty())
        sql += QStringLiteral(" LIMIT %1").arg(m_section.limit);

    store::Statement st(db, sql);
    int bindAt = 1;
    for (const QVariantList* values : std::initializer_list<const QVariantList*>{&withValues, &selectValues, &m_conditionValues,
                                                                              &m_whereValues, &extraValues})
        for (const QVariant& v : *values)
            st.bind(bindAt++, v);
    const int width = st.columnCount();
    while (st.next()) {
        QVariantList row;
        row.reserve(width);
        for (int c = 0; c < width; ++c)
            row << st.value(c);
        out.rows << row;
    }

    // Fields of one-row tables are grouped by table, so each table is read with one query.
    QHash<int, QList<FieldRef>> byTable;
    for (const FieldRef& f : m_singleFields)
        byTable[f.tableIndex] << f;
    // Only a section that found nothing, or a sub-report (some main rows may have none), lays bands
    // out without a row.
    if (!m_noRowConditions.isEmpty() && (out.rows.isEmpty() || parent))
        out.noRow = noRowConditions(db, out.conditionBase, parent);

    for (auto it = byTable.constBegin(); it != byTable.constEnd(); ++it) {
        const TableUse& t = m_section.tables.at(it.key());
        QStringList cols;
        for (const FieldRef& f : it.value())
            cols << store::quoteIdentifier(f.def->name);
        // This reads the first row by rowid, the same row the LEFT JOIN in fromClause picks.
        store::Statement one(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                                     .arg(cols.join(QStringLiteral(", ")), store::quoteIdentifier(t.sqlName)));
        // An empty one-row table gives null for each of its fields.
        const bool found = one.next();
        for (int c = 0; c < it.value().size(); ++c)
            out.constants.insert(SectionRows::key(it.value().at(c)), found ? one.value(c) : QVariant());
    }
    return out;
}

QVariantList SectionReader::noRowConditions(store::Database& db, int conditionBase, const SectionReader* parent) const {
    // An aggregate over no rows gives one row: its totals are 0 or empty, its fields empty.
    QVariantList values;
    // WHERE 0 lets no row through, yet the aggregate count(*) still returns one row, so each
    // condition is evaluated once over no rows.
    const QString sql = withPrefix(parent, values) + QStringLiteral("SELECT count(*), %1 FROM %2 WHERE 0")
                                                         .arg(m_noRowConditions.join(QStringLiteral(", ")), fromClause());
    store::Statement st(db, sql);
    int bindAt = 1;
    for (const QVariantList* list : std::initializer_list<const QVariantList*>{&values, &m_noRowConditionValues})
        for (const QVariant& v : *list)
            st.bind(bindAt++, v);
    // The list starts with conditionBase empty entries, so condition i sits at conditionBase + i
    // as in a normal row. The count(*) in column 0 is skipped.
    QVariantList row(conditionBase);
    if (st.next())
        for (int c = 1; c < st.columnCount(); ++c)
            row << st.value(c);
    return row;
}

SectionRows SectionReader::read(store::Database& db) const { return run(db, QString(), {}, nullptr); }

SectionRows SectionReader::readLinked(store::Database& db, const SectionReader& parent) const {
    // The parent's own query, cut down to its link fields, picks the rows.
    QStringList mine, theirs;
    for (const auto& link : m_section.links) {
        mine << columnSql(link.first);
        theirs << parent.columnSql(link.second);
    }
    // One link gives a single column; several give a row value, e.g. ("Sub"."A", "Sub"."B") IN
    // (SELECT "Main"."X", "Main"."Y" ...).
    const QString lhs = mine.size() == 1 ? mine.first() : QLatin1Char('(') + mine.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString extra = QStringLiteral("%1 IN (SELECT %2 FROM %3 WHERE %4)")
                              .arg(lhs, theirs.join(QStringLiteral(", ")), parent.fromClause(), parent.m_where);
    // The parent's WHERE values go last, as extraValues, matching the subquery's place at the end
    // of the WHERE.
    return run(db, extra, parent.m_whereValues, &parent);
}

} // namespace tovan::reports
