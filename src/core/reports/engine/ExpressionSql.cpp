/*
 * Turns the computed parts of the formula language (arithmetic, negation, today, totals,
 * functions) into SQL text with `?` placeholders, appending the bound values in placeholder order.
 * The static type() works out a node's value type, or throws at the node when operands do not fit.
 * sql() and its helpers call type() first, so a mismatch throws before any values are appended.
 * Fields, literals, parameters and conditions go to the Leaf callback, which may in turn call back
 * here for nested values. The Context shared by reference sets today's date and the window that
 * totals run over.
 */
#include "ExpressionSql.h"

#include "ReportEngine.h"
#include "ReportError.h"

namespace tovan::reports {

namespace {

using Kind = FormulaNode::Kind;
using Type = ExpressionSql::Type;

// Integer and Number mix freely; Text and Memo both count as text.
bool isNumber(Type t) { return t == Type::Integer || t == Type::Number; }
bool isText(Type t) { return t == Type::Text || t == Type::Memo; }

// Integer and Number share a name in messages, and any type not listed, such as Memo, is named "a
// text".
QString typeName(Type t) {
    switch (t) {
    case Type::Integer:
    case Type::Number: return QStringLiteral("a number");
    case Type::Date: return QStringLiteral("a date");
    case Type::Boolean: return QStringLiteral("a yes/no value");
    case Type::Image: return QStringLiteral("a picture");
    default: return QStringLiteral("a text");
    }
}

[[noreturn]] void fail(const QString& where, const FormulaNode& at, const QString& what) {
    throw ReportError::at(where, at.pos.line, at.pos.column, what);
}

// Searches the whole subtree, so a total hidden inside arithmetic, such as Sum({T.A} + Count()),
// is found too.
bool holdsTotal(const FormulaNode& n) {
    if (n.kind == Kind::Total)
        return true;
    for (const FormulaNode& a : n.args)
        if (holdsTotal(a))
            return true;
    return false;
}

// "yyyymmdd" or "yyyy-mm-dd" read as a date; an empty text, or one that is no real day
// ("20240231"), gives an empty value rather than a day SQLite would roll over to.
QString textAsDate(const QString& text) {
    // The argument's SQL appears only once, inside the innermost trim(), so its bound values stay
    // in placeholder order. As a trace, "20240131" becomes "2024-01-31"; date() keeps it, and
    // strftime gives back "20240131", which equals t, so the date is returned. A dashed text is
    // kept only when date() returns it unchanged.
    return QStringLiteral(
               "(SELECT CASE WHEN strftime('%Y%m%d', d) = t OR d = t THEN d END FROM (SELECT t, date(CASE WHEN "
               "length(t) = 8 THEN substr(t, 1, 4) || '-' || substr(t, 5, 2) || '-' || substr(t, 7, 2) ELSE t END, "
               "'+0 days') AS d FROM (SELECT trim(%1) AS t)))")
        .arg(text);
}

} // namespace

// These are the kinds sql() builds itself; every other kind goes straight to the Leaf callback.
bool ExpressionSql::handles(FormulaNode::Kind kind) {
    return kind == Kind::Arith || kind == Kind::Negate || kind == Kind::Today || kind == Kind::Total ||
           kind == Kind::Function;
}

// Works recursively from the leaves. `arg` retypes an operand on each call, so a message that
// names an operand's type retypes it again.
Type ExpressionSql::type(const FormulaNode& n, const ParameterLookup& params, const QString& where) {
    const auto arg = [&](size_t i) { return type(n.args.at(i), params, where); };
    switch (n.kind) {
    // A field whose reference is not resolved counts as text.
    case Kind::Field: return n.field.def ? n.field.def->type : Type::Text;
    case Kind::Text: return Type::Text;
    case Kind::Number: return Type::Number;
    case Kind::Boolean: return Type::Boolean;
    case Kind::Date:
    case Kind::Today: return Type::Date;
    case Kind::Parameter: {
        const ParameterDefinition* p = params ? params(n.text) : nullptr;
        // Every parameter kind other than Text is typed as a date; with no lookup, or no parameter
        // of that name, the parameter counts as text.
        return p && p->kind != ParameterDefinition::Kind::Text ? Type::Date : Type::Text;
    }
    case Kind::Negate:
        if (!isNumber(arg(0)))
            fail(where, n, QStringLiteral("\"-\" turns round a number, not %1.").arg(typeName(arg(0))));
        return Type::Number;
    // Number op number gives a number. Date plus number, or number plus date, gives a date, and
    // date minus number gives a date. Date minus date gives a number of days, and text plus text
    // joins the texts. Any other pair throws, including any "*" or "/" involving a date.
    case Kind::Arith: {
        const Type a = arg(0), b = arg(1);
        const QChar op = n.op.at(0);
        if (isNumber(a) && isNumber(b))
            return Type::Number;
        if (op == QLatin1Char('+') && ((a == Type::Date && isNumber(b)) || (isNumber(a) && b == Type::Date)))
            return Type::Date;
        if (op == QLatin1Char('-') && a == Type::Date && isNumber(b))
            return Type::Date;
        if (op == QLatin1Char('-') && a == Type::Date && b == Type::Date)
            return Type::Number;
        if (op == QLatin1Char('+') && isText(a) && isText(b))
            return Type::Text;
        fail(where, n, QStringLiteral("\"%1\" does not work on %2 and %3.").arg(n.op, typeName(a), typeName(b)));
    }
    case Kind::Total: {
        // Count() with no argument counts rows.
        if (n.args.empty())
            return Type::Integer;
        if (holdsTotal(n.args.front()))
            fail(where, n, QStringLiteral("A total cannot hold another total."));
        const Type a = arg(0);
        if (n.text == QLatin1String("count"))
            return Type::Integer;
        if ((n.text == QLatin1String("sum") || n.text == QLatin1String("avg")) && !isNumber(a))
            fail(where, n, QStringLiteral("%1() adds up numbers, not %2.").arg(n.text == QLatin1String("sum") ? QStringLiteral("Sum") : QStringLiteral("Avg"), typeName(a)));
        // Min and max keep their operand's type, so Max of a date is a date. Avg, and a sum over
        // numbers, give a Number.
        return n.text == QLatin1String("min") || n.text == QLatin1String("max") ? a : Type::Number;
    }
    case Kind::Function:
        if (n.text == QLatin1String("round")) {
            // Round takes one or two arguments, and every one must be a number.
            for (size_t i = 0; i < n.args.size(); ++i)
                if (!isNumber(arg(i)))
                    fail(where, n, QStringLiteral("Round() takes numbers, not %1.").arg(typeName(arg(i))));
            return Type::Number;
        }
        if (n.text == QLatin1String("year")) {
            if (arg(0) != Type::Date)
                fail(where, n, QStringLiteral("Year() takes a date, not %1.").arg(typeName(arg(0))));
            return Type::Integer;
        }
        if (n.text == QLatin1String("date")) {
            if (!isText(arg(0)))
                fail(where, n, QStringLiteral("Date() reads a text such as \"20240131\", not %1.").arg(typeName(arg(0))));
            return Type::Date;
        }
        if (n.text == QLatin1String("if")) {
            if (arg(0) != Type::Boolean)
                fail(where, n, QStringLiteral("If() first takes a condition, not %1.").arg(typeName(arg(0))));
            const Type a = arg(1), b = arg(2);
            if (isNumber(a) && isNumber(b))
                return a == b ? a : Type::Number;
            if (!(isText(a) && isText(b)) && a != b)
                fail(where, n, QStringLiteral("If() gives one kind of value, not %1 and %2.").arg(typeName(a), typeName(b)));
            return a;
        }
        // IfEmpty takes the type of its first value.
        return arg(0); // ifempty
    // The remaining kinds (And, Or, Not, Compare, InList, InRange, IsNull) are conditions.
    default: return Type::Boolean;
    }
}

QString ExpressionSql::sql(const FormulaNode& n, QVariantList& values) const {
    switch (n.kind) {
    case Kind::Today:
        // Today is bound as an ISO text ("yyyy-mm-dd"), the form SQLite's date functions read.
        values << m_ctx.today.toString(Qt::ISODate);
        return QStringLiteral("?");
    // The type() call only checks that the operand is a number; its result is not used.
    case Kind::Negate: type(n, m_params, m_where); return QStringLiteral("(-%1)").arg(m_leaf(n.args.at(0), values));
    case Kind::Arith: return arith(n, values);
    case Kind::Total: return total(n, values);
    case Kind::Function: return function(n, values);
    default: break;
    }
    return m_leaf(n, values);
}

QString ExpressionSql::arith(const FormulaNode& n, QVariantList& values) const {
    const Type result = type(n, m_params, m_where);
    const Type a = type(n.args.at(0), m_params, m_where);
    const Type b = type(n.args.at(1), m_params, m_where);
    // Placeholders stand in the text in the order their values were added: left, then right.
    const QString left = m_leaf(n.args.at(0), values);
    const QString right = m_leaf(n.args.at(1), values);
    if (isText(result))
        return QStringLiteral("(%1 || %2)").arg(left, right);
    if (result == Type::Date) {
        // Date plus or minus a number of days goes through julianday and back to date(); for
        // example, '2024-01-31' + 1 gives date(julianday('2024-01-31') + (1)), which is
        // '2024-02-01'.
        if (a == Type::Date)
            return QStringLiteral("date(julianday(%1) %2 (%3))").arg(left, n.op, right);
        return QStringLiteral("date((%1) + julianday(%2))").arg(left, right);
    }
    // The difference is a count of days, which can be fractional as julianday is real.
    if (a == Type::Date && b == Type::Date)
        return QStringLiteral("(julianday(%1) - julianday(%2))").arg(left, right);
    // Whole numbers divide as decimals; a division by zero leaves the value empty.
    if (n.op == QLatin1String("/"))
        return QStringLiteral("(CAST(%1 AS REAL) / %2)").arg(left, right);
    return QStringLiteral("(%1 %2 %3)").arg(left, n.op, right);
}

QString ExpressionSql::total(const FormulaNode& n, QVariantList& values) const {
    type(n, m_params, m_where);
    if (!m_ctx.totalsOver)
        fail(m_where, n, QStringLiteral("A total such as %1() cannot pick rows: use it after \"when\" in a band or "
                                        "in a formula.")
                             .arg(n.text.at(0).toUpper() + n.text.mid(1)));
    // Count() with no argument becomes COUNT(*).
    QString inner = n.args.empty() ? QStringLiteral("*") : m_leaf(n.args.front(), values);
    // TOTAL gives 0 over rows without a value, as a printed sum does.
    const QString fn = n.text == QLatin1String("sum") ? QStringLiteral("TOTAL") : n.text.toUpper();
    // Over no rows, the total is a plain aggregate without a window.
    if (m_ctx.overNoRows)
        return QStringLiteral("%1(%2)").arg(fn, inner);
    // For example, a sum under a group gives "TOTAL(x) OVER (PARTITION BY ...)", the window text
    // being whatever Context holds.
    return QStringLiteral("%1(%2) OVER (%3)").arg(fn, inner, *m_ctx.totalsOver);
}

QString ExpressionSql::function(const FormulaNode& n, QVariantList& values) const {
    type(n, m_params, m_where);
    QStringList args;
    // Each argument's SQL is built left to right, so the appended values follow the placeholders'
    // order.
    for (const FormulaNode& a : n.args)
        args << m_leaf(a, values);
    if (n.text == QLatin1String("round"))
        return QStringLiteral("ROUND(%1)").arg(args.join(QStringLiteral(", ")));
    if (n.text == QLatin1String("year"))
        return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(args.at(0));
    if (n.text == QLatin1String("date"))
        return textAsDate(args.at(0));
    // The condition arrives as 0 or 1; an empty one (a comparison with an empty field) is not met.
    if (n.text == QLatin1String("if"))
        return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(args.at(0), args.at(1), args.at(2));
    // An empty text counts as empty, as the store may hold either.
    return QStringLiteral("COALESCE(NULLIF(%1, ''), %2)").arg(args.at(0), args.at(1));
}

} // namespace tovan::reports
