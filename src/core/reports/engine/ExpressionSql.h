#pragma once

#include "FormulaNode.h"
#include "store/TableDef.h"

#include <QVariantList>
#include <functional>
#include <optional>

namespace tovan::reports {

struct ParameterDefinition;

// The values of the formula language beyond fields and literals: arithmetic on numbers, money and
// dates, today's date, totals over a group and a few functions, as SQL with bound values.
class ExpressionSql {
public:
    using Type = store::FieldType;
    using ParameterLookup = std::function<const ParameterDefinition*(const QString& name)>;
    // Turns a leaf (field, literal, parameter) or a condition into SQL, appending its values.
    using Leaf = std::function<QString(const FormulaNode& n, QVariantList& values)>;

    struct Context {
        QDate today;
        // The window totals are taken over ("OVER (PARTITION BY ...)"); none where rows are picked.
        std::optional<QString> totalsOver;
        // Totals over no rows at all (Count() 0, Sum() 0), for a section or sub-report that found none.
        bool overNoRows = false;
    };

    static bool handles(FormulaNode::Kind kind);
    // The type of any value or condition (Boolean); throws a ReportError at the node for operands
    // that do not go together.
    static Type type(const FormulaNode& n, const ParameterLookup& params, const QString& where);

    ExpressionSql(Leaf leaf, ParameterLookup params, const Context& ctx, QString where)
        : m_leaf(std::move(leaf)), m_params(std::move(params)), m_ctx(ctx), m_where(std::move(where)) {}
    QString sql(const FormulaNode& n, QVariantList& values) const;

private:
    QString arith(const FormulaNode& n, QVariantList& values) const;
    QString total(const FormulaNode& n, QVariantList& values) const;
    QString function(const FormulaNode& n, QVariantList& values) const;

    Leaf m_leaf;
    ParameterLookup m_params;
    const Context& m_ctx;
    QString m_where;
};

} // namespace tovan::reports
