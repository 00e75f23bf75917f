/*
 * Reads one item line of a band into a ReportItem. The keyword picks the item kind and the setting
 * keys that kind may carry. The line's arguments are split into quoted texts and lower-cased bare
 * words (flags), and each kind's branch takes the texts and flags it understands. Whatever is left
 * at the end is refused, so a flag or text that a kind does not use is reported, not ignored.
 * Geometry is read as points through ReportFileValues, texts through TextTemplateParser and the
 * when condition through FormulaParser.
 */
#include "ReportItemParser.h"

#include "FormulaParser.h"
#include "ReportFileValues.h"
#include "TextTemplateParser.h"

namespace tovan::reports {

namespace {

using Token = ReportFileLine::Token;
using Parts = ReportFileLine::Parts;

// Starts from the band's default font and applies font, fontsize and the bold, italic and
// underline flags. These flags are removed from the caller's list so the final leftover check does
// not refuse them; removeAll also clears repeats such as bold bold.
QFont itemFont(const ReportFileLine& line, const Parts& p, QStringList& flags, const QFont& defaultFont) {
    QFont f = defaultFont;
    if (p.settings.contains(QStringLiteral("font")))
        f.setFamily(ReportFileValues::word(line, p.settings.value(QStringLiteral("font"))));
    if (p.settings.contains(QStringLiteral("fontsize"))) {
        const double size = ReportFileValues::decimal(line, p.settings.value(QStringLiteral("fontsize")).values.first());
        // decimal already refuses negatives; this also refuses 0.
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

} // namespace

ReportItem ReportItemParser::parse(const ReportFileLine& line, const QFont& defaultFont, bool inSubreport) {
    // Each keyword maps to its kind and to the only setting keys it accepts, which are passed to
    // line.parts below.
    static const QMap<QString, QPair<ReportItem::Kind, QStringList>> kinds{
        {QStringLiteral("text"),
         {ReportItem::Kind::Text,
          {QStringLiteral("at"), QStringLiteral("size"), QStringLiteral("font"), QStringLiteral("fontsize"),
           QStringLiteral("minfontsize"), QStringLiteral("align"), QStringLiteral("valign"), QStringLiteral("color")}}},
        {QStringLiteral("line"),
         {ReportItem::Kind::Line, {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("pen"), QStringLiteral("color")}}},
        {QStringLiteral("box"),
         {ReportItem::Kind::Box,
          {QStringLiteral("at"), QStringLiteral("size"), QStringLiteral("pen"), QStringLiteral("color"), QStringLiteral("fill")}}},
        {QStringLiteral("image"), {ReportItem::Kind::Image, {QStringLiteral("at"), QStringLiteral("size"), QStringLiteral("field")}}},
        {QStringLiteral("barcode"),
         {ReportItem::Kind::Barcode,
          {QStringLiteral("at"), QStringLiteral("size"), QStringLiteral("font"), QStringLiteral("fontsize"),
           QStringLiteral("minfontsize")}}},
        {QStringLiteral("chart"),
         {ReportItem::Kind::Chart,
          {QStringLiteral("at"), QStringLiteral("size"), QStringLiteral("x"), QStringLiteral("y"),
           QStringLiteral("series"), QStringLiteral("title"), QStringLiteral("xtitle"), QStringLiteral("ytitle"),
           QStringLiteral("fontsize")}}},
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
    it.font = defaultFont;
    QStringList flags;
    QList<Token> texts;
    // Quoted arguments become texts; every other argument becomes a lower-cased flag, so BOLD and
    // bold match.
    for (const Token& a : p.args) {
        if (a.kind == Token::Kind::Text)
            texts << a;
        else
            flags << a.text.toLower();
    }
    // A line is stored as the rect between its two points, without normalising. For example,
    // from=2,1 to=1,1 gives (144,72) to (72,72), a width of -72 pt.
    if (it.kind == ReportItem::Kind::Line) {
        for (const char* key : {"from", "to"})
            if (!p.settings.contains(QLatin1String(key)))
                line.failLine(QStringLiteral("A line needs from=X,Y and to=X,Y."));
        const QList<double> a = ReportFileValues::lengths(line, p.settings.value(QStringLiteral("from")), {2});
        const QList<double> b = ReportFileValues::lengths(line, p.settings.value(QStringLiteral("to")), {2});
        it.rect = QRectF(QPointF(a.at(0), a.at(1)), QPointF(b.at(0), b.at(1)));
    } else {
        if (!p.settings.contains(QStringLiteral("at")) || !p.settings.contains(QStringLiteral("size")))
            line.failLine(QStringLiteral("An item needs at=X,Y and size=WIDTH,HEIGHT."));
        const QList<double> a = ReportFileValues::lengths(line, p.settings.value(QStringLiteral("at")), {2});
        const QList<double> s = ReportFileValues::lengths(line, p.settings.value(QStringLiteral("size")), {2});
        // A zero width or height is allowed; only negative sizes are refused.
        if (s.at(0) < 0 || s.at(1) < 0)
            line.fail(p.settings.value(QStringLiteral("size")).column, QStringLiteral("A size is not negative."));
        it.rect = QRectF(a.at(0), a.at(1), s.at(0), s.at(1));
    }
    if (p.settings.contains(QStringLiteral("pen")))
        it.pen = ReportFileValues::decimal(line, p.settings.value(QStringLiteral("pen")).values.first());
    if (p.settings.contains(QStringLiteral("color")))
        it.color = ReportFileValues::color(line, p.settings.value(QStringLiteral("color")));
    if (p.settings.contains(QStringLiteral("fill")))
        it.fill = ReportFileValues::color(line, p.settings.value(QStringLiteral("fill")));
    // Only text, barcode and chart items read font settings and style flags. On other kinds a bold
    // flag stays in flags and is refused at the end.
    if (it.kind == ReportItem::Kind::Text || it.kind == ReportItem::Kind::Barcode || it.kind == ReportItem::Kind::Chart)
        it.font = itemFont(line, p, flags, defaultFont);
    // This runs after the item font is set, so the bound is the item's own size: fontsize=10 with
    // minfontsize=12 is refused, while minfontsize=8 is kept.
    if (p.settings.contains(QStringLiteral("minfontsize"))) {
        const auto& setting = p.settings.value(QStringLiteral("minfontsize"));
        it.minFontSize = ReportFileValues::decimal(line, setting.values.first());
        if (it.minFontSize <= 0 || it.minFontSize > it.font.pointSizeF())
            line.fail(setting.column, QStringLiteral("minfontsize is above 0 and at most the font size."));
    }
    // This is the default for every kind; only text items replace it.
    it.align = Qt::AlignLeft | Qt::AlignTop;
    if (it.kind == ReportItem::Kind::Text) {
        if (texts.size() != 1)
            line.failLine(QStringLiteral("A text item shows one text in double quotes."));
        it.text = TextTemplateParser::parse(line, texts.first());
        texts.clear();
        // The horizontal and vertical parts are chosen separately and ORed, so align=right
        // valign=bottom gives AlignRight|AlignBottom.
        int h = Qt::AlignLeft, v = Qt::AlignTop;
        if (p.settings.contains(QStringLiteral("align"))) {
            const QString a = ReportFileValues::word(line, p.settings.value(QStringLiteral("align"))).toLower();
            static const QMap<QString, int> m{{QStringLiteral("left"), Qt::AlignLeft},
                                              {QStringLiteral("center"), Qt::AlignHCenter},
                                              {QStringLiteral("right"), Qt::AlignRight}};
            if (!m.contains(a))
                line.fail(p.settings.value(QStringLiteral("align")).column, QStringLiteral("align is left, center or right."));
            h = m.value(a);
        }
        if (p.settings.contains(QStringLiteral("valign"))) {
            const QString a = ReportFileValues::word(line, p.settings.value(QStringLiteral("valign"))).toLower();
            static const QMap<QString, int> m{{QStringLiteral("top"), Qt::AlignTop},
                                              {QStringLiteral("middle"), Qt::AlignVCenter},
                                              {QStringLiteral("bottom"), Qt::AlignBottom}};
            if (!m.contains(a))
                line.fail(p.settings.value(QStringLiteral("valign")).column, QStringLiteral("valign is top, middle or bottom."));
            v = m.value(a);
        }
        it.align = h | v;
        // grow forces wrap on, so grow alone acts as grow wrap.
        it.wrap = flags.removeAll(QStringLiteral("wrap")) > 0;
        it.grow = flags.removeAll(QStringLiteral("grow")) > 0;
        if (it.grow)
            it.wrap = true;
    } else if (it.kind == ReportItem::Kind::Barcode) {
        if (texts.size() != 1)
            line.failLine(QStringLiteral("A barcode encodes one text in double quotes, such as \"{mastercodes.Code}\"."));
        it.text = TextTemplateParser::parse(line, texts.first());
        texts.clear();
        // The text flag sets showText for the barcode.
        it.showText = flags.removeAll(QStringLiteral("text")) > 0;
    } else if (it.kind == ReportItem::Kind::Image) {
        if (!p.settings.contains(QStringLiteral("field")))
            line.failLine(QStringLiteral("An image shows a picture field: field=Photos.Photo."));
        // Only the first value of field= is read, as a Table.Field reference.
        it.field = ReportFileValues::fieldRef(line, p.settings.value(QStringLiteral("field")).values.first());
    } else if (it.kind == ReportItem::Kind::Chart) {
        for (const char* key : {"x", "y", "series"})
            if (!p.settings.contains(QLatin1String(key)))
                line.failLine(QStringLiteral("A chart needs x=Table.DateField, y=Table.NumberField and "
                                            "series=Table.Field (one line per value)."));
        it.chartX = ReportFileValues::fieldRef(line, p.settings.value(QStringLiteral("x")).values.first());
        it.chartY = ReportFileValues::fieldRef(line, p.settings.value(QStringLiteral("y")).values.first());
        it.chartSeries = ReportFileValues::fieldRef(line, p.settings.value(QStringLiteral("series")).values.first());
        // Each optional title is paired with the member it fills, so all three share one
        // single-value check and one template parse.
        for (const auto& [key, title] : {std::pair{QStringLiteral("title"), &it.chartTitle},
                                         std::pair{QStringLiteral("xtitle"), &it.chartXTitle},
                                         std::pair{QStringLiteral("ytitle"), &it.chartYTitle}})
            if (p.settings.contains(key)) {
                const auto& values = p.settings.value(key).values;
                if (values.size() != 1)
                    line.fail(p.settings.value(key).column, QStringLiteral("Write %1=\"text\".").arg(key));
                *title = TextTemplateParser::parse(line, values.first());
            }
    } else if (it.kind == ReportItem::Kind::Subreport) {
        if (inSubreport)
            line.failLine(QStringLiteral("A sub-report cannot hold another sub-report."));
        // The name is the one bare word. It is taken from the raw argument so it keeps its written
        // case, whereas flags were lower-cased. flags is then cleared so the name is not refused
        // as unexpected.
        if (flags.size() != 1)
            line.failLine(QStringLiteral("Write: subreport NAME at=X,Y size=WIDTH,HEIGHT."));
        it.subreport = p.args.first().text;
        flags.clear();
    }
    // Texts that no branch consumed, such as a quoted string on a box, are refused here at the
    // text's position.
    if (!texts.isEmpty())
        line.fail(texts.first(), QStringLiteral("This item shows no text."));
    if (!flags.isEmpty())
        line.failLine(QStringLiteral("\"%1\" is not expected here.").arg(flags.first()));
    // The when condition is parsed last, after every other check on the line has passed.
    if (p.when)
        it.when = FormulaParser::parse(QList<FormulaLine>{*p.when}, line.where());
    return it;
}

} // namespace tovan::reports
