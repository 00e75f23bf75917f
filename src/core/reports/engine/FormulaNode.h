#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace tovan::store {
struct FieldDef;
}

namespace tovan::reports {

// 1-based line and column in the text the keeper wrote; 0 when unknown.
struct SourcePos {
    int line = 0;
    int column = 0;
};

// {Table.Field} as written, and once checked against the section's tables, what it names.
struct FieldRef {
    QString table;
    QString field;
    SourcePos pos;
    int tableIndex = -1;                       // in the section's tables
    int fieldIndex = -1;                       // in that table's fields
    const store::FieldDef* def = nullptr;      // the data model's field
    bool isSet() const { return !field.isEmpty(); }
    // A named formula of the section ({@Profit}) is written with the table "@".
    bool isFormula() const { return table == QLatin1String("@"); }
    QString text() const {
        if (isFormula())
            return QStringLiteral("{@") + field + QLatin1Char('}');
        return QLatin1Char('{') + table + QLatin1Char('.') + field + QLatin1Char('}');
    }
};

// One node of a parsed selection formula.
struct FormulaNode {
    enum class Kind { And, Or, Not, Compare, InList, InRange, IsNull, Field, Parameter, Text, Number, Boolean, Date,
                      Arith, Negate, Today, Total, Function };
    Kind kind = Kind::Boolean;
    QString op;                      // Compare: "=", "<>", "<", "<=", ">", ">="; Arith: "+", "-", "*", "/"
    std::vector<FormulaNode> args;   // operands (And, Or: two or more); InList: the field then the values;
                                     // InRange: field, low, high;
                                     // IsNull: the field
    QString text;                    // Text: the value; Parameter: the name without "{?" and "}";
                                     // Total: sum, avg, min, max, count; Function: round, year, ifempty, date
    double number = 0;
    bool boolean = false;
    QDate date;
    FieldRef field;
    SourcePos pos;
};

// A parsed formula; `where` names its source in error messages.
struct Formula {
    QString where;
    QString text;
    std::shared_ptr<FormulaNode> root;
    bool isEmpty() const { return !root; }
};

} // namespace tovan::reports
