#include "ReportFileParser.h"

#include "FormulaParser.h"
#include "ReportError.h"
#include "ReportFileLine.h"
#include "SectionFields.h"
#include "TextTemplateParser.h"
#include "store/Catalogue.h"

#include <QRegularExpression>

namespace tovan::reports {

namespace {

using Token = ReportFileLine::Token;
using Parts = ReportFileLine::Parts;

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
    Parser(const QString& path) : m_path(path) {
        m_def.path = path;
        m_def.font = QFont(QStringLiteral("DejaVu Sans"));
        m_def.font.setPointSizeF(9);
        m_def.layout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                                   QPageLayout::Point);
    }

    ReportDefinition run(const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            QString t = lines.at(i);
            if (t.endsWith(QLatin1Char('\r')))
                t.chop(1);
            const ReportFileLine line(m_path, i + 1, t);
            if (!line.isBlank())
                statement(line);
        }
        if (m_band)
            throw ReportError::at(m_path, m_band->pos.line, m_band->pos.column,
                                  QStringLiteral("This band is not closed by \"end\"."));
        if (m_sub)
            throw ReportError::at(m_path, m_sub->pos.line, m_sub->pos.column,
                                  QStringLiteral("The sub-report %1 is not closed by \"end\".").arg(m_sub->name));
        finishSection(m_def.main, nullptr);
        for (ReportSection& s : m_def.subreports)
            finishSection(s, &m_def.main);
        return std::move(m_def);
    }

