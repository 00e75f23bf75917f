/*
 * Reads the text of a report file into a ReportDefinition, one statement per line, and ends by
 * handing the definition and the collected selection formulas to DefinitionChecker. The Parser
 * keeps its reading state as three pointers into the definition: m_sub for the open sub-report,
 * m_band for the open band and m_rows for an open list of fixed rows. While m_rows or m_band is
 * set, every line is read as a row or as an item until its end. Each pointer aims at the last
 * element of a QList, and no statement can append to that list while the pointer is set. The
 * section lookups at the end are linear, case-insensitive and return the first match.
 */
#include "ReportFileParser.h"

#include "FormulaParser.h"
#include "ReportError.h"
#include "DefinitionChecker.h"
#include "ReportFileLine.h"
#include "ReportFileValues.h"
#include "ReportItemParser.h"
#include "TextTemplateParser.h"
#include "store/Catalogue.h"

#include <QRegularExpression>

namespace tovan::reports {

namespace {

using Token = ReportFileLine::Token;
using Parts = ReportFileLine::Parts;

// Maps the lower-case band word to its kind; summary is a second word for reportfooter.
const QMap<QString, Band::Kind>& bandKinds() {
    static const QMap<QString, Band::Kind> m{
        {QStringLiteral("reportheader"), Band::Kind::ReportHeader}, {QStringLiteral("pageheader"), Band::Kind::PageHeader},
        {QStringLiteral("groupheader"), Band::Kind::GroupHeader},   {QStringLiteral("detail"), Band::Kind::Detail},
        {QStringLiteral("groupfooter"), Band::Kind::GroupFooter},   {QStringLiteral("reportfooter"), Band::Kind::ReportFooter},
        {QStringLiteral("summary"), Band::Kind::ReportFooter},      {QStringLiteral("pagefooter"), Band::Kind::PageFooter},
        {QStringLiteral("label"), Band::Kind::Label}};
    return m;
}

class Parser {
public:
    // These defaults hold until a font or page statement changes them: DejaVu Sans at 9 points,
    // and Letter portrait with 36-point margins, which is half an inch on every side.
    Parser(const QString& path) : m_path(path) {
        m_def.path = path;
        m_def.font = QFont(QStringLiteral("DejaVu Sans"));
        m_def.font.setPointSizeF(9);
        m_def.layout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                                   QPageLayout::Point);
    }

    ReportDefinition run(const QString& text) {
        // Lines are numbered from 1, and a trailing carriage return is dropped so that files with
        // Windows line ends read the same. Blank and comment lines are skipped but still counted.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            QString t = lines.at(i);
            if (t.endsWith(QLatin1Char('\r')))
                t.chop(1);
            const ReportFileLine line(m_path, i + 1, t);
            if (!line.isBlank())
                statement(line);
        }
        // A file that ends inside a band or a sub-report is reported at the statement that opened
        // it.
        if (m_band)
            throw ReportError::at(m_path, m_band->pos.line, m_band->pos.column,
                                  QStringLiteral("This band is not closed by \"end\"."));
        if (m_sub)
            throw ReportError::at(m_path, m_sub->pos.line, m_sub->pos.column,
                                  QStringLiteral("The sub-report %1 is not closed by \"end\".").arg(m_sub->name));
        // Selection lines are passed apart from the definition, grouped by section, for the
        // checker to use.
        DefinitionChecker::check(m_def, m_mainSelection, m_subSelections);
        return std::move(m_def);
    }

private:
    // Statements that fill a section go to the open sub-report, or else to the main report.
    ReportSection& section() { return m_sub ? *m_sub : m_def.main; }

