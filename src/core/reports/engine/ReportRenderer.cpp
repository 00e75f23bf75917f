#include "ReportRenderer.h"

#include "BandLayout.h"
#include "LabelSheets.h"
#include "PageFlow.h"
#include "FormulaParser.h"
#include "ReportError.h"
#include "SectionFields.h"
#include "SectionReader.h"
#include "app/SettingsFiles.h"
#include "scanning/ScanVocabulary.h"
#include "store/Database.h"
#include "store/StoreError.h"

namespace tovan::reports {

namespace {

// The group level a band's totals cover: its own group, the innermost for a row, else all rows.
int totalsLevel(const ReportSection& s, const Band& b) {
    switch (b.kind) {
    case Band::Kind::GroupHeader:
    case Band::Kind::GroupFooter: return b.level;
    case Band::Kind::Detail:
    case Band::Kind::Label: return int(s.groups.size());
    default: return 0;
    }
}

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
            run.conditions.insert(&b, reader.addCondition(*b.when, totalsLevel(s, b)));
        for (const ReportItem& it : b.items) {
            if (it.when && !it.when->isEmpty())
                run.conditions.insert(&it, reader.addCondition(*it.when, totalsLevel(s, b)));
            for (const TextTemplate* t : {&it.text, &it.chartTitle, &it.chartXTitle, &it.chartYTitle})
                for (const TextPart& p : t->parts)
                    if (p.kind == TextPart::Kind::Field || p.kind == TextPart::Kind::Sum)
                        reader.need(p.field);
            for (const FieldRef* f : {&it.field, &it.chartX, &it.chartY, &it.chartSeries})
                if (f->isSet())
                    reader.need(*f);
        }
    }
}

RenderedReport renderChecked(const ReportDefinition& def, const RunInput& input) {
    if (!input.db)
        throw ReportError(QStringLiteral("%1: no data folder to read the tables from.").arg(def.path));
    RenderedReport out;
    out.sourcePath = def.path;
    out.title = input.title.isEmpty() ? def.title : input.title;
    out.layout = def.layout;
    // A run may turn a portrait page to landscape (the keeper's setting of the report's group), but
    // never a page designed landscape (a chart) back to portrait, nor a page of an exact size, nor a
    // label sheet (its grid is laid out for the sheet as written: turned, rows fall off the paper).
    if (input.orientation == 2 && !def.exactSize && !def.main.labels)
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
    const QDateTime printedAt = input.printedAt.isValid() ? input.printedAt : QDateTime::currentDateTime();
    SectionReader reader(def.main, selection, params, dateFormat, printedAt.date());
    collect(def, def.main, reader, main);
    main.data = reader.read(*input.db);
    main.index();

    QList<SectionRun> subs;
    subs.reserve(def.subreports.size());
    for (const ReportSection& s : def.subreports) {
        SectionRun run;
        run.section = &s;
        SectionReader subReader(s, s.selection, params, dateFormat, printedAt.date());
        collect(def, s, subReader, run);
        // Without a link a sub-report reads its rows once and shows all of them wherever it stands.
        run.data = s.links.isEmpty() ? subReader.read(*input.db) : subReader.readLinked(*input.db, reader);
        run.index();
        subs << run;
    }

    RenderContext ctx;
    ctx.def = &def;
    ctx.params = &params;
    ctx.dateFormat = dateFormat;
    ctx.title = out.title;
    ctx.printedAt = printedAt;
    // As the scanning vocabulary reads them (an empty line takes its default), so a label carries
    // exactly the delimiter and morph mark a station splits on.
    if (!input.dataFolder.isEmpty())
        ctx.scanKeys =
            scanning::ScanVocabulary::read(app::SettingsFiles(app::Folders{QString(), QString(), input.dataFolder})).keys();
    for (const SectionRun& s : subs)
        ctx.subreports.insert(s.section->name.toLower(), &s);
    BandLayout layout(ctx);
    const QRectF content = out.layout.paintRect(QPageLayout::Point);
    out.pages = def.main.labels ? LabelSheets::lay(def, main, layout, content) : PageFlow(def, main, layout, content).run();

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
