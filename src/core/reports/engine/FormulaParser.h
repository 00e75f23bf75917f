#pragma once

#include "FormulaNode.h"

#include <QList>

namespace tovan::reports {

// One line of a selection formula and where its first character stands (file line and column,
// or the line's number in a run's own formula).
struct FormulaLine {
    QString text;
    SourcePos origin;
};

// Parses the selection formula language: {Table.Field}, {?Param}, "text" ("" is a quote inside),
// numbers, True, False, Date(y, m, d), Today, IsNull({Table.Field}), = <> < <= > >=, and, or, not,
// parentheses, in [a, b, ...] and in X to Y; values: + - * /, {@Formula}, the totals Sum, Avg, Min,
// Max, Count and the functions Round, Year, IfEmpty. Lines are joined with line breaks (the ID-list shape). Throws
// ReportError naming `where`, line and column; an empty formula gives an empty Formula.
class FormulaParser {
public:
    static Formula parse(const QList<FormulaLine>& lines, const QString& where);
    // The lines of a run's own formula, numbered from 1.
    static Formula parse(const QStringList& lines, const QString& where);
};

} // namespace tovan::reports