    void statement(const ReportFileLine& line) {
        const QString k = line.keyword();
        // Inside a list of rows, only a line made of the single bare word end closes the list; a
        // quoted "END" is read as a row.
        if (m_rows) {
            // A row "END" (a command word) is a text; the list ends at the bare word.
            if (k == QLatin1String("end") && line.tokens().size() == 1 && line.tokens().first().kind == Token::Kind::Word) {
                if (m_rows->fixedRows.isEmpty())
                    line.failLine(QStringLiteral("The list %1 has no rows.").arg(m_rows->name));
                m_rows = nullptr;
                return;
            }
            return fixedRow(line);
        }
        // In an open band, a line whose keyword is end closes the band; every other line is an
        // item of that band.
        if (m_band) {
            if (k == QLatin1String("end")) {
                m_band = nullptr;
                return;
            }
            item(line);
            return;
        }
        // With no band open, end closes the sub-report. Sub-reports do not nest, so there is only
        // one to close.
        if (k == QLatin1String("end")) {
            if (!m_sub)
                line.failLine(QStringLiteral("\"end\" without a band or sub-report to close."));
            m_sub = nullptr;
            return;
        }
        if (k == QLatin1String("table"))
            return table(line);
        if (k == QLatin1String("rows"))
            return rows(line);
        // Each selection line keeps its text and position as written; several lines in one section
        // add up in order.
        if (k == QLatin1String("selection")) {
            (m_sub ? m_subSelections[m_sub->name] : m_mainSelection) << line.rest();
            return;
        }
        if (k == QLatin1String("sort") || k == QLatin1String("group"))
            return sortKey(line, k == QLatin1String("group"));
        if (k == QLatin1String("band"))
            return band(line);
        if (k == QLatin1String("limit")) {
            const Parts p = line.parts({});
            if (p.args.size() != 1)
                line.failLine(QStringLiteral("Write: limit N (the most rows shown; in a sub-report, per main row)."));
            section().limit = ReportFileValues::number(line, p.args.first(), 1);
            return;
        }
        if (k == QLatin1String("formula"))
            return formula(line);
        if (k == QLatin1String("link")) {
            if (!m_sub)
                line.failLine(QStringLiteral("\"link\" belongs inside a sub-report."));
            return link(line);
        }
        // The statements tested above are the ones allowed in a sub-report, and those below belong
        // only to the main report. This is also why a subreport line inside a sub-report is
        // refused here.
        if (m_sub)
            line.failLine(QStringLiteral("\"%1\" is not allowed inside a sub-report; there: table, link, selection, "
                                        "rows, formula, sort, group, limit, band, end.")
                             .arg(line.tokens().first().text));
        if (k == QLatin1String("title")) {
            const Parts p = line.parts({});
            if (p.args.size() != 1 || p.args.first().kind != Token::Kind::Text)
                line.failLine(QStringLiteral("Write the title in double quotes: title \"Lifetime Activity\"."));
            m_def.title = p.args.first().text;
            return;
        }
        if (k == QLatin1String("version")) {
            const Parts p = line.parts({});
            // A second version line is refused once the first has set a version above 0.
            if (p.args.size() != 1 || m_def.version > 0)
                line.failLine(QStringLiteral("Write the file's version once, as a whole number: version 2."));
            m_def.version = ReportFileValues::number(line, p.args.first(), 1);
            return;
        }
        if (k == QLatin1String("page"))
            return page(line);
        if (k == QLatin1String("font"))
            return defaultFont(line);
        if (k == QLatin1String("parameter"))
            return parameter(line);
        if (k == QLatin1String("labels"))
            return labels(line);
        if (k == QLatin1String("subreport"))
            return subreport(line);
        line.failLine(QStringLiteral("\"%1\" is not a statement of a report file; known are: title, version, page, "
                                    "font, parameter, table, rows, selection, formula, sort, group, limit, labels, band, "
                                    "subreport.")
                         .arg(line.tokens().first().text));
    }

