/*
 * Turns a parsed selection formula into SQL text plus a list of bound values. condition() and
 * value() record the formula's name for error messages and then walk the tree. node() writes
 * conditions (and, or, not, comparisons, in-lists, ranges, IsNull, yes/no fields). operand()
 * writes values, and hands calculations, totals, functions and Today to ExpressionSql. Values are
 * appended while the text is built, so the order in which pieces are generated decides which value
 * each ? takes. Literals and text parameter values are converted to the stored form of the field
 * they meet, and every error throws a ReportError at the node's line and column.
 */
#include "FormulaSql.h"

#include "ReportError.h"
#include "store/FieldValue.h"
#include "store/TableDef.h"

namespace tovan::reports {

namespace {

using Kind = FormulaNode::Kind;
using store::FieldType;

// Gives count marks joined by commas, e.g. 3 gives "?, ?, ?"; zero gives an empty string.
QString placeholders(int count) {
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QString sqlOperator(const QString& op) { return op == QLatin1String("<>") ? QStringLiteral("<>") : op; }

// Terms joined in halves, "((a OR b) OR (c OR d))": SQLite refuses expressions nested more than
// 1000 deep, and a plain chain nests one level per term.
QString balanced(const QStringList& terms, const QString& op) {
    // A single term is returned without added parentheses.
    if (terms.size() == 1)
        return terms.first();
    // With five terms, half is 2, which gives "((a OR b) OR (c OR (d OR e)))", so the nesting
    // grows with log2 of the term count.
    const qsizetype half = terms.size() / 2;
    return QLatin1Char('(') + balanced(terms.mid(0, half), op) + op + balanced(terms.mid(half), op) + QLatin1Char(')');
}

} // namespace

// Never returns, so callers need no return after a fail() call.
void FormulaSql::fail(const FormulaNode& at, const QString& what) const {
    throw ReportError::at(m_where, at.pos.line, at.pos.column, what);
}

SqlCondition FormulaSql::condition(const Formula& formula) {
    // Set before any walk so every error names this formula.
    m_where = formula.where;
    SqlCondition c;
    if (formula.isEmpty()) {
        // "1" is true for every row and binds no values.
        c.sql = QStringLiteral("1");
        return c;
    }
    c.sql = node(*formula.root, c.values);
    return c;
}

// {Table.Field} = "literal" (a table field, not a formula).
bool FormulaSql::isFieldEqualsLiteral(const FormulaNode& n) {
    // Only "=" is grouped; a run of "<>" tests stays as separate comparisons.
    if (n.kind != Kind::Compare || n.op != QLatin1String("="))
        return false;
    const FormulaNode& a = n.args.at(0);
    const FormulaNode& b = n.args.at(1);
    const auto literal = [](const FormulaNode& x) {
        return x.kind == Kind::Text || x.kind == Kind::Number || x.kind == Kind::Date || x.kind == Kind::Boolean;
    };
    // Only the shape field-then-literal matches: "x" = {T.F} and {@Formula} = "x" stay plain
    // comparisons.
    return a.kind == Kind::Field && !a.field.isFormula() && literal(b);
}

// "A = x or A = y or ..." (the program's long lists of IDs) as "A IN (x, y, ...)": one index
// lookup per value instead of a tree of comparisons.
QStringList FormulaSql::sameFieldEquals(const FormulaNode& n, QVariantList& values) {
    // Keys are lowercased, so {Orders.ID} and {orders.id} share one IN. QMap sorts its keys, so
    // `order` keeps the order in which the fields first appear.
    QMap<QString, QList<const FormulaNode*>> byField;
    QStringList order;
    for (const FormulaNode& a : n.args)
        if (isFieldEqualsLiteral(a)) {
            const QString key = a.args.at(0).field.table.toLower() + QLatin1Char('.') + a.args.at(0).field.field.toLower();
            if (!byField.contains(key))
                order << key;
            byField[key] << &a;
        }
    QStringList terms;
    for (const QString& key : order) {
        const QList<const FormulaNode*>& compares = byField.value(key);
        const FormulaNode& subject = compares.first()->args.at(0);
        // The column's own values come before the literals, matching the text "(col IN (?, ?))".
        // For A = 1 or B = 2 or A = 3 this gives "(A IN (?, ?))" binding 1 and 3, then "(B IN
        // (?))" binding 2.
        const QString column = operand(subject, nullptr, values);
        QStringList marks;
        for (const FormulaNode* c : compares) {
            // Each literal is converted against the first comparison's field, e.g. "12" against an
            // Integer field binds 12.0.
            values << stored(c->args.at(1), &subject);
            marks << QStringLiteral("?");
        }
        terms << QStringLiteral("(%1 IN (%2))").arg(column, marks.join(QStringLiteral(", ")));
    }
    return terms;
}

SqlCondition FormulaSql::value(const Formula& formula) {
    m_where = formula.where;
    SqlCondition c;
    c.sql = anyValue(*formula.root, c.values);
    return c;
}

ExpressionSql FormulaSql::expressions() {
    // The callbacks lead back into anyValue and the run's parameters, so the operands inside a
    // calculation follow this class's rules.
    return ExpressionSql([this](const FormulaNode& n, QVariantList& values) { return anyValue(n, values); },
                         [this](const QString& name) { return m_params.paramDef(name); }, m_context, m_where);
}

// A value where a calculation takes it: a condition reads as 0 or 1.
QString FormulaSql::anyValue(const FormulaNode& n, QVariantList& values) {
    // A comparison used as a value is wrapped to give 0 or 1, e.g. {T.A} > 5 inside a sum. Yes/no
    // fields, booleans and parameters skip the wrapping because they already bind as 0 or 1.
    if (ExpressionSql::type(n, [this](const QString& name) { return m_params.paramDef(name); }, m_where) ==
            store::FieldType::Boolean &&
        n.kind != Kind::Field && n.kind != Kind::Boolean && n.kind != Kind::Parameter)
        return QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(node(n, values));
    return operand(n, nullptr, values);
}

QString FormulaSql::node(const FormulaNode& n, QVariantList& values) {
    switch (n.kind) {
    case Kind::And:
    case Kind::Or: {
        QStringList terms;
        // For or, the field = literal arguments become IN terms here and are skipped in the loop
        // below. The IN terms therefore come first, ahead of the other terms.
        if (n.kind == Kind::Or)
            terms = sameFieldEquals(n, values);
        for (const FormulaNode& a : n.args)
            if (!isFieldEqualsLiteral(a) || n.kind == Kind::And)
                terms << node(a, values);
        return balanced(terms, n.kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    }
    case Kind::Not: return QStringLiteral("(NOT %1)").arg(node(n.args.at(0), values));
    case Kind::Compare: return compare(n, values);
    case Kind::InList: {
        const FormulaNode& subject = n.args.at(0);
        // "in []" with nothing listed is always false; the subject is not written and binds
        // nothing.
        if (n.args.size() == 1)
            return QStringLiteral("0");
        const QString left = operand(subject, nullptr, values);
        QStringList items;
        for (size_t i = 1; i < n.args.size(); ++i) {
            const FormulaNode& item = n.args.at(i);
            // A parameter in the list expands to all its values. {T.C} in ["A", {?Codes}] with
            // Codes X, Y gives "(C IN (?, ?, ?))".
            if (item.kind == Kind::Parameter) {
                int count = 0;
                items << parameterValues(item, &subject, values, &count);
            } else {
                items << operand(item, &subject, values);
            }
        }
        return QStringLiteral("(%1 IN (%2))").arg(left, items.join(QStringLiteral(", ")));
    }
    case Kind::InRange: {
        const FormulaNode& subject = n.args.at(0);
        const QString left = operand(subject, nullptr, values);
        // Both bounds are converted against the subject's type; BETWEEN includes both ends.
        const QString low = operand(n.args.at(1), &subject, values);
        const QString high = operand(n.args.at(2), &subject, values);
        return QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(left, low, high);
    }
    case Kind::Boolean: return n.boolean ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::IsNull: {
        // The store keeps an empty field as NULL; another tool may have written an empty text.
        const Column col = m_resolve(n.args.at(0).field, m_where);
        if (!col.values.isEmpty()) // a formula: its values would be needed twice
            return QStringLiteral("(COALESCE(%1, '') = '')").arg(operand(n.args.at(0), nullptr, values));
        // A plain column binds no values, so its text can appear twice, matching both NULL and ''.
        return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col.sql);
    }
    case Kind::Field: {
        const Column col = m_resolve(n.field, m_where);
        // Only a yes/no field can stand alone as a condition; it is read as its stored 1.
        if (col.def->type != FieldType::Boolean)
            fail(n, QStringLiteral("%1 is not a condition: compare it with something.").arg(n.field.text()));
        values += col.values;
        return QStringLiteral("(%1 = 1)").arg(col.sql);
    }
    default: break;
    }
    // Reached by every value kind (text, numbers, calculations, parameters) used where a condition
    // is needed.
    fail(n, QStringLiteral("This is not a condition: compare it with something."));
}

QString FormulaSql::compare(const FormulaNode& n, QVariantList& values) {
    const FormulaNode& a = n.args.at(0);
    const FormulaNode& b = n.args.at(1);
    // A parameter on the left is taken first when both sides are parameters, and the check below
    // then rejects the comparison.
    const FormulaNode* param = a.kind == Kind::Parameter ? &a : b.kind == Kind::Parameter ? &b : nullptr;
    if (param) {
        const FormulaNode& other = param == &a ? b : a;
        if (other.kind == Kind::Parameter)
            fail(n, QStringLiteral("Two parameters cannot be compared with each other."));
        const ParameterDefinition* paramDef = m_params.paramDef(param->text);
        if (!paramDef)
            fail(*param, QStringLiteral("The report has no parameter {?%1}.").arg(param->text));
        // `mine` gathers the other side's values, then the parameter's, and is appended to
        // `values` once the SQL shape is chosen.
        QVariantList mine;
        const QString subject = operand(other, nullptr, mine);
        // {T.D} = {?Period} becomes "(D BETWEEN ? AND ?)" and "<>" becomes NOT BETWEEN, binding
        // the range's start and end.
        if (paramDef->kind == ParameterDefinition::Kind::DateRange) {
            if (n.op != QLatin1String("=") && n.op != QLatin1String("<>"))
                fail(n, QStringLiteral("A date range can only be compared with = or <>."));
            int count = 0;
            parameterValues(*param, &other, mine, &count);
            values += mine;
            return QStringLiteral("(%1 %2BETWEEN ? AND ?)").arg(subject, n.op == QLatin1String("<>") ? QStringLiteral("NOT ") : QString());
        }
        int count = 0;
        const QString list = parameterValues(*param, &other, mine, &count);
        values += mine;
        // Only a text parameter with several values gets here. {T.C} = {?Codes} with A and B
        // becomes "(C IN (?, ?))".
        if (count > 1) {
            if (n.op != QLatin1String("=") && n.op != QLatin1String("<>"))
                fail(n, QStringLiteral("{?%1} has several values: compare it with = or <>.").arg(param->text));
            return QStringLiteral("(%1 %2IN (%3))").arg(subject, n.op == QLatin1String("<>") ? QStringLiteral("NOT ") : QString(), list);
        }
        // A single value keeps the parameter on its own side, so < and > keep their direction.
        return param == &b ? QStringLiteral("(%1 %2 ?)").arg(subject, sqlOperator(n.op))
                           : QStringLiteral("(? %1 %2)").arg(sqlOperator(n.op), subject);
    }
    // Each side is converted against the other, e.g. {T.Qty} = "5" binds 5.0 when Qty is numeric.
    const QString left = operand(a, &b, values);
    const QString right = operand(b, &a, values);
    return QStringLiteral("(%1 %2 %3)").arg(left, sqlOperator(n.op), right);
}

QString FormulaSql::operand(const FormulaNode& n, const FormulaNode* other, QVariantList& values) {
    switch (n.kind) {
    case Kind::Field: {
        const Column col = m_resolve(n.field, m_where);
        values += col.values;
        return col.sql;
    }
    case Kind::Arith:
    case Kind::Negate:
    case Kind::Today:
    case Kind::Total:
    // ExpressionSql writes these and appends their values to the same list.
    case Kind::Function: return expressions().sql(n, values);
    case Kind::Text:
    case Kind::Number:
    case Kind::Boolean:
    case Kind::Date:
        values << stored(n, other);
        return QStringLiteral("?");
    case Kind::Parameter: {
        int count = 0;
        const QString list = parameterValues(n, other, values, &count);
        // A date parameter gives 1 and passes. A date range always gives 2 and fails, as does a
        // text parameter with zero or several values.
        if (count != 1)
            fail(n, QStringLiteral("{?%1} has several values and cannot stand here.").arg(n.text));
        return list;
    }
    default: break;
    }
    fail(n, QStringLiteral("A value is expected here, not a condition."));
}

// Looks up the definition and the run's value, appends the converted values and reports their
// count through `count`. The returned marks match that count. Dates are bound as ISO text.
QString FormulaSql::parameterValues(const FormulaNode& param, const FormulaNode* other, QVariantList& values, int* count) {
    const ParameterDefinition* paramDef = m_params.paramDef(param.text);
    if (!paramDef)
        fail(param, QStringLiteral("The report has no parameter {?%1}.").arg(param.text));
    const ParameterValue v = m_params.value(*paramDef);
    switch (paramDef->kind) {
    case ParameterDefinition::Kind::Text:
        for (const QString& text : v.values)
            values << storedText(text, param, other);
        *count = int(v.values.size());
        break;
    case ParameterDefinition::Kind::Date:
        values << v.from.toString(Qt::ISODate);
        *count = 1;
        break;
    case ParameterDefinition::Kind::DateRange:
        values << v.from.toString(Qt::ISODate) << v.to.toString(Qt::ISODate);
        *count = 2;
        break;
    }
    return placeholders(*count);
}

std::optional<store::FieldType> FormulaSql::typeOf(const FormulaNode* other, QString* name) {
    if (!other)
        return std::nullopt;
    if (other->kind == Kind::Field) {
        *name = other->field.text();
        return m_resolve(other->field, m_where).def->type;
    }
    if (ExpressionSql::handles(other->kind)) {
        *name = QStringLiteral("The calculation");
        return ExpressionSql::type(*other, [this](const QString& n) { return m_params.paramDef(n); }, m_where);
    }
    return std::nullopt;
}

QVariant FormulaSql::stored(const FormulaNode& literal, const FormulaNode* other) {
    QString name;
    const std::optional<FieldType> type = typeOf(other, &name);
    switch (literal.kind) {
    case Kind::Text: return storedText(literal.text, literal, other);
    case Kind::Number:
        // A number against a text field binds the literal's own text, so the comparison stays
        // textual.
        if (type && (*type == FieldType::Text || *type == FieldType::Memo))
            return literal.text;
        if (type && (*type == FieldType::Date || *type == FieldType::Boolean))
            fail(literal, QStringLiteral("%1 cannot be compared with a number.").arg(name));
        return literal.number;
    case Kind::Boolean:
        // Against text a boolean binds "True" or "False"; against a yes/no field or with no known
        // type it binds 1 or 0.
        if (type && (*type == FieldType::Text || *type == FieldType::Memo))
            return literal.boolean ? QStringLiteral("True") : QStringLiteral("False");
        if (type && *type != FieldType::Boolean)
            fail(literal, QStringLiteral("%1 is not a yes/no field.").arg(name));
        return literal.boolean ? 1 : 0;
    case Kind::Date:
        // A date literal meets only date or text fields and binds ISO text.
        if (type && *type != FieldType::Date && *type != FieldType::Text && *type != FieldType::Memo)
            fail(literal, QStringLiteral("%1 is not a date field.").arg(name));
        return literal.date.toString(Qt::ISODate);
    default: break;
    }
    // Only the literal kinds above reach a value; anything else gives a null QVariant.
    return QVariant();
}

QVariant FormulaSql::storedText(const QString& text, const FormulaNode& at, const FormulaNode* other) {
    QString name;
    const std::optional<FieldType> type = typeOf(other, &name);
    if (!type)
        return text;
    switch (*type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Image: return text;
    case FieldType::Integer:
    case FieldType::Number: {
        bool ok = false;
        // Surrounding spaces are ignored, so " 42 " binds 42.0.
        const double d = text.trimmed().toDouble(&ok);
        if (!ok)
            fail(at, QStringLiteral("\"%1\" is not a number, and %2 holds numbers.").arg(text, name));
        return d;
    }
    case FieldType::Boolean:
        // The comparison ignores case, so "TRUE" binds 1 and "false" binds 0.
        if (text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return 1;
        if (text.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0;
        fail(at, QStringLiteral("\"%1\" is not True or False, and %2 is a yes/no field.").arg(text, name));
    case FieldType::Date: {
        // Parsed with the report's date format, then bound as ISO text so it compares with stored
        // dates.
        const QDate d = store::FieldValue::parseDate(text, m_dateFormat);
        if (!d.isValid())
            fail(at, QStringLiteral("\"%1\" is not a date, and %2 holds dates.").arg(text, name));
        return d.toString(Qt::ISODate);
    }
    }
    // Field types not listed above keep the text unchanged.
    return text;
}

} // namespace tovan::reports
