#pragma once

#include "ExpressionSql.h"
#include "FormulaNode.h"
#include "RunParameters.h"

#include <QVariantList>
#include <functional>

namespace tovan::reports {

// A condition in SQL text with its values, always bound: nothing the keeper typed becomes
// statement text.
struct SqlCondition {
    QString sql;
    QVariantList values;
};

// Turns a parsed formula into a condition. A list parameter with several values becomes IN, a date
// range parameter BETWEEN its two days; literals are converted to the compared field's stored form.
class FormulaSql {
public:
    // Checks a field against the section's tables (throwing a ReportError at its position) and
    // gives its SQL column and its definition.
    struct Column {
        QString sql;
        const store::FieldDef* def = nullptr;
        QVariantList values; // a named formula's bound values
    };
    using FieldResolver = std::function<Column(const FieldRef& field, const QString& where)>;

    FormulaSql(FieldResolver resolve, const RunParameters& params, QString dateFormat,
               ExpressionSql::Context context = {})
        : m_resolve(std::move(resolve)), m_params(params), m_dateFormat(std::move(dateFormat)),
          m_context(std::move(context)) {}

    // The whole formula as one condition; an empty formula selects every row ("1").
    SqlCondition condition(const Formula& formula);
    // A named formula as a value: a calculation, or a condition (0 or 1).
    SqlCondition value(const Formula& formula);

private:
    QString node(const FormulaNode& n, QVariantList& values);
    QString compare(const FormulaNode& n, QVariantList& values);
    static bool isFieldEqualsLiteral(const FormulaNode& n);
    QStringList sameFieldEquals(const FormulaNode& n, QVariantList& values);
    QString operand(const FormulaNode& n, const FormulaNode* other, QVariantList& values);
    QString parameterValues(const FormulaNode& param, const FormulaNode* other, QVariantList& values, int* count);
    QString anyValue(const FormulaNode& n, QVariantList& values);
    QVariant stored(const FormulaNode& literal, const FormulaNode* other);
    QVariant storedText(const QString& text, const FormulaNode& at, const FormulaNode* other);
    // What a literal compared with `other` is converted to, and how `other` is named in messages.
    std::optional<store::FieldType> typeOf(const FormulaNode* other, QString* name);
    ExpressionSql expressions();
    [[noreturn]] void fail(const FormulaNode& at, const QString& what) const;

    FieldResolver m_resolve;
    const RunParameters& m_params;
    QString m_dateFormat;
    ExpressionSql::Context m_context;
    QString m_where; // the formula being turned, for error messages
};

} // namespace tovan::reports