    void page(const ReportFileLine& line) {
        // Each page line starts from the current layout, so a later page statement changes only
        // the settings it writes.
        const Parts p = line.parts({QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margins")});
        if (!p.args.isEmpty())
            line.fail(p.args.first(), QStringLiteral("\"%1\" is not expected here.").arg(p.args.first().text));
        QPageSize size = m_def.layout.pageSize();
        QPageLayout::Orientation orientation = m_def.layout.orientation();
        QMarginsF margins = m_def.layout.margins(QPageLayout::Point);
        if (p.settings.contains(QStringLiteral("size"))) {
            const auto& s = p.settings.value(QStringLiteral("size"));
            static const QMap<QString, QPageSize::PageSizeId> named{
                {QStringLiteral("letter"), QPageSize::Letter}, {QStringLiteral("legal"), QPageSize::Legal},
                {QStringLiteral("a4"), QPageSize::A4},         {QStringLiteral("a5"), QPageSize::A5},
                {QStringLiteral("a6"), QPageSize::A6}};
            // A single value is a paper name. Any other count goes to lengths, which is asked for
            // exactly two.
            if (s.values.size() == 1) {
                const QString n = s.values.first().text.toLower();
                if (!named.contains(n))
                    line.fail(s.values.first(), QStringLiteral("\"%1\" is not a paper size: letter, legal, a4, a5, a6 "
                                                               "or width,height.")
                                                    .arg(s.values.first().text));
                size = QPageSize(named.value(n));
                m_def.exactSize = false;
            } else {
                // The lengths come back in points, as the comparison with maxPageSide (48 inches,
                // 3456 points) shows.
                const QList<double> wh = ReportFileValues::lengths(line, s, {2});
                if (wh.at(0) <= 0 || wh.at(1) <= 0)
                    line.fail(s.column, QStringLiteral("A page needs a width and a height above 0."));
                // A preview paints whole pages: a page of hundreds of inches would take gigabytes.
                if (wh.at(0) > maxPageSide || wh.at(1) > maxPageSide)
                    line.fail(s.column, QStringLiteral("A page is at most %1 inches on a side.").arg(maxPageSide / 72));
                size = QPageSize(QSizeF(wh.at(0), wh.at(1)), QPageSize::Point, QString(), QPageSize::ExactMatch);
                m_def.exactSize = true;
            }
        }
        if (p.settings.contains(QStringLiteral("orientation"))) {
            const auto& s = p.settings.value(QStringLiteral("orientation"));
            const QString o = ReportFileValues::word(line, s).toLower();
            if (o == QLatin1String("portrait"))
                orientation = QPageLayout::Portrait;
            else if (o == QLatin1String("landscape"))
                orientation = QPageLayout::Landscape;
            else
                line.fail(s.values.first(), QStringLiteral("Orientation is portrait or landscape."));
        }
        if (p.settings.contains(QStringLiteral("margins"))) {
            const auto& s = p.settings.value(QStringLiteral("margins"));
            const QList<double> m = ReportFileValues::lengths(line, s, {1, 2, 4});
            // One value sets all four margins. Two values are top-and-bottom, then left-and-right.
            // Four values run top, right, bottom, left, mapped onto QMarginsF's left, top, right,
            // bottom.
            if (m.size() == 1)
                margins = QMarginsF(m.at(0), m.at(0), m.at(0), m.at(0));
            else if (m.size() == 2)
                margins = QMarginsF(m.at(1), m.at(0), m.at(1), m.at(0));
            else
                margins = QMarginsF(m.at(3), m.at(0), m.at(1), m.at(2));
        }
        // A size written as width,height is the page exactly as written (a roll label 2.25 wide, 1.25
        // high): the paper is named short side first and turned to that shape, so no run turns it.
        if (m_def.exactSize) {
            // Take a written size of 162 by 90 points in portrait: the paper becomes 90 by 162 and
            // the orientation landscape, so the page is still 162 wide. With orientation=landscape
            // the pair is turned first, and the page ends up 90 by 162 in portrait. exactSize
            // stays set, so a later page line without a size reruns this on the stored size.
            QSizeF wh = size.size(QPageSize::Point);
            if (orientation == QPageLayout::Landscape)
                wh.transpose();
            size = QPageSize(QSizeF(std::min(wh.width(), wh.height()), std::max(wh.width(), wh.height())),
                             QPageSize::Point, QString(), QPageSize::ExactMatch);
            orientation = wh.width() > wh.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
        }
        // The layout is built without margins so that fullRect gives the whole page in points,
        // with its orientation applied. The margins must not be negative and must leave some width
        // and some height between them.
        QPageLayout layout(size, orientation, QMarginsF(), QPageLayout::Point);
        const QSizeF full = layout.fullRect(QPageLayout::Point).size();
        if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0 ||
            margins.left() + margins.right() >= full.width() || margins.top() + margins.bottom() >= full.height())
            line.failLine(QStringLiteral("The margins leave no room on the page."));
        layout.setMargins(margins);
        m_def.layout = layout;
    }

    void defaultFont(const ReportFileLine& line) {
        const Parts p = line.parts({QStringLiteral("family"), QStringLiteral("size")});
        if (p.settings.contains(QStringLiteral("family")))
            m_def.font.setFamily(ReportFileValues::word(line, p.settings.value(QStringLiteral("family"))));
        if (p.settings.contains(QStringLiteral("size"))) {
            // Only the first value of size is read, and a size of 0 or below is refused.
            const double size = ReportFileValues::decimal(line, p.settings.value(QStringLiteral("size")).values.first());
            if (size <= 0)
                line.fail(p.settings.value(QStringLiteral("size")).column, QStringLiteral("A font size is above 0."));
            m_def.font.setPointSizeF(size);
        }
    }

    void parameter(const ReportFileLine& line) {
        const Parts p = line.parts({QStringLiteral("prompt"), QStringLiteral("default")});
        if (p.args.size() < 3)
            line.failLine(QStringLiteral("Write: parameter INDEX NAME text|date|daterange [multiple] prompt=\"...\" "
                                        "default=\"...\",\"...\"."));
        ParameterDefinition paramDef;
        paramDef.index = ReportFileValues::number(line, p.args.at(0), 0);
        paramDef.name = p.args.at(1).text;
        // A name written as {?Name}, the way a formula refers to it, is kept as Name: "{?Start}"
        // has 8 characters, and mid(2, 5) gives "Start".
        if (paramDef.name.startsWith(QStringLiteral("{?")) && paramDef.name.endsWith(QLatin1Char('}')))
            paramDef.name = paramDef.name.mid(2, paramDef.name.size() - 3);
        const QString kind = p.args.at(2).text.toLower();
        if (kind == QLatin1String("text"))
            paramDef.kind = ParameterDefinition::Kind::Text;
        else if (kind == QLatin1String("date"))
            paramDef.kind = ParameterDefinition::Kind::Date;
        else if (kind == QLatin1String("daterange"))
            paramDef.kind = ParameterDefinition::Kind::DateRange;
        else
            line.fail(p.args.at(2), QStringLiteral("A parameter is text, date or daterange."));
        // Words after the kind may only be multiple, and only for a text parameter.
        for (int i = 3; i < p.args.size(); ++i) {
            if (p.args.at(i).text.compare(QLatin1String("multiple"), Qt::CaseInsensitive) != 0 ||
                paramDef.kind != ParameterDefinition::Kind::Text)
                line.fail(p.args.at(i), QStringLiteral("\"%1\" is not expected here.").arg(p.args.at(i).text));
            paramDef.multiple = true;
        }
        // Without a prompt, the parameter's name is shown as its prompt.
        paramDef.prompt = p.settings.contains(QStringLiteral("prompt")) ? ReportFileValues::word(line, p.settings.value(QStringLiteral("prompt")))
                                                                    : paramDef.name;
        // A missing default setting gives an empty value list, so the parameter gets no defaults.
        // For date and date range parameters, each default must be an ISO date.
        for (const Token& t : p.settings.value(QStringLiteral("default")).values) {
            if (paramDef.kind != ParameterDefinition::Kind::Text && !QDate::fromString(t.text, Qt::ISODate).isValid())
                line.fail(t, QStringLiteral("A default date is written yyyy-mm-dd."));
            paramDef.defaultValues << t.text;
        }
        // A date range that has defaults needs exactly two, its start and its end.
        if (paramDef.kind == ParameterDefinition::Kind::DateRange && !paramDef.defaultValues.isEmpty() && paramDef.defaultValues.size() != 2)
            line.failLine(QStringLiteral("A date range's default is two dates: default=2024-01-01,2024-12-31."));
        // Both the index and the name (ignoring case) must be new among the parameters read so
        // far.
        for (const ParameterDefinition& other : m_def.parameters) {
            if (other.index == paramDef.index)
                line.fail(p.args.at(0), QStringLiteral("Parameter %1 is already defined.").arg(paramDef.index));
            if (other.name.compare(paramDef.name, Qt::CaseInsensitive) == 0)
                line.fail(p.args.at(1), QStringLiteral("Parameter {?%1} is already defined.").arg(paramDef.name));
        }
        m_def.parameters << paramDef;
    }

    void labels(const ReportFileLine& line) {
        const Parts p = line.parts({QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("columns"),
                                    QStringLiteral("rows"), QStringLiteral("hgap"), QStringLiteral("vgap"),
                                    QStringLiteral("start")});
        LabelGrid g;
        // Width and height are required; the other settings keep LabelGrid's defaults when they
        // are not written.
        for (const char* required : {"width", "height"})
            if (!p.settings.contains(QLatin1String(required)))
                line.failLine(QStringLiteral("Labels need a width and a height."));
        g.width = ReportFileValues::lengths(line, p.settings.value(QStringLiteral("width")), {1}).first();
        g.height = ReportFileValues::lengths(line, p.settings.value(QStringLiteral("height")), {1}).first();
        if (g.width <= 0 || g.height <= 0)
            line.failLine(QStringLiteral("A label needs a width and a height above 0."));
        if (p.settings.contains(QStringLiteral("columns")))
            g.columns = ReportFileValues::number(line, p.settings.value(QStringLiteral("columns")).values.first(), 1);
        if (p.settings.contains(QStringLiteral("rows")))
            g.rows = ReportFileValues::number(line, p.settings.value(QStringLiteral("rows")).values.first(), 1);
        if (p.settings.contains(QStringLiteral("hgap")))
            g.hgap = ReportFileValues::lengths(line, p.settings.value(QStringLiteral("hgap")), {1}).first();
        if (p.settings.contains(QStringLiteral("vgap")))
            g.vgap = ReportFileValues::lengths(line, p.settings.value(QStringLiteral("vgap")), {1}).first();
        if (p.settings.contains(QStringLiteral("start")))
            g.start = ReportFileValues::number(line, p.settings.value(QStringLiteral("start")).values.first(), 1);
        // The grid is checked against the page as set so far, with half a point to spare. For
        // example, two columns 252 points wide with an 18-point gap take 522 points, which fits in
        // the 540 that Letter with 36-point margins leaves.
        const QRectF area = m_def.layout.paintRect(QPageLayout::Point);
        if (g.columns * g.width + (g.columns - 1) * g.hgap > area.width() + 0.5 ||
            g.rows * g.height + (g.rows - 1) * g.vgap > area.height() + 0.5)
            line.failLine(QStringLiteral("The labels do not fit on the page inside its margins (write \"page\" "
                                        "before \"labels\")."));
        if (g.columns > maxLabelsAcross || g.rows > maxLabelsAcross)
            line.failLine(QStringLiteral("A sheet holds at most %1 columns and %1 rows of labels.").arg(maxLabelsAcross));
        // start counts the labels on a sheet from 1, so it may be at most columns times rows.
        if (g.start > g.columns * g.rows)
            line.failLine(QStringLiteral("The start position is past the last label of a sheet."));
        // Labels belong only to the main report; the statement is refused inside a sub-report.
        m_def.main.labels = g;
    }

    void subreport(const ReportFileLine& line) {
        const Parts p = line.parts({});
        if (p.args.size() != 1)
            line.failLine(QStringLiteral("Write: subreport NAME, then its tables and bands, then end."));
        // Sub-report names are compared ignoring case.
        if (m_def.subreport(p.args.first().text))
            line.fail(p.args.first(), QStringLiteral("The sub-report %1 is already defined.").arg(p.args.first().text));
        ReportSection s;
        s.name = p.args.first().text;
        s.pos = {line.number(), line.tokens().first().column};
        m_def.subreports << s;
        // From here, m_sub sends the section's statements into this sub-report until its end.
        m_sub = &m_def.subreports.last();
    }

    void table(const ReportFileLine& line) {
        // The tokens are read directly rather than through parts(), because parts() would take a
        // join's = for a setting.
        const QList<Token>& t = line.tokens();
        if (t.size() < 2)
            line.failLine(QStringLiteral("Write: table Master.db, or table Activity.db on Master.Id = Activity.Id."));
        // The table is looked up by the name as written, but the report knows it by the part
        // before the first dot: Master.db becomes Master.
        const store::TableDef* def = store::Catalogue::findReadable(t.at(1).text);
        if (!def)
            line.fail(t.at(1), QStringLiteral("There is no table %1.").arg(t.at(1).text));
        TableUse use;
        use.name = t.at(1).text;
        if (use.name.contains(QLatin1Char('.')))
            use.name = use.name.left(use.name.indexOf(QLatin1Char('.')));
        use.sqlName = def->sqlName;
        use.def = def;
        use.pos = {line.number(), t.at(1).column};
        int i = 2;
        // A second reading of a table under another name: table Master.db as Male on ...
        if (i + 1 < t.size() && t.at(i).text.compare(QLatin1String("as"), Qt::CaseInsensitive) == 0) {
            static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            if (!nameRe.match(t.at(i + 1).text).hasMatch())
                line.fail(t.at(i + 1), QStringLiteral("\"%1\" cannot name a table: use letters and digits.").arg(t.at(i + 1).text));
            use.name = t.at(i + 1).text;
            use.pos = {line.number(), t.at(i + 1).column};
            i += 2;
        }
        // Names, as written or as aliased, must be unique within the section, so a table read
        // twice needs an alias.
        if (section().table(use.name))
            line.fail(use.pos.column, QStringLiteral("The table %1 is read twice; name the second reading: table %2 as "
                                                     "Other ...").arg(use.name, t.at(1).text));
        if (i < t.size() && t.at(i).text.compare(QLatin1String("outer"), Qt::CaseInsensitive) == 0) {
            use.outer = true;
            ++i;
        }
        // Anything after the name and the optional outer must start a join, and the first table of
        // a section cannot have one.
        if (i < t.size()) {
            if (t.at(i).text.compare(QLatin1String("on"), Qt::CaseInsensitive) != 0)
                line.fail(t.at(i), QStringLiteral("\"on\" expected, found \"%1\".").arg(t.at(i).text));
            if (section().tables.isEmpty())
                line.fail(t.at(i), QStringLiteral("The first table of a report is not joined to anything."));
            ++i;
            // Each condition is three tokens, field = field, and conditions are joined by and, so
            // "on A.Id = B.Id and A.K = B.K" gives two pairs. A condition cut short by the end of
            // the line is reported at column 1.
            while (true) {
                if (i + 2 >= t.size() || t.at(i + 1).text != QLatin1String("=") || t.at(i).kind != Token::Kind::Word ||
                    t.at(i + 2).kind != Token::Kind::Word)
                    line.fail(i < t.size() ? t.at(i).column : 1, QStringLiteral("Write the join as Master.Id = Activity.Id."));
                use.on << qMakePair(ReportFileValues::fieldRef(line, t.at(i)), ReportFileValues::fieldRef(line, t.at(i + 2)));
                i += 3;
                if (i >= t.size())
                    break;
                if (t.at(i).text.compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
                    line.fail(t.at(i), QStringLiteral("\"and\" expected, found \"%1\".").arg(t.at(i).text));
                ++i;
            }
        } else if (use.outer) {
            line.fail(t.at(2), QStringLiteral("\"outer\" needs a join: on Master.Id = Activity.Id."));
        }
        section().tables << use;
    }

    // formula Profit = {Master.SoldPrice} - {Master.Cost}
    void formula(const ReportFileLine& line) {
        // The rest must match Name = calculation, where the name is an identifier; an empty
        // calculation is refused.
        const FormulaLine rest = line.rest();
        static const QRegularExpression re(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*=(.*)$"));
        const auto m = re.match(rest.text);
        if (!m.hasMatch() || m.captured(2).trimmed().isEmpty())
            line.failLine(QStringLiteral("Write: formula Name = calculation, for example "
                                        "formula Profit = {Master.SoldPrice} - {Master.Cost}."));
        NamedFormula f;
        f.name = m.captured(1);
        f.pos = rest.origin;
        for (const NamedFormula& other : section().formulas)
            if (other.name.compare(f.name, Qt::CaseInsensitive) == 0)
                line.fail(rest.origin.column, QStringLiteral("The formula %1 is already defined.").arg(f.name));
        // The calculation is parsed at its own column. For "formula Profit = {A} - {B}" the rest
        // starts at column 9 and the calculation at offset 8 within it, so formula faults are
        // placed from column 17.
        const int at = int(m.capturedStart(2));
        f.formula = FormulaParser::parse(QList<FormulaLine>{{m.captured(2), SourcePos{rest.origin.line, rest.origin.column + at}}},
                                         m_path);
        section().formulas << f;
    }

    // rows Keys Caption Code   then one line of texts per row, then end: a table of the file's own.
    void rows(const ReportFileLine& line) {
        static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        QList<Token> words;
        // Commas between names are dropped, so the fields may be written with or without them.
        for (const Token& t : line.tokens().mid(1))
            if (t.text != QLatin1String(","))
                words << t;
        if (words.size() < 2)
            line.failLine(QStringLiteral("Write: rows NAME FIELD [FIELD ...], a line of texts per row, then end."));
        // A list of rows must be the first table of its section.
        if (!section().tables.isEmpty())
            line.failLine(QStringLiteral("A list of rows is the first table of its report."));
        TableUse use;
        // The TableUse owns its table definition through a shared pointer, and def points into it,
        // so copies of the TableUse keep the definition alive. Each field after the list's name is
        // a text field.
        use.ownDef = std::make_shared<store::TableDef>();
        for (const Token& w : words) {
            if (w.kind != Token::Kind::Word || !nameRe.match(w.text).hasMatch())
                line.fail(w, QStringLiteral("\"%1\" cannot name a list or a field: use letters and digits.").arg(w.text));
            // The first word names the list, not a field, so it is checked as a name but not added
            // as a field.
            if (&w == &words.first())
                continue;
            if (use.ownDef->fieldIndex(w.text) >= 0)
                line.fail(w, QStringLiteral("The field %1 is named twice.").arg(w.text));
            store::FieldDef f;
            f.name = w.text;
            f.type = store::FieldType::Text;
            use.ownDef->fields << f;
        }
        use.name = words.first().text;
        use.sqlName = use.name;
        use.ownDef->fileName = use.name;
        use.ownDef->sqlName = use.name;
        use.def = use.ownDef.get();
        use.pos = {line.number(), words.first().column};
        section().tables << use;
        // From here, every line is a row of this list until a bare end.
        m_rows = &section().tables.last();
    }

    void fixedRow(const ReportFileLine& line) {
        QStringList row;
        for (const Token& t : line.tokens()) {
            // Commas between texts are skipped; every other token must be a quoted text.
            if (t.kind == Token::Kind::Symbol && t.text == QLatin1String(","))
                continue;
            if (t.kind != Token::Kind::Text)
                line.fail(t, QStringLiteral("A row of %1 is texts in double quotes, one per field; the list ends with "
                                            "\"end\".").arg(m_rows->name));
            // The texts may hold key codes ({Enter}, {Ctrl+6}), nothing else in braces.
            QString value;
            // Any part of the template that is not literal text is refused, and the literal parts
            // are joined into the field's value.
            for (const TextPart& part : TextTemplateParser::parse(line, t).parts) {
                if (part.kind != TextPart::Kind::Literal)
                    line.fail(t, QStringLiteral("A row holds plain texts: no fields or values in braces."));
                value += part.text;
            }
            row << value;
        }
        // Each row must give exactly one text per field of the list.
        if (row.size() != m_rows->ownDef->fields.size())
            line.failLine(QStringLiteral("This row has %1 text(s); %2 has %3 field(s).")
                              .arg(row.size()).arg(m_rows->name).arg(m_rows->ownDef->fields.size()));
        m_rows->fixedRows << row;
    }

    void link(const ReportFileLine& line) {
        const QList<Token>& t = line.tokens();
        // The line must be exactly four tokens: link, the sub-report's field, =, the main report's
        // field.
        if (t.size() != 4 || t.at(2).text != QLatin1String("="))
            line.failLine(QStringLiteral("Write: link Photos.Id = Master.Id (the sub-report's field = the main report's)."));
        m_sub->links << qMakePair(ReportFileValues::fieldRef(line, t.at(1)), ReportFileValues::fieldRef(line, t.at(3)));
    }

    void sortKey(const ReportFileLine& line, bool group) {
        const Parts p = line.parts({});
        // One or two arguments are allowed: the field, then optionally asc or desc. Without a
        // direction, descending keeps SortKey's default.
        if (p.args.isEmpty() || p.args.size() > 2)
            line.failLine(QStringLiteral("Write: %1 Table.Field [asc|desc].").arg(line.keyword()));
        SortKey k;
        k.field = ReportFileValues::fieldRef(line, p.args.first());
        if (p.args.size() == 2) {
            const QString dir = p.args.at(1).text.toLower();
            if (dir != QLatin1String("asc") && dir != QLatin1String("desc"))
                line.fail(p.args.at(1), QStringLiteral("The order is asc or desc."));
            k.descending = dir == QLatin1String("desc");
        }
        (group ? section().groups : section().sorts) << k;
    }

    void band(const ReportFileLine& line) {
        // Only height is accepted as a setting, and a when tail is allowed; the condition is
        // parsed as a formula below.
        const Parts p = line.parts({QStringLiteral("height")}, true);
        if (p.args.isEmpty())
            line.failLine(QStringLiteral("Write: band detail height=0.2in (or reportheader, pageheader, groupheader N, "
                                        "groupfooter N, reportfooter, pagefooter, label)."));
        Band b;
        b.pos = {line.number(), line.tokens().first().column};
        const QString kind = p.args.first().text.toLower();
        if (!bandKinds().contains(kind))
            line.fail(p.args.first(), QStringLiteral("\"%1\" is not a band: reportheader, pageheader, groupheader, "
                                                     "detail, groupfooter, reportfooter, pagefooter, label.")
                                          .arg(p.args.first().text));
        b.kind = bandKinds().value(kind);
        int i = 1;
        // Group bands default to level 1, and a following argument that begins with a digit sets
        // the level. Other kinds keep Band's default level, which is the level bandsOf must be
        // asked for.
        if (b.kind == Band::Kind::GroupHeader || b.kind == Band::Kind::GroupFooter) {
            b.level = 1;
            if (i < p.args.size() && !p.args.at(i).text.isEmpty() && p.args.at(i).text.at(0).isDigit())
                b.level = ReportFileValues::number(line, p.args.at(i++), 1);
        }
        // Every remaining argument must be newpage, which may be repeated.
        for (; i < p.args.size(); ++i) {
            if (p.args.at(i).text.compare(QLatin1String("newpage"), Qt::CaseInsensitive) != 0)
                line.fail(p.args.at(i), QStringLiteral("\"%1\" is not expected here.").arg(p.args.at(i).text));
            b.newPage = true;
        }
        // A sub-report has no page header, page footer or label band.
        if (m_sub && (b.kind == Band::Kind::PageHeader || b.kind == Band::Kind::PageFooter || b.kind == Band::Kind::Label))
            line.fail(p.args.first(), QStringLiteral("A sub-report has no %1 band.").arg(kind));
        if (p.settings.contains(QStringLiteral("height")))
            b.height = ReportFileValues::lengths(line, p.settings.value(QStringLiteral("height")), {1}).first();
        if (p.when)
            b.when = FormulaParser::parse(QList<FormulaLine>{*p.when}, m_path);
        section().bands << b;
        // From here, each line is an item of this band until end.
        m_band = &section().bands.last();
    }

    void item(const ReportFileLine& line) {
        // The item parser is told whether the band belongs to a sub-report, and it is given the
        // report's default font as it stands at this line.
        m_band->items << ReportItemParser::parse(line, m_def.font, m_sub != nullptr);
    }

    static constexpr double maxPageSide = 48 * 72.0; // points
    static constexpr int maxLabelsAcross = 100;

    QString m_path;
    ReportDefinition m_def;
    ReportSection* m_sub = nullptr;
    Band* m_band = nullptr;
    TableUse* m_rows = nullptr; // the list of rows being read
    QList<FormulaLine> m_mainSelection;
    QMap<QString, QList<FormulaLine>> m_subSelections;
};

} // namespace

ReportDefinition ReportFileParser::parse(const QString& path, const QString& text) {
    // Each call uses a fresh Parser, so nothing carries over from one file to the next.
    return Parser(path).run(text);
}

// The returned pointer points into tables and stays valid only while that list is not changed.
const TableUse* ReportSection::table(const QString& name) const {
    for (const TableUse& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The level is matched exactly, so kinds without a level must be asked for with the level they
// were stored with.
QList<const Band*> ReportSection::bandsOf(Band::Kind kind, int level) const {
    QList<const Band*> out;
    for (const Band& b : bands)
        if (b.kind == kind && b.level == level)
            out << &b;
    return out;
}

// Names are compared ignoring case, as they were when sub-reports were defined.
const ReportSection* ReportDefinition::subreport(const QString& name) const {
    for (const ReportSection& s : subreports)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Matches the name without the {?...} wrapping, which was stripped when the parameter was read.
const ParameterDefinition* ReportDefinition::parameter(const QString& name) const {
    for (const ParameterDefinition& p : parameters)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace tovan::reports
