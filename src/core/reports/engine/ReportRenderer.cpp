#include "ReportRenderer.h"

#include "BandLayout.h"
#include "BandSequence.h"
#include "FormulaParser.h"
#include "ReportError.h"
#include "SectionFields.h"
#include "SectionReader.h"
#include "store/Database.h"
#include "store/StoreError.h"

namespace tovan::reports {

namespace {

// Tells the reader every field and condition a section's bands use.
void collect(const ReportDefinition& def, const ReportSection& s, SectionReader& reader, SectionRun& run) {
    for (const SortKey& k : s.groups)
        reader.need(k.field);
    for (const auto& link : s.links)
        reader.need(link.first);
    for (const ReportSection& sub : def.subreports)
        if (&s == &def.main)
            for (const auto& link : sub.links)
                reader.need(link.second);
    for (const Band& b : s.bands) {
        if (b.when && !b.when->isEmpty())
            run.conditions.insert(&b, reader.addCondition(*b.when));
        for (const ReportItem& it : b.items) {
            if (it.when && !it.when->isEmpty())
                run.conditions.insert(&it, reader.addCondition(*it.when));
            for (const TextPart& p : it.text.parts)
                if (p.kind == TextPart::Kind::Field || p.kind == TextPart::Kind::Sum)
                    reader.need(p.field);
            for (const FieldRef* f : {&it.field, &it.chartX, &it.chartY, &it.chartSeries})
                if (f->isSet())
                    reader.need(*f);
        }
    }
}

class PageFlow {
public:
    PageFlow(const ReportDefinition& def, const SectionRun& run, BandLayout& layout, const QRectF& content)
        : m_run(run), m_layout(layout), m_content(content) {
        m_headers = def.main.bandsOf(Band::Kind::PageHeader);
        m_footers = def.main.bandsOf(Band::Kind::PageFooter);
        for (const Band* f : m_footers)
            m_footerRoom += f->height;
    }

    QList<RenderedPage> run() {
        const int n = int(m_run.data.rows.size());
        startPage();
        walkBands(m_run, 0, n, [this](const Band& band, const BandPlace& place) { put(band, place); });
        if (m_headerPending)
            pageHeaders(n > 0 ? 0 : -1);
        finishPage();
        return m_pages;
    }

private:
    void startPage() {
        ++m_page;
        m_current = RenderedPage();
        m_y = m_content.top();
        m_hasBody = false;
        m_hasRows = false;
        m_headerPending = true;
    }

    void pageHeaders(int row) {
        m_headerPending = false;
        for (const Band* h : m_headers)
            if (m_layout.shows(*h, m_run, row))
                place(m_layout.lay(*h, m_run, BandPlace{row, 0, int(m_run.data.rows.size()), m_page, 0}));
    }

    void finishPage() {
        double y = m_content.bottom() - m_footerRoom;
        for (const Band* f : m_footers) {
            if (!m_layout.shows(*f, m_run, m_lastRow))
                continue;
            LaidBand laid = m_layout.lay(*f, m_run, BandPlace{m_lastRow, 0, int(m_run.data.rows.size()), m_page, 0});
            laid.moveBy(QPointF(m_content.left(), y));
            m_current.items += laid.items;
            y += f->height;
        }
        m_pages << m_current;
    }

    void place(LaidBand laid) {
        laid.moveBy(QPointF(m_content.left(), m_y));
        m_current.items += laid.items;
        m_y += laid.height;
    }

    void put(const Band& band, BandPlace at) {
        if (!m_layout.shows(band, m_run, at.row))
            return;
        // On the first page the report header comes above the page header.
        if (m_headerPending && band.kind != Band::Kind::ReportHeader)
            pageHeaders(at.row);
        at.page = m_page;
        LaidBand laid = m_layout.lay(band, m_run, at);
        const bool full = m_y + laid.height > m_content.bottom() - m_footerRoom + 0.01;
        // A new page is not started for a page that holds nothing but its headers.
        if ((m_hasBody && full) || (m_hasRows && band.newPage)) {
            finishPage();
            startPage();
            if (band.kind != Band::Kind::ReportHeader)
                pageHeaders(at.row);
            at.page = m_page;
            laid = m_layout.lay(band, m_run, at);
        }
        place(laid);
        m_hasBody = true;
        m_hasRows = m_hasRows || band.kind != Band::Kind::ReportHeader;
        if (at.row >= 0)
            m_lastRow = at.row;
    }