private:
    ReportSection& section() { return m_sub ? *m_sub : m_def.main; }

    void statement(const ReportFileLine& line) {
        const QString k = line.keyword();
        if (m_band) {
            if (k == QLatin1String("end")) {
                m_band = nullptr;
                return;
            }
            item(line);
            return;
        }
        if (k == QLatin1String("end")) {
            if (!m_sub)
                line.failLine(QStringLiteral("\"end\" without a band or sub-report to close."));
            m_sub = nullptr;
            return;
        }
        if (k == QLatin1String("table"))
            return table(line);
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
            section().limit = number(line, p.args.first(), 1);
            return;
        }
        if (k == QLatin1String("link")) {
            if (!m_sub)
                line.failLine(QStringLiteral("\"link\" belongs inside a sub-report."));
            return link(line);
        }
        if (m_sub)
            line.failLine(QStringLiteral("\"%1\" is not allowed inside a sub-report; there: table, link, selection, "
                                        "sort, group, limit, band, end.")
                             .arg(line.tokens().first().text));
        if (k == QLatin1String("title")) {
            const Parts p = line.parts({});
            if (p.args.size() != 1 || p.args.first().kind != Token::Kind::Text)
                line.failLine(QStringLiteral("Write the title in double quotes: title \"Lifetime Activity\"."));
            m_def.title = p.args.first().text;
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
        line.failLine(QStringLiteral("\"%1\" is not a statement of a report file; known are: title, page, font, "
                                    "parameter, table, selection, sort, group, limit, labels, band, subreport.")
                         .arg(line.tokens().first().text));
    }

    static double length(const ReportFileLine& line, const Token& t) {
        static const QRegularExpression re(QStringLiteral("^(-?(?:\\d+\\.?\\d*|\\.\\d+))(in|mm|cm|pt)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(t.text);
        if (t.kind != Token::Kind::Word || !m.hasMatch())
            line.fail(t, QStringLiteral("\"%1\" is not a length (inches, or a number with in, mm, cm or pt).").arg(t.text));
        const double v = m.captured(1).toDouble();
        const QString unit = m.captured(2).toLower();
        if (unit == QLatin1String("mm"))
            return v * 72.0 / 25.4;
        if (unit == QLatin1String("cm"))
            return v * 72.0 / 2.54;
        if (unit == QLatin1String("pt"))
            return v;
        return v * 72.0;
    }

    static int number(const ReportFileLine& line, const Token& t, int min) {
        bool ok = false;
        const int v = t.text.toInt(&ok);
        if (t.kind != Token::Kind::Word || !ok || v < min)
            line.fail(t, QStringLiteral("\"%1\" is not a whole number of at least %2.").arg(t.text).arg(min));
        return v;
    }

    static double decimal(const ReportFileLine& line, const Token& t) {
        bool ok = false;
        const double v = t.text.toDouble(&ok);
        if (t.kind != Token::Kind::Word || !ok || v < 0)
            line.fail(t, QStringLiteral("\"%1\" is not a number.").arg(t.text));
        return v;
    }

    static QList<double> lengths(const ReportFileLine& line, const ReportFileLine::Setting& s, QList<int> counts) {
        if (!counts.contains(int(s.values.size())))
            line.fail(s.column, QStringLiteral("\"%1\" takes %2 values.")
                                    .arg(s.key, counts.size() == 1 ? QString::number(counts.first())
                                                                   : QStringLiteral("1, 2 or 4")));
        QList<double> out;
        for (const Token& t : s.values)
            out << length(line, t);
        return out;
    }

    static QString word(const ReportFileLine& line, const ReportFileLine::Setting& s) {
        if (s.values.size() != 1)
            line.fail(s.column, QStringLiteral("\"%1\" takes one value.").arg(s.key));
        return s.values.first().text;
    }

    static FieldRef fieldRef(const ReportFileLine& line, const Token& t) {
        QString text = t.text;
        if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')))
            text = text.mid(1, text.size() - 2);
        const int dot = int(text.indexOf(QLatin1Char('.')));
        if (dot <= 0 || dot == text.size() - 1 || text.indexOf(QLatin1Char('.'), dot + 1) >= 0)
            line.fail(t, QStringLiteral("\"%1\" is not a field: write Table.Field.").arg(t.text));
        FieldRef f;
        f.table = text.left(dot);
        f.field = text.mid(dot + 1);
        f.pos = {line.number(), t.column};
        return f;
    }

    static QColor color(const ReportFileLine& line, const ReportFileLine::Setting& s) {
        const QColor c = QColor::fromString(word(line, s));
        if (!c.isValid())
            line.fail(s.values.first(), QStringLiteral("\"%1\" is not a colour (#rrggbb or a name).").arg(s.values.first().text));
        return c;
    }

    void page(const ReportFileLine& line) {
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
            if (s.values.size() == 1) {
                const QString n = s.values.first().text.toLower();
                if (!named.contains(n))
                    line.fail(s.values.first(), QStringLiteral("\"%1\" is not a paper size: letter, legal, a4, a5, a6 "
                                                               "or width,height.")
                                                    .arg(s.values.first().text));
                size = QPageSize(named.value(n));
            } else {
                const QList<double> wh = lengths(line, s, {2});
                if (wh.at(0) <= 0 || wh.at(1) <= 0)
                    line.fail(s.column, QStringLiteral("A page needs a width and a height above 0."));
                size = QPageSize(QSizeF(wh.at(0), wh.at(1)), QPageSize::Point, QString(), QPageSize::ExactMatch);
            }
        }
        if (p.settings.contains(QStringLiteral("orientation"))) {
            const auto& s = p.settings.value(QStringLiteral("orientation"));
            const QString o = word(line, s).toLower();
            if (o == QLatin1String("portrait"))
                orientation = QPageLayout::Portrait;
            else if (o == QLatin1String("landscape"))
                orientation = QPageLayout::Landscape;
            else
                line.fail(s.values.first(), QStringLiteral("Orientation is portrait or landscape."));
        }
        if (p.settings.contains(QStringLiteral("margins"))) {
            const auto& s = p.settings.value(QStringLiteral("margins"));
            const QList<double> m = lengths(line, s, {1, 2, 4});
            if (m.size() == 1)
                margins = QMarginsF(m.at(0), m.at(0), m.at(0), m.at(0));
            else if (m.size() == 2)
                margins = QMarginsF(m.at(1), m.at(0), m.at(1), m.at(0));
            else
                margins = QMarginsF(m.at(3), m.at(0), m.at(1), m.at(2));
        }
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
            m_def.font.setFamily(word(line, p.settings.value(QStringLiteral("family"))));
        if (p.settings.contains(QStringLiteral("size"))) {
            const double size = decimal(line, p.settings.value(QStringLiteral("size")).values.first());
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
        ParameterSpec spec;
        spec.index = number(line, p.args.at(0), 0);
        spec.name = p.args.at(1).text;
        if (spec.name.startsWith(QStringLiteral("{?")) && spec.name.endsWith(QLatin1Char('}')))
            spec.name = spec.name.mid(2, spec.name.size() - 3);
        const QString kind = p.args.at(2).text.toLower();
        if (kind == QLatin1String("text"))
            spec.kind = ParameterSpec::Kind::Text;
        else if (kind == QLatin1String("date"))
            spec.kind = ParameterSpec::Kind::Date;
        else if (kind == QLatin1String("daterange"))
            spec.kind = ParameterSpec::Kind::DateRange;
        else
            line.fail(p.args.at(2), QStringLiteral("A parameter is text, date or daterange."));
        for (int i = 3; i < p.args.size(); ++i) {
            if (p.args.at(i).text.compare(QLatin1String("multiple"), Qt::CaseInsensitive) != 0 ||
                spec.kind != ParameterSpec::Kind::Text)
                line.fail(p.args.at(i), QStringLiteral("\"%1\" is not expected here.").arg(p.args.at(i).text));
            spec.multiple = true;
        }
        spec.prompt = p.settings.contains(QStringLiteral("prompt")) ? word(line, p.settings.value(QStringLiteral("prompt")))
                                                                    : spec.name;
        for (const Token& t : p.settings.value(QStringLiteral("default")).values) {
            if (spec.kind != ParameterSpec::Kind::Text && !QDate::fromString(t.text, Qt::ISODate).isValid())
                line.fail(t, QStringLiteral("A default date is written yyyy-mm-dd."));
            spec.defaultValues << t.text;
        }
        if (spec.kind == ParameterSpec::Kind::DateRange && !spec.defaultValues.isEmpty() && spec.defaultValues.size() != 2)
            line.failLine(QStringLiteral("A date range's default is two dates: default=2024-01-01,2024-12-31."));
        for (const ParameterSpec& other : m_def.parameters) {
            if (other.index == spec.index)
                line.fail(p.args.at(0), QStringLiteral("Parameter %1 is already defined.").arg(spec.index));
            if (other.name.compare(spec.name, Qt::CaseInsensitive) == 0)
                line.fail(p.args.at(1), QStringLiteral("Parameter {?%1} is already defined.").arg(spec.name));
        }
        m_def.parameters << spec;
    }

    void labels(const ReportFileLine& line) {
        const Parts p = line.parts({QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("columns"),
                                    QStringLiteral("rows"), QStringLiteral("hgap"), QStringLiteral("vgap"),
                                    QStringLiteral("start")});
        LabelGrid g;
        for (const char* required : {"width", "height"})
            if (!p.settings.contains(QLatin1String(required)))
                line.failLine(QStringLiteral("Labels need a width and a height."));
        g.width = lengths(line, p.settings.value(QStringLiteral("width")), {1}).first();
        g.height = lengths(line, p.settings.value(QStringLiteral("height")), {1}).first();
        if (g.width <= 0 || g.height <= 0)
            line.failLine(QStringLiteral("A label needs a width and a height above 0."));
        if (p.settings.contains(QStringLiteral("columns")))
            g.columns = number(line, p.settings.value(QStringLiteral("columns")).values.first(), 1);
        if (p.settings.contains(QStringLiteral("rows")))
            g.rows = number(line, p.settings.value(QStringLiteral("rows")).values.first(), 1);
        if (p.settings.contains(QStringLiteral("hgap")))
            g.hgap = lengths(line, p.settings.value(QStringLiteral("hgap")), {1}).first();
        if (p.settings.contains(QStringLiteral("vgap")))
            g.vgap = lengths(line, p.settings.value(QStringLiteral("vgap")), {1}).first();
        if (p.settings.contains(QStringLiteral("start")))
            g.start = number(line, p.settings.value(QStringLiteral("start")).values.first(), 1);
        const QRectF area = m_def.layout.paintRect(QPageLayout::Point);
        if (g.columns * g.width + (g.columns - 1) * g.hgap > area.width() + 0.5 ||
            g.rows * g.height + (g.rows - 1) * g.vgap > area.height() + 0.5)
            line.failLine(QStringLiteral("The labels do not fit on the page inside its margins (write \"page\" "
                                        "before \"labels\")."));
        if (g.start > g.columns * g.rows)
            line.failLine(QStringLiteral("The start position is past the last label of a sheet."));
        m_def.main.labels = g;
    }

    void subreport(const ReportFileLine& line) {
        const Parts p = line.parts({});
        if (p.args.size() != 1)
            line.failLine(QStringLiteral("Write: subreport NAME, then its tables and bands, then end."));
        if (m_def.subreport(p.args.first().text))
            line.fail(p.args.first(), QStringLiteral("The sub-report %1 is already defined.").arg(p.args.first().text));
        ReportSection s;
        s.name = p.args.first().text;
        s.pos = {line.number(), line.tokens().first().column};
        m_def.subreports << s;
        m_sub = &m_def.subreports.last();
    }

    void table(const ReportFileLine& line) {
        const QList<Token>& t = line.tokens();
        if (t.size() < 2)
            line.failLine(QStringLiteral("Write: table Master.db, or table Activity.db on Master.Id = Activity.Id."));
        const store::TableDef* def = store::Catalogue::find(t.at(1).text);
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
        if (section().table(use.name))
            line.fail(use.pos.column, QStringLiteral("The table %1 is read twice; name the second reading: table %2 as "
                                                     "Other ...").arg(use.name, t.at(1).text));
        if (i < t.size() && t.at(i).text.compare(QLatin1String("outer"), Qt::CaseInsensitive) == 0) {
            use.outer = true;
            ++i;
        }
        if (i < t.size()) {
            if (t.at(i).text.compare(QLatin1String("on"), Qt::CaseInsensitive) != 0)
                line.fail(t.at(i), QStringLiteral("\"on\" expected, found \"%1\".").arg(t.at(i).text));
            if (section().tables.isEmpty())
                line.fail(t.at(i), QStringLiteral("The first table of a report is not joined to anything."));
            ++i;
            while (true) {
                if (i + 2 >= t.size() || t.at(i + 1).text != QLatin1String("=") || t.at(i).kind != Token::Kind::Word ||
                    t.at(i + 2).kind != Token::Kind::Word)
                    line.fail(i < t.size() ? t.at(i).column : 1, QStringLiteral("Write the join as Master.Id = Activity.Id."));
                use.on << qMakePair(fieldRef(line, t.at(i)), fieldRef(line, t.at(i + 2)));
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

    void link(const ReportFileLine& line) {
        const QList<Token>& t = line.tokens();
        if (t.size() != 4 || t.at(2).text != QLatin1String("="))
            line.failLine(QStringLiteral("Write: link Photos.Id = Master.Id (the sub-report's field = the main report's)."));
        m_sub->links << qMakePair(fieldRef(line, t.at(1)), fieldRef(line, t.at(3)));
    }

    void sortKey(const ReportFileLine& line, bool group) {
        const Parts p = line.parts({});
        if (p.args.isEmpty() || p.args.size() > 2)
            line.failLine(QStringLiteral("Write: %1 Table.Field [asc|desc].").arg(line.keyword()));
        SortKey k;
        k.field = fieldRef(line, p.args.first());
        if (p.args.size() == 2) {
            const QString dir = p.args.at(1).text.toLower();
            if (dir != QLatin1String("asc") && dir != QLatin1String("desc"))
                line.fail(p.args.at(1), QStringLiteral("The order is asc or desc."));
            k.descending = dir == QLatin1String("desc");
        }
        (group ? section().groups : section().sorts) << k;
    }

    void band(const ReportFileLine& line) {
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
        if (b.kind == Band::Kind::GroupHeader || b.kind == Band::Kind::GroupFooter) {
            b.level = 1;
            if (i < p.args.size() && !p.args.at(i).text.isEmpty() && p.args.at(i).text.at(0).isDigit())
                b.level = number(line, p.args.at(i++), 1);
        }
        for (; i < p.args.size(); ++i) {
            if (p.args.at(i).text.compare(QLatin1String("newpage"), Qt::CaseInsensitive) != 0)
                line.fail(p.args.at(i), QStringLiteral("\"%1\" is not expected here.").arg(p.args.at(i).text));
            b.newPage = true;
        }
        if (m_sub && (b.kind == Band::Kind::PageHeader || b.kind == Band::Kind::PageFooter || b.kind == Band::Kind::Label))
            line.fail(p.args.first(), QStringLiteral("A sub-report has no %1 band.").arg(kind));
        if (p.settings.contains(QStringLiteral("height")))
            b.height = lengths(line, p.settings.value(QStringLiteral("height")), {1}).first();
        if (p.when)
            b.when = FormulaParser::parse(QList<FormulaLine>{*p.when}, m_path);
        section().bands << b;
        m_band = &section().bands.last();
    }

    QFont itemFont(const ReportFileLine& line, const Parts& p, QStringList& flags) {
        QFont f = m_def.font;
        if (p.settings.contains(QStringLiteral("font")))
            f.setFamily(word(line, p.settings.value(QStringLiteral("font"))));
        if (p.settings.contains(QStringLiteral("fontsize"))) {
            const double size = decimal(line, p.settings.value(QStringLiteral("fontsize")).values.first());
            if (size <= 0)
                line.fail(p.settings.value(QStringLiteral("fontsize")).column, QStringLiteral("A font size is above 0."));
            f.setPointSizeF(size);
        }
        if (flags.removeAll(QStringLiteral("bold")))
            f.setBold(true);
        if (flags.removeAll(QStringLiteral("italic")))
            f.setItalic(true);
        if (flags.removeAll(QStringLiteral("underline")))
            f.setUnderline(true);
        return f;
    }

    void item(const ReportFileLine& line) {
        static const QMap<QString, QPair<ReportItem::Kind, QStringList>> kinds{
            {QStringLiteral("text"),
             {ReportItem::Kind::Text,
              {QStringLiteral("at"), QStringLiteral("size"), QStringLiteral("font"), QStringLiteral("fontsize"),
               QStringLiteral("align"), QStringLiteral("valign"), QStringLiteral("color")}}},
            {QStringLiteral("line"),
             {ReportItem::Kind::Line, {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("pen"), QStringLiteral("color")}}},
            {QStringLiteral("box"),
             {ReportItem::Kind::Box,
              {QStringLiteral("at"), QStringLiteral("size"), QStringLiteral("pen"), QStringLiteral("color"), QStringLiteral("fill")}}},
            {QStringLiteral("image"), {ReportItem::Kind::Image, {QStringLiteral("at"), QStringLiteral("size"), QStringLiteral("field")}}},
            {QStringLiteral("barcode"),
             {ReportItem::Kind::Barcode,
              {QStringLiteral("at"), QStringLiteral("size"), QStringLiteral("font"), QStringLiteral("fontsize")}}},
            {QStringLiteral("chart"),
             {ReportItem::Kind::Chart,
              {QStringLiteral("at"), QStringLiteral("size"), QStringLiteral("x"), QStringLiteral("y"),
               QStringLiteral("series"), QStringLiteral("title"), QStringLiteral("fontsize")}}},
            {QStringLiteral("subreport"), {ReportItem::Kind::Subreport, {QStringLiteral("at"), QStringLiteral("size")}}}};
        const QString k = line.keyword();
        if (!kinds.contains(k))
            line.failLine(QStringLiteral("\"%1\" is not an item: text, line, box, image, barcode, chart, subreport "
                                        "(or \"end\" to close the band).")
                             .arg(line.tokens().first().text));
        const Parts p = line.parts(kinds.value(k).second, true);
        ReportItem it;
        it.kind = kinds.value(k).first;
        it.pos = {line.number(), line.tokens().first().column};
        it.font = m_def.font;
        QStringList flags;
        QList<Token> texts;
        for (const Token& a : p.args) {
            if (a.kind == Token::Kind::Text)
                texts << a;
            else
                flags << a.text.toLower();
        }
        if (it.kind == ReportItem::Kind::Line) {
            for (const char* key : {"from", "to"})
                if (!p.settings.contains(QLatin1String(key)))
                    line.failLine(QStringLiteral("A line needs from=X,Y and to=X,Y."));
            const QList<double> a = lengths(line, p.settings.value(QStringLiteral("from")), {2});
            const QList<double> b = lengths(line, p.settings.value(QStringLiteral("to")), {2});
            it.rect = QRectF(QPointF(a.at(0), a.at(1)), QPointF(b.at(0), b.at(1)));
        } else {
            if (!p.settings.contains(QStringLiteral("at")) || !p.settings.contains(QStringLiteral("size")))
                line.failLine(QStringLiteral("An item needs at=X,Y and size=WIDTH,HEIGHT."));
            const QList<double> a = lengths(line, p.settings.value(QStringLiteral("at")), {2});
            const QList<double> s = lengths(line, p.settings.value(QStringLiteral("size")), {2});
            if (s.at(0) < 0 || s.at(1) < 0)
                line.fail(p.settings.value(QStringLiteral("size")).column, QStringLiteral("A size is not negative."));
            it.rect = QRectF(a.at(0), a.at(1), s.at(0), s.at(1));
        }
        if (p.settings.contains(QStringLiteral("pen")))
            it.pen = decimal(line, p.settings.value(QStringLiteral("pen")).values.first());
        if (p.settings.contains(QStringLiteral("color")))
            it.color = color(line, p.settings.value(QStringLiteral("color")));
        if (p.settings.contains(QStringLiteral("fill")))
            it.fill = color(line, p.settings.value(QStringLiteral("fill")));
        if (it.kind == ReportItem::Kind::Text || it.kind == ReportItem::Kind::Barcode || it.kind == ReportItem::Kind::Chart)
            it.font = itemFont(line, p, flags);
        it.align = Qt::AlignLeft | Qt::AlignTop;
        if (it.kind == ReportItem::Kind::Text) {
            if (texts.size() != 1)
                line.failLine(QStringLiteral("A text item shows one text in double quotes."));
            it.text = TextTemplateParser::parse(line, texts.first());
            texts.clear();
            int h = Qt::AlignLeft, v = Qt::AlignTop;
            if (p.settings.contains(QStringLiteral("align"))) {
                const QString a = word(line, p.settings.value(QStringLiteral("align"))).toLower();
                static const QMap<QString, int> m{{QStringLiteral("left"), Qt::AlignLeft},
                                                  {QStringLiteral("center"), Qt::AlignHCenter},
                                                  {QStringLiteral("right"), Qt::AlignRight}};
                if (!m.contains(a))
                    line.fail(p.settings.value(QStringLiteral("align")).column, QStringLiteral("align is left, center or right."));
                h = m.value(a);
            }
            if (p.settings.contains(QStringLiteral("valign"))) {
                const QString a = word(line, p.settings.value(QStringLiteral("valign"))).toLower();
                static const QMap<QString, int> m{{QStringLiteral("top"), Qt::AlignTop},
                                                  {QStringLiteral("middle"), Qt::AlignVCenter},
                                                  {QStringLiteral("bottom"), Qt::AlignBottom}};
                if (!m.contains(a))
                    line.fail(p.settings.value(QStringLiteral("valign")).column, QStringLiteral("valign is top, middle or bottom."));
                v = m.value(a);
            }
            it.align = h | v;
            it.wrap = flags.removeAll(QStringLiteral("wrap")) > 0;
            it.grow = flags.removeAll(QStringLiteral("grow")) > 0;
            if (it.grow)
                it.wrap = true;
        } else if (it.kind == ReportItem::Kind::Barcode) {
            if (texts.size() != 1)
                line.failLine(QStringLiteral("A barcode encodes one text in double quotes, such as \"{mastercodes.Code}\"."));
            it.text = TextTemplateParser::parse(line, texts.first());
            texts.clear();
            it.showText = flags.removeAll(QStringLiteral("text")) > 0;
        } else if (it.kind == ReportItem::Kind::Image) {
            if (!p.settings.contains(QStringLiteral("field")))
                line.failLine(QStringLiteral("An image shows a picture field: field=Photos.Photo."));
            it.field = fieldRef(line, p.settings.value(QStringLiteral("field")).values.first());
        } else if (it.kind == ReportItem::Kind::Chart) {
            for (const char* key : {"x", "y", "series"})
                if (!p.settings.contains(QLatin1String(key)))
                    line.failLine(QStringLiteral("A chart needs x=Table.DateField, y=Table.NumberField and "
                                                "series=Table.Field (one line per value)."));
            it.chartX = fieldRef(line, p.settings.value(QStringLiteral("x")).values.first());
            it.chartY = fieldRef(line, p.settings.value(QStringLiteral("y")).values.first());
            it.chartSeries = fieldRef(line, p.settings.value(QStringLiteral("series")).values.first());
            if (p.settings.contains(QStringLiteral("title")))
                it.chartTitle = word(line, p.settings.value(QStringLiteral("title")));
        } else if (it.kind == ReportItem::Kind::Subreport) {
            if (m_sub)
                line.failLine(QStringLiteral("A sub-report cannot hold another sub-report."));
            if (flags.size() != 1)
                line.failLine(QStringLiteral("Write: subreport NAME at=X,Y size=WIDTH,HEIGHT."));
            it.subreport = p.args.first().text;
            flags.clear();
        }
        if (!texts.isEmpty())
            line.fail(texts.first(), QStringLiteral("This item shows no text."));
        if (!flags.isEmpty())
            line.failLine(QStringLiteral("\"%1\" is not expected here.").arg(flags.first()));
        if (p.when)
            it.when = FormulaParser::parse(QList<FormulaLine>{*p.when}, m_path);
        m_band->items << it;
    }

    void resolveTemplate(const ReportSection& s, TextTemplate& t) {
        for (TextPart& part : t.parts) {
            if (part.kind == TextPart::Kind::Field || part.kind == TextPart::Kind::Sum)
                SectionFields::resolve(s, part.field, m_path);
            if (part.kind == TextPart::Kind::Sum && part.field.def->type != store::FieldType::Integer &&
                part.field.def->type != store::FieldType::Number)
                throw ReportError::at(m_path, part.field.pos.line, part.field.pos.column,
                                      QStringLiteral("%1 holds no numbers to add up.").arg(part.field.text()));
            if (part.kind == TextPart::Kind::Parameter && !m_def.parameter(part.text))
                throw ReportError(QStringLiteral("%1: the report has no parameter {?%2}.").arg(m_path, part.text));
        }
    }

    void resolveFormula(const ReportSection& s, std::optional<Formula>& f) {
        if (f && !f->isEmpty())
            SectionFields::resolve(s, *f->root, m_def.parameters, m_path);
    }

    void finishSection(ReportSection& s, const ReportSection* parent) {
        if (s.tables.isEmpty())
            throw ReportError::at(m_path, parent ? s.pos.line : 1, 1,
                                  parent ? QStringLiteral("The sub-report %1 reads no table.").arg(s.name)
                                         : QStringLiteral("The report reads no table: add a line such as \"table Master.db\"."));
        for (TableUse& t : s.tables)
            for (auto& on : t.on) {
                SectionFields::resolve(s, on.first, m_path);
                SectionFields::resolve(s, on.second, m_path);
            }
        for (auto& l : s.links) {
            SectionFields::resolve(s, l.first, m_path);
            SectionFields::resolve(*parent, l.second, m_path);
        }
        if (parent && s.links.isEmpty())
            throw ReportError::at(m_path, s.pos.line, 1,
                                  QStringLiteral("The sub-report %1 needs a link to the main report: link "
                                                 "Photos.Id = Master.Id.").arg(s.name));
        for (SortKey& k : s.groups)
            SectionFields::resolve(s, k.field, m_path);
        for (SortKey& k : s.sorts)
            SectionFields::resolve(s, k.field, m_path);
        const QList<FormulaLine> lines = parent ? m_subSelections.value(s.name) : m_mainSelection;
        if (!lines.isEmpty()) {
            s.selection = FormulaParser::parse(lines, m_path);
            if (!s.selection.isEmpty())
                SectionFields::resolve(s, *s.selection.root, m_def.parameters, m_path);
        }
        bool hasLabel = false;
        for (Band& b : s.bands) {
            if ((b.kind == Band::Kind::GroupHeader || b.kind == Band::Kind::GroupFooter) && b.level > s.groups.size())
                throw ReportError::at(m_path, b.pos.line, b.pos.column,
                                      QStringLiteral("There is no group %1: the report has %2.").arg(b.level).arg(s.groups.size()));
            hasLabel = hasLabel || b.kind == Band::Kind::Label;
            if (s.labels && b.kind != Band::Kind::Label)
                throw ReportError::at(m_path, b.pos.line, b.pos.column,
                                      QStringLiteral("A label report has only its label band."));
            resolveFormula(s, b.when);
            for (ReportItem& it : b.items) {
                resolveTemplate(s, it.text);
                resolveFormula(s, it.when);
                for (FieldRef* f : {&it.field, &it.chartX, &it.chartY, &it.chartSeries})
                    if (f->isSet())
                        SectionFields::resolve(s, *f, m_path);
                if (it.kind == ReportItem::Kind::Image && it.field.def->type != store::FieldType::Image)
                    throw ReportError::at(m_path, it.field.pos.line, it.field.pos.column,
                                          QStringLiteral("%1 is not a picture field.").arg(it.field.text()));
                if (it.kind == ReportItem::Kind::Chart && it.chartX.def->type != store::FieldType::Date)
                    throw ReportError::at(m_path, it.chartX.pos.line, it.chartX.pos.column,
                                          QStringLiteral("A chart's x is a date field; %1 is not.").arg(it.chartX.text()));
                if (it.kind == ReportItem::Kind::Chart && it.chartY.def->type != store::FieldType::Integer &&
                    it.chartY.def->type != store::FieldType::Number)
                    throw ReportError::at(m_path, it.chartY.pos.line, it.chartY.pos.column,
                                          QStringLiteral("A chart's y is a number field; %1 is not.").arg(it.chartY.text()));
                if (it.kind == ReportItem::Kind::Subreport && !m_def.subreport(it.subreport))
                    throw ReportError::at(m_path, it.pos.line, it.pos.column,
                                          QStringLiteral("There is no sub-report %1.").arg(it.subreport));
            }
        }
        if (s.labels && !hasLabel)
            throw ReportError(QStringLiteral("%1: a label report needs a \"band label\".").arg(m_path));
        if (!s.labels && hasLabel)
            throw ReportError(QStringLiteral("%1: a label band needs a \"labels\" line (label size and grid).").arg(m_path));
    }

    QString m_path;
    ReportDefinition m_def;
    ReportSection* m_sub = nullptr;
    Band* m_band = nullptr;
    QList<FormulaLine> m_mainSelection;
    QMap<QString, QList<FormulaLine>> m_subSelections;
};

} // namespace

ReportDefinition ReportFileParser::parse(const QString& path, const QString& text) {
    return Parser(path).run(text);
}

const TableUse* ReportSection::table(const QString& name) const {
    for (const TableUse& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QList<const Band*> ReportSection::bandsOf(Band::Kind kind, int level) const {
    QList<const Band*> out;
    for (const Band& b : bands)
        if (b.kind == kind && b.level == level)
            out << &b;
    return out;
}

const ReportSection* ReportDefinition::subreport(const QString& name) const {
    for (const ReportSection& s : subreports)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const ParameterSpec* ReportDefinition::parameter(const QString& name) const {
    for (const ParameterSpec& p : parameters)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace tovan::reports
