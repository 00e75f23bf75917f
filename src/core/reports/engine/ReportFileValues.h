#pragma once

#include "FormulaNode.h"
#include "ReportFileLine.h"

#include <QColor>

namespace tovan::reports {

// Values written in a report file, read or refused at their position.
class ReportFileValues {
public:
    // Inches, or a number with in, mm, cm or pt; in points.
    static double length(const ReportFileLine& line, const ReportFileLine::Token& t);
    static int number(const ReportFileLine& line, const ReportFileLine::Token& t, int min);
    static double decimal(const ReportFileLine& line, const ReportFileLine::Token& t);
    // A setting's lengths, as many as one of `counts`.
    static QList<double> lengths(const ReportFileLine& line, const ReportFileLine::Setting& s, const QList<int>& counts);
    // A setting's one value.
    static QString word(const ReportFileLine& line, const ReportFileLine::Setting& s);
    // Table.Field (or {Table.Field}), checked later against the section.
    static FieldRef fieldRef(const ReportFileLine& line, const ReportFileLine::Token& t);
    static QColor color(const ReportFileLine& line, const ReportFileLine::Setting& s);
};

} // namespace tovan::reports