    const SectionRun& m_run;
    BandLayout& m_layout;
    QRectF m_content;
    QList<const Band*> m_headers, m_footers;
    double m_footerRoom = 0;
    QList<RenderedPage> m_pages;
    RenderedPage m_current;
    int m_page = 0;
    double m_y = 0;
    bool m_hasBody = false; // anything below the page header
    bool m_hasRows = false; // anything but the report header
    bool m_headerPending = false;
    int m_lastRow = -1;
};

QList<RenderedPage> labelSheets(const ReportDefinition& def, const SectionRun& run, BandLayout& layout,
                                const QRectF& content) {
    const LabelGrid& g = *def.main.labels;
    const int perSheet = g.columns * g.rows;
    int position = g.start - 1;
    QList<RenderedPage> pages;
    const QList<const Band*> bands = def.main.bandsOf(Band::Kind::Label);
    for (int r = 0; r < run.data.rows.size(); ++r)
        for (const Band* b : bands) {
            if (!layout.shows(*b, run, r))
                continue;
            const int sheet = position / perSheet;
            const int cell = position % perSheet;
            while (pages.size() <= sheet)
                pages << RenderedPage();
            LaidBand laid = layout.lay(*b, run, BandPlace{r, r, r + 1, sheet + 1, r + 1});
            laid.moveBy(content.topLeft() +
                        QPointF((cell % g.columns) * (g.width + g.hgap), (cell / g.columns) * (g.height + g.vgap)));
            pages[sheet].items += laid.items;
            ++position;
        }
    if (pages.isEmpty())
        pages << RenderedPage();
    return pages;
}

RenderedReport renderChecked(const ReportDefinition& def, const RunInput& input) {
    if (!input.db)
        throw ReportError(QStringLiteral("%1: no data folder to read the tables from.").arg(def.path));
    RenderedReport out;
    out.sourcePath = def.path;
    out.title = input.title.isEmpty() ? def.title : input.title;
    out.layout = def.layout;
    if (input.orientation == 1)
        out.layout.setOrientation(QPageLayout::Portrait);
    else if (input.orientation == 2)
        out.layout.setOrientation(QPageLayout::Landscape);
    const QString dateFormat = input.db->dateTextFormat();
    const RunParameters params(def.parameters, input.parameters, def.path);

    Formula selection = def.main.selection;
    if (!input.ownSelection) {
        selection = FormulaParser::parse(input.formulaLines, def.path + QStringLiteral(", selection formula"));
        if (!selection.isEmpty())
            SectionFields::resolve(def.main, *selection.root, def.parameters, selection.where);
    }

    SectionRun main;
    main.section = &def.main;
    SectionReader reader(def.main, selection, params, dateFormat);
    collect(def, def.main, reader, main);
    main.data = reader.read(*input.db);
    main.index();

    QList<SectionRun> subs;
    subs.reserve(def.subreports.size());
    for (const ReportSection& s : def.subreports) {
        SectionRun run;
        run.section = &s;
        SectionReader subReader(s, s.selection, params, dateFormat);
        collect(def, s, subReader, run);
        run.data = subReader.readLinked(*input.db, reader);
        run.index();
        subs << run;
    }

    RenderContext ctx;
    ctx.def = &def;
    ctx.params = &params;
    ctx.dateFormat = dateFormat;
    ctx.title = out.title;
    ctx.printedAt = QDateTime::currentDateTime();
    for (const SectionRun& s : subs)
        ctx.subreports.insert(s.section->name.toLower(), &s);
    BandLayout layout(ctx);
    const QRectF content = out.layout.paintRect(QPageLayout::Point);
    out.pages = def.main.labels ? labelSheets(def, main, layout, content) : PageFlow(def, main, layout, content).run();

    const QString total = QString::number(out.pages.size());
    for (RenderedPage& page : out.pages)
        for (PageItem& it : page.items)
            if (it.kind == PageItem::Kind::Text && it.text.contains(BandLayout::totalPagesMark()))
                it.text.replace(BandLayout::totalPagesMark(), total);
    return out;
}

} // namespace

RenderedReport ReportRenderer::render(const ReportDefinition& def, const RunInput& input) {
    try {
        return renderChecked(def, input);
    } catch (const store::StoreError& e) {
        throw ReportError(QStringLiteral("%1: %2").arg(def.path, e.message()));
    }
}

} // namespace tovan::reports
