#pragma once

#include "FormulaNode.h"
#include "ReportEngine.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace tovan::store {
struct TableDef;
struct FieldDef;
}

namespace tovan::reports {

// A report file as loaded: every table and field already checked against the data model, every
// length already in points.

// A piece of a text template: literal text, a field, or a special value ({PageNumber} ...).
struct TextPart {
    enum class Kind { Literal, Field, PageNumber, TotalPages, PrintDate, PrintTime, ReportTitle, Parameter,
                      RecordNumber, Count, Sum, ScanDelimiter, MorphKey };                // Sum: also Avg, Min, Max (see `text`)
    Kind kind = Kind::Literal;
    QString text;        // Literal: the text; Parameter: its name; Sum: "sum", "avg", "min" or "max"
    FieldRef field;      // Field, Sum
    QString format;      // "money", "date", "date(yyyy)", "number(1)", "yesno", "check", "upper" ...
};

struct TextTemplate {
    QList<TextPart> parts;
    bool isEmpty() const { return parts.isEmpty(); }
};

struct ReportItem {
    enum class Kind { Text, Line, Box, Image, Barcode, Chart, Subreport };
    Kind kind = Kind::Text;
    SourcePos pos;
    QRectF rect;                 // in points, from the band's top-left; Line: from topLeft to bottomRight
    TextTemplate text;           // Text: what is shown; Barcode: the encoded data
    QFont font;
    int align = 0;               // Qt::Alignment
    bool wrap = false;
    bool grow = false;           // the text may make its band taller
    double minFontSize = 0;      // Text, Barcode: the least size a text shrinks to; 0: TextFit's default
    double pen = 0.5;            // line width in points
    QColor color = Qt::black;
    QColor fill;                 // Box; invalid = no fill
    bool showText = false;       // Barcode: the data printed under the bars
    FieldRef field;              // Image: the picture's field
    FieldRef chartX, chartY, chartSeries; // Chart
    TextTemplate chartTitle, chartXTitle, chartYTitle; // Chart: may show fields and parameters
    QString subreport;           // Subreport: the section's name
    std::optional<Formula> when; // shown only for rows that meet it
};

struct Band {
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter, Label };
    Kind kind = Kind::Detail;
    int level = 0;               // group bands: 1 = the first group
    double height = 0;           // points
    bool newPage = false;        // start on a fresh page
    QList<ReportItem> items;
    std::optional<Formula> when; // printed only for rows that meet it
    SourcePos pos;
};

// One table a section reads. The first table of a section is the one its rows come from; a table
// with join conditions is joined to the tables before it; a table without any is read once (its
// first row) and its fields are the same on every row (the owner's usersetup row).
struct TableUse {
    QString name;                          // as written without extension ("Master"), or its "as" name
    QString sqlName;                       // "master"
    const store::TableDef* def = nullptr;
    QList<QPair<FieldRef, FieldRef>> on;   // join conditions
    bool outer = false;                    // keep rows of the tables before it without a match
    SourcePos pos;
    // A list of rows written in the file ("rows NAME FIELD ..."): its made-up table and texts.
    std::shared_ptr<store::TableDef> ownDef;
    QList<QStringList> fixedRows;
    bool single() const { return on.isEmpty() && !ownDef; }
};

struct SortKey {
    FieldRef field;
    bool descending = false;
};

struct LabelGrid {
    double width = 0, height = 0;          // points
    int columns = 1, rows = 1;
    double hgap = 0, vgap = 0;             // points
    int start = 1;                         // first position used on the first sheet (1 = top left)
};

// formula NAME = EXPRESSION: a value of each row, shown as {@NAME} and usable in conditions.
struct NamedFormula {
    QString name;
    Formula formula;
    SourcePos pos;
    std::shared_ptr<store::FieldDef> def; // its type, known once its fields are checked
};

// The main report or a named sub-report.
struct ReportSection {
    QString name;                          // empty for the main report
    SourcePos pos;
    QList<TableUse> tables;
    QList<QPair<FieldRef, FieldRef>> links; // sub-report: its field = the parent row's field
    Formula selection;                      // empty = every row
    QList<SortKey> groups;
    QList<SortKey> sorts;
    QList<Band> bands;
    std::optional<LabelGrid> labels;
    int limit = 0;                          // most rows shown (a sub-report: per main row); 0 = all
    QList<NamedFormula> formulas;           // in the order written: each may use those above it

    const TableUse* table(const QString& name) const;
    QList<const Band*> bandsOf(Band::Kind kind, int level = 0) const;
};

struct ReportDefinition {
    QString path;
    QString title;
    int version = 0;                       // the file's version line; 0 without one
    QPageLayout layout;
    bool exactSize = false;                // the page's size was written as width,height: no run turns it
    QFont font;                            // default font of text items
    QList<ParameterDefinition> parameters;
    ReportSection main;
    QList<ReportSection> subreports;

    const ReportSection* subreport(const QString& name) const;
    const ParameterDefinition* parameter(const QString& name) const;
};

} // namespace tovan::reports
